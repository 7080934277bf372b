// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/almanac_text.h"

#include "engine/clock_text.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace solmira {
namespace {

// Characters, not bytes, for the alignment: the texts are UTF-8.
std::size_t width(const std::string& s)
{
    // UTF-8 continuation bytes have the form 10xxxxxx, so counting the other bytes counts the
    // characters: "lunedì" is 7 bytes but gives 6. A combining accent would still count as a
    // character of its own.
    return static_cast<std::size_t>(std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// Holds for 0 to 99: 7 gives "07". From 100 up the first character would no longer be a digit.
std::string two_digits(int v) { return {static_cast<char>('0' + v / 10), static_cast<char>('0' + v % 10)}; }

// Monday comes first, the numbering that weekday() in the calendar uses. The index is not checked
// here, so it has to be 0 to 6.
const char* const kWeekdays[] = {"lun", "mar", "mer", "gio", "ven", "sab", "dom"};
// The escapes spell ì as UTF-8 bytes. A hex escape swallows any hex digits that follow it, so text
// added after one needs a separate literal.
const char* const kWeekdayNames[] = {"luned\xC3\xAC",   "marted\xC3\xAC", "mercoled\xC3\xAC", "gioved\xC3\xAC",
                                     "venerd\xC3\xAC", "sabato",         "domenica"};

std::string weekday_text(const AlmanacDay& d) { return kWeekdayNames[d.weekday]; }
std::string sunrise_text(const AlmanacDay& d) { return time_text(d.sunrise, !d.polar); }
// Noon takes no polar flag, unlike sunrise and sunset: the sun crosses the meridian even on a day
// when it neither rises nor sets.
std::string noon_text(const AlmanacDay& d) { return time_text(d.true_noon); }
std::string sunset_text(const AlmanacDay& d) { return time_text(d.sunset, !d.polar); }
std::string length_text(const AlmanacDay& d) { return time_text(d.day_length, !d.polar); }
std::string clock_change_text(const AlmanacDay& d) { return d.clock_change ? "s\xC3\xAC" : ""; }
// The twilight is chosen by a template argument, so each instantiation is a plain function whose
// address fits in a column row.
template <TwilightTimes AlmanacDay::*kind>
std::string start_text(const AlmanacDay& d)
{
    return time_text((d.*kind).start, (d.*kind).exists);
}
template <TwilightTimes AlmanacDay::*kind>
std::string end_text(const AlmanacDay& d)
{
    return time_text((d.*kind).end, (d.*kind).exists);
}

using Id = AlmanacColumnId;

// The order of the rows is the order of the columns in every output, since almanac_columns_of
// walks them from the top. A null function drops the column from that output: the one showing
// day_text needs no weekday column, because day_text already begins with the short weekday.
const std::vector<AlmanacColumn> kColumns = {
    {Id::date, "Data", false, "Data", "Data", day_text, iso_date_text, false},
    {Id::weekday, "Giorno della settimana", false, "Giorno", "Giorno", nullptr, weekday_text, false},
    {Id::civil_start, "Inizio crepuscolo civile", true, "Inizio crepuscolo civile", "Inizio\ncivile",
     start_text<&AlmanacDay::civil>, start_text<&AlmanacDay::civil>, false},
    {Id::sunrise, "Sorge", true, "Sorge", "Sorge", sunrise_text, sunrise_text, false},
    {Id::true_noon, "Mezzogiorno", true, "Mezzogiorno", "Mezzogiorno", noon_text, noon_text, false},
    {Id::sunset, "Tramonta", true, "Tramonta", "Tramonta", sunset_text, sunset_text, false},
    {Id::civil_end, "Fine crepuscolo civile", true, "Fine crepuscolo civile", "Fine\ncivile",
     end_text<&AlmanacDay::civil>, end_text<&AlmanacDay::civil>, false},
    {Id::day_length, "Durata del giorno (ore:minuti)", false, "Durata del giorno", "Durata", length_text, length_text,
     false},
    {Id::day_change, "Variazione (minuti:secondi)", false, "Variazione", "Variazione", change_text, change_text, false},
    {Id::clock_change, "Cambio dell'ora", false, "Cambio dell'ora", "Cambio\ndell'ora", clock_change_text,
     clock_change_text, true},
    {Id::nautical_start, "Inizio crepuscolo nautico", true, "Inizio crepuscolo nautico", "Inizio\nnautico",
     start_text<&AlmanacDay::nautical>, start_text<&AlmanacDay::nautical>, false},
    {Id::nautical_end, "Fine crepuscolo nautico", true, "Fine crepuscolo nautico", "Fine\nnautico",
     end_text<&AlmanacDay::nautical>, end_text<&AlmanacDay::nautical>, false},
    {Id::astronomical_start, "Inizio crepuscolo astronomico", true, "Inizio crepuscolo astronomico",
     "Inizio\nastronomico", start_text<&AlmanacDay::astronomical>, start_text<&AlmanacDay::astronomical>, false},
    {Id::astronomical_end, "Fine crepuscolo astronomico", true, "Fine crepuscolo astronomico", "Fine\nastronomico",
     end_text<&AlmanacDay::astronomical>, end_text<&AlmanacDay::astronomical>, false},
};

std::string quoted(const std::string& s)
{
    std::string q = "\"";
    for (const char c : s) {
        // A quote inside the field is doubled, as CSV expects: a"b becomes "a""b".
        if (c == '"') q += '"';
        q += c;
    }
    return q + '"';
}

// A field as its own text in CSV: quoted when it holds the separator, a quote or a line end.
std::string csv_field(const std::string& s)
{
    return s.find_first_of(";\"\r\n") == std::string::npos ? s : quoted(s);
}

std::string coordinates_text(const AlmanacHeading& h)
{
    // The fixed words take about 30 characters, which leaves ample room for two coordinates in
    // degrees; snprintf would cut a longer text rather than overrun. The letters N and E are
    // fixed, so south and west show as negative numbers.
    char text[96];
    std::snprintf(text, sizeof text, "latitudine %.4f N, longitudine %.4f E", static_cast<double>(h.latitude),
                  static_cast<double>(h.longitude));
    return text;
}

std::string commune_text(const AlmanacHeading& h)
{
    // Without a province the name stands alone, with no empty brackets.
    return h.province.empty() ? h.commune : h.commune + " (" + h.province + ")";
}

}  // namespace

const std::vector<AlmanacColumn>& almanac_column_table() { return kColumns; }

const AlmanacColumn& almanac_column(AlmanacColumnId id)
{
    for (const AlmanacColumn& c : kColumns)
        if (c.id == id) return c;
    // Reached when an id was added without its row in kColumns, a programming error rather than
    // bad input.
    throw std::logic_error("almanac column without a row");
}

// The pointers lead into kColumns, which lives as long as the program, so callers may keep them
// but do not own them.
std::vector<const AlmanacColumn*> almanac_columns_of(AlmanacOutput output, bool clock_time)
{
    std::vector<const AlmanacColumn*> out;
    for (const AlmanacColumn& c : kColumns) {
        if (c.clock_only && !clock_time) continue;
        if ((output == AlmanacOutput::screen ? c.screen : c.file) == nullptr) continue;
        out.push_back(&c);
    }
    return out;
}

std::string almanac_header(const AlmanacColumn& column, const std::string& basis)
{
    std::string text = column.header;
    if (column.timed) text.append(" (").append(basis).append(")");
    return text;
}

std::string day_text(const AlmanacDay& day)
{
    return std::string(kWeekdays[day.weekday]) + " " + two_digits(day.date.day) + "/" + two_digits(day.date.month);
}

std::string iso_date_text(const AlmanacDay& day)
{
    // The year is padded to four digits, so 800 gives "0800-01-01" and the dates sort correctly as
    // text.
    char text[24];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", day.date.year, day.date.month, day.date.day);
    return text;
}

std::string change_text(const AlmanacDay& day)
{
    if (!day.has_change) return {};
    // The sign is written separately because the whole minutes can lose it: -7 seconds has 0
    // minutes, yet must read "-0:07". 112 seconds gives "+1:52".
    const int s = std::abs(day.change_seconds);
    // Appended piece by piece: GCC 12 at -O3 warns falsely about a chain of string additions.
    std::string text(1, day.change_seconds < 0 ? '-' : '+');
    text.append(std::to_string(s / 60)).append(1, ':').append(two_digits(s % 60));
    return text;
}

std::string almanac_basis(bool clock_time) { return clock_time ? "ora dell'orologio" : "ora solare UTC+1"; }

std::vector<std::string> almanac_columns(const std::string& basis, bool clock_changes)
{
    std::vector<std::string> headers;
    for (const AlmanacColumn* c : almanac_columns_of(AlmanacOutput::screen, clock_changes))
        headers.push_back(almanac_header(*c, basis));
    return headers;
}

// Picks its columns with the same call as almanac_columns, so headers and fields line up only when
// both get the same clock_changes.
std::vector<std::string> almanac_fields(const AlmanacDay& d, bool clock_changes)
{
    std::vector<std::string> fields;
    for (const AlmanacColumn* c : almanac_columns_of(AlmanacOutput::screen, clock_changes))
        fields.push_back(c->screen(d));
    return fields;
}

std::string almanac_csv(const std::vector<AlmanacDay>& days, const AlmanacHeading& heading)
{
    std::string out = "\xEF\xBB\xBF";
    auto line = [&out](const std::vector<std::string>& fields) {
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (i) out += ';';
            out += csv_field(fields[i]);
        }
        out += "\r\n";
    };
    const std::string basis = almanac_basis(heading.clock_time);
    // Quoted whole: one text cell each, whatever a spreadsheet makes of its numbers.
    auto text_line = [&out](const std::string& text) { out += quoted(text) + "\r\n"; };
    text_line(commune_text(heading) + ", " + coordinates_text(heading));
    text_line("Anno " + std::to_string(heading.year) + ", orari in " + basis);
    // The notice line is optional, so the column names stand on the third or the fourth line of
    // the file.
    const std::string notice = year_accuracy_notice(heading.year);
    if (!notice.empty()) text_line(notice);
    // One selection serves both the names and the rows, which keeps every line at the same number
    // of fields.
    const auto columns = almanac_columns_of(AlmanacOutput::file, heading.clock_time);
    std::vector<std::string> fields;
    for (const AlmanacColumn* c : columns) fields.push_back(almanac_header(*c, basis));
    line(fields);
    for (const AlmanacDay& d : days) {
        fields.clear();
        for (const AlmanacColumn* c : columns) fields.push_back(c->file(d));
        line(fields);
    }
    return out;
}

std::string almanac_plain(const std::vector<AlmanacDay>& days, const AlmanacHeading& heading)
{
    const auto columns = almanac_columns_of(AlmanacOutput::screen, heading.clock_time);
    // Headings of up to two lines over aligned columns; the basis is said once, above.
    std::vector<std::string> top, bottom;
    for (const AlmanacColumn* c : columns) {
        const std::string name = c->text_name;
        const std::size_t cut = name.find('\n');
        top.push_back(name.substr(0, cut));
        // The test for npos is needed: npos + 1 wraps to 0, and a one-line name such as "Sorge"
        // would be repeated on the lower line.
        bottom.push_back(cut == std::string::npos ? std::string() : name.substr(cut + 1));
    }
    // Every field is formatted before anything is written, because a column's width depends on all
    // its rows.
    std::vector<std::vector<std::string>> rows;
    rows.reserve(days.size());
    for (const AlmanacDay& d : days) {
        std::vector<std::string>& r = rows.emplace_back();
        for (const AlmanacColumn* c : columns) r.push_back(c->screen(d));
    }
    std::vector<std::size_t> widths(columns.size());
    for (std::size_t c = 0; c < columns.size(); ++c) {
        widths[c] = std::max(width(top[c]), width(bottom[c]));
        for (const auto& r : rows) widths[c] = std::max(widths[c], width(r[c]));
    }
    std::string out = commune_text(heading) + ", anno " + std::to_string(heading.year) + "\n" +
                      coordinates_text(heading) + "\n";
    const std::string notice = year_accuracy_notice(heading.year);
    if (!notice.empty()) out += notice + "\n";
    out += "Orari in " + almanac_basis(heading.clock_time) +
           "; crepuscoli civile, nautico e astronomico: inizio e fine.\n\n";
    auto line = [&](const std::vector<std::string>& fields) {
        std::string l;
        for (std::size_t c = 0; c < fields.size(); ++c) {
            if (c) l += "  ";
            l += fields[c];
            // The subtraction is unsigned and must not go below zero. It cannot here, since widths
            // holds the maximum over the two heading lines and all rows, the same lines that are
            // written below. A new kind of line has to be measured above too.
            l.append(widths[c] - width(fields[c]), ' ');
        }
        // Drops the padding after the last filled column. On a line of blanks alone the search
        // returns npos, npos + 1 wraps to 0 and the whole line is erased.
        l.erase(l.find_last_not_of(' ') + 1);
        out += l + "\n";
    };
    line(top);
    line(bottom);
    for (const auto& r : rows) line(r);
    return out;
}

}  // namespace solmira
