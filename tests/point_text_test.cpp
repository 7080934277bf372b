// SPDX-License-Identifier: GPL-3.0-or-later
// Points as people paste them from maps and GPS units, and what is refused with which message.

#include "data/point_text.h"

#include <gtest/gtest.h>

#include <string>

namespace solmira {
namespace {

// A text and the point it should give, in signed decimal degrees with north and east positive.
struct Read {
    const char* text;
    double latitude, longitude;
};

// The degrees, minutes and seconds worked by hand: 46°03'06" = 46 + 3/60 + 6/3600.
constexpr double kDmsLat = 46.0 + 3.0 / 60 + 6.0 / 3600, kDmsLon = 8.0 + 11.0 / 60 + 37.0 / 3600;
// 3.1' is 3'06", so this latitude equals kDmsLat. 11.6' is 11'36", one second short of the 37"
// above, so the two longitudes differ by 1/3600 of a degree and need constants of their own.
constexpr double kDmLat = 46.0 + 3.1 / 60, kDmLon = 8.0 + 11.6 / 60;

// Goes through one table of accepted texts. The first rows settle what a comma means: in
// "46.0517,8.1937" it parts the numbers, in "46,0517 8,1937" it is the decimal mark, and in
// "46,0517, 8,1937" it is both.
TEST(PointText, ReadsTheFormsOfMapsAndGpsUnits)
{
    const Read cases[] = {
        {"46.0517, 8.1937", 46.0517, 8.1937},
        {"46.0517,8.1937", 46.0517, 8.1937},
        {"46,0517 8,1937", 46.0517, 8.1937},
        {"46,0517, 8,1937", 46.0517, 8.1937},
        {"46,0517;8,1937", 46.0517, 8.1937},
        {"  46.0517   8.1937  ", 46.0517, 8.1937},
        {"46.0517\t8.1937", 46.0517, 8.1937},
        {"46 8", 46, 8},
        {"+46.0517, +8.1937", 46.0517, 8.1937},
        {"46°03'06\"N 8°11'37\"E", kDmsLat, kDmsLon},
        {"46° 03' 06\" N, 8° 11' 37\" E", kDmsLat, kDmsLon},
        {"46°03′06″N 8°11′37″E", kDmsLat, kDmsLon},    // primes
        {"46°03’06”N 8°11’37”E", kDmsLat, kDmsLon},    // typographic quotes
        {"46°03'06''N 8°11'37''E", kDmsLat, kDmsLon},  // two apostrophes for seconds
        {"46º03'06\"N 8º11'37\"E", kDmsLat, kDmsLon},  // the ordinal sign for degrees
        {"N46°03'06\" E8°11'37\"", kDmsLat, kDmsLon},
        {"8°11'37\"E 46°03'06\"N", kDmsLat, kDmsLon},  // the letters put them in order
        {"N 46° 3.1' E 8° 11.6'", kDmLat, kDmLon},
        {"N 46° 3,1' E 8° 11,6'", kDmLat, kDmLon},
        {"46° 3.1'N 8° 11.6'E", kDmLat, kDmLon},
        {"46.0517° N, 8.1937° E", 46.0517, 8.1937},
        {"46.0517N 8.1937E", 46.0517, 8.1937},
        {"n 46.0517 e 8.1937", 46.0517, 8.1937},
        {"46° N 8° E", 46, 8},
        {"46.0517N8.1937E", 46.0517, 8.1937},
        {"35.5, 12.6", 35.5, 12.6},             // Lampedusa
        {"47.09, 11.3", 47.09, 11.3},           // Vetta d'Italia
        {"45.0 6.63", 45.0, 6.63},              // by Bardonecchia
        {"40.1 18.52", 40.1, 18.52},            // Otranto
        {"41.9029 12.4534", 41.9029, 12.4534},  // the Vatican
        {"45.97 8.97", 45.97, 8.97},            // Campione
    };
    for (const Read& c : cases) {
        // Adds the text being read to any failure message, as the rows share the same checks.
        SCOPED_TRACE(c.text);
        const PointReading r = read_point(c.text);
        // ASSERT and not EXPECT: the lines below dereference the latitude and longitude, which a
        // refused text does not have.
        ASSERT_TRUE(r) << r.error;
        // Tight enough to tell 11'36" from 11'37", which are about 0.0003 of a degree apart.
        EXPECT_NEAR(*r.latitude, c.latitude, 1e-9);
        EXPECT_NEAR(*r.longitude, c.longitude, 1e-9);
        EXPECT_TRUE(r.error.empty());
    }
}

// A text to be turned down, with words that have to appear in the reason.
struct Refused {
    const char* text;
    const char* says;  // a part of the message
};

// The reasons go from form to meaning: texts that cannot be read as a point, minutes or seconds
// out of range, fractions in the wrong unit, a sign together with a letter, degrees that exist
// nowhere, and last points outside Italy.
TEST(PointText, RefusesOtherTextsSayingWhy)
{
    const std::string forms = "si leggono i gradi decimali";
    // The last rows stand just past the four sides of the box: 34.9 is below 35, 47.6 above 47.5,
    // 5.9 below 6 and 19.1 above 19. A latitude of 91 is told the range of latitudes instead, so
    // that check comes before the box.
    const Refused cases[] = {
        {"", "si leggono"},
        {"   ", "si leggono"},
        {"46.0517", "si leggono"},
        {"46,8", "si leggono"},  // one number with a decimal comma, not two
        {"46.0517, 8.1937, 3", "si leggono"},
        {"Viganella", "si leggono"},
        {"46.0517 lat 8.1937", "si leggono"},
        {"46.0.5 8", "si leggono"},
        {"E 8.19 E 46.05", "si leggono"},
        {"N 46 N 8", "si leggono"},
        {"N46N 8", "si leggono"},
        {"1234 8", "si leggono"},
        {"46.0517, 8.1937x", "si leggono"},
        {"46.0517, 8.1937 \xC3\xA8", "si leggono"},
        {"46.0517, 8.1937 \xFF", "si leggono"},
        {"46°60'00\"N 8°11'37\"E", "i primi vanno da 0 a 59"},
        {"46°03'60\"N 8°11'37\"E", "i secondi vanno da 0 a 59"},
        {"46.5°03'N 8°11'E", "con i primi i gradi vanno interi"},
        {"46°3.5'06\"N 8°11'E", "con i secondi i primi vanno interi"},
        {"-46.05 N, 8.19", "il segno meno e la lettera"},
        {"91, 8", "la latitudine va da 90 S a 90 N"},
        {"46, 181", "la longitudine va da 180 O a 180 E"},
        {"51.5007, -0.1246", "fuori dall'Italia"},
        {"-46.0517, 8.1937", "fuori dall'Italia"},
        {"46.0517 S 8.1937 E", "fuori dall'Italia"},
        {"46.0517 N 8.1937 O", "fuori dall'Italia"},
        {"8.1937, 46.0517", "fuori dall'Italia"},  // the order swapped without letters
        {"34.9, 12.6", "fuori dall'Italia"},
        {"47.6, 11.3", "fuori dall'Italia"},
        {"45.0, 5.9", "fuori dall'Italia"},
        {"40.1, 19.1", "fuori dall'Italia"},
    };
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.text);
        const PointReading r = read_point(c.text);
        EXPECT_FALSE(r);
        // A refusal leaves no half of a point behind, even where one number was good.
        EXPECT_FALSE(r.longitude);
        // Looks for a part of the message, so its other words can change without touching the
        // table. The whole message is printed on failure.
        EXPECT_NE(r.error.find(c.says), std::string::npos) << r.error;
    }
    // The message outside Italy names the point and the box.
    EXPECT_EQ(read_point("51.5007, -0.1246").error,
              "il punto 51,5007 N 0,1246 O è fuori dall'Italia (latitudine da 35 a 47,5 N, longitudine da 6 a 19 E): "
              "gli orari sono quelli degli orologi italiani");
}

TEST(PointText, WritesPointsAsHeadingsShowThem)
{
    // Four decimals with a decimal comma: 46.05173 becomes 46,0517.
    EXPECT_EQ(point_text(46.05173, 8.19374), "46,0517 N 8,1937 E");
    // The sign turns into a letter, S for a negative latitude and O for a negative longitude, and
    // short numbers are filled with zeros. This point is far from Italy, so writing does not apply
    // the box that reading does.
    EXPECT_EQ(point_text(-33.5, -70.25), "33,5000 S 70,2500 O");
}

}  // namespace
}  // namespace solmira
