// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/direct_sun.h"

#include <algorithm>
#include <cmath>

namespace solmira {

std::vector<SunInterval> direct_sun_intervals(const Horizon& horizon, const SunTrack& sun, double from_s, double to_s,
                                              const DirectSunOptions& options)
{
    std::vector<SunInterval> out;
    if (!(to_s > from_s) || horizon.altitude_deg.empty()) return out;
    const auto [low_it, high_it] = std::minmax_element(horizon.altitude_deg.begin(), horizon.altitude_deg.end());
    const double lowest = *low_it, highest = *high_it;
    const double rate = options.max_altitude_rate_deg_s;

    struct Look {
        double margin;  // the sun's altitude above the horizon's toward it
        double altitude;
    };
    const auto look = [&](double t) {
        const SunDirection d = sun.at(t);
        return Look{d.altitude_deg - horizon.altitude_at(d.azimuth_deg), d.altitude_deg};
    };
    // The instant between a and b (their margins of opposite signs) where the sun crosses.
    const auto crossing = [&](double a, double b, bool rising) {
        while (b - a > options.precision_s) {
            const double mid = 0.5 * (a + b);
            if ((look(mid).margin > 0) == rising)
                b = mid;
            else
                a = mid;
        }
        return rising ? b : a;
    };

    double t = from_s;
    Look here = look(t);
    bool shining = here.margin > 0;
    double start = from_s;
    while (t < to_s) {
        // While the sun is below the lowest or above the highest ridge it cannot cross any
        // before it has climbed or sunk that far.
        double leap = options.step_s;
        if (here.altitude < lowest)
            leap = std::max(leap, (lowest - here.altitude) / rate);
        else if (here.altitude > highest)
            leap = std::max(leap, (here.altitude - highest) / rate);
        const double next_t = std::min(t + leap, to_s);
        const Look next = look(next_t);
        const bool next_shining = next.margin > 0;
        if (next_shining != shining) {
            const double at = crossing(t, next_t, next_shining);
            if (next_shining)
                start = at;
            else
                out.push_back({start, at});
            shining = next_shining;
        }
        t = next_t;
        here = next;
    }
    if (shining) out.push_back({start, to_s});
    return out;
}

DirectSunDay direct_sun_day(const std::vector<SunInterval>& intervals, double day_start_s, double day_end_s)
{
    DirectSunDay day;
    // The intervals are in order: the day's begin at the first that ends after the day starts.
    auto it = std::lower_bound(intervals.begin(), intervals.end(), day_start_s,
                               [](const SunInterval& i, double t) { return i.end_s <= t; });
    for (; it != intervals.end() && it->start_s < day_end_s; ++it) {
        const double a = std::max(it->start_s, day_start_s), b = std::min(it->end_s, day_end_s);
        if (b <= a) continue;
        if (day.intervals == 0) day.first_s = a;
        day.last_s = b;
        day.total_s += b - a;
        ++day.intervals;
    }
    return day;
}

}  // namespace solmira
