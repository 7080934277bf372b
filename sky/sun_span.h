// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sun over a run of days, such as a year's table asks for: the ephemeris evaluated only every
// few days and the sun's place interpolated between (it moves smoothly over weeks), so that a
// year costs a few dozen full evaluations instead of two a day.

#include "sky/sun_position.h"
#include "terrain/direct_sun.h"

#include <vector>

namespace solmira {

class SunSpan {
public:
    // The days from first on, in the zone UTC + zone_offset_hours.
    SunSpan(const CalendarDate& first, int days, double zone_offset_hours = 1.0);

    int days() const { return static_cast<int>(days_.size()); }
    // Day index (0 for first), its events within 0.002 degree and 3 s of a day from full
    // evaluations in Italy's latitudes (0.01 degree near the polar circle, where a rising is most sensitive).
    const SunDay& day(int index) const { return days_[static_cast<std::size_t>(index)]; }
    // The place at an instant from the day before the first to the day after the last.
    SunPlace place(double julian_day_ut) const;

    // Full evaluations this many days apart: the declination's and the equation of time's
    // curves over four of them (a cubic) stay within a few thousandths of a degree; what is left
    // is mostly the Moon's pull on the Earth, a wobble of a month, which no spacing of a week
    // follows.
    static constexpr double kNodeSpacingDays = 8.0;

private:
    struct Node {
        double declination, drift, parallax;  // drift: hour angle minus 360 degrees a day from the first
    };
    double first_jd_ = 0.0;  // the first node's instant
    std::vector<Node> nodes_;
    std::vector<SunDay> days_;
};

// The sun of a span seen from one place, for the direct-sun search: instants in seconds since
// 1970-01-01 00:00 UTC, the altitude apparent.
class SpanSunTrack : public SunTrack {
public:
    SpanSunTrack(const SunSpan& span, const Observer& observer);
    SunDirection at(double seconds) const override;
    // The first instant of the span's day index, on the same scale.
    double day_start_s(int index) const;

private:
    const SunSpan& span_;
    ObserverSite site_;
    double first_start_s_;
};

}  // namespace solmira
