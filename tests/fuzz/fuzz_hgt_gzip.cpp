// SPDX-License-Identifier: GPL-3.0-or-later
// The reader of gzip-compressed tiles on any name and bytes, for the whole tile and for a part of
// it: whatever the stream holds, it is read as a tile or refused, never read past.

#include "core/failure.h"
#include "fuzz_input.h"
#include "terrain/hgt_tile.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto parts = solmira::fuzzing::split_input<2>(data, size);  // name, compressed bytes
    for (const solmira::TileArea area : {solmira::TileArea{}, solmira::TileArea{46.9, 47.0, 8.0, 8.1}}) {
        try {
            const solmira::HgtTile tile = solmira::HgtTile::from_gzip(parts[0], parts[1], area);
            const double lat = tile.corner().latitude + 0.95, lon = tile.corner().longitude + 0.05;
            if (tile.covers(lat, lon) && !(tile.height_at(lat, lon) >= -32768 && tile.height_at(lat, lon) <= 32767))
                __builtin_trap();
        } catch (const solmira::Failure&) {
        }
    }
    return 0;
}
