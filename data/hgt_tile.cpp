// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/hgt_tile.h"

#include "core/failure.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>

namespace solmira {
namespace {

// Turns raw elevation files into queryable heights. Reading a file passes its name and bytes to
// the parser, which takes the corner from the name and the grid side from the byte count, decodes
// the posts, fills the voids and only then records the highest post. A tile set keeps one tile per
// corner and answers a point by picking a tile and interpolating between four of its posts.
// Refusals are thrown as failures that quote a shortened file name, while a point without a tile
// gives an empty result.
constexpr int kSmallSide = 1201;  // 3 arc-seconds
constexpr int kLargeSide = 3601;  // 1 arc-second

// Two bytes per post: 1201 x 1201 posts make 2884802 bytes. The widening comes before the
// multiplication, so the product is formed in size_t.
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
        // Going through unsigned char keeps bytes from 0x80 up from comparing as negative. The
        // test is per byte, so a two-byte UTF-8 letter shows as two question marks.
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

// True for an empty text too; the callers pass slices of fixed length.
bool digits(std::string_view s)
{
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Expects digits only, checked beforehand; with at most three of them the sum cannot overflow.
int number(std::string_view s)
{
    int n = 0;
    for (const char c : s) n = n * 10 + (c - '0');
    return n;
}

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

// Works on the name alone, without opening anything. S07W070.hgt gives latitude -7 and longitude
// -70.
TileCorner hgt_tile_corner(std::string_view file_name)
{
    const std::size_t slash = file_name.find_last_of("/\\");
    const std::string_view base = slash == std::string_view::npos ? file_name : file_name.substr(slash + 1);
    const auto bad_name = [&] {
        not_a_tile(file_name, "il nome deve essere quello dell'angolo sud-ovest, come N46E008.hgt");
    };
    // The length is settled first because the fixed positions read below rely on it. bad_name does
    // not return, since not_a_tile throws.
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

// Works in place, in waves: each pass computes a whole ring from known posts, stores it, then
// queues the voids it touches. With one known post in a full grid every void is reached, since
// neighbours include diagonals.
std::size_t fill_voids(std::vector<std::int16_t>& heights, int side)
{
    const std::size_t n = heights.size();
    // kQueued marks a void already placed in a ring: it is not queued twice, and its height is not
    // yet usable by others.
    enum : unsigned char { kKnown = 0, kVoid = 1, kQueued = 2 };
    std::vector<unsigned char> state(n, kKnown);
    std::size_t voids = 0;
    for (std::size_t i = 0; i < n; ++i)
        if (heights[i] == kHgtVoid) {
            state[i] = kVoid;
            ++voids;
        }
    if (voids == 0) return 0;
    if (voids == n) throw Failure(kFailureBadFileFormat, "la tessera non ha nessuna altezza misurata");

    // Visits up to eight surrounding posts; the bounds test on row and column keeps an edge post
    // from wrapping onto the next row, and a corner post gets three.
    const auto neighbours = [side](std::size_t i, auto visit) {
        const int r = static_cast<int>(i / static_cast<std::size_t>(side));
        const int c = static_cast<int>(i % static_cast<std::size_t>(side));
        for (int dr = -1; dr <= 1; ++dr)
            for (int dc = -1; dc <= 1; ++dc) {
                const int rr = r + dr, cc = c + dc;
                if ((dr != 0 || dc != 0) && rr >= 0 && rr < side && cc >= 0 && cc < side)
                    visit(static_cast<std::size_t>(rr) * static_cast<std::size_t>(side) + static_cast<std::size_t>(cc));
            }
    };

    // Ring by ring from the rim of each hole: a void takes the mean of the neighbours known before
    // its ring, so the result does not depend on the order of the posts within a ring.
    std::vector<std::size_t> ring;
    for (std::size_t i = 0; i < n; ++i)
        if (state[i] == kVoid) {
            bool touches = false;
            neighbours(i, [&](std::size_t j) { touches = touches || state[j] == kKnown; });
            if (touches) {
                state[i] = kQueued;
                ring.push_back(i);
            }
        }
    std::vector<std::int16_t> values;
    std::vector<std::size_t> next;
    while (!ring.empty()) {
        values.clear();
        for (const std::size_t i : ring) {
            double sum = 0.0;
            int count = 0;
            // count is at least 1 here: a post enters a ring only when it touches a known one, and
            // known posts never revert.
            neighbours(i, [&](std::size_t j) {
                if (state[j] == kKnown) {
                    sum += heights[j];
                    ++count;
                }
            });
            // lround takes halves away from zero: neighbours 100 and 101 give 100.5, stored as
            // 101. Known heights are all above -32768, so a mean never equals the void marker.
            values.push_back(static_cast<std::int16_t>(std::lround(sum / count)));
        }
        next.clear();
        // Stored only after the whole ring is computed; writing earlier would let one post of the
        // ring influence the next.
        for (std::size_t k = 0; k < ring.size(); ++k) {
            heights[ring[k]] = values[k];
            state[ring[k]] = kKnown;
        }
        for (const std::size_t i : ring)
            neighbours(i, [&](std::size_t j) {
                if (state[j] == kVoid) {
                    state[j] = kQueued;
                    next.push_back(j);
                }
            });
        ring.swap(next);
    }
    return voids;
}

HgtTile HgtTile::from_bytes(std::string_view file_name, std::string_view bytes)
{
    HgtTile tile;
    tile.corner_ = hgt_tile_corner(file_name);
    if (bytes.size() == bytes_for(kSmallSide))
        tile.side_ = kSmallSide;
    else if (bytes.size() == bytes_for(kLargeSide))
        tile.side_ = kLargeSide;
    else
        not_a_tile(file_name, "ha " + std::to_string(bytes.size()) + " byte invece di " +
                                  std::to_string(bytes_for(kSmallSide)) + " (1201 x 1201 punti) o " +
                                  std::to_string(bytes_for(kLargeSide)) + " (3601 x 3601 punti)");
    tile.heights_.resize(bytes.size() / 2);
    for (std::size_t i = 0; i < tile.heights_.size(); ++i) {
        const auto hi = static_cast<unsigned char>(bytes[2 * i]);
        const auto lo = static_cast<unsigned char>(bytes[2 * i + 1]);
        // High byte first: 0x01 0x2C gives 300, and 0x80 0x00 gives -32768, the void marker.
        tile.heights_[i] = static_cast<std::int16_t>(static_cast<std::uint16_t>(hi << 8 | lo));
    }
    // fill_voids knows nothing of the file, so its failure is raised again with the name added.
    try {
        tile.filled_voids_ = fill_voids(tile.heights_, tile.side_);
    } catch (const Failure& failure) {
        not_a_tile(file_name, failure.description());
    }
    // Must follow the filling, so that no void marker enters the comparison; the size check
    // guarantees a non-empty grid.
    tile.highest_ = *std::max_element(tile.heights_.begin(), tile.heights_.end());
    return tile;
}

// All four edges count as inside, so a point on a shared edge is covered by both tiles.
bool HgtTile::covers(double latitude, double longitude) const
{
    // A point computed onto the edge may miss it by a rounding: a ten-millionth of a post.
    constexpr double slack = 1e-10;
    return latitude >= corner_.latitude - slack && latitude <= corner_.latitude + 1 + slack &&
           longitude >= corner_.longitude - slack && longitude <= corner_.longitude + 1 + slack;
}

double HgtTile::height_at(double latitude, double longitude) const
{
    const int cells = side_ - 1;
    // Rows count down from the north edge: in a 1201-post tile at N46, latitude 46.25 gives (47 -
    // 46.25) * 1200 = row 900.
    const double row = (corner_.latitude + 1 - latitude) * cells;
    const double column = (longitude - corner_.longitude) * cells;
    // The cap at cells - 1 leaves a post to the south and east to read. On the south edge row is
    // 1200, r becomes 1199 and fr 1, which yields exactly the last row.
    const int r = std::clamp(static_cast<int>(std::floor(row)), 0, cells - 1);
    const int c = std::clamp(static_cast<int>(std::floor(column)), 0, cells - 1);
    const double fr = row - r, fc = column - c;
    const double north = post(r, c) + (post(r, c + 1) - post(r, c)) * fc;
    const double south = post(r + 1, c) + (post(r + 1, c + 1) - post(r + 1, c)) * fc;
    return north + (south - north) * fr;
}

HgtTile read_hgt_file(const std::string& path)
{
    // Binary mode keeps the bytes untranslated, as the size check needs.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    if (in) bytes << in.rdbuf();
    if (!in || in.bad()) throw Failure(kFailureFileAccess, "Il file \"" + quoted_name(path) + "\" non si può leggere");
    return HgtTile::from_bytes(path, bytes.view());
}

// Keeps corners unique, which lets tile_for stop at the first match. Adding may move the stored
// tiles, so pointers obtained earlier from tile_for must not be kept across it.
void TileSet::add(HgtTile tile)
{
    for (HgtTile& held : tiles_)
        if (held.corner() == tile.corner()) {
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
    // Floor, not truncation: latitude -6.5 belongs to corner -7. The finite and range checks above
    // make the conversion to int well defined.
    const TileCorner own{static_cast<int>(std::floor(latitude)), static_cast<int>(std::floor(longitude))};
    const HgtTile* found = nullptr;
    for (const HgtTile& tile : tiles_) {
        if (tile.corner() == own) return &tile;
        // A fallback only, as a later tile may still match exactly. At latitude 47 with no N47
        // tile held, the N46 tile answers from its north edge.
        if (!found && tile.covers(latitude, longitude)) found = &tile;
    }
    return found;
}

double TileSet::highest() const
{
    // Starting from zero means the result is never negative, even when every tile lies below sea
    // level.
    double h = 0;
    for (const HgtTile& tile : tiles_) h = std::max(h, static_cast<double>(tile.highest()));
    return h;
}

std::optional<double> TileSet::height_at(double latitude, double longitude) const
{
    const HgtTile* tile = tile_for(latitude, longitude);
    if (!tile) return std::nullopt;
    return tile->height_at(latitude, longitude);
}

}  // namespace solmira
