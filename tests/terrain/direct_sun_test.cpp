// SPDX-License-Identifier: GPL-3.0-or-later
#include "terrain/direct_sun.h"

#include "test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

namespace solmira {
namespace {

using testing::level_horizon;

constexpr double kHour = 3600.0;

class FunctionSun : public SunTrack {
public:
    explicit FunctionSun(std::function<SunDirection(double)> f) : f_(std::move(f)) {}
    SunDirection at(double seconds) const override { return f_(seconds); }

private:
    std::function<SunDirection(double)> f_;
};

// A wall at 10 degrees with a notch down to 0; between sector centres the horizon is linear. A
// sun held at 5 degrees, turning 15 degrees an hour from the east at t = 0, is at azimuth A after
// (A - 90) / 15 h.
TEST(DirectSun, ThroughANotch)
{
    struct Row {
        const char* why;
        int first, last;        // sectors at 0
        double start_s, end_s;  // where the horizon passes 5 degrees
    };
    const Row rows[] = {
        // 174.5 and 185.5: 84.5 / 15 h and 95.5 / 15 h
        {"eleven sectors wide", 175, 185, 20280, 22920},
        // 179.5 and 180.5: 4 minutes, far less than a step between looks
        {"one sector wide", 180, 180, 21480, 21720},
    };
    const FunctionSun sun([](double t) { return SunDirection{90.0 + 15.0 * t / kHour, 5.0}; });
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        Horizon h = level_horizon(10.0f);
        for (int i = row.first; i <= row.last; ++i) h.altitude_deg[static_cast<std::size_t>(i)] = 0.0f;
        const auto intervals = direct_sun_intervals(h, sun, 0, 12 * kHour);
        ASSERT_EQ(intervals.size(), 1u);
        EXPECT_NEAR(intervals[0].start_s, row.start_s, 1.0);
        EXPECT_NEAR(intervals[0].end_s, row.end_s, 1.0);
    }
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
// most; a glimpse right after such a leap must still be found. Here the sun's altitude swings as
// 61 cos(w (t - T)) - 60, as fast as the options allow at its fastest (61 w), from -118 degrees
// up to 1 degree over a level horizon at T: above it while cos(w (t - T)) > 60 / 61.
TEST(DirectSun, AGlimpseAfterALongNightIsFound)
{
    for (const DirectSunOptions& options : {DirectSunOptions{}, DirectSunOptions::at_latitude(46.0)}) {
        const double rate = options.max_altitude_rate_deg_s;
        SCOPED_TRACE(rate * 3600);
        const double w = rate / 61.0 * std::numbers::pi / 180.0;
        const double peak_t = 0.9 * std::numbers::pi / w;
        const FunctionSun sun([=](double t) { return SunDirection{180.0, 61.0 * std::cos(w * (t - peak_t)) - 60.0}; });
        const double half = std::acos(60.0 / 61.0) / w;
        const auto intervals = direct_sun_intervals(level_horizon(0.0f), sun, 0, 2 * peak_t, options);
        ASSERT_EQ(intervals.size(), 1u);
        EXPECT_NEAR(intervals[0].start_s, peak_t - half, 1.0);
        EXPECT_NEAR(intervals[0].end_s, peak_t + half, 1.0);
    }
    // At 46 N the sun's altitude changes by at most 15.04 cos 46 = 10.45 degrees an hour.
    EXPECT_GE(DirectSunOptions::at_latitude(46.0).max_altitude_rate_deg_s * 3600, 10.45);
    EXPECT_LE(DirectSunOptions::at_latitude(46.0).max_altitude_rate_deg_s * 3600, 11.5);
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
