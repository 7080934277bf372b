// SPDX-License-Identifier: GPL-3.0-or-later
#include "sky/sun_position.h"

#include <libnova/dynamical_time.h>
#include <libnova/julian_day.h>
#include <libnova/nutation.h>
#include <libnova/precession.h>
#include <libnova/refraction.h>
#include <libnova/sidereal_time.h>
#include <libnova/solar.h>
#include <libnova/transform.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace solmira {
namespace {

constexpr double kDegree = std::numbers::pi / 180.0;
constexpr double kRadian = 180.0 / std::numbers::pi;
constexpr double kUnixEpochJd = 2440587.5;
constexpr double kAberrationArcsec = 20.4898;  // annual aberration at 1 AU
constexpr double kParallaxArcsec = 8.794;      // the sun's horizontal parallax at 1 AU
constexpr double kPressureMbar = 1010.0;
constexpr double kTemperatureC = 10.0;
constexpr double kNodeSpacingHours = 12.0;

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
    // libnova gives the mean obliquity of the date with the two nutations.
    e.mean_obliquity = nutation.ecliptic;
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
// of the date. Here the J2000 place is precessed to the date first and the nutation applied
// after, as a rotation, so that none of the frames is mixed.
SunPlace place_of(double jd_ut, const Ephemeris& e)
{
    ln_helio_posn sun{e.longitude - kAberrationArcsec / 3600.0 / e.distance, e.latitude, e.distance};
    ln_rect_posn r{};
    ln_get_rect_from_helio(&sun, &r);  // the J2000 equator
    ln_equ_posn j2000{std::atan2(r.Y, r.X) / kDegree, std::atan2(r.Z, std::hypot(r.X, r.Y)) / kDegree};
    ln_equ_posn mean{};
    ln_get_equ_prec2(&j2000, JD2000, e.jde, &mean);

    const double mean_obliquity = e.mean_obliquity * kDegree;
    const double true_obliquity = (e.mean_obliquity + e.nutation_obliquity) * kDegree;
    const double dpsi = e.nutation_longitude * kDegree;

    // Mean equator of date -> mean ecliptic -> longitude advanced by the nutation -> true equator.
    const double ra = mean.ra * kDegree, dec = mean.dec * kDegree;
    const double x = std::cos(dec) * std::cos(ra), y = std::cos(dec) * std::sin(ra), z = std::sin(dec);
    const double ye = y * std::cos(mean_obliquity) + z * std::sin(mean_obliquity);
    const double ze = -y * std::sin(mean_obliquity) + z * std::cos(mean_obliquity);
    const double xn = x * std::cos(dpsi) - ye * std::sin(dpsi);
    const double yn = x * std::sin(dpsi) + ye * std::cos(dpsi);
    const double yt = yn * std::cos(true_obliquity) - ze * std::sin(true_obliquity);
    const double zt = yn * std::sin(true_obliquity) + ze * std::cos(true_obliquity);
    const double true_ra = std::atan2(yt, xn) / kDegree;
    const double true_dec = std::atan2(zt, std::hypot(xn, yt)) / kDegree;

    // Apparent sidereal time: the equation of the equinoxes with the true obliquity.
    const double gast = ln_get_mean_sidereal_time(jd_ut) * 15.0 + e.nutation_longitude * std::cos(true_obliquity);
    return {true_dec, wrap_degrees(gast - true_ra), kParallaxArcsec / 3600.0 / e.distance};
}

SunPlace evaluate(double jd_ut) { return place_of(jd_ut, read_ephemeris(jd_ut)); }

using Site = ObserverSite;

// Two atan2 at once in the lanes of a vector (GCC's extension), for the many points of a path: a
// point's altitude and azimuth, at under half the library's cost. In each lane the smaller of the
// two over the larger is brought within 1/64 of the nearest 32nd, whose arc tangent is known, and
// the rest goes by the series, whose first term left out is under 1e-17. Within 5e-16 of the
// library's; what the reduction cannot take (zeros, infinities, NaN) goes to the library.
using Pair = double __attribute__((vector_size(16)));
using PairMask = std::int64_t __attribute__((vector_size(16)));

std::array<double, 2> arc_tangents(double y0, double x0, double y1, double x1)
{
    // atan(k / 32), k = 0 to 32.
    // clang-format off
    static constexpr std::array<double, 33> kOf32nds = {
        0.0, 0.031239833430268277, 0.06241880999595735, 0.09347678115858947, 0.12435499454676144,
        0.15499674192394097, 0.18534794999569476, 0.21535769969773805, 0.24497866312686414, 0.2741674511196588,
        0.3028848683749714, 0.3310960767041321, 0.35877067027057225, 0.38588266939807375, 0.4124104415973873,
        0.43833655985795783, 0.4636476090008061, 0.48833395105640554, 0.5123894603107377, 0.5358112379604637,
        0.5585993153435624, 0.5807563535676704, 0.6022873461349642, 0.6231993299340659, 0.6435011087932844,
        0.6632029927060933, 0.6823165548747481, 0.7008544078844502, 0.7188299996216245, 0.7362574289814281,
        0.7531512809621944, 0.7695264804056583, 0.7853981633974483};
    // clang-format on
    constexpr PairMask kMagnitude = {INT64_MAX, INT64_MAX}, kSign = {INT64_MIN, INT64_MIN};
    const Pair y = {y0, y1}, x = {x0, x1};
    const Pair ax = (Pair)((PairMask)x & kMagnitude), ay = (Pair)((PairMask)y & kMagnitude);
    const PairMask steep = ay > ax;
    const Pair big = steep ? ay : ax, small = steep ? ax : ay;
    const Pair r = small / big;
    if (!(r[0] <= 1.0 && r[1] <= 1.0)) [[unlikely]]
        return {std::atan2(y0, x0), std::atan2(y1, x1)};
    const int k0 = static_cast<int>(r[0] * 32.0 + 0.5), k1 = static_cast<int>(r[1] * 32.0 + 0.5);
    const Pair c = Pair{static_cast<double>(k0), static_cast<double>(k1)} * (1.0 / 32.0);
    // atan(r) - atan(c), its tangent taken from small and big so that r's rounding stays out.
    const Pair t = (small - c * big) / (big + c * small), t2 = t * t;
    constexpr double kThird = 1.0 / 3.0, kFifth = 1.0 / 5.0, kSeventh = 1.0 / 7.0;
    const Pair known = {kOf32nds[static_cast<std::size_t>(k0)], kOf32nds[static_cast<std::size_t>(k1)]};
    Pair a = known + t * ((1.0 - t2 * kThird) + t2 * t2 * (kFifth - t2 * kSeventh));
    a = steep ? std::numbers::pi / 2.0 - a : a;
    a = x < 0.0 ? std::numbers::pi - a : a;
    a = (Pair)((PairMask)a | ((PairMask)y & kSign));
    return {a[0], a[1]};
}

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
// with the horizontal parallax in radians, by arc_tangents; the apparent altitude left out.
[[gnu::always_inline]] inline SunPosition seen_airless(double up, double south, double west, double parallax)
{
    const double level = std::sqrt(south * south + west * west);
    const auto [elevation, bearing] = arc_tangents(up, level, west, south);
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

// A quadratic's values at u, u + du, u + 2 du, ... by its first and second differences.
class Steps {
public:
    Steps(const std::array<double, 3>& c, double u, double du)
        : value_(value(c, u)), first_(du * (c[1] + c[2] * (2.0 * u + du))), second_(2.0 * c[2] * du * du)
    {
    }
    double next()
    {
        const double v = value_;
        value_ += first_;
        first_ += second_;
        return v;
    }

private:
    double value_, first_, second_;
};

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

void SunDay::track(const Observer& observer, double first_hours, double step_hours, std::span<SunPosition> out) const
{
    track(Site(observer), first_hours, step_hours, out);
}

void SunDay::track(const ObserverSite& site, double first_hours, double step_hours, std::span<SunPosition> out) const
{
    // The hour angle is the earth's turning, 15 degrees an hour, plus the drift and the
    // longitude. Over the path the turning advances by the same step each time, so its sine and
    // cosine go by a rotation, and the slow quadratics by their differences; both start afresh
    // at each block so that no rounding builds up. The arc tangents then go over the whole block,
    // so that the processor has many points' divisions under way at once.
    constexpr std::size_t kBlock = 64;
    const double step = 15.0 * step_hours * kDegree, sin_step = std::sin(step), cos_step = std::cos(step);
    const double du = step_hours / kNodeSpacingHours;
    const double* refraction = refraction_table();
    // What the direction in the horizon's frame is made of, as quadratics: the declination's
    // sine and cosine with the latitude's, and the drift turned by the longitude.
    const auto scaled = [](const std::array<double, 3>& c, double by) {
        return std::array<double, 3>{c[0] * by, c[1] * by, c[2] * by};
    };
    const auto sum = [](const std::array<double, 3>& a, const std::array<double, 3>& b) {
        return std::array<double, 3>{a[0] + b[0], a[1] + b[1], a[2] + b[2]};
    };
    const std::array<double, 3> up_still = scaled(sin_declination_, site.sin_lat);
    const std::array<double, 3> up_turning = scaled(cos_declination_, site.cos_lat);
    const std::array<double, 3> south_turning = scaled(cos_declination_, site.sin_lat);
    const std::array<double, 3> south_still = scaled(sin_declination_, site.cos_lat);
    const std::array<double, 3> sin_rest = sum(scaled(sin_drift_, site.cos_lon), scaled(cos_drift_, site.sin_lon));
    const std::array<double, 3> cos_rest = sum(scaled(cos_drift_, site.cos_lon), scaled(sin_drift_, -site.sin_lon));
    const std::array<double, 3> lowering_of = scaled(parallax_, kDegree);
    std::array<double, kBlock> up, south, west, lowering;
    for (std::size_t first = 0; first < out.size(); first += kBlock) {
        const std::size_t count = std::min(kBlock, out.size() - first);
        const double hours = first_hours + static_cast<double>(first) * step_hours;
        const double turn = std::remainder(15.0 * hours, 360.0) * kDegree;
        double sin_turn = std::sin(turn), cos_turn = std::cos(turn);
        const double u = hours / kNodeSpacingHours - 1.0;
        Steps up_still_at(up_still, u, du), up_turning_at(up_turning, u, du);
        Steps south_turning_at(south_turning, u, du), south_still_at(south_still, u, du);
        Steps cos_dec_at(cos_declination_, u, du), sin_rest_at(sin_rest, u, du), cos_rest_at(cos_rest, u, du);
        Steps lowering_at(lowering_of, u, du);
        for (std::size_t j = 0; j < count; ++j) {
            const double sin_r = sin_rest_at.next(), cos_r = cos_rest_at.next();
            const double sin_h = sin_turn * cos_r + cos_turn * sin_r;
            const double cos_h = cos_turn * cos_r - sin_turn * sin_r;
            // The direction in the horizon's frame: up, towards the south, towards the west.
            up[j] = up_still_at.next() + up_turning_at.next() * cos_h;
            south[j] = south_turning_at.next() * cos_h - south_still_at.next();
            west[j] = cos_dec_at.next() * sin_h;
            lowering[j] = lowering_at.next();
            const double s = sin_turn * cos_step + cos_turn * sin_step;
            cos_turn = cos_turn * cos_step - sin_turn * sin_step;
            sin_turn = s;
        }
        for (std::size_t j = 0; j < count; ++j) out[first + j] = seen_airless(up[j], south[j], west[j], lowering[j]);
        for (std::size_t j = 0; j < count; ++j)
            out[first + j].apparent_altitude = with_refraction(refraction, out[first + j].altitude);
    }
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
