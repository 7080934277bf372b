// SPDX-License-Identifier: GPL-3.0-or-later
#include "almanac/year_pictures.h"

namespace solmira {
std::vector<ChartDay> chart_days(const std::vector<AlmanacDay>& days)
{
    std::vector<ChartDay> out;
    out.reserve(days.size());
    for (const AlmanacDay& d : days)
        out.push_back({d.date, d.civil.exists, d.civil.start, d.sunrise, d.sunset, d.civil.end, d.polar, d.day_length,
                       d.has_change, d.smoothed_length_seconds, d.direct_sun});
    return out;
}

DayTimes day_times(const AlmanacDay& d) { return {d.sunrise, d.true_noon, d.sunset, d.polar}; }

DayTimes day_times(const AlmanacDay& d, const ClockBasis& basis)
{
    // The clock's offset is the one at the event's own instant; a few rounds settle on it (the
    // events never fall in the hour the clocks skip or repeat).
    auto standard = [&](float clock_hours) {
        double s = clock_hours;
        for (int i = 0; i < 3; ++i) s = clock_hours - (basis(unix_time(d.date, s)) - kStandardOffset) / 3600.0;
        return static_cast<float>(s);
    };
    return {standard(d.sunrise), standard(d.true_noon), standard(d.sunset), d.polar};
}

}  // namespace solmira
