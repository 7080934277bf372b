// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Elevation tiles in the SRTM "HGT" format: a square grid of big-endian signed 16-bit heights in
// metres, rows from north to south, columns from west to east, one whole degree on a side, named
// after the south-west corner (N46E008.hgt covers 46-47 N, 8-9 E). Edge rows and columns repeat
// those of the neighbouring tiles.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace solmira {

// A file that is not an elevation tile (wrong name or size, no measured height at all). The
// number Windows programs traditionally give to a bad file format.
constexpr std::int32_t kFailureBadFileFormat = 321;
// A file that cannot be opened or read.
constexpr std::int32_t kFailureFileAccess = 75;

// The south-west corner of a tile, in whole degrees (south and west negative).
struct TileCorner {
    int latitude = 0;
    int longitude = 0;
    friend bool operator==(const TileCorner&, const TileCorner&) = default;
};

// The corner a tile's file name gives ("N46E008.hgt", letters in either case, any folder before
// it), or a bad-file-format failure naming the file.
TileCorner hgt_tile_corner(std::string_view file_name);

constexpr std::int16_t kHgtVoid = -32768;

class HgtTile {
public:
    // The tile held in bytes, read from a file of the given name. Refuses a name that is not a
    // tile's or a size other than 1201 x 1201 or 3601 x 3601 posts. Voids are filled from the
    // measured posts around them.
    static HgtTile from_bytes(std::string_view file_name, std::string_view bytes);

    TileCorner corner() const { return corner_; }
    int side() const { return side_; }  // posts on a side: 1201 or 3601
    std::size_t filled_voids() const { return filled_voids_; }
    std::int16_t highest() const { return highest_; }  // of all posts, voids filled

    // Post (row from the north, column from the west), 0 <= row, column < side().
    std::int16_t post(int row, int column) const
    {
        return heights_[static_cast<std::size_t>(row) * static_cast<std::size_t>(side_) +
                        static_cast<std::size_t>(column)];
    }

    bool covers(double latitude, double longitude) const;
    // Bilinear height between the four posts around the point; the point must be covered.
    double height_at(double latitude, double longitude) const;

private:
    TileCorner corner_;
    int side_ = 0;
    std::size_t filled_voids_ = 0;
    std::int16_t highest_ = 0;
    std::vector<std::int16_t> heights_;
};

// Reads a tile from a file; a file that cannot be read is a file-access failure naming it.
HgtTile read_hgt_file(const std::string& path);

// Gives each void of a side x side grid (rows of side posts) a height from the measured posts
// around it: a void next to measured posts takes their mean, and a larger hole fills from its
// rim inwards. Returns the number of voids filled; a grid with no measured post is refused.
std::size_t fill_voids(std::vector<std::int16_t>& heights, int side);

// The tiles at hand, looked up by the point they cover.
class TileSet {
public:
    void add(HgtTile tile);  // a second tile for the same corner replaces the first
    const HgtTile* tile_for(double latitude, double longitude) const;
    std::optional<double> height_at(double latitude, double longitude) const;
    std::size_t size() const { return tiles_.size(); }
    double highest() const;  // of every tile; 0 with none
    bool empty() const { return tiles_.empty(); }

private:
    std::vector<HgtTile> tiles_;
};

}  // namespace solmira
