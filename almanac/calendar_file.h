// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The year's principal phases of the Moon, and if asked the Sun's risings and settings at a
// place, as an iCalendar file (RFC 5545) that phones and desktop calendars import: one event
// each at its instant in UTC, with a UID made from what it is and when, so that importing the
// same year again replaces the events rather than doubling them.

#include "almanac/year_table.h"
#include "sky/moon.h"

#include <string>
#include <vector>

namespace solmira {

struct CalendarFileOptions {
    std::string place;  // "Roma (RM)": the events' location, and the name of the Sun's events
    int year = 0;
    const std::vector<AlmanacDay>* sun_days = nullptr;  // standard-time days: adds the risings and settings
};

std::string calendar_file(const std::vector<MoonDay>& moon_days, const CalendarFileOptions& options);

}  // namespace solmira
