// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A point as people copy it from maps and GPS units: decimal degrees with a point or a comma,
// degrees and minutes, or degrees, minutes and seconds, with signs or N/S E/W (O) letters.

#include <optional>
#include <string>
#include <string_view>

namespace solmira {

// The box a point must lie in: the clock times are Italy's. It holds the whole country with a
// margin of some kilometres: Lampedusa and Lampione (35.49 N), the Vetta d'Italia (47.09 N),
// the Alps by Bardonecchia (6.63 E), Otranto (18.52 E), and so Campione, San Marino and the
// Vatican, which lie inside.
struct ItalyBox {
    static constexpr double kSouth = 35.0, kNorth = 47.5, kWest = 6.0, kEast = 19.0;
};

bool in_italy_box(double latitude, double longitude);

struct PointReading {
    std::optional<double> latitude, longitude;  // both set when read, degrees north and east
    std::string error;                          // else why not, as the user reads it (Italian, UTF-8)

    explicit operator bool() const { return latitude.has_value(); }
};

// Reads text (UTF-8) as a point; a point outside the box is refused with its own message.
PointReading read_point(std::string_view text);

// "46,0517 N 8,1937 E", as headings show a point.
std::string point_text(double latitude, double longitude);

}  // namespace solmira
