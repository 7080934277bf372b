// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/reading.h"

#include "core/numeric.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <iterator>

namespace solmira {
namespace {

// Whole numbers below 2^53 and powers of ten up to 10^22 are exact doubles.
constexpr std::uint64_t kExactMantissaLimit = std::uint64_t{1} << 53;
constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                   1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

}  // namespace

std::vector<std::string_view> cut_views(std::string_view text, char sep)
{
    std::vector<std::string_view> pieces;
    if (text.empty()) return pieces;
    pieces.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), sep)) + 1);
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(sep, start);
        if (at == std::string_view::npos) {
            pieces.push_back(text.substr(start));
            return pieces;
        }
        pieces.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

std::vector<std::string> cut(std::string_view text, char sep)
{
    const std::vector<std::string_view> views = cut_views(text, sep);
    return {views.begin(), views.end()};
}

double lenient_number(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    const std::size_t begin = i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    const std::size_t digits_begin = i;
    bool point = false;
    bool any_digit = false;
    // The digits as a whole number and a count of decimals, while they fit exactly.
    std::uint64_t mantissa = 0;
    int decimals = 0;
    bool exact = true;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            any_digit = true;
            if (mantissa < kExactMantissaLimit / 10) {
                mantissa = mantissa * 10 + static_cast<std::uint64_t>(c - '0');
                decimals += point;
            } else {
                exact = false;
            }
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (!any_digit) return 0.0;
    if (exact && decimals < static_cast<int>(std::size(kPowersOfTen))) {
        // Both operands are exact doubles, so the one rounding of the quotient is the correct
        // rounding of the decimal value: the same double from_chars would give, found faster
        // (the catalogue has 15,800 numbers to read at start-up).
        const double magnitude = static_cast<double>(mantissa) / kPowersOfTen[decimals];
        return negative ? -magnitude : magnitude;
    }

    // from_chars gives the correctly rounded double; it takes no '+' and no sign at all here.
    double magnitude = 0.0;
    const char* first = text.data() + digits_begin;
    const char* last = text.data() + i;
    const auto [ptr, ec] = std::from_chars(first, last, magnitude, std::chars_format::fixed);
    if (ec == std::errc::result_out_of_range) {
        // Tiny values underflow to zero silently; only huge ones overflow.
        bool nonzero_integer = false;
        for (const char* p = first; p < last && *p != '.'; ++p) nonzero_integer |= *p != '0';
        if (nonzero_integer)
            raise_overflow("numero \"" + std::string(text.substr(begin, i - begin)) + "\" troppo grande");
        magnitude = 0.0;
    }
    (void)ptr;
    return negative ? -magnitude : magnitude;
}

std::string_view trim_blanks(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    const std::size_t last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

}  // namespace solmira
