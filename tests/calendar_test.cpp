// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/calendar.h"

#include "core/failure.h"

#include <gtest/gtest.h>

namespace solmira {
namespace {

// Ties two counts of the same day together: Julian gives whole days elapsed since 1 January,
// day_number the row counted from 1, so the second is one more than the first. For 7/10/2005 the
// nine months before October hold 273 days, plus 7 makes row 280 and 279 elapsed. After February a
// leap year runs one ahead: 1 March is row 61 in 2004 and row 60 in 2005.
TEST(Calendar, DayNumbers)
{
    struct Case {
        const char *day, *month, *year;
        double julian;
        std::int16_t number;
        const char* why;
    };
    const Case cases[] = {
        {"1", "1", "2005", 0, 1, "first day"},
        {"01", "01", "2005", 0, 1, "leading zeros"},
        {"7", "10", "2005", 279, 280, ""},
        {"07", "10", "2005", 279, 280, ""},
        {"31", "12", "2005", 364, 365, "last day of a common year"},
        {"31", "12", "2004", 365, 366, "last day of a leap year"},
        {"29", "2", "2004", 59, 60, "leap day takes the row of 1 March"},
        {"1", "3", "2004", 60, 61, "one row later in a leap year"},
        {"1", "3", "2005", 59, 60, ""},
        {"31", "12", "1900", 364, 365, "1900 is not a leap year"},
        {"31", "12", "2000", 365, 366, "2000 is a leap year"},
        {"1", "1", "5", 0, 1, "one-digit year: 2005"},
        {"31", "12", "00", 365, 366, "two-digit 00: the leap year 2000"},
        {"31", "12", "29", 364, 365, "29: 2029"},
        {"31", "12", "96", 365, 366, "96: the leap year 1996"},
        {"29", "2", "0400", 59, 60, "year 400, four digits"},
        {"31", "12", "9999", 364, 365, "last year accepted"},
        {"1", "1", "100", 0, 1, "first year accepted"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.day) + "/" + c.month + "/" + c.year + " " + c.why);
        // The date is read from text rather than built directly, so the completion of short years
        // and the leading zeros are checked on the same path.
        const CalendarDate d = date_from_fields(c.day, c.month, c.year);
        EXPECT_EQ(Julian(d), c.julian);
        EXPECT_EQ(day_number(d), c.number);
    }
}

// Worked out apart from the program (Python's proleptic Gregorian dates).
TEST(Calendar, DaysFromTheEpochAndTheirYear)
{
    // The day count is signed, with 1 January 1970, a Thursday, as day 0 and weekday 3. Counts
    // before it need a remainder that is never negative: for -683003, adding 3 gives -683000,
    // whose C++ remainder by 7 is -3, and the weekday expected is 4.
    struct Case {
        CalendarDate date;
        std::int64_t days;
        int weekday;  // 0 Monday
    };
    const Case cases[] = {
        {{1970, 1, 1}, 0, 3},      {{1969, 12, 31}, -1, 2},      {{2000, 2, 29}, 11016, 1},    {{2100, 3, 1}, 47541, 0},
        {{100, 1, 1}, -683003, 4}, {{9999, 12, 31}, 2932896, 4}, {{1582, 10, 15}, -141427, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.date.day) + "/" + std::to_string(c.date.month) + "/" +
                     std::to_string(c.date.year));
        EXPECT_EQ(days_since_epoch(c.date), c.days);
        EXPECT_EQ(weekday(c.date), c.weekday);
        // The year of that day and of the days either side of a new year.
        EXPECT_EQ(year_of_day(c.days), c.date.year);
        // The two ends of a year are where a rounded division by the mean year length would slip
        // into the neighbour. For the year 100 this expects 99, below what Julian accepts.
        EXPECT_EQ(year_of_day(days_since_epoch({c.date.year, 1, 1}) - 1), c.date.year - 1);
        EXPECT_EQ(year_of_day(days_since_epoch({c.date.year, 12, 31})), c.date.year);
    }
}

// Worked out apart from the program (Meeus's Julian calendar from the Julian day number, in
// Python) and by the reform's own days: Thursday 4 October 1582 was followed by Friday 15 October.
TEST(Calendar, TheSameDayInTheJulianCalendar)
{
    // Gregorian date first, then the Julian one. The gap grows by a day at a 29 February that only
    // the Julian calendar has: 10 March 1500 is nine days ahead of 29 February, 11 March ten days
    // ahead of 1 March. In the year 100 the gap is -1, in 9999 it is 73.
    const std::pair<CalendarDate, CalendarDate> cases[] = {
        {{1582, 10, 15}, {1582, 10, 5}}, {{1582, 10, 14}, {1582, 10, 4}},  {{1582, 10, 5}, {1582, 9, 25}},
        {{1500, 1, 1}, {1499, 12, 23}},  {{1499, 12, 31}, {1499, 12, 22}}, {{1500, 3, 10}, {1500, 2, 29}},
        {{1500, 3, 11}, {1500, 3, 1}},   {{1900, 3, 13}, {1900, 2, 29}},   {{2026, 1, 14}, {2026, 1, 1}},
        {{100, 3, 1}, {100, 3, 2}},      {{9999, 12, 31}, {9999, 10, 19}},
    };
    for (const auto& [gregorian, julian] : cases) {
        SCOPED_TRACE(std::to_string(gregorian.day) + "/" + std::to_string(gregorian.month) + "/" +
                     std::to_string(gregorian.year));
        EXPECT_EQ(julian_calendar_date(gregorian), julian);
    }
    EXPECT_EQ(weekday({1582, 10, 14}), 3);  // Thursday, the last Julian day
    // The Gregorian rule runs back unbroken through 1582, so no ten days are skipped here. The
    // parentheses keep the macro from splitting the braced date at its commas.
    EXPECT_EQ(next_day({1582, 10, 14}), (CalendarDate{1582, 10, 15}));
    EXPECT_EQ(next_day({2024, 2, 28}), (CalendarDate{2024, 2, 29}));
    EXPECT_EQ(next_day({2025, 12, 31}), (CalendarDate{2026, 1, 1}));
}

TEST(Calendar, NextDay)
{
    struct Case {
        CalendarDate date, next;
        const char* why;
    };
    const Case cases[] = {
        {{2025, 6, 14}, {2025, 6, 15}, "within a month"},
        {{2025, 4, 30}, {2025, 5, 1}, "end of a 30-day month"},
        {{2025, 2, 28}, {2025, 3, 1}, "February of a common year"},
        {{2024, 2, 28}, {2024, 2, 29}, "February of a leap year"},
        {{2024, 2, 29}, {2024, 3, 1}, "29 February"},
        {{2100, 2, 28}, {2100, 3, 1}, "a century that is not leap"},
        {{2000, 2, 28}, {2000, 2, 29}, "a century that is"},
        {{2025, 12, 31}, {2026, 1, 1}, "new year"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(next_day(c.date), c.next);
    }
}

TEST(Calendar, JulianRefusesYearsTheReadingCannotName)
{
    // A date built directly, not read from text: 1 January of year 5 would be read as 2005 and
    // 45 as 1945, silently giving the day of another year.
    for (const int year : {5, 45, 99, 0, -1, 10000}) {
        SCOPED_TRACE(year);
        try {
            Julian(CalendarDate{year, 3, 1});
            // Reached only when nothing was thrown. It records the failure without ending the
            // test, so the remaining years are still tried.
            ADD_FAILURE() << "no failure raised";
        } catch (const Failure& f) {
            EXPECT_EQ(f.number(), kFailureBadDate);
        }
    }
    // The lowest year accepted, and not a leap year: 31 + 28 = 59 days before 1 March.
    EXPECT_EQ(Julian(CalendarDate{100, 3, 1}), 59.0);
}

// The pivot lies between 29 and 30: 0 to 29 fall in the 2000s, 30 to 99 in the 1900s.
TEST(Calendar, TwoDigitYearsAreCompleted)
{
    EXPECT_EQ(read_date("1/1/29").year, 2029);
    EXPECT_EQ(read_date("1/1/30").year, 1930);
    EXPECT_EQ(read_date("1/1/99").year, 1999);
    EXPECT_EQ(read_date("1/1/0").year, 2000);
    EXPECT_EQ(read_date("7/10/2005"), (CalendarDate{2005, 10, 7}));
}

TEST(Calendar, TextsThatNameNoDateFail)
{
    struct Case {
        const char *day, *month, *year;
        const char* why;
    };
    // The number of digits in the year matters: "99" is completed to 1999 but "099" is refused,
    // and "00" means 2000 while "0000" is refused.
    const Case cases[] = {
        {"29", "2", "2005", "no leap day"},
        {"31", "4", "2005", "April has 30 days"},
        {"31", "2", "2005", ""},
        {"29", "2", "1900", "Gregorian rule"},
        {"7", "", "2005", "empty month"},
        {"", "10", "2005", "empty day"},
        {"7", "10", "", "empty year"},
        {"0", "10", "2005", "day 0"},
        {"7", "0", "2005", "month 0"},
        {"7", "13", "2005", "month 13"},
        {"-1", "10", "2005", "pasted sign"},
        {"7", "10", "099", "three-digit year below 100"},
        {"7", "10", "0000", "year 0"},
        {"7", "10", "20051", "five-digit year"},
        {"123", "1", "2005", "three-digit day"},
        {"7", "10", "2005 ", "trailing blank"},
        {" 7", "10", "2005", "leading blank"},
        {"7", "1/0", "2005", "extra slash"},
        {"\xc3\xa9", "1", "2005", "non-ASCII"},
    };
    for (const auto& c : cases) {
        // Joined with slashes just as the failure's description is expected to quote it, stray
        // blanks and extra slashes included.
        const std::string text = std::string(c.day) + "/" + c.month + "/" + c.year;
        SCOPED_TRACE(text + " " + c.why);
        try {
            date_from_fields(c.day, c.month, c.year);
            ADD_FAILURE() << "no failure raised";
        } catch (const Failure& f) {
            EXPECT_EQ(f.number(), kFailureBadDate);
            // The description names the text that was read.
            EXPECT_NE(f.description().find("\"" + text + "\""), std::string::npos) << f.description();
        }
    }
}

}  // namespace
}  // namespace solmira
