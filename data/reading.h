// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading rules shared by the day table, the catalogue and the date fields.

#include <string>
#include <string_view>
#include <vector>

namespace solmira {

// Cuts at every occurrence of sep: n separators give n + 1 pieces, the text after the last one
// included even when empty. An empty text gives no pieces at all.
std::vector<std::string> cut(std::string_view text, char sep);

// The same pieces as views into text, for cutting a piece that stays alive meanwhile.
std::vector<std::string_view> cut_views(std::string_view text, char sep);

// Leading blanks skipped, an optional sign, then digits with at most one '.', read up to the
// first character that cannot continue the number, whatever the locale says. No number reads
// as 0. A value beyond double range is an overflow failure.
double lenient_number(std::string_view text);

// Blanks (only ' ') removed from both ends.
std::string_view trim_blanks(std::string_view text);

}  // namespace solmira
