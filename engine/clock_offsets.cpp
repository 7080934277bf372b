// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/clock_offsets.h"

#include "core/failure.h"
#include "data/reading.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace solmira {
namespace {

[[noreturn]] void malformed(std::string_view why, std::string_view quoted = {})
{
    // Appended piece by piece: GCC 12 at -O3 warns falsely about a chain of string additions.
    std::string text = "Tabella degli orari italiani danneggiata: ";
    text.append(why);
    if (!quoted.empty()) text.append(" \"").append(quoted).append("\"");
    throw Failure(kFailureTypeMismatch, text);
}

// Offsets and the pieces of a rule are small; instants stay within a range whose arithmetic
// (adding an offset, counting days) cannot overflow.
constexpr std::int64_t kLargestOffset = 7 * 86400;
constexpr std::int64_t kLargestInstant = std::int64_t{1} << 48;

// A decimal integer of at most `largest` in magnitude: a longer run of digits is a clear failure,
// never a wrapped value.
std::int64_t whole(std::string_view s, std::int64_t largest)
{
    if (s.empty()) malformed("numero mancante");
    std::int64_t v = 0;
    std::size_t i = 0;
    const bool negative = s[0] == '-';
    if (negative || s[0] == '+') i = 1;
    if (i == s.size()) malformed("numero mancante");
    for (; i < s.size(); ++i) {
        if (s[i] < '0' || s[i] > '9') malformed("non e' un numero:", s);
        v = v * 10 + (s[i] - '0');
        if (v > largest) {
            std::string text = "Tabella degli orari italiani danneggiata: numero troppo grande \"";
            text.append(s.substr(0, 40)).append(s.size() > 40 ? "...\"" : "\"");
            throw Failure(kFailureOverflow, text);
        }
    }
    return negative ? -v : v;
}

// A POSIX TZ string's pieces, read from the left.
class RuleReader {
public:
    explicit RuleReader(std::string_view s) : s_(s) {}
    bool done() const { return at_ >= s_.size(); }
    bool take(char c)
    {
        if (at_ < s_.size() && s_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }
    void name()
    {
        if (take('<')) {
            while (at_ < s_.size() && s_[at_] != '>') ++at_;
            if (!take('>')) malformed("nome di fuso non chiuso");
            return;
        }
        const std::size_t from = at_;
        while (at_ < s_.size() && std::isalpha(static_cast<unsigned char>(s_[at_]))) ++at_;
        if (at_ - from < 3) malformed("nome di fuso troppo corto");
    }
    bool at_time() const
    {
        return at_ < s_.size() &&
               (s_[at_] == '+' || s_[at_] == '-' || std::isdigit(static_cast<unsigned char>(s_[at_])));
    }
    // [+-]hh[:mm[:ss]] in seconds.
    int time()
    {
        int sign = 1;
        if (take('-'))
            sign = -1;
        else
            take('+');
        int seconds = 0, scale = 3600;
        for (int part = 0; part < 3 && scale >= 1; ++part, scale /= 60) {
            if (part > 0 && !take(':')) break;
            // Hours up to 167 as the rule's syntax allows, minutes and seconds below 60.
            seconds += static_cast<int>(number(part == 0 ? 167 : 59)) * scale;
        }
        return sign * seconds;
    }
    std::int64_t number(std::int64_t largest = 99)
    {
        const std::size_t from = at_;
        while (at_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[at_]))) ++at_;
        return whole(s_.substr(from, at_ - from), largest);
    }

private:
    std::string_view s_;
    std::size_t at_ = 0;
};

}  // namespace

ClockOffsets::ClockOffsets(std::string_view text)
{
    const std::vector<std::string_view> lines = cut_views(text, '\n');
    if (lines.empty() || lines[0].empty()) malformed("testo vuoto");
    first_ = static_cast<int>(whole(lines[0], kLargestOffset));
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        if (line.empty()) continue;
        if (line.substr(0, 5) == "RULE ") {
            RuleReader r(line.substr(5));
            r.name();
            standard_ = -r.time();
            if (r.done()) continue;  // no daylight saving time
            r.name();
            daylight_ = r.at_time() ? -r.time() : standard_ + 3600;
            for (RuleDate* d : {&start_, &end_}) {
                if (!r.take(',') || !r.take('M')) malformed("regola non del tipo Mm.s.g");
                d->month = static_cast<int>(r.number());
                if (!r.take('.')) malformed("regola incompleta");
                d->week = static_cast<int>(r.number());
                if (!r.take('.')) malformed("regola incompleta");
                d->weekday = static_cast<int>(r.number());
                if (d->month < 1 || d->month > 12 || d->week < 1 || d->week > 5 || d->weekday > 6)
                    malformed("regola fuori intervallo");
                d->seconds = r.take('/') ? r.time() : 7200;
            }
            has_rule_ = true;
            continue;
        }
        const std::size_t blank = line.find(' ');
        if (blank == std::string_view::npos) malformed("riga senza orario:", line);
        transitions_.emplace_back(whole(line.substr(0, blank), kLargestInstant),
                                  static_cast<int>(whole(line.substr(blank + 1), kLargestOffset)));
    }
    if (!std::is_sorted(transitions_.begin(), transitions_.end())) malformed("transizioni non in ordine");
}

std::int64_t ClockOffsets::rule_instant(int year, const RuleDate& when, int offset) const
{
    // The week-th weekday of the month (the last for week 5), at its local time, as UTC.
    CalendarDate d{year, when.month, 1};
    const int first_weekday = (weekday(d) + 1) % 7;  // 0 Sunday, as the rule counts
    int day = 1 + (when.weekday - first_weekday + 7) % 7 + (when.week - 1) * 7;
    while (day > days_in_month(year, when.month)) day -= 7;
    d.day = day;
    return days_since_epoch(d) * 86400 + when.seconds - offset;
}

std::int64_t ClockOffsets::first_transition() const
{
    return transitions_.empty() ? INT64_MIN : transitions_.front().first;
}

int ClockOffsets::offset_at(std::int64_t unix_time) const
{
    if (transitions_.empty() || unix_time < transitions_.front().first) {
        if (transitions_.empty() && has_rule_) return standard_;
        return first_;
    }
    if (unix_time < transitions_.back().first || !has_rule_) {
        const auto it =
            std::upper_bound(transitions_.begin(), transitions_.end(), std::make_pair(unix_time, INT32_MAX));
        return std::prev(it)->second;
    }
    // After the last transition the zone's rule holds. The year is that of standard time.
    std::int64_t days = (unix_time + standard_) / 86400;
    if ((unix_time + standard_) % 86400 < 0) --days;
    const int year = year_of_day(days);
    const std::int64_t start = rule_instant(year, start_, standard_);
    const std::int64_t end = rule_instant(year, end_, daylight_);
    return unix_time >= start && unix_time < end ? daylight_ : standard_;
}

}  // namespace solmira
