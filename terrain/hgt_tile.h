// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Elevation tiles in the SRTM "HGT" format: a square grid of big-endian signed 16-bit heights in
// metres, rows from north to south, columns from west to east, one whole degree on a side, named
// after the south-west corner (N46E008.hgt covers 46-47 N, 8-9 E). Edge rows and columns repeat
// those of the neighbouring tiles.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace solmira {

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

// The part of a tile wanted, in degrees: the posts around it are kept, for heights between them.
struct TileArea {
    double south = -90, north = 90, west = -180, east = 180;  // all of any tile
};

// Whether the tile with that corner shares any ground with the area, its edges included.
inline bool overlaps(TileCorner corner, const TileArea& area)
{
    return corner.latitude <= area.north && corner.latitude + 1 >= area.south && corner.longitude <= area.east &&
           corner.longitude + 1 >= area.west;
}

// Reads size bytes of a file from offset into out; throws where it cannot.
using ReadBytesAt = std::function<void(std::uint64_t offset, std::size_t size, char* out)>;

class HgtTile {
public:
    // The tile held in bytes, read from a file of the given name. Refuses a name that is not a
    // tile's or a size other than 1201 x 1201 or 3601 x 3601 posts. Voids are filled from the
    // measured posts around them.
    static HgtTile from_bytes(std::string_view file_name, std::string_view bytes, const TileArea& area = {});
    // The same from a file of that size whose bytes read gives, reading only the rows the area
    // needs (and those of any hole of voids that reaches into it). The posts kept are exactly
    // those the whole tile would have.
    static HgtTile from_file(std::string_view file_name, std::uint64_t file_size, const ReadBytesAt& read,
                             const TileArea& area = {});
    // The same from a tile compressed with gzip, named as the tile with ".gz" after it
    // ("N46E008.hgt.gz"). The stream is inflated only as far as the rows the area needs; a stream
    // that is damaged, ends early or holds more than a tile is a bad file format.
    static HgtTile from_gzip(std::string_view file_name, std::string_view compressed, const TileArea& area = {});

    TileCorner corner() const { return corner_; }
    int side() const { return side_; }                          // posts on a side: 1201 or 3601
    std::size_t filled_voids() const { return filled_voids_; }  // of the posts kept
    std::int16_t highest() const { return highest_; }           // of the posts kept, voids filled

    // The posts kept: rows first_row() to last_row(), columns first_column() to last_column(),
    // all of them unless an area was asked for.
    int first_row() const { return first_row_; }
    int last_row() const { return first_row_ + rows_ - 1; }
    int first_column() const { return first_column_; }
    int last_column() const { return first_column_ + columns_ - 1; }
    bool whole() const { return rows_ == side_ && columns_ == side_; }
    // Whether the posts kept include all those the area needs.
    bool holds(const TileArea& area) const;

    // Post (row from the north, column from the west) among those kept.
    std::int16_t post(int row, int column) const
    {
        return heights_[static_cast<std::size_t>(row - stored_row_) * static_cast<std::size_t>(stored_columns_) +
                        static_cast<std::size_t>(column - stored_column_)];
    }

    // Whether the post (among those kept) was a void, its height filled in.
    bool filled(int row, int column) const
    {
        return !void_mask_.empty() &&
               void_mask_[static_cast<std::size_t>(row - stored_row_) * static_cast<std::size_t>(stored_columns_) +
                          static_cast<std::size_t>(column - stored_column_)];
    }
    bool any_filled() const { return !void_mask_.empty(); }
    // Whether any of the four posts around the point was filled; the point must be covered.
    bool filled_near(double latitude, double longitude) const;

    bool covers(double latitude, double longitude) const;
    // Bilinear height between the four posts around the point; the point must be covered.
    double height_at(double latitude, double longitude) const;

private:
    struct Posts {
        int first_row, last_row, first_column, last_column;
    };
    Posts posts_for(const TileArea& area) const;
    // from_file for a tile of that corner, the messages naming the file as given.
    static HgtTile read_posts(TileCorner corner, std::string_view file_name, std::uint64_t file_size,
                              const ReadBytesAt& read, const TileArea& area);

    TileCorner corner_;
    int side_ = 0;
    int first_row_ = 0, first_column_ = 0, rows_ = 0, columns_ = 0;
    // The posts in heights_, which may reach past those kept.
    int stored_row_ = 0, stored_column_ = 0, stored_columns_ = 0;
    std::size_t filled_voids_ = 0;
    std::int16_t highest_ = 0;
    std::vector<std::int16_t> heights_;
    std::vector<bool> void_mask_;  // as heights_, or empty with no void among them
};

// Whether a file name is that of a tile compressed with gzip: it ends in ".gz", in either case.
bool gzip_tile_name(std::string_view file_name);

// Reads a tile, or the part of it an area needs, from a file, compressed with gzip when its name
// says so; a file that cannot be read is a file-access failure naming it.
HgtTile read_hgt_file(const std::string& path, const TileArea& area = {});

// Gives each void of a side x side grid (rows of side posts) a height from the measured posts
// around it: a void next to measured posts takes their mean, and a larger hole fills from its
// rim inwards. Returns the number of voids filled; a grid with no measured post is refused.
std::size_t fill_voids(std::vector<std::int16_t>& heights, int side);

// The tiles at hand, looked up by the point they cover.
class TileSet {
public:
    void add(HgtTile tile);  // a second tile for the same corner replaces the first
    // A tile shared with other sets, as one that reads tiles for many horizons keeps them.
    void add(std::shared_ptr<const HgtTile> tile);
    const HgtTile* tile_for(double latitude, double longitude) const;
    std::optional<double> height_at(double latitude, double longitude) const;
    std::size_t size() const { return tiles_.size(); }
    double highest() const;  // of every tile; 0 with none
    bool empty() const { return tiles_.empty(); }

private:
    std::vector<std::shared_ptr<const HgtTile>> tiles_;
};

}  // namespace solmira
