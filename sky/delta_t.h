// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The difference between terrestrial (ephemeris) time and universal time, from Espenak and
// Meeus's polynomials (NASA, "Polynomial expressions for Delta T", 2006): measured values fitted
// from 1600 on, the historical records before, the long-term parabola outside -500 to 2150. The
// Moon moves half an arc second a second, so its times follow this difference one to one;
// libnova's own extrapolation of it is a minute too large today.

namespace solmira {

// Seconds, at a decimal year (2000.0 is the start of 2000).
double delta_t_seconds(double year);
// The Julian ephemeris day of a Julian day of universal time.
double julian_ephemeris_day(double jd_ut);

}  // namespace solmira
