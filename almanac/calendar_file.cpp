// SPDX-License-Identifier: GPL-3.0-or-later
#include "almanac/calendar_file.h"
#include "almanac/moon_text.h"

#include <cctype>
#include <cmath>
#include <cstdio>

namespace solmira {
namespace {

// A UTC instant as iCalendar writes it, "20260103T100326Z", to the second.
std::string utc_text(std::int64_t unix)
{
    // Integer division rounds toward zero, so times before 1970 are shifted first to land on the
    // earlier day: -1 gives day -1 and second 86399, which is 23:59:59.
    const std::int64_t days = unix >= 0 ? unix / 86400 : (unix - 86399) / 86400;
    const std::int64_t seconds = unix - days * 86400;
    // Civil date of a day count from 1970-01-01 (proleptic Gregorian).
    const std::int64_t z = days + 719468;
    // Years are counted from 1 March here, which puts the leap day last, and 146097 days make a
    // full 400-year cycle. The negative branch floors, so doe stays within 0 to 146096.
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months count from March as 0. Day 20456 gives doe 9439, yoe 25 and doy 308, hence mp 10 and
    // d 3: 3 January 2026.
    const std::int64_t mp = (5 * doy + 2) / 153;
    const std::int64_t d = doy - (153 * mp + 2) / 5 + 1;
    const std::int64_t m = mp < 10 ? mp + 3 : mp - 9;
    // January and February close a year that began the March before, so they take one more.
    const std::int64_t y = yoe + era * 400 + (m <= 2);
    char text[64];
    std::snprintf(text, sizeof text, "%04d%02d%02dT%02d%02d%02dZ", static_cast<int>(y % 10000), static_cast<int>(m),
                  static_cast<int>(d), static_cast<int>(seconds / 3600), static_cast<int>(seconds / 60 % 60),
                  static_cast<int>(seconds % 60));
    return text;
}

// Text as a property value: backslash, semicolon and comma escaped.
std::string escaped(const std::string& s)
{
    std::string out;
    for (char c : s) {
        // Escaping comes before folding, so the added backslashes count toward the line's octets.
        if (c == '\\' || c == ';' || c == ',') out += '\\';
        out += c;
    }
    return out;
}

// A content line, folded at 75 octets without splitting a UTF-8 character, CR LF after each.
std::string content_line(const std::string& line)
{
    std::string out;
    std::size_t start = 0, limit = 75;
    while (line.size() - start > limit) {
        // The cut is the first byte of the next piece; while that is a UTF-8 continuation byte
        // (10xxxxxx) it moves back, so a whole character goes to the next line.
        std::size_t cut = start + limit;
        while (cut > start && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;
        out += line.substr(start, cut - start) + "\r\n ";
        start = cut;
        limit = 74;  // the folded line's leading blank counts
    }
    return out + line.substr(start) + "\r\n";
}

// "Luna nuova" becomes "luna-nuova". The cast matters because tolower is undefined for negative
// char values.
std::string slug(const char* name)
{
    std::string s;
    for (const char* p = name; *p; ++p)
        s += *p == ' ' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
    return s;
}

void event(std::string& out, const std::string& uid, std::int64_t unix, const std::string& summary,
           const std::string& location)
{
    const std::string when = utc_text(unix);
    out += content_line("BEGIN:VEVENT");
    out += content_line("UID:" + uid);
    // The instant itself: the file comes out the same whenever it is made.
    out += content_line("DTSTAMP:" + when);
    out += content_line("DTSTART:" + when);
    // Start and end are equal: the event marks an instant and has no length.
    out += content_line("DTEND:" + when);
    out += content_line("SUMMARY:" + escaped(summary));
    if (!location.empty()) out += content_line("LOCATION:" + escaped(location));
    // Keeps the event from showing its owner as busy.
    out += content_line("TRANSP:TRANSPARENT");
    out += content_line("END:VEVENT");
}

// Keeps letters and digits alone, so that "Roma (RM)" gives "romarm" and punctuation stays out of
// the UID.
std::string place_key(const std::string& place)
{
    std::string s;
    for (char c : place)
        if (std::isalnum(static_cast<unsigned char>(c)))
            s += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

std::string calendar_file(const std::vector<MoonDay>& moon_days, const CalendarFileOptions& options)
{
    std::string out;
    out += content_line("BEGIN:VCALENDAR");
    out += content_line("VERSION:2.0");
    out += content_line("PRODID:-//Solmira//Solmira//IT");
    out += content_line("CALSCALE:GREGORIAN");
    out += content_line("X-WR-CALNAME:" + escaped("Solmira " + std::to_string(options.year)));
    for (const MoonDay& d : moon_days) {
        if (!d.phase) continue;
        const auto unix = static_cast<std::int64_t>(std::llround((d.phase->jd_ut - kUnixEpochJd) * 86400.0));
        const char* name = moon_phase_name(d.phase->phase);
        char date[16];
        // This is the table's day, not the UTC one, so it may differ from the date in DTSTART.
        std::snprintf(date, sizeof date, "%04d%02d%02d", d.date.year, d.date.month, d.date.day);
        // What and on which day: the same phase found again a few seconds apart keeps its UID.
        event(out, slug(name) + "-" + date + "@solmira", unix, name, {});
    }
    if (options.sun_days) {
        for (const AlmanacDay& d : *options.sun_days) {
            if (d.polar) continue;
            char date[16];
            std::snprintf(date, sizeof date, "%04d%02d%02d", d.date.year, d.date.month, d.date.day);
            // The hours added below must be standard time; days in clock time would come out an
            // hour off in summer.
            const std::int64_t midnight = days_since_epoch(d.date) * 86400 - 3600;  // 0:00 of UTC+1
            for (const auto& [hours, what] :
                 {std::pair{d.sunrise, "Sorge il sole"}, std::pair{d.sunset, "Tramonta il sole"}}) {
                // Rounded to the whole minute: 7.63 hours are 457.8 minutes, so 458, or 06:38 UTC.
                const std::int64_t unix = midnight + std::llround(double(hours) * 60.0) * 60;
                // The place is part of the UID, so the Sun's events of two places can stand in one
                // calendar.
                event(out, slug(what) + "-" + date + "-" + place_key(options.place) + "@solmira", unix,
                      std::string(what) + " a " + options.place, options.place);
            }
        }
    }
    out += content_line("END:VCALENDAR");
    return out;
}

}  // namespace solmira
