// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/year_table.h"

#include "core/numeric.h"
#include "engine/solar.h"

#include <cmath>

namespace solmira {
namespace {

// Builds a year's table by walking its dates in order and running the solar engine once for each.
// values_for yields the day's sums in standard time, with the polar flag and length derived from
// them. The loop carries the previous day's length and whether it had one, so each change needs
// the day before to be done first. Conversion to clock time comes last and touches only the event
// times.
constexpr float kZoneMeridian = 15.0f;

struct DayValues {
    SolarDay sun;
    Twilight twilight;
    bool polar = false;
    float length = 0;
};

DayValues values_for(const Module1& module, const DatiPaese& place, const CalendarDate& date)
{
    DayValues v;
    const DatiGiorno& row = module.tab_giorni[day_number(date)];
    v.sun = solar_day(place, row, kZoneMeridian);
    v.twilight = civil_twilight(place, row, kZoneMeridian);
    // As in the window: after the polar message the sums put sunrise after sunset.
    v.polar = v.sun.sunrise > v.sun.sunset;
    // On a polar day the difference would be -2 hours, so the length stays 0.
    if (!v.polar) v.length = to_single(double{v.sun.sunset} - double{v.sun.sunrise}, "durata del giorno");
    return v;
}

// Rounds to the nearest second. Changes are differences of these rounded lengths, so they add up
// exactly over a run of days.
int whole_seconds(float hours) { return static_cast<int>(std::lround(double{hours} * 3600.0)); }

// Must agree with kZoneMeridian: 15 degrees at 15 degrees an hour is one hour.
constexpr int kStandardOffset = 3600;  // UTC+1, the time the engine gives

// Standard time (UTC+1) on date as the clock showed it.
float clock_time(const ClockOffsets& clock, std::int64_t day_start_utc, float hours)
{
    // The offset is looked up at the event's own instant, not at midnight. With 7200 in force, 5.5
    // becomes 6.5; with 3600 it stays 5.5.
    const int offset = clock.offset_at(day_start_utc + std::llround(double{hours} * 3600.0));
    return to_single(double{hours} + (offset - kStandardOffset) / 3600.0, "ora dell'orologio");
}

}  // namespace

std::vector<AlmanacDay> year_table(const Module1& module, const DatiPaese& place, int year, const ClockOffsets* clock)
{
    std::vector<AlmanacDay> days;
    days.reserve(366);
    // The day before 1 January, when its year is one the dates allow.
    bool has_previous = year > 100;
    int previous_length = 0;
    if (has_previous) {
        const DayValues v = values_for(module, place, CalendarDate{year - 1, 12, 31});
        has_previous = !v.polar;
        previous_length = whole_seconds(v.length);
    }
    for (int month = 1; month <= 12; ++month)
        for (int d = 1; d <= days_in_month(year, month); ++d) {
            AlmanacDay day;
            day.date = CalendarDate{year, month, d};
            day.weekday = weekday(day.date);
            const DayValues v = values_for(module, place, day.date);
            day.sunrise = v.sun.sunrise;
            day.true_noon = v.sun.true_noon;
            day.sunset = v.sun.sunset;
            day.polar = v.polar;
            day.has_twilight = v.twilight.ends;
            day.twilight_start = v.twilight.start;
            day.twilight_end = v.twilight.end;
            day.day_length = v.length;
            const int length = whole_seconds(v.length);
            day.has_change = has_previous && !v.polar;
            // Meaningful only where has_change is set: a polar day, or a missing day before,
            // enters the difference as length 0.
            day.change_seconds = length - previous_length;
            has_previous = !v.polar;
            previous_length = length;
            if (clock) {
                // The day from 00:00 to 24:00 standard time, as UTC.
                const std::int64_t start = days_since_epoch(day.date) * 86400 - kStandardOffset;
                // Compares the two ends of the day: 3600 at the start and 7200 at the end marks a
                // change.
                day.clock_change = clock->offset_at(start) != clock->offset_at(start + 86400);
                // Times without an event are shifted too, so has_twilight and polar, not the
                // values, tell whether there is one.
                for (float* t : {&day.twilight_start, &day.sunrise, &day.true_noon, &day.sunset, &day.twilight_end})
                    *t = clock_time(*clock, start, *t);
            }
            days.push_back(day);
        }
    return days;
}

}  // namespace solmira
