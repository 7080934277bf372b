// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Comparing single-precision results with values printed to eight significant digits: the result
// must print so, and where that text names one single only, be exactly that single.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace solmira::testing {

inline std::string eight_digits(float v)
{
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.8g", static_cast<double>(v));
    return buf;
}

inline ::testing::AssertionResult IsSingle(const char* expr, const char*, float actual, const char* expected)
{
    const float nearest = std::strtof(expected, nullptr);
    const std::string want = eight_digits(nearest);
    const bool unique = eight_digits(std::nextafter(nearest, -INFINITY)) != want &&
                        eight_digits(std::nextafter(nearest, INFINITY)) != want;
    const bool ok = unique ? actual == nearest : eight_digits(actual) == want;
    if (ok) return ::testing::AssertionSuccess();
    char buf[160];
    std::snprintf(buf, sizeof buf, "%s is %.9g (%a), expected the single %s (%.9g)", expr, static_cast<double>(actual),
                  static_cast<double>(actual), expected, static_cast<double>(nearest));
    return ::testing::AssertionFailure() << buf;
}

}  // namespace solmira::testing

#define EXPECT_SINGLE(actual, expected) EXPECT_PRED_FORMAT2(::solmira::testing::IsSingle, actual, expected)
