// SPDX-License-Identifier: GPL-3.0-or-later
// The localities text: its reader on small texts, and the committed one against its sources.

#include "data/localities.h"
#include "core/failure.h"
#include "fake_resources.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace solmira {
namespace {

// Feeds read_localities texts whose lines hold six fields parted by '|' (record, name, latitude,
// longitude, height, kind letter) and checks the Locality values or the failure that comes back.
// Its second argument is the highest record number accepted. Two tests use small literal texts,
// one good and one damaged; the last reads the committed LOCALITA text and checks its counts, some
// known rows and its order. The tests share no state.
TEST(Localities, ReadsEachKind)
{
    // The limit passed, 818, is also the highest record in the text, so this shows that the limit
    // itself is accepted.
    const std::vector<Locality> read = read_localities(
        "818|Seppiana||||p\n818|Viganella|46.05173|8.19374|582|s\n2|Lido|-1.5|12|-4|l\n"
        "3|Senza quota|45|9||l",
        818);
    // An ASSERT, because the indexing below needs all four entries to exist.
    ASSERT_EQ(read.size(), 4u);
    EXPECT_EQ(read[0].record, 818);
    EXPECT_EQ(read[0].name, "Seppiana");
    EXPECT_EQ(read[0].kind, LocalityKind::commune_point);
    EXPECT_FALSE(read[0].has_point());
    EXPECT_FALSE(read[0].height);
    EXPECT_EQ(read[1].kind, LocalityKind::seat);
    // Exact comparison of doubles: the reader must yield the very value the compiler gives the
    // same literal, with no rounding of its own.
    EXPECT_EQ(read[1].latitude, 46.05173);
    EXPECT_EQ(read[1].longitude, 8.19374);
    EXPECT_EQ(read[1].height, 582);
    EXPECT_EQ(read[2].kind, LocalityKind::place);
    EXPECT_EQ(read[2].latitude, -1.5);
    EXPECT_EQ(read[2].height, -4);
    // A missing height does not take the point away; the two are independent.
    EXPECT_TRUE(read[3].has_point());
    EXPECT_FALSE(read[3].height);  // the last line without its line end
    EXPECT_TRUE(read_localities("", 10).empty());
}

TEST(Localities, DamagedLineFailsNamingIt)
{
    struct Case {
        const char* line;
        const char* why;
    } cases[] = {
        {"5|Nome|45|9|100", "five fields"},
        {"5|Nome|45|9|100|l|x", "seven fields"},
        {"0|Nome|45|9|100|l", "record 0"},
        {"11|Nome|45|9|100|l", "a record beyond the catalogue"},
        {"-5|Nome|45|9|100|l", "a signed record"},
        {"5||45|9|100|l", "no name"},
        {"5|Nome|45,5|9|100|l", "a decimal comma"},
        {"5|Nome|4.5e1|9|100|l", "an exponent"},
        {"5|Nome| 45|9|100|l", "a blank before the number"},
        {"5|Nome|45.|9|100|l", "a point without decimals"},
        {"5|Nome||9|100|l", "no latitude"},
        {"5|Nome|90.5|9|100|l", "a latitude beyond the pole"},
        {"5|Nome|45|181|100|l", "a longitude beyond the antimeridian"},
        {"5|Nome|45|9|1e3|l", "a height not in metres"},
        {"5|Nome|45|9|100|x", "an unknown kind"},
        {"5|Nome|45|9||p", "a commune point with coordinates"},
        {"5|Nome|45|9|100|", "no kind"},
    };
    for (const Case& c : cases) {
        // The good first line puts the damaged one second, so the number reported has to be
        // counted. The limit of 10 is what makes record 11 fail.
        const std::string text = std::string("1|Primo|45|9|10|l\n") + c.line + "\n";
        const std::optional<Failure> f = testing::failure_of([&] { read_localities(text, 10); });
        ASSERT_TRUE(f) << c.why;
        EXPECT_EQ(f->number(), kFailureTypeMismatch) << c.why;
        EXPECT_NE(f->description().find("riga 2 "), std::string::npos) << c.why << ": " << f->description();
    }
}

TEST(Localities, CommittedTextHoldsTheSources)
{
    const std::vector<Locality> all = read_localities(testing::read_committed("LOCALITA"), 7896);
    const auto points = std::count_if(all.begin(), all.end(), [](const Locality& l) { return l.has_point(); });
    // The rows of tools/sources/localita.csv and of nomi_punti_comuni.csv.
    EXPECT_EQ(points, 3839);
    // With the 3839 points this makes 4367 entries in all; a change to the source rows has to be
    // matched in both counts.
    EXPECT_EQ(all.size() - static_cast<std::size_t>(points), 528u);
    // Gives the first entry of that name, or null, hence the ASSERT before each use. The pointer
    // leads into all, which must stay unchanged meanwhile.
    auto find = [&](const char* name) {
        const auto it = std::find_if(all.begin(), all.end(), [&](const Locality& l) { return l.name == name; });
        return it == all.end() ? nullptr : &*it;
    };
    // The GeoNames values of localita.csv's rows; 818 is BORGOMEZZAVALLE (VB) in PAESI.
    const Locality* viganella = find("Viganella");
    ASSERT_TRUE(viganella);
    EXPECT_EQ(viganella->record, 818);
    EXPECT_EQ(viganella->latitude, 46.05173);
    EXPECT_EQ(viganella->longitude, 8.19374);
    EXPECT_EQ(viganella->height, 582);
    EXPECT_EQ(viganella->kind, LocalityKind::seat);
    const Locality* seppiana = find("Seppiana");
    ASSERT_TRUE(seppiana);
    EXPECT_EQ(seppiana->record, 818);
    EXPECT_EQ(seppiana->kind, LocalityKind::commune_point);
    const Locality* cervinia = find("Breuil-Cervinia");
    ASSERT_TRUE(cervinia);
    EXPECT_EQ(cervinia->kind, LocalityKind::place);
    EXPECT_EQ(cervinia->height, 2006);
    // In list order, so that the offers of a group come in the order of their comuni.
    EXPECT_TRUE(std::is_sorted(all.begin(), all.end(),
                               [](const Locality& a, const Locality& b) { return a.record < b.record; }));
}

}  // namespace
}  // namespace solmira
