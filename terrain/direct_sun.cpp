// SPDX-License-Identifier: GPL-3.0-or-later
#include "terrain/direct_sun.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace solmira {

namespace {

class Search {
public:
    Search(const Horizon& horizon, const SunTrack& sun, const DirectSunOptions& options)
        : horizon_(horizon), sun_(sun), options_(options)
    {
        const auto [low, high] = std::minmax_element(horizon.altitude_deg.begin(), horizon.altitude_deg.end());
        lowest_ = *low;
        highest_ = *high;
    }

    std::vector<SunInterval> run(double from_s, double to_s)
    {
        Look here = look(from_s);
        last_ = {from_s, here.margin};
        shining_ = here.margin > 0;
        start_ = from_s;
        while (here.t < to_s) {
            // While the sun is below the lowest or above the highest ridge it cannot cross any
            // before it has climbed or sunk that far.
            const double rate = options_.max_altitude_rate_deg_s;
            double leap = options_.step_s;
            if (here.altitude < lowest_)
                leap = std::max(leap, (lowest_ - here.altitude) / rate);
            else if (here.altitude > highest_)
                leap = std::max(leap, (here.altitude - highest_) / rate);
            const Look next = look(std::min(here.t + leap, to_s));
            if (leap <= options_.step_s) {
                // The sun's path over the step as a parabola through three looks: the one before
                // when it is a step back, else one more in the middle.
                const bool behind = have_behind_ && behind_.t == here.t - (next.t - here.t);
                look_between(here, next, behind ? behind_ : look(0.5 * (here.t + next.t)), behind);
                behind_ = here;
                have_behind_ = true;
            } else {
                have_behind_ = false;
            }
            pass({next.t, next.margin});
            here = next;
        }
        if (shining_) out_.push_back({start_, to_s});
        return std::move(out_);
    }

private:
    struct Look {
        double t, margin, azimuth, altitude;
    };
    struct Point {
        double t, margin;
    };

    Look look(double t) const
    {
        const SunDirection d = sun_.at(t);
        return {t, d.altitude_deg - horizon_.altitude_at(d.azimuth_deg), d.azimuth_deg, d.altitude_deg};
    }

    // Over one step the sun's azimuth and altitude follow a parabola through three looks closely
    // (over half an hour to less than a hundredth of a degree), and the horizon is straight between
    // the centres of its sectors: along the parabola the margin changes sign only between the
    // centres it passes, so a notch or a peak narrower than the step shows there. Only around such
    // changes is the sun itself looked at again.
    void look_between(const Look& a, const Look& b, const Look& third, bool third_behind)
    {
        // Azimuth and altitude as p(s) = p0 + p1 s + p2 s^2 for s from 0 at a to 1 at b, the third
        // look at s = -1 or at s = 1/2; azimuths unwrapped around a's.
        const double az_b = a.azimuth + std::remainder(b.azimuth - a.azimuth, 360.0);
        const double az_c = a.azimuth + std::remainder(third.azimuth - a.azimuth, 360.0);
        const auto fit = [&](double p0, double pb, double pc) {
            // Through (0, p0), (1, pb) and (-1, pc) or (1/2, pc).
            const double p2 = third_behind ? 0.5 * (pb + pc) - p0 : 2 * pb - 4 * pc + 2 * p0;
            return std::pair{pb - p0 - p2, p2};
        };
        const auto [az1, az2] = fit(a.azimuth, az_b, az_c);
        const auto [alt1, alt2] = fit(a.altitude, b.altitude, third.altitude);
        const double turn = az_b - a.azimuth;
        if (turn == 0.0) return;
        const double sector = horizon_.sector_deg();
        const double first = turn > 0 ? std::floor(a.azimuth / sector) + 1 : std::ceil(a.azimuth / sector) - 1;
        const double step = turn > 0 ? 1.0 : -1.0;
        // Mostly the sun stays clear above or below every ridge it passes in a step: then there
        // is nothing to look for (the slack covers the parabola's straying).
        constexpr double slack = 0.05;
        double sun_low = std::min(a.altitude, b.altitude), sun_high = std::max(a.altitude, b.altitude);
        if (alt2 != 0.0) {
            const double vertex = -alt1 / (2 * alt2);
            if (vertex > 0.0 && vertex < 1.0) {
                const double top = a.altitude + (alt1 + alt2 * vertex) * vertex;
                sun_low = std::min(sun_low, top);
                sun_high = std::max(sun_high, top);
            }
        }
        double ridge_low = centre(first - step), ridge_high = ridge_low;
        for (double k = first;; k += step) {
            const double h = centre(k);
            ridge_low = std::min(ridge_low, h);
            ridge_high = std::max(ridge_high, h);
            if ((k * sector - az_b) * step >= 0) break;
        }
        if (sun_low > ridge_high + slack || sun_high < ridge_low - slack) return;
        bool previous_positive = a.margin > 0;
        double previous_s = 0.0;
        for (double k = first;; k += step) {
            // Where the parabola meets the centre's azimuth: Newton's steps from the straight line.
            const double target = k * sector - a.azimuth;
            double s = target / turn;
            if (!(s < 1.0)) break;
            for (int i = 0; i < 3; ++i) {
                const double slope = az1 + 2 * az2 * s;
                if (slope == 0.0) break;
                s -= ((az1 + az2 * s) * s - target) / slope;
            }
            if (!(s > previous_s && s < 1.0)) continue;
            const double model = a.altitude + (alt1 + alt2 * s) * s - centre(k);
            const bool positive = model > 0;
            if (positive != previous_positive) {
                if (previous_s > 0.0) pass(at(a, b, previous_s));
                pass(at(a, b, s));
            }
            previous_positive = positive;
            previous_s = s;
        }
    }

    // The horizon at the centre of sector k, k any whole number.
    double centre(double k) const
    {
        const int n = horizon_.directions();
        const int i = static_cast<int>(std::fmod(k, n));
        return horizon_.altitude_deg[static_cast<std::size_t>(i < 0 ? i + n : i)];
    }

    Point at(const Look& a, const Look& b, double s) const
    {
        const double t = a.t + s * (b.t - a.t);
        return {t, look(t).margin};
    }

    // The next point looked at, in order of time: where its sign differs from the last one's the
    // sun has crossed between them.
    void pass(Point p)
    {
        if (p.t <= last_.t) return;
        const bool positive = p.margin > 0;
        if (positive != shining_) {
            const double t = crossing(last_, p);
            if (positive)
                start_ = t;
            else
                out_.push_back({start_, t});
            shining_ = positive;
        }
        last_ = p;
    }

    // Regula falsi, the Illinois way (the end that stays has its margin halved), falling back to
    // halving the bracket when it does not shrink.
    double crossing(Point a, Point b) const
    {
        int stuck = 0;
        while (b.t - a.t > options_.precision_s) {
            double t = a.t + (b.t - a.t) * a.margin / (a.margin - b.margin);
            if (!(t > a.t && t < b.t) || stuck >= 3) {
                t = 0.5 * (a.t + b.t);
                stuck = 0;
            }
            const Point c{t, look(t).margin};
            if ((c.margin > 0) == (a.margin > 0)) {
                a = c;
                b.margin *= 0.5;
                ++stuck;
            } else {
                b = c;
                a.margin *= 0.5;
                ++stuck;
            }
            if (c.margin == 0.0) return c.t;
        }
        // The first instant of the new state, to the precision asked.
        return b.t;
    }

    const Horizon& horizon_;
    const SunTrack& sun_;
    const DirectSunOptions& options_;
    double lowest_ = 0, highest_ = 0;
    Point last_{};
    Look behind_{};
    bool have_behind_ = false;
    bool shining_ = false;
    double start_ = 0;
    std::vector<SunInterval> out_;
};

}  // namespace

DirectSunOptions DirectSunOptions::at_latitude(double latitude_deg)
{
    DirectSunOptions options;
    // With a margin for the sun's own motion along the ecliptic and the refraction's change.
    const double rate_deg_h = 15.05 * std::cos(latitude_deg * std::numbers::pi / 180.0) + 0.5;
    if (std::isfinite(rate_deg_h)) options.max_altitude_rate_deg_s = std::min(rate_deg_h, 15.5) / 3600.0;
    return options;
}

std::vector<SunInterval> direct_sun_intervals(const Horizon& horizon, const SunTrack& sun, double from_s, double to_s,
                                              const DirectSunOptions& options)
{
    if (!(to_s > from_s) || horizon.altitude_deg.empty()) return {};
    return Search(horizon, sun, options).run(from_s, to_s);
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
