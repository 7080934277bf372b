// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Checked arithmetic shared by the loader and the engine: 16-bit counters and indices, and the
// floating-point exceptions (invalid operation, division by zero, overflow) raised as failures.

#include "core/failure.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

// Singles must be rounded to single after every operation (SSE arithmetic, not x87).
static_assert(FLT_EVAL_METHOD == 0, "float arithmetic must not use excess precision");

namespace solmira {

[[noreturn]] inline void raise_overflow(const std::string& what)
{
    throw Failure(kFailureOverflow, "Overflow: " + what);
}

// A 16-bit signed result, or an overflow failure.
inline std::int16_t to_int16(std::int32_t v, const char* what)
{
    if (v < std::numeric_limits<std::int16_t>::min() || v > std::numeric_limits<std::int16_t>::max())
        raise_overflow(std::string(what) + " (" + std::to_string(v) + ") fuori dall'intervallo a 16 bit");
    return static_cast<std::int16_t>(v);
}

// A whole double-precision value to 16 bits, rounding a fraction to even; out of range overflows.
inline std::int16_t whole_to_int16(double v, const char* what)
{
    const double r = std::nearbyint(v);
    if (!(r >= -32768.0 && r <= 32767.0)) raise_overflow(std::string(what) + " fuori dall'intervallo a 16 bit");
    return static_cast<std::int16_t>(r);
}

inline std::int16_t add_int16(std::int16_t a, std::int16_t b, const char* what)
{
    return to_int16(std::int32_t{a} + std::int32_t{b}, what);
}

// Examines one double-precision result. With finite operands, a NaN can only come from an
// invalid operation and an infinity only from an overflow (divisions are checked by divide()).
inline double checked(double v, const char* what)
{
    if (std::isnan(v))
        throw Failure(kFailureInvalidOperation, std::string("Operazione non valida nel calcolo di ") + what);
    if (std::isinf(v)) raise_overflow(std::string("risultato troppo grande nel calcolo di ") + what);
    return v;
}

inline double divide(double num, double den, const char* what)
{
    if (den == 0.0) throw Failure(kFailureDivisionByZero, std::string("Divisione per zero nel calcolo di ") + what);
    return checked(num / den, what);
}

// Rounds a double to single precision (to nearest, ties to even); too large a value overflows.
inline float to_single(double v, const char* what)
{
    const float f = static_cast<float>(checked(v, what));
    if (std::isinf(f)) raise_overflow(std::string(what) + " non rappresentabile in precisione singola");
    return f;
}

}  // namespace solmira
