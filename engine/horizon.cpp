// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/horizon.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace solmira {
namespace {

constexpr double kDegree = std::numbers::pi / 180.0;
constexpr double kMetresPerDegree = kEarthRadiusM * kDegree;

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

struct Sample {
    double distance_m;
    double inverse_distance;
    double drop_m;  // how far the curved line of sight has fallen below the ground's curve
};

std::vector<Sample> sample_distances(double first_step_m, const HorizonSettings& settings)
{
    std::vector<Sample> samples;
    const double curve = (1.0 - settings.refraction) / (2.0 * kEarthRadiusM);
    const auto add = [&](double d) { samples.push_back({d, 1.0 / d, d * d * curve}); };
    for (double d = first_step_m; d < settings.max_distance_m; d += std::max(first_step_m, d * settings.step_fraction))
        add(d);
    add(settings.max_distance_m);
    return samples;
}

struct RayResult {
    double tangent = -std::numeric_limits<double>::infinity();
    double reach_m = 0.0;
};

RayResult cast_ray(const TileSet& tiles, const HgtTile* tile, const RayPath& path, const std::vector<Sample>& samples,
                   double eye_m)
{
    RayResult result;
    for (const Sample& s : samples) {
        const LatLon p = path.at(s.distance_m);
        if (!tile->covers(p.latitude, p.longitude)) {
            tile = tiles.tile_for(p.latitude, p.longitude);
            // The data end here: what lies beyond stays unknown, even if a farther tile has it.
            if (!tile) break;
        }
        const double tangent = (tile->height_at(p.latitude, p.longitude) - eye_m) * s.inverse_distance -
                               s.drop_m * s.inverse_distance;
        result.tangent = std::max(result.tangent, tangent);
        result.reach_m = s.distance_m;
    }
    return result;
}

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
    const double post_m = kMetresPerDegree / (home->side() - 1);
    const std::vector<Sample> samples = sample_distances(post_m / 2, settings);

    const int n = settings.directions, m = settings.rays_per_direction;
    const double sector = 360.0 / n;
    horizon.altitude_deg.resize(static_cast<std::size_t>(n));
    horizon.reach_m.resize(static_cast<std::size_t>(n));
    bool every_minimum = true, every_full = true;
    for (int i = 0; i < n; ++i) {
        RayResult sector_result{-std::numeric_limits<double>::infinity(), settings.max_distance_m};
        for (int j = 0; j < m; ++j) {
            const double azimuth = i * sector + ((j + 0.5) / m - 0.5) * sector;
            const RayResult ray =
                cast_ray(tiles, home, RayPath({latitude, longitude}, azimuth, settings.max_distance_m), samples, eye_m);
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
