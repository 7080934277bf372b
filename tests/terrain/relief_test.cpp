// SPDX-License-Identifier: GPL-3.0-or-later
#include "terrain/relief.h"

#include "data_files.h"
#include "terrain_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

namespace solmira {
namespace {

using testing::kPostDeg;
using testing::make_tile;

// Tile N46E008's middle post.
constexpr double kLatitude = 46.5, kLongitude = 8.5;
constexpr double kMetresNorth = 6371008.8 * std::numbers::pi / 180.0;  // a degree of latitude
const double kMetresEast = kMetresNorth * std::cos(kLatitude * std::numbers::pi / 180.0);

// Metres east and north of the middle post from a post's row and column.
double east_of(int column) { return (column - 600) * kPostDeg * kMetresEast; }
double north_of(int row) { return (600 - row) * kPostDeg * kMetresNorth; }

TileSet tiles_of(HgtTile tile)
{
    TileSet tiles;
    tiles.add(std::move(tile));
    return tiles;
}

TEST(Relief, ShadingIsBrightestFacingTheNorthWestLight)
{
    // A plane rising by slope metres a metre towards the compass bearing given: the ground faces
    // the other way. The light of a face is the cosine between its normal and the light.
    struct Case {
        const char* faces;
        double rises_towards;  // degrees from north
        double slope;
    };
    const Case cases[] = {{"north-west", 135, 0.2}, {"south-east", 315, 0.2},        {"north-east", 225, 0.2},
                          {"south-west", 45, 0.2},  {"north-west, steep", 135, 0.6}, {"flat", 0, 0.0}};
    const double light_e = -0.5, light_n = 0.5, light_u = std::sqrt(0.5);
    std::map<std::string, double> shade;
    for (const Case& c : cases) {
        const double b = c.rises_towards * std::numbers::pi / 180.0;
        const double se = c.slope * std::sin(b), sn = c.slope * std::cos(b);
        const TileSet tiles = tiles_of(make_tile("N46E008.hgt", [&](int r, int col) {
            return static_cast<int>(std::lround(3000 + se * east_of(col) + sn * north_of(r)));
        }));
        const Relief relief = make_relief(tiles, relief_frame(kLatitude, kLongitude, 4000, 41, 41));
        const double got = relief.shade[relief.index(20, 20)];
        const double expected = std::max(0.0, (-se * light_e - sn * light_n + light_u) / std::hypot(se, sn, 1.0));
        EXPECT_NEAR(got, expected, 0.01) << c.faces;
        shade[c.faces] = got;
    }
    EXPECT_GT(shade["north-west"], shade["flat"]);
    EXPECT_LT(shade["south-east"], shade["flat"]);
    EXPECT_NEAR(shade["north-east"], shade["south-west"], 0.01);  // both across the light
    EXPECT_GT(shade["north-west, steep"], shade["north-west"]);   // turned nearer to the light
}

TEST(Relief, ShadingOfRealGroundIsGdalsHornShading)
{
    // Posts of the Valle Antrona on 90 m cells, shaded apart from the program by gdaldem: its byte
    // is 1 + 254 times the light (1 for none), 0 on the edge it leaves out.
    const auto rows = testing::data_rows("hillshade_antrona.txt", ' ');
    ASSERT_FALSE(rows.empty());
    const int w = std::stoi(rows[0][0]), h = std::stoi(rows[0][1]);
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(1 + 2 * h));
    Relief relief;
    relief.frame = {46.05, 8.18, std::stod(rows[0][2]), w, h};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) relief.heights.push_back(std::stof(rows[1 + y][static_cast<std::size_t>(x)]));
    light_relief(relief);
    int compared = 0;
    for (int y = 1; y + 1 < h; ++y)
        for (int x = 1; x + 1 < w; ++x) {
            const int gdal = std::stoi(rows[1 + h + y][static_cast<std::size_t>(x)]);
            const double ours = 1 + 254 * relief.shade[relief.index(x, y)];
            EXPECT_NEAR(ours, gdal, 1.0) << x << ", " << y;
            ++compared;
        }
    EXPECT_EQ(compared, (w - 2) * (h - 2));
}

TEST(Relief, ContoursOfAConeAreCirclesAtTheirHeights)
{
    // A cone 2000 m high falling 1 m in 20 m: the contour of height h lies (2000 - h) x 20 m from
    // the top. Over a frame 24 km across its heights span about 700 m: lines every 100 m.
    const double fall = 0.05;
    const TileSet tiles = tiles_of(make_tile("N46E008.hgt", [&](int r, int c) {
        return static_cast<int>(std::lround(2000 - fall * std::hypot(east_of(c), north_of(r))));
    }));
    const ReliefFrame frame = relief_frame(kLatitude, kLongitude, 24000, 400, 400);
    const Relief relief = make_relief(tiles, frame);
    ASSERT_TRUE(relief.whole());
    EXPECT_EQ(relief.interval, 100);
    std::set<int> levels;
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x) {
            const std::int32_t level = relief.contours[relief.index(x, y)];
            if (level == kNoContour) continue;
            levels.insert(level);
            const double radius = std::hypot(x + 0.5 - 200, y + 0.5 - 200) * frame.metres_per_pixel;
            ASSERT_NEAR(radius, (2000 - level) / fall, 1.5 * frame.metres_per_pixel) << x << ", " << y;
        }
    // From the top (within the first pixel, no line) to the corners, 17 km out: 1200 m.
    EXPECT_EQ(levels, (std::set<int>{1200, 1300, 1400, 1500, 1600, 1700, 1800, 1900}));
}

TEST(Relief, ContourIntervalFollowsTheRange)
{
    struct Case {
        double lowest, highest;
        int interval;
    };
    for (const Case c :
         {Case{0, 0, 100}, Case{190, 900, 100}, Case{0, 1500, 100}, Case{0, 1501, 200}, Case{250, 4600, 200}})
        EXPECT_EQ(contour_interval(c.lowest, c.highest), c.interval) << c.lowest << " to " << c.highest;
}

TEST(Relief, ScaleBarIsItsLengthOnTheGround)
{
    struct Case {
        double metres_per_pixel, max_pixels, metres;
    };
    for (const Case c : {Case{50, 200, 10000}, Case{50, 199, 5000}, Case{25, 150, 2000}, Case{7.5, 100, 500},
                         Case{100, 30, 2000}, Case{0.3, 10, 2}}) {
        const ScaleBar bar = scale_bar(c.metres_per_pixel, c.max_pixels);
        EXPECT_DOUBLE_EQ(bar.metres, c.metres) << c.metres_per_pixel << " m, " << c.max_pixels << " px";
        EXPECT_DOUBLE_EQ(bar.pixels, c.metres / c.metres_per_pixel);
    }
    // Measured on the frame's own grid, north-south and east-west alike: a map 40 km across at
    // 800 pixels has 10 km in 200 pixels.
    const ReliefFrame frame = relief_frame(46.05, 8.19, 40000, 800, 600);
    const ScaleBar bar = scale_bar(frame.metres_per_pixel, 200);
    EXPECT_DOUBLE_EQ(bar.metres, 10000);
    EXPECT_NEAR((frame.latitude_at(100) - frame.latitude_at(100 + bar.pixels)) * kMetresNorth, 10000, 0.01);
    const double east = kMetresNorth * std::cos(46.05 * std::numbers::pi / 180.0);
    EXPECT_NEAR((frame.longitude_at(100 + bar.pixels) - frame.longitude_at(100)) * east, 10000, 0.01);
    EXPECT_NEAR(frame.x_of(frame.longitude_at(123.25)), 123.25, 1e-6);  // and back
    EXPECT_NEAR(frame.y_of(frame.latitude_at(77.5)), 77.5, 1e-6);
}

TEST(Relief, GroundWithoutTilesIsLeftUnknown)
{
    const ReliefFrame frame = relief_frame(kLatitude, kLongitude, 10000, 50, 50);
    const Relief none = make_relief(TileSet{}, frame);
    EXPECT_FALSE(none.any_ground());
    EXPECT_TRUE(std::isnan(none.heights[none.index(25, 25)]));

    // A frame over the tile's east edge: the half beyond it unknown, unshaded and without lines.
    const TileSet tiles = tiles_of(make_tile("N46E008.hgt", [](int r, int c) { return r * 3 + c * 5; }));
    const Relief half = make_relief(tiles, relief_frame(46.5, 9.0, 10000, 50, 50));
    EXPECT_TRUE(half.any_ground());
    EXPECT_FALSE(half.whole());
    EXPECT_FALSE(std::isnan(half.heights[half.index(10, 25)]));
    EXPECT_TRUE(std::isnan(half.heights[half.index(40, 25)]));
    EXPECT_EQ(half.contours[half.index(40, 25)], kNoContour);
}

}  // namespace
}  // namespace solmira
