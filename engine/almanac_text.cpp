// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/almanac_text.h"

#include "engine/clock_text.h"

#include <algorithm>
#include <cstdlib>

namespace solmira {
namespace {

// Characters, not bytes, for the alignment: the texts are UTF-8.
std::size_t width(const std::string& s)
{
    return static_cast<std::size_t>(std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

std::string two_digits(int v) { return {static_cast<char>('0' + v / 10), static_cast<char>('0' + v % 10)}; }

}  // namespace

std::string day_text(const AlmanacDay& day)
{
    static const char* const kWeekdays[] = {"lun", "mar", "mer", "gio", "ven", "sab", "dom"};
    return std::string(kWeekdays[day.weekday]) + " " + two_digits(day.date.day) + "/" + two_digits(day.date.month);
}

std::string change_text(const AlmanacDay& day)
{
    if (!day.has_change) return {};
    const int s = std::abs(day.change_seconds);
    // Appended piece by piece: GCC 12 at -O3 warns falsely about a chain of string additions.
    std::string text(1, day.change_seconds < 0 ? '-' : '+');
    text.append(std::to_string(s / 60)).append(1, ':').append(two_digits(s % 60));
    return text;
}

std::string almanac_basis(bool clock_time) { return clock_time ? "ora dell'orologio" : "ora solare UTC+1"; }

std::vector<std::string> almanac_columns(const std::string& basis, bool clock_changes)
{
    const std::string b = " (" + basis + ")";
    std::vector<std::string> columns = {"Data", "Inizio crepuscolo civile" + b, "Sorge" + b, "Mezzogiorno" + b,
                                        "Tramonta" + b, "Fine crepuscolo civile" + b, "Durata del giorno",
                                        "Variazione"};
    if (clock_changes) columns.push_back("Cambio dell'ora");
    return columns;
}

std::vector<std::string> almanac_fields(const AlmanacDay& d, bool clock_changes)
{
    std::vector<std::string> fields = {day_text(d),
            time_text(d.twilight_start, d.has_twilight),
            time_text(d.sunrise, !d.polar),
            time_text(d.true_noon),
            time_text(d.sunset, !d.polar),
            time_text(d.twilight_end, d.has_twilight),
            time_text(d.day_length, !d.polar),
            change_text(d)};
    if (clock_changes) fields.push_back(d.clock_change ? "s\xC3\xAC" : "");
    return fields;
}

std::string almanac_csv(const std::vector<AlmanacDay>& days, const std::string& basis, bool clock_changes)
{
    std::string out = "\xEF\xBB\xBF";
    auto line = [&out](const std::vector<std::string>& fields) {
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (i) out += ';';
            out += fields[i];
        }
        out += "\r\n";
    };
    line(almanac_columns(basis, clock_changes));
    for (const AlmanacDay& d : days) line(almanac_fields(d, clock_changes));
    return out;
}

std::string almanac_plain(const std::vector<AlmanacDay>& days, const std::string& heading, const std::string& basis,
                          bool clock_changes)
{
    // Short headings over aligned columns; the basis is said once, above.
    std::vector<std::string> columns = {"Data",     "Crepuscolo", "Sorge", "Mezzogiorno", "Tramonta",
                                        "Crepuscolo", "Durata",   "Variazione"};
    if (clock_changes) columns.push_back("Cambio dell'ora");
    std::vector<std::vector<std::string>> rows;
    rows.reserve(days.size());
    for (const AlmanacDay& d : days) rows.push_back(almanac_fields(d, clock_changes));
    std::vector<std::size_t> widths(columns.size());
    for (std::size_t c = 0; c < columns.size(); ++c) {
        widths[c] = width(columns[c]);
        for (const auto& r : rows) widths[c] = std::max(widths[c], width(r[c]));
    }
    std::string out = heading + "Orari in " + basis + "; crepuscolo civile: inizio e fine.\n\n";
    auto line = [&](const std::vector<std::string>& fields) {
        std::string l;
        for (std::size_t c = 0; c < fields.size(); ++c) {
            if (c) l += "  ";
            l += fields[c];
            l.append(widths[c] - width(fields[c]), ' ');
        }
        l.erase(l.find_last_not_of(' ') + 1);
        out += l + "\n";
    };
    line(columns);
    for (const auto& r : rows) line(r);
    return out;
}

}  // namespace solmira
