// SPDX-License-Identifier: GPL-3.0-or-later
#include "sky/sky_scene.h"
#include "sky/moon.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace solmira {

// Turns a place, a date and a table's times into the points a picture draws, with the sun and the
// Moon going through the same sampling code. Moments are computed in hours of standard time after
// the date's standard midnight, and the ClockBasis is asked only for the reading to show beside
// them. A template samples a path at fixed steps and bisects for its ends, taking positions from a
// callable, so sun and Moon differ only in that callable. The scene builder joins such paths with
// hour marks and the table's events, and later functions interpolate along finished runs or cut
// them at the skyline.
std::int64_t unix_time(const CalendarDate& date, double standard_hours)
{
    // Date's midnight in UTC less 3600 s is its standard midnight. For example 1.5 hours gives
    // 5400 - 3600 = 1800 s after midnight UTC. The hours are rounded to a whole second.
    return days_since_epoch(date) * 86400 - kStandardOffset + std::llround(standard_hours * 3600.0);
}

double clock_midnight(const CalendarDate& date, const ClockBasis& basis)
{
    // Standard midnight less the clock's offset beyond standard time at that moment: a few rounds
    // settle it.
    const double standard = static_cast<double>(days_since_epoch(date) * 86400 - kStandardOffset);
    double s = standard;
    // The offset depends on the moment being sought, so each round looks it up at the last guess.
    // With a clock at 7200 s the guess moves to 3600 s before standard midnight and stays there.
    for (int k = 0; k < 3; ++k) s = standard - (basis(static_cast<std::int64_t>(std::floor(s))) - kStandardOffset);
    return s;
}

double clock_hours_since(double midnight, double unix, const ClockBasis& basis)
{
    // Each moment takes its own offset, so this is a difference of readings and not of elapsed
    // time: five hours after a midnight at offset 3600, with the offset now 7200, the clock reads
    // 6.
    const double shown = unix + basis(static_cast<std::int64_t>(std::floor(unix)));
    const double shown_midnight = midnight + basis(static_cast<std::int64_t>(std::floor(midnight)));
    // The upper bound is the largest double below 24, so a moment at or past the day's end still
    // reads as this day.
    return std::clamp((shown - shown_midnight) / 3600.0, 0.0, std::nextafter(24.0, 0.0));
}

namespace {

SkyPoint point_at(const SunDay& day, const Observer& observer, const ClockBasis& basis, double standard_hours)
{
    SkyPoint p;
    p.standard_hours = standard_hours;
    // The reading isn't wrapped at 24: at offset 7200, standard hour 23.5 gives 24.5, which keeps
    // the values along a path rising past midnight.
    p.clock_hours = standard_hours + (basis(unix_time(day.date(), standard_hours)) - kStandardOffset) / 3600.0;
    p.sun = day.at(observer, standard_hours);
    return p;
}

// The moment between a (below the cut-off) and b (above), or the other way round, where the
// centre crosses it; at gives the point at a moment.
template <class At>
SkyPoint crossing(const At& at, double a, double b)
{
    // Only the side a starts on is remembered, so one loop serves risings and settings alike.
    // Thirty halvings of a five-minute step leave far less than a millisecond.
    const bool a_above = at(a).sun.apparent_altitude > kPathCutoffAltitude;
    for (int i = 0; i < 30; ++i) {
        const double m = 0.5 * (a + b);
        if ((at(m).sun.apparent_altitude > kPathCutoffAltitude) == a_above)
            a = m;
        else
            b = m;
    }
    return at(0.5 * (a + b));
}

// The stretches above the cut-off from one moment to another (standard hours), sampled every
// kPathStepHours from the first.
template <class At>
std::vector<SkyRun> path(const At& at, double from, double to)
{
    std::vector<SkyRun> runs;
    // Rounded because the step has no exact binary value. A day of 24 hours gives 288 steps, hence
    // 289 samples with both ends included.
    const int steps = static_cast<int>(std::lround((to - from) / kPathStepHours));
    bool above = false;
    double previous = from;
    for (int i = 0; i <= steps; ++i) {
        const double h = from + i * kPathStepHours;
        const SkyPoint p = at(h);
        const bool now_above = p.sun.apparent_altitude > kPathCutoffAltitude;
        if (now_above && !above) {
            runs.emplace_back();
            // A path already above the cut-off at its first sample has no earlier one to bisect
            // from, so its run starts with that sample. Otherwise the crossing goes in ahead of
            // the sample, which keeps the run in time order.
            if (i > 0) runs.back().push_back(crossing(at, previous, h));
        }
        if (now_above) runs.back().push_back(p);
        // The sample below the cut-off is itself left out; the crossing before it closes the run.
        if (!now_above && above) runs.back().push_back(crossing(at, previous, h));
        above = now_above;
        previous = h;
    }
    return runs;
}

std::vector<SkyRun> path(const SunDay& day, const Observer& observer, const ClockBasis& basis)
{
    // The range is the standard day whatever the clock shown, so at offset 7200 the points read
    // from 1 to 25.
    return path([&](double h) { return point_at(day, observer, basis, h); }, 0.0, 24.0);
}

// The point a fraction f of the way from a to b, straight across the sky.
SkyPoint between(const SkyPoint& a, const SkyPoint& b, double f)
{
    SkyPoint q;
    q.standard_hours = a.standard_hours + f * (b.standard_hours - a.standard_hours);
    q.clock_hours = a.clock_hours + f * (b.clock_hours - a.clock_hours);
    // The remainder takes the short way round through north: from 350 to 10 the difference is 20,
    // not -340, and halfway comes to 360, which the next line brings to 0.
    const double azimuth = a.sun.azimuth + f * std::remainder(b.sun.azimuth - a.sun.azimuth, 360.0);
    q.sun.azimuth = azimuth - 360.0 * std::floor(azimuth / 360.0);
    q.sun.altitude = a.sun.altitude + f * (b.sun.altitude - a.sun.altitude);
    q.sun.apparent_altitude = a.sun.apparent_altitude + f * (b.sun.apparent_altitude - a.sun.apparent_altitude);
    return q;
}

// The standard-time hours when the clock shows hour on date, or nothing when the clock skipped it.
std::optional<double> clock_hour_moment(const CalendarDate& date, int hour, const ClockBasis& basis)
{
    double s = hour;
    for (int i = 0; i < 3; ++i) s = hour - (basis(unix_time(date, s)) - kStandardOffset) / 3600.0;
    // For an hour the clock skips, the rounds swing between two guesses and the reading never
    // matches. If offset 7200 starts at standard hour 2, hour 2 goes 1, 2, 1, and 1 reads as 1.
    // When an hour comes twice, with 3600 returning at standard hour 2, the search starts and
    // stays on the later one.
    if (s + (basis(unix_time(date, s)) - kStandardOffset) / 3600.0 != hour) return std::nullopt;
    return s;
}

// The shown time and azimuth are stored as handed in, while the point is computed from
// standard_hours, so the two may differ slightly.
SkyEvent event_at(const SunDay& day, const Observer& observer, const ClockBasis& basis, float shown_hours,
                  double standard_hours, double azimuth)
{
    SkyEvent e;
    e.present = true;
    e.hours = shown_hours;
    e.azimuth = azimuth;
    e.point = point_at(day, observer, basis, standard_hours);
    return e;
}

// Compares the declination at hour 12 on the 17th to the 25th of the month. Better is called with
// the candidate first and the best so far second; a strict comparison keeps the earlier day on a
// tie.
template <typename Better>
CalendarDate best_day(int year, int month, Better better)
{
    SunDay day(CalendarDate{year, month, 17});
    CalendarDate best = day.date();
    double best_value = day.declination(12.0);
    for (int d = 18; d <= 25; ++d) {
        day = day.following();
        const double v = day.declination(12.0);
        if (better(v, best_value)) {
            best = day.date();
            best_value = v;
        }
    }
    return best;
}

}  // namespace

ClockBasis standard_time_basis()
{
    return [](std::int64_t) { return kStandardOffset; };
}

CalendarDate june_solstice(int year)
{
    return best_day(year, 6, [](double v, double best) { return v > best; });
}

CalendarDate december_solstice(int year)
{
    return best_day(year, 12, [](double v, double best) { return v < best; });
}

CalendarDate march_equinox(int year)
{
    // The declination changes sign at the equinox, so the day wanted has the smallest magnitude.
    return best_day(year, 3, [](double v, double best) { return std::fabs(v) < std::fabs(best); });
}

// Three paths of 289 samples each, before any bisecting, which is why callers drawing many days of
// a year should keep the result.
std::vector<ReferencePath> reference_paths(const Observer& observer, int year, const ClockBasis& basis)
{
    using Kind = ReferencePath::Kind;
    std::vector<ReferencePath> paths;
    for (const auto& [kind, when] :
         {std::pair{Kind::summer_solstice, june_solstice(year)}, std::pair{Kind::equinox, march_equinox(year)},
          std::pair{Kind::winter_solstice, december_solstice(year)}})
        paths.push_back({kind, when, path(SunDay(when), observer, basis)});
    return paths;
}

SkyScene sky_scene(const Observer& observer, const CalendarDate& date, const DayTimes& times, const ClockBasis& basis)
{
    return sky_scene(observer, date, times, basis, reference_paths(observer, date.year, basis));
}

SkyScene sky_scene(const Observer& observer, const CalendarDate& date, const DayTimes& times, const ClockBasis& basis,
                   std::vector<ReferencePath> references)
{
    SkyScene scene;
    scene.observer = observer;
    scene.date = date;
    const SunDay day(date);
    scene.day_path = path(day, observer, basis);
    for (int hour = 0; hour < 24; ++hour) {
        const std::optional<double> s = clock_hour_moment(date, hour, basis);
        if (!s) continue;
        const SkyPoint p = point_at(day, observer, basis, *s);
        // Hour marks stop at 0 although the path itself runs on down to the cut-off at -1.
        if (p.sun.apparent_altitude > 0.0) scene.hours.push_back({hour, p});
    }
    scene.references = std::move(references);
    scene.noon = event_at(day, observer, basis, times.true_noon, times.transit, 180.0);
    if (!times.polar && times.rises)
        scene.sunrise = event_at(day, observer, basis, times.sunrise, times.rise, times.rise_azimuth);
    if (!times.polar && times.sets)
        scene.sunset = event_at(day, observer, basis, times.sunset, times.set, times.set_azimuth);
    // Reads the scene's observer and date, so both must be set by now. The horizon profile,
    // caption and Moon keep their defaults for the caller to fill.
    place_direct_sun(scene, times, basis);
    return scene;
}

void place_direct_sun(SkyScene& scene, const DayTimes& times, const ClockBasis& basis)
{
    scene.direct_sun = times.direct_sun;
    // Cleared before the early return, so a scene used again with no direct sun doesn't keep the
    // marks of its former horizon.
    scene.first_direct = scene.last_direct = SkyEvent{};
    if (times.direct_sun.intervals == 0) return;
    const SunDay day(scene.date);
    scene.first_direct = event_at(day, scene.observer, basis, times.direct_sun.first, times.first_direct, 0.0);
    scene.last_direct = event_at(day, scene.observer, basis, times.direct_sun.last, times.last_direct, 0.0);
    // The table gives no azimuth for these moments, so the 0.0 passed above is replaced by the
    // computed one.
    for (SkyEvent* e : {&scene.first_direct, &scene.last_direct}) e->azimuth = e->point.sun.azimuth;
}

MoonPath moon_path(const Observer& observer, const CalendarDate& date, const ClockBasis& basis)
{
    // The clock's day, which is the Moon's table's: it may be up at its midnight.
    const double start = clock_midnight(date, basis), end = clock_midnight(next_day(date), basis);
    const auto standard_midnight = static_cast<double>(unix_time(date, 0.0));
    // Standard hours of the clock's own day: -1 to 23 when the offset is 7200 throughout, -1 to 24
    // on the day it falls back to 3600.
    const double from = (start - standard_midnight) / 3600.0, to = (end - standard_midnight) / 3600.0;
    const double midnight_jd = julian_day_ut(date, 0.0, kStandardOffset / 3600.0);
    const MoonSpan span(midnight_jd + from / 24.0, midnight_jd + to / 24.0);
    const ObserverSite site(observer);
    const auto at = [&](double standard_hours) {
        SkyPoint p;
        p.standard_hours = standard_hours;
        p.clock_hours = standard_hours + (basis(unix_time(date, standard_hours)) - kStandardOffset) / 3600.0;
        const MoonPosition m = span.at(site, midnight_jd + standard_hours / 24.0);
        p.sun = {m.azimuth, m.altitude, apparent_altitude(m.altitude)};
        return p;
    };
    MoonPath moon;
    moon.runs = path(at, from, to);
    for (int hour = 0; hour < 24; ++hour) {
        const std::optional<double> s = clock_hour_moment(date, hour, basis);
        if (!s) continue;
        const SkyPoint p = at(*s);
        if (p.sun.apparent_altitude > 0.0) moon.hours.push_back({hour, p});
    }
    for (const MoonEvent& e : span.events(observer)) {
        if (e.kind == MoonEventKind::transit) continue;
        MoonMark& mark = e.kind == MoonEventKind::rise ? moon.rise : moon.set;
        // A second rising or setting within the same clock day is passed over.
        if (mark.present) continue;
        mark.present = true;
        // The clock's reading as the Moon's table takes it.
        mark.clock_hours = clock_hours_since(start, (e.jd_ut - kUnixEpochJd) * 86400.0, basis);
        mark.azimuth = e.position.azimuth;
        mark.point = at((e.jd_ut - midnight_jd) * 24.0);
    }
    return moon;
}

std::optional<SkyPoint> moon_at(const MoonPath& path, double standard_hours)
{
    for (const SkyRun& run : path.runs) {
        if (run.empty() || standard_hours < run.front().standard_hours || standard_hours > run.back().standard_hours)
            continue;
        // The search needs the run in time order. The range check above ensures that a sample at
        // or after the moment exists.
        const auto after = std::lower_bound(run.begin(), run.end(), standard_hours,
                                            [](const SkyPoint& p, double h) { return p.standard_hours < h; });
        // A moment equal to the run's first has no sample before it to interpolate from.
        if (after == run.begin()) return *after;
        const SkyPoint& a = *(after - 1);
        const SkyPoint& b = *after;
        const double span = b.standard_hours - a.standard_hours;
        // A crossing can fall on the same moment as its neighbouring sample; the test avoids
        // dividing by zero.
        return between(a, b, span > 0.0 ? (standard_hours - a.standard_hours) / span : 0.0);
    }
    return std::nullopt;
}

double skyline_altitude(const std::vector<double>& profile, double azimuth)
{
    // Any profile without exactly 360 entries, the empty one included, counts as flat at 0.
    return profile.size() == 360 ? altitude_around(profile, azimuth) : 0.0;
}

bool behind_land(const SunPosition& sun, const std::vector<double>& profile)
{
    // A sun exactly level with the skyline counts as hidden.
    return !(sun.apparent_altitude > skyline_altitude(profile, sun.azimuth));
}

std::vector<SightStretch> sight_stretches(const SkyRun& run, const std::vector<double>& profile)
{
    std::vector<SightStretch> out;
    for (std::size_t i = 0; i < run.size(); ++i) {
        const bool hidden = behind_land(run[i].sun, profile);
        if (i > 0 && hidden != out.back().hidden) {
            // Where the straight line from a to b meets the skyline, by halving.
            auto along = [&](double f) { return between(run[i - 1], run[i], f); };
            // Low stays on the side of the previous sample and high on that of the current one, so
            // the two close in on the change between them.
            double low = 0.0, high = 1.0;
            for (int k = 0; k < 40; ++k) {
                const double mid = 0.5 * (low + high);
                (behind_land(along(mid).sun, profile) == out.back().hidden ? low : high) = mid;
            }
            const SkyPoint cut = along(0.5 * (low + high));
            out.back().points.push_back(cut);
            // The new piece opens with the same point that closed the last, so the drawn pieces
            // meet without a gap.
            out.push_back({hidden, {cut}});
        }
        if (out.empty()) out.push_back({hidden, {}});
        out.back().points.push_back(run[i]);
    }
    return out;
}

std::vector<double> horizon_profile(const Horizon& horizon)
{
    std::vector<double> profile;
    // An empty result, rather than 360 zeros, still reads as a flat horizon in skyline_altitude.
    if (horizon.altitude_deg.empty()) return profile;
    profile.reserve(360);
    for (int azimuth = 0; azimuth < 360; ++azimuth) profile.push_back(horizon.altitude_at(azimuth));
    return profile;
}

YearChart year_chart(std::vector<ChartDay> days, std::optional<CalendarDate> today)
{
    YearChart chart;
    chart.year = days.empty() ? 0 : days.front().date.year;
    // The raw lengths jump by seconds from day to day with the table's rounding; the smoothed ones
    // are those the table's changes are taken between.
    const auto length = [](const ChartDay& d) {
        // Both forms are brought to seconds so that they compare: a day_length of 9.5 hours
        // becomes 34200.
        return d.has_smoothed_length ? static_cast<double>(d.smoothed_length_seconds) : double{d.day_length} * 3600.0;
    };
    for (std::size_t i = 0; i < days.size(); ++i) {
        const ChartDay& d = days[i];
        const int index = static_cast<int>(i);
        if (today && d.date == *today) chart.today = index;
        if (d.direct_sun.known) chart.direct_sun = true;
        // Polar days can still be today or carry direct sun, so they are skipped only after those
        // two checks.
        if (d.polar) continue;
        // The test for -1 must come first, as it guards the index. The strict comparison keeps the
        // first of equal days.
        if (chart.shortest < 0 || length(d) < length(days[static_cast<std::size_t>(chart.shortest)]))
            chart.shortest = index;
        if (chart.longest < 0 || length(d) > length(days[static_cast<std::size_t>(chart.longest)]))
            chart.longest = index;
    }
    chart.days = std::move(days);
    return chart;
}

}  // namespace solmira
