// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The web map address of a comune, built from the caption of lbl_localita.

#include <string>
#include <string_view>

namespace solmira {

// The caption without its last four characters (the province code with its parentheses); a
// caption shorter than four characters raises a Failure.
std::string map_commune_text(std::string_view caption);

// Base address + path + query with the comune text as its strLocation value: inserted as it
// is (no trimming), except that '&', '#', '%' and '+' are percent-encoded so that the query
// keeps its structure whatever the text holds.
std::string map_address(std::string_view base_address, std::string_view commune_text);

// The one setting: scheme and host of the map service, fixed when the program is built.
std::string_view map_base_address();

}  // namespace solmira
