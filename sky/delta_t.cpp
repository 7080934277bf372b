// SPDX-License-Identifier: GPL-3.0-or-later
#include "sky/delta_t.h"

namespace solmira {
namespace {

// A polynomial's value, its coefficients from the constant term up.
template <int N>
double poly(double u, const double (&c)[N])
{
    double v = 0;
    // Horner's scheme from the highest coefficient down: {a, b, c} gives c, then c * u + b, then
    // (c * u + b) * u + a.
    for (int i = N - 1; i >= 0; --i) v = v * u + c[i];
    return v;
}

// Seconds, with u in centuries from 1820, where the curve bottoms at -20; 2150 gives u = 3.3 and
// about 328.5.
double parabola(double year)
{
    const double u = (year - 1820.0) / 100.0;
    return -20.0 + 32.0 * u * u;
}

}  // namespace

// The tests must stay in ascending order, since each checks only its upper bound. Each piece's
// origin and unit (centuries before 1600, years after) belong to its coefficients.
double delta_t_seconds(double y)
{
    if (y < -500) return parabola(y);
    if (y < 500) return poly(y / 100, {10583.6, -1014.41, 33.78311, -5.952053, -0.1798452, 0.022174192, 0.0090316521});
    if (y < 1600)
        return poly((y - 1000) / 100, {1574.2, -556.01, 71.23472, 0.319781, -0.8503463, -0.005050998, 0.0083572073});
    if (y < 1700) return poly(y - 1600, {120.0, -0.9808, -0.01532, 1.0 / 7129.0});
    if (y < 1800) return poly(y - 1700, {8.83, 0.1603, -0.0059285, 0.00013336, -1.0 / 1174000.0});
    if (y < 1860)
        return poly(y - 1800,
                    {13.72, -0.332447, 0.0068612, 0.0041116, -0.00037436, 0.0000121272, -0.0000001699, 0.000000000875});
    if (y < 1900) return poly(y - 1860, {7.62, 0.5737, -0.251754, 0.01680668, -0.0004473624, 1.0 / 233174.0});
    if (y < 1920) return poly(y - 1900, {-2.79, 1.494119, -0.0598939, 0.0061966, -0.000197});
    if (y < 1941) return poly(y - 1920, {21.20, 0.84493, -0.076100, 0.0020936});
    // Counted from inside the piece, so u runs from -9 to 11.
    if (y < 1961) return poly(y - 1950, {29.07, 0.407, -1.0 / 233.0, 1.0 / 2547.0});
    if (y < 1986) return poly(y - 1975, {45.45, 1.067, -1.0 / 260.0, -1.0 / 718.0});
    if (y < 2005) return poly(y - 2000, {63.86, 0.3345, -0.060374, 0.0017275, 0.000651814, 0.00002373599});
    if (y < 2050) return poly(y - 2000, {62.92, 0.32217, 0.005589});
    // The correction fades to 0 at 2150, joining the bare parabola; at 2050 it gives 149.28 -
    // 56.28 = 93.0, meeting the polynomial above.
    if (y < 2150) return parabola(y) - 0.5628 * (2150.0 - y);
    return parabola(y);
}

double julian_ephemeris_day(double jd_ut)
{
    // The polynomials' year 2000.0 is 15 January 2000 in their authors' own reckoning.
    const double year = 2000.0 + (jd_ut - 2451545.0 - 14.0) / 365.24217;
    // Seconds to days: 63.86 s adds about 0.00074.
    return jd_ut + delta_t_seconds(year) / 86400.0;
}

}  // namespace solmira
