// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the two pictures show, as plain values: the sun's path across the sky on one day, and the
// whole year's night, twilight and day. The drawing code only places these; every time and
// position is decided here.

#include "engine/calendar.h"
#include "sky/sun_position.h"
#include "terrain/direct_sun.h"
#include "terrain/horizon.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace solmira {

// The clock a picture shows: seconds east of UTC at a unix time. Standard time is 3600 always;
// Italy's clocks are ClockOffsets::offset_at.
using ClockBasis = std::function<int(std::int64_t unix_time)>;
ClockBasis standard_time_basis();

inline constexpr int kStandardOffset = 3600;  // UTC+1, the time the program's day times are in
// The unix time of a moment of date given in hours of standard time.
std::int64_t unix_time(const CalendarDate& date, double standard_hours);
// The unix time at which the clock of basis shows date's midnight.
double clock_midnight(const CalendarDate& date, const ClockBasis& basis);
// The clock's reading at unix, in hours after midnight, the unix time its day began (0 to just
// under 24): on the day the clocks go back an hour comes twice, on the day they go forward one is
// skipped.
double clock_hours_since(double midnight, double unix, const ClockBasis& basis);

// A moment of a day, in hours after its midnight in standard time (UTC+1) and on the clock shown.
// The pictures show the sun's apparent altitude, the one a person sees and the direct sun counts.
struct SkyPoint {
    double standard_hours = 0.0;
    double clock_hours = 0.0;
    SunPosition sun;
};

// One stretch of a path above the cut-off, in time order.
using SkyRun = std::vector<SkyPoint>;

struct ReferencePath {
    enum class Kind { summer_solstice, equinox, winter_solstice };
    Kind kind = Kind::equinox;
    CalendarDate date;
    std::vector<SkyRun> runs;
};

struct HourMark {
    int clock_hour = 0;  // 0-23 on the clock shown
    SkyPoint point;
};

// Sunrise, true noon or sunset: the table's time and direction, the mark where the sun's position
// puts the sun at the accurate event those directions come from.
struct SkyEvent {
    bool present = false;
    float hours = 0.0f;    // the table's time, decimal hours on the clock shown
    double azimuth = 0.0;  // the table's, for sunrise and sunset
    SkyPoint point;        // the sun at the accurate event
};

// A day of the year table as the path takes it.
struct DayTimes {
    // The program's times as the table shows them, decimal hours on the clock shown.
    float sunrise = 0.0f, true_noon = 0.0f, sunset = 0.0f;
    bool polar = false;  // no sunrise or sunset: only noon is shown
    // The accurate events (the centre 50' below the line, upper transit) in hours of standard
    // time whatever the clock shown, and the azimuths there.
    bool rises = false, sets = false;
    double rise = 0.0, transit = 12.0, set = 0.0;
    double rise_azimuth = 0.0, set_azimuth = 0.0;
    // The table's direct sun over its horizon, its times on the clock shown, and its first and
    // last moment in standard time.
    DirectSunTimes direct_sun;
    double first_direct = 0.0, last_direct = 0.0;

    bool operator==(const DayTimes&) const = default;
};

// The Moon's rising or setting on the day's clock: its time and direction as the Moon's table has
// them (the upper limb at the horizon with refraction), and where its centre then stands.
struct MoonMark {
    bool present = false;
    double clock_hours = 0.0;  // the clock's reading, 0 to 24
    double azimuth = 0.0;
    SkyPoint point;
};

// The Moon's path over the day's clock, from its midnight to the next, taken as the sun's is: the
// centre's apparent altitude, with the same refraction, cut at kPathCutoffAltitude, its clock's
// full hours marked while it is above 0. The point's sun holds the Moon.
struct MoonPath {
    std::vector<SkyRun> runs;
    std::vector<HourMark> hours;
    MoonMark rise, set;  // the day's first of each
};

struct SkyScene {
    Observer observer;
    CalendarDate date;
    std::vector<SkyRun> day_path;
    std::vector<HourMark> hours;
    std::vector<ReferencePath> references;  // summer solstice, equinox, winter solstice
    SkyEvent sunrise, noon, sunset;
    // The table's direct sun that day and, when there is some, its first and last moment.
    DirectSunTimes direct_sun;
    SkyEvent first_direct, last_direct;
    // The land's outline, the altitude (degrees) of the skyline at each whole degree of azimuth
    // from 0 to 359; empty: a flat horizon at 0.
    std::vector<double> horizon_profile;
    std::string caption;           // a heading for the picture (the comune), set by the caller
    std::optional<MoonPath> moon;  // the Moon's path of the same day, when it is shown
};

// Paths are sampled every 5 minutes while the centre's apparent altitude is above this one, each
// stretch closed by the crossing itself. The clock's hours are marked while it is above 0.
inline constexpr double kPathCutoffAltitude = -1.0;
inline constexpr double kPathStepHours = 5.0 / 60.0;

SkyScene sky_scene(const Observer& observer, const CalendarDate& date, const DayTimes& times, const ClockBasis& basis);
// The same with the year's reference paths made beforehand by reference_paths, for the same
// observer, year and basis: they are most of a scene's work, and the same for every day.
SkyScene sky_scene(const Observer& observer, const CalendarDate& date, const DayTimes& times, const ClockBasis& basis,
                   std::vector<ReferencePath> references);
// The table's direct sun of times put on a scene of the same day: all that changes with the
// horizon alone.
void place_direct_sun(SkyScene& scene, const DayTimes& times, const ClockBasis& basis);
// The Moon's path of date at observer on the clock of basis. libnova's caches: one thread only.
MoonPath moon_path(const Observer& observer, const CalendarDate& date, const ClockBasis& basis);
// The Moon on path at a moment (hours of standard time after the day's midnight), between the
// samples around it; nothing where the path is below its cut-off.
std::optional<SkyPoint> moon_at(const MoonPath& path, double standard_hours);
// The summer solstice's, the equinox's and the winter solstice's paths of a year.
std::vector<ReferencePath> reference_paths(const Observer& observer, int year, const ClockBasis& basis);

// A horizon's altitude at each whole degree of azimuth, as the scene's horizon_profile takes it;
// empty for a horizon without altitudes.
std::vector<double> horizon_profile(const Horizon& horizon);
// The skyline toward an azimuth as the picture draws it: the profile straight between its whole
// degrees, 0 without one.
double skyline_altitude(const std::vector<double>& profile, double azimuth);

// A piece of a path wholly in sight or wholly behind the land. As for the direct sun the sun is
// in sight while its apparent altitude is above the skyline.
struct SightStretch {
    bool hidden = false;
    SkyRun points;
};
// A stretch of path cut where it meets the skyline of profile (flat at 0 without one): each cut
// where the straight line between two samples crosses it, the point ending one piece and starting
// the next.
std::vector<SightStretch> sight_stretches(const SkyRun& run, const std::vector<double>& profile);
bool behind_land(const SunPosition& sun, const std::vector<double>& profile);

// The day of the given year nearest the June solstice, the December one and the March equinox,
// found from the declination at noon.
CalendarDate june_solstice(int year);
CalendarDate december_solstice(int year);
CalendarDate march_equinox(int year);

// One day of the year chart: the times on the clock shown (decimal hours), as the year table
// holds them.
struct ChartDay {
    CalendarDate date;
    bool has_twilight = false;
    float twilight_start = 0.0f, sunrise = 0.0f, sunset = 0.0f, twilight_end = 0.0f;
    bool polar = false;
    float day_length = 0.0f;  // hours, the program's own
    // The length the table's changes add up to, whole seconds; unknown near polar days.
    bool has_smoothed_length = false;
    int smoothed_length_seconds = 0;
    DirectSunTimes direct_sun;  // from the first to the last moment of direct sun, when known
};

struct YearChart {
    int year = 0;
    std::vector<ChartDay> days;
    int today = -1;  // index into days, -1 when today is not in them
    // The first shortest and longest day, by the lengths the table's changes add up to (so that
    // the longest is where the changes turn negative); -1 when every day is polar.
    int shortest = -1;
    int longest = -1;
    bool direct_sun = false;  // the days know their direct sun: the table was made with a horizon
    std::string caption;
};

// days: one year's days in order.
YearChart year_chart(std::vector<ChartDay> days, std::optional<CalendarDate> today);

}  // namespace solmira
