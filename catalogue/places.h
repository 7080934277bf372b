// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The places the search and the user give, made into the one value the almanac takes.

#include "catalogue/commune_model.h"
#include "catalogue/commune_search.h"
#include "catalogue/saved_places.h"
#include "catalogue/text_conversion.h"
#include "data/localities.h"
#include "data/module1.h"
#include "data/place.h"

#include <string>

namespace solmira {

class PlaceMaker {
public:
    PlaceMaker(const CommuneModel& communes, CommuneSearch& search, const Module1& module)
        : communes_(communes), search_(search), module_(module)
    {
    }

    // The comune's own point, of list row row.
    Place commune(int row) const;
    // A locality: its own point, or the comune's for another name of the comune's point.
    Place locality(const Locality& locality) const;
    // A point the user gave, named name ("" for none). The catalogue knows no borders: the comune
    // it is put in is that of the nearest point of a comune or of a locality.
    Place point(double latitude, double longitude, const std::string& name, PlaceKind kind = PlaceKind::given) const;
    // A place the user saved: its point, in the nearest comune.
    Place saved(const SavedPlace& place) const
    {
        return point(place.latitude, place.longitude, program_text(place.name), PlaceKind::saved);
    }
    // The list row of the comune of the nearest point, its own or a locality's.
    int nearest_row(double latitude, double longitude) const;

private:
    const CommuneModel& communes_;
    CommuneSearch& search_;
    const Module1& module_;
};

}  // namespace solmira
