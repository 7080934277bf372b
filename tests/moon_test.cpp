// SPDX-License-Identifier: GPL-3.0-or-later
// The Moon against an independent ephemeris (astronomy-engine, tests/data/moon_reference.csv):
// risings, transits and settings at five comuni from the far north to the far south between 1900
// and 2100, the quarters and the perigees and apogees; and the year's days built from them.

#include "sky/moon.h"
#include "almanac/moon_text.h"

#include "data_files.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>
#include <string>
#include <vector>

namespace {

using namespace solmira;

constexpr double kUnixEpochJd = 2440587.5;

// "1900-01-03T08:01:09.099Z" as a Julian day.
double jd_of(const std::string& iso)
{
    const CalendarDate d{std::stoi(iso.substr(0, 4)), std::stoi(iso.substr(5, 2)), std::stoi(iso.substr(8, 2))};
    const double seconds = std::stoi(iso.substr(11, 2)) * 3600.0 + std::stoi(iso.substr(14, 2)) * 60.0 +
                           std::stod(iso.substr(17, iso.size() - 18));
    return kUnixEpochJd + double(days_since_epoch(d)) + seconds / 86400.0;
}

struct Row {
    std::string kind, place;
    double latitude = 0, longitude = 0;
    std::string utc, value;
};

const std::vector<Row>& reference()
{
    static const std::vector<Row> rows = [] {
        std::vector<Row> out;
        for (solmira::testing::DataRow f : solmira::testing::data_rows("moon_reference.csv", ';')) {
            f.resize(6);
            out.push_back(
                {f[0], f[1], f[2].empty() ? 0 : std::stod(f[2]), f[3].empty() ? 0 : std::stod(f[3]), f[4], f[5]});
        }
        return out;
    }();
    return rows;
}

const char* name_of(MoonEventKind k)
{
    return k == MoonEventKind::rise ? "rise" : k == MoonEventKind::set ? "set" : "transit";
}

TEST(Moon, RisingsTransitsAndSettingsWithinAMinute)
{
    ASSERT_GT(reference().size(), 1000u);
    double worst_s = 0, worst_azimuth = 0, worst_altitude = 0;
    int windows = 0;
    const auto& rows = reference();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].kind != "window") continue;
        ++windows;
        const Row& w = rows[i];
        const MoonSpan span(jd_of(w.utc), jd_of(w.value));
        const std::vector<MoonEvent> ours = span.events({w.latitude, w.longitude});
        std::map<std::string, int> theirs_count, ours_count;
        for (const MoonEvent& e : ours) ++ours_count[name_of(e.kind)];
        for (std::size_t j = i + 1;
             j < rows.size() && (rows[j].kind == "rise" || rows[j].kind == "set" || rows[j].kind == "transit"); ++j) {
            const Row& r = rows[j];
            ++theirs_count[r.kind];
            const double t = jd_of(r.utc);
            const MoonEvent* nearest = nullptr;
            for (const MoonEvent& e : ours)
                if (name_of(e.kind) == r.kind && (!nearest || std::abs(e.jd_ut - t) < std::abs(nearest->jd_ut - t)))
                    nearest = &e;
            ASSERT_TRUE(nearest) << r.kind << " " << r.place << " " << r.utc;
            const double off = std::abs(nearest->jd_ut - t) * 86400.0;
            worst_s = std::max(worst_s, off);
            EXPECT_LT(off, 60.0) << r.kind << " " << r.place << " " << r.utc;
            if (r.kind == "transit") {
                worst_altitude = std::max(worst_altitude, std::abs(nearest->position.altitude - std::stod(r.value)));
            } else {
                double d = std::abs(nearest->position.azimuth - std::stod(r.value));
                worst_azimuth = std::max(worst_azimuth, std::min(d, 360 - d));
            }
        }
        // The same events, none more: a day without a rising stays without one.
        EXPECT_EQ(ours_count, theirs_count) << w.place << " " << w.utc;
    }
    EXPECT_EQ(windows, 5 * 24);
    EXPECT_LT(worst_azimuth, 0.05);
    EXPECT_LT(worst_altitude, 0.02);
    std::printf("worst: %.1f s, azimuth %.4f deg, transit altitude %.4f deg\n", worst_s, worst_azimuth, worst_altitude);
}

TEST(Moon, QuartersWithinAMinuteApsidesWithinAnHour)
{
    std::map<int, std::vector<const Row*>> by_year;
    for (const Row& r : reference())
        if (r.kind == "quarter" || r.kind == "perigee" || r.kind == "apogee")
            by_year[std::stoi(r.utc.substr(0, 4))].push_back(&r);
    ASSERT_EQ(by_year.size(), 4u);
    double worst_phase = 0, worst_apsis = 0, worst_km = 0;
    for (const auto& [year, rows] : by_year) {
        const MoonSpan span(jd_of(std::to_string(year) + "-01-01T00:00:00Z"),
                            jd_of(std::to_string(year + 1) + "-01-01T00:00:00Z"));
        const std::vector<MoonPhaseTime> phases = span.phases();
        const std::vector<MoonApsis> apsides = span.apsides();
        std::size_t quarters = 0, extremes = 0;
        for (const Row* r : rows) {
            const double t = jd_of(r->utc);
            if (r->kind == "quarter") {
                ++quarters;
                double best = 1e9;
                for (const MoonPhaseTime& p : phases)
                    if (int(p.phase) == std::stoi(r->place)) best = std::min(best, std::abs(p.jd_ut - t) * 86400);
                worst_phase = std::max(worst_phase, best);
                EXPECT_LT(best, 60.0) << "quarter " << r->place << " " << r->utc;
            } else {
                ++extremes;
                const MoonApsis* best = nullptr;
                for (const MoonApsis& a : apsides)
                    if (a.perigee == (r->kind == "perigee") &&
                        (!best || std::abs(a.jd_ut - t) < std::abs(best->jd_ut - t)))
                        best = &a;
                ASSERT_TRUE(best);
                worst_apsis = std::max(worst_apsis, std::abs(best->jd_ut - t) * 24);
                worst_km = std::max(worst_km, std::abs(best->distance_km - std::stod(r->value)));
                EXPECT_LT(std::abs(best->jd_ut - t) * 24, 1.0) << r->kind << " " << r->utc;
                EXPECT_LT(std::abs(best->distance_km - std::stod(r->value)), 20.0) << r->kind << " " << r->utc;
            }
        }
        EXPECT_EQ(phases.size(), quarters) << year;
        EXPECT_EQ(apsides.size(), extremes) << year;
    }
    std::printf("worst: quarter %.1f s, apsis %.2f h and %.1f km\n", worst_phase, worst_apsis, worst_km);
}

TEST(Moon, SpanFollowsTheTheorysSums)
{
    // Between the nodes the interpolated place against the theory summed at the instant itself,
    // every 5 hours of a year and of a far one.
    double worst_arcsec = 0, worst_km = 0;
    for (const double first : {2461041.5, 1757583.5}) {  // 1 January 2026 and 100
        const MoonSpan span(first, first + 365);
        for (double t = first; t < first + 365; t += 5.0 / 24) {
            const MoonPlace a = span.place(t), b = moon_place(t);
            const double cosine = (a.x * b.x + a.y * b.y + a.z * b.z) / (a.distance_km * b.distance_km);
            worst_arcsec = std::max(worst_arcsec, std::acos(std::min(1.0, cosine)) * 180 / std::numbers::pi * 3600);
            worst_km = std::max(worst_km, std::abs(a.distance_km - b.distance_km));
        }
    }
    std::printf("span against the sums: %.2f\" and %.2f km\n", worst_arcsec, worst_km);
    // 5.9" and 2.8 km; four nodes a day apart gave 6.8" and 44 km. At the Moon's rate across the
    // sky 7" is under a second of its times.
    EXPECT_LT(worst_arcsec, 7.0);
    EXPECT_LT(worst_km, 4.0);
}

TEST(Moon, EveryDayHoldsOnlyItsOwnEvents)
{
    // Rome, 2026, on Italy's clocks and on standard time.
    const ClockBasis summer = [](std::int64_t t) {
        // 29 March 01:00 UTC to 25 October 01:00 UTC 2026: UTC+2.
        return t >= 1774746000 && t < 1792890000 ? 7200 : 3600;
    };
    for (const ClockBasis& basis : {standard_time_basis(), summer}) {
        const std::vector<MoonDay> days = moon_year({41.89193, 12.51133}, 2026, basis);
        ASSERT_EQ(days.size(), 365u);
        int rises = 0, sets = 0, transits = 0, without_rise = 0, without_set = 0, phases = 0;
        for (const MoonDay& d : days) {
            for (const std::optional<double>& h : {d.rise, d.transit, d.set})
                if (h) {
                    EXPECT_TRUE(*h >= 0 && *h < 24) << d.date.month << "/" << d.date.day << " " << *h;
                }
            rises += d.rise.has_value();
            sets += d.set.has_value();
            transits += d.transit.has_value();
            without_rise += !d.rise;
            without_set += !d.set;
            phases += d.phase.has_value();
            EXPECT_GE(d.illuminated, 0.0);
            EXPECT_LE(d.illuminated, 1.0);
            EXPECT_GE(d.age_days, 0.0);
            EXPECT_LT(d.age_days, 30.0);
        }
        // A lunar day is 24 h 50 min: some twelve days a year have no rising, as many no setting.
        EXPECT_GE(rises, 350);
        EXPECT_LE(rises, 355);
        EXPECT_GE(without_rise, 10);
        EXPECT_GE(without_set, 10);
        EXPECT_GE(transits, 350);
        EXPECT_EQ(phases, 50);  // as many as the reference finds in 2026
        // The year's nearest full moon (astronomy-engine: 24 December 2026, 356,729 km).
        int supermoons = 0;
        for (const MoonDay& d : days)
            if (d.supermoon) {
                ++supermoons;
                EXPECT_EQ(d.date, (CalendarDate{2026, 12, 24}));
                EXPECT_EQ(d.phase->phase, MoonPhase::full_moon);
            }
        EXPECT_EQ(supermoons, 1);
    }
}

TEST(Moon, FarYearsKeepTheirShape)
{
    // Far from the theory's epoch the times drift, but a year must still be whole and sane: every
    // event inside its day, a lunar day's count of risings, a lunation's four phases.
    for (const int year : {1, 100, 1582, 4000, 9999}) {
        const std::vector<MoonDay> days = moon_year({46.05173, 8.19374}, year, standard_time_basis());
        const bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
        ASSERT_EQ(days.size(), leap ? 366u : 365u) << year;
        int rises = 0, phases = 0, supermoons = 0;
        for (const MoonDay& d : days) {
            EXPECT_EQ(d.date.year, year);
            for (const std::optional<double>& h : {d.rise, d.transit, d.set})
                if (h) {
                    EXPECT_TRUE(*h >= 0 && *h < 24) << year << " " << d.date.month << "/" << d.date.day;
                }
            rises += d.rise.has_value();
            phases += d.phase.has_value();
            supermoons += d.supermoon;
            EXPECT_TRUE(d.illuminated >= 0 && d.illuminated <= 1) << year;
            EXPECT_TRUE(d.age_days >= 0 && d.age_days < 30) << year;
            EXPECT_TRUE(d.distance_km > 350000 && d.distance_km < 410000) << year;
        }
        EXPECT_GE(rises, 348) << year;
        EXPECT_LE(rises, 356) << year;
        EXPECT_GE(phases, 48) << year;
        EXPECT_LE(phases, 51) << year;
        EXPECT_LE(supermoons, 1) << year;
    }
}

}  // namespace

namespace {

TEST(MoonText, TimesToTheMinuteWithinTheirDay)
{
    using solmira::moon_time_text;
    const std::pair<double, const char*> cases[] = {
        {0.0, "00:00"}, {7.7, "07:42"}, {12.0 + 29.5 / 60, "12:30"}, {23.99, "23:59"}, {23.9999, "23:59"}};
    for (const auto& [hours, text] : cases) EXPECT_EQ(moon_time_text(hours), text) << hours;
}

}  // namespace

namespace {

using namespace solmira;

// Borgomezzavalle's stored horizon and the minutes an independent ephemeris sees the Moon's centre
// above it (tests/data/borgomezzavalle_moon.csv), January and February 2026, standard time: the
// first minute it comes out above the mountains and the last before it goes behind them.
TEST(Moon, OverTheMountainsAsAnIndependentEphemerisSeesIt)
{
    const std::vector<MoonDay> days =
        moon_year({46.05828, 8.21661}, 2026, standard_time_basis(), &solmira::testing::borgomezzavalle_horizon());
    int compared = 0, without = 0;
    double worst = 0;
    for (const solmira::testing::DataRow& r : solmira::testing::data_rows("borgomezzavalle_moon.csv", ',')) {
        if (r[0] == "date") continue;
        const int month = std::stoi(r.at(0).substr(5, 2)), day = std::stoi(r.at(0).substr(8, 2));
        const MoonDay& d = days.at(std::size_t((month == 1 ? 0 : 31) + day - 1));
        ASSERT_TRUE(d.over_mountains_known);
        SCOPED_TRACE(r[0]);
        for (const auto& [ours, theirs] : {std::pair{d.comes_out, r.at(2)}, std::pair{d.goes_behind, r.at(3)}}) {
            ASSERT_EQ(ours.has_value(), !theirs.empty());
            if (theirs.empty()) {
                ++without;
                continue;
            }
            // The reference's whole minutes: the crossing within the minute before or after.
            worst = std::max(worst, std::abs(*ours * 60.0 - std::stod(theirs)));
            EXPECT_NEAR(*ours * 60.0, std::stod(theirs), 2.0);
            ++compared;
        }
    }
    EXPECT_GT(compared, 80);
    std::printf("over the mountains: %d moments compared, %d days without one, worst %.2f min\n", compared, without,
                worst);
}

}  // namespace
