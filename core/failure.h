// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's one failure type: a number and a description. The engine and the loader raise
// it and never catch it; whoever shows it to the user writes it with failure_text.

#include <cstdint>
#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>

namespace solmira {

// Failure numbers. They follow the numbering Windows desktop programs traditionally used, so
// a user reporting "9" or "13" is understood.
enum FailureNumber : std::int32_t {
    kFailureOverflow = 6,
    kFailureOutOfRange = 9,
    kFailureDivisionByZero = 11,
    kFailureTypeMismatch = 13,  // a text that is not of the expected kind
    kFailureBadDate = kFailureTypeMismatch,
    kFailureInvalidOperation = 5,
    kFailureMissingResource = 1813,
    kFailureInternal = 51,
    // The elevation tiles: a file that is not one (wrong name or size, no measured height at
    // all), and a file that cannot be opened or read.
    kFailureBadFileFormat = 321,
    kFailureFileAccess = 75,
};

class Failure : public std::runtime_error {
public:
    Failure(std::int32_t number, const std::string& description) : std::runtime_error(description), number_(number) {}

    std::int32_t number() const noexcept { return number_; }
    std::string description() const { return what(); }

private:
    std::int32_t number_;
};

// Anything caught where a failure is reported: the program's own failures as they are, anything
// else (out of memory) with the internal number.
inline Failure as_failure(const std::exception& e)
{
    const auto* failure = dynamic_cast<const Failure*>(&e);
    return failure ? *failure : Failure(kFailureInternal, e.what());
}

// The failure as every message shows it: the number in decimal, the separator, the description.
// The commands' messages separate them with two blanks.
inline std::string failure_text(const Failure& f, std::string_view separator = "  ")
{
    return std::to_string(f.number()) + std::string(separator) + f.description();
}

}  // namespace solmira
