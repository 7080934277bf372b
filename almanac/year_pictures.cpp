// SPDX-License-Identifier: GPL-3.0-or-later
#include "almanac/year_pictures.h"

namespace solmira {
// Repacks the year table's days into the structures the pictures take, copying fields without
// computing, and makes the function that gives a clock's offset at an instant.
std::vector<ChartDay> chart_days(const std::vector<AlmanacDay>& days)
{
    std::vector<ChartDay> out;
    out.reserve(days.size());
    for (const AlmanacDay& d : days)
        out.push_back({d.date, d.civil.exists, d.civil.start, d.sunrise, d.sunset, d.civil.end, d.polar, d.day_length,
                       d.has_change, d.smoothed_length_seconds, d.direct_sun});
    return out;
}

// Sunrise, noon and sunset are in the table's time, the standard_ fields in standard time. Values
// go by position, so their order must follow DayTimes.
DayTimes day_times(const AlmanacDay& d)
{
    const SunDirections& e = d.directions;
    return {d.sunrise,
            d.true_noon,
            d.sunset,
            d.polar,
            e.rises,
            e.sets,
            e.standard_rise,
            e.standard_transit,
            e.standard_set,
            e.rise_azimuth,
            e.set_azimuth,
            d.direct_sun,
            d.standard_first_direct,
            d.standard_last_direct};
}

// The place is copied, so a temporary will do.
ClockBasis place_clock_basis(const ClockOffsets& clock, const DatiPaese& place)
{
    return [&clock, place](std::int64_t t) { return place_clock_offset(clock, place, t); };
}

}  // namespace solmira
