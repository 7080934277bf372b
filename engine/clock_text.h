// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace solmira {

// Decimal hours to "HH:MM" followed by ampm. Every step is rounded to single precision; a
// remainder of 31 whole seconds or more rounds the minute up, and 24:00 does not wrap.
std::string Ore_min(float tempo, std::string_view ampm);

// A time as the window shows it: Ore_min's "HH:MM", or "--:--" where there is none.
std::string time_text(float hours, bool exists = true);

}  // namespace solmira
