// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The year table's days as the pictures take them: the year chart's days and a path's times.

#include "almanac/year_table.h"
#include "sky/sky_scene.h"

#include <vector>

namespace solmira {

// The year table's days as the chart takes them, in the table's time.
std::vector<ChartDay> chart_days(const std::vector<AlmanacDay>& days);
// A day of the year table, in either basis, as the path takes it: its times as shown, its
// directions where the accurate sun puts them.
DayTimes day_times(const AlmanacDay& day);
// The clock a clock-time table shows at place, for the pictures of that table: Italy's clocks,
// before them the place's mean time. clock must outlive the basis.
ClockBasis place_clock_basis(const ClockOffsets& clock, const DatiPaese& place);

}  // namespace solmira
