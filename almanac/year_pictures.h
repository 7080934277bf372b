// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The year table's days as the pictures take them: the year chart's days and a path's times.

#include "almanac/year_table.h"
#include "sky/sky_scene.h"

#include <vector>

namespace solmira {

// The year table's days as the chart takes them, in the table's time.
std::vector<ChartDay> chart_days(const std::vector<AlmanacDay>& days);
// A day of a standard-time year table (no clock) as the path's times.
DayTimes day_times(const AlmanacDay& standard_day);
// A day of a year table in the clock basis, its times taken back to standard time.
DayTimes day_times(const AlmanacDay& day, const ClockBasis& basis);

}  // namespace solmira
