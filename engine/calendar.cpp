// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/calendar.h"

#include "core/numeric.h"

#include <cmath>

namespace solmira {
namespace {

// Days since 1 March of year 0 of the proleptic Gregorian calendar, counted in 400-year eras
// so that years before 0 count too (H. Hinnant's days from civil).
std::int64_t serial_day(const CalendarDate& d)
{
    const std::int64_t y = d.month <= 2 ? d.year - 1 : d.year;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t year_of_era = y - era * 400;
    const std::int64_t m = d.month <= 2 ? d.month + 9 : d.month - 3;
    return era * 146097 + year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + (153 * m + 2) / 5 + d.day - 1;
}

constexpr std::int64_t kEpochSerialDay = 719468;  // 1 January 1970

[[noreturn]] void bad_date(std::string_view text, const std::string& why)
{
    throw Failure(kFailureBadDate, "Data \"" + std::string(text) + "\" non valida: " + why);
}

// One run of decimal digits ending at '/' or at the end; returns its length.
std::size_t digit_run(std::string_view text, std::size_t from)
{
    std::size_t i = from;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    return i - from;
}

int value_of(std::string_view digits)
{
    int v = 0;
    for (char c : digits) v = v * 10 + (c - '0');
    return v;
}

}  // namespace

bool is_leap_year(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int days_in_month(int y, int m)
{
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && is_leap_year(y) ? 29 : kDays[m - 1];
}

CalendarDate next_day(CalendarDate d)
{
    if (d.day < days_in_month(d.year, d.month)) {
        ++d.day;
    } else {
        d.day = 1;
        if (++d.month > 12) {
            d.month = 1;
            ++d.year;
        }
    }
    return d;
}

int weekday(const CalendarDate& date)
{
    // Serial day 0 (1 March of year 0) was a Wednesday.
    const std::int64_t r = (serial_day(date) + 2) % 7;
    return static_cast<int>(r < 0 ? r + 7 : r);
}

std::int64_t days_since_epoch(const CalendarDate& date) { return serial_day(date) - kEpochSerialDay; }

int year_of_day(std::int64_t days_since_epoch)
{
    // The inverse of serial_day, as far as the year (H. Hinnant's civil from days).
    const std::int64_t z = days_since_epoch + kEpochSerialDay;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t day_of_era = z - era * 146097;
    const std::int64_t year_of_era = (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
    const std::int64_t day_of_year = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
    const std::int64_t m = (5 * day_of_year + 2) / 153;  // 0 for March
    return static_cast<int>(year_of_era + era * 400 + (m >= 10 ? 1 : 0));
}

CalendarDate read_date(std::string_view text)
{
    std::string_view parts[3];
    std::size_t pos = 0;
    for (int i = 0; i < 3; ++i) {
        const std::size_t n = digit_run(text, pos);
        const bool at_end = pos + n == text.size();
        const bool at_slash = !at_end && text[pos + n] == '/';
        if (n == 0) {
            static const char* const kNames[] = {"manca il giorno", "manca il mese", "manca l'anno"};
            if (at_end || at_slash) bad_date(text, kNames[i]);
            bad_date(text, "sono ammesse solo cifre");
        }
        if ((i < 2 && !at_slash) || (i == 2 && !at_end))
            bad_date(text, at_end ? "la data va scritta giorno/mese/anno" : "sono ammesse solo cifre e \"/\"");
        parts[i] = text.substr(pos, n);
        pos += n + 1;
    }
    if (parts[0].size() > 2) bad_date(text, "il giorno ha al massimo due cifre");
    if (parts[1].size() > 2) bad_date(text, "il mese ha al massimo due cifre");
    if (parts[2].size() > 4) bad_date(text, "l'anno ha al massimo quattro cifre");

    CalendarDate d{value_of(parts[2]), value_of(parts[1]), value_of(parts[0])};
    if (parts[2].size() <= 2) {
        d.year += d.year < 30 ? 2000 : 1900;
    } else if (d.year < 100) {
        bad_date(text, "l'anno deve essere compreso tra 100 e 9999");
    }
    if (d.month < 1 || d.month > 12) bad_date(text, "il mese deve essere compreso tra 1 e 12");
    if (d.day < 1 || d.day > days_in_month(d.year, d.month))
        bad_date(text, "il giorno " + std::to_string(d.day) + " non esiste nel mese " + std::to_string(d.month) +
                           " dell'anno " + std::to_string(d.year));
    return d;
}

CalendarDate date_from_fields(std::string_view day, std::string_view month, std::string_view year)
{
    std::string joined;
    joined.reserve(day.size() + month.size() + year.size() + 2);
    joined.append(day).append("/").append(month).append("/").append(year);
    return read_date(joined);
}

double Julian(const CalendarDate& InDate)
{
    // The first day of the year is read through the same date reading as the fields' text.
    const std::string first_text = "01/01/" + std::to_string(InDate.year);
    const CalendarDate first = read_date(first_text);
    // A year below 100 would be read through the two-digit window as another year.
    if (first.year != InDate.year)
        bad_date(first_text, "l'anno " + std::to_string(InDate.year) + " e' fuori dall'intervallo 100-9999");
    return std::floor(static_cast<double>(serial_day(InDate) - serial_day(first)));
}

CalendarDate julian_calendar_date(const CalendarDate& gregorian)
{
    // Through the Julian day number (E. G. Richards' algorithm for the Julian calendar).
    constexpr std::int64_t kEpochJulianDayNumber = 2440588;  // 1 January 1970
    const std::int64_t c = days_since_epoch(gregorian) + kEpochJulianDayNumber + 32082;
    const std::int64_t d = (4 * c + 3) / 1461;
    const std::int64_t e = c - 1461 * d / 4;
    const std::int64_t m = (5 * e + 2) / 153;
    return {static_cast<int>(d - 4800 + m / 10), static_cast<int>(m + 3 - 12 * (m / 10)),
            static_cast<int>(e - (153 * m + 2) / 5 + 1)};
}

std::int16_t day_number(const CalendarDate& date) { return whole_to_int16(Julian(date) + 1.0, "numero del giorno"); }

}  // namespace solmira
