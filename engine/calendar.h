// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The date typed into the three fields and its day number in the day table, and the calendar
// arithmetic the year's table and the clock offsets need.

#include <cstdint>
#include <string>
#include <string_view>

namespace solmira {

struct CalendarDate {
    int year = 0;
    int month = 0;
    int day = 0;
    friend bool operator==(const CalendarDate&, const CalendarDate&) = default;
};

// Reads a day/month/year text of digits naming an existing Gregorian date. Day and month have
// one or two digits; a year of one or two digits is completed (00-29 -> 2000-2029, 30-99 ->
// 1930-1999); three or four digits are taken as written and must lie in 100-9999. Anything
// else raises a Failure naming the text.
CalendarDate read_date(std::string_view text);

// The date from the three field texts, joined as day/month/year, exactly as the fields hold them.
CalendarDate date_from_fields(std::string_view day, std::string_view month, std::string_view year);

// Whole days from 1 January of the date's year to the date. 1 January is found by reading
// "01/01/<year>" as the fields' text is read, which names the date's own year only for years
// 100-9999, the years read_date produces; any other year raises a Failure.
double Julian(const CalendarDate& InDate);

bool is_leap_year(int year);
int days_in_month(int year, int month);
// The calendar day after date.
CalendarDate next_day(CalendarDate date);
// 0 for Monday to 6 for Sunday (proleptic Gregorian calendar).
int weekday(const CalendarDate& date);
// Days from 1 January 1970 to date, negative before it.
std::int64_t days_since_epoch(const CalendarDate& date);
// The year of the day days_since_epoch days after 1 January 1970.
int year_of_day(std::int64_t days_since_epoch);

// The same day in the Julian calendar, which Italy kept until 4 October 1582 (the next day was
// 15 October 1582 Gregorian): 1 January 1500 is 23 December 1499 there.
CalendarDate julian_calendar_date(const CalendarDate& gregorian);

// Julian + 1, 1 to 366: leap-year dates from 29 February on fall one row later in the table.
std::int16_t day_number(const CalendarDate& date);

}  // namespace solmira
