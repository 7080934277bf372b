// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/places.h"

#include "catalogue/text_conversion.h"
#include "data/point_text.h"

#include <cmath>
#include <limits>

namespace solmira {

// Turns a list row, a locality or a bare point into one Place. The comune's reading is the base of
// the other two: they start from its record, full name and province, then put their own name and
// kind over it, and their own coordinates where they have them. A bare point first finds its
// comune by the nearest known point. Rows count from 0 while records and the module's table count
// from 1, so each crossing adds or takes away one.
Place PlaceMaker::commune(int row) const
{
    const std::string entry = program_text(communes_.entry(row));
    const std::size_t open = entry.rfind('(');
    const DatiPaese& point = module_.tab_paesi[row + 1];
    Place p;
    p.record = row + 1;
    p.commune = program_text(search_.full_name(row));
    p.name = p.commune;
    // Takes what stands between the last parenthesis and the entry's final character: in "ROMA
    // (RM)" open is 5 and the size 9, so two characters from 6, "RM".
    p.province = open == std::string::npos ? std::string() : entry.substr(open + 1, entry.size() - open - 2);
    p.latitude = point.lat;
    p.longitude = point.long_;
    return p;
}

Place PlaceMaker::locality(const Locality& l) const
{
    Place p = commune(l.record - 1);
    p.name = l.name;
    switch (l.kind) {
        case LocalityKind::place:
            p.kind = PlaceKind::frazione;
            break;
        case LocalityKind::seat:
            p.kind = PlaceKind::former_seat;
            break;
        case LocalityKind::commune_point:
            p.kind = PlaceKind::commune_point;
            break;
    }
    // Without a point of its own the locality keeps the comune's coordinates.
    if (l.has_point()) {
        p.latitude = l.latitude;
        p.longitude = l.longitude;
        p.height = l.height;
    }
    return p;
}

int PlaceMaker::nearest_row(double latitude, double longitude) const
{
    // Over a few kilometres the plane of the meridian's and the parallel's degrees will do.
    const double east_scale = std::cos(latitude * 3.14159265358979323846 / 180);
    int nearest = -1;
    double least = std::numeric_limits<double>::infinity();
    const auto consider = [&](int row, double lat, double lon) {
        const double north = lat - latitude, east = (lon - longitude) * east_scale;
        const double distance = north * north + east * east;
        // Strictly less, so on a tie the first seen stays: a comune's own point wins over a
        // locality's.
        if (distance < least) {
            least = distance;
            nearest = row;
        }
    };
    for (int row = 0; row < communes_.rowCount(); ++row)
        consider(row, module_.tab_paesi[row + 1].lat, module_.tab_paesi[row + 1].long_);
    // The frazioni and former comuni too, each in its own comune: a point by Lido di Ostia is
    // nearer to Fiumicino's point than to Roma's, but lies in Roma.
    for (const Locality& l : search_.localities())
        if (l.has_point() && l.record >= 1 && l.record <= communes_.rowCount())
            consider(l.record - 1, l.latitude, l.longitude);
    return nearest;
}

Place PlaceMaker::point(double latitude, double longitude, const std::string& name, PlaceKind kind) const
{
    const int row = nearest_row(latitude, longitude);
    // An empty catalogue gives row -1, and then a default Place takes the name and the point.
    Place p = row >= 0 ? commune(row) : Place{};
    p.name = name.empty() ? "punto " + point_text(latitude, longitude) : name;
    p.kind = kind;
    p.latitude = latitude;
    p.longitude = longitude;
    return p;
}

}  // namespace solmira
