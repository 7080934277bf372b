// SPDX-License-Identifier: GPL-3.0-or-later
#include "sky/precession.h"

#include <cmath>
#include <numbers>

namespace solmira {
namespace {

constexpr double kArcsecond = std::numbers::pi / 180.0 / 3600.0;
// The obliquity of J2000 that ties the ecliptic's series to the equator of J2000.
constexpr double kObliquityJ2000 = 84381.406 * kArcsecond;

// A term of period `period` (Julian centuries) in the two quantities of a pole: the first's
// cosine and sine coefficients, then the second's, in arcseconds.
struct Periodic {
    double period, first_cos, second_cos, first_sin, second_sin;
};

// The ecliptic: the pole's two components in the ecliptic of J2000 (the paper's table 1 and its
// polynomial part).
// clang-format off
constexpr Periodic kEcliptic[] = {
    { 708.15, -5486.751211, -684.661560,   667.666730, -5523.863691},
    {2309.00,   -17.127623, 2446.283880, -2354.886252,  -549.747450},
    {1620.00,  -617.517403,  399.671049,  -428.152441,  -310.998056},
    { 492.20,   413.442940, -356.652376,   376.202861,   421.535876},
    {1183.00,    78.614193, -186.387003,   184.778874,   -36.776172},
    { 622.00,  -180.732815, -316.800070,   335.321713,  -145.278396},
    { 882.00,   -87.676083,  198.296701,  -185.138669,   -34.744450},
    { 547.00,    46.140315,  101.135679,  -120.972830,    22.885731},
};
constexpr double kEclipticFirst[] = {5851.607687, -0.1189000, -0.00028913, 0.000000101};
constexpr double kEclipticSecond[] = {-1600.886300, 1.1689818, -0.00000020, -0.000000437};

// The equator: the pole's components in the equator of J2000 (table 2 and its polynomial part).
constexpr Periodic kEquator[] = {
    { 256.75,  -819.940624, 75004.344875, 81491.287984,  1558.515853},
    { 708.15, -8444.676815,   624.033993,   787.163481,  7774.939698},
    { 274.20,  2600.009459,  1251.136893,  1251.296102, -2219.534038},
    { 241.45,  2755.175630, -1102.212834, -1257.950837, -2523.969396},
    {2309.00,  -167.659835, -2660.664980, -2966.799730,   247.850422},
    { 492.20,   871.855056,   699.291817,   639.744522,  -846.485643},
    { 396.10,    44.769698,   153.167220,   131.600209, -1393.124055},
    { 288.90,  -512.313065,  -950.865637,  -445.040117,   368.526116},
    { 231.10,  -819.415595,   499.754645,   584.522874,   749.045012},
    {1610.00,  -538.071099,  -145.188210,   -89.756563,   444.704518},
    { 620.00,  -189.793622,   558.116553,   524.429630,   235.934465},
    { 157.87,  -402.922932,   -23.923029,   -13.549067,   374.049623},
    { 220.30,   179.516345,  -165.405086,  -210.157124,  -171.330180},
    {1200.00,    -9.814756,     9.344131,   -44.919798,   -22.899655},
};
constexpr double kEquatorFirst[] = {5453.282155, 0.4252841, -0.00037173, -0.000000152};
constexpr double kEquatorSecond[] = {-73750.930350, -0.7675452, -0.00018725, 0.000000231};
// clang-format on

struct Pair {
    double first, second;  // radians
};

template <std::size_t N>
Pair sum(double julian_epoch, const Periodic (&terms)[N], const double (&first)[4], const double (&second)[4])
{
    const double t = (julian_epoch - 2000.0) / 100.0;
    double a = 0.0, b = 0.0;
    for (const Periodic& p : terms) {
        const double phase = 2.0 * std::numbers::pi * t / p.period;
        const double c = std::cos(phase), s = std::sin(phase);
        a += p.first_cos * c + p.first_sin * s;
        b += p.second_cos * c + p.second_sin * s;
    }
    a += first[0] + t * (first[1] + t * (first[2] + t * first[3]));
    b += second[0] + t * (second[1] + t * (second[2] + t * second[3]));
    return {a * kArcsecond, b * kArcsecond};
}

// What is left of a unit vector's length after two of its components; never negative.
double rest(double a, double b) { return std::sqrt(std::fmax(0.0, 1.0 - a * a - b * b)); }

Vector3 cross(const Vector3& a, const Vector3& b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

double dot(const Vector3& a, const Vector3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

}  // namespace

Vector3 ecliptic_pole(double julian_epoch)
{
    // The pole's components in the ecliptic of J2000, turned to its equator.
    const auto [p, q] = sum(julian_epoch, kEcliptic, kEclipticFirst, kEclipticSecond);
    const double w = rest(p, q), s = std::sin(kObliquityJ2000), c = std::cos(kObliquityJ2000);
    return {p, -q * c - w * s, -q * s + w * c};
}

Vector3 equator_pole(double julian_epoch)
{
    const auto [x, y] = sum(julian_epoch, kEquator, kEquatorFirst, kEquatorSecond);
    return {x, y, rest(x, y)};
}

std::array<Vector3, 3> precession_matrix(double julian_epoch)
{
    const Vector3 pole = equator_pole(julian_epoch);
    // The equinox lies on both the equator and the ecliptic.
    Vector3 equinox = cross(pole, ecliptic_pole(julian_epoch));
    const double length = std::sqrt(dot(equinox, equinox));
    for (double& v : equinox) v /= length;
    return {equinox, cross(pole, equinox), pole};
}

double mean_obliquity(double julian_epoch)
{
    const Vector3 ecliptic = ecliptic_pole(julian_epoch), equator = equator_pole(julian_epoch);
    const Vector3 across = cross(equator, ecliptic);
    return std::atan2(std::sqrt(dot(across, across)), dot(equator, ecliptic)) * 180.0 / std::numbers::pi;
}

Vector3 true_equator_of_date(const Vector3& j2000, double jde, const Nutation& nutation)
{
    constexpr double kDegree = std::numbers::pi / 180.0;
    const std::array<Vector3, 3> precession = precession_matrix(2000.0 + (jde - 2451545.0) / 365.25);
    const auto row = [&j2000](const Vector3& m) { return m[0] * j2000[0] + m[1] * j2000[1] + m[2] * j2000[2]; };
    const double mean_obliquity = nutation.mean_obliquity * kDegree;
    const double true_obliquity = (nutation.mean_obliquity + nutation.obliquity) * kDegree;
    const double dpsi = nutation.longitude * kDegree;
    const double x = row(precession[0]), y = row(precession[1]), z = row(precession[2]);
    const double ye = y * std::cos(mean_obliquity) + z * std::sin(mean_obliquity);
    const double ze = -y * std::sin(mean_obliquity) + z * std::cos(mean_obliquity);
    const double xn = x * std::cos(dpsi) - ye * std::sin(dpsi);
    const double yn = x * std::sin(dpsi) + ye * std::cos(dpsi);
    const double yt = yn * std::cos(true_obliquity) - ze * std::sin(true_obliquity);
    const double zt = yn * std::sin(true_obliquity) + ze * std::cos(true_obliquity);
    return {xn, yt, zt};
}

}  // namespace solmira
