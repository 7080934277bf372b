// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What Italy's clocks showed, as an offset from UTC, at any instant: the tz database's zone
// Europe/Rome (its transitions, then its rule), from the generated text ORE. Windows' own zone
// data lacks Italy's history, so the program carries it.

#include "engine/calendar.h"

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

namespace solmira {

class ClockOffsets {
public:
    // Reads ORE; a malformed text raises a Failure.
    explicit ClockOffsets(std::string_view text);

    // Seconds east of UTC at unix_time.
    int offset_at(std::int64_t unix_time) const;

    // The first transition's instant (in Italy's data the start of Rome mean time, 12 December
    // 1866); the lowest instant when there is none.
    std::int64_t first_transition() const;

private:
    struct RuleDate {
        int month = 0, week = 0, weekday = 0;  // Mm.w.d: week 5 is the last
        int seconds = 7200;                    // local time of the change
    };
    std::int64_t rule_instant(int year, const RuleDate& when, int offset) const;

    int first_ = 0;
    std::vector<std::pair<std::int64_t, int>> transitions_;
    bool has_rule_ = false;
    int standard_ = 0, daylight_ = 0;
    RuleDate start_, end_;
};

}  // namespace solmira
