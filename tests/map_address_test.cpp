// SPDX-License-Identifier: GPL-3.0-or-later
#include "map/map_address.h"

#include "core/failure.h"
#include "data/reading.h"
#include "fake_resources.h"
#include "test_support.h"

#include <gtest/gtest.h>

namespace solmira {
namespace {

// Follows a catalogue caption on its way to a map address: map_commune_text cuts off the province,
// and map_address puts what is left into the strLocation value of a fixed query. Tables of small
// cases pin down each step, and then every complete record of the committed PAESI text goes
// through both. The two functions are called in that order, the result of the first being the
// input of the second.
TEST(MapAddress, CommuneTextDropsTheLastFourCharacters)
{
    struct Case {
        const char* caption;
        const char* commune;
        const char* why;
    };
    // The cut is by count, not by looking for a parenthesis: "LU (AL)" has seven characters and
    // keeps three, the blank included, while in "SIAPICCIA ( )" the blank before the parenthesis
    // is among the four dropped.
    const Case cases[] = {
        {"ABBADIA CERRETO (MI)", "ABBADIA CERRETO ", "the blank before the province stays"},
        {"ABBADIA SAN SALVATORE(SI)", "ABBADIA SAN SALVATORE", "no blank before the parenthesis"},
        {"SIAPICCIA ( )", "SIAPICCIA", "a blank province code"},
        {"LU (AL)", "LU ", "the shortest entries"},
        {" aTTENZIONE Pribabile errore ", " aTTENZIONE Pribabile err", "the warning text"},
        {"ABCD", "", "exactly four characters"},
        {"ROMA (\xc3\x80\xc3\x80)", "ROMA ", "characters, not bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(map_commune_text(c.caption), c.commune);
    }
}

TEST(MapAddress, ShortCaptionFails)
{
    // The last caption is six bytes but three characters, so a length check on bytes would let it
    // through. Four characters are the least accepted and give an empty text.
    for (const char* caption : {"", "ABC", "\xc3\x80\xc3\x80\xc3\x80"}) {
        SCOPED_TRACE(caption);
        EXPECT_TRUE(testing::fails_with(kFailureInvalidOperation, [&] { map_commune_text(caption); }));
    }
}

TEST(MapAddress, AddressAsTheMapServiceExpectsIt)
{
    struct Case {
        const char* base;
        const char* commune;
        const char* address;
        const char* why;
    };
    // The percent sign is itself encoded, so "50%+1" becomes "50%25%2B1"; left alone it could be
    // read as the start of an escape.
    const Case cases[] = {
        {"https://map.example", "SANT'ANGELO A CUPOLO ",
         "https://map.example/viamichelin/ita/dyn/controller/mapPerformPage?expressMap=false&act=&strAddress=&"
         "strLocation=SANT'ANGELO A CUPOLO &strCP=&strCountry=612&productId=&x=0&y=0",
         "apostrophe and blanks go in as they are"},
        {"https://map.example", "A&B#C 50%+1 ",
         "https://map.example/viamichelin/ita/dyn/controller/mapPerformPage?expressMap=false&act=&strAddress=&"
         "strLocation=A%26B%23C 50%25%2B1 &strCP=&strCountry=612&productId=&x=0&y=0",
         "the characters that would cut the query are encoded"},
        {"http://localhost:8080", "",
         "http://localhost:8080/viamichelin/ita/dyn/controller/mapPerformPage?expressMap=false&act=&strAddress=&"
         "strLocation=&strCP=&strCountry=612&productId=&x=0&y=0",
         "another base, an empty commune"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(map_address(c.base, c.commune), c.address);
    }
    // The expected base is a macro, so it is fixed when the test is compiled.
    EXPECT_EQ(map_base_address(), SOLMIRA_EXPECTED_MAP_BASE);
}

TEST(MapAddress, EveryCatalogueEntryGoesInUnchanged)
{
    const std::string text = testing::read_committed("PAESI");
    const auto records = cut_views(text, '|');
    // Without this a nearly empty text would pass, as the loop would have little or nothing to
    // check.
    ASSERT_GT(records.size(), 7000u);
    // Leaves out the piece after the last separator. Adding to k, not subtracting from the size,
    // avoids wrapping round at size zero.
    for (std::size_t k = 0; k + 1 < records.size(); ++k) {
        // The caption is what stands before the first comma; with no comma, find gives npos and
        // substr takes the whole record.
        const std::string entry(trim_blanks(records[k].substr(0, records[k].find(','))));
        const std::string commune = map_commune_text(entry);
        const std::string address = map_address("https://map.example", commune);
        // Between the key and the next one stands the comune text, byte for byte.
        const std::size_t from = address.find("&strLocation=") + 13;
        const std::size_t to = address.find("&strCP=");
        // Also shows that no caption in the catalogue holds a character that map_address would
        // encode, since encoding would make the two differ.
        ASSERT_EQ(address.substr(from, to - from), commune) << entry;
    }
}

TEST(MapAddress, EncodedValueLeavesTheQueryWhole)
{
    const std::string address = map_address("https://map.example", "A&B#C 50%+1 ");
    // No '#' is left to start a fragment, and the value's '&' no longer starts a key.
    EXPECT_EQ(address.find('#'), std::string::npos);
    // The keys after strLocation must still follow in one piece, which a raw '&' or '#' in the
    // value would not guarantee to a reader of the query.
    EXPECT_NE(address.find("&strCP=&strCountry=612&productId=&x=0&y=0"), std::string::npos);
}

}  // namespace
}  // namespace solmira
