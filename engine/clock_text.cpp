// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/clock_text.h"

#include "core/numeric.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

namespace solmira {
namespace {

// Appends a whole number with at least two digits; a negative one as '-' and two digits.
void append_two_digits(std::string& out, float whole)
{
    const float magnitude = std::fabs(whole);
    if (whole < 0.0f) out += '-';
    if (magnitude < 1e9f) {
        // Hot path (every calculation writes three times): no printf.
        auto v = static_cast<std::uint32_t>(magnitude);
        char digits[10];
        int n = 0;
        do {
            digits[n++] = static_cast<char>('0' + v % 10);
            v /= 10;
        } while (v != 0);
        if (n == 1) out += '0';
        while (n > 0) out += digits[--n];
        return;
    }
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.0f", static_cast<double>(magnitude));
    out += buf;
}

}  // namespace

std::string Ore_min(float tempo, std::string_view ampm)
{
    if (!std::isfinite(tempo))
        throw Failure(kFailureInvalidOperation, "Orario non numerico: impossibile scriverlo in ore e minuti");

    // Single-precision arithmetic throughout (SSE, FLT_EVAL_METHOD 0, no contraction).
    float hours = std::floor(tempo);
    float minutes = std::floor((tempo - hours) * 60.0f);
    const float minutes_as_hours = minutes / 60.0f;
    const float whole_part = hours + minutes_as_hours;
    const float remainder_seconds = (tempo - whole_part) * 3600.0f;
    const std::int16_t seconds = whole_to_int16(std::floor(remainder_seconds), "secondi");

    if (seconds > 30) {
        minutes = minutes + 1.0f;
        if (minutes == 60.0f) {
            minutes = 0.0f;
            hours = hours + 1.0f;
        }
    }
    std::string text;
    text.reserve(8 + ampm.size());
    append_two_digits(text, hours);
    text += ':';
    append_two_digits(text, minutes);
    text += ampm;
    return text;
}

std::string time_text(float hours, bool exists) { return exists ? Ore_min(hours, "") : std::string("--:--"); }

}  // namespace solmira
