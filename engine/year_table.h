// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A whole year for one place: every day's civil twilight, sunrise, true noon and sunset, the
// length of the day and how it changed from the day before, all by the calculate command's own
// steps (almanac_text.h writes them as text).

#include "data/module1.h"
#include "engine/calendar.h"
#include "engine/clock_offsets.h"

#include <vector>

namespace solmira {

struct AlmanacDay {
    CalendarDate date;
    int weekday = 0;  // 0 Monday .. 6 Sunday
    // Decimal hours of standard time (UTC+1), as the engine gives them.
    float twilight_start = 0, sunrise = 0, true_noon = 0, sunset = 0, twilight_end = 0;
    bool has_twilight = false;  // false: the twilight neither starts nor ends
    bool polar = false;         // no sunrise or sunset (the window's polar case)
    float day_length = 0;       // sunset - sunrise, hours
    int change_seconds = 0;     // day_length minus the day before's, whole seconds
    bool has_change = false;    // false for 1 January of the first year the dates allow
    bool clock_change = false;  // Italy's clocks changed during the day
};

// Days of year (100-9999) for place, with day table slots as the calculate command takes them.
// With clock, each event's time is the one Italy's clocks showed at that instant (standard time
// plus the offset of that moment: a change at night never splits a day wrongly); the day length
// and its change stay those of the program's own values.
std::vector<AlmanacDay> year_table(const Module1& module, const DatiPaese& place, int year,
                                   const ClockOffsets* clock = nullptr);

}  // namespace solmira
