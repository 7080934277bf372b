// SPDX-License-Identifier: GPL-3.0-or-later
// The pictures' scenes: the program's times where the sun really is, the clock's hours, the
// reference days and the year's extremes.

#include "sky/sky_scene.h"
#include "almanac/almanac_text.h"
#include "almanac/year_pictures.h"
#include "sky/moon.h"

#include "almanac/year_table.h"
#include "data/loader.h"
#include "data_files.h"
#include "engine/clock_offsets.h"
#include "fake_resources.h"
#include "fake_toolkit.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <tuple>

namespace solmira {
namespace {

// A day without sunrise or sunset, noon at 12.
DayTimes polar_noon()
{
    DayTimes t;
    t.true_noon = 12.0f;
    t.polar = true;
    return t;
}

using testing::borgomezzavalle_horizon;
using testing::level_horizon;

const testing::CommittedCatalogue& loaded() { return testing::committed_catalogue(); }

const ClockOffsets& italys_clock()
{
    static const ClockOffsets clock{testing::read_committed("ORE")};
    return clock;
}

const DatiPaese& place_of(const std::string& entry)
{
    const auto& e = loaded().list.entries;
    const auto it = std::find(e.begin(), e.end(), entry);
    if (it == e.end()) ADD_FAILURE() << "no entry " << entry;
    return loaded().module.tab_paesi[static_cast<int>(it - e.begin()) + 1];
}

Observer observer_of(const DatiPaese& p) { return {p.lat, p.long_}; }

ClockBasis italy()
{
    return [](std::int64_t t) { return italys_clock().offset_at(t); };
}

TEST(SkyScene, EventsAreTheTablesInEitherBasis)
{
    // The labels give the table's times and directions; the marks stand where the sun is at the
    // accurate events those directions come from, the centre 50' under the line, whatever the
    // clock shown (before 1866 each comune's mean time, later Italy's clocks, summer included).
    double worst_line = 0.0, worst_azimuth = 0.0, worst_noon = 0.0;
    for (const char* entry : {"PREDOI (BZ)", "LAMPEDUSA E LINOSA (AG)", "BOLZANO (BZ)"})
        for (const int year : {1500, 1850, 2026}) {
            const DatiPaese& place = place_of(entry);
            const auto standard = year_table(loaded().module, place, year);
            const auto clock = year_table(loaded().module, place, year, &italys_clock());
            for (std::size_t i = 0; i < standard.size(); i += 23) {
                SCOPED_TRACE(std::string(entry) + " " + std::to_string(year) + "-" + std::to_string(i));
                const SkyScene s =
                    sky_scene(observer_of(place), standard[i].date, day_times(standard[i]), standard_time_basis());
                const SkyScene c = sky_scene(observer_of(place), clock[i].date, day_times(clock[i]), italy());
                ASSERT_TRUE(s.sunrise.present && s.sunset.present && s.noon.present);
                const SunDirections& d = standard[i].directions;
                EXPECT_EQ(s.sunrise.azimuth, d.rise_azimuth);
                EXPECT_EQ(s.sunset.azimuth, d.set_azimuth);
                EXPECT_EQ(s.sunrise.hours, standard[i].sunrise);
                EXPECT_EQ(c.sunrise.hours, clock[i].sunrise);
                EXPECT_EQ(c.noon.hours, clock[i].true_noon);
                EXPECT_EQ(c.sunset.hours, clock[i].sunset);
                for (const auto& [a, b] : {std::pair{&s.sunrise, &c.sunrise}, std::pair{&s.sunset, &c.sunset},
                                           std::pair{&s.noon, &c.noon}}) {
                    // The ephemeris's caches leave the last bits to the order of the calls.
                    EXPECT_NEAR(a->azimuth, b->azimuth, 1e-9);
                    EXPECT_NEAR(a->point.standard_hours, b->point.standard_hours, 1e-9);
                    EXPECT_NEAR(a->point.sun.azimuth, b->point.sun.azimuth, 1e-9);
                }
                for (const SkyEvent* e : {&s.sunrise, &s.sunset}) {
                    worst_line = std::max(worst_line, std::fabs(e->point.sun.altitude - kRiseSetAltitude));
                    worst_azimuth = std::max(worst_azimuth, std::fabs(e->point.sun.azimuth - e->azimuth));
                }
                worst_noon = std::max(worst_noon, std::fabs(s.noon.point.sun.azimuth - 180.0));
            }
        }
    std::printf(
        "marks from the 50' line: worst %.4f deg; from the table's azimuth: worst %.4f deg; noon from "
        "south: worst %.4f deg\n",
        worst_line, worst_azimuth, worst_noon);
    EXPECT_LT(worst_line, 0.005);
    EXPECT_LT(worst_azimuth, 0.005);
    EXPECT_LT(worst_noon, 0.01);
}

TEST(SkyScene, EventAzimuthsAsAnIndependentEphemerisHasThem)
{
    // astronomy-engine 2.1.19, the centre 50' below the line at Bolzano (46.49067 N 11.33982 E).
    struct Case {
        CalendarDate date;
        bool clocks;
        double rise, set;
    };
    const Case cases[] = {
        {{1850, 6, 21}, false, 53.597, 306.406}, {{1850, 6, 21}, true, 53.597, 306.406},
        {{1500, 6, 21}, false, 53.523, 306.483}, {{1500, 6, 21}, true, 53.523, 306.483},
        {{2026, 1, 31}, true, 114.721, 245.451},
    };
    const DatiPaese& place = place_of("BOLZANO (BZ)");
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.date.year << "-" << c.date.month << "-" << c.date.day << " "
                                          << (c.clocks ? "clock" : "standard"));
        const auto days = year_table(loaded().module, place, c.date.year, c.clocks ? &italys_clock() : nullptr);
        const AlmanacDay& d = days[static_cast<std::size_t>(day_number(c.date) - 1)];
        const SkyScene s =
            sky_scene(observer_of(place), c.date, day_times(d), c.clocks ? italy() : standard_time_basis());
        EXPECT_EQ(degrees_text(s.sunrise.azimuth), degrees_text(c.rise));
        EXPECT_EQ(degrees_text(s.sunset.azimuth), degrees_text(c.set));
        EXPECT_NEAR(s.sunrise.point.sun.azimuth, c.rise, 0.05);
        EXPECT_NEAR(s.sunset.point.sun.azimuth, c.set, 0.05);
    }
}

TEST(SkyScene, HourMarksAreTheClocksFullHours)
{
    const DatiPaese& bolzano = place_of("BOLZANO (BZ)");
    struct Case {
        const char* why;
        const char* entry;
        CalendarDate date;
        ClockBasis basis;
        double shift;  // hours the clock is ahead of standard time that day
    };
    const Case cases[] = {
        {"winter on the clock", "ROMA (RM)", {2026, 1, 15}, italy(), 0.0},
        {"summer on the clock", "ROMA (RM)", {2026, 7, 15}, italy(), 1.0},
        {"summer in standard time", "ROMA (RM)", {2026, 7, 15}, standard_time_basis(), 0.0},
        {"the spring change day, after 3:00", "ROMA (RM)", {2026, 3, 29}, italy(), 1.0},
        {"the autumn change day, after 3:00", "ROMA (RM)", {2026, 10, 25}, italy(), 0.0},
        // As the clock table shows it: not Rome's mean time but the comune's own.
        {"before Italy's common time",
         "BOLZANO (BZ)",
         {1850, 6, 21},
         place_clock_basis(italys_clock(), bolzano),
         (local_mean_offset(bolzano) - kStandardOffset) / 3600.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const Observer where = observer_of(place_of(c.entry));
        const SkyScene s = sky_scene(where, c.date, {}, c.basis);
        ASSERT_FALSE(s.hours.empty());
        const SunDay day(c.date);
        for (std::size_t i = 0; i < s.hours.size(); ++i) {
            const HourMark& h = s.hours[i];
            if (i > 0) {
                EXPECT_EQ(h.clock_hour, s.hours[i - 1].clock_hour + 1);
            }
            EXPECT_DOUBLE_EQ(h.point.clock_hours, h.clock_hour);
            EXPECT_DOUBLE_EQ(h.point.standard_hours, h.clock_hour - c.shift);
            const SunPosition expected = day.at(where, h.clock_hour - c.shift);
            EXPECT_NEAR(h.point.sun.azimuth, expected.azimuth, 1e-9);
            EXPECT_GT(h.point.sun.apparent_altitude, 0.0);
        }
        // Every full hour with the sun up is there: the one before the first and after the last are down.
        for (const int outside : {s.hours.front().clock_hour - 1, s.hours.back().clock_hour + 1}) {
            EXPECT_LE(day.at(where, outside - c.shift).apparent_altitude, 0.0) << outside;
        }
    }
}

TEST(SkyScene, PathStretchesCloseAtTheCutOff)
{
    struct Case {
        const char* why;
        Observer observer;
        CalendarDate date;
        std::size_t runs;
        bool crosses;  // each stretch starts and ends at the cut-off
    };
    const Case cases[] = {
        {"an ordinary day", {41.9, 12.5}, {2026, 4, 20}, 1, true},
        {"midnight sun", {78.2, 15.6}, {2026, 6, 21}, 1, false},
        {"polar night", {78.2, 15.6}, {2026, 12, 21}, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const SkyScene s = sky_scene(c.observer, c.date, polar_noon(), standard_time_basis());
        ASSERT_EQ(s.day_path.size(), c.runs);
        for (const SkyRun& run : s.day_path) {
            ASSERT_GE(run.size(), 3u);
            for (std::size_t i = 1; i < run.size(); ++i) {
                EXPECT_GT(run[i].standard_hours, run[i - 1].standard_hours);
                EXPECT_LE(run[i].standard_hours - run[i - 1].standard_hours, kPathStepHours + 1e-9);
            }
            for (std::size_t i = 1; i + 1 < run.size(); ++i)
                EXPECT_GT(run[i].sun.apparent_altitude, kPathCutoffAltitude);
            if (c.crosses) {
                EXPECT_NEAR(run.front().sun.apparent_altitude, kPathCutoffAltitude, 1e-6);
                EXPECT_NEAR(run.back().sun.apparent_altitude, kPathCutoffAltitude, 1e-6);
            } else {
                EXPECT_EQ(run.front().standard_hours, 0.0);
                EXPECT_EQ(run.back().standard_hours, 24.0);
            }
        }
        EXPECT_FALSE(s.sunrise.present || s.sunset.present);
    }
}

TEST(SkyScene, ReferenceDaysAreThoseOfTheSolsticesAndEquinox)
{
    // The day whose noon (UTC+1) is nearest the instant of the solstice or equinox, from
    // astronomy-engine 2.1.19's Seasons(): e.g. 2024's June solstice fell on 20 June 20:51 UTC.
    struct Case {
        int year;
        int march, june, december;
    };
    const Case cases[] = {
        {2023, 20, 21, 22}, {2024, 20, 20, 21}, {2025, 20, 21, 21},
        {2026, 20, 21, 21}, {2027, 20, 21, 22}, {2028, 20, 20, 21},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.year);
        EXPECT_EQ(march_equinox(c.year), (CalendarDate{c.year, 3, c.march}));
        EXPECT_EQ(june_solstice(c.year), (CalendarDate{c.year, 6, c.june}));
        EXPECT_EQ(december_solstice(c.year), (CalendarDate{c.year, 12, c.december}));
    }
    const SkyScene s = sky_scene({45.0, 9.0}, {2024, 5, 1}, {}, standard_time_basis());
    ASSERT_EQ(s.references.size(), 3u);
    EXPECT_EQ(s.references[0].kind, ReferencePath::Kind::summer_solstice);
    EXPECT_EQ(s.references[0].date, (CalendarDate{2024, 6, 20}));
    EXPECT_EQ(s.references[2].date, (CalendarDate{2024, 12, 21}));
}

TEST(YearChart, ExtremesSkipPolarDaysAndKeepTheFirst)
{
    auto day = [](int d, float length, bool polar = false) {
        ChartDay c;
        c.date = {2026, 1, d};
        c.day_length = length;
        c.polar = polar;
        return c;
    };
    // A raw length that jumps past the smoothed one the table's changes follow.
    auto smoothed = [&](int d, float length, int seconds) {
        ChartDay c = day(d, length);
        c.has_smoothed_length = true;
        c.smoothed_length_seconds = seconds;
        return c;
    };
    struct Case {
        const char* why;
        std::vector<ChartDay> days;
        std::optional<CalendarDate> today;
        int today_index, shortest, longest;
    };
    const Case cases[] = {
        {"plain", {day(1, 9.0f), day(2, 8.5f), day(3, 10.0f)}, CalendarDate{2026, 1, 2}, 1, 1, 2},
        {"ties keep the first", {day(1, 9.0f), day(2, 9.0f), day(3, 9.0f)}, std::nullopt, -1, 0, 0},
        {"polar days have no length",
         {day(1, 0.0f, true), day(2, 8.0f), day(3, 0.0f, true)},
         CalendarDate{2026, 1, 3},
         2,
         1,
         1},
        {"all polar", {day(1, 0.0f, true), day(2, 0.0f, true)}, CalendarDate{2025, 1, 1}, -1, -1, -1},
        {"the smoothed lengths, not the raw ones",
         {smoothed(1, 15.20f, 54840), smoothed(2, 15.25f, 54839), smoothed(3, 15.10f, 54820)},
         std::nullopt,
         -1,
         2,
         0},
        {"no days", {}, CalendarDate{2026, 1, 1}, -1, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const YearChart chart = year_chart(c.days, c.today);
        EXPECT_EQ(chart.today, c.today_index);
        EXPECT_EQ(chart.shortest, c.shortest);
        EXPECT_EQ(chart.longest, c.longest);
    }
}

TEST(YearChart, ExtremesAreWhereTheTableChangesTurn)
{
    // The longest day grew from the day before and the next one shrinks, as the table's
    // "Variazione" says; the shortest the other way round.
    for (const char* entry : {"ROMA (RM)", "BOLZANO (BZ)", "PALERMO (PA)", "BORGOMEZZAVALLE (VB)"}) {
        SCOPED_TRACE(entry);
        const std::vector<AlmanacDay> days = year_table(loaded().module, place_of(entry), 2026);
        const YearChart chart = year_chart(chart_days(days), std::nullopt);
        ASSERT_GT(chart.longest, 0);
        ASSERT_GT(chart.shortest, 0);
        const auto at = [&](int i) { return days[static_cast<std::size_t>(i)]; };
        EXPECT_GE(at(chart.longest).change_seconds, 0);
        EXPECT_LT(at(chart.longest + 1).change_seconds, 0);
        EXPECT_LE(at(chart.shortest).change_seconds, 0);
        EXPECT_GT(at(chart.shortest + 1).change_seconds, 0);
    }
    const std::vector<AlmanacDay> rome = year_table(loaded().module, place_of("ROMA (RM)"), 2026);
    const YearChart chart = year_chart(chart_days(rome), std::nullopt);
    EXPECT_EQ(rome[static_cast<std::size_t>(chart.longest)].date, (CalendarDate{2026, 6, 21}));
}

TEST(YearChart, ClockTableShowsTheSummerJump)
{
    // Fed from the year table on the clock: the day after the spring change rises an hour later
    // on the clock, less the minute or two the day itself moved.
    const auto days = chart_days(year_table(loaded().module, place_of("ROMA (RM)"), 2026, &italys_clock()));
    const YearChart chart = year_chart(days, CalendarDate{2026, 3, 29});
    ASSERT_EQ(chart.days.size(), 365u);
    const ChartDay& before = chart.days[86];  // 28 March
    const ChartDay& after = chart.days[88];   // 30 March
    EXPECT_EQ(chart.today, 87);
    EXPECT_NEAR(double{after.sunrise} - double{before.sunrise}, 1.0 - 2 * 0.03, 0.02);
    EXPECT_EQ(chart.days[static_cast<std::size_t>(chart.longest)].date.month, 6);
    EXPECT_EQ(chart.days[static_cast<std::size_t>(chart.shortest)].date.month, 12);
}

TEST(SkyScene, HorizonProfileAtWholeDegrees)
{
    // Four sectors centred on N, E, S, W: the degrees between them are interpolated, and the
    // profile starts at north.
    Horizon h;
    h.kind = HorizonKind::terrain;
    h.altitude_deg = {0.0f, 10.0f, 20.0f, 10.0f};
    h.reach_m.assign(4, 40000.0f);
    h.max_distance_m = 40000.0;
    const std::vector<double> profile = horizon_profile(h);
    ASSERT_EQ(profile.size(), 360u);
    const std::pair<int, double> cases[] = {{0, 0.0}, {45, 5.0}, {90, 10.0}, {180, 20.0}, {225, 15.0}, {315, 5.0}};
    for (const auto& [azimuth, altitude] : cases)
        EXPECT_NEAR(profile[static_cast<std::size_t>(azimuth)], altitude, 1e-6) << azimuth;
    EXPECT_TRUE(horizon_profile(Horizon{}).empty());
}

TEST(SkyScene, PathMeetsTheSkylineWhereDirectSunBeginsAndEnds)
{
    // The picture and the table's direct sun must tell the same story: at the first and last
    // moment of direct sun the path as drawn (straight between its samples) is on the skyline, and
    // the pieces of it drawn as in sight are the intervals of direct sun.
    // Low down the air lifts the sun by up to half a degree, far more than the tolerance.
    const Horizon low = level_horizon(1.0f), high = level_horizon(30.0f);
    struct Case {
        const char* why;
        const char* entry;
        const Horizon* horizon;
        CalendarDate date;
    };
    const Case cases[] = {
        {"a low wall, winter", "ROMA (RM)", &low, {2026, 1, 10}},
        {"a low wall, summer", "ROMA (RM)", &low, {2026, 6, 21}},
        {"a high wall", "ROMA (RM)", &high, {2026, 6, 21}},
        {"the valley, spring", "BORGOMEZZAVALLE (VB)", &borgomezzavalle_horizon(), {2026, 3, 20}},
        {"the valley, summer", "BORGOMEZZAVALLE (VB)", &borgomezzavalle_horizon(), {2026, 7, 1}},
        {"the valley, autumn", "BORGOMEZZAVALLE (VB)", &borgomezzavalle_horizon(), {2026, 10, 30}},
        {"the valley, January: two spells of sun", "BORGOMEZZAVALLE (VB)", &borgomezzavalle_horizon(), {2026, 1, 25}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const DatiPaese& place = place_of(c.entry);
        const auto days = year_table(loaded().module, place, c.date.year, nullptr, c.horizon);
        const AlmanacDay& d = days[static_cast<std::size_t>(day_number(c.date) - 1)];
        ASSERT_GT(d.direct_sun.intervals, 0);
        const SkyScene s = sky_scene(observer_of(place), d.date, day_times(d), standard_time_basis());
        const std::vector<double> profile = horizon_profile(*c.horizon);
        for (const float moment : {d.direct_sun.first, d.direct_sun.last}) {
            SCOPED_TRACE(moment);
            bool found = false;
            for (const SkyRun& run : s.day_path)
                for (std::size_t i = 1; i < run.size() && !found; ++i) {
                    const SkyPoint& a = run[i - 1];
                    const SkyPoint& b = run[i];
                    if (!(a.standard_hours <= moment && moment <= b.standard_hours)) continue;
                    found = true;
                    const double f = (moment - a.standard_hours) / (b.standard_hours - a.standard_hours);
                    const double azimuth = a.sun.azimuth + f * std::remainder(b.sun.azimuth - a.sun.azimuth, 360.0);
                    const double altitude =
                        a.sun.apparent_altitude + f * (b.sun.apparent_altitude - a.sun.apparent_altitude);
                    EXPECT_NEAR(altitude, skyline_altitude(profile, azimuth), 0.01) << azimuth;
                }
            EXPECT_TRUE(found);
        }

        // Cut where it meets the skyline, the path's pieces in sight are the table's intervals:
        // as many, the first beginning and the last ending with the direct sun.
        ASSERT_EQ(s.day_path.size(), 1u);
        const SkyRun& run = s.day_path.front();
        const std::vector<SightStretch> pieces = sight_stretches(run, profile);
        ASSERT_FALSE(pieces.empty());
        EXPECT_EQ(pieces.front().points.front().standard_hours, run.front().standard_hours);
        EXPECT_EQ(pieces.back().points.back().standard_hours, run.back().standard_hours);
        std::vector<const SightStretch*> seen;
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            if (!pieces[i].hidden) seen.push_back(&pieces[i]);
            if (i == 0) continue;
            EXPECT_NE(pieces[i].hidden, pieces[i - 1].hidden);
            const SkyPoint& cut = pieces[i].points.front();
            EXPECT_EQ(cut.standard_hours, pieces[i - 1].points.back().standard_hours);
            EXPECT_NEAR(cut.sun.apparent_altitude, skyline_altitude(profile, cut.sun.azimuth), 1e-6);
        }
        ASSERT_EQ(seen.size(), static_cast<std::size_t>(d.direct_sun.intervals));
        constexpr double kSecond = 1.0 / 3600.0;
        EXPECT_NEAR(seen.front()->points.front().standard_hours, d.direct_sun.first, 3 * kSecond);
        EXPECT_NEAR(seen.back()->points.back().standard_hours, d.direct_sun.last, 3 * kSecond);

        // The marks of the first and last direct sun: the table's times on the clock shown, the
        // sun on the skyline then.
        const auto clock = year_table(loaded().module, place, c.date.year, &italys_clock(), c.horizon);
        const AlmanacDay& shown = clock[static_cast<std::size_t>(day_number(c.date) - 1)];
        const SkyScene on_clock = sky_scene(observer_of(place), d.date, day_times(shown), italy());
        for (const auto& [e, hours] : {std::pair{&on_clock.first_direct, shown.direct_sun.first},
                                       std::pair{&on_clock.last_direct, shown.direct_sun.last}}) {
            ASSERT_TRUE(e->present);
            EXPECT_EQ(e->hours, hours);
            EXPECT_NEAR(e->point.sun.apparent_altitude, skyline_altitude(profile, e->point.sun.azimuth), 0.01);
        }
    }
}

TEST(SkyScene, SkylineBetweenWholeDegrees)
{
    std::vector<double> profile(360, 0.0);
    profile[0] = 10.0;
    profile[1] = 20.0;
    profile[359] = 4.0;
    const std::pair<double, double> cases[] = {
        {0.0, 10.0}, {0.5, 15.0}, {1.0, 20.0}, {359.5, 7.0}, {-0.5, 7.0}, {360.25, 12.5}, {180.0, 0.0},
    };
    for (const auto& [azimuth, altitude] : cases)
        EXPECT_NEAR(skyline_altitude(profile, azimuth), altitude, 1e-9) << azimuth;
    EXPECT_EQ(skyline_altitude({}, 90.0), 0.0);
}

TEST(YearChart, DirectSunComesWithATableMadeOverAHorizon)
{
    // A wall of 30 degrees all round Rome: the winter sun never clears it, the summer sun does,
    // and the chart's days carry both.
    const Horizon wall = level_horizon(30.0f);
    const DatiPaese& place = place_of("ROMA (RM)");
    const YearChart over =
        year_chart(chart_days(year_table(loaded().module, place, 2026, nullptr, &wall)), std::nullopt);
    ASSERT_TRUE(over.direct_sun);
    const ChartDay& winter = over.days[354];  // 21/12
    const ChartDay& summer = over.days[171];  // 21/6
    EXPECT_TRUE(winter.direct_sun.known);
    EXPECT_EQ(winter.direct_sun.intervals, 0);
    ASSERT_EQ(summer.direct_sun.intervals, 1);
    EXPECT_GT(summer.direct_sun.first, summer.sunrise);
    EXPECT_LT(summer.direct_sun.last, summer.sunset);
    EXPECT_FALSE(year_chart(chart_days(year_table(loaded().module, place, 2026)), std::nullopt).direct_sun);
}

// The Moon's path against its own table: the rising and setting marks are the table's times and
// directions, and stand on the path where the centre is just under the line as the limb shows.
TEST(MoonPath, RiseAndSetAreTheMoonTablesOnThePath)
{
    double worst_hours = 0.0, worst_azimuth = 0.0;
    for (const char* entry : {"ROMA (RM)", "PREDOI (BZ)"})
        for (const bool clocks : {false, true}) {
            const Observer where = observer_of(place_of(entry));
            const ClockBasis basis = clocks ? italy() : standard_time_basis();
            const std::vector<MoonDay> days = moon_year(where, 2026, basis);
            // Every ninth day, and the days the clocks change (29 March, 25 October).
            std::vector<std::size_t> chosen{87, 297};
            for (std::size_t i = 0; i < days.size(); i += 9) chosen.push_back(i);
            for (const std::size_t i : chosen) {
                const MoonDay& d = days[i];
                SCOPED_TRACE(std::string(entry) + (clocks ? " clock " : " standard ") + std::to_string(d.date.month) +
                             "/" + std::to_string(d.date.day));
                const MoonPath path = moon_path(where, d.date, basis);
                for (const auto& [mark, hours, azimuth] :
                     {std::tuple{&path.rise, d.rise, d.rise_azimuth}, std::tuple{&path.set, d.set, d.set_azimuth}}) {
                    ASSERT_EQ(mark->present, hours.has_value());
                    if (!hours) continue;
                    worst_hours = std::max(worst_hours, std::fabs(mark->clock_hours - *hours));
                    worst_azimuth = std::max(worst_azimuth, std::fabs(mark->azimuth - azimuth));
                    EXPECT_NEAR(mark->point.clock_hours, mark->clock_hours, 1e-6);
                    EXPECT_NEAR(mark->point.sun.azimuth, azimuth, 0.005);  // a second of the Moon apart
                    EXPECT_GT(mark->point.sun.apparent_altitude, kPathCutoffAltitude);
                    EXPECT_LT(mark->point.sun.apparent_altitude, 0.0);
                    const std::optional<SkyPoint> on_path = moon_at(path, mark->point.standard_hours);
                    ASSERT_TRUE(on_path);
                    EXPECT_NEAR(on_path->sun.azimuth, azimuth, 0.05);
                    EXPECT_NEAR(on_path->sun.apparent_altitude, mark->point.sun.apparent_altitude, 0.05);
                }
                for (const HourMark& h : path.hours) {
                    EXPECT_NEAR(h.point.clock_hours, h.clock_hour, 1e-9);
                    EXPECT_GT(h.point.sun.apparent_altitude, 0.0);
                }
            }
        }
    EXPECT_LT(worst_hours, 2.0 / 3600.0);
    EXPECT_LT(worst_azimuth, 0.01);
    std::printf("worst against the Moon's table: %.2f s, %.4f deg\n", worst_hours * 3600.0, worst_azimuth);
}

TEST(MoonPath, ADayWithoutRisingOrSettingShowsOnlyItsPartAboveTheEdge)
{
    const Observer rome = observer_of(place_of("ROMA (RM)"));
    const std::vector<MoonDay> days = moon_year(rome, 2026, standard_time_basis());
    const auto first_without = [&](std::optional<double> MoonDay::*event) {
        return *std::find_if(days.begin(), days.end(), [&](const MoonDay& d) { return !(d.*event); });
    };
    struct Case {
        const char* name;
        MoonDay day;
    };
    for (const Case& c :
         {Case{"no rising", first_without(&MoonDay::rise)}, Case{"no setting", first_without(&MoonDay::set)}}) {
        SCOPED_TRACE(c.name);
        const MoonPath path = moon_path(rome, c.day.date, standard_time_basis());
        // Up at one end of the day, down at the other: one stretch, from midnight to the setting
        // or from the rising to midnight, closed at the picture's lower edge.
        ASSERT_EQ(path.runs.size(), 1u);
        const SkyRun& run = path.runs.front();
        EXPECT_EQ(path.rise.present, c.day.rise.has_value());
        EXPECT_EQ(path.set.present, c.day.set.has_value());
        if (!c.day.rise) {
            EXPECT_EQ(run.front().standard_hours, 0.0);
            EXPECT_NEAR(run.back().sun.apparent_altitude, kPathCutoffAltitude, 1e-4);
            EXPECT_GT(run.back().standard_hours, path.set.point.standard_hours);
        } else {
            EXPECT_NEAR(run.front().sun.apparent_altitude, kPathCutoffAltitude, 1e-4);
            EXPECT_LT(run.front().standard_hours, path.rise.point.standard_hours);
            EXPECT_EQ(run.back().standard_hours, 24.0);
        }
        for (const SkyPoint& q : run) EXPECT_GE(q.sun.apparent_altitude, kPathCutoffAltitude - 1e-4);
        // Where the path is not, the Moon is not shown.
        const double hidden =
            c.day.rise ? 0.5 * path.rise.point.standard_hours : 0.5 * (24.0 + run.back().standard_hours);
        EXPECT_FALSE(moon_at(path, hidden));
    }
}

// The Moon's centre on its path as astronomy-engine sees it (tests/data/moon_path.csv), where the
// path shows it.
TEST(MoonPath, PositionsAsAnIndependentEphemerisHasThem)
{
    std::map<std::string, MoonPath> paths;
    double worst_azimuth = 0.0, worst_altitude = 0.0, worst_apparent = 0.0;
    int compared = 0;
    for (const testing::DataRow& f : testing::data_rows("moon_path.csv", ';')) {
        ASSERT_EQ(f.size(), 8u);
        const CalendarDate date{std::stoi(f[3].substr(0, 4)), std::stoi(f[3].substr(5, 2)),
                                std::stoi(f[3].substr(8, 2))};
        const std::string key = f[0] + f[3];
        if (!paths.count(key)) paths[key] = moon_path({std::stod(f[1]), std::stod(f[2])}, date, standard_time_basis());
        const double hours = std::stod(f[4]), azimuth = std::stod(f[5]), altitude = std::stod(f[6]),
                     apparent = std::stod(f[7]);
        SCOPED_TRACE(key + " " + f[4]);
        const std::optional<SkyPoint> q = moon_at(paths[key], hours);
        // Clear of the cut-off, the path is there or not as the reference has it.
        if (altitude < -2.0) {
            EXPECT_FALSE(q);
            continue;
        }
        ASSERT_TRUE(q);
        ++compared;
        worst_azimuth = std::max(worst_azimuth, std::fabs(std::remainder(q->sun.azimuth - azimuth, 360.0)));
        worst_altitude = std::max(worst_altitude, std::fabs(q->sun.altitude - altitude));
        // The two refractions agree where the air's layering matters little.
        if (altitude > 5.0) worst_apparent = std::max(worst_apparent, std::fabs(q->sun.apparent_altitude - apparent));
    }
    EXPECT_GE(compared, 15);
    EXPECT_LT(worst_azimuth, 0.01);
    EXPECT_LT(worst_altitude, 0.01);
    EXPECT_LT(worst_apparent, 0.01);
    std::printf("worst against astronomy-engine: azimuth %.4f, altitude %.4f, apparent %.4f deg\n", worst_azimuth,
                worst_altitude, worst_apparent);
}

TEST(Compass, SixteenPoints)
{
    const std::pair<double, const char*> cases[] = {
        {0.0, "N"},   {11.2, "N"},    {11.3, "NNE"}, {90.0, "E"},  {121.4, "ESE"}, {180.0, "S"},
        {270.0, "O"}, {303.0, "ONO"}, {348.8, "N"},  {359.9, "N"}, {-90.0, "O"},
    };
    for (const auto& [azimuth, name] : cases) EXPECT_STREQ(compass_point(azimuth), name) << azimuth;
}

}  // namespace
}  // namespace solmira
