// SPDX-License-Identifier: GPL-3.0-or-later
#include "sky/moon.h"
#include "sky/delta_t.h"
#include "sky/precession.h"

#include <libnova/lunar.h>
#include <libnova/nutation.h>
#include <libnova/sidereal_time.h>
#include <libnova/solar.h>
#include <libnova/utility.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace solmira {
namespace {

constexpr double kDegree = std::numbers::pi / 180.0;
constexpr double kJ2000 = 2451545.0;
constexpr double kJ2000Obliquity = 23.4392911111 * kDegree;  // of the ELP frame, the J2000 ecliptic
constexpr double kEarthRadiusKm = 6378.14;
constexpr double kMoonRadiusKm = 1737.4;
constexpr double kAuKm = 149597870.7;
constexpr double kAberrationArcsec = 20.49552;
constexpr double kFlattening = 1.0 / 298.257;
constexpr double kSynodicMonth = 29.530589;
constexpr double kSunNodeDays = 4.0;
// The Moon's altitude changes by at most the earth's turning plus its own, under 15.2 degrees an
// hour: stepping by an hour never steps over a rising and the setting after it in Italy.
constexpr double kEventStepDays = 1.0 / 24.0;
constexpr double kEventPrecisionDays = 0.5 / 86400.0;

double wrap180(double degrees)
{
    double d = std::fmod(degrees, 360.0);
    if (d > 180.0) d -= 360.0;
    if (d <= -180.0) d += 360.0;
    return d;
}

double wrap360(double degrees)
{
    double d = std::fmod(degrees, 360.0);
    return d < 0 ? d + 360.0 : d;
}

struct Sums {
    std::array<double, 3> moon_equator_of_date;  // km
    double moon_longitude, moon_latitude;        // ecliptic J2000, degrees
    double distance_km;
    double equation_of_equinoxes;  // degrees
};

// The Sun's apparent geocentric longitude on the series' ecliptic and its distance.
struct SunSums {
    double longitude, distance_km;
};

SunSums sun_sums(double jd_ut)
{
    ln_helio_posn sun{};
    ln_get_solar_geom_coords(julian_ephemeris_day(jd_ut), &sun);
    return {sun.L - kAberrationArcsec / 3600.0 / sun.R, sun.R * kAuKm};
}

// The turn from the J2000 equator to the true equator and equinox of date (precession and
// nutation, as for the sun's own place), row by row, and the equation of the equinoxes.
struct Frame {
    std::array<double, 9> m;
    double equation_of_equinoxes;  // degrees
};

Frame frame_of(double jd_ut)
{
    const double jde = julian_ephemeris_day(jd_ut);
    ln_nutation nutation{};
    ln_get_nutation(jd_ut, &nutation);
    const Nutation n{nutation.longitude, nutation.obliquity, nutation.ecliptic};
    Frame f{};
    for (int column = 0; column < 3; ++column) {
        Vector3 axis{};
        axis[std::size_t(column)] = 1.0;
        const Vector3 turned = true_equator_of_date(axis, jde, n);
        for (int row = 0; row < 3; ++row) f.m[std::size_t(3 * row + column)] = turned[std::size_t(row)];
    }
    f.equation_of_equinoxes = nutation.longitude * std::cos((nutation.ecliptic + nutation.obliquity) * kDegree);
    return f;
}

// The theory's sums at an instant: the Moon in the frame the observer needs (true equator of
// date, by frame), and its longitude on the series' own ecliptic, as the Sun's, for the phases.
Sums sums(double jd_ut, const Frame& frame)
{
    const double jde = julian_ephemeris_day(jd_ut);
    ln_rect_posn moon{};
    ln_get_lunar_geo_posn(jde, &moon, kMoonSeriesPrecision);  // J2000 ecliptic, km
    Sums s{};
    s.distance_km = std::sqrt(moon.X * moon.X + moon.Y * moon.Y + moon.Z * moon.Z);
    s.moon_longitude = wrap360(std::atan2(moon.Y, moon.X) / kDegree);
    s.moon_latitude = std::atan2(moon.Z, std::hypot(moon.X, moon.Y)) / kDegree;
    // J2000 ecliptic -> J2000 equator -> the true equator of date.
    const double j[3] = {moon.X, moon.Y * std::cos(kJ2000Obliquity) - moon.Z * std::sin(kJ2000Obliquity),
                         moon.Y * std::sin(kJ2000Obliquity) + moon.Z * std::cos(kJ2000Obliquity)};
    for (std::size_t row = 0; row < 3; ++row)
        s.moon_equator_of_date[row] =
            frame.m[3 * row] * j[0] + frame.m[3 * row + 1] * j[1] + frame.m[3 * row + 2] * j[2];
    s.equation_of_equinoxes = frame.equation_of_equinoxes;
    return s;
}

// Lagrange through four values at t = 0, 1, 2, 3.
double cubic(double t, double v0, double v1, double v2, double v3)
{
    return -v0 * (t - 1) * (t - 2) * (t - 3) / 6 + v1 * t * (t - 2) * (t - 3) / 2 - v2 * t * (t - 1) * (t - 3) / 2 +
           v3 * t * (t - 1) * (t - 2) / 6;
}

// The fraction lit, from the elongation and the bodies' distances.
double illuminated_fraction(double elongation_deg, double moon_latitude_deg, double moon_km, double sun_km)
{
    const double psi = std::acos(std::cos(moon_latitude_deg * kDegree) * std::cos(elongation_deg * kDegree));
    const double phase_angle = std::atan2(sun_km * std::sin(psi), moon_km - sun_km * std::cos(psi));
    return (1.0 + std::cos(phase_angle)) / 2.0;
}

MoonPlace place_from(double x, double y, double z, double elongation, double latitude, double sun_km,
                     double equation_of_equinoxes)
{
    MoonPlace p;
    p.x = x;
    p.y = y;
    p.z = z;
    p.distance_km = std::sqrt(x * x + y * y + z * z);
    p.declination = std::asin(z / p.distance_km) / kDegree;
    p.elongation = wrap360(elongation);
    p.illuminated = illuminated_fraction(p.elongation, latitude, p.distance_km, sun_km);
    p.equation_of_equinoxes = equation_of_equinoxes;
    return p;
}

// The root of f between a and b (f(a) and f(b) of opposite signs), to kEventPrecisionDays.
template <class F>
double root(F f, double a, double b, double fa, double fb)
{
    // Regula falsi with the Illinois step: the functions are smooth and near-linear here.
    int side = 0;
    for (int i = 0; i < 60 && b - a > kEventPrecisionDays; ++i) {
        const double c = std::clamp(b - fb * (b - a) / (fb - fa), a, b);
        const double fc = f(c);
        if ((fc < 0) == (fa < 0)) {
            a = c;
            fa = fc;
            if (side == -1) fb /= 2;
            side = -1;
        } else {
            b = c;
            fb = fc;
            if (side == 1) fa /= 2;
            side = 1;
        }
        if (fc == 0) return c;
    }
    return (a + b) / 2;
}

}  // namespace

MoonPlace moon_place(double jd_ut)
{
    const Sums s = sums(jd_ut, frame_of(jd_ut));
    const SunSums sun = sun_sums(jd_ut);
    return place_from(s.moon_equator_of_date[0], s.moon_equator_of_date[1], s.moon_equator_of_date[2],
                      s.moon_longitude - sun.longitude, s.moon_latitude, sun.distance_km, s.equation_of_equinoxes);
}

MoonSpan::MoonSpan(double first_jd_ut, double last_jd_ut) : first_(first_jd_ut), last_(last_jd_ut)
{
    // Three nodes beyond each end, so that every instant has six around it.
    start_ = std::floor(first_jd_ut) - 3 * kMoonNodeDays;
    const auto count =
        static_cast<std::size_t>(std::ceil((last_jd_ut + 3 * kMoonNodeDays - start_) / kMoonNodeDays)) + 1;
    // The Sun moves slowly and evenly: its sums every kSunNodeDays, a day before the span on.
    const double sun_start = start_ - kSunNodeDays;
    const auto sun_count = static_cast<std::size_t>(std::ceil((double(count) * kMoonNodeDays) / kSunNodeDays)) + 3;
    // So do precession and nutation (its fastest term, of 0.2", goes round in 13.7 days): the
    // frame from the same nodes.
    std::vector<SunSums> sun(sun_count);
    std::vector<Frame> frames(sun_count);
    for (std::size_t i = 0; i < sun_count; ++i) {
        sun[i] = sun_sums(sun_start + double(i) * kSunNodeDays);
        frames[i] = frame_of(sun_start + double(i) * kSunNodeDays);
        if (i > 0) sun[i].longitude = sun[i - 1].longitude + wrap180(sun[i].longitude - sun[i - 1].longitude);
    }
    const auto frame_at = [&](double t) {
        const double u = (t - sun_start) / kSunNodeDays;
        const auto k = std::min(static_cast<std::size_t>(std::max(0.0, std::floor(u) - 1)), sun_count - 4);
        const double f = u - double(k);
        Frame out{};
        for (std::size_t e = 0; e < 9; ++e)
            out.m[e] = cubic(f, frames[k].m[e], frames[k + 1].m[e], frames[k + 2].m[e], frames[k + 3].m[e]);
        out.equation_of_equinoxes = cubic(f, frames[k].equation_of_equinoxes, frames[k + 1].equation_of_equinoxes,
                                          frames[k + 2].equation_of_equinoxes, frames[k + 3].equation_of_equinoxes);
        return out;
    };
    const auto sun_at = [&](double t) {
        const double u = (t - sun_start) / kSunNodeDays;
        const auto k = std::min(static_cast<std::size_t>(std::max(0.0, std::floor(u) - 1)), sun_count - 4);
        const double f = u - double(k);
        return SunSums{
            cubic(f, sun[k].longitude, sun[k + 1].longitude, sun[k + 2].longitude, sun[k + 3].longitude),
            cubic(f, sun[k].distance_km, sun[k + 1].distance_km, sun[k + 2].distance_km, sun[k + 3].distance_km)};
    };
    nodes_.reserve(count);
    double previous = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const double t = start_ + double(i) * kMoonNodeDays;
        const Sums s = sums(t, frame_at(t));
        const SunSums sn = sun_at(t);
        double elongation = wrap360(s.moon_longitude - sn.longitude);
        // Unwrapped, so that the nodes interpolate across 360.
        if (i > 0) elongation = previous + wrap180(elongation - previous);
        previous = elongation;
        nodes_.push_back({s.moon_equator_of_date[0], s.moon_equator_of_date[1], s.moon_equator_of_date[2],
                          s.distance_km, elongation, sn.distance_km, s.moon_latitude, s.equation_of_equinoxes});
    }
}

MoonSpan::Weights MoonSpan::weights(double jd_ut) const
{
    // Lagrange through the six nodes around the instant, at t = 0 to 5.
    const double u = (jd_ut - start_) / kMoonNodeDays;
    const auto last = static_cast<std::ptrdiff_t>(nodes_.size()) - 6;
    const std::ptrdiff_t k = std::clamp(static_cast<std::ptrdiff_t>(std::floor(u)) - 2, std::ptrdiff_t(0), last);
    const double t = u - double(k);
    constexpr double kDenominators[6] = {-120, 24, -12, 12, -24, 120};
    Weights w{std::size_t(k), {}};
    for (int i = 0; i < 6; ++i) {
        double term = 1.0 / kDenominators[i];
        for (int j = 0; j < 6; ++j)
            if (j != i) term *= t - j;
        w.w[std::size_t(i)] = term;
    }
    return w;
}

template <class F>
double MoonSpan::interpolate(const Weights& w, F value) const
{
    double sum = 0;
    for (std::size_t i = 0; i < 6; ++i) sum += w.w[i] * value(nodes_[w.first + i]);
    return sum;
}

double MoonSpan::elongation_at(double jd_ut) const
{
    return interpolate(weights(jd_ut), [](const Node& n) { return n.elongation; });
}

MoonPlace MoonSpan::place(double jd_ut) const
{
    const Weights w = weights(jd_ut);
    const double x = interpolate(w, [](const Node& n) { return n.x; });
    const double y = interpolate(w, [](const Node& n) { return n.y; });
    const double z = interpolate(w, [](const Node& n) { return n.z; });
    // The direction from the coordinates, the distance itself interpolated: the coordinates swing
    // by the whole distance in a month and would blur it by some 20 km.
    const double scale = interpolate(w, [](const Node& n) { return n.distance_km; }) / std::sqrt(x * x + y * y + z * z);
    return place_from(x * scale, y * scale, z * scale, interpolate(w, [](const Node& n) { return n.elongation; }),
                      interpolate(w, [](const Node& n) { return n.moon_latitude; }),
                      interpolate(w, [](const Node& n) { return n.sun_distance_km; }),
                      interpolate(w, [](const Node& n) { return n.equation_of_equinoxes; }));
}

MoonPosition MoonSpan::at(const ObserverSite& site, double jd_ut) const
{
    const MoonPlace p = place(jd_ut);
    // The place on the spheroid, in the equator of date, as the earth has turned.
    const double local_sidereal =
        (ln_get_mean_sidereal_time(jd_ut) * 15.0 + p.equation_of_equinoxes) * kDegree + site.longitude * kDegree;
    const double tan_u = (1.0 - kFlattening) * site.sin_lat / site.cos_lat;
    const double cos_u = 1.0 / std::sqrt(1.0 + tan_u * tan_u);
    const double rho_sin = (1.0 - kFlattening) * tan_u * cos_u * kEarthRadiusKm;
    const double rho_cos = cos_u * kEarthRadiusKm;
    const double tx = p.x - rho_cos * std::cos(local_sidereal);
    const double ty = p.y - rho_cos * std::sin(local_sidereal);
    const double tz = p.z - rho_sin;
    MoonPosition m;
    m.distance_km = std::sqrt(tx * tx + ty * ty + tz * tz);
    const double sin_dec = tz / m.distance_km, cos_dec = std::hypot(tx, ty) / m.distance_km;
    const double hour_angle = local_sidereal - std::atan2(ty, tx);
    const double cos_h = std::cos(hour_angle), sin_h = std::sin(hour_angle);
    m.hour_angle = wrap180(hour_angle / kDegree);
    m.altitude = std::asin(std::clamp(site.sin_lat * sin_dec + site.cos_lat * cos_dec * cos_h, -1.0, 1.0)) / kDegree;
    m.azimuth =
        wrap360(std::atan2(-cos_dec * sin_h, sin_dec * site.cos_lat - cos_dec * site.sin_lat * cos_h) / kDegree);
    m.semidiameter = std::asin(kMoonRadiusKm / m.distance_km) / kDegree;
    return m;
}

std::vector<MoonEvent> MoonSpan::events(const Observer& observer) const
{
    const ObserverSite site(observer);
    // The upper limb at the horizon with refraction; the hour angle through 0 for the transit.
    const auto limb = [&](double t) {
        const MoonPosition m = at(site, t);
        return m.altitude + m.semidiameter + kMoonHorizonRefraction;
    };
    const auto meridian = [&](double t) { return at(site, t).hour_angle; };
    std::vector<MoonEvent> out;
    double t0 = first_;
    MoonPosition m0 = at(site, t0);
    double l0 = m0.altitude + m0.semidiameter + kMoonHorizonRefraction;
    while (t0 < last_) {
        const double t1 = std::min(last_, t0 + kEventStepDays);
        const MoonPosition m1 = at(site, t1);
        const double l1 = m1.altitude + m1.semidiameter + kMoonHorizonRefraction;
        if ((l0 < 0) != (l1 < 0) && l1 != 0) {
            const double t = root(limb, t0, t1, l0, l1);
            out.push_back({l0 < 0 ? MoonEventKind::rise : MoonEventKind::set, t, at(site, t)});
        }
        // An hour angle from below 0 to above it, not its leap from 180 to -180.
        if (m0.hour_angle < 0 && m1.hour_angle >= 0 && m1.hour_angle - m0.hour_angle < 90) {
            const double t = root(meridian, t0, t1, m0.hour_angle, m1.hour_angle);
            out.push_back({MoonEventKind::transit, t, at(site, t)});
        }
        t0 = t1;
        m0 = m1;
        l0 = l1;
    }
    std::sort(out.begin(), out.end(), [](const MoonEvent& a, const MoonEvent& b) { return a.jd_ut < b.jd_ut; });
    return out;
}

std::vector<MoonPhaseTime> MoonSpan::phases() const
{
    std::vector<MoonPhaseTime> out;
    // The elongation grows by about 12 degrees a day: between two nodes it passes a quarter at
    // most once.
    for (std::size_t i = 0; i + 1 < nodes_.size(); ++i) {
        const double a = nodes_[i].elongation, b = nodes_[i + 1].elongation;
        const double quarter = std::floor(b / 90.0) * 90.0;
        if (quarter <= a) continue;
        const double t0 = start_ + double(i) * kMoonNodeDays, t1 = t0 + kMoonNodeDays;
        const auto f = [&](double t) { return elongation_at(t) - quarter; };
        const double t = root(f, t0, t1, a - quarter, b - quarter);
        if (t < first_ || t >= last_) continue;
        const int k = static_cast<int>(wrap360(quarter) / 90.0 + 0.5) % 4;
        out.push_back({static_cast<MoonPhase>(k), t});
    }
    return out;
}

std::vector<MoonApsis> MoonSpan::apsides() const
{
    std::vector<MoonApsis> out;
    // The distance itself interpolated: it swings by a twentieth, which the interpolated
    // coordinates would blur by tens of km.
    const auto distance = [&](double t) {
        return interpolate(weights(t), [](const Node& n) { return n.distance_km; });
    };
    for (std::size_t i = 1; i + 1 < nodes_.size(); ++i) {
        const auto d = [&](std::size_t k) { return nodes_[k].distance_km; };
        const double before = d(i) - d(i - 1), after = d(i + 1) - d(i);
        if ((before < 0) == (after < 0)) continue;
        const bool perigee = before < 0;
        // Golden section over the nodes' neighbourhood.
        double a = start_ + double(i - 1) * kMoonNodeDays, b = start_ + double(i + 1) * kMoonNodeDays;
        const double g = (std::sqrt(5.0) - 1) / 2;
        const auto worse = [&](double p, double q) {
            return perigee ? distance(p) > distance(q) : distance(p) < distance(q);
        };
        while (b - a > 30.0 / 86400.0) {
            const double c = b - g * (b - a), e = a + g * (b - a);
            if (worse(c, e))
                a = c;
            else
                b = e;
        }
        const double t = (a + b) / 2;
        if (t < first_ || t >= last_) continue;
        if (!out.empty() && std::abs(out.back().jd_ut - t) < 2.0) continue;  // one extreme seen from two nodes
        out.push_back({perigee, t, distance(t)});
    }
    return out;
}

SunDirection MoonTrack::at(double seconds) const
{
    const MoonPosition m = span_.at(site_, seconds / 86400.0 + kUnixEpochJd);
    return {m.azimuth, apparent_altitude(m.altitude)};
}

std::vector<MoonDay> moon_year(const Observer& observer, int year, const ClockBasis& basis, const Horizon* horizon)
{
    const CalendarDate first{year, 1, 1};
    const int count = is_leap_year(year) ? 366 : 365;
    const auto jd_of_unix = [](double unix) { return unix / 86400.0 + kUnixEpochJd; };
    // Each day's midnight on its clock, as a unix time, and the next year's first.
    std::vector<double> starts;
    for (CalendarDate d = first; starts.size() <= std::size_t(count); d = next_day(d))
        starts.push_back(clock_midnight(d, basis));
    const MoonSpan span(jd_of_unix(starts.front()), jd_of_unix(starts.back()));
    std::vector<MoonDay> days(static_cast<std::size_t>(count));
    CalendarDate date = first;
    for (MoonDay& day : days) {
        day.date = date;
        date = next_day(date);
    }
    const auto day_of = [&](double jd) {
        const double unix = (jd - kUnixEpochJd) * 86400.0;
        const auto it = std::upper_bound(starts.begin(), starts.end(), unix);
        return static_cast<int>(it - starts.begin()) - 1;
    };
    const auto hours_in = [&](int day, double jd) {
        return clock_hours_since(starts[std::size_t(day)], (jd - kUnixEpochJd) * 86400.0, basis);
    };
    for (const MoonEvent& e : span.events(observer)) {
        const int d = day_of(e.jd_ut);
        if (d < 0 || d >= count) continue;
        MoonDay& day = days[std::size_t(d)];
        const double h = hours_in(d, e.jd_ut);
        switch (e.kind) {
            case MoonEventKind::rise:
                if (!day.rise) {
                    day.rise = h;
                    day.rise_azimuth = e.position.azimuth;
                }
                break;
            case MoonEventKind::transit:
                if (!day.transit) {
                    day.transit = h;
                    day.transit_altitude = e.position.altitude;
                }
                break;
            case MoonEventKind::set:
                if (!day.set) {
                    day.set = h;
                    day.set_azimuth = e.position.azimuth;
                }
                break;
        }
    }
    if (horizon && !horizon->altitude_deg.empty()) {
        const MoonTrack track(span, observer);
        const std::vector<SunInterval> intervals = direct_sun_intervals(
            *horizon, track, starts.front(), starts.back(), DirectSunOptions::at_latitude(observer.latitude));
        for (MoonDay& day : days) day.over_mountains_known = true;
        // An interval's ends inside the span are the Moon coming out and going behind; those at
        // the span's own ends are only where the search began and stopped.
        for (const SunInterval& in : intervals) {
            if (in.start_s > starts.front()) {
                const int d = day_of(in.start_s / 86400.0 + kUnixEpochJd);
                if (d >= 0 && d < count && !days[std::size_t(d)].comes_out)
                    days[std::size_t(d)].comes_out = hours_in(d, in.start_s / 86400.0 + kUnixEpochJd);
            }
            if (in.end_s < starts.back()) {
                const int d = day_of(in.end_s / 86400.0 + kUnixEpochJd);
                if (d >= 0 && d < count)
                    days[std::size_t(d)].goes_behind = hours_in(d, in.end_s / 86400.0 + kUnixEpochJd);
            }
        }
    }
    const std::vector<MoonPhaseTime> phases = span.phases();
    int nearest_full = -1;
    double nearest_km = 0;
    for (const MoonPhaseTime& p : phases) {
        const int d = day_of(p.jd_ut);
        if (d >= 0 && d < count) {
            days[std::size_t(d)].phase = p;
            days[std::size_t(d)].phase_hours = hours_in(d, p.jd_ut);
            const double km = span.place(p.jd_ut).distance_km;
            if (p.phase == MoonPhase::full_moon && (nearest_full < 0 || km < nearest_km)) {
                nearest_full = d;
                nearest_km = km;
            }
        }
    }
    if (nearest_full >= 0) days[std::size_t(nearest_full)].supermoon = true;
    // The new moon before the span, for the age of its first days: back from its start by the
    // elongation at the Moon's mean rate, then a few secant steps on the sums themselves.
    const double previous_new_moon = [&] {
        const auto elongation = [](double t) { return wrap180(moon_place(t).elongation); };
        double a = span.first() - wrap360(span.place(span.first()).elongation) / 360.0 * kSynodicMonth;
        double b = a + 0.05;
        double fa = elongation(a), fb = elongation(b);
        for (int k = 0; k < 6 && std::abs(b - a) > kEventPrecisionDays && fb != fa; ++k) {
            const double c = b - fb * (b - a) / (fb - fa);
            a = b;
            fa = fb;
            b = c;
            fb = elongation(c);
        }
        return b;
    }();
    for (int i = 0; i < count; ++i) {
        MoonDay& day = days[std::size_t(i)];
        const double evening = jd_of_unix(starts[std::size_t(i)] + 21 * 3600.0);
        const MoonPlace p = span.place(evening);
        day.illuminated = p.illuminated;
        day.waxing = p.elongation < 180.0;
        day.distance_km = p.distance_km;
        // The last new moon before the evening.
        double last_new = previous_new_moon;
        for (const MoonPhaseTime& ph : phases)
            if (ph.phase == MoonPhase::new_moon && ph.jd_ut <= evening) last_new = ph.jd_ut;
        day.age_days = evening - last_new;
        day.ascending = span.place(jd_of_unix(starts[std::size_t(i) + 1])).declination >
                        span.place(jd_of_unix(starts[std::size_t(i)])).declination;
    }
    return days;
}

}  // namespace solmira
