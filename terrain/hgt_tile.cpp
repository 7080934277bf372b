// SPDX-License-Identifier: GPL-3.0-or-later
#include "terrain/hgt_tile.h"

#include "core/failure.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>

#include <zlib.h>

namespace solmira {
namespace {

constexpr int kSmallSide = 1201;  // 3 arc-seconds
constexpr int kLargeSide = 3601;  // 1 arc-second

std::size_t bytes_for(int side) { return static_cast<std::size_t>(side) * static_cast<std::size_t>(side) * 2; }

// The name as it may be quoted in a message: the part after the last folder separator, bytes
// outside printable ASCII shown as '?', and not endless.
std::string quoted_name(std::string_view file_name)
{
    const std::size_t slash = file_name.find_last_of("/\\");
    std::string_view base = slash == std::string_view::npos ? file_name : file_name.substr(slash + 1);
    const std::size_t limit = 80;
    std::string out;
    for (std::size_t i = 0; i < base.size() && i < limit; ++i) {
        const unsigned char c = static_cast<unsigned char>(base[i]);
        out += c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '?';
    }
    if (base.size() > limit) out += "...";
    return out;
}

[[noreturn]] void not_a_tile(std::string_view file_name, const std::string& why)
{
    throw Failure(kFailureBadFileFormat,
                  "Il file \"" + quoted_name(file_name) + "\" non è una tessera del terreno SRTM: " + why);
}

bool digits(std::string_view s)
{
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

int number(std::string_view s)
{
    int n = 0;
    for (const char c : s) n = n * 10 + (c - '0');
    return n;
}

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

TileCorner hgt_tile_corner(std::string_view file_name)
{
    const std::size_t slash = file_name.find_last_of("/\\");
    const std::string_view base = slash == std::string_view::npos ? file_name : file_name.substr(slash + 1);
    const auto bad_name = [&] {
        not_a_tile(file_name, "il nome deve essere quello dell'angolo sud-ovest, come N46E008.hgt");
    };
    if (base.size() != 11) bad_name();
    std::string name;
    for (const char c : base) name += upper(c);
    const char ns = name[0], ew = name[3];
    if ((ns != 'N' && ns != 'S') || (ew != 'E' && ew != 'W') || name.substr(7) != ".HGT" ||
        !digits(name.substr(1, 2)) || !digits(name.substr(4, 3)))
        bad_name();
    const int lat = number(name.substr(1, 2));
    const int lon = number(name.substr(4, 3));
    // A corner's tile must lie on the globe: N89 is the last row of tiles, S90 the first.
    if ((ns == 'N' && lat > 89) || (ns == 'S' && (lat < 1 || lat > 90)) || (ew == 'E' && lon > 179) ||
        (ew == 'W' && (lon < 1 || lon > 180)))
        not_a_tile(file_name, "l'angolo sud-ovest del nome è fuori dal globo");
    return TileCorner{ns == 'N' ? lat : -lat, ew == 'E' ? lon : -lon};
}

namespace {

// fill_voids on a grid of rows x columns posts.
std::size_t fill_grid(std::int16_t* heights, int rows, int columns)
{
    const std::size_t n = static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns);
    std::size_t voids = 0;
    for (std::size_t i = 0; i < n; ++i) voids += heights[i] == kHgtVoid ? 1 : 0;
    if (voids == 0) return 0;
    if (voids == n) throw Failure(kFailureBadFileFormat, "la tessera non ha nessuna altezza misurata");

    // The states live in a grid one post wider on every side, its rim neither measured nor void,
    // so that a post's eight neighbours lie at fixed offsets with no test for the tile's edges.
    // The same offsets with the tile's own width step through the heights.
    enum : unsigned char { kKnown = 0, kVoid = 1, kQueued = 2, kOutside = 3 };
    const auto wide = static_cast<std::ptrdiff_t>(columns) + 2, narrow = static_cast<std::ptrdiff_t>(columns);
    std::vector<unsigned char> state(static_cast<std::size_t>(wide * (rows + 2)), kOutside);
    const std::ptrdiff_t state_step[8] = {-wide - 1, -wide, -wide + 1, -1, 1, wide - 1, wide, wide + 1};
    const std::ptrdiff_t height_step[8] = {-narrow - 1, -narrow, -narrow + 1, -1, 1, narrow - 1, narrow, narrow + 1};
    struct Post {
        std::ptrdiff_t state, height;
    };
    std::vector<Post> holes;
    holes.reserve(voids);
    for (std::ptrdiff_t r = 0; r < rows; ++r) {
        const std::int16_t* row = heights + r * narrow;
        unsigned char* out = state.data() + (r + 1) * wide + 1;
        for (std::ptrdiff_t c = 0; c < narrow; ++c) out[c] = row[c] == kHgtVoid ? kVoid : kKnown;
        for (std::ptrdiff_t c = 0; c < narrow; ++c)
            if (out[c] == kVoid) holes.push_back({(r + 1) * wide + 1 + c, r * narrow + c});
    }

    // Ring by ring from the rim of each hole: a void takes the mean of the neighbours known before
    // its ring, so the result does not depend on the order of the posts within a ring.
    std::vector<Post> ring;
    for (const Post& p : holes) {
        bool touches = false;
        for (const std::ptrdiff_t d : state_step)
            touches = touches || state[static_cast<std::size_t>(p.state + d)] == kKnown;
        if (touches) ring.push_back(p);
    }
    for (const Post& p : ring) state[static_cast<std::size_t>(p.state)] = kQueued;
    holes.clear();
    std::vector<std::int16_t> values;
    std::vector<Post>& next = holes;
    while (!ring.empty()) {
        values.clear();
        for (const Post& p : ring) {
            int sum = 0, count = 0;
            for (int k = 0; k < 8; ++k)
                if (state[static_cast<std::size_t>(p.state + state_step[k])] == kKnown) {
                    sum += heights[static_cast<std::size_t>(p.height + height_step[k])];
                    ++count;
                }
            // The mean rounded to the nearest metre, halves away from zero.
            const int twice = 2 * std::abs(sum) + count, mean = twice / (2 * count);
            values.push_back(static_cast<std::int16_t>(sum < 0 ? -mean : mean));
        }
        next.clear();
        for (std::size_t k = 0; k < ring.size(); ++k) {
            heights[static_cast<std::size_t>(ring[k].height)] = values[k];
            state[static_cast<std::size_t>(ring[k].state)] = kKnown;
        }
        for (const Post& p : ring)
            for (int k = 0; k < 8; ++k) {
                unsigned char& s = state[static_cast<std::size_t>(p.state + state_step[k])];
                if (s == kVoid) {
                    s = kQueued;
                    next.push_back({p.state + state_step[k], p.height + height_step[k]});
                }
            }
        ring.swap(next);
    }
    return voids;
}

// Big-endian posts turned into heights where they lie, four at a time.
void swap_posts(std::int16_t* posts, std::size_t count)
{
    if constexpr (std::endian::native == std::endian::little) {
        std::size_t i = 0;
        for (; i + 4 <= count; i += 4) {
            std::uint64_t v;
            std::memcpy(&v, posts + i, 8);
            v = (v & 0x00FF00FF00FF00FFu) << 8 | (v >> 8 & 0x00FF00FF00FF00FFu);
            std::memcpy(posts + i, &v, 8);
        }
        for (; i < count; ++i) {
            const auto v = static_cast<std::uint16_t>(posts[i]);
            posts[i] = static_cast<std::int16_t>(static_cast<std::uint16_t>(v >> 8 | v << 8));
        }
    }
}

bool void_at(const char* post) { return post[0] == '\x80' && post[1] == '\0'; }

}  // namespace

std::size_t fill_voids(std::vector<std::int16_t>& heights, int side) { return fill_grid(heights.data(), side, side); }

HgtTile HgtTile::from_bytes(std::string_view file_name, std::string_view bytes, const TileArea& area)
{
    return from_file(
        file_name, bytes.size(),
        [&](std::uint64_t offset, std::size_t size, char* out) { std::memcpy(out, bytes.data() + offset, size); },
        area);
}

HgtTile::Posts HgtTile::posts_for(const TileArea& area) const
{
    // The posts around the area, one more on each side for the heights between them, and at
    // least two by two.
    const double cells = side_ - 1;
    const auto post = [&](double v, bool up) {
        const double p = std::clamp(v * cells, -1.0, cells + 1.0);  // no overflow from a far area
        return std::clamp(static_cast<int>(up ? std::ceil(p) : std::floor(p)) + (up ? 1 : -1), 0, side_ - 1);
    };
    Posts p{post(corner_.latitude + 1 - area.north, false), post(corner_.latitude + 1 - area.south, true),
            post(area.west - corner_.longitude, false), post(area.east - corner_.longitude, true)};
    p.first_row = std::min(p.first_row, side_ - 2);
    p.last_row = std::max(p.last_row, p.first_row + 1);
    p.first_column = std::min(p.first_column, side_ - 2);
    p.last_column = std::max(p.last_column, p.first_column + 1);
    return p;
}

bool HgtTile::holds(const TileArea& area) const
{
    const Posts p = posts_for(area);
    return p.first_row >= first_row() && p.last_row <= last_row() && p.first_column >= first_column() &&
           p.last_column <= last_column();
}

HgtTile HgtTile::from_file(std::string_view file_name, std::uint64_t file_size, const ReadBytesAt& read,
                           const TileArea& area)
{
    return read_posts(hgt_tile_corner(file_name), file_name, file_size, read, area);
}

HgtTile HgtTile::read_posts(TileCorner corner, std::string_view file_name, std::uint64_t file_size,
                            const ReadBytesAt& read, const TileArea& area)
{
    HgtTile tile;
    tile.corner_ = corner;
    if (file_size == bytes_for(kSmallSide))
        tile.side_ = kSmallSide;
    else if (file_size == bytes_for(kLargeSide))
        tile.side_ = kLargeSide;
    else
        not_a_tile(file_name, "ha " + std::to_string(file_size) + " byte invece di " +
                                  std::to_string(bytes_for(kSmallSide)) + " (1201 x 1201 punti) o " +
                                  std::to_string(bytes_for(kLargeSide)) + " (3601 x 3601 punti)");
    const int side = tile.side_;
    const Posts want = tile.posts_for(area);
    const auto row_bytes = static_cast<std::size_t>(side) * 2;

    // The rows around the area first; a hole of voids that crosses the area's edge must be
    // filled whole, from all its rim, as in the whole tile, so it is followed to its end, on all
    // the rows if it leaves those.
    std::vector<std::int16_t> raw;  // the file's bytes, as they are
    int raw_first = 0, raw_last = -1;
    const auto read_rows = [&](int first, int last) {
        raw_first = first;
        raw_last = last;
        raw.resize(static_cast<std::size_t>(last - first + 1) * static_cast<std::size_t>(side));
        read(static_cast<std::uint64_t>(first) * row_bytes, raw.size() * 2, reinterpret_cast<char*>(raw.data()));
    };
    constexpr int kRowsAround = 16;
    read_rows(std::max(0, want.first_row - kRowsAround), std::min(side - 1, want.last_row + kRowsAround));
    Posts got = want;
    const bool all =
        want.first_row == 0 && want.last_row == side - 1 && want.first_column == 0 && want.last_column == side - 1;
    while (!all) {
        const auto post_at = [&](int r, int c) {
            return reinterpret_cast<const char*>(raw.data()) + static_cast<std::size_t>(r - raw_first) * row_bytes +
                   static_cast<std::size_t>(c) * 2;
        };
        std::vector<bool> seen(static_cast<std::size_t>(raw_last - raw_first + 1) * static_cast<std::size_t>(side));
        std::vector<std::pair<int, int>> stack;
        const auto visit = [&](int r, int c) {
            const std::size_t i =
                static_cast<std::size_t>(r - raw_first) * static_cast<std::size_t>(side) + static_cast<std::size_t>(c);
            if (!seen[i] && void_at(post_at(r, c))) {
                seen[i] = true;
                stack.emplace_back(r, c);
            }
        };
        for (int c = want.first_column; c <= want.last_column; ++c) {
            visit(want.first_row, c);
            visit(want.last_row, c);
        }
        for (int r = want.first_row; r <= want.last_row; ++r) {
            visit(r, want.first_column);
            visit(r, want.last_column);
        }
        got = want;
        bool escaped = false;
        while (!stack.empty() && !escaped) {
            const auto [r, c] = stack.back();
            stack.pop_back();
            got = {std::min(got.first_row, r - 1), std::max(got.last_row, r + 1), std::min(got.first_column, c - 1),
                   std::max(got.last_column, c + 1)};
            escaped = (r == raw_first && r > 0) || (r == raw_last && r < side - 1);
            for (int dr = -1; dr <= 1; ++dr)
                for (int dc = -1; dc <= 1; ++dc)
                    if (r + dr >= raw_first && r + dr <= raw_last && c + dc >= 0 && c + dc < side)
                        visit(r + dr, c + dc);
        }
        if (!escaped) break;
        read_rows(0, side - 1);
    }
    got = {std::max(0, got.first_row), std::min(side - 1, got.last_row), std::max(0, got.first_column),
           std::min(side - 1, got.last_column)};

    const int rows = got.last_row - got.first_row + 1, columns = got.last_column - got.first_column + 1;
    std::vector<std::int16_t> grid;
    if (columns == side && got.first_row == raw_first && got.last_row == raw_last) {
        // Whole rows, all of those read: turned into heights where they lie.
        grid = std::move(raw);
        swap_posts(grid.data(), grid.size());
    } else {
        grid.resize(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns));
        for (int r = 0; r < rows; ++r) {
            std::int16_t* out = grid.data() + static_cast<std::size_t>(r) * static_cast<std::size_t>(columns);
            std::memcpy(out,
                        raw.data() +
                            static_cast<std::size_t>(got.first_row - raw_first + r) * static_cast<std::size_t>(side) +
                            static_cast<std::size_t>(got.first_column),
                        static_cast<std::size_t>(columns) * 2);
            swap_posts(out, static_cast<std::size_t>(columns));
        }
    }
    raw = std::vector<std::int16_t>();
    tile.first_row_ = want.first_row;
    tile.first_column_ = want.first_column;
    tile.rows_ = want.last_row - want.first_row + 1;
    tile.columns_ = want.last_column - want.first_column + 1;
    const auto at = [&](int row, int column) {
        return static_cast<std::size_t>(row - got.first_row) * static_cast<std::size_t>(columns) +
               static_cast<std::size_t>(column - got.first_column);
    };
    const bool exact = rows == tile.rows_ && columns == tile.columns_;
    if (!exact)
        for (int r = want.first_row; r <= want.last_row; ++r) {
            const std::int16_t* row = grid.data() + at(r, want.first_column);
            for (int c = 0; c < tile.columns_; ++c) tile.filled_voids_ += row[c] == kHgtVoid ? 1 : 0;
        }
    if (std::find(grid.begin(), grid.end(), kHgtVoid) != grid.end()) {
        tile.void_mask_.resize(grid.size());
        for (std::size_t i = 0; i < grid.size(); ++i) tile.void_mask_[i] = grid[i] == kHgtVoid;
    }
    try {
        const std::size_t filled = fill_grid(grid.data(), rows, columns);
        if (exact) tile.filled_voids_ = filled;
    } catch (const Failure& failure) {
        not_a_tile(file_name, failure.description());
    }
    // The grid is kept whole, posts past the area included: cheaper than copying the area out.
    tile.heights_ = std::move(grid);
    tile.stored_row_ = got.first_row;
    tile.stored_column_ = got.first_column;
    tile.stored_columns_ = columns;
    std::int16_t highest = tile.post(want.first_row, want.first_column);
    for (int r = want.first_row; r <= want.last_row; ++r) {
        const std::int16_t* row = tile.heights_.data() + at(r, want.first_column);
        for (int c = 0; c < tile.columns_; ++c) highest = std::max(highest, row[c]);
    }
    tile.highest_ = highest;
    return tile;
}

bool HgtTile::covers(double latitude, double longitude) const
{
    // A point computed onto the edge may miss it by a rounding: a ten-millionth of a post.
    constexpr double slack = 1e-10;
    const double cells = side_ - 1;
    return latitude >= corner_.latitude + 1 - last_row() / cells - slack &&
           latitude <= corner_.latitude + 1 - first_row_ / cells + slack &&
           longitude >= corner_.longitude + first_column_ / cells - slack &&
           longitude <= corner_.longitude + last_column() / cells + slack;
}

double HgtTile::height_at(double latitude, double longitude) const
{
    const int cells = side_ - 1;
    const double row = (corner_.latitude + 1 - latitude) * cells;
    const double column = (longitude - corner_.longitude) * cells;
    const int r = std::clamp(static_cast<int>(std::floor(row)), first_row_, last_row() - 1);
    const int c = std::clamp(static_cast<int>(std::floor(column)), first_column_, last_column() - 1);
    const double fr = row - r, fc = column - c;
    const double north = post(r, c) + (post(r, c + 1) - post(r, c)) * fc;
    const double south = post(r + 1, c) + (post(r + 1, c + 1) - post(r + 1, c)) * fc;
    return north + (south - north) * fr;
}

bool HgtTile::filled_near(double latitude, double longitude) const
{
    if (void_mask_.empty()) return false;
    const int cells = side_ - 1;
    const int r =
        std::clamp(static_cast<int>(std::floor((corner_.latitude + 1 - latitude) * cells)), first_row_, last_row() - 1);
    const int c = std::clamp(static_cast<int>(std::floor((longitude - corner_.longitude) * cells)), first_column_,
                             last_column() - 1);
    return filled(r, c) || filled(r, c + 1) || filled(r + 1, c) || filled(r + 1, c + 1);
}

namespace {

bool ends_with_gz(std::string_view name)
{
    return name.size() > 3 && name[name.size() - 3] == '.' && upper(name[name.size() - 2]) == 'G' &&
           upper(name[name.size() - 1]) == 'Z';
}

// A gzip stream inflated as far as the reads ask, into a buffer of the length its trailer gives
// (which the tile's size check vets before anything is inflated).
class Inflater {
public:
    Inflater(std::string_view file_name, std::string_view compressed) : name_(file_name)
    {
        if (compressed.size() < 18 || compressed[0] != '\x1f' || compressed[1] != '\x8b' ||
            compressed.size() > std::numeric_limits<uInt>::max())
            not_a_tile(name_, "non \xC3\xA8 compresso con gzip");
        const auto byte = [&](std::size_t k) {
            return static_cast<std::uint32_t>(static_cast<unsigned char>(compressed[compressed.size() - 4 + k]));
        };
        size_ = byte(0) | byte(1) << 8 | byte(2) << 16 | byte(3) << 24;
        if (inflateInit2(&stream_, 16 + MAX_WBITS) != Z_OK) damaged();
        stream_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
        stream_.avail_in = static_cast<uInt>(compressed.size());
    }
    ~Inflater() { inflateEnd(&stream_); }
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;

    std::uint64_t size() const { return size_; }

    void read(std::uint64_t offset, std::size_t count, char* out)
    {
        const std::uint64_t end = offset + count;
        if (end > size_) damaged();
        if (end > out_.size()) inflate_to(end);
        std::memcpy(out, out_.data() + offset, count);
    }

    [[noreturn]] void damaged() const { not_a_tile(name_, "il file compresso \xC3\xA8 danneggiato o incompleto"); }

    void inflate_to(std::uint64_t end)
    {
        // To the last byte the stream is inflated to its end, so that its check sum and length are
        // read too; one byte of room more shows a stream longer than it says.
        const bool last = end == size_;
        const std::size_t had = out_.size();
        out_.resize(static_cast<std::size_t>(last ? end + 1 : end));
        stream_.next_out = reinterpret_cast<Bytef*>(out_.data() + had);
        stream_.avail_out = static_cast<uInt>(out_.size() - had);
        int rc = Z_OK;
        while (rc == Z_OK && stream_.avail_out > 0) rc = inflate(&stream_, Z_NO_FLUSH);
        const std::size_t produced = out_.size() - stream_.avail_out;
        if (last ? rc != Z_STREAM_END || produced != end : rc != Z_OK) damaged();
        out_.resize(produced);
    }

private:
    std::string name_;
    z_stream stream_{};
    std::uint64_t size_ = 0;
    std::vector<char> out_;
};

}  // namespace

bool gzip_tile_name(std::string_view file_name) { return ends_with_gz(file_name); }

HgtTile HgtTile::from_gzip(std::string_view file_name, std::string_view compressed, const TileArea& area)
{
    // The name is checked first, as for a plain tile: the one inside is the name without ".gz".
    if (!ends_with_gz(file_name)) not_a_tile(file_name, "il nome di un file compresso finisce con .gz");
    TileCorner corner;
    try {
        corner = hgt_tile_corner(file_name.substr(0, file_name.size() - 3));
    } catch (const Failure&) {
        not_a_tile(file_name, "il nome deve essere quello dell'angolo sud-ovest, come N46E008.hgt.gz");
    }
    Inflater inflater(file_name, compressed);
    // A length no tile has is told as it is only when the stream bears it out (it can be a
    // cut file's last bytes), and only a stream no longer than a tile is inflated for that.
    if (inflater.size() != bytes_for(kSmallSide) && inflater.size() != bytes_for(kLargeSide)) {
        if (inflater.size() > bytes_for(kLargeSide)) inflater.damaged();
        inflater.inflate_to(inflater.size());
    }
    return read_posts(
        corner, file_name, inflater.size(),
        [&](std::uint64_t offset, std::size_t size, char* out) { inflater.read(offset, size, out); }, area);
}

HgtTile read_hgt_file(const std::string& path, const TileArea& area)
{
    const auto unreadable = [&] {
        throw Failure(kFailureFileAccess, "Il file \"" + quoted_name(path) + "\" non si può leggere");
    };
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) unreadable();
    const std::streamoff size = in.tellg();
    if (size < 0) unreadable();
    if (ends_with_gz(path)) {
        std::string compressed(static_cast<std::size_t>(size), '\0');
        in.seekg(0);
        if (!in.read(compressed.data(), size)) unreadable();
        return HgtTile::from_gzip(path, compressed, area);
    }
    return HgtTile::from_file(
        path, static_cast<std::uint64_t>(size),
        [&](std::uint64_t offset, std::size_t count, char* out) {
            in.seekg(static_cast<std::streamoff>(offset));
            if (!in.read(out, static_cast<std::streamsize>(count))) unreadable();
        },
        area);
}

void TileSet::add(HgtTile tile) { add(std::make_shared<const HgtTile>(std::move(tile))); }

void TileSet::add(std::shared_ptr<const HgtTile> tile)
{
    for (std::shared_ptr<const HgtTile>& held : tiles_)
        if (held->corner() == tile->corner()) {
            held = std::move(tile);
            return;
        }
    tiles_.push_back(std::move(tile));
}

const HgtTile* TileSet::tile_for(double latitude, double longitude) const
{
    // The tile whose corner is the point's whole degrees first, so that a point on an edge of two tiles
    // takes the tile it starts; any tile that reaches the point otherwise.
    if (!std::isfinite(latitude) || !std::isfinite(longitude) || std::fabs(latitude) > 90 || std::fabs(longitude) > 180)
        return nullptr;
    const TileCorner own{static_cast<int>(std::floor(latitude)), static_cast<int>(std::floor(longitude))};
    const HgtTile* found = nullptr;
    for (const std::shared_ptr<const HgtTile>& tile : tiles_) {
        if (tile->corner() == own && tile->covers(latitude, longitude)) return tile.get();
        if (!found && tile->covers(latitude, longitude)) found = tile.get();
    }
    return found;
}

double TileSet::highest() const
{
    double h = 0;
    for (const std::shared_ptr<const HgtTile>& tile : tiles_) h = std::max(h, static_cast<double>(tile->highest()));
    return h;
}

std::optional<double> TileSet::height_at(double latitude, double longitude) const
{
    const HgtTile* tile = tile_for(latitude, longitude);
    if (!tile) return std::nullopt;
    return tile->height_at(latitude, longitude);
}

}  // namespace solmira
