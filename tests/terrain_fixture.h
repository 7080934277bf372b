// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Elevation tiles made in the test: the bytes of a 1201 x 1201 tile from a height per post.

#include "terrain/hgt_tile.h"

#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>

namespace solmira::testing {

constexpr int kSide = 1201;
constexpr double kPostDeg = 1.0 / (kSide - 1);

// Big-endian bytes of a tile whose post (row from the north, column from the west) is
// height(row, column).
template <typename Height>
std::string tile_bytes(Height height, int side = kSide)
{
    std::string bytes(static_cast<std::size_t>(side) * static_cast<std::size_t>(side) * 2, '\0');
    std::size_t at = 0;
    for (int r = 0; r < side; ++r)
        for (int c = 0; c < side; ++c) {
            const auto v = static_cast<std::uint16_t>(static_cast<std::int16_t>(height(r, c)));
            bytes[at++] = static_cast<char>(v >> 8);
            bytes[at++] = static_cast<char>(v & 0xFF);
        }
    return bytes;
}

template <typename Height>
HgtTile make_tile(const std::string& name, Height height)
{
    return HgtTile::from_bytes(name, tile_bytes(height));
}

inline HgtTile flat_tile(const std::string& name, int height_m = 0)
{
    return make_tile(name, [=](int, int) { return height_m; });
}

// Metres along the ground per degree of latitude on the sphere the horizon uses.
constexpr double kMetresPerDegree = 6371000.0 * std::numbers::pi / 180.0;

}  // namespace solmira::testing
