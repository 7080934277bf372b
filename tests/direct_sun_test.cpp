// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/direct_sun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

namespace solmira {
namespace {

constexpr double kHour = 3600.0;

class FunctionSun : public SunTrack {
public:
    explicit FunctionSun(std::function<SunDirection(double)> f) : f_(std::move(f)) {}
    SunDirection at(double seconds) const override { return f_(seconds); }

private:
    std::function<SunDirection(double)> f_;
};

Horizon level_horizon(float altitude)
{
    Horizon h;
    h.kind = HorizonKind::terrain;
    h.max_distance_m = 40000;
    h.altitude_deg.assign(360, altitude);
    h.reach_m.assign(360, 40000.0f);
    return h;
}

// A wall at 10 degrees with a notch down to 0 across the sectors 175 to 185. Between sector
// centres the horizon is linear, so it passes 5 degrees at azimuths 174.5 and 185.5.
Horizon notched_wall()
{
    Horizon h = level_horizon(10.0f);
    for (int i = 175; i <= 185; ++i) h.altitude_deg[static_cast<std::size_t>(i)] = 0.0f;
    return h;
}

TEST(DirectSun, ThroughANotch)
{
    // A sun held at 5 degrees, turning 15 degrees an hour from the east at t = 0: it is at
    // azimuth 174.5 after 84.5 / 15 h = 20280 s and at 185.5 after 95.5 / 15 h = 22920 s.
    const FunctionSun sun([](double t) { return SunDirection{90.0 + 15.0 * t / kHour, 5.0}; });
    const auto intervals = direct_sun_intervals(notched_wall(), sun, 0, 12 * kHour);
    ASSERT_EQ(intervals.size(), 1u);
    EXPECT_NEAR(intervals[0].start_s, 20280, 1.0);
    EXPECT_NEAR(intervals[0].end_s, 22920, 1.0);
}

// A day's arc: up at 6 h in the east, 30 degrees at noon in the south, down at 18 h in the west,
// 15 degrees of azimuth an hour.
SunDirection arc(double t)
{
    const double hours = t / kHour - 6.0;
    return {90.0 + 15.0 * hours, 30.0 * std::sin(std::numbers::pi * hours / 12.0)};
}

TEST(DirectSun, APeakHidesTheSunAndItComesBack)
{
    // A peak of 40 degrees over the sectors 178 to 182 on a level horizon at 0. The sun meets
    // its eastern flank, 40 (az - 177), where 40 (az - 177) = 30 sin(az - 90): at az = 177.7494,
    // t = 6 h + 87.7494 / 15 h = 42659.86 s; it comes out of the western flank symmetrically, at
    // az = 182.2506, t = 43740.14 s.
    Horizon h = level_horizon(0.0f);
    for (int i = 178; i <= 182; ++i) h.altitude_deg[static_cast<std::size_t>(i)] = 40.0f;
    const FunctionSun sun(arc);
    const auto intervals = direct_sun_intervals(h, sun, 0, 24 * kHour);
    ASSERT_EQ(intervals.size(), 2u);
    EXPECT_NEAR(intervals[0].start_s, 6 * kHour, 1.0);
    EXPECT_NEAR(intervals[0].end_s, 42659.86, 1.0);
    EXPECT_NEAR(intervals[1].start_s, 43740.14, 1.0);
    EXPECT_NEAR(intervals[1].end_s, 18 * kHour, 1.0);

    const DirectSunDay day = direct_sun_day(intervals, 0, 24 * kHour);
    EXPECT_EQ(day.intervals, 2);
    EXPECT_NEAR(day.first_s, 6 * kHour, 1.0);
    EXPECT_NEAR(day.last_s, 18 * kHour, 1.0);
    EXPECT_NEAR(day.total_s, 12 * kHour - (43740.14 - 42659.86), 2.0);
}

TEST(DirectSun, NoneBehindAWallHigherThanTheSun)
{
    const FunctionSun sun(arc);
    EXPECT_TRUE(direct_sun_intervals(level_horizon(31.0f), sun, 0, 24 * kHour).empty());
    EXPECT_EQ(direct_sun_day({}, 0, 24 * kHour).intervals, 0);
}

// While the sun is far below the horizon the search leaps ahead by what the sun could climb at
// most; a short glimpse right after such a leap must still be found. Here the sun sinks to -60
// degrees and climbs back at the fastest rate the options allow, peeking 1 degree over a level
// horizon for twice 232 s.
TEST(DirectSun, AGlimpseAfterALongNightIsFound)
{
    const double rate = DirectSunOptions{}.max_altitude_rate_deg_s;
    const double peak_t = 61.0 / rate;
    const FunctionSun sun([=](double t) { return SunDirection{180.0, 1.0 - std::fabs(t - peak_t) * rate}; });
    const auto intervals = direct_sun_intervals(level_horizon(0.0f), sun, 0, 2 * peak_t);
    ASSERT_EQ(intervals.size(), 1u);
    EXPECT_NEAR(intervals[0].start_s, peak_t - 1.0 / rate, 1.0);
    EXPECT_NEAR(intervals[0].end_s, peak_t + 1.0 / rate, 1.0);
}

TEST(DirectSun, IntervalsUnderWayAtTheEndsAreCut)
{
    const FunctionSun sun([](double t) { return SunDirection{180.0, 20.0 + t / kHour}; });
    const auto intervals = direct_sun_intervals(level_horizon(0.0f), sun, 100, 500);
    ASSERT_EQ(intervals.size(), 1u);
    EXPECT_EQ(intervals[0].start_s, 100);
    EXPECT_EQ(intervals[0].end_s, 500);
    EXPECT_TRUE(direct_sun_intervals(level_horizon(0.0f), sun, 500, 500).empty());
}

TEST(DirectSunDay, TheDayTakesItsShareOfTheIntervals)
{
    const std::vector<SunInterval> intervals = {{-100, 50}, {200, 300}, {900, 1100}, {1500, 1600}};
    struct Row {
        double from, to;
        int count;
        double first, last, total;
    };
    const Row rows[] = {
        {0, 1000, 3, 0, 1000, 50 + 100 + 100},  // one begun the day before, one going on after
        {1100, 1500, 0, 0, 0, 0},               // only touching ends: none
        {300, 900, 0, 0, 0, 0},
        {250, 1550, 3, 250, 1550, 50 + 200 + 50},
        {2000, 3000, 0, 0, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.from << "-" << row.to);
        const DirectSunDay d = direct_sun_day(intervals, row.from, row.to);
        EXPECT_EQ(d.intervals, row.count);
        if (row.count == 0) continue;
        EXPECT_EQ(d.first_s, row.first);
        EXPECT_EQ(d.last_s, row.last);
        EXPECT_EQ(d.total_s, row.total);
    }
}

}  // namespace
}  // namespace solmira
