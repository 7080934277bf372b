// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A whole year for one place: every day's twilights, sunrise, true noon and sunset, the length of
// the day and how it changed from the day before, all by the calculate command's own steps
// (almanac_text.h writes them as text).

#include "data/module1.h"
#include "engine/calendar.h"
#include "engine/clock_offsets.h"
#include "terrain/direct_sun.h"
#include "terrain/horizon.h"

#include <string>
#include <vector>

namespace solmira {

struct TwilightTimes {
    bool exists = false;  // false: the twilight neither starts nor ends
    float start = 0, end = 0;
};

// Where the sun rises and sets and how high it stands at noon, from the sun's position of the
// actual date (not the day table): the centre crossing 50' below the horizon, as for the times.
struct SunDirections {
    bool rises = false, sets = false;          // false: the centre stays above or below the line
    double rise_azimuth = 0, set_azimuth = 0;  // degrees from north, clockwise
    double noon_altitude = 0;                  // the centre's at upper transit, airless, degrees
    // The same events' times, in the table's basis: the accurate ones, which the day's times
    // from the table's arithmetic follow within about two minutes.
    double rise = 0, transit = 0, set = 0;
    // The same moments in standard time (UTC+1) whatever the basis: where the sun is then.
    double standard_rise = 0, standard_transit = 0, standard_set = 0;
};

struct AlmanacDay {
    CalendarDate date;
    int weekday = 0;  // 0 Monday .. 6 Sunday
    // Decimal hours of standard time (UTC+1), as the engine gives them, or clock time.
    float sunrise = 0, true_noon = 0, sunset = 0;
    TwilightTimes civil, nautical, astronomical;  // sun 6, 12 and 18 degrees below the horizon
    bool polar = false;                           // no sunrise or sunset (the window's polar case)
    float day_length = 0;                         // sunset - sunrise, hours
    // How the day grew from the day before, whole seconds. The day table holds the declination to
    // 0.01 degree, which makes day-to-day differences of the raw lengths jump by several seconds;
    // the change is taken between smoothed lengths instead, rounded so that the changes add up to
    // the smoothed lengths (within a few seconds of day_length). 1 January is taken against the
    // table's own last day, whatever the year before.
    int change_seconds = 0;
    bool has_change = false;  // false where the day or a day near it is polar
    // The smoothed length itself, whole seconds, which the changes are the differences of (with
    // has_change): the longest and shortest days are taken from it, as the changes show them.
    int smoothed_length_seconds = 0;
    bool clock_change = false;  // the clocks changed during the day, or at its first instant
    SunDirections directions;
    DirectSunTimes direct_sun;
    // Its first and last moment in standard time (UTC+1) whatever the basis: where the sun is then.
    double standard_first_direct = 0, standard_last_direct = 0;
};

// Days of year (100-9999) for place, with day table slots as the calculate command takes them.
// With clock, each event's time is the one the clocks showed at that instant (standard time plus
// the offset of that moment: a change at night never splits a day wrongly); before the first
// instant clock lists (Rome mean time from 12 December 1866) each place keeps its own local mean
// time, its longitude times 240 s east of UTC. The day length and its change stay those of the
// program's own values. With a horizon (one with altitudes) each day also gets its direct sun.
std::vector<AlmanacDay> year_table(const Module1& module, const DatiPaese& place, int year,
                                   const ClockOffsets* clock = nullptr, const Horizon* horizon = nullptr);

// Seconds east of UTC of a place's local mean time.
int local_mean_offset(const DatiPaese& place);
// Seconds east of UTC that the clocks showed at a place at a unix time, as the clock table takes
// them: Italy's offsets, and before them the place's own mean time.
int place_clock_offset(const ClockOffsets& clock, const DatiPaese& place, std::int64_t unix_time);

// The years whose times keep within 3 minutes of the sky in every comune: the day table is one
// common year's, and the real sun drifts away from it with the distance from ours (measured
// against an independent ephemeris for the northernmost comune, where the error is largest; even
// in today's years it reaches 2.9 minutes there).
inline constexpr int kAccurateFirstYear = 1550;
inline constexpr int kAccurateLastYear = 2450;
inline constexpr int kAccurateMinutes = 3;

// A short Italian notice for a year outside that range, "" inside it.
std::string year_accuracy_notice(int year);

// What the clock time means for the places Italy's rules did not yet govern, for the window, the
// console and the help.
std::string clock_time_caveat();
// Up to this year some comuni were not yet governed by Italy's clocks.
inline constexpr int kLastYearBeforeItalysRules = 1924;
// clock_time_caveat() for a table in clock time of a year up to then, else "".
std::string clock_time_note(int year, bool clock_time);
// Whether Italy's clocks showed summer time at any noon of year (never before 1916).
bool summer_time_in(const ClockOffsets& clock, int year);

// The dates are ISO 8601's, the proleptic Gregorian calendar; Italy used it from 15 October 1582
// (the day after 4 October Julian), so the years before this one also get their Julian dates.
inline constexpr int kFirstGregorianYear = 1583;
// A short Italian notice for those years, "" from kFirstGregorianYear on.
std::string calendar_notice(int year);

}  // namespace solmira
