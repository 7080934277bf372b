// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// When the sun shines on a point over its horizon: the intervals in which the centre of the sun
// stands above the horizon's altitude in the sun's own direction.

#include "terrain/horizon.h"

#include <vector>

namespace solmira {

// When the sun's centre stands above a horizon's altitude in its direction (apparent altitude).
struct DirectSunTimes {
    bool known = false;         // the table was made with a horizon
    int intervals = 0;          // 0: no direct sun that day
    float first = 0, last = 0;  // the first and last moment, in the table's basis
    float hours = 0;            // every interval's length, added

    bool operator==(const DirectSunTimes&) const = default;
};

// The sun's direction at an instant, from whatever computes its position.
struct SunDirection {
    double azimuth_deg = 0.0;   // from north, clockwise
    double altitude_deg = 0.0;  // of the centre, apparent (with the atmosphere's refraction)
};

// Instants are seconds on any scale the track chooses (e.g. since 1970 UTC).
class SunTrack {
public:
    virtual ~SunTrack() = default;
    virtual SunDirection at(double seconds) const = 0;
};

struct DirectSunOptions {
    // The sun is looked at this often while it is among the horizon's heights; in between its
    // path is taken as a parabola, which over half an hour strays by less than a hundredth of a
    // degree (the cube of the Earth's turn in a step, 7.5 degrees, over 9 sqrt 3).
    double step_s = 1800.0;
    double precision_s = 1.0;  // how closely each beginning and end is found
    // No faster than this may the sun's altitude change: the Earth turns 15.04 degrees an hour,
    // so its altitude changes by at most that much. It lets the search leap over the night and
    // over the hours when the sun stands clear above every ridge.
    double max_altitude_rate_deg_s = 15.5 / 3600.0;

    // At a latitude the altitude changes by at most 15.04 cos(latitude) degrees an hour: longer
    // leaps, fewer looks at the sun.
    static DirectSunOptions at_latitude(double latitude_deg);
};

struct SunInterval {
    double start_s = 0.0;
    double end_s = 0.0;
};

// The intervals of direct sun within [from_s, to_s], in order; one that is under way at from_s
// or at to_s is cut there. A notch or a peak of the horizon is found however narrow; a glimpse that
// the sun's parabola misses by less than its straying may not be.
std::vector<SunInterval> direct_sun_intervals(const Horizon& horizon, const SunTrack& sun, double from_s, double to_s,
                                              const DirectSunOptions& options = {});

// One day's share of the intervals.
struct DirectSunDay {
    int intervals = 0;  // 0: no direct sun that day
    double first_s = 0.0;
    double last_s = 0.0;
    double total_s = 0.0;
};

DirectSunDay direct_sun_day(const std::vector<SunInterval>& intervals, double day_start_s, double day_end_s);

}  // namespace solmira
