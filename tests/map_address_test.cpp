// SPDX-License-Identifier: GPL-3.0-or-later
#include "map/map_address.h"

#include "core/failure.h"
#include "data/reading.h"
#include "fake_resources.h"

#include <gtest/gtest.h>

namespace solmira {
namespace {

TEST(MapAddress, CommuneTextDropsTheLastFourCharacters)
{
    struct Case {
        const char* caption;
        const char* commune;
        const char* why;
    };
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
    for (const char* caption : {"", "ABC", "\xc3\x80\xc3\x80\xc3\x80"}) {
        SCOPED_TRACE(caption);
        EXPECT_THROW(map_commune_text(caption), Failure);
    }
}

// The address as the map service expects it, the commune text inserted as it is.
std::string plain_address(std::string_view base, std::string_view commune)
{
    return std::string(base) + "/viamichelin/ita/dyn/controller/mapPerformPage?expressMap=false&act=&"
                               "strAddress=&strLocation=" + std::string(commune) +
           "&strCP=&strCountry=612&productId=&x=0&y=0";
}

TEST(MapAddress, AddressCarriesTheCommuneAsItIs)
{
    EXPECT_EQ(map_address(SOLMIRA_EXPECTED_MAP_BASE, "SANT'ANGELO A CUPOLO "),
              plain_address(SOLMIRA_EXPECTED_MAP_BASE, "SANT'ANGELO A CUPOLO "));
    EXPECT_EQ(map_base_address(), SOLMIRA_EXPECTED_MAP_BASE);
}

TEST(MapAddress, EveryCatalogueEntryGoesInUnchanged)
{
    const std::string text = testing::read_committed("PAESI");
    const auto records = cut_views(text, '|');
    ASSERT_GT(records.size(), 7000u);
    for (std::size_t k = 0; k + 1 < records.size(); ++k) {
        const std::string entry(trim_blanks(records[k].substr(0, records[k].find(','))));
        const std::string commune = map_commune_text(entry);
        ASSERT_EQ(map_address("https://map.example", commune), plain_address("https://map.example", commune)) << entry;
    }
}

TEST(MapAddress, CharactersThatWouldCutTheQueryAreEncoded)
{
    const std::string address = map_address("https://map.example", "A&B#C 50%+1 ");
    EXPECT_EQ(address, plain_address("https://map.example", "A%26B%23C 50%25%2B1 "));
    // No '#' is left to start a fragment, and the value's '&' no longer starts a key.
    EXPECT_EQ(address.find('#'), std::string::npos);
    EXPECT_NE(address.find("&strCP=&strCountry=612&productId=&x=0&y=0"), std::string::npos);
}

}  // namespace
}  // namespace solmira
