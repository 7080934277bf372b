// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one lookup of a place's horizon, for the console and the year's window alike. The comune's
// own point is asked for under its row, so that its embedded horizon answers; any other point
// under a key of its own below -1, which no comune's embedded horizon has, so that the comune's
// horizon (that of another point) is never taken for it. A frazione or former comune gets the
// horizon embedded for its own point where there is one; else, as any other point, one from the
// tiles that cover it, or flat.

#include "data/place.h"
#include "terrain/source/horizon_source.h"

#include <map>
#include <optional>
#include <utility>

namespace solmira {

class PlaceHorizons {
public:
    explicit PlaceHorizons(HorizonSource& source) : source_(source) {}

    // The key the source is asked under and its horizon_ready answers with.
    int key(const Place& place);
    // As HorizonSource::request: at once, or nullopt and horizon_ready(key(place), ...) follows.
    std::optional<HorizonAnswer> request(const Place& place);

    HorizonSource& source() { return source_; }

private:
    HorizonSource& source_;
    std::map<std::pair<double, double>, int> point_keys_;  // by latitude and longitude
};

}  // namespace solmira
