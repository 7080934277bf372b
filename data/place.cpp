// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/place.h"

namespace solmira {

// Builds a heading: the commune's name alone, the place's name alone when no commune is known, or
// both with brackets.
std::string place_title(const Place& place)
{
    if (place.kind == PlaceKind::commune) return place.commune;
    if (place.commune.empty()) return place.name;
    return place.name + (place.commune_is_nearest() ? " (vicino a " : " (") + place.commune +
           (place.province.empty() ? "" : ", " + place.province) + ")";
}

}  // namespace solmira
