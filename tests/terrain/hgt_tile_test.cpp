// SPDX-License-Identifier: GPL-3.0-or-later
#include "terrain/hgt_tile.h"

#include "core/failure.h"
#include "gzip_bytes.h"
#include "terrain_fixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include <zlib.h>

namespace solmira {
namespace {

using testing::kSide;
using testing::make_tile;
using testing::tile_bytes;

using testing::gzipped;

TEST(HgtTileName, CornerFromTheName)
{
    struct Row {
        const char* name;
        int latitude, longitude;
    };
    const Row rows[] = {
        {"N46E008.hgt", 46, 8},
        {"n43e007.HGT", 43, 7},         // downloads come in either case
        {"S01W001.hgt", -1, -1},        // south and west count negative
        {"terreno/N00E000.hgt", 0, 0},  // the folder is not part of the name
        {"C:\\Terreno\\N45E012.hgt", 45, 12},
        {"S90W180.hgt", -90, -180},  // the globe's south-west-most tile
        {"N89E179.hgt", 89, 179},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const TileCorner corner = hgt_tile_corner(row.name);
        EXPECT_EQ(corner.latitude, row.latitude);
        EXPECT_EQ(corner.longitude, row.longitude);
    }
}

TEST(HgtTileName, NamesThatAreNotATilesAreRefusedNamingTheFile)
{
    const char* names[] = {
        "N46E008.tif", "N46E08.hgt",  "N046E008.hgt", "X46E008.hgt", "E46N008.hgt", "N46E008.hgt.zip", "N4aE008.hgt",
        "N46E-08.hgt", "N90E000.hgt", "S00E000.hgt",  "N46E180.hgt", "N46W000.hgt", "N46W181.hgt",     "",
        ".hgt",
    };
    for (const char* name : names) {
        SCOPED_TRACE(name);
        try {
            hgt_tile_corner(name);
            ADD_FAILURE() << "accepted";
        } catch (const Failure& f) {
            EXPECT_EQ(f.number(), kFailureBadFileFormat);
            EXPECT_NE(f.description().find(std::string("\"") + name + "\""), std::string::npos) << f.description();
        }
    }
}

TEST(HgtTileName, UnprintableBytesOfANameAreNotQuoted)
{
    try {
        hgt_tile_corner(std::string("N46\xff\x01\nE008.hgt"));
        ADD_FAILURE() << "accepted";
    } catch (const Failure& f) {
        EXPECT_NE(f.description().find("\"N46???E008.hgt\""), std::string::npos) << f.description();
    }
}

TEST(HgtTile, SizesOtherThanTheTwoGridsAreRefused)
{
    const std::size_t small = 1201u * 1201u * 2u;
    const std::size_t sizes[] = {0, 1, small - 1, small + 1, small - 2, small + 2, 1201u * 1201u, 3601u * 3601u};
    for (const std::size_t size : sizes) {
        SCOPED_TRACE(size);
        try {
            HgtTile::from_bytes("N46E008.hgt", std::string(size, '\x01'));
            ADD_FAILURE() << "accepted";
        } catch (const Failure& f) {
            EXPECT_EQ(f.number(), kFailureBadFileFormat);
            EXPECT_NE(f.description().find(std::to_string(size) + " byte"), std::string::npos) << f.description();
            EXPECT_NE(f.description().find("N46E008.hgt"), std::string::npos);
        }
    }
}

TEST(HgtTile, BothGridsAreRead)
{
    for (const int side : {1201, 3601}) {
        SCOPED_TRACE(side);
        const HgtTile tile = HgtTile::from_bytes("N46E008.hgt", tile_bytes([](int r, int c) { return r - c; }, side));
        EXPECT_EQ(tile.side(), side);
        EXPECT_EQ(tile.post(side - 1, 0), side - 1);
        // The north-east corner post is at 47 N 9 E whatever the grid.
        EXPECT_DOUBLE_EQ(tile.height_at(47.0, 9.0), -(side - 1));
    }
}

// The posts run from the north-west corner, rows southward, big-endian and signed.
TEST(HgtTile, PostsAreBigEndianSignedFromTheNorthWest)
{
    const HgtTile tile = make_tile("N46E008.hgt", [](int r, int c) {
        if (r == 0 && c == 0) return 258;         // bytes 01 02
        if (r == 0 && c == kSide - 1) return -5;  // bytes FF FB
        if (r == kSide - 1 && c == 0) return 4807;
        return 100;
    });
    struct Row {
        double latitude, longitude, height;
    };
    const Row rows[] = {
        {47.0, 8.0, 258},
        {47.0, 9.0, -5},
        {46.0, 8.0, 4807},
        {46.0, 9.0, 100},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.latitude << " " << row.longitude);
        EXPECT_DOUBLE_EQ(tile.height_at(row.latitude, row.longitude), row.height);
    }
    EXPECT_EQ(tile.corner(), (TileCorner{46, 8}));
    EXPECT_EQ(tile.filled_voids(), 0u);
}

TEST(HgtTile, HeightsBetweenPostsAreBilinear)
{
    // Posts at 3" on a plane rising 1 m a row southward and 10 m a column eastward, with one post
    // raised to show that only the four around a point count.
    const HgtTile tile = make_tile("N46E008.hgt", [](int r, int c) { return r == 10 && c == 10 ? 1000 : r + 10 * c; });
    const double g = testing::kPostDeg;
    struct Row {
        double row, column, height;
    };
    const Row rows[] = {
        {600.5, 600.5, 600.5 + 6005}, {600.25, 600.75, 600.25 + 6007.5},
        {0.5, 0.5, 0.5 + 5},          {9.5, 9.5, 0.25 * (9 + 90) + 0.25 * (9 + 100) + 0.25 * (10 + 90) + 0.25 * 1000},
        {1200, 1200, 1200 + 12000},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.row << " " << row.column);
        EXPECT_NEAR(tile.height_at(47.0 - row.row * g, 8.0 + row.column * g), row.height, 1e-6);
    }
}

// A void takes the mean of the measured posts around it; a hole fills from its rim, never to
// sea level nor to the void's own number.
TEST(HgtTileVoids, FilledFromTheirNeighbours)
{
    const std::int16_t v = kHgtVoid;
    struct Row {
        const char* why;
        int row, column;
        double low, high;
    };
    const HgtTile tile = make_tile("N46E008.hgt", [&](int r, int c) -> int {
        if (r == 100 && c == 100) return v;                        // one void on a 500 m plain
        if (r >= 200 && r < 260 && c >= 300 && c < 360) return v;  // a 60 x 60 hole
        if (r == 0 && c == 0) return v;                            // the tile's corner
        if (r == 600 && c >= 590 && c <= 610) return v;            // a gap across a slope
        if (r >= 500 && r <= 700) return 1000 + 10 * (r - 500);    // the slope
        return 500;
    });
    const Row rows[] = {
        {"single void", 100, 100, 500, 500},        {"hole's rim", 200, 300, 500, 500},
        {"hole's middle", 230, 330, 500, 500},      {"corner", 0, 0, 500, 500},
        {"gap on the slope", 600, 600, 1990, 2010},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        EXPECT_GE(tile.post(row.row, row.column), row.low);
        EXPECT_LE(tile.post(row.row, row.column), row.high);
    }
    EXPECT_EQ(tile.filled_voids(), 1u + 3600u + 1u + 21u);
}

TEST(HgtTileVoids, AHoleBetweenTwoLevelsFillsBetweenThem)
{
    // West of the hole 100 m, east of it 900 m: the filled posts stay between and rise eastward.
    const HgtTile tile = make_tile("N46E008.hgt", [](int r, int c) -> int {
        if (r >= 400 && r < 420 && c >= 400 && c < 420) return kHgtVoid;
        return c < 410 ? 100 : 900;
    });
    for (int c = 400; c < 420; ++c) {
        SCOPED_TRACE(c);
        EXPECT_GE(tile.post(410, c), 100);
        EXPECT_LE(tile.post(410, c), 900);
        if (c > 400) {
            EXPECT_GE(tile.post(410, c), tile.post(410, c - 1));
        }
    }
}

// A part of a tile keeps the very posts the whole tile has, voids filled as there: a hole that
// runs out of the part fills from its whole rim, however far that lies.
TEST(HgtTileArea, APartHoldsThePostsOfTheWhole)
{
    const auto height = [](int r, int c) -> int {
        if (r >= 200 && r < 1000 && c >= 300 && c < 700) return kHgtVoid;  // a wide hole, 900 m to its west
        if (r >= 300 && r < 310 && c >= 100 && c < 110) return kHgtVoid;   // a small hole
        if (r == 1200 && c >= 1000) return kHgtVoid;                       // along the south edge
        return c < 500 ? 900 : 100 + r;
    };
    const std::string bytes = tile_bytes(height);
    const HgtTile whole = HgtTile::from_bytes("N46E008.hgt", bytes);
    struct Row {
        const char* why;
        TileArea area;
        int first_row, last_row, first_column, last_column;
        bool little_read;  // no hole leads out of it
    };
    const double g = testing::kPostDeg;
    const Row rows[] = {
        {"the wide hole's east side", {46.5, 46.6, 8.58, 8.6}, 478, 601, 695, 721, false},
        {"around the small hole", {46.74, 46.75, 8.08, 8.09}, 299, 313, 95, 109, true},
        {"the south-east corner", {45.9, 46.01, 8.95, 9.1}, 1187, 1200, 1138, 1200, false},
        {"a point", {46.5, 46.5, 8.5, 8.5}, 599, 601, 599, 601, false},
        {"all of it", {}, 0, 1200, 0, 1200, false},
        {"beyond the tile", {50, 51, 20, 21}, 0, 1, 1199, 1200, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        std::size_t read = 0;
        const HgtTile part = HgtTile::from_file(
            "N46E008.hgt", bytes.size(),
            [&](std::uint64_t offset, std::size_t size, char* out) {
                bytes.copy(out, size, offset);
                read += size;
            },
            row.area);
        EXPECT_EQ(part.first_row(), row.first_row);
        EXPECT_EQ(part.last_row(), row.last_row);
        EXPECT_EQ(part.first_column(), row.first_column);
        EXPECT_EQ(part.last_column(), row.last_column);
        EXPECT_TRUE(part.holds(row.area));
        EXPECT_EQ(part.whole(), row.area.north == TileArea{}.north);
        std::size_t voids = 0;
        for (int r = part.first_row(); r <= part.last_row(); ++r)
            for (int c = part.first_column(); c <= part.last_column(); ++c) {
                voids += height(r, c) == kHgtVoid;
                ASSERT_EQ(part.post(r, c), whole.post(r, c)) << r << " " << c;
                // Which posts were filled in, as the horizon tells its uncertain ridges by.
                ASSERT_EQ(part.filled(r, c), height(r, c) == kHgtVoid) << r << " " << c;
            }
        EXPECT_EQ(part.filled_voids(), voids);
        // Only what it needs is read, unless a hole leads further.
        if (row.little_read) {
            EXPECT_LT(read, bytes.size() / 10);
        }
        EXPECT_TRUE(part.covers(47.0 - row.first_row * g, 8.0 + row.last_column * g));
        EXPECT_FALSE(part.covers(47.0 - (row.last_row + 0.5) * g, 8.0 + row.first_column * g));
    }
    EXPECT_FALSE(HgtTile::from_bytes("N46E008.hgt", bytes, {46.5, 46.6, 8.5, 8.6}).holds({46.5, 46.7, 8.5, 8.6}));
}

// A tile compressed with gzip reads as the plain one does, whole or in part, voids filled alike.
TEST(HgtTileGzip, ReadsAsThePlainTile)
{
    const auto height = [](int r, int c) -> int {
        if (r >= 500 && r < 520 && c >= 500 && c < 530) return kHgtVoid;
        return (r * 7 + c * 13) % 3000 - 100;
    };
    const std::string bytes = tile_bytes(height);
    const std::string packed = gzipped(bytes);
    ASSERT_LT(packed.size(), bytes.size());
    const TileArea areas[] = {{}, {46.5, 46.6, 8.5, 8.6}, {46.95, 47.0, 8.0, 8.05}, {46.0, 46.02, 8.9, 9.0}};
    for (const TileArea& area : areas) {
        SCOPED_TRACE(::testing::Message() << area.south << " " << area.west);
        const HgtTile plain = HgtTile::from_bytes("N46E008.hgt", bytes, area);
        const HgtTile unpacked = HgtTile::from_gzip("n46e008.HGT.GZ", packed, area);
        EXPECT_EQ(unpacked.corner(), (TileCorner{46, 8}));
        EXPECT_EQ(unpacked.side(), 1201);
        EXPECT_EQ(unpacked.filled_voids(), plain.filled_voids());
        ASSERT_EQ(unpacked.first_row(), plain.first_row());
        ASSERT_EQ(unpacked.last_row(), plain.last_row());
        ASSERT_EQ(unpacked.first_column(), plain.first_column());
        ASSERT_EQ(unpacked.last_column(), plain.last_column());
        for (int r = plain.first_row(); r <= plain.last_row(); ++r)
            for (int c = plain.first_column(); c <= plain.last_column(); ++c)
                ASSERT_EQ(unpacked.post(r, c), plain.post(r, c)) << r << " " << c;
    }
}

// Whatever is wrong with a compressed file, it is refused as no tile, naming the file as it is.
TEST(HgtTileGzip, DamagedOrWrongFilesAreRefusedNamingTheFile)
{
    const std::string tile = tile_bytes([](int r, int c) { return (r + c) % 500; });
    const std::string packed = gzipped(tile);
    std::string flipped = packed;
    flipped[packed.size() / 2] = static_cast<char>(flipped[packed.size() / 2] ^ 0x55);
    std::string lying_length = gzipped(tile.substr(0, 1000));  // says it holds a whole tile
    for (std::size_t k = 0; k < 4; ++k) lying_length[lying_length.size() - 4 + k] = packed[packed.size() - 4 + k];
    std::string longer = gzipped(tile + "xy");  // holds a tile and two bytes, says a tile
    for (std::size_t k = 0; k < 4; ++k) longer[longer.size() - 4 + k] = packed[packed.size() - 4 + k];
    struct Case {
        const char* why;
        std::string name, bytes, says;
    };
    const Case cases[] = {
        {"not compressed", "N46E008.hgt.gz", tile, "gzip"},
        {"empty", "N46E008.hgt.gz", "", "gzip"},
        {"cut short", "N46E008.hgt.gz", packed.substr(0, packed.size() / 2), "danneggiato"},
        {"a byte changed", "N46E008.hgt.gz", flipped, "danneggiato"},
        {"shorter than its trailer says", "N46E008.hgt.gz", lying_length, "danneggiato"},
        {"longer than its trailer says", "N46E008.hgt.gz", longer, "danneggiato"},
        {"a small file", "N46E008.hgt.gz", gzipped(std::string(1000, '\0')), "1000 byte"},
        {"no .gz", "N46E008.hgt", packed, ".gz"},
        {"not a tile's name", "N46E08.hgt.gz", packed, "N46E008.hgt.gz"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        try {
            HgtTile::from_gzip(c.name, c.bytes);
            ADD_FAILURE() << "accepted";
        } catch (const Failure& f) {
            EXPECT_EQ(f.number(), kFailureBadFileFormat);
            EXPECT_NE(f.description().find("\"" + c.name + "\""), std::string::npos) << f.description();
            EXPECT_NE(f.description().find(c.says), std::string::npos) << f.description();
        }
    }
}

TEST(HgtTileVoids, ATileWithoutAnyMeasuredHeightIsRefused)
{
    try {
        make_tile("N46E008.hgt", [](int, int) { return kHgtVoid; });
        ADD_FAILURE() << "accepted";
    } catch (const Failure& f) {
        EXPECT_EQ(f.number(), kFailureBadFileFormat);
        EXPECT_NE(f.description().find("N46E008.hgt"), std::string::npos) << f.description();
        EXPECT_NE(f.description().find("nessuna altezza"), std::string::npos) << f.description();
    }
}

TEST(HgtFile, ReadFromDiskOrRefusedNamingTheFile)
{
    const std::string folder = ::testing::TempDir();
    const std::string good = folder + "/N46E008.hgt";
    {
        std::ofstream out(good, std::ios::binary);
        out << tile_bytes([](int, int) { return 321; });
    }
    EXPECT_DOUBLE_EQ(read_hgt_file(good).height_at(46.5, 8.5), 321);
    std::remove(good.c_str());
    const std::string packed = folder + "/N46E008.hgt.gz";
    {
        std::ofstream out(packed, std::ios::binary);
        out << gzipped(tile_bytes([](int, int) { return 123; }));
    }
    EXPECT_DOUBLE_EQ(read_hgt_file(packed).height_at(46.5, 8.5), 123);
    std::remove(packed.c_str());
    try {
        read_hgt_file(folder + "/N45E008.hgt");
        ADD_FAILURE() << "read a missing file";
    } catch (const Failure& f) {
        EXPECT_EQ(f.number(), kFailureFileAccess);
        EXPECT_NE(f.description().find("\"N45E008.hgt\""), std::string::npos) << f.description();
    }
}

TEST(TileSet, APointFindsTheTileThatCoversIt)
{
    TileSet tiles;
    tiles.add(testing::flat_tile("N46E008.hgt", 100));
    tiles.add(testing::flat_tile("N45E008.hgt", 200));
    tiles.add(testing::flat_tile("N46E008.hgt", 300));  // replaces the first
    EXPECT_EQ(tiles.size(), 2u);
    struct Row {
        double latitude, longitude;
        double height;  // NaN: no tile
    };
    const double none = std::nan("");
    const Row rows[] = {
        {46.5, 8.5, 300}, {45.5, 8.5, 200},   {46.0, 8.5, 300},  // on the edge of two: the tile it starts
        {47.0, 9.0, 300}, {44.99, 8.5, none}, {46.5, 9.01, none}, {none, 8.5, none}, {46.5, -200, none},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.latitude << " " << row.longitude);
        const std::optional<double> h = tiles.height_at(row.latitude, row.longitude);
        if (std::isnan(row.height))
            EXPECT_FALSE(h.has_value());
        else
            EXPECT_EQ(h, row.height);
    }
}

}  // namespace
}  // namespace solmira
