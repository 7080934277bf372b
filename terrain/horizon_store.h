// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The horizons of many comuni in one compact resource, written by the generator and read by
// the program.
//
// All integers big-endian. Header: "SOLH", version (1 byte, 1), directions (2 bytes), full
// distance in units of 100 m (2 bytes), number of records (2 bytes). Each record: the comune's
// catalogue record number (2 bytes, 1-based), the ground's height in whole metres (2 bytes,
// signed), the altitudes as codes, a byte 1 for a partial horizon or 0 for a full one, and for a
// partial one the reach of every direction as codes.
// Altitude code = (altitude + 4 degrees) in quarter degrees, rounded to nearest (0-255: -4 to
// 59.75 degrees, beyond those ends clamped). Reach code = reach in units of 250 m, rounded down.
// Codes of a record's directions are packed in 4 bits a step: the first code whole in two
// nibbles (high first), then each a nibble holding its change from the one before plus 7 when
// that change is within +-7, else the nibble 15 and the code whole in two nibbles; the last byte
// padded with a zero nibble.

#include "terrain/horizon.h"

#include <string>
#include <string_view>
#include <vector>

namespace solmira {

struct StoredHorizon {
    int record = 0;  // the comune's catalogue record number, 1-based
    Horizon horizon;
};

constexpr double kStoredAltitudeStepDeg = 0.25;
constexpr double kStoredAltitudeLowestDeg = -4.0;
constexpr double kStoredReachStepM = 250.0;

// Only terrain and partial horizons are stored, in the order given; they must share their number
// of directions and full distance, and record numbers fit 16 bits.
std::string encode_horizons(const std::vector<StoredHorizon>& horizons);

// Every record, or a failure describing where the bytes stop making sense.
std::vector<StoredHorizon> decode_horizons(std::string_view bytes);

}  // namespace solmira
