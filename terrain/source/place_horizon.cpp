// SPDX-License-Identifier: GPL-3.0-or-later
#include "terrain/source/place_horizon.h"

namespace solmira {

int PlaceHorizons::key(const Place& place)
{
    if (place.is_commune_point() && place.record > 0) return place.row();
    const auto [at, added] =
        point_keys_.try_emplace({place.latitude, place.longitude}, -2 - static_cast<int>(point_keys_.size()));
    return at->second;
}

std::optional<HorizonAnswer> PlaceHorizons::request(const Place& place)
{
    // A frazione or former comune has its point from the localities text, the same point its
    // embedded horizon was made for; a point given or saved is computed, whatever it matches.
    if (place.kind == PlaceKind::frazione || place.kind == PlaceKind::former_seat)
        return source_.request_locality(key(place), place.latitude, place.longitude);
    return source_.request(key(place), place.latitude, place.longitude);
}

}  // namespace solmira
