// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The horizons of many comuni and localities in one compact resource, written by the generator
// and read by the program.
//
// All integers big-endian. Header: "SOLH", version (1 byte, 2), directions (2 bytes), full
// distance in units of 100 m (2 bytes), number of comune records (2 bytes); the comune records;
// then the number of locality records (2 bytes) and the locality records.
// A comune record: the comune's catalogue record number (2 bytes, 1-based), then its horizon.
// A locality record: its point, latitude then longitude in millionths of a degree (4 bytes each,
// signed), in increasing order of latitude, then of longitude, no point twice; then its horizon.
// A horizon: the ground's height in whole metres (2 bytes, signed), the altitudes as codes, a
// byte 1 for a partial horizon or 0 for a full one, and for a partial one the reach of every
// direction as codes.
// Altitude code = (altitude + 4 degrees) in quarter degrees, rounded to nearest (0-255: -4 to
// 59.75 degrees, beyond those ends clamped). Reach code = reach in units of 250 m, rounded down.
// Codes of a record's directions are packed in 4 bits a step: the first code whole in two
// nibbles (high first), then each a nibble holding its change from the one before plus 7 when
// that change is within +-7, else the nibble 15 and the code whole in two nibbles; the last byte
// padded with a zero nibble.

#include "terrain/horizon.h"

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace solmira {

// A locality's own point to the millionth of a degree, as the localities text writes it: the key
// of its stored horizon, which stays the same whatever else the list gains or loses.
struct StoredPoint {
    std::int32_t latitude_e6 = 0, longitude_e6 = 0;
    auto operator<=>(const StoredPoint&) const = default;
};

// The key of a point, to the nearest millionth of a degree; nullopt for one off the globe.
std::optional<StoredPoint> stored_point(double latitude, double longitude);

struct StoredHorizon {
    int record = 0;  // the comune's catalogue record number, 1-based; 0 for a locality's
    Horizon horizon;
    std::optional<StoredPoint> point = std::nullopt;  // a locality's; none for a comune's own point
};

constexpr double kStoredAltitudeStepDeg = 0.25;
constexpr double kStoredAltitudeLowestDeg = -4.0;
constexpr double kStoredReachStepM = 250.0;

// Only terrain and partial horizons are stored: the comuni's in the order given, then the
// localities' by their points. They must share their number of directions and full distance,
// record numbers fit 16 bits and no two localities share a point.
std::string encode_horizons(const std::vector<StoredHorizon>& horizons);

// Every record, the comuni's then the localities', or a failure describing where the bytes stop
// making sense.
std::vector<StoredHorizon> decode_horizons(std::string_view bytes);

}  // namespace solmira
