// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A year's almanac as text: aligned columns for reading, or CSV for spreadsheets (UTF-8 with a
// byte-order mark so that Windows spreadsheets read the accents, ';' between fields as Italian
// spreadsheets expect, CR LF line ends). Every output takes its columns from one table.

#include "almanac/year_table.h"

#include <string>
#include <vector>

namespace solmira {

enum class AlmanacColumnId {
    date,
    weekday,
    civil_start,
    sunrise,
    true_noon,
    sunset,
    civil_end,
    day_length,
    day_change,
    clock_change,
    nautical_start,
    nautical_end,
    astronomical_start,
    astronomical_end,
    rise_azimuth,
    set_azimuth,
    noon_altitude,
    first_direct_sun,
    last_direct_sun,
    direct_sun_hours,
    julian_date,
};

// One column of the almanac. The window and the aligned text show the screen texts; files (CSV)
// and the clipboard's header use header. A column with no formatter for an output is not in it.
struct AlmanacColumn {
    AlmanacColumnId id;
    const char* header;                        // with its unit; a time of day is followed by the basis in brackets
    bool timed;                                // a time of day: the basis follows the header
    const char* screen_name;                   // the window's short heading
    const char* text_name;                     // the aligned text's heading, two lines cut at '\n'
    std::string (*screen)(const AlmanacDay&);  // window and aligned text; nullptr: not shown there
    std::string (*file)(const AlmanacDay&);    // CSV; nullptr: not in files
    bool clock_only;                           // only with clock time (the days the clocks changed)
    bool direct_sun_only;                      // only for a table made with a horizon
    bool julian_only = false;                  // only for years that had Julian dates
    // The header over the screen texts (the clipboard's) where they differ from the file's.
    const char* screen_header = nullptr;
};

// Every column, in the order the outputs show them.
const std::vector<AlmanacColumn>& almanac_column_table();
// The column with that identifier.
const AlmanacColumn& almanac_column(AlmanacColumnId id);

enum class AlmanacOutput { screen, file };
// The columns an output shows, in order; the direct sun's only with direct_sun.
// The Julian dates' only with julian_dates.
std::vector<const AlmanacColumn*> almanac_columns_of(AlmanacOutput output, bool clock_time, bool direct_sun = false,
                                                     bool julian_dates = false);
// Whether the days were made with a horizon, so that their direct sun has columns.
bool almanac_has_direct_sun(const std::vector<AlmanacDay>& days);
// Whether the days are of a year before kFirstGregorianYear, which gets the Julian dates.
bool almanac_has_julian_dates(const std::vector<AlmanacDay>& days);
// The column's header in files: "Sorge (ora solare UTC+1)", "Durata del giorno (ore:minuti)".
std::string almanac_header(const AlmanacColumn& column, const std::string& basis);
// The header over the column's screen texts, as the clipboard has it: "Variazione
// (minuti:secondi)" where the file has "Variazione (secondi)".
std::string almanac_screen_header(const AlmanacColumn& column, const std::string& basis);

// A time past midnight is the next day's: "00:08 (+1)" on screen and in the aligned text, the
// next day's date and time in files ("2026-06-22 00:08"). What a heading says of the mark:
inline constexpr char kNextDayMark[] = " (+1)";
std::string next_day_legend();

// What names the table above its columns: the caller knows the comune's names.
struct AlmanacHeading {
    std::string commune;                // full official name
    std::string province;               // its province's code, "RM"
    float latitude = 0, longitude = 0;  // degrees north and east
    int year = 0;
    bool clock_time = false;   // the time the clocks showed, else standard time UTC+1
    std::string horizon = {};  // where the horizon came from (horizon_source_text), "" for none
};

// "mer 01/01"
std::string day_text(const AlmanacDay& day);
// "2025-01-01"
std::string iso_date_text(const AlmanacDay& day);
// Signed minutes and seconds the day grew or shrank: "+1:52", "-0:07", "+0:00"; "" when there is
// none.
std::string change_text(const AlmanacDay& day);
// An azimuth to a tenth of a degree with the Italian decimal comma and its point of the 16-point
// compass: "121,4° ESE"; 359.96 is "0,0° N".
std::string azimuth_text(double azimuth);
// The compass point of an azimuth, in Italian (O for west): one of N NNE NE ENE E ESE SE SSE S SSO
// SO OSO O ONO NO NNO.
const char* compass_point(double azimuth);
// Degrees to a tenth with the decimal comma, "23,4" ("-0,0" never: it is "0,0").
std::string degrees_text(double degrees);
// A distance in km to a tenth with the decimal comma, rounded down so that it never claims more
// data than there are: "6,2".
std::string kilometres_text(double metres);

// What a heading says of a horizon: "orizzonte dal modello del terreno SRTM, 30 m" (or 90 m; where
// the spacing is not known "orizzonte dal modello del terreno (SRTM)"), from_user_files adding
// that the user's files gave it; a partial one names the directions whose data stop short of the
// full distance and how far they reach, and one whose highest ground lies on filled voids
// somewhere says where it is uncertain; none or nullptr "orizzonte piatto: nessun dato del
// terreno per questo comune", or "per questo luogo" when the place is not a comune's own point.
std::string horizon_source_text(const Horizon* horizon, bool from_user_files = false, bool commune = true);
// What a heading says when the data cover the place but reach less than least_m in some
// directions, too little for a horizon: a flat one, which directions fall short and how far
// they reach.
std::string horizon_too_short_text(const Horizon& horizon, double least_m, bool from_user_files = false,
                                   bool commune = true);

// The name of the time shown: standard time or what the clocks showed.
std::string almanac_basis(bool clock_time);

// The window's columns: their file headers (basis names the time shown, "ora solare UTC+1") and
// one day's screen texts, in the same order. With clock_changes the days the clocks changed are
// marked; with direct_sun the direct sun's columns follow the others.
std::vector<std::string> almanac_columns(const std::string& basis, bool clock_changes = false, bool direct_sun = false);
std::vector<std::string> almanac_fields(const AlmanacDay& day, bool clock_changes = false, bool direct_sun = false);

// Four heading lines, each one quoted field (a spreadsheet shows them as text), empty when it has
// nothing to say: comune and coordinates; year and basis, with clock_time_note(); the year's
// notices (year_accuracy_notice(), calendar_notice()); the horizon's source. Then the header on
// the fifth line and the days. Numbers have a decimal comma, as the Italian spreadsheets that read
// ';' between fields expect; a time cell holds a time or nothing, the change whole seconds.
std::string almanac_csv(const std::vector<AlmanacDay>& days, const AlmanacHeading& heading);
// The heading's lines, the notice, the horizon's source, then aligned columns with short headings.
std::string almanac_plain(const std::vector<AlmanacDay>& days, const AlmanacHeading& heading);

// The parts every year's text shares, the Moon's too: the CSV's four heading lines as texts; the
// byte-order mark and those lines quoted; one record of fields; the aligned text's lines before
// its basis; columns aligned under two heading lines.
std::vector<std::string> almanac_csv_heading(const AlmanacHeading& heading);
std::string csv_heading_text(const AlmanacHeading& heading);
std::string csv_record(const std::vector<std::string>& fields);
std::string plain_heading_text(const AlmanacHeading& heading);
std::string aligned_columns(const std::vector<std::string>& top, const std::vector<std::string>& bottom,
                            const std::vector<std::vector<std::string>>& rows);

}  // namespace solmira
