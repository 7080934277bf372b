// SPDX-License-Identifier: GPL-3.0-or-later
#include "terrain/horizon.h"

#include <algorithm>
#include <cmath>
#include <future>
#include <limits>
#include <numbers>

namespace solmira {
namespace {

constexpr double kDegree = std::numbers::pi / 180.0;

struct LatLon {
    double latitude;
    double longitude;
};

// The point distance_m along the great circle leaving from at the given azimuth.
LatLon destination(LatLon from, double azimuth_deg, double distance_m)
{
    const double phi = from.latitude * kDegree, theta = azimuth_deg * kDegree, delta = distance_m / kEarthRadiusM;
    const double sin_phi2 = std::sin(phi) * std::cos(delta) + std::cos(phi) * std::sin(delta) * std::cos(theta);
    const double phi2 = std::asin(sin_phi2);
    const double dlambda =
        std::atan2(std::sin(theta) * std::sin(delta) * std::cos(phi), std::cos(delta) - std::sin(phi) * sin_phi2);
    return {phi2 / kDegree, from.longitude + dlambda / kDegree};
}

// Latitude and longitude along a ray as quadratics in the distance, through the exact points at
// the start, the middle and the end: over 40 km the cubic term is a few metres, and the ray's
// hundreds of samples then cost no trigonometry.
struct RayPath {
    double lat0, lat1, lat2, lon0, lon1, lon2, inverse_length;

    RayPath(LatLon from, double azimuth_deg, double length_m)
    {
        const LatLon mid = destination(from, azimuth_deg, length_m / 2);
        const LatLon end = destination(from, azimuth_deg, length_m);
        lat0 = from.latitude;
        lat1 = 4 * mid.latitude - 3 * from.latitude - end.latitude;
        lat2 = 2 * end.latitude - 4 * mid.latitude + 2 * from.latitude;
        lon0 = from.longitude;
        lon1 = 4 * mid.longitude - 3 * from.longitude - end.longitude;
        lon2 = 2 * end.longitude - 4 * mid.longitude + 2 * from.longitude;
        inverse_length = 1.0 / length_m;
    }

    LatLon at(double distance_m) const
    {
        const double u = distance_m * inverse_length;
        return {lat0 + (lat1 + lat2 * u) * u, lon0 + (lon1 + lon2 * u) * u};
    }
};

struct RayResult {
    double tangent = -std::numeric_limits<double>::infinity();
    double reach_m = 0.0;
    bool on_void = false;  // the highest ground seen lies on filled posts
};

// Along a straight line the bilinear ground is a quadratic within each cell, highest almost
// always where the line crosses a row or a column of posts: the ray is sampled at every such
// crossing (of the grid of the point's own tile), so a crest between two samples is not cut.
// There only the two posts of that row or column count. The ray is followed in straight pieces
// short enough for the great circle's bend not to matter.
class RayCaster {
public:
    RayCaster(const TileSet& tiles, const HgtTile& home, double eye_m, const HorizonSettings& settings)
        : tiles_(tiles),
          home_(home),
          eye_m_(eye_m),
          cells_(home.side() - 1),
          grid_deg_(1.0 / cells_),
          curve_((1.0 - settings.refraction) / (2.0 * kEarthRadiusM)),
          length_m_(settings.max_distance_m),
          highest_rise_m_(tiles.highest() - eye_m),
          coarser_far_(settings.coarser_far && home.side() > kCoarseSide)
    {
    }

    RayResult cast(LatLon from, double azimuth_deg) const
    {
        const RayPath path(from, azimuth_deg, length_m_);
        const int pieces = std::max(1, static_cast<int>(std::ceil(length_m_ / kPieceM)));
        const double piece_m = length_m_ / pieces;
        Walk walk{&home_, -std::numeric_limits<double>::infinity(), 0.0};
        LatLon a = from;
        for (int p = 0; p < pieces; ++p) {
            // The last piece ends exactly at the full distance, so that a ray that gets there
            // counts as complete.
            const double d0 = p * piece_m, d1 = p + 1 == pieces ? length_m_ : d0 + piece_m;
            const LatLon b = path.at(d1);
            if (!follow_piece(walk, a, b, d0, d1)) break;
            a = b;
        }
        return {walk.best_tangent, walk.reach_m, walk.best_on_void};
    }

private:
    static constexpr double kPieceM = 2000.0;
    static constexpr int kCoarseSide = 1201;

    // Posts a step along the piece that starts d0 out: see HorizonSettings::coarser_far. The steps
    // stay on rows and columns of posts, as 2 and 3 divide the grid's 3600 cells a degree.
    int stride_at(double d0) const
    {
        if (!coarser_far_) return 1;
        return d0 < 10000.0 ? 1 : d0 < 20000.0 ? 2 : 3;
    }

    struct Walk {
        const HgtTile* tile;
        double best_tangent;
        double reach_m;
        // Nothing farther can rise above what was seen: the ray goes on only to find where the
        // data end, at the very samples it would have looked at, so that the reach does not
        // depend on how high the tiles at hand go.
        bool decided = false;
        bool best_on_void = false;
    };

    // The fractions of a piece at which it crosses the lines value = k * grid, in order.
    struct Crossings {
        double next, step;
        Crossings(double start, double change, double grid)
        {
            if (change == 0.0) {
                next = step = std::numeric_limits<double>::infinity();
                return;
            }
            const double k = change > 0 ? std::floor(start / grid) + 1 : std::ceil(start / grid) - 1;
            next = (k * grid - start) / change;
            step = grid / std::fabs(change);
        }
        void advance() { next += step; }
    };

    // False where the data end: what lies beyond stays unknown, even if a farther tile has it.
    bool follow_piece(Walk& walk, LatLon a, LatLon b, double d0, double d1) const
    {
        const double dlat = b.latitude - a.latitude, dlon = b.longitude - a.longitude;
        const double step_deg = grid_deg_ * stride_at(d0);
        Crossings rows(a.latitude, dlat, step_deg), columns(a.longitude, dlon, step_deg);
        // Grid coordinates in the current tile, rows from its north edge.
        double row0 = 0, column0 = 0, drow = 0, dcolumn = 0;
        double north = 0, south = 0, west = 0, east = 0;  // of the posts the tile holds
        bool same_grid = false;
        const auto frame = [&] {
            const HgtTile& t = *walk.tile;
            same_grid = t.side() == home_.side();
            const double scale = static_cast<double>(cells_) / (t.side() - 1);
            north = t.first_row() * scale;
            south = t.last_row() * scale;
            west = t.first_column() * scale;
            east = t.last_column() * scale;
            row0 = (t.corner().latitude + 1 - a.latitude) * cells_;
            column0 = (a.longitude - t.corner().longitude) * cells_;
            drow = -dlat * cells_;
            dcolumn = dlon * cells_;
        };
        frame();
        const auto inside = [&](double row, double column) {
            return row >= north - kSlack && row <= south + kSlack && column >= west - kSlack && column <= east + kSlack;
        };
        // A piece that starts and ends on the tile lies on it all along.
        if (walk.decided && inside(row0, column0) && inside(row0 + drow, column0 + dcolumn)) {
            walk.reach_m = d1;
            return true;
        }
        for (;;) {
            const double s = std::min({rows.next, columns.next, 1.0});
            const bool on_row = rows.next == s && s < 1.0, on_column = columns.next == s && s < 1.0;
            const double distance = s >= 1.0 ? d1 : d0 + s * (d1 - d0);
            double row = row0 + s * drow, column = column0 + s * dcolumn;
            if (!inside(row, column)) {
                walk.tile = tiles_.tile_for(a.latitude + s * dlat, a.longitude + s * dlon);
                if (!walk.tile) return false;
                frame();
                row = row0 + s * drow;
                column = column0 + s * dcolumn;
            }
            if (distance >= 1.0) walk.reach_m = distance;  // not the eye's own post
            if (distance >= 1.0 && !walk.decided) {
                const HgtTile& t = *walk.tile;
                const int kind = same_grid && on_row && !on_column ? 1 : same_grid && on_column && !on_row ? 2 : 0;
                const double height = kind == 1   ? along_row(t, std::nearbyint(row), column)
                                      : kind == 2 ? along_column(t, row, std::nearbyint(column))
                                                  : t.height_at(a.latitude + s * dlat, a.longitude + s * dlon);
                const double rise = height - eye_m_ - distance * distance * curve_;
                // rise / distance > best, without dividing at every sample
                if (rise > walk.best_tangent * distance) {
                    walk.best_tangent = rise / distance;
                    walk.best_on_void =
                        t.any_filled() && (kind == 1   ? row_filled(t, std::nearbyint(row), column)
                                           : kind == 2 ? column_filled(t, row, std::nearbyint(column))
                                                       : t.filled_near(a.latitude + s * dlat, a.longitude + s * dlon));
                }
                // Not even the highest post of all, farther on, would rise above the best: the
                // bound (highest - eye) / d - d (1 - k) / 2R only falls with the distance once
                // d^2 (1 - k) / 2R exceeds eye - highest (at once when some post is above the eye).
                const double drop = distance * distance * curve_;
                walk.decided = drop >= -highest_rise_m_ && highest_rise_m_ - drop < walk.best_tangent * distance;
            }
            if (s >= 1.0) return true;
            if (on_row) rows.advance();
            if (on_column) columns.advance();
        }
    }

    double along_row(const HgtTile& t, double row, double column) const
    {
        const int r = std::clamp(static_cast<int>(row), t.first_row(), t.last_row());
        const int c = std::clamp(static_cast<int>(std::floor(column)), t.first_column(), t.last_column() - 1);
        const double f = column - c;
        const double west = t.post(r, c);
        return west + (t.post(r, c + 1) - west) * f;
    }

    double along_column(const HgtTile& t, double row, double column) const
    {
        const int r = std::clamp(static_cast<int>(std::floor(row)), t.first_row(), t.last_row() - 1);
        const int c = std::clamp(static_cast<int>(column), t.first_column(), t.last_column());
        const double f = row - r;
        const double north = t.post(r, c);
        return north + (t.post(r + 1, c) - north) * f;
    }

    bool row_filled(const HgtTile& t, double row, double column) const
    {
        const int r = std::clamp(static_cast<int>(row), t.first_row(), t.last_row());
        const int c = std::clamp(static_cast<int>(std::floor(column)), t.first_column(), t.last_column() - 1);
        return t.filled(r, c) || t.filled(r, c + 1);
    }

    bool column_filled(const HgtTile& t, double row, double column) const
    {
        const int r = std::clamp(static_cast<int>(std::floor(row)), t.first_row(), t.last_row() - 1);
        const int c = std::clamp(static_cast<int>(column), t.first_column(), t.last_column());
        return t.filled(r, c) || t.filled(r + 1, c);
    }

    static constexpr double kSlack = 1e-7;  // of a post: a point computed onto a tile's edge

    const TileSet& tiles_;
    const HgtTile& home_;
    double eye_m_;
    int cells_;
    double grid_deg_, curve_, length_m_, highest_rise_m_;
    bool coarser_far_;
};

}  // namespace

Horizon compute_horizon(const TileSet& tiles, double latitude, double longitude, const HorizonSettings& settings)
{
    Horizon horizon;
    horizon.max_distance_m = settings.max_distance_m;
    const HgtTile* home = tiles.tile_for(latitude, longitude);
    if (!home) return horizon;
    horizon.ground_m = home->height_at(latitude, longitude);
    horizon.arc_seconds = 3600 / (home->side() - 1);
    const double eye_m = horizon.ground_m + settings.eye_height_m;
    const RayCaster caster(tiles, *home, eye_m, settings);

    const int n = std::max(1, settings.directions), m = std::max(1, settings.rays_per_direction);
    const double sector = 360.0 / n;
    horizon.altitude_deg.resize(static_cast<std::size_t>(n));
    horizon.reach_m.resize(static_cast<std::size_t>(n));
    std::vector<double> reach(static_cast<std::size_t>(n));
    std::vector<char> uncertain(static_cast<std::size_t>(n), 0);  // not vector<bool>: threads write it
    const auto work = [&](int first, int last) {
        for (int i = first; i < last; ++i) {
            RayResult sector_result{-std::numeric_limits<double>::infinity(), settings.max_distance_m};
            for (int j = 0; j < m; ++j) {
                const double azimuth = i * sector + ((j + 0.5) / m - 0.5) * sector;
                const RayResult ray = caster.cast({latitude, longitude}, azimuth);
                if (ray.tangent > sector_result.tangent) sector_result.on_void = ray.on_void;
                sector_result.tangent = std::max(sector_result.tangent, ray.tangent);
                sector_result.reach_m = std::min(sector_result.reach_m, ray.reach_m);
            }
            const auto k = static_cast<std::size_t>(i);
            horizon.altitude_deg[k] =
                sector_result.reach_m > 0 ? static_cast<float>(std::atan(sector_result.tangent) / kDegree) : -90.0f;
            horizon.reach_m[k] = static_cast<float>(sector_result.reach_m);
            reach[k] = sector_result.reach_m;
            uncertain[k] = sector_result.on_void ? 1 : 0;
        }
    };
    // Each direction on its own: worked side by side, they come out the same.
    const int threads = std::clamp(settings.threads, 1, n);
    std::vector<std::future<void>> others;
    for (int t = 1; t < threads; ++t)
        others.push_back(std::async(std::launch::async, work, n * t / threads, n * (t + 1) / threads));
    work(0, n / threads);
    for (std::future<void>& f : others) f.get();
    if (std::find(uncertain.begin(), uncertain.end(), 1) != uncertain.end())
        horizon.uncertain.assign(uncertain.begin(), uncertain.end());
    bool every_minimum = true, every_full = true;
    for (const double r : reach) {
        every_minimum = every_minimum && r >= settings.min_covered_m;
        every_full = every_full && r >= settings.max_distance_m;
    }
    horizon.kind = !every_minimum ? HorizonKind::none : every_full ? HorizonKind::terrain : HorizonKind::partial;
    return horizon;
}

TileArea horizon_area(double latitude, double longitude, const HorizonSettings& settings)
{
    // The rays' reach along the meridian, and along the parallel as far as its narrowing at the
    // point, with a margin for the sphere.
    const double reach_deg = settings.max_distance_m / (kEarthRadiusM * kDegree) * 1.01 + 0.01;
    const double reach_lon = reach_deg / std::max(0.01, std::cos(latitude * kDegree));
    return {latitude - reach_deg, latitude + reach_deg, longitude - reach_lon, longitude + reach_lon};
}

}  // namespace solmira
