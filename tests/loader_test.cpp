// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/loader.h"

#include "fake_resources.h"
#include "fake_toolkit.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <cmath>

namespace solmira {
namespace {

using testing::FakeResources;
using testing::FakeToolkit;

// Checks the loaders of the day table and the catalogue of places by feeding them texts through a
// fake resource source and reading back what lands in Module1. The texts are either the committed
// ones or small ones built by the helpers here, which close the last value with a bar and a line
// end as the real texts do. The catalogue tests also watch the entries handed to a fake toolkit,
// because entry and slot must stay paired. Broken inputs are judged by failure number and, for the
// catalogue, by how many entries had been added before the failure.
std::string day_text(const std::string& first, const std::string& second, const std::string& rest)
{
    std::string t = first + "|" + second + "|";
    for (int i = 2; i < 365; ++i) t += rest + "|";
    return t + "\r\n";
}

// Sets both texts. The missing-resource case below uses a bare FakeResources instead, since an
// empty text fails with a different number.
FakeResources day_resources(const std::string& decl, const std::string& tm12)
{
    FakeResources r;
    r.texts["DECL"] = decl;
    r.texts["TM12"] = tm12;
    return r;
}

TEST(DayTable, RowsAgreeWithTheEphemeris)
{
    // astronomy-engine 2.1.19 (npm), printed by tools/sky_reference.mjs day-table: for the year
    // 2007 the texts were made for, the sun's apparent declination at 12:00 UT (degrees) and the
    // clock time of its transit over 15 E (hours of UTC+1). The texts hold two and three
    // decimals from another ephemeris: the tolerances are that rounding and the two models'
    // difference.
    struct Row {
        int day;
        double decl, tm12;
    };
    const Row rows[] = {
        {1, -23.012, 12.0569},   {2, -22.926, 12.0647},   {32, -17.129, 12.2257},  {40, -14.706, 12.2365},
        {59, -8.003, 12.2101},   {60, -7.624, 12.2070},   {79, -0.200, 12.1266},   {80, 0.196, 12.1217},
        {91, 4.503, 12.0665},    {121, 15.049, 11.9523},  {152, 22.043, 11.9627},  {172, 23.441, 12.0283},
        {182, 23.116, 12.0630},  {213, 18.041, 12.1058},  {244, 8.316, 12.0019},   {266, -0.035, 11.8750},
        {274, -3.147, 11.8296},  {305, -14.395, 11.7265}, {335, -21.786, 11.8145}, {355, -23.439, 11.9650},
        {365, -23.107, 12.0469},
    };
    FakeResources r = testing::committed_resources();
    Module1 m;
    load_day_table(m, r);
    for (const auto& row : rows) {
        SCOPED_TRACE(::testing::Message() << "day " << row.day);
        const DatiGiorno& g = m.tab_giorni[row.day];
        // Rounding alone can move a two-decimal declination by 0.005 and a three-decimal time by
        // 0.0005. Both tolerances are three times that, which leaves the rest to the difference
        // between the models.
        EXPECT_NEAR(g.decl, row.decl, 0.015);
        EXPECT_NEAR(g.tm12, row.tm12, 0.0015);
    }
    // Each text is fetched once, declination first; a repeated fetch or a swapped order fails
    // here.
    EXPECT_EQ(r.fetched, (std::vector<std::string>{"decl/stringa", "tm12/stringa"}));
}

TEST(DayTable, Slot366TakesFirstJanuaryAndSlotZeroStaysEmpty)
{
    FakeResources r = testing::committed_resources();
    Module1 m;
    load_day_table(m, r);
    // 31 December of a leap year is followed by 1 January.
    EXPECT_EQ(m.tab_giorni[366].decl, m.tab_giorni[1].decl);
    EXPECT_EQ(m.tab_giorni[366].tm12, m.tab_giorni[1].tm12);
    // Without this check a table holding one value throughout would pass the two comparisons
    // above.
    EXPECT_NE(m.tab_giorni[366].decl, m.tab_giorni[2].decl);
    // Day numbers start at 1, so loading must leave slot 0 at the zeros of a new Module1.
    EXPECT_EQ(m.tab_giorni[0].decl, 0.0f);
    EXPECT_EQ(m.tab_giorni[0].tm12, 0.0f);
}

TEST(DayTable, ValuesAreStoredAsSingles)
{
    // Three different values show the placing: the first goes to slot 1, the second to slot 2 and
    // the third fills slots 3 to 365.
    FakeResources r = day_resources(day_text("-23.01", "-8", "15"), day_text("12.058", "x", "12"));
    Module1 m;
    load_day_table(m, r);
    // The comparison is exact. Kept as a double, -23.01 would differ from -23.01f and fail.
    EXPECT_EQ(m.tab_giorni[1].decl, -23.01f);
    EXPECT_EQ(m.tab_giorni[2].decl, -8.0f);
    EXPECT_EQ(m.tab_giorni[365].decl, 15.0f);
    EXPECT_EQ(m.tab_giorni[1].tm12, 12.058f);
    EXPECT_EQ(m.tab_giorni[2].tm12, 0.0f);  // a piece without a number reads 0
    EXPECT_EQ(m.tab_giorni[366].decl, -23.01f);
}

TEST(DayTable, BrokenTextsFail)
{
    struct Case {
        FakeResources resources;
        std::int32_t number;
        const char* why;
    };
    // Cut at the bars this gives four pieces, where a full text gives 366: 365 values and the line
    // end.
    std::string short_text = "1|2|3|\r\n";
    // 1e39, written out: built in place, as GCC 12 at -O3 warns falsely about "1" + a string.
    std::string beyond_single(40, '0');
    // A 1 with 39 zeros fits a double but exceeds the largest float, about 3.4e38, so it can fail
    // only on narrowing. The 400 nines below are beyond a double already.
    beyond_single[0] = '1';
    const Case cases[] = {
        {day_resources(short_text, day_text("12", "12", "12")), kFailureOutOfRange, "too few values"},
        {day_resources("", day_text("12", "12", "12")), kFailureOutOfRange, "empty text"},
        {FakeResources{}, kFailureMissingResource, "missing resource"},
        {day_resources(day_text(std::string(400, '9'), "1", "1"), day_text("12", "12", "12")), kFailureOverflow,
         "value beyond any float"},
        {day_resources(day_text(beyond_single, "1", "1"), day_text("12", "12", "12")), kFailureOverflow,
         "value beyond single precision"},
    };
    // The fake records what is fetched, so each case runs on a copy and the const table stays as
    // it was.
    for (auto c : cases) {
        SCOPED_TRACE(c.why);
        Module1 m;
        EXPECT_TRUE(testing::fails_with(c.number, [&] { load_day_table(m, c.resources); }));
    }
}

FakeResources catalogue(const std::string& paesi)
{
    FakeResources r;
    r.texts["PAESI"] = paesi;
    return r;
}

// The length is given because a plain C string would end at the first NUL and lose the last two
// bytes of the tail.
const std::string kTail("\r\n\0\0", 4);

TEST(Catalogue, EveryRecordPairsEntryWithSlot)
{
    FakeResources r = catalogue(
        "ABANO TERME (PD), 11.789, 45.36|ABBADIA CERRETO (MI), 9.594842, 45.311671|"
        "ABBADIA SAN SALVATORE(SI), 11.677, 42.88|" +
        kTail);
    FakeToolkit tk;
    Module1 m;
    load_catalogue(m, tk, r);
    ASSERT_EQ(tk.entries,
              (std::vector<std::string>{"ABANO TERME (PD)", "ABBADIA CERRETO (MI)", "ABBADIA SAN SALVATORE(SI)"}));
    // The first record is loaded too: entry 0 is slot 1.
    EXPECT_EQ(m.tab_paesi[1].lat, 45.36f);
    // A record holds name, longitude, latitude in that order, so 11.789 is the longitude although
    // the latitude is checked first.
    EXPECT_EQ(m.tab_paesi[1].long_, 11.789f);
    EXPECT_EQ(m.tab_paesi[2].lat, 45.311671f);
    EXPECT_EQ(m.tab_paesi[2].long_, 9.594842f);
    EXPECT_EQ(m.tab_paesi[3].lat, 42.88f);
    EXPECT_EQ(m.tab_paesi[4].lat, 0.0f);  // the tail is never read
    EXPECT_EQ(m.tab_paesi[0].lat, 0.0f);
    EXPECT_EQ(r.fetched, (std::vector<std::string>{"paesi/stringa"}));
}

TEST(Catalogue, SignsOfTheCoordinates)
{
    FakeResources r = catalogue("A (AA), -9.5, -45.25|B (BB),12.5,45|" + kTail);
    FakeToolkit tk;
    Module1 m;
    load_catalogue(m, tk, r);
    // The minus sign of a longitude is dropped, while that of a latitude is kept. The second
    // record shows that the blank after a comma is optional.
    EXPECT_EQ(m.tab_paesi[1].long_, 9.5f);
    EXPECT_EQ(m.tab_paesi[1].lat, -45.25f);
    EXPECT_EQ(m.tab_paesi[2].long_, 12.5f);
    EXPECT_EQ(tk.entries[1], "B (BB)");
}

TEST(Catalogue, TextsThatGiveNoEntries)
{
    // The piece after the last bar counts as the tail and is not read. An empty text has no
    // pieces, and a text without a bar is all tail, so neither gives an entry or a failure.
    for (const std::string& text : {std::string(), std::string("A (AA), 1, 2")}) {
        SCOPED_TRACE(text);
        FakeResources r = catalogue(text);
        FakeToolkit tk;
        Module1 m;
        load_catalogue(m, tk, r);
        EXPECT_TRUE(tk.entries.empty());
    }
}

TEST(Catalogue, BrokenTextsFail)
{
    // One record more than the 8100 places that fit. The expected 8101 entries show that the last
    // entry is added before its slot is found to be missing.
    std::string overfull;
    for (int i = 0; i < 8101; ++i) {
        // Distinct names in the catalogue's alphabet: i written with the letters A to Z.
        std::string name;
        // Writes i in base 26, lowest digit first: 0 gives "A", 25 gives "Z", 26 gives "AB". The
        // test for an empty name lets i = 0 produce a letter.
        for (int v = i; name.empty() || v > 0; v /= 26) name += static_cast<char>('A' + v % 26);
        overfull += name + " (XX), 12, 42|";
    }
    struct Case {
        std::string text;
        std::int32_t number;
        std::size_t entries_added;
        const char* why;
    };
    // The entry counts pin the order of the checks within a record. Bytes outside printable ASCII
    // anywhere in it, and letters not allowed in the name, fail before the entry is added; a
    // missing or malformed coordinate fails after. The piece count is checked before any record:
    // 32768 bars make 32769 pieces, and the overflow is raised although the first record is empty.
    const Case cases[] = {
        {"A (AA), 1, 2|B (BB), 3|" + kTail, kFailureOutOfRange, 2, "short record: its entry is added first"},
        {"A (AA), 1, 2||" + kTail, kFailureOutOfRange, 1, "empty record"},
        {overfull + kTail, kFailureOutOfRange, 8101, "more records than slots"},
        {std::string(32768, '|'), kFailureOverflow, 0, "piece count beyond 16 bits"},
        {"A (AA), 1, 2|FORL\xc3\x8c (FC), 12, 44|" + kTail, kFailureTypeMismatch, 1, "UTF-8 in a name"},
        {"A (AA), 1, 2|FORL\xcc (FC), 12, 44|" + kTail, kFailureTypeMismatch, 1, "Latin-1 in a name"},
        {"roma (RM), 12, 41|" + kTail, kFailureTypeMismatch, 0, "small letters"},
        {"ROMA 2 (RM), 12, 41|" + kTail, kFailureTypeMismatch, 0, "a digit in a name"},
        {"ROMA (RM), 12E1, 41|" + kTail, kFailureTypeMismatch, 1, "a letter in a coordinate"},
        {"ROMA (RM), 12, 41\t|" + kTail, kFailureTypeMismatch, 0, "a control character"},
        {"ROMA (RM), 12, 41, 4\xc3\xa8|" + kTail, kFailureTypeMismatch, 0, "UTF-8 in a fourth field, never read"},
        {"ROMA & CO (RM), 12, 41|" + kTail, kFailureTypeMismatch, 0, "a character the map address would encode"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        FakeResources r = catalogue(c.text);
        FakeToolkit tk;
        Module1 m;
        EXPECT_TRUE(testing::fails_with(c.number, [&] { load_catalogue(m, tk, r); }));
        // Entries added before the failure stay in the list; nothing is rolled back.
        EXPECT_EQ(tk.entries.size(), c.entries_added);
    }
}

// The description of the failure that loading text raises, or "" when it loads.
std::string catalogue_failure(const std::string& text)
{
    FakeResources r = catalogue(text);
    FakeToolkit tk;
    Module1 m;
    const std::optional<Failure> f = testing::failure_of([&] { load_catalogue(m, tk, r); });
    return f ? f->description() : std::string();
}

TEST(Catalogue, AnOffendingByteIsNamedWithItsRecord)
{
    // Records are counted from 1, and the quoted text is what precedes the byte in its field. A
    // byte outside ASCII is given by its code alone, a printable one with its character too.
    EXPECT_EQ(catalogue_failure("A (AA), 1, 2|B (BB), 1, 2|FORL\xc3\x8c (FC), 12, 44|" + kTail),
              "Il record 3 del catalogo ha il carattere 0xC3 non ammesso nel testo, dopo \"FORL\"");
    // The first record loads, since a minus sign inside a coordinate is an allowed character; the
    // failure therefore names record 2.
    EXPECT_EQ(catalogue_failure("ROMA (RM), 1-2, 41|ROMA (RM), 12, A|" + kTail),
              "Il record 2 del catalogo ha il carattere 0x41 ('A') non ammesso nel campo latitudine, dopo \" \"");
    EXPECT_EQ(catalogue_failure("ROMA (RM), 12, 4,1|" + kTail), "");  // a fourth field is not read, as before
}

TEST(Catalogue, MissingResourceFails)
{
    FakeResources r;
    FakeToolkit tk;
    Module1 m;
    // A resource that is absent must fail, unlike one that is present but empty, which loads with
    // no entries.
    EXPECT_TRUE(testing::fails_with(kFailureMissingResource, [&] { load_catalogue(m, tk, r); }));
}

}  // namespace
}  // namespace solmira
