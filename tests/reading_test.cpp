// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/reading.h"

#include "core/failure.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace solmira {
namespace {

// Checks the text-reading helpers on their own: cutting at a separator, reading a number leniently
// and trimming blanks. The number cases go from plain and malformed texts to rounding and
// overflow.
TEST(Cut, PiecesAtEverySeparator)
{
    using Pieces = std::vector<std::string>;
    struct Case {
        std::string text;
        Pieces pieces;
    };
    // A text with n separators gives n + 1 pieces, empty ones included, but an empty text gives
    // none. The NUL case needs its explicit length to keep the last two bytes.
    const Case cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a|b|", {"a", "b", ""}},
        {"|", {"", ""}},
        {"1|2|\r\n", {"1", "2", "\r\n"}},
        {std::string("x|\r\n\0\0", 6), {"x", std::string("\r\n\0\0", 4)}},
        {"a||b", {"a", "", "b"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(cut(c.text, '|'), c.pieces);
    }
}

TEST(LenientNumber, Readings)
{
    struct Case {
        const char* text;
        double value;
    };
    // The longest numeric start after any leading blanks counts and the rest is ignored; with no
    // digits the result is 0. Exponents are not read, so "1e5" gives 1, and a comma ends the
    // number.
    const Case cases[] = {
        {"-23.01", -23.01}, {"12.058", 12.058}, {"-8", -8.0},    {"15", 15.0},  {"-0.2", -0.2}, {" 9.594842", 9.594842},
        {"   +3", 3.0},     {"", 0.0},          {"abc", 0.0},    {"-", 0.0},    {".", 0.0},     {".5", 0.5},
        {"5.", 5.0},        {"1.2.3", 1.2},     {"12abc", 12.0}, {"\r\n", 0.0}, {"05", 5.0},    {"1,5", 1.0},
        {"- 1", 0.0},       {"1e5", 1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(lenient_number(c.text), c.value);
    }
    // -0.0 compares equal to 0.0, so the sign has to be tested by itself.
    EXPECT_TRUE(std::signbit(lenient_number("-0")));
}

TEST(LenientNumber, CorrectlyRoundedLikeStrtod)
{
    // Around the limits of the exact fast path and beyond it.
    const char* cases[] = {"45.311671",
                           "9.594842",
                           "2.675",
                           "0.1",
                           "0.30000000000000004",
                           "9007199254740993",
                           "900719925474099.3",
                           "90071992547409.93",
                           "123456789012345678901234567890",
                           "0.0000000000000000000001",
                           "0.00000000000000000000001",
                           "1.7976931348623157",
                           "47.038834",
                           "35.500038",
                           "-18.48918",
                           "0000000000000000000001.5"};
    for (const char* c : cases) {
        SCOPED_TRACE(c);
        // The match must be exact, not near: 9007199254740993 is 2^53 + 1, which no double holds,
        // and has to round to the even neighbour ending in 992.
        EXPECT_EQ(lenient_number(c), std::strtod(c, nullptr));
    }
}

TEST(LenientNumber, HugeValueOverflows)
{
    // 400 nines are near 1e400, above the largest double, about 1.8e308.
    const std::string huge(400, '9');
    try {
        lenient_number(huge);
        ADD_FAILURE() << "no failure raised";
    } catch (const Failure& f) {
        EXPECT_EQ(f.number(), kFailureOverflow);
    }
    // A tiny value is no failure.
    EXPECT_EQ(lenient_number("0." + std::string(400, '0') + "1"), 0.0);
}

TEST(TrimBlanks, OnlyBlanksAtTheEnds)
{
    EXPECT_EQ(trim_blanks("  ABBADIA CERRETO (MI) "), "ABBADIA CERRETO (MI)");
    EXPECT_EQ(trim_blanks("   "), "");
    // Tabs are not blanks here and stay.
    EXPECT_EQ(trim_blanks("\tA\t"), "\tA\t");
}

}  // namespace
}  // namespace solmira
