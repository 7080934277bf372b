// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Moon's year at a place as text, beside the Sun's: the same heading lines, aligned columns
// for reading or CSV for spreadsheets, an absent event an empty cell ("–" in the aligned text).

#include "almanac/almanac_text.h"
#include "sky/moon.h"

#include <string>
#include <vector>

namespace solmira {

// The Moon's days of year at place, in standard time or, with clock, in the time the clocks
// showed (each place's mean time before Italy had one).
// Over a horizon with altitudes, with the moments the Moon stands above the mountains.
std::vector<MoonDay> moon_table(const DatiPaese& place, int year, const ClockOffsets* clock = nullptr,
                                const Horizon* horizon = nullptr);

// "Luna nuova", "Primo quarto", "Luna piena", "Ultimo quarto"
const char* moon_phase_name(MoonPhase phase);
// A time of the day on its clock, "07:42", to the minute (never "24:00").
std::string moon_time_text(double hours);

// The four heading lines of the Sun's CSV, then "Data", "Giorno della settimana", "Sorge la luna",
// "Culmina la luna", "Tramonta la luna" (each with the basis), "Luna illuminata (%)", "Fase lunare"
// (a principal phase and its time on its day), "Ascendente/discendente", then the transit's
// altitude, the rising's and setting's azimuths, the age and the distance.
// The columns the window and the aligned text show, in order, over one day's texts.
struct MoonColumn {
    const char* header;       // the clipboard's, as the CSV's; a time of day is followed by the basis
    bool timed;               // a time of day
    const char* screen_name;  // the window's heading
    const char* text_top;     // the aligned text's heading, in two lines
    const char* text_bottom;
    std::string (*text)(const MoonDay&);  // "–" for an event that does not happen that day
};
const std::vector<MoonColumn>& moon_columns();
// The same, and for days made over a horizon the first and last moment above the mountains.
std::vector<MoonColumn> moon_columns_of(const std::vector<MoonDay>& days);
// "Sorge la luna (ora solare UTC+1)", "Luna illuminata (%)"
std::string moon_header(const MoonColumn& column, const std::string& basis);

std::string moon_csv(const std::vector<MoonDay>& days, const AlmanacHeading& heading);
std::string moon_plain(const std::vector<MoonDay>& days, const AlmanacHeading& heading);

}  // namespace solmira
