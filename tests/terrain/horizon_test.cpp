// SPDX-License-Identifier: GPL-3.0-or-later
#include "terrain/horizon.h"

#include "terrain_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace solmira {
namespace {

using testing::kPostDeg;
using testing::make_tile;

// The observer stands on the post at the middle of tile N46E008: row 600, column 600.
constexpr double kLatitude = 46.5, kLongitude = 8.5;

double highest(const Horizon& h, int from, int to)
{
    return *std::max_element(h.altitude_deg.begin() + from, h.altitude_deg.begin() + to + 1);
}

// A wall 1000 m high running east-west, its near face on the post row 54 rows north of the
// observer on flat ground at 0 m: 54/1200 of a degree of the meridian, 5003.77 m on the sphere of
// radius 6371 km. The eye at 1.6 m sees the top edge at
//   atan((1000 - 1.6 - 5003.77^2 * (1 - 0.13) / (2 * 6371000)) / 5003.77)
//   = atan((998.4 - 1.7143) / 5003.77) = 11.2652 degrees.
TEST(Horizon, ARidgeAtAKnownDistanceAndHeight)
{
    TileSet tiles;
    tiles.add(make_tile("N46E008.hgt", [](int r, int) { return r <= 546 && r >= 536 ? 1000 : 0; }));
    const Horizon h = compute_horizon(tiles, kLatitude, kLongitude);
    EXPECT_NEAR(h.altitude_deg[0], 11.2652, 0.001);
    EXPECT_DOUBLE_EQ(h.ground_m, 0.0);
    // Sector 30 is highest along its ray nearest north, 29.625 degrees, where the wall is
    // 5003.77 / cos 29.625 away.
    const double d30 = 5003.77 / std::cos(29.625 * std::numbers::pi / 180);
    EXPECT_NEAR(h.altitude_deg[30], std::atan((998.4 - d30 * d30 * 0.87 / 12742000) / d30) * 180 / std::numbers::pi,
                0.002);
    EXPECT_NEAR(h.altitude_deg[330], h.altitude_deg[30], 0.001);
    // Southward only the flat ground: the dip of the curved ground from 1.6 m.
    EXPECT_LT(highest(h, 100, 260), 0.0);
}

// Over a flat sea the horizon is the dip: the tangent to the ground's curve, whose radius the
// refraction stretches to R / (1 - k). From an eye e above the sea it lies at
// sqrt(2 e R / (1 - k)) and sqrt(2 e (1 - k) / R) radians below the level.
TEST(Horizon, CurvatureOverAFlatSea)
{
    struct Row {
        double eye_m, refraction, dip_deg;
        const char* why;
    };
    const Row rows[] = {
        {100.0, 0.13, -0.29943, "the sea's edge 38.3 km away"},
        {100.0, 0.0, -0.32102, "without refraction, 35.7 km away"},
        {1.6, 0.13, -0.03788, "a person on the beach, 4.8 km away"},
    };
    TileSet tiles;
    tiles.add(testing::flat_tile("N46E008.hgt", 0));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        HorizonSettings s;
        s.eye_height_m = row.eye_m;
        s.refraction = row.refraction;
        const Horizon h = compute_horizon(tiles, kLatitude, kLongitude, s);
        // North and south the tile reaches 55 km, past the sea's edge.
        EXPECT_NEAR(h.altitude_deg[0], row.dip_deg, 0.0005);
        EXPECT_NEAR(h.altitude_deg[180], row.dip_deg, 0.0005);
    }
}

// A cone 500 m high with a base 5 km in radius on a plain at 0 m, over three tiles side by side
// so that every direction reaches 40 km.
TileSet plain_with_cone(int cone_column_in_middle_tile)
{
    const double cos_lat = std::cos(kLatitude * std::numbers::pi / 180);
    const auto cone = [=](int r, int c) {
        const double north_m = (600 - r) * kPostDeg * testing::kMetresPerDegree;
        const double east_m = (c - cone_column_in_middle_tile) * kPostDeg * testing::kMetresPerDegree * cos_lat;
        return static_cast<int>(std::lround(std::max(0.0, 500.0 * (1.0 - std::hypot(north_m, east_m) / 5000.0))));
    };
    TileSet tiles;
    tiles.add(testing::flat_tile("N46E007.hgt", 0));
    tiles.add(make_tile("N46E008.hgt", cone));
    tiles.add(testing::flat_tile("N46E009.hgt", 0));
    return tiles;
}

TEST(Horizon, FromTheTopOfAConeTheFarPlainIsSeenAllRound)
{
    // Its slopes fall at 5.7 degrees; the plain at 40 km lies higher in the view:
    //   atan((0 - 501.6 - 40000^2 * 0.87 / 12742000) / 40000) = atan(-611.845 / 40000) = -0.87490.
    const Horizon h = compute_horizon(plain_with_cone(600), kLatitude, kLongitude);
    EXPECT_EQ(h.kind, HorizonKind::terrain);
    EXPECT_DOUBLE_EQ(h.ground_m, 500.0);
    for (int i = 0; i < h.directions(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(h.altitude_deg[static_cast<std::size_t>(i)], -0.87490, 0.0005);
        EXPECT_EQ(h.reach_m[static_cast<std::size_t>(i)], 40000.0f);
    }
}

TEST(Horizon, AConeEastOfTheObserverStandsInTheEast)
{
    // The summit 120 posts east: 0.1 degree of the parallel at 46.5 N, 7654.15 m. It is seen at
    //   atan((500 - 1.6 - 7654.15^2 * 0.87 / 12742000) / 7654.15) = 3.6957 degrees,
    // the rays beside it a little lower.
    const Horizon h = compute_horizon(plain_with_cone(720), kLatitude, kLongitude);
    const auto top = std::max_element(h.altitude_deg.begin(), h.altitude_deg.end());
    EXPECT_EQ(top - h.altitude_deg.begin(), 90);
    EXPECT_NEAR(*top, 3.6957, 0.03);
    EXPECT_LT(*top, 3.6957 + 0.001);
    // The cone's flanks fall away on both sides alike, and the west is open plain.
    EXPECT_NEAR(h.altitude_deg[85], h.altitude_deg[95], 0.05);
    EXPECT_LT(h.altitude_deg[85], *top - 0.2);
    EXPECT_LT(highest(h, 180, 359), 0.0);
}

// Coverage: every direction reaching 40 km makes a terrain horizon, every one reaching at least
// the minimum a partial one, a shorter one none at all; where the data end, the reach says so.
TEST(Horizon, CoverageDecidesTheKind)
{
    const double cos_lat = std::cos(kLatitude * std::numbers::pi / 180);
    TileSet one;
    one.add(testing::flat_tile("N46E008.hgt", 0));
    const TileSet three = plain_with_cone(-100000);  // no cone
    struct Row {
        const char* why;
        const TileSet* tiles;
        double latitude, longitude;
        HorizonKind kind;
        int short_direction;  // -1: none expected short
        double reach_m;       // of that direction
    };
    const Row rows[] = {
        {"three tiles in a row", &three, kLatitude, kLongitude, HorizonKind::terrain, -1, 0},
        {"one tile: east and west end at 38.3 km", &one, kLatitude, kLongitude, HorizonKind::partial, 90,
         0.5 * testing::kMetresPerDegree * cos_lat},
        {"6 km from the west edge", &one, kLatitude, 8.0 + 6000 / (testing::kMetresPerDegree * cos_lat),
         HorizonKind::partial, 270, 6000},
        {"3.8 km from the west edge", &one, kLatitude, 8.05, HorizonKind::none, 270,
         0.05 * testing::kMetresPerDegree * cos_lat},
        {"3 km from the north edge", &three, 47.0 - 3000 / testing::kMetresPerDegree, kLongitude, HorizonKind::none, 0,
         3000},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        const Horizon h = compute_horizon(*row.tiles, row.latitude, row.longitude);
        EXPECT_EQ(h.kind, row.kind);
        if (row.short_direction < 0) {
            for (const float r : h.reach_m) EXPECT_EQ(r, 40000.0f);
        } else {
            EXPECT_NEAR(h.reach_m[static_cast<std::size_t>(row.short_direction)], row.reach_m, 5.0);
            EXPECT_FALSE(h.complete(row.short_direction));
        }
    }
    EXPECT_EQ(compute_horizon(one, 45.5, 8.5).kind, HorizonKind::none);  // not on any tile
}

// Beyond the data's edge nothing is assumed: a mountain on a tile past a missing one is not seen.
TEST(Horizon, NothingBeyondAGapInTheTiles)
{
    TileSet tiles;
    tiles.add(testing::flat_tile("N46E008.hgt", 0));
    tiles.add(testing::flat_tile("N48E008.hgt", 3000));
    const Horizon h = compute_horizon(tiles, 46.9, kLongitude);
    EXPECT_NEAR(h.reach_m[0], 0.1 * testing::kMetresPerDegree, 5.0);
    EXPECT_LT(h.altitude_deg[0], 0.0);
}

// A tile far away, higher than anything near, changes nothing: the rays north meet a wall and
// go on to the tile's edge 22 km off, and where the data end must not depend on whether some
// other tile might still rise above the wall.
TEST(Horizon, TilesOutOfReachChangeNothing)
{
    const auto walled = [](int r, int) { return r >= 80 && r <= 90 ? 1000 : 0; };  // 46.925-46.933 N
    TileSet near, with_far;
    near.add(make_tile("N46E008.hgt", walled));
    with_far.add(make_tile("N46E008.hgt", walled));
    with_far.add(testing::flat_tile("N40E015.hgt", 8000));
    const Horizon a = compute_horizon(near, 46.8, kLongitude), b = compute_horizon(with_far, 46.8, kLongitude);
    ASSERT_EQ(a.kind, HorizonKind::partial);
    EXPECT_GT(a.altitude_deg[0], 3.5f);  // the wall, 14.8 km off
    EXPECT_NEAR(a.reach_m[0], 0.2 * testing::kMetresPerDegree, 100.0);
    EXPECT_EQ(a.altitude_deg, b.altitude_deg);
    EXPECT_EQ(a.reach_m, b.reach_m);
}

// A slope rising north to a plateau at 2100 m whose edge, row 530 (70 posts, 6.5 km north), is
// the horizon all along; a hole of voids on the edge straight north (columns 590 to 610), which
// the tile fills in from the plateau around it. There the horizon's highest ground is no measure,
// and the horizon says so in those directions only, not where the edge was measured. A hole in
// the plain south changes nothing: the highest ground there is not on it.
TEST(Horizon, HighestGroundOnFilledVoidsIsUncertain)
{
    const auto ground = [](int r, int) { return r > 552 ? 0 : std::min(2100, 1000 + (552 - r) * 50); };
    TileSet tiles;
    tiles.add(make_tile("N46E008.hgt", [&](int r, int c) {
        if ((r >= 528 && r <= 533 && c >= 590 && c <= 610) || (r >= 700 && r <= 705 && c >= 598 && c <= 602))
            return static_cast<int>(kHgtVoid);
        return ground(r, c);
    }));
    const HorizonSettings quarter = HorizonSettings::runtime();
    const Horizon h = compute_horizon(tiles, kLatitude, kLongitude, quarter);
    ASSERT_EQ(h.uncertain.size(), 1440u);
    EXPECT_EQ(h.arc_seconds, 3);
    // The hole spans 10 posts either side of north, 10 x 63.8 m across 6.5 km: within 5.6 degrees.
    for (const double azimuth : {0.0, 4.0, 356.0})
        EXPECT_TRUE(h.uncertain[static_cast<std::size_t>(azimuth * 4)]) << azimuth;
    for (const double azimuth : {8.0, 30.0, 330.0, 90.0, 180.0, 270.0})
        EXPECT_FALSE(h.uncertain[static_cast<std::size_t>(azimuth * 4)]) << azimuth;

    TileSet measured;
    measured.add(make_tile("N46E008.hgt", ground));
    EXPECT_TRUE(compute_horizon(measured, kLatitude, kLongitude, quarter).uncertain.empty());
}

// On a tile of 1 arc-second the steps grow far out, never near: a ridge one post thick 3 km off
// is seen at its full height as with every post, and on the runtime's quarter-degree directions
// the horizon is that of the same ridge worked out on the sphere.
TEST(Horizon, OneArcSecondNearGroundInFull)
{
    constexpr int kFine = 3601, kRidgeRow = 1800 - 97;  // 97 posts of 1/3600 degree: 2996 m
    TileSet tiles;
    tiles.add(HgtTile::from_bytes("N46E008.hgt",
                                  testing::tile_bytes([](int r, int) { return r == kRidgeRow ? 1000 : 0; }, kFine)));
    HorizonSettings every_post = HorizonSettings::runtime();
    every_post.coarser_far = false;
    const Horizon coarse = compute_horizon(tiles, kLatitude, kLongitude, HorizonSettings::runtime());
    const Horizon full = compute_horizon(tiles, kLatitude, kLongitude, every_post);
    EXPECT_EQ(coarse.arc_seconds, 1);
    const double d = 97.0 / 3600.0 * testing::kMetresPerDegree;
    for (const double azimuth : {0.0, 20.0, 340.25}) {
        SCOPED_TRACE(azimuth);
        const double along = d / std::cos(azimuth * std::numbers::pi / 180);
        const double expected = std::atan((998.4 - along * along * 0.87 / 12742000) / along) * 180 / std::numbers::pi;
        EXPECT_NEAR(coarse.altitude_at(azimuth), expected, 0.002);
        EXPECT_EQ(coarse.altitude_at(azimuth), full.altitude_at(azimuth));
    }
}

TEST(Horizon, AltitudeBetweenSectorCentresIsLinearAndWraps)
{
    Horizon h;
    h.altitude_deg.assign(360, 0.0f);
    h.altitude_deg[0] = 10.0f;
    h.altitude_deg[1] = 20.0f;
    h.altitude_deg[359] = 30.0f;
    struct Row {
        double azimuth, altitude;
    };
    const Row rows[] = {{0, 10}, {0.25, 12.5}, {1, 20}, {359.5, 20}, {-0.5, 20}, {360, 10}, {720.5, 15}, {2.5, 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.azimuth);
        EXPECT_NEAR(h.altitude_at(row.azimuth), row.altitude, 1e-9);
    }
}

}  // namespace
}  // namespace solmira
