// The lenient number reading on any text.

#include "data/reading.h"
#include "ui/failure.h"

#include <cmath>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    try {
        const double v = solmira::lenient_number(std::string_view(reinterpret_cast<const char*>(data), size));
        if (!std::isfinite(v)) __builtin_trap();
    } catch (const solmira::Failure&) {
    }
    return 0;
}
