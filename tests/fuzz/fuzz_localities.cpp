// SPDX-License-Identifier: GPL-3.0-or-later
// The localities' reader on any bytes: it fails with the program's failure or gives localities
// that keep its promises.

#include "core/failure.h"
#include "data/localities.h"

#include <cmath>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    constexpr int kRecords = 7896;
    try {
        for (const solmira::Locality& l :
             solmira::read_localities(std::string_view(reinterpret_cast<const char*>(data), size), kRecords)) {
            if (l.record < 1 || l.record > kRecords || l.name.empty()) __builtin_trap();
            if (l.name.find_first_of("|\n") != std::string::npos) __builtin_trap();
            if (!(std::fabs(l.latitude) <= 90) || !(std::fabs(l.longitude) <= 180)) __builtin_trap();
            if (!l.has_point() && (l.latitude != 0 || l.longitude != 0 || l.height)) __builtin_trap();
            if (l.height && (*l.height < -9999 || *l.height > 9999)) __builtin_trap();
        }
    } catch (const solmira::Failure&) {
    }
    return 0;
}
