// SPDX-License-Identifier: GPL-3.0-or-later
#include "sky/sun_position.h"

#include "sky/precession.h"

#include <libnova/dynamical_time.h>
#include <libnova/julian_day.h>
#include <libnova/nutation.h>
#include <libnova/refraction.h>
#include <libnova/sidereal_time.h>
#include <libnova/solar.h>
#include <libnova/transform.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace solmira {
namespace {

constexpr double kDegree = std::numbers::pi / 180.0;
constexpr double kRadian = 180.0 / std::numbers::pi;
constexpr double kAberrationArcsec = 20.4898;  // annual aberration at 1 AU
constexpr double kParallaxArcsec = 8.794;      // the sun's horizontal parallax at 1 AU
constexpr double kPressureMbar = 1010.0;
constexpr double kTemperatureC = 10.0;
constexpr double kNodeSpacingHours = 12.0;

// The Julian epoch (TT) of a Julian ephemeris day.
double julian_epoch(double jde) { return 2000.0 + (jde - 2451545.0) / 365.25; }

double wrap_degrees(double degrees)
{
    const double r = std::fmod(degrees, 360.0);
    return r < 0.0 ? r + 360.0 : r;
}

// What the costly part of an evaluation gives: libnova's geometric place of the sun (its VSOP87
// series, some 2700 terms each time) and the nutation.
struct Ephemeris {
    double jde = 0.0;                        // the instant, Julian ephemeris day
    double longitude = 0.0, latitude = 0.0;  // geometric, degrees
    double distance = 0.0;                   // AU
    double nutation_longitude = 0.0, nutation_obliquity = 0.0, mean_obliquity = 0.0;  // degrees
};

Ephemeris read_ephemeris(double jd_ut)
{
    Ephemeris e;
    e.jde = ln_get_jde(jd_ut);
    ln_helio_posn sun{};
    ln_get_solar_geom_coords(e.jde, &sun);
    ln_nutation nutation{};
    ln_get_nutation(jd_ut, &nutation);
    e.longitude = sun.L;
    e.latitude = sun.B;
    e.distance = sun.R;
    e.nutation_longitude = nutation.longitude;
    e.nutation_obliquity = nutation.obliquity;
    // Not libnova's: its cubic drifts away from the real obliquity a few thousand years out.
    e.mean_obliquity = mean_obliquity(julian_epoch(e.jde));
    return e;
}

// The series summed once, at a day's middle, carried to another instant of the day. The
// longitude goes at Kepler's rate: the rate times the distance squared stays the same,
// kArealRate. The distance and the nutation (0.1" a day at most) are held. So is the latitude,
// which is referred to the ecliptic of 2000: the real ecliptic turns away from that one by 47" a
// century, so the latitude moves by up to 0.0022 degree a day per thousand years from 2000. With
// the rate's own change over the day and the Moon's monthly wobble of the earth, which are left
// out too, a run of every fourth day against the series themselves puts the position within
// 0.0003 degree of them over the day (0.0008 degree 24 hours from its middle) in the 19th to
// 21st centuries, 0.0022 degree in the years 100 and 4000 and 0.0086 degree in 9999.
// Gauss's constant times the square root of the orbit's semi-latus rectum, in degrees a day
// times AU squared.
constexpr double kArealRate = 0.985472;

Ephemeris carried(const Ephemeris& middle, double jd_ut)
{
    Ephemeris e = middle;
    e.jde = ln_get_jde(jd_ut);
    e.longitude = middle.longitude + kArealRate / (middle.distance * middle.distance) * (e.jde - middle.jde);
    return e;
}

// libnova's solar coordinates are VSOP87 referred to the ecliptic and equinox of J2000, and its
// own apparent place adds the nutation of the date to those and turns them with the obliquity
// of the date. Here the J2000 place is precessed to the date first, by the long-term precession
// rather than libnova's polynomials (6 degrees out in 9999), and the nutation applied after, as
// a rotation, so that none of the frames is mixed.
SunPlace place_of(double jd_ut, const Ephemeris& e)
{
    ln_helio_posn sun{e.longitude - kAberrationArcsec / 3600.0 / e.distance, e.latitude, e.distance};
    ln_rect_posn r{};
    ln_get_rect_from_helio(&sun, &r);  // the J2000 equator
    const Vector3 t =
        true_equator_of_date({r.X, r.Y, r.Z}, e.jde, {e.nutation_longitude, e.nutation_obliquity, e.mean_obliquity});
    const double xn = t[0], yt = t[1], zt = t[2];
    const double true_obliquity = (e.mean_obliquity + e.nutation_obliquity) * kDegree;
    const double true_ra = std::atan2(yt, xn) / kDegree;
    const double true_dec = std::atan2(zt, std::hypot(xn, yt)) / kDegree;

    // Apparent sidereal time: the equation of the equinoxes with the true obliquity.
    const double gast = ln_get_mean_sidereal_time(jd_ut) * 15.0 + e.nutation_longitude * std::cos(true_obliquity);
    return {true_dec, wrap_degrees(gast - true_ra), kParallaxArcsec / 3600.0 / e.distance};
}

SunPlace evaluate(double jd_ut) { return place_of(jd_ut, read_ephemeris(jd_ut)); }

using Site = ObserverSite;

// libnova's refraction (Bennett's) takes the apparent altitude; the apparent altitude a of an
// airless altitude h solves a = h + R(a), found by secant steps.
double refracted(double altitude)
{
    auto residual = [altitude](double a) {
        return altitude + ln_get_refraction_adj(a, kPressureMbar, kTemperatureC) - a;
    };
    double a0 = altitude, g0 = residual(a0);
    double a1 = altitude + g0, g1 = residual(a1);
    for (int i = 0; i < 8 && std::fabs(g1) > 1e-7; ++i) {
        const double a2 = a1 - g1 * (a1 - a0) / (g1 - g0);
        a0 = a1;
        g0 = g1;
        a1 = a2;
        g1 = residual(a1);
    }
    // Bennett's fit turns slightly negative near the zenith (under 1"); the air never lowers a body.
    return std::max(a1, altitude);
}

// The refraction over airless altitudes from -1 to 90 degrees, made once from libnova's formula:
// solving it at every point of a day's path would cost several times the rest. Between points
// 0.05 degree apart a straight line is within 0.0001 degree of it.
constexpr double kFadeStart = -1.0, kRefractionStep = 0.05;
constexpr int kRefractionPoints = static_cast<int>((90.0 - kFadeStart) / kRefractionStep) + 1;

const double* refraction_table()
{
    static const std::vector<double> refraction = [] {
        std::vector<double> r(kRefractionPoints);
        for (int i = 0; i < kRefractionPoints; ++i) {
            const double h = kFadeStart + kRefractionStep * i;
            r[static_cast<std::size_t>(i)] = refracted(h) - h;
        }
        return r;
    }();
    return refraction.data();
}

double with_refraction(const double* refraction, double altitude)
{
    if (!(altitude >= kFadeStart)) {
        if (std::isnan(altitude)) return altitude;
        // Below the line, where refraction has no meaning, it fades out towards the nadir.
        return altitude + refraction[0] * (altitude + 90.0) / (kFadeStart + 90.0);
    }
    const double x = std::min((altitude - kFadeStart) / kRefractionStep, kRefractionPoints - 1.0);
    const int i = std::min(static_cast<int>(x), kRefractionPoints - 2);
    const double f = x - i;
    const auto k = static_cast<std::size_t>(i);
    return altitude + refraction[k] + f * (refraction[k + 1] - refraction[k]);
}

// The sun in the direction up, towards the south, towards the west (a vector of about unit length)
// with the horizontal parallax in radians; the apparent altitude left out.
SunPosition seen_airless(double up, double south, double west, double parallax)
{
    const double level = std::sqrt(south * south + west * west);
    const double elevation = std::atan2(up, level), bearing = std::atan2(west, south);
    // Seen from the surface rather than the earth's centre, the sun stands lower by the
    // parallax times the cosine of its altitude.
    const double altitude = (elevation - parallax * level) * kRadian;
    // Measured from the south towards the west.
    const double azimuth = bearing * kRadian + 180.0;
    return {azimuth >= 360.0 ? azimuth - 360.0 : azimuth, altitude, 0.0};
}

// From the sines and cosines of the declination and the local hour angle, the horizontal
// parallax in degrees.
SunPosition locate(const Site& site, double sin_dec, double cos_dec, double sin_h, double cos_h, double parallax)
{
    // The direction in the horizon's frame: up, towards the south, towards the west.
    const double up = site.sin_lat * sin_dec + site.cos_lat * cos_dec * cos_h;
    const double south = cos_dec * cos_h * site.sin_lat - sin_dec * site.cos_lat;
    SunPosition p = seen_airless(up, south, cos_dec * sin_h, parallax * kDegree);
    p.apparent_altitude = with_refraction(refraction_table(), p.altitude);
    return p;
}

// A quadratic through the values at u = -1, 0, 1.
std::array<double, 3> quadratic(double before, double middle, double after)
{
    return {middle, (after - before) / 2.0, (after + before) / 2.0 - middle};
}

double value(const std::array<double, 3>& c, double u) { return c[0] + u * (c[1] + u * c[2]); }

}  // namespace

ObserverSite::ObserverSite(const Observer& o)
    : sin_lat(std::sin(o.latitude * kDegree)),
      cos_lat(std::cos(o.latitude * kDegree)),
      sin_lon(std::sin(o.longitude * kDegree)),
      cos_lon(std::cos(o.longitude * kDegree)),
      longitude(o.longitude)
{
}

double julian_day_ut(const CalendarDate& date, double hours, double zone_offset_hours)
{
    return kUnixEpochJd + static_cast<double>(days_since_epoch(date)) + (hours - zone_offset_hours) / 24.0;
}

double apparent_altitude(double altitude) { return with_refraction(refraction_table(), altitude); }

SunPosition sun_position(const Observer& observer, double jd_ut)
{
    const SunPlace e = evaluate(jd_ut);
    const double dec = e.declination * kDegree, hour_angle = (e.greenwich_hour_angle + observer.longitude) * kDegree;
    return locate(Site(observer), std::sin(dec), std::cos(dec), std::sin(hour_angle), std::cos(hour_angle), e.parallax);
}

SunPlace sun_place(double jd_ut) { return evaluate(jd_ut); }

SunDay::SunDay(const CalendarDate& date, double zone_offset_hours, const std::array<SunPlace, 3>& places)
    : date_(date),
      zone_offset_hours_(zone_offset_hours),
      midnight_jd_(solmira::julian_day_ut(date, 0.0, zone_offset_hours))
{
    for (std::size_t k = 0; k < nodes_.size(); ++k) {
        const double hours = kNodeSpacingHours * static_cast<double>(k);
        nodes_[k] = {places[k].declination, wrap_degrees(places[k].greenwich_hour_angle - 15.0 * hours),
                     places[k].parallax};
    }
    fit();
}

SunDay::SunDay(const CalendarDate& date, double zone_offset_hours)
    : date_(date),
      zone_offset_hours_(zone_offset_hours),
      midnight_jd_(solmira::julian_day_ut(date, 0.0, zone_offset_hours))
{
    // The costly series once, at 12:00; 0:00 and 24:00 carried from there. So every day costs the
    // same, on its own or after another, and comes out the same either way.
    const Ephemeris middle = read_ephemeris(julian_day_ut(kNodeSpacingHours));
    for (std::size_t k = 0; k < nodes_.size(); ++k) {
        const double hours = kNodeSpacingHours * static_cast<double>(k);
        const double jd = julian_day_ut(hours);
        const SunPlace e = place_of(jd, k == 1 ? middle : carried(middle, jd));
        nodes_[k] = {e.declination, wrap_degrees(e.greenwich_hour_angle - 15.0 * hours), e.parallax};
    }
    fit();
}

void SunDay::fit()
{
    // The drift moves by well under a degree a day; taken near the first node's, it is continuous.
    const double first = nodes_[0].hour_angle_drift;
    for (Node& n : nodes_) n.hour_angle_drift = first + std::remainder(n.hour_angle_drift - first, 360.0);
    declination_ = quadratic(nodes_[0].declination, nodes_[1].declination, nodes_[2].declination);
    drift_ = quadratic(nodes_[0].hour_angle_drift, nodes_[1].hour_angle_drift, nodes_[2].hour_angle_drift);
    parallax_ = quadratic(nodes_[0].parallax, nodes_[1].parallax, nodes_[2].parallax);
    // A day's path takes the sines and cosines, which move as slowly, from quadratics too.
    const auto fit_of = [this](auto f) { return quadratic(f(nodes_[0]), f(nodes_[1]), f(nodes_[2])); };
    sin_declination_ = fit_of([](const Node& n) { return std::sin(n.declination * kDegree); });
    cos_declination_ = fit_of([](const Node& n) { return std::cos(n.declination * kDegree); });
    sin_drift_ = fit_of([](const Node& n) { return std::sin(n.hour_angle_drift * kDegree); });
    cos_drift_ = fit_of([](const Node& n) { return std::cos(n.hour_angle_drift * kDegree); });
}

SunDay SunDay::following() const { return SunDay(next_day(date_), zone_offset_hours_); }

double SunDay::julian_day_ut(double hours) const { return midnight_jd_ + hours / 24.0; }

double SunDay::declination(double hours) const { return value(declination_, hours / kNodeSpacingHours - 1.0); }

double SunDay::greenwich_hour_angle(double hours) const
{
    return 15.0 * hours + value(drift_, hours / kNodeSpacingHours - 1.0);
}

double SunDay::hour_angle_rate(double hours) const
{
    const double u = hours / kNodeSpacingHours - 1.0;
    return 15.0 + (drift_[1] + 2.0 * drift_[2] * u) / kNodeSpacingHours;
}

double SunDay::parallax(double hours) const { return value(parallax_, hours / kNodeSpacingHours - 1.0); }

SunPosition SunDay::at(const Observer& observer, double hours) const { return at(Site(observer), hours); }

SunPosition SunDay::at(const ObserverSite& site, double hours) const
{
    const double u = hours / kNodeSpacingHours - 1.0;
    const double turn = std::remainder(15.0 * hours, 360.0) * kDegree;
    const double sin_turn = std::sin(turn), cos_turn = std::cos(turn);
    const double sin_dec = value(sin_declination_, u), cos_dec = value(cos_declination_, u);
    const double sin_drift = value(sin_drift_, u), cos_drift = value(cos_drift_, u);
    const double sin_rest = sin_drift * site.cos_lon + cos_drift * site.sin_lon;
    const double cos_rest = cos_drift * site.cos_lon - sin_drift * site.sin_lon;
    return locate(site, sin_dec, cos_dec, sin_turn * cos_rest + cos_turn * sin_rest,
                  cos_turn * cos_rest - sin_turn * sin_rest, value(parallax_, u));
}

namespace {

// The hour when the local hour angle is the one target gives (degrees) for that hour, from the
// guess in hours; false when target finds none (the centre never reaches the line).
template <typename Target>
bool solve_hour_angle(const SunDay& day, double longitude, double& hours, Target target)
{
    for (int i = 0; i < 20; ++i) {
        double wanted = 0.0;
        if (!target(hours, wanted)) return false;
        const double miss = std::remainder(day.greenwich_hour_angle(hours) + longitude - wanted, 360.0);
        const double step = miss / day.hour_angle_rate(hours);
        hours -= step;
        if (std::fabs(step) < 1e-9) break;
    }
    return true;
}

}  // namespace

SunEvents sun_events(const SunDay& day, const Observer& observer)
{
    SunEvents events;
    const Site site(observer);

    double transit = 12.0;
    solve_hour_angle(day, observer.longitude, transit, [](double, double& wanted) {
        wanted = 0.0;
        return true;
    });
    events.transit_hours = transit;
    events.transit = day.at(observer, transit);

    // The half arc from the line at the declination of the hour. The surface sees the sun lower
    // by its parallax, so there the centre stands that much higher above the earth's centre.
    const auto half_arc = [&](double hours, double& arc) {
        const double dec = day.declination(hours) * kDegree;
        const double altitude =
            (kRiseSetAltitude + day.parallax(hours) * std::cos(kRiseSetAltitude * kDegree)) * kDegree;
        const double c = (std::sin(altitude) - site.sin_lat * std::sin(dec)) / (site.cos_lat * std::cos(dec));
        if (!(c >= -1.0 && c <= 1.0)) return false;
        arc = std::acos(c) / kDegree;
        return true;
    };

    double arc = 0.0;
    if (!half_arc(transit, arc)) return events;
    for (const double side : {-1.0, 1.0}) {
        double hours = transit + side * arc / 15.0;
        const bool found = solve_hour_angle(day, observer.longitude, hours, [&](double h, double& wanted) {
            double a = 0.0;
            if (!half_arc(h, a)) return false;
            wanted = side * a;
            return true;
        });
        if (!found) continue;
        if (side < 0) {
            events.rises = true;
            events.rise_hours = hours;
            events.rise = day.at(observer, hours);
        } else {
            events.sets = true;
            events.set_hours = hours;
            events.set = day.at(observer, hours);
        }
    }
    return events;
}

}  // namespace solmira
