// SPDX-License-Identifier: GPL-3.0-or-later
#include "sky/sun_span.h"

#include <algorithm>
#include <cmath>

namespace solmira {
namespace {

// Lagrange's cubic through values at -1, 0, 1, 2, at x between 0 and 1.
double cubic(double a, double b, double c, double d, double x)
{
    const double xm = x + 1.0, x1 = x - 1.0, x2 = x - 2.0;
    return -a * x * x1 * x2 / 6.0 + b * xm * x1 * x2 / 2.0 - c * xm * x * x2 / 2.0 + d * xm * x * x1 / 6.0;
}

}  // namespace

SunSpan::SunSpan(const CalendarDate& first, int days, double zone_offset_hours)
{
    days = std::max(days, 0);
    // A node before the first day's 0:00 less a day and two beyond the last day's 24:00 plus a
    // day, so that every instant asked for has two nodes on either side.
    const double start = julian_day_ut(first, 0.0, zone_offset_hours) - 1.0;
    first_jd_ = start - kNodeSpacingDays;
    const int count = static_cast<int>(std::ceil((days + 2.0) / kNodeSpacingDays)) + 3;
    nodes_.reserve(static_cast<std::size_t>(count));
    for (int k = 0; k < count; ++k) {
        const double jd = first_jd_ + kNodeSpacingDays * k;
        const SunPlace p = sun_place(jd);
        double drift = p.greenwich_hour_angle - 360.0 * (jd - first_jd_);
        // Continuous with the node before: it moves by a few degrees a year.
        drift = nodes_.empty() ? std::remainder(drift, 360.0)
                               : nodes_.back().drift + std::remainder(drift - nodes_.back().drift, 360.0);
        nodes_.push_back({p.declination, drift, p.parallax});
    }
    days_.reserve(static_cast<std::size_t>(days));
    CalendarDate date = first;
    for (int i = 0; i < days; ++i, date = next_day(date)) {
        const double midnight = julian_day_ut(date, 0.0, zone_offset_hours);
        days_.emplace_back(date, zone_offset_hours,
                           std::array<SunPlace, 3>{place(midnight), place(midnight + 0.5), place(midnight + 1.0)});
    }
}

SunPlace SunSpan::place(double jd) const
{
    const double x = (jd - first_jd_) / kNodeSpacingDays;
    const int last = static_cast<int>(nodes_.size()) - 3;
    const int i = std::clamp(static_cast<int>(std::floor(x)), 1, std::max(last, 1));
    const double f = x - i;
    const auto at = [&](double Node::*member) {
        const auto k = static_cast<std::size_t>(i);
        return cubic(nodes_[k - 1].*member, nodes_[k].*member, nodes_[k + 1].*member, nodes_[k + 2].*member, f);
    };
    return {at(&Node::declination), at(&Node::drift) + 360.0 * std::remainder(jd - first_jd_, 1.0),
            at(&Node::parallax)};
}

SpanSunTrack::SpanSunTrack(const SunSpan& span, const Observer& observer)
    : span_(span),
      site_(observer),
      first_start_s_(span.days() ? (span.day(0).julian_day_ut(0.0) - kUnixEpochJd) * 86400.0 : 0.0)
{
}

double SpanSunTrack::day_start_s(int index) const { return first_start_s_ + 86400.0 * index; }

SunDirection SpanSunTrack::at(double seconds) const
{
    if (span_.days() == 0) return {};
    // Each day serves from its 0:00 to its 24:00, the first and last beyond them too.
    const double from_first = seconds - first_start_s_;
    const int index = std::clamp(static_cast<int>(std::floor(from_first / 86400.0)), 0, span_.days() - 1);
    const SunPosition p = span_.day(index).at(site_, (from_first - 86400.0 * index) / 3600.0);
    return {p.azimuth, p.apparent_altitude};
}

}  // namespace solmira
