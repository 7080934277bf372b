// SPDX-License-Identifier: GPL-3.0-or-later
#include "almanac/almanac_text.h"

#include "engine/clock_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace solmira {
namespace {

// Characters, not bytes, for the alignment: the texts are UTF-8.
std::size_t width(const std::string& s)
{
    // UTF-8 continuation bytes have the bit pattern 10xxxxxx, so counting the bytes without it
    // counts code points: "lunedì" is 7 bytes but 6 wide. A combining accent would still count as
    // one of its own.
    return static_cast<std::size_t>(std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// The braces build a string from two characters, so 7 gives "07". v must lie in 0 to 99, since
// nothing here checks it and a larger or negative one gives characters that are not digits.
std::string two_digits(int v) { return {static_cast<char>('0' + v / 10), static_cast<char>('0' + v % 10)}; }

// Both weekday tables start on Monday, so an AlmanacDay's weekday must be 0 for Monday to 6 for
// Sunday. It is used as an index without a check.
const char* const kWeekdays[] = {"lun", "mar", "mer", "gio", "ven", "sab", "dom"};
const char* const kWeekdayNames[] = {"luned\xC3\xAC",  "marted\xC3\xAC", "mercoled\xC3\xAC", "gioved\xC3\xAC",
                                     "venerd\xC3\xAC", "sabato",         "domenica"};

// Ore_min's "24:08" as the next day's "00:08"; false for a time of the day itself.
bool past_midnight(std::string& text)
{
    // The two hour digits and the minutes make five characters. A shorter text is left as it is,
    // so the reads and the replacement below stay inside the string.
    if (text.size() < 5) return false;
    // Dashes in place of digits give -33 here, which is below 24, so such a text is also left
    // unchanged.
    const int hours = (text[0] - '0') * 10 + (text[1] - '0');
    if (hours < 24) return false;
    const std::string next = two_digits(hours - 24);
    text.replace(0, 2, next);
    return true;
}

// A time of the day on screen: "--:--" where there is none, past midnight "00:08 (+1)".
std::string clock_screen(float hours, bool exists = true)
{
    if (!exists) return time_text(hours, false);
    std::string text = Ore_min(hours, "");
    // past_midnight rewrites the text in place before the mark is added: "24:08" becomes "00:08",
    // then "00:08 (+1)". almanac_plain later looks for this mark to decide whether it needs the
    // legend.
    if (past_midnight(text)) text.append(kNextDayMark);
    return text;
}

// In files a time with nothing else in its cell: empty where there is none, and past midnight
// the next day's date and time ("2026-06-22 00:08"), which a spreadsheet reads as such.
std::string clock_file(const AlmanacDay& d, float hours, bool exists = true)
{
    if (!exists) return {};
    std::string text = Ore_min(hours, "");
    // A time of the day itself goes out bare, since the date column of the same row already dates
    // it. Only a time past midnight needs the next day's date, or it would be read as belonging to
    // the row's own day.
    if (!past_midnight(text)) return text;
    const CalendarDate next = next_day(d.date);
    char date[24];
    std::snprintf(date, sizeof date, "%04d-%02d-%02d ", next.year, next.month, next.day);
    return date + text;
}

std::string weekday_text(const AlmanacDay& d) { return kWeekdayNames[d.weekday]; }
std::string sunrise_text(const AlmanacDay& d) { return clock_screen(d.sunrise, !d.polar); }
std::string sunrise_file(const AlmanacDay& d) { return clock_file(d, d.sunrise, !d.polar); }
std::string noon_text(const AlmanacDay& d) { return clock_screen(d.true_noon); }
std::string noon_file(const AlmanacDay& d) { return clock_file(d, d.true_noon); }
std::string sunset_text(const AlmanacDay& d) { return clock_screen(d.sunset, !d.polar); }
std::string sunset_file(const AlmanacDay& d) { return clock_file(d, d.sunset, !d.polar); }
std::string length_text(const AlmanacDay& d) { return time_text(d.day_length, !d.polar); }
// A polar day leaves the cell empty, where length_text asks time_text for its text of a missing
// time: a file's time cell holds a time or nothing.
std::string length_file(const AlmanacDay& d) { return d.polar ? std::string() : time_text(d.day_length); }
// Whole seconds, a number any spreadsheet reads ("+0:52" would be read as 52 minutes).
std::string change_file(const AlmanacDay& d) { return d.has_change ? std::to_string(d.change_seconds) : ""; }
std::string clock_change_text(const AlmanacDay& d) { return d.clock_change ? "s\xC3\xAC" : ""; }
// The member pointer is a template argument, so each twilight gets a plain function of its own.
// That is what the table's formatter fields hold; a lambda capturing the twilight would not
// convert to them.
template <TwilightTimes AlmanacDay::*kind>
std::string start_text(const AlmanacDay& d)
{
    return clock_screen((d.*kind).start, (d.*kind).exists);
}
template <TwilightTimes AlmanacDay::*kind>
std::string end_text(const AlmanacDay& d)
{
    return clock_screen((d.*kind).end, (d.*kind).exists);
}
template <TwilightTimes AlmanacDay::*kind>
std::string start_file(const AlmanacDay& d)
{
    return clock_file(d, (d.*kind).start, (d.*kind).exists);
}
template <TwilightTimes AlmanacDay::*kind>
std::string end_file(const AlmanacDay& d)
{
    return clock_file(d, (d.*kind).end, (d.*kind).exists);
}

// The day's Julian date up to the reform's eve, nothing from 15 October 1582 Gregorian on: on
// screen "23/12/1499" with its year only where it is not the table's, in files ISO's order.
constexpr CalendarDate kFirstGregorianDay{1582, 10, 15};
// Compares year, then month, then day, each only when the ones before it are equal. 14 October
// 1582 gives true and the 15th false, so the first Gregorian day has no Julian date.
bool julian_in_use(const CalendarDate& d)
{
    return d.year != kFirstGregorianDay.year     ? d.year < kFirstGregorianDay.year
           : d.month != kFirstGregorianDay.month ? d.month < kFirstGregorianDay.month
                                                 : d.day < kFirstGregorianDay.day;
}
std::string julian_screen(const AlmanacDay& d)
{
    if (!julian_in_use(d.date)) return {};
    const CalendarDate j = julian_calendar_date(d.date);
    std::string text = two_digits(j.day).append(1, '/').append(two_digits(j.month));
    // The two years differ only near New Year: 1 January 1500 in the table is 23 December 1499
    // Julian and shows "23/12/1499", while later days of that year show day and month alone.
    if (j.year != d.date.year) text.append(1, '/').append(std::to_string(j.year));
    return text;
}
std::string julian_file(const AlmanacDay& d)
{
    if (!julian_in_use(d.date)) return {};
    const CalendarDate j = julian_calendar_date(d.date);
    char text[24];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", j.year, j.month, j.day);
    return text;
}

// The sun's directions: on screen with the compass point, in files the bare number; "--" and
// an empty field where the sun does not cross the line.
std::string rise_azimuth_screen(const AlmanacDay& d)
{
    return d.directions.rises ? azimuth_text(d.directions.rise_azimuth) : "--";
}
std::string set_azimuth_screen(const AlmanacDay& d)
{
    return d.directions.sets ? azimuth_text(d.directions.set_azimuth) : "--";
}
std::string noon_altitude_screen(const AlmanacDay& d) { return degrees_text(d.directions.noon_altitude) + "\xC2\xB0"; }
std::string rise_azimuth_file(const AlmanacDay& d)
{
    return d.directions.rises ? degrees_text(d.directions.rise_azimuth) : "";
}
std::string set_azimuth_file(const AlmanacDay& d)
{
    return d.directions.sets ? degrees_text(d.directions.set_azimuth) : "";
}
std::string noon_altitude_file(const AlmanacDay& d) { return degrees_text(d.directions.noon_altitude); }

// A day without direct sun says so once, in its first column; its hours are 0:00.
std::string first_direct_text(const AlmanacDay& d)
{
    // The number of intervals decides, not the times: with none, first and last have nothing to
    // show. last_direct_text then stays empty so that the message is not repeated beside itself.
    return d.direct_sun.intervals > 0 ? clock_screen(d.direct_sun.first) : "nessun sole diretto";
}
std::string last_direct_text(const AlmanacDay& d)
{
    return d.direct_sun.intervals > 0 ? clock_screen(d.direct_sun.last) : "";
}
std::string first_direct_file(const AlmanacDay& d)
{
    return clock_file(d, d.direct_sun.first, d.direct_sun.intervals > 0);
}
std::string last_direct_file(const AlmanacDay& d)
{
    return clock_file(d, d.direct_sun.last, d.direct_sun.intervals > 0);
}
std::string direct_hours_text(const AlmanacDay& d) { return time_text(d.direct_sun.hours); }

using Id = AlmanacColumnId;

// The rows are filled by position, so they must follow the order of AlmanacColumn's fields, and
// their own order is the order in every output. Each column identifier needs a row here or
// almanac_column throws. The weekday has no screen formatter because day_text already starts with
// it. The change column spells out julian_only as false only to reach screen_header after it.
const std::vector<AlmanacColumn> kColumns = {
    {Id::date, "Data", false, "Data", "Data", day_text, iso_date_text, false, false},
    {Id::weekday, "Giorno della settimana", false, "Giorno", "Giorno", nullptr, weekday_text, false, false},
    {Id::civil_start, "Inizio crepuscolo civile", true, "Inizio crepuscolo civile", "Inizio\ncivile",
     start_text<&AlmanacDay::civil>, start_file<&AlmanacDay::civil>, false, false},
    {Id::sunrise, "Sorge", true, "Sorge", "Sorge", sunrise_text, sunrise_file, false, false},
    {Id::true_noon, "Mezzogiorno", true, "Mezzogiorno", "Mezzogiorno", noon_text, noon_file, false, false},
    {Id::sunset, "Tramonta", true, "Tramonta", "Tramonta", sunset_text, sunset_file, false, false},
    {Id::civil_end, "Fine crepuscolo civile", true, "Fine crepuscolo civile", "Fine\ncivile",
     end_text<&AlmanacDay::civil>, end_file<&AlmanacDay::civil>, false, false},
    {Id::day_length, "Durata del giorno (ore:minuti)", false, "Durata del giorno", "Durata", length_text, length_file,
     false, false},
    {Id::day_change, "Variazione (secondi)", false, "Variazione (min:s)", "Variazione\n(min:s)", change_text,
     change_file, false, false, false, "Variazione (minuti:secondi)"},
    {Id::clock_change, "Cambio dell'ora", false, "Cambio dell'ora", "Cambio\ndell'ora", clock_change_text,
     clock_change_text, true, false},
    {Id::nautical_start, "Inizio crepuscolo nautico", true, "Inizio crepuscolo nautico", "Inizio\nnautico",
     start_text<&AlmanacDay::nautical>, start_file<&AlmanacDay::nautical>, false, false},
    {Id::nautical_end, "Fine crepuscolo nautico", true, "Fine crepuscolo nautico", "Fine\nnautico",
     end_text<&AlmanacDay::nautical>, end_file<&AlmanacDay::nautical>, false, false},
    {Id::astronomical_start, "Inizio crepuscolo astronomico", true, "Inizio crepuscolo astronomico",
     "Inizio\nastronomico", start_text<&AlmanacDay::astronomical>, start_file<&AlmanacDay::astronomical>, false, false},
    {Id::astronomical_end, "Fine crepuscolo astronomico", true, "Fine crepuscolo astronomico", "Fine\nastronomico",
     end_text<&AlmanacDay::astronomical>, end_file<&AlmanacDay::astronomical>, false, false},
    {Id::rise_azimuth, "Azimut alba (gradi da nord)", false, "Azimut alba", "Azimut\nalba", rise_azimuth_screen,
     rise_azimuth_file, false, false},
    {Id::set_azimuth, "Azimut tramonto (gradi da nord)", false, "Azimut tramonto", "Azimut\ntramonto",
     set_azimuth_screen, set_azimuth_file, false, false},
    {Id::noon_altitude, "Altezza a mezzogiorno (gradi)", false, "Altezza a mezzogiorno", "Altezza a\nmezzogiorno",
     noon_altitude_screen, noon_altitude_file, false, false},
    {Id::first_direct_sun, "Primo sole diretto", true, "Primo sole diretto", "Primo sole\ndiretto", first_direct_text,
     first_direct_file, false, true},
    {Id::last_direct_sun, "Ultimo sole diretto", true, "Ultimo sole diretto", "Ultimo sole\ndiretto", last_direct_text,
     last_direct_file, false, true},
    {Id::direct_sun_hours, "Ore di sole diretto (ore:minuti)", false, "Ore di sole diretto", "Ore di sole\ndiretto",
     direct_hours_text, direct_hours_text, false, true},
    {Id::julian_date, "Data (calendario giuliano)", false, "Data (calendario giuliano)", "Data\ngiuliana",
     julian_screen, julian_file, false, false, true},
};

std::string quoted(const std::string& s)
{
    std::string q = "\"";
    for (const char c : s) {
        // A quote inside a quoted field is written twice, so a"b becomes "a""b" and the reader
        // does not take it for the field's end.
        if (c == '"') q += '"';
        q += c;
    }
    return q + '"';
}

// A field as its own text in CSV: quoted when it holds the separator, a quote or a line end.
std::string csv_field(const std::string& s) { return s.find_first_of(";\"\r\n") == std::string::npos ? s : quoted(s); }

// With the decimal comma, as every other number the outputs write.
std::string coordinates_text(const AlmanacHeading& h)
{
    char text[96];
    std::snprintf(text, sizeof text, "latitudine %.4f N, longitudine %.4f E", static_cast<double>(h.latitude),
                  static_cast<double>(h.longitude));
    std::string out = text;
    // Replaces every point in the text, which works because the fixed words hold none: the only
    // ones are the two numbers' decimal points.
    std::replace(out.begin(), out.end(), '.', ',');
    return out;
}

// Sentences joined by a blank, those with nothing to say left out.
std::string sentences(std::initializer_list<std::string> parts)
{
    std::string text;
    for (const std::string& p : parts)
        if (!p.empty()) text.append(text.empty() ? "" : " ").append(p);
    return text;
}

std::string commune_text(const AlmanacHeading& h)
{
    // Without a province code the brackets go too, rather than standing empty.
    return h.province.empty() ? h.commune : h.commune + " (" + h.province + ")";
}

}  // namespace

const std::vector<AlmanacColumn>& almanac_column_table() { return kColumns; }

const AlmanacColumn& almanac_column(AlmanacColumnId id)
{
    // A linear search is enough for a table this small. Reaching the throw means an identifier was
    // added to the enum without its row, an error in the program and not in its input.
    for (const AlmanacColumn& c : kColumns)
        if (c.id == id) return c;
    throw std::logic_error("almanac column without a row");
}

std::vector<const AlmanacColumn*> almanac_columns_of(AlmanacOutput output, bool clock_time, bool direct_sun,
                                                     bool julian_dates)
{
    // The pointers lead into kColumns, which is constant and lives as long as the program, so
    // callers may keep them but must not delete them.
    std::vector<const AlmanacColumn*> out;
    for (const AlmanacColumn& c : kColumns) {
        if (c.clock_only && !clock_time) continue;
        if (c.direct_sun_only && !direct_sun) continue;
        if (c.julian_only && !julian_dates) continue;
        // Leaving out columns without a formatter for this output is what lets the callers call
        // c->screen or c->file without a null check. A caller must therefore use the formatter of
        // the output it asked for.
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

std::string almanac_screen_header(const AlmanacColumn& column, const std::string& basis)
{
    return column.screen_header ? std::string(column.screen_header) : almanac_header(column, basis);
}

bool almanac_has_julian_dates(const std::vector<AlmanacDay>& days)
{
    // Looks at the first day only, since the days are one year's table. An empty table has no
    // Julian dates.
    return !days.empty() && days.front().date.year < kFirstGregorianYear;
}

std::string day_text(const AlmanacDay& day)
{
    return std::string(kWeekdays[day.weekday]) + " " + two_digits(day.date.day) + "/" + two_digits(day.date.month);
}

std::string iso_date_text(const AlmanacDay& day)
{
    char text[24];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", day.date.year, day.date.month, day.date.day);
    return text;
}

std::string change_text(const AlmanacDay& day)
{
    if (!day.has_change) return {};
    // Minutes and seconds come from the absolute value and the sign from the original number.
    // Otherwise -7 would lose its sign in the zero minutes; it gives "-0:07", and 112 gives
    // "+1:52".
    const int s = std::abs(day.change_seconds);
    // Appended piece by piece: GCC 12 at -O3 warns falsely about a chain of string additions.
    std::string text(1, day.change_seconds < 0 ? '-' : '+');
    text.append(std::to_string(s / 60)).append(1, ':').append(two_digits(s % 60));
    return text;
}

std::string next_day_legend() { return "(+1): dopo la mezzanotte, del giorno dopo"; }

std::string almanac_basis(bool clock_time) { return clock_time ? "ora dell'orologio" : "ora solare UTC+1"; }

bool almanac_has_direct_sun(const std::vector<AlmanacDay>& days)
{
    // The first day speaks for the whole table, so known must be the same on all its days. If it
    // were mixed, the columns would be shown or left out by that first day alone.
    return !days.empty() && days.front().direct_sun.known;
}

const char* compass_point(double azimuth)
{
    // Static, so the returned pointer stays valid after the call.
    static const char* const kPoints[] = {"N", "NNE", "NE", "ENE", "E", "ESE", "SE", "SSE",
                                          "S", "SSO", "SO", "OSO", "O", "ONO", "NO", "NNO"};
    // Must come before the conversion to int below, which is undefined for a value that is not a
    // number or is infinite.
    if (!std::isfinite(azimuth)) return "";
    // Each point covers 22.5 degrees centred on its direction, so adding half of that makes north
    // run from 348.75 to 11.25. For 121.4 the sum is 132.65, which divided by 22.5 gives 5.9,
    // sector 5, ESE. The second fmod brings negative azimuths into the circle: -20 becomes 351.25
    // and then sector 15, NNO.
    const double sector = std::floor(std::fmod(std::fmod(azimuth + 11.25, 360.0) + 360.0, 360.0) / 22.5);
    // The clamp keeps the index inside the table even if a division just below 16 rounds up to it.
    return kPoints[std::clamp(static_cast<int>(sector), 0, 15)];
}

std::string degrees_text(double degrees)
{
    if (!std::isfinite(degrees)) return "--";
    // Rounding to whole tenths before the sign is chosen is what avoids "-0,0": -0.04 rounds to 0
    // tenths and has no minus, while -0.06 gives "-0,1".
    const long long tenths = std::llround(degrees * 10.0);
    std::string text = tenths < 0 ? "-" : "";
    // The digits are taken from the magnitude because the remainder of a negative number is
    // negative and would not give a digit.
    const long long magnitude = tenths < 0 ? -tenths : tenths;
    text.append(std::to_string(magnitude / 10)).append(1, ',').append(1, static_cast<char>('0' + magnitude % 10));
    return text;
}

// Metres over 100 are tenths of a kilometre, and floor drops the rest: 6290 m is 62.9 tenths, then
// 62, then "6,2". The tiny addition keeps an exact tenth from falling to the one below through
// rounding error. degrees_text only supplies the format, its own rounding having nothing left to
// change.
std::string kilometres_text(double metres) { return degrees_text(std::floor(metres / 100.0 + 1e-9) / 10.0); }

std::string azimuth_text(double azimuth)
{
    if (!std::isfinite(azimuth)) return "--";
    // The text and its compass point from the same rounded tenth, which 360 turns to 0.
    long long tenths = std::llround(std::fmod(std::fmod(azimuth, 360.0) + 360.0, 360.0) * 10.0);
    // 359.96 is 3599.6 tenths and rounds to 3600, a full turn, which must read as 0. Taking the
    // remainder before the rounding cannot catch this case.
    if (tenths >= 3600) tenths -= 3600;
    const double shown = static_cast<double>(tenths) / 10.0;
    return degrees_text(shown).append("\xC2\xB0 ").append(compass_point(shown));
}

namespace {

struct DirectionRun {
    int first, last;  // directions, last possibly past n for a run across north
};

// Each run of directions where at holds, one across north counted once; none when it holds for
// every direction or for none.
template <typename At>
std::vector<DirectionRun> direction_runs(int n, At at)
{
    // The remainder lets the callers count past n, so a run across north is walked as one rising
    // stretch of numbers.
    const auto holds = [&](int i) { return at(i % n); };
    int start = 0;
    while (start < n && holds(start)) ++start;  // a run that crosses north starts after it
    std::vector<DirectionRun> runs;
    // Every direction holds, so no run has a beginning. Callers that must say "every direction"
    // have to test for it before calling, as an empty result also means none.
    if (start == n) return runs;
    // One full turn from a direction that does not hold, so no run is cut at the start. With n = 8
    // and directions 7, 0 and 1 holding, start is 2, a run begins at 7 and ends at 9, and the
    // result is {7, 9}.
    for (int i = start + 1; i <= start + n; ++i) {
        // Only the first direction of a run gets past here: it holds and the one before it does
        // not. This keeps a run from being added once for each of its directions.
        if (!holds(i) || holds(i - 1)) continue;
        int end = i;
        while (end + 1 < i + n && holds(end + 1)) ++end;
        runs.push_back({i, end});
    }
    return runs;
}

// "135°–228°" for a run of directions, in whole degrees widened to take it all: a quarter degree's
// tenths would claim more than the ground says.
std::string run_text(const Horizon& h, DirectionRun run)
{
    const int n = h.directions();
    const auto whole = [](double degrees) {
        // The remainder turns an end rounded up to 360 into 0°, the same direction.
        return std::to_string(static_cast<long long>(degrees) % 360).append("\xC2\xB0");
    };
    // The start is rounded down and the end up: with sectors of a quarter degree, 135.25 to 227.75
    // becomes "135°–228°". The 1e-9 absorbs rounding error in the product, which could otherwise
    // widen an exact whole degree by one more. Both indices are reduced by n, since last may lie
    // past north.
    std::string text = whole(std::floor((run.first % n) * h.sector_deg() + 1e-9));
    const std::string last = whole(std::ceil((run.last % n) * h.sector_deg() - 1e-9));
    // A single direction on a whole degree has equal ends and is written once, "135°".
    if (last != text) text.append("\xE2\x80\x93").append(last);
    return text;
}

// "a, b e c".
std::string listed(const std::vector<std::string>& items)
{
    std::string text;
    // The first item has nothing before it, the last " e " and those between a comma. The test for
    // the first comes first, so a single item gets no " e ".
    for (std::size_t k = 0; k < items.size(); ++k)
        text.append(k == 0 ? "" : k + 1 == items.size() ? " e " : ", ").append(items[k]);
    return text;
}

// "verso 135°–228° (6,2–39,7 km)" for each run of directions the data reach less than wanted_m,
// one across north counted once; "in ogni direzione (…)" when none reaches it.
std::string short_directions(const Horizon& h, double wanted_m)
{
    const char* const dash = "\xE2\x80\x93";
    const int n = h.directions();
    // The remainder is needed because the loop over a run below goes up to run.last, which may be
    // past n.
    const auto reach = [&](int i) { return h.reach_m[static_cast<std::size_t>(i % n)]; };
    const auto span = [&](float least, float most) {
        std::string text = kilometres_text(least);
        // Compares the texts, not the distances: 6210 and 6290 m both read "6,2", so one figure is
        // written instead of a range from a number to itself.
        if (kilometres_text(most) != text) text.append(dash).append(kilometres_text(most));
        return text.append(" km");
    };
    // Has to come before direction_runs, which returns no runs when every direction is short. The
    // reaches must not be empty: all_of is true for an empty list, and minmax_element would then
    // give iterators that cannot be read. Both callers check this before they call.
    if (std::all_of(h.reach_m.begin(), h.reach_m.end(), [&](float r) { return r < wanted_m; })) {
        const auto [least, most] = std::minmax_element(h.reach_m.begin(), h.reach_m.end());
        return std::string("in ogni direzione (").append(span(*least, *most)).append(1, ')');
    }
    std::vector<std::string> runs;
    for (const DirectionRun run : direction_runs(n, [&](int i) { return reach(i) < wanted_m; })) {
        // Both start from the run's first direction, so a run of one direction has the same least
        // and most and span writes a single figure.
        float least = reach(run.first), most = least;
        for (int i = run.first; i <= run.last; ++i) {
            least = std::min(least, reach(i));
            most = std::max(most, reach(i));
        }
        runs.push_back(
            std::string("verso ").append(run_text(h, run)).append(" (").append(span(least, most)).append(1, ')'));
    }
    return listed(runs);
}

// "verso 120°–135°" for each run of directions whose highest ground the model filled in; "" for
// none, "in ogni direzione" for all.
std::string uncertain_directions(const Horizon& h)
{
    const int n = h.directions();
    // A list that does not match the number of directions, an empty one included, counts as no
    // uncertainty known. The check also keeps the index further down inside the list.
    if (h.uncertain.size() != static_cast<std::size_t>(n) ||
        std::none_of(h.uncertain.begin(), h.uncertain.end(), [](bool u) { return u; }))
        return {};
    // Tested first for the same reason as in short_directions: direction_runs gives nothing when
    // every direction holds, and the text would end after "verso".
    if (std::all_of(h.uncertain.begin(), h.uncertain.end(), [](bool u) { return u; })) return "in ogni direzione";
    std::vector<std::string> runs;
    for (const DirectionRun run : direction_runs(n, [&](int i) { return h.uncertain[static_cast<std::size_t>(i)]; }))
        runs.push_back(run_text(h, run));
    return std::string("verso ").append(listed(runs));
}

// A distance the program sets, in whole km when it is whole ("40"), else to a tenth.
std::string set_distance_text(double metres)
{
    const double km = metres / 1000.0, whole = std::round(km);
    // 40000 m gives "40" and 7500 m gives "7,5". The tolerance lets a distance with a tiny
    // rounding error still count as whole.
    return std::fabs(km - whole) < 1e-9 ? std::to_string(static_cast<long long>(whole)) : degrees_text(km);
}

}  // namespace

std::string horizon_source_text(const Horizon* horizon, bool from_user_files, bool commune)
{
    // The null test must stay first, as the others read through the pointer.
    if (!horizon || horizon->kind == HorizonKind::none || horizon->altitude_deg.empty())
        return std::string("orizzonte piatto: nessun dato del terreno per ")
            .append(commune ? "questo comune" : "questo luogo");
    // Appended piece by piece: GCC 12 at -O3 warns falsely about a chain of string additions.
    // The posts' spacing where it is known: 1 arc-second is about 30 m, 3 about 90 m.
    const int seconds = horizon->arc_seconds;
    std::string text =
        seconds == 1 || seconds == 3
            ? std::string("orizzonte dal modello del terreno SRTM, ").append(seconds == 1 ? "30" : "90").append(" m")
            : std::string("orizzonte dal modello del terreno (SRTM)");
    // The comma follows a stated spacing, "30 m, dai file dell'utente"; after the closing bracket
    // of "(SRTM)" a blank is enough.
    if (from_user_files) text.append(seconds == 1 || seconds == 3 ? ", dai file dell'utente" : " dai file dell'utente");
    // Without the reach of each direction there is nothing to say of it.
    if (horizon->kind == HorizonKind::partial && horizon->reach_m.size() == horizon->altitude_deg.size())
        text.append(" \xE2\x80\x93 orizzonte parziale: i dati arrivano a meno di ")
            .append(set_distance_text(horizon->max_distance_m))
            .append(" km ")
            .append(short_directions(*horizon, horizon->max_distance_m))
            .append("; l\xC3\xAC l'orizzonte vero pu\xC3\xB2 essere pi\xC3\xB9 alto");
    // Independent of the partial case above: one horizon can have both short and uncertain
    // directions, and then both notes follow one another.
    const std::string uncertain = uncertain_directions(*horizon);
    if (!uncertain.empty())
        text.append(" \xE2\x80\x93 orizzonte incerto ")
            .append(uncertain)
            .append(": il modello non ha misure sulla cresta");
    return text;
}

std::string horizon_too_short_text(const Horizon& horizon, double least_m, bool from_user_files, bool commune)
{
    // Without one reach for each altitude no direction can be named, so the general text for a
    // flat horizon is used. The test also gives short_directions the filled list it needs.
    if (horizon.reach_m.empty() || horizon.reach_m.size() != horizon.altitude_deg.size())
        return horizon_source_text(nullptr, false, commune);
    std::string text = "orizzonte piatto: i dati del terreno sono troppo pochi per ";
    text.append(commune ? "questo comune: " : "questo luogo: ");
    text.append(from_user_files ? "i file dell'utente arrivano" : "i dati arrivano")
        .append(" a meno di ")
        .append(set_distance_text(least_m))
        .append(" km ")
        .append(short_directions(horizon, least_m))
        .append(", e per un orizzonte servono almeno ")
        .append(set_distance_text(least_m))
        .append(" km in ogni direzione");
    return text;
}

std::vector<std::string> almanac_columns(const std::string& basis, bool clock_changes, bool direct_sun)
{
    std::vector<std::string> headers;
    // The Julian dates are left at their default, off, so this list and that of almanac_fields do
    // not have them. Both functions pick the columns through the same call, so the same two flags
    // must go to both or the headers and texts no longer match by position.
    for (const AlmanacColumn* c : almanac_columns_of(AlmanacOutput::screen, clock_changes, direct_sun))
        headers.push_back(almanac_header(*c, basis));
    return headers;
}

std::vector<std::string> almanac_fields(const AlmanacDay& d, bool clock_changes, bool direct_sun)
{
    std::vector<std::string> fields;
    for (const AlmanacColumn* c : almanac_columns_of(AlmanacOutput::screen, clock_changes, direct_sun))
        fields.push_back(c->screen(d));
    return fields;
}

std::vector<std::string> almanac_csv_heading(const AlmanacHeading& heading)
{
    const std::string basis = almanac_basis(heading.clock_time);
    std::string times = "Anno " + std::to_string(heading.year) + ", orari in " + basis;
    const std::string note = clock_time_note(heading.year, heading.clock_time);
    if (!note.empty()) times.append(". ").append(note);
    // The order of these four texts is the order of the CSV's first lines. Empty ones stay in the
    // list, since dropping one would move the table's header up a line.
    return {commune_text(heading) + ", " + coordinates_text(heading), times,
            sentences({year_accuracy_notice(heading.year), calendar_notice(heading.year)}), heading.horizon};
}

std::string csv_record(const std::vector<std::string>& fields)
{
    std::string out;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        // The separator goes before each field but the first, so an empty field still keeps its
        // place: "a", "" and "b" give a;;b.
        if (i) out += ';';
        out += csv_field(fields[i]);
    }
    return out + "\r\n";
}

// The byte-order mark is written here, so this text has to stand at the very start of the file and
// be used once in it.
std::string csv_heading_text(const AlmanacHeading& heading)
{
    // Quoted whole: one text cell each, whatever a spreadsheet makes of its numbers. Always the
    // same lines, one left empty when it has nothing to say, so that the header is always the
    // fifth line.
    std::string out = "\xEF\xBB\xBF";
    for (const std::string& text : almanac_csv_heading(heading)) out += quoted(text) + "\r\n";
    return out;
}

std::string almanac_csv(const std::vector<AlmanacDay>& days, const AlmanacHeading& heading)
{
    std::string out = csv_heading_text(heading);
    const std::string basis = almanac_basis(heading.clock_time);
    // The columns are chosen once, and both the header record and each day's record walk the same
    // list, so every cell falls under its own header.
    const auto columns = almanac_columns_of(AlmanacOutput::file, heading.clock_time, almanac_has_direct_sun(days),
                                            almanac_has_julian_dates(days));
    std::vector<std::string> fields;
    for (const AlmanacColumn* c : columns) fields.push_back(almanac_header(*c, basis));
    out += csv_record(fields);
    for (const AlmanacDay& d : days) {
        fields.clear();
        for (const AlmanacColumn* c : columns) fields.push_back(c->file(d));
        out += csv_record(fields);
    }
    return out;
}

std::string plain_heading_text(const AlmanacHeading& heading)
{
    // Unlike the CSV heading, this one leaves empty notices out, as no reader depends on the
    // number of its lines.
    std::string out =
        commune_text(heading) + ", anno " + std::to_string(heading.year) + "\n" + coordinates_text(heading) + "\n";
    for (const std::string& notice :
         {year_accuracy_notice(heading.year), calendar_notice(heading.year), heading.horizon})
        if (!notice.empty()) out += notice + "\n";
    return out;
}

// The number of columns is taken from top. bottom and every row must have the same number of
// fields: a shorter one would be read past its end here, and a longer one would read past the
// widths in line.
std::string aligned_columns(const std::vector<std::string>& top, const std::vector<std::string>& bottom,
                            const std::vector<std::vector<std::string>>& rows)
{
    std::vector<std::size_t> widths(top.size());
    for (std::size_t c = 0; c < top.size(); ++c) {
        widths[c] = std::max(width(top[c]), width(bottom[c]));
        for (const auto& r : rows) widths[c] = std::max(widths[c], width(r[c]));
    }
    std::string out;
    auto line = [&](const std::vector<std::string>& fields) {
        std::string l;
        for (std::size_t c = 0; c < fields.size(); ++c) {
            if (c) l += "  ";
            l += fields[c];
            // The column's width is the largest of all its cells, so the subtraction cannot go
            // below zero and wrap round. Padding counts characters through width, so accented
            // texts line up too.
            l.append(widths[c] - width(fields[c]), ' ');
        }
        // Cuts the padding after the last text. For a line of blanks only, find_last_not_of gives
        // npos, plus 1 is 0, and the whole line is erased; a lower heading with no second lines
        // comes out empty this way.
        l.erase(l.find_last_not_of(' ') + 1);
        out += l + "\n";
    };
    line(top);
    line(bottom);
    for (const auto& r : rows) line(r);
    return out;
}

std::string almanac_plain(const std::vector<AlmanacDay>& days, const AlmanacHeading& heading)
{
    const auto columns = almanac_columns_of(AlmanacOutput::screen, heading.clock_time, almanac_has_direct_sun(days),
                                            almanac_has_julian_dates(days));
    // Headings of up to two lines over aligned columns; the basis is said once, above.
    std::vector<std::string> top, bottom;
    for (const AlmanacColumn* c : columns) {
        const std::string name = c->text_name;
        const std::size_t cut = name.find('\n');
        top.push_back(name.substr(0, cut));
        // "Inizio\ncivile" puts "Inizio" above and "civile" below. A name without a cut is whole
        // in the upper line, as substr takes npos for the rest, and gets an empty text below so
        // that both lists keep one entry for each column.
        bottom.push_back(cut == std::string::npos ? std::string() : name.substr(cut + 1));
    }
    std::vector<std::vector<std::string>> rows;
    rows.reserve(days.size());
    bool next_days = false;
    for (const AlmanacDay& d : days) {
        std::vector<std::string>& r = rows.emplace_back();
        for (const AlmanacColumn* c : columns) {
            r.push_back(c->screen(d));
            // The mark is looked for in the finished cells, so the legend appears only when some
            // time of the table really carries it. This is why the rows are built before the
            // heading is written.
            next_days = next_days || r.back().find(kNextDayMark) != std::string::npos;
        }
    }
    std::string out = plain_heading_text(heading);
    out += "Orari in " + almanac_basis(heading.clock_time) +
           "; crepuscoli civile, nautico e astronomico: inizio e fine" +
           (next_days ? std::string("; ") + next_day_legend() : std::string()) + ".\n";
    const std::string note = clock_time_note(heading.year, heading.clock_time);
    if (!note.empty()) out += note + "\n";
    out += "\n";
    return out + aligned_columns(top, bottom, rows);
}

}  // namespace solmira
