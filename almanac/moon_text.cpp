// SPDX-License-Identifier: GPL-3.0-or-later
#include "almanac/moon_text.h"
#include "almanac/year_pictures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace solmira {
namespace {

// Turns a year of MoonDay records into Italian text, as CSV or as aligned columns. Small
// formatters make one cell each from a day, and both outputs share them, so a time or a phase
// reads the same in either. The aligned text walks a table of columns that pairs headings with
// formatters, while the CSV lists its own headings and cells, so a new column has to be added in
// both places. The first day alone decides whether the two columns over the mountains appear.
const char* const kWeekdays[] = {"lunedì", "martedì", "mercoledì", "giovedì", "venerdì", "sabato", "domenica"};
const char* const kDash = "\xE2\x80\x93";  // "–": the event does not happen that day

std::string iso(const CalendarDate& d)
{
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.year, d.month, d.day);
    return text;
}

std::string short_date(const CalendarDate& d)
{
    char text[16];
    std::snprintf(text, sizeof text, "%02d/%02d", d.day, d.month);
    return text;
}

// Tests whether there is a value, not the value itself, so an event at 0.0 hours still prints
// "00:00". The caller picks the text for a missing event: the dash for reading, nothing for the
// CSV.
std::string optional_time(const std::optional<double>& hours, const char* none)
{
    return hours ? moon_time_text(*hours) : std::string(none);
}

// Empty on days without a principal phase; otherwise like "Luna piena 11:03 (superluna)".
std::string phase_text(const MoonDay& d)
{
    if (!d.phase) return {};
    return std::string(moon_phase_name(d.phase->phase)) + " " + moon_time_text(d.phase_hours) +
           (d.supermoon ? " (superluna)" : "");
}

// Rounds to the nearest whole number, so 0.996 already reads "100".
std::string percent(double fraction) { return std::to_string(static_cast<int>(std::lround(fraction * 100.0))); }

// Writes the Italian decimal comma. A small negative such as -0.04 prints as "-0.0" at one digit,
// and the last line drops its sign; that test matches one digit only, which is what the callers
// ask for.
std::string decimal(double value, int digits)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", digits, value);
    std::string s = text;
    for (char& c : s)
        if (c == '.') c = ',';
    return s == "-0,0" ? "0,0" : s;
}

const char* ascending_text(const MoonDay& d) { return d.ascending ? "ascendente" : "discendente"; }

// Cutting at three bytes splits no UTF-8 character, since the accented letters come at the end of
// the names: "sab 03/01".
std::string day_text(const MoonDay& d)
{
    return std::string(kWeekdays[weekday(d.date)]).substr(0, 3) + " " + short_date(d.date);
}
// MoonColumn holds a plain function pointer taking just the day, so each column needs a function
// of its own to fix the field and the dash.
std::string rise_text(const MoonDay& d) { return optional_time(d.rise, kDash); }
std::string transit_text(const MoonDay& d) { return optional_time(d.transit, kDash); }
std::string set_text(const MoonDay& d) { return optional_time(d.set, kDash); }
std::string lit_text(const MoonDay& d) { return percent(d.illuminated) + (d.waxing ? " crescente" : " calante"); }
// Wraps the const char* in a std::string, the return type the column's pointer requires.
std::string ascending_column(const MoonDay& d) { return ascending_text(d); }

}  // namespace

// Without a clock the days are in standard time. The basis made from a clock refers to it and does
// not copy it, so the clock has to stay alive throughout the call.
std::vector<MoonDay> moon_table(const DatiPaese& place, int year, const ClockOffsets* clock, const Horizon* horizon)
{
    const ClockBasis basis = clock ? place_clock_basis(*clock, place) : standard_time_basis();
    return moon_year({place.lat, place.long_}, year, basis, horizon);
}

// calendar_file builds its UIDs from these names: changing one changes the UIDs, and a calendar
// imported again would then double its phases.
const char* moon_phase_name(MoonPhase phase)
{
    switch (phase) {
        case MoonPhase::new_moon:
            return "Luna nuova";
        case MoonPhase::first_quarter:
            return "Primo quarto";
        case MoonPhase::full_moon:
            return "Luna piena";
        case MoonPhase::last_quarter:
            return "Ultimo quarto";
    }
    // Reached only by a value outside the four enumerators.
    return "";
}

// 23.995 hours round to 1440 minutes and are held at 1439, giving "23:59"; a negative time gives
// "00:00".
std::string moon_time_text(double hours)
{
    // To the nearest minute, the day's last minute kept within the day.
    const int minutes = std::clamp(static_cast<int>(std::lround(hours * 60.0)), 0, 24 * 60 - 1);
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", minutes / 60, minutes % 60);
    return text;
}

// Built once, on the first call, and shared from then on, so the reference stays valid while the
// program runs.
const std::vector<MoonColumn>& moon_columns()
{
    static const std::vector<MoonColumn> columns = {
        {"Data", false, "Data", "Data", "", day_text},
        {"Sorge la luna", true, "Sorge la luna", "Sorge", "", rise_text},
        {"Culmina la luna", true, "Culmina", "Culmina", "", transit_text},
        {"Tramonta la luna", true, "Tramonta la luna", "Tramonta", "", set_text},
        {"Luna illuminata (%)", false, "Illuminata (%)", "Illuminata", "(%)", lit_text},
        {"Fase lunare", true, "Fase", "Fase", "", phase_text},
        {"Ascendente/discendente", false, "Ascendente/discendente", "Ascendente/", "discendente", ascending_column},
    };
    return columns;
}

namespace {

std::string comes_out_text(const MoonDay& d) { return optional_time(d.comes_out, kDash); }
std::string goes_behind_text(const MoonDay& d) { return optional_time(d.goes_behind, kDash); }

}  // namespace

// Works on a copy, leaving the shared list as it is. An empty year gets the plain columns.
std::vector<MoonColumn> moon_columns_of(const std::vector<MoonDay>& days)
{
    std::vector<MoonColumn> columns = moon_columns();
    if (!days.empty() && days.front().over_mountains_known) {
        columns.push_back({"Sorge sopra i monti", true, "Sorge sopra i monti", "Sopra i", "monti", comes_out_text});
        columns.push_back(
            {"Tramonta dietro i monti", true, "Tramonta dietro i monti", "Dietro i", "monti", goes_behind_text});
    }
    return columns;
}

std::string moon_header(const MoonColumn& column, const std::string& basis)
{
    std::string text = column.header;
    if (column.timed) text.append(" (").append(basis).append(")");
    return text;
}

std::string moon_csv(const std::vector<MoonDay>& days, const AlmanacHeading& heading)
{
    std::string out = csv_heading_text(heading);
    const std::string basis = " (" + almanac_basis(heading.clock_time) + ")";
    // Over a horizon, the moments above the mountains after the other columns.
    const bool over = !days.empty() && days.front().over_mountains_known;
    // The order here must match the cells built for each day below, as nothing else ties a heading
    // to its value.
    std::vector<std::string> fields = {"Data",
                                       "Giorno della settimana",
                                       "Sorge la luna" + basis,
                                       "Culmina la luna" + basis,
                                       "Tramonta la luna" + basis,
                                       "Luna illuminata (%)",
                                       "Fase lunare" + basis,
                                       "Ascendente/discendente",
                                       "Altezza alla culminazione (gradi)",
                                       "Azimut al sorgere (gradi)",
                                       "Azimut al tramonto (gradi)",
                                       "Età della luna (giorni)",
                                       "Distanza dalla Terra (km)"};
    if (over) {
        fields.push_back("Sorge sopra i monti" + basis);
        fields.push_back("Tramonta dietro i monti" + basis);
    }
    out += csv_record(fields);
    for (const MoonDay& d : days) {
        // Replaces the previous record whole. Altitude and azimuths are left blank when their
        // event is missing, because a number there would read as a real measurement.
        fields = {iso(d.date),
                  kWeekdays[weekday(d.date)],
                  optional_time(d.rise, ""),
                  optional_time(d.transit, ""),
                  optional_time(d.set, ""),
                  percent(d.illuminated),
                  phase_text(d),
                  ascending_text(d),
                  d.transit ? decimal(d.transit_altitude, 1) : "",
                  d.rise ? decimal(d.rise_azimuth, 1) : "",
                  d.set ? decimal(d.set_azimuth, 1) : "",
                  decimal(d.age_days, 1),
                  std::to_string(static_cast<long>(std::lround(d.distance_km)))};
        // Uses the same flag as the headings, so every record has as many fields as the first.
        if (over) {
            fields.push_back(optional_time(d.comes_out, ""));
            fields.push_back(optional_time(d.goes_behind, ""));
        }
        out += csv_record(fields);
    }
    return out;
}

std::string moon_plain(const std::vector<MoonDay>& days, const AlmanacHeading& heading)
{
    std::string out = plain_heading_text(heading);
    out += "La luna in " + almanac_basis(heading.clock_time) +
           ": sorge e tramonta il bordo superiore, culmina il centro; illuminata e fase alle 21:00; \"" + kDash +
           "\": non accade quel giorno.\n";
    const std::string note = clock_time_note(heading.year, heading.clock_time);
    if (!note.empty()) out += note + "\n";
    out += "\n";
    // Each column adds one string to both lines, an empty one included, so the two headings stay
    // in step with the cells.
    std::vector<std::string> top, bottom;
    const std::vector<MoonColumn> columns = moon_columns_of(days);
    for (const MoonColumn& c : columns) {
        top.push_back(c.text_top);
        bottom.push_back(c.text_bottom);
    }
    std::vector<std::vector<std::string>> rows;
    for (const MoonDay& d : days) {
        // The reference holds because rows does not grow again until this day's cells are filled.
        std::vector<std::string>& row = rows.emplace_back();
        for (const MoonColumn& c : columns) row.push_back(c.text(d));
    }
    return out + aligned_columns(top, bottom, rows);
}

}  // namespace solmira
