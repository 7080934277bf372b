// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A year's almanac as text: aligned columns for reading, or CSV for spreadsheets (UTF-8 with a
// byte-order mark so that Windows spreadsheets read the accents, ';' between fields as Italian
// spreadsheets expect, CR LF line ends).

#include "engine/year_table.h"

#include <string>
#include <vector>

namespace solmira {

// "mer 01/01"
std::string day_text(const AlmanacDay& day);
// Signed minutes and seconds the day grew or shrank: "+1:52", "-0:07", "+0:00"; "" when there is
// none.
std::string change_text(const AlmanacDay& day);
// The name of the time shown: standard time or what the clocks showed.
std::string almanac_basis(bool clock_time);

// The column names; basis names the time shown ("ora solare UTC+1"). With clock_changes, a last
// column marks the days Italy's clocks changed.
std::vector<std::string> almanac_columns(const std::string& basis, bool clock_changes = false);
// One day's fields, in the columns' order.
std::vector<std::string> almanac_fields(const AlmanacDay& day, bool clock_changes = false);

std::string almanac_csv(const std::vector<AlmanacDay>& days, const std::string& basis, bool clock_changes = false);
// heading: the lines above the table (commune, coordinates, year).
std::string almanac_plain(const std::vector<AlmanacDay>& days, const std::string& heading, const std::string& basis,
                          bool clock_changes = false);

}  // namespace solmira
