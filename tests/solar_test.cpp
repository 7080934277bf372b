// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/solar.h"
#include "engine/clock_text.h"

#include "data/reading.h"
#include "fake_toolkit.h"
#include "single_matchers.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>

namespace solmira {
namespace {

using testing::FakeToolkit;

// One row carries the inputs of a day at one place and the expected result of each stage: cosine,
// half-day arc, longitude correction, three times and their texts. Numbers are kept as strings, so
// decl and tm12 go through the same lenient_number parsing as the record, and the expected singles
// are compared with EXPECT_SINGLE. Both the Orari_sole and the SolarDay tests read these rows, so
// a changed value moves both.
struct WorkedExample {
    const char* record;  // catalogue record "NAME (PR), lon, lat"
    std::int16_t day;
    const char* decl;
    const char* tm12;
    const char* correction;
    const char* x;
    const char* half_day_arc;
    const char* sunrise;
    const char* noon;
    const char* sunset;
    const char* sunrise_text;
    const char* noon_text;
    const char* sunset_text;
};

const WorkedExample kWorkedExamples[] = {
    {"ROMA (RM), 12.488667, 41.906389", 1, "-23.01", "12.058", "0.16742200", "0.35989842", "4.5937362", "7.6316853",
     "12.225422", "16.819159", "07:38", "12:14", "16:49"},
    {"ROMA (RM), 12.488667, 41.906389", 172, "23.44", "12.027", "0.16742200", "-0.41040501", "7.6153517", "4.5790706",
     "12.194423", "19.809774", "04:35", "12:12", "19:49"},
    // True noon is an exact tie between two singles, rounded to even.
    {"PREDOI (BZ), 12.103153, 47.038834", 172, "23.44", "12.027", "0.19312334", "-0.48883709", "7.9509449", "4.2691789",
     "12.220123", "20.171068", "04:16", "12:13", "20:10"},
    // The seven-digit longitude decides the sunrise minute.
    {"AGIRA (EN), 14.518954, 37.656089", 135, "18.84", "11.938", "0.032070000", "-0.28270781", "7.0947919", "4.8752780",
     "11.970070", "19.064861", "04:53", "11:58", "19:04"},
};

// A module with the record in slot 1 (list entry 0) and the day's values in its slot.
Module1 module_for(const char* record, std::int16_t day, const char* decl, const char* tm12)
{
    Module1 m;
    // The cut yields name, longitude and latitude in that order, so latitude is field 2 and
    // longitude field 1. A name containing a comma would shift both.
    const auto fields = cut(record, ',');
    // Narrowing to float matters: the expected digits hold only for inputs that have already been
    // rounded to single precision.
    m.tab_paesi[1].lat = static_cast<float>(lenient_number(fields.at(2)));
    m.tab_paesi[1].long_ = static_cast<float>(lenient_number(fields.at(1)));
    m.tab_giorni[day].decl = static_cast<float>(lenient_number(decl));
    m.tab_giorni[day].tm12 = static_cast<float>(lenient_number(tm12));
    return m;
}

// The stages are checked in the order they are calculated, so the first mismatch in a row shows
// where the arithmetic departs: the cosine, the arc, the correction, the sums or the text.
TEST(OrariSole, WorkedExamplesBitForBit)
{
    for (const auto& ex : kWorkedExamples) {
        SCOPED_TRACE(std::string(ex.record) + ", day " + std::to_string(ex.day));
        const Module1 m = module_for(ex.record, ex.day, ex.decl, ex.tm12);
        FakeToolkit tk;
        // Selection 0 is the first list entry, which Orari_sole reads from slot 1, the slot
        // module_for filled.
        tk.selection = 0;
        const float lat = m.tab_paesi[1].lat;
        const float decl = m.tab_giorni[ex.day].decl;

        EXPECT_SINGLE(rise_set_cosine(lat, decl), ex.x);
        EXPECT_SINGLE(Triangolo_solare(tk, lat, decl), ex.half_day_arc);
        // The correction is no output of Orari_sole, so it is formed again here: the subtraction
        // and division run in double and the result is rounded to single only once, at the end.
        EXPECT_SINGLE(static_cast<float>((15.0 - seven_digit_value(m.tab_paesi[1].long_)) / 15.0), ex.correction);

        float rise = 0, noon = 0, set = 0;
        const float zone = 15.0f;
        Orari_sole(m, tk, ex.day, zone, rise, noon, set);
        EXPECT_SINGLE(rise, ex.sunrise);
        EXPECT_SINGLE(noon, ex.noon);
        EXPECT_SINGLE(set, ex.sunset);
        EXPECT_EQ(Ore_min(rise, ""), ex.sunrise_text);
        EXPECT_EQ(Ore_min(noon, ""), ex.noon_text);
        EXPECT_EQ(Ore_min(set, ""), ex.sunset_text);
        // The toolkit is told something only when the arc cannot be formed, so an ordinary day has
        // to leave no message behind.
        EXPECT_TRUE(tk.messages.empty());
    }
}

TEST(CivilTwilight, WorkedExamplesBitForBit)
{
    // Worked out apart from the code (the same steps with 6 degrees for 50', singles rounded by
    // hand), on the records and days of the sunrise examples.
    struct Example {
        const char* record;
        std::int16_t day;
        const char *decl, *tm12, *x, *start, *end, *start_text, *end_text;
    };
    // Start and end lie evenly around true noon: for ROMA on day 1, 7.106158 + 17.344685 is
    // 24.450843, twice the 12.225422 of the sunrise example. The start also falls before that
    // example's sunrise at 7.6316853 and the end after its sunset at 16.819159.
    const Example examples[] = {
        {"ROMA (RM), 12.488667, 41.906389", 1, "-23.01", "12.058", "0.22853853", "7.106158", "17.344685", "07:06",
         "17:21"},
        {"ROMA (RM), 12.488667, 41.906389", 172, "23.44", "12.027", "-0.5421886", "4.005572", "20.383272", "04:00",
         "20:23"},
        {"PREDOI (BZ), 12.103153, 47.038834", 172, "23.44", "12.027", "-0.6327518", "3.603228", "20.837019", "03:36",
         "20:50"},
    };
    for (const auto& ex : examples) {
        SCOPED_TRACE(std::string(ex.record) + ", day " + std::to_string(ex.day));
        const Module1 m = module_for(ex.record, ex.day, ex.decl, ex.tm12);
        EXPECT_SINGLE(twilight_cosine(m.tab_paesi[1].lat, m.tab_giorni[ex.day].decl, kCivilDepression), ex.x);
        const Twilight t = twilight(m.tab_paesi[1], m.tab_giorni[ex.day], 15.0f, kCivilDepression);
        // Start and end are read only when the twilight ends. ASSERT leaves the whole test at this
        // point, so later rows are not run after a failure here.
        ASSERT_TRUE(t.ends);
        EXPECT_SINGLE(t.start, ex.start);
        EXPECT_SINGLE(t.end, ex.end);
        EXPECT_EQ(Ore_min(t.start, ""), ex.start_text);
        EXPECT_EQ(Ore_min(t.end, ""), ex.end_text);
    }
}

TEST(CivilTwilight, WhereTheSunStaysHighItNeitherStartsNorEnds)
{
    // 70 degrees north at the solstice: beyond the engine's threshold, and no message.
    const Module1 m = module_for("NORD (XX), 12, 70", 172, "23.44", "12.027");
    // A cosine below -1 belongs to no angle, so there is no hour at which the sun reaches that
    // depression, and ends has to be false.
    EXPECT_SINGLE(twilight_cosine(70.0f, 23.44f, kCivilDepression), "-1.5243269");
    EXPECT_FALSE(twilight(m.tab_paesi[1], m.tab_giorni[172], 15.0f, kCivilDepression).ends);
}

TEST(OrariSole, LongitudeIsReducedToSevenDigits)
{
    // 14.011506 is held as 14.0115061...; written as 14.01151.
    const float abbateggio = static_cast<float>(lenient_number("14.011506"));
    // The comparison is exact and in double: the result must be the double nearest to 14.01151,
    // not the widened float. The two corrections below differ from the seventh decimal on, which
    // is enough to change a single.
    EXPECT_EQ(seven_digit_value(abbateggio), 14.01151);
    EXPECT_SINGLE(static_cast<float>((15.0 - seven_digit_value(abbateggio)) / 15.0), "0.065899335");
    // Without the reduction the correction would differ.
    EXPECT_SINGLE(static_cast<float>((15.0 - double{abbateggio}) / 15.0), "0.065899596");
    EXPECT_EQ(seven_digit_value(static_cast<float>(lenient_number("12.488667"))), 12.48867);
}

TEST(OrariSole, DayTableSlotsAndSelection)
{
    // The record in slot 1 (list entry 0) and the day's values in its slot, nothing else.
    struct Case {
        std::int16_t selection;
        std::int16_t day;
        const char *decl, *tm12;
        // The record lies at longitude 15, equal to the zone, so its correction is zero and noon
        // must equal tm12 without any rounding. Only the row that falls back to slot 0 expects
        // 1.0.
        float noon_after_table;  // noon minus the day's tm12, exactly
        const char* noon;
        const char* half_day;  // noon minus sunrise; nullptr: not checked
        const char* why;
    };
    // In the second row the selection -1 becomes slot 0, giving (15 - 0) / 15 = 1 and noon at 12 +
    // 1 = 13. With latitude and declination both 0 the half day is 6.0555553 hours, the same arc
    // the TriangoloSolare table expects for 0 and 0.
    const Case cases[] = {
        {0, 100, "5.5", "12.011", 0.0f, "12.011", nullptr, "on the zone meridian, the table's noon"},
        {-1, 1, "0", "12", 1.0f, "13", "6.0555553",
         "no selection reads the empty slot 0: longitude 0, a correction of exactly one hour"},
        {0, 366, "-23.01", "12.058", 0.0f, "12.058", nullptr, "slot 366 is read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const Module1 m = module_for("X (XX), 15, 45", c.day, c.decl, c.tm12);
        FakeToolkit tk;
        tk.selection = c.selection;
        float rise = 0, noon = 0, set = 0;
        const float zone = 15.0f;
        Orari_sole(m, tk, c.day, zone, rise, noon, set);
        EXPECT_EQ(noon, m.tab_giorni[c.day].tm12 + c.noon_after_table);
        EXPECT_SINGLE(noon, c.noon);
        if (c.half_day) {
            EXPECT_SINGLE(noon - rise, c.half_day);
        }
    }
}

TEST(OrariSole, RangeFailuresWriteNoResult)
{
    struct Case {
        std::int16_t selection;
        std::int16_t day;
        std::int32_t number;
        const char* why;
    };
    // The slot is the selection plus one, so 32767 fails in the addition itself, before any table
    // is looked at, while 8100 and -2 give slots 8101 and -1 and fail on the table bounds. The two
    // kinds carry different failure numbers.
    const Case cases[] = {
        {32767, 1, kFailureOverflow, "index + 1 overflows 16 bits"},
        {8100, 1, kFailureOutOfRange, "slot 8101 is past tab_paesi"},
        {-2, 1, kFailureOutOfRange, "slot -1"},
        {0, 367, kFailureOutOfRange, "day past tab_giorni"},
        {0, -1, kFailureOutOfRange, "negative day"},
    };
    Module1 m;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        FakeToolkit tk;
        tk.selection = c.selection;
        // The value -7 marks untouched outputs. It must survive the failure, which shows that none
        // of the three is written before the slot and the day have been accepted.
        float rise = -7, noon = -7, set = -7;
        const float zone = 15.0f;
        try {
            Orari_sole(m, tk, c.day, zone, rise, noon, set);
            // Reaching this line means nothing was thrown. A try block is used rather than
            // EXPECT_THROW because the number and description of the failure are checked too.
            ADD_FAILURE() << "no failure raised";
        } catch (const Failure& f) {
            EXPECT_EQ(f.number(), c.number);
            EXPECT_FALSE(f.description().empty());
        }
        EXPECT_EQ(rise, -7);
        EXPECT_EQ(noon, -7);
        EXPECT_EQ(set, -7);
    }
}

TEST(TriangoloSolare, ArcsAndPolarMessage)
{
    struct Case {
        float fi, delta;
        const char* arc;  // nullptr: the polar message and -1
    };
    // The rows close in on the threshold of 0.98 for the cosine. At 65 degrees and 23.44 it is
    // about -0.97 and an arc of 11.02 hours comes back; at 65.5 it is about -0.99, still a
    // possible cosine but past the threshold, so the message appears. With declination 0 the sign
    // of the latitude makes no difference.
    const Case cases[] = {
        {0, 0, "6.0555553"},        {45, 0, "6.0785699"},     {-45, 0, "6.0785699"},     {65, 23.44f, "11.020452"},
        {66, -23.44f, "1.3865654"}, {65.5f, 23.44f, nullptr}, {67.5f, -23.44f, nullptr}, {-67.5f, 23.44f, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "fi " << c.fi << ", delta " << c.delta);
        FakeToolkit tk;
        const float arc = Triangolo_solare(tk, c.fi, c.delta);
        if (c.arc) {
            EXPECT_SINGLE(arc, c.arc);
            EXPECT_TRUE(tk.messages.empty());
        } else {
            EXPECT_EQ(arc, -1.0f);
            // ASSERT rather than EXPECT, because the lines below index the first message.
            ASSERT_EQ(tk.messages.size(), 1u);
            // The text is compared character by character, including its double spaces and
            // trailing blanks, and the title keeps its leading blank.
            EXPECT_EQ(tk.messages[0].prompt,
                      "Il sole o non tramonta o non sorge nel luogo scelto  e non e' un assurdo.......pensaci ! "
                      "Per continuare si deve cambiare il valore della latitudine o la data   ");
            EXPECT_EQ(tk.messages[0].buttons, 8);
            EXPECT_EQ(tk.messages[0].title, " solmira");
        }
    }
}

// The -1 returned with the polar message is used as if it were an arc: noon - (-1) and noon +
// (-1). With noon at 12.027 the sunrise becomes 13.027 and the sunset 11.027, so a reversed pair
// marks such a day.
TEST(TriangoloSolare, PolarDayStillFormsTheSums)
{
    Module1 m = module_for("NORD (XX), 15, 70", 172, "23.44", "12.027");
    FakeToolkit tk;
    tk.selection = 0;
    float rise = 0, noon = 0, set = 0;
    const std::int16_t day = 172;
    const float zone = 15.0f;
    Orari_sole(m, tk, day, zone, rise, noon, set);
    EXPECT_EQ(tk.messages.size(), 1u);
    EXPECT_EQ(rise, noon + 1.0f);
    EXPECT_EQ(set, noon - 1.0f);
}

TEST(SolarDay, WorkedExamplesWithoutAWindow)
{
    // The window's own path: the list entry it read once, no toolkit.
    for (const auto& ex : kWorkedExamples) {
        SCOPED_TRACE(std::string(ex.record) + ", day " + std::to_string(ex.day));
        const Module1 m = module_for(ex.record, ex.day, ex.decl, ex.tm12);
        // The second argument is the list entry, not the slot: 0 again leads to slot 1. The
        // expected singles are those of the Orari_sole test, so the two paths have to agree in
        // every digit.
        const SolarDay d = solar_day_of(m, 0, ex.day, 15.0f);
        EXPECT_EQ(d.path, SunPath::RisesAndSets);
        EXPECT_SINGLE(d.sunrise, ex.sunrise);
        EXPECT_SINGLE(d.true_noon, ex.noon);
        EXPECT_SINGLE(d.sunset, ex.sunset);
    }
}

TEST(SolarDay, PolarKindIsExplicit)
{
    struct Case {
        const char* record;
        const char* decl;
        SunPath path;
        const char* why;
    };
    // Latitude and declination of the same sign give a sun that never sets, opposite signs one
    // that never rises. The last row stays at 65 degrees, where the sun still rises and sets.
    const Case cases[] = {
        {"NORD (XX), 15, 70", "23.44", SunPath::NeverSets, "midnight sun"},
        {"NORD (XX), 15, 70", "-23.44", SunPath::NeverRises, "polar night"},
        {"SUD (XX), 15, -70", "23.44", SunPath::NeverRises, "southern winter"},
        {"SUD (XX), 15, -70", "-23.44", SunPath::NeverSets, "southern summer"},
        {"NORD (XX), 15, 65", "23.44", SunPath::RisesAndSets, "x -0.96, within the threshold"},
    };
    // Each row uses day 172, even with a winter declination: the day only picks the slot, and the
    // declination stored there decides the outcome.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const Module1 m = module_for(c.record, 172, c.decl, "12.027");
        const SolarDay d = solar_day(m.tab_paesi[1], m.tab_giorni[172], 15.0f);
        EXPECT_EQ(d.path, c.path);
        EXPECT_EQ(d.polar(), c.path != SunPath::RisesAndSets);
        if (d.polar()) {
            // The sums with the arc -1, as Orari_sole has always written them.
            EXPECT_EQ(d.sunrise, d.true_noon + 1.0f);
            EXPECT_EQ(d.sunset, d.true_noon - 1.0f);
        }
    }
}

TEST(Arcos, ThresholdGivesTheExtremeArcs)
{
    // |x| equal to the single 0.98 passes the test; these are the shortest and longest arcs.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(0.98f), 0x3F7AE148u);
    EXPECT_SINGLE(arcos(0.98f), "0.20033474");
    EXPECT_SINGLE(arcos(-0.98f), "2.9412580");
    // The order of rounding counts: the factor 12 / pi is rounded to single first, then the
    // product is taken in double and rounded once more. So 0.20033474 radians become 0.76522237
    // hours.
    EXPECT_SINGLE(static_cast<float>(double{arcos(0.98f)} * double{static_cast<float>(12.0 / 3.14159265358979)}),
                  "0.76522237");
    EXPECT_SINGLE(static_cast<float>(double{arcos(-0.98f)} * double{static_cast<float>(12.0 / 3.14159265358979)}),
                  "11.234777");
}

// The domain is open: exactly 1 and -1 fail as well as 1.5. Either failure number is accepted for
// each input, so the test does not fix which one belongs to which.
TEST(Arcos, OutsideTheDomainFails)
{
    const float cases[] = {1.0f, -1.0f, 1.5f};
    for (float x : cases) {
        SCOPED_TRACE(x);
        try {
            arcos(x);
            ADD_FAILURE() << "no failure raised";
        } catch (const Failure& f) {
            EXPECT_TRUE(f.number() == kFailureDivisionByZero || f.number() == kFailureInvalidOperation);
        }
    }
}

TEST(OreMin, Table)
{
    struct Case {
        float tempo;
        const char* text;
        const char* why;
    };
    // Hours and minutes are floored, then the seconds, and only more than 30 whole seconds add a
    // minute. For 5.999 that is 5 hours, 59 minutes and 56 seconds, so the minute becomes 60 and
    // carries to 06:00. The values 4.8752780 and 4.8752775 are neighbouring singles, yet they fall
    // on either side of 31 seconds and differ by a minute in the text.
    const Case cases[] = {
        {0.0f, "00:00", ""},
        {6.25f, "06:15", "exact quarter hour"},
        {12.5f, "12:30", ""},
        {12.058f, "12:03", "28.8 s floored to 28"},
        {10.008472f, "10:00", "30.5 s floor to 30, no round up"},
        {10.008667f, "10:01", "31 s round up"},
        {5.999f, "06:00", "minutes carry into hours"},
        {23.99f, "23:59", "23.998 s in single precision"},
        {23.9999f, "24:00", "no wrap to 00"},
        {-0.5f, "-01:30", "floor of a negative time"},
        {-0.25f, "-01:45", ""},
        {4.8752780f, "04:53", "31.0003 s"},
        {4.8752775f, "04:52", "30.9986 s"},
        {4.1752777099609375f, "04:11", "single-precision sum leaves 31.0003 s"},
        {-12.0f, "-12:00", "two digits after the sign"},
        {123.5f, "123:30", "hours are not reduced"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.tempo << " " << c.why);
        EXPECT_EQ(Ore_min(c.tempo, ""), c.text);
    }
    // The second argument is appended unchanged after the minutes.
    EXPECT_EQ(Ore_min(6.25f, " am"), "06:15 am");
}

// Neither NaN nor infinity has whole hours and minutes to print, so Ore_min raises Failure instead
// of returning a text.
TEST(OreMin, NonFiniteTimeFails)
{
    EXPECT_THROW(Ore_min(NAN, ""), Failure);
    EXPECT_THROW(Ore_min(INFINITY, ""), Failure);
}

}  // namespace
}  // namespace solmira
