// SPDX-License-Identifier: GPL-3.0-or-later
// The stored horizons' reader on any bytes; what it accepts must come back the same when written
// and read again.

#include "core/failure.h"
#include "terrain/horizon_store.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    try {
        const auto first = solmira::decode_horizons(std::string_view(reinterpret_cast<const char*>(data), size));
        const auto second = solmira::decode_horizons(solmira::encode_horizons(first));
        if (second.size() != first.size()) __builtin_trap();
        for (std::size_t k = 0; k < first.size(); ++k)
            if (second[k].horizon.altitude_deg != first[k].horizon.altitude_deg ||
                second[k].horizon.reach_m != first[k].horizon.reach_m || second[k].record != first[k].record ||
                second[k].point != first[k].point)
                __builtin_trap();
    } catch (const solmira::Failure&) {
    }
    return 0;
}
