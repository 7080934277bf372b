// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/horizon.h"

#include <algorithm>
#include <cmath>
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
};

// Along a straight line the bilinear ground is a quadratic within each cell, highest almost
// always where the line crosses a row or a column of posts: the ray is sampled at every such
// crossing (of the grid of the point's own tile), so a crest between two samples is not cut.
// The ray is followed in straight pieces short enough for the great circle's bend not to matter.
class RayCaster {
public:
    RayCaster(const TileSet& tiles, const HgtTile& home, double eye_m, const HorizonSettings& settings)
        : tiles_(tiles), home_(home), eye_m_(eye_m), grid_deg_(1.0 / (home.side() - 1)),
          curve_((1.0 - settings.refraction) / (2.0 * kEarthRadiusM)), length_m_(settings.max_distance_m)
    {
    }

    RayResult cast(LatLon from, double azimuth_deg) const
    {
        const RayPath path(from, azimuth_deg, length_m_);
        const int pieces = std::max(1, static_cast<int>(std::ceil(length_m_ / kPieceM)));
        const double piece_m = length_m_ / pieces;
        const HgtTile* tile = &home_;
        RayResult result;
        LatLon a = from;
        for (int p = 0; p < pieces; ++p) {
            const double d0 = p * piece_m;
            const LatLon b = p + 1 == pieces ? path.at(length_m_) : path.at(d0 + piece_m);
            const double dlat = b.latitude - a.latitude, dlon = b.longitude - a.longitude;
            Crossings rows(a.latitude, dlat, grid_deg_), columns(a.longitude, dlon, grid_deg_);
            for (;;) {
                const double s = std::min({rows.next, columns.next, 1.0});
                if (!sample(tile, {a.latitude + s * dlat, a.longitude + s * dlon}, d0 + s * piece_m, result))
                    return result;
                if (s >= 1.0) break;
                if (rows.next == s) rows.advance();
                if (columns.next == s) columns.advance();
            }
            a = b;
        }
        return result;
    }

private:
    static constexpr double kPieceM = 2000.0;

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
    bool sample(const HgtTile*& tile, LatLon p, double distance_m, RayResult& result) const
    {
        if (!tile->covers(p.latitude, p.longitude)) {
            tile = tiles_.tile_for(p.latitude, p.longitude);
            if (!tile) return false;
        }
        if (distance_m < 1.0) return true;  // the eye's own post
        const double rise = tile->height_at(p.latitude, p.longitude) - eye_m_ - distance_m * distance_m * curve_;
        result.tangent = std::max(result.tangent, rise / distance_m);
        result.reach_m = distance_m;
        return true;
    }

    const TileSet& tiles_;
    const HgtTile& home_;
    double eye_m_, grid_deg_, curve_, length_m_;
};

}  // namespace

double Horizon::altitude_at(double azimuth_deg) const
{
    if (!std::isfinite(azimuth_deg)) return altitude_deg.front();
    const double position = std::fmod(azimuth_deg, 360.0) / sector_deg();
    const double whole = std::floor(position);
    const double fraction = position - whole;
    const int n = directions();
    const int first = ((static_cast<int>(whole) % n) + n) % n;
    const int second = (first + 1) % n;
    const double a = altitude_deg[static_cast<std::size_t>(first)];
    const double b = altitude_deg[static_cast<std::size_t>(second)];
    return a + (b - a) * fraction;
}

Horizon compute_horizon(const TileSet& tiles, double latitude, double longitude, const HorizonSettings& settings)
{
    Horizon horizon;
    horizon.max_distance_m = settings.max_distance_m;
    const HgtTile* home = tiles.tile_for(latitude, longitude);
    if (!home) return horizon;
    horizon.ground_m = home->height_at(latitude, longitude);
    const double eye_m = horizon.ground_m + settings.eye_height_m;
    const RayCaster caster(tiles, *home, eye_m, settings);

    const int n = settings.directions, m = settings.rays_per_direction;
    const double sector = 360.0 / n;
    horizon.altitude_deg.resize(static_cast<std::size_t>(n));
    horizon.reach_m.resize(static_cast<std::size_t>(n));
    bool every_minimum = true, every_full = true;
    for (int i = 0; i < n; ++i) {
        RayResult sector_result{-std::numeric_limits<double>::infinity(), settings.max_distance_m};
        for (int j = 0; j < m; ++j) {
            const double azimuth = i * sector + ((j + 0.5) / m - 0.5) * sector;
            const RayResult ray = caster.cast({latitude, longitude}, azimuth);
            sector_result.tangent = std::max(sector_result.tangent, ray.tangent);
            sector_result.reach_m = std::min(sector_result.reach_m, ray.reach_m);
        }
        const auto k = static_cast<std::size_t>(i);
        horizon.altitude_deg[k] =
            sector_result.reach_m > 0 ? static_cast<float>(std::atan(sector_result.tangent) / kDegree) : -90.0f;
        horizon.reach_m[k] = static_cast<float>(sector_result.reach_m);
        every_minimum = every_minimum && sector_result.reach_m >= settings.min_covered_m;
        every_full = every_full && sector_result.reach_m >= settings.max_distance_m;
    }
    horizon.kind = !every_minimum ? HorizonKind::none : every_full ? HorizonKind::terrain : HorizonKind::partial;
    return horizon;
}

}  // namespace solmira
