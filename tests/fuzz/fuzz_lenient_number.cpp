// SPDX-License-Identifier: GPL-3.0-or-later
// The lenient number reading on any text: a number or the overflow failure, and always the
// double that from_chars gives for the same characters (the fast path must agree bit for bit).

#include "core/failure.h"
#include "data/reading.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace {

// The reading rule done the plain way.
bool reference(std::string_view t, double& out)
{
    std::size_t i = 0;
    while (i < t.size() && t[i] == ' ') ++i;
    bool negative = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
    const std::size_t first = i;
    bool point = false, digit = false;
    for (; i < t.size(); ++i) {
        if (t[i] >= '0' && t[i] <= '9')
            digit = true;
        else if (t[i] == '.' && !point)
            point = true;
        else
            break;
    }
    out = 0.0;
    if (!digit) return true;
    const auto r = std::from_chars(t.data() + first, t.data() + i, out, std::chars_format::fixed);
    if (r.ec == std::errc::result_out_of_range) return false;  // overflow or underflow: not compared
    if (negative) out = -out;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    double want = 0.0;
    const bool comparable = reference(text, want);
    try {
        const double v = solmira::lenient_number(text);
        if (!std::isfinite(v)) __builtin_trap();
        if (comparable && std::memcmp(&v, &want, sizeof v) != 0) __builtin_trap();
    } catch (const solmira::Failure&) {
        if (comparable) __builtin_trap();
    }
    return 0;
}
