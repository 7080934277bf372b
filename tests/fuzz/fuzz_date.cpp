// The date from the three field texts, on any bytes in each of the three.

#include "engine/calendar.h"
#include "ui/failure.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Three texts separated by the byte 0xFF (which no field text can hold).
    std::string_view in(reinterpret_cast<const char*>(data), size);
    std::string_view parts[3];
    for (int i = 0; i < 2; ++i) {
        const std::size_t at = in.find('\xff');
        parts[i] = in.substr(0, at);
        in = at == std::string_view::npos ? std::string_view() : in.substr(at + 1);
    }
    parts[2] = in;
    try {
        const solmira::CalendarDate d = solmira::date_from_fields(parts[0], parts[1], parts[2]);
        const std::int16_t n = solmira::day_number(d);
        if (n < 1 || n > 366) __builtin_trap();
    } catch (const solmira::Failure&) {
    }
    return 0;
}
