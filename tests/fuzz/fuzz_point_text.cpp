// SPDX-License-Identifier: GPL-3.0-or-later
// The reading of a typed point on any bytes: a point inside Italy's box, or a message.

#include "data/point_text.h"

#include <cmath>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const solmira::PointReading r = solmira::read_point(std::string_view(reinterpret_cast<const char*>(data), size));
    if (r.latitude.has_value() != r.longitude.has_value()) __builtin_trap();
    if (r) {
        if (!r.error.empty() || !std::isfinite(*r.latitude) || !std::isfinite(*r.longitude)) __builtin_trap();
        if (!solmira::in_italy_box(*r.latitude, *r.longitude)) __builtin_trap();
    } else if (r.error.empty()) {
        __builtin_trap();
    }
    return 0;
}
