// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The precession of the equator and the ecliptic over the whole range of years the program
// takes, by the long-term expressions of Vondrák, Capitaine and Wallace (2011, A&A 534, A22, with
// the corrigendum of 2012, A&A 541, C1): a few periodic terms and a cubic for each pole, valid
// for 200,000 years either side of 2000. The short polynomials of the usual theories grow their
// cubes unchecked: a few thousand years away they put the sun degrees from its place.
//
// Vectors are unit vectors in the frame of the mean equator and equinox of J2000.

#include <array>

namespace solmira {

using Vector3 = std::array<double, 3>;

// The poles of the mean ecliptic and of the mean equator of the date, at a Julian epoch (TT):
// 2000.0 + (JDE - 2451545.0) / 365.25.
Vector3 ecliptic_pole(double julian_epoch);
Vector3 equator_pole(double julian_epoch);

// The rotation from the mean equator and equinox of J2000 to those of the date: rows are the
// equinox of date, the direction 90 degrees east of it along the equator, and the pole.
std::array<Vector3, 3> precession_matrix(double julian_epoch);

// The mean obliquity of the date (degrees): the angle between the two poles.
double mean_obliquity(double julian_epoch);

// The nutation of the date, degrees: in longitude, in obliquity, and the mean obliquity it is
// applied to.
struct Nutation {
    double longitude = 0, obliquity = 0, mean_obliquity = 0;
};

// A vector of the J2000 equator in the true equator and equinox of the date: precessed to the
// mean equator of date, then turned by the nutation (mean equator -> mean ecliptic -> longitude
// advanced -> true equator), each frame a rotation of its own. jde: the date, Julian ephemeris day.
Vector3 true_equator_of_date(const Vector3& j2000, double jde, const Nutation& nutation);

}  // namespace solmira
