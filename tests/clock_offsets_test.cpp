// SPDX-License-Identifier: GPL-3.0-or-later
// Italy's clock offsets from the embedded tz data, against the tz database's change days.

#include "engine/clock_offsets.h"

#include "core/failure.h"
#include "engine/calendar.h"
#include "fake_resources.h"
#include "test_support.h"

#include <gtest/gtest.h>

namespace solmira {
namespace {

// The day from 00:00 to 24:00 standard time (UTC+1), as UTC.
std::int64_t day_start(const CalendarDate& d) { return days_since_epoch(d) * 86400 - 3600; }

bool clocks_change_on(const ClockOffsets& clock, const CalendarDate& d)
{
    return clock.offset_at(day_start(d)) != clock.offset_at(day_start(d) + 86400);
}

TEST(ClockOffsets, ChangeDaysAsTheTzDatabaseHasThem)
{
    // From the tz database (Python's zoneinfo over Debian's tzdata 2025b), the days on which the
    // offset at 00:00 standard time differs from the next day's: the history, the EU rule since
    // 1996, and 2100, after the last transition the file lists.
    struct Year {
        int year;
        CalendarDate forward, back;
    };
    const Year years[] = {
        {1916, {1916, 6, 3}, {1916, 9, 30}},   {1947, {1947, 3, 15}, {1947, 10, 4}},
        {1966, {1966, 5, 21}, {1966, 9, 24}},  {1980, {1980, 4, 6}, {1980, 9, 28}},
        {1996, {1996, 3, 31}, {1996, 10, 27}}, {2025, {2025, 3, 30}, {2025, 10, 26}},
        {2100, {2100, 3, 28}, {2100, 10, 31}},
    };
    const ClockOffsets clock(testing::read_committed("ORE"));
    for (const Year& y : years) {
        SCOPED_TRACE(y.year);
        int changes = 0;
        for (int m = 1; m <= 12; ++m)
            for (int d = 1; d <= days_in_month(y.year, m); ++d) {
                const CalendarDate date{y.year, m, d};
                if (!clocks_change_on(clock, date)) continue;
                ++changes;
                EXPECT_TRUE(date == y.forward || date == y.back) << d << "/" << m;
            }
        EXPECT_EQ(changes, 2);
        // Summer time between the two, standard time around them.
        EXPECT_EQ(clock.offset_at(day_start(y.forward) - 86400), 3600);
        EXPECT_EQ(clock.offset_at(day_start(y.forward) + 2 * 86400), 7200);
        EXPECT_EQ(clock.offset_at(day_start(y.back) - 86400), 7200);
        EXPECT_EQ(clock.offset_at(day_start(y.back) + 2 * 86400), 3600);
    }
}

TEST(ClockOffsets, TheChangeHappensAtItsHour)
{
    const ClockOffsets clock(testing::read_committed("ORE"));
    // 2025: 30 March at 01:00 UTC (02:00 standard time), 26 October at 01:00 UTC.
    const std::int64_t march = days_since_epoch({2025, 3, 30}) * 86400 + 3600;
    EXPECT_EQ(clock.offset_at(march - 1), 3600);
    EXPECT_EQ(clock.offset_at(march), 7200);
    const std::int64_t october = days_since_epoch({2025, 10, 26}) * 86400 + 3600;
    EXPECT_EQ(clock.offset_at(october - 1), 7200);
    EXPECT_EQ(clock.offset_at(october), 3600);
    // Before Italy's standard time: Rome's mean time.
    EXPECT_EQ(clock.offset_at(days_since_epoch({1880, 1, 1}) * 86400), 2996);
}

TEST(ClockOffsets, BrokenTextsFail)
{
    for (const char* text : {"", "x", "3600\n100\n", "3600\n100 x\n", "3600\nRULE CET-1CEST,J60,M10.5.0/3\n",
                             "3600\n200 7200\n100 3600\n"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(ClockOffsets{text}, Failure);
    }
}

TEST(ClockOffsets, NumbersTooLargeFailInsteadOfWrapping)
{
    // Twenty nines wrap a 64-bit integer; the smaller ones would wrap the int they are held in,
    // or the seconds a rule's time adds up to.
    const std::string nines(20, '9');
    struct Case {
        std::string text;
        const char* why;
    };
    const Case cases[] = {
        {nines + "\n", "first offset"},
        {"3600\n" + nines + " 3600\n", "transition instant"},
        {"3600\n-" + nines + " 3600\n", "negative transition instant"},
        {"3600\n100 4294970896\n", "transition offset beyond an int"},
        {"3600\n100 3600\nRULE CET-" + nines + "\n", "standard time of the rule"},
        {"3600\nRULE CET-1CEST,M3.5.0/99999999999,M10.5.0/3\n", "hour of the change"},
        {"3600\nRULE CET-1CEST,M3.5.0/2:" + nines + ",M10.5.0/3\n", "minutes of the change"},
        {"3600\nRULE CET-1CEST,M" + nines + ".5.0,M10.5.0/3\n", "month"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_TRUE(testing::fails_with(kFailureOverflow, [&] { ClockOffsets{c.text}; }));
    }
    // The largest pieces a rule allows still read.
    EXPECT_EQ(ClockOffsets("3600\nRULE CET-1CEST,M3.5.0/167:59:59,M10.5.0/3\n").offset_at(0), 3600);
}

}  // namespace
}  // namespace solmira
