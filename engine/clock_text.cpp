#include "engine/clock_text.h"

#include "data/numeric.h"

#include <cmath>
#include <cstdio>

namespace solmira {
namespace {

// A whole number with at least two digits; a negative one as '-' and at least two digits.
std::string two_digits(float whole)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s%02.0f", whole < 0.0f ? "-" : "", static_cast<double>(std::fabs(whole)));
    return buf;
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
    std::string text = two_digits(hours) + ":" + two_digits(minutes);
    text += ampm;
    return text;
}

}  // namespace solmira
