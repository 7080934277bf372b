// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The localities text: places that are not a comune's own point (frazioni, former comuni) with
// their own coordinates, and the other names of the comuni's own points, each with the comune it
// lies in.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace solmira {

enum class LocalityKind {
    place,          // a frazione or another populated place
    seat,           // the seat of a former comune (or another seat of the comune)
    commune_point,  // another name of the comune's own point: no coordinates of its own
};

struct Locality {
    int record = 0;    // the comune's record in the catalogue (1 the first; its list row + 1)
    std::string name;  // as written, UTF-8
    LocalityKind kind = LocalityKind::place;
    double latitude = 0, longitude = 0;  // degrees north and east; 0 for a comune point
    std::optional<int> height;           // metres above the sea, when known

    // Whether it has a point of its own; else its point is the comune's.
    bool has_point() const { return kind != LocalityKind::commune_point; }
};

// Every line "RECORD|NAME|LAT|LON|HEIGHT|KIND" (tools/gen_localities.py) of text, in its order.
// A record beyond records, or any line out of that form, is a failure naming the line: a damaged
// text is used not at all rather than in part.
std::vector<Locality> read_localities(std::string_view text, int records);

}  // namespace solmira
