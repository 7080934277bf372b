// SPDX-License-Identifier: GPL-3.0-or-later
// The date from the three field texts, on any bytes in each of the three.

#include "core/failure.h"
#include "engine/calendar.h"
#include "fuzz_input.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The day, month and year texts.
    const auto parts = solmira::fuzzing::split_input<3>(data, size);
    try {
        const solmira::CalendarDate d = solmira::date_from_fields(parts[0], parts[1], parts[2]);
        const std::int16_t n = solmira::day_number(d);
        if (n < 1 || n > 366) __builtin_trap();
    } catch (const solmira::Failure&) {
    }
    return 0;
}
