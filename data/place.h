// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One place the almanac answers for, whatever it is: a comune's own point, one of its localities,
// a place the user saved or a point the user gave. Everything past the search takes this one
// value, so that a new kind of place needs no case of its own further on.

#include <optional>
#include <string>

namespace solmira {

enum class PlaceKind {
    commune,        // the comune's own point in the catalogue
    frazione,       // a frazione or another populated place of the comune
    former_seat,    // the seat of a former comune
    commune_point,  // another name of the comune's own point ("Seppiana")
    saved,          // a place the user saved under a name
    given,          // a point the user gave, typed or chosen
};

struct Place {
    std::string name;      // to show; the comune's full name for its own point, UTF-8
    int record = 0;        // the comune it lies in (or the nearest, for a point): catalogue record, its list row + 1
    std::string commune;   // that comune's full name
    std::string province;  // its province's code, "VB"
    double latitude = 0, longitude = 0;  // degrees north and east
    std::optional<int> height;           // of the ground, metres above the sea, when known
    PlaceKind kind = PlaceKind::commune;

    int row() const { return record - 1; }
    // Whether the point is the comune's own, the one its embedded horizon was computed for.
    bool is_commune_point() const { return kind == PlaceKind::commune || kind == PlaceKind::commune_point; }
    // Whether the comune is only the nearest one's point, not known to hold the place.
    bool commune_is_nearest() const { return kind == PlaceKind::saved || kind == PlaceKind::given; }
};

// The place as a heading names it: the comune's full name for its own point, else the place's
// name with its comune, "Viganella (Borgomezzavalle, VB)", or with the nearest comune for a
// point, "punto 46,0517 N 8,1937 E (vicino a Borgomezzavalle, VB)".
std::string place_title(const Place& place);

}  // namespace solmira
