// SPDX-License-Identifier: GPL-3.0-or-later
// The tile reader on any name and bytes, and a small horizon over whatever it accepted. The body's
// first byte chooses: even, the bytes are the file; odd, they are repeated to a whole 1201 x 1201
// tile, so that any pattern of heights and voids reaches the void filling.

#include "core/failure.h"
#include "fuzz_input.h"
#include "terrain/hgt_tile.h"
#include "terrain/horizon.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto parts = solmira::fuzzing::split_input<2>(data, size);  // name, body
    const std::string_view body = parts[1];
    std::string bytes;
    if (!body.empty() && (static_cast<unsigned char>(body[0]) & 1) && body.size() > 1) {
        const std::string_view pattern = body.substr(1);
        bytes.resize(1201u * 1201u * 2u);
        for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = pattern[i % pattern.size()];
    } else {
        bytes = std::string(body.empty() ? body : body.substr(1));
    }
    try {
        const solmira::HgtTile tile = solmira::HgtTile::from_bytes(parts[0], bytes);
        solmira::TileSet tiles;
        tiles.add(tile);
        const double lat = tile.corner().latitude + 0.5, lon = tile.corner().longitude + 0.5;
        solmira::HorizonSettings settings;
        settings.directions = 8;
        settings.rays_per_direction = 1;
        settings.max_distance_m = 3000;
        settings.min_covered_m = 1000;
        const solmira::Horizon h = solmira::compute_horizon(tiles, lat, lon, settings);
        for (const float a : h.altitude_deg)
            if (!(a >= -90.0f && a <= 90.0f)) __builtin_trap();
    } catch (const solmira::Failure&) {
    }
    return 0;
}
