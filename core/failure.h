// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's one failure type: a number and a description, caught only by the two commands.

#include <cstdint>
#include <stdexcept>
#include <string>

namespace solmira {

// Failure numbers. They follow the numbering Windows desktop programs traditionally used, so
// a user reporting "9" or "13" is understood.
enum FailureNumber : std::int32_t {
    kFailureOverflow = 6,
    kFailureOutOfRange = 9,
    kFailureDivisionByZero = 11,
    kFailureTypeMismatch = 13,              // a text that is not of the expected kind
    kFailureBadDate = kFailureTypeMismatch,
    kFailureInvalidOperation = 5,
    kFailureMissingResource = 1813,
    kFailureInternal = 51,
};

class Failure : public std::runtime_error {
public:
    Failure(std::int32_t number, const std::string& description)
        : std::runtime_error(description), number_(number) {}

    std::int32_t number() const noexcept { return number_; }
    std::string description() const { return what(); }

private:
    std::int32_t number_;
};

}  // namespace solmira
