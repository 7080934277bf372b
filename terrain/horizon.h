// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The horizon of a point from elevation tiles: in every direction, the highest altitude at which
// the ground is seen from a person's eye, with the Earth's curvature and the bending of the line
// of sight near the ground, and how far the data reached that way.

#include "terrain/hgt_tile.h"

#include <cmath>
#include <cstddef>
#include <vector>

namespace solmira {

struct HorizonSettings {
    // Directions are sectors of equal width, the first centred on north, clockwise.
    int directions = 360;
    // Rays cast evenly across each sector; the sector's altitude is the highest they meet, so a
    // peak narrower than a sector still counts.
    int rays_per_direction = 4;
    double max_distance_m = 40000.0;
    // The least reach in every direction for a horizon at all: the ridges within a few km decide
    // the horizon of a valley (see the generator's notes for the figures behind 5 km).
    double min_covered_m = 5000.0;
    double eye_height_m = 1.6;
    // Standard terrestrial refraction: the line of sight curves with a radius of R / k.
    double refraction = 0.13;
    // Threads that work the directions side by side; the horizon is the same with any number.
    int threads = 1;
    // On a grid finer than 3 arc-seconds, every post only near the point and coarser steps far
    // out, where an error of a few metres moves the angle by little (dh / d): every post to 10 km,
    // every second to 20 km, every third (90 m) beyond. Against every post all the way (off) it
    // saves a fifth of a horizon's time and moved the first and last direct sun by at most about a
    // minute in the benchmarks' terrain.
    bool coarser_far = true;

    // The horizons computed while the program runs: a quarter of a degree a direction, where a
    // degree's sector moves a valley's first and last sun by minutes; one ray each, as many rays
    // as four to a degree.
    static HorizonSettings runtime()
    {
        HorizonSettings s;
        s.directions = 1440;
        s.rays_per_direction = 1;
        return s;
    }
};

enum class HorizonKind {
    none,     // no ground height at the point, or a direction reached less than the minimum
    partial,  // every direction reached the minimum, some not the full distance
    terrain,  // every direction reached the full distance
};

// The altitude toward an azimuth (degrees from north, clockwise) of altitudes at even steps
// around the compass from north, straight between them; 0 for none.
template <typename Altitude>
double altitude_around(const std::vector<Altitude>& altitudes, double azimuth_deg)
{
    if (altitudes.empty()) return 0.0;
    if (!std::isfinite(azimuth_deg)) return altitudes.front();
    const int n = static_cast<int>(altitudes.size());
    double position = azimuth_deg * (n / 360.0);
    if (!(position >= 0.0 && position < n)) {
        position = std::fmod(position, static_cast<double>(n));
        if (position < 0.0) position += n;
        if (position >= n) position = 0.0;  // -1e-20 + n rounds to n
    }
    const int first = static_cast<int>(position);
    const int second = first + 1 == n ? 0 : first + 1;
    const double a = altitudes[static_cast<std::size_t>(first)];
    const double b = altitudes[static_cast<std::size_t>(second)];
    return a + (b - a) * (position - first);
}

struct Horizon {
    HorizonKind kind = HorizonKind::none;
    double ground_m = 0.0;            // the ground's height at the point
    std::vector<float> altitude_deg;  // per direction; only a lower bound where reach_m is short
    std::vector<float> reach_m;       // how far the data reached, per direction
    double max_distance_m = 0.0;
    // Between the posts of the point's own tile: 3 (about 90 m) or 1 (about 30 m); 0 unknown.
    int arc_seconds = 0;
    // Per direction, whether its highest ground lies on posts the model filled in for want of a
    // measure; empty where none does.
    std::vector<bool> uncertain;

    int directions() const { return static_cast<int>(altitude_deg.size()); }
    double sector_deg() const { return 360.0 / directions(); }
    // The horizon's altitude toward an azimuth (degrees from north, clockwise), linear between the
    // centres of the sectors.
    double altitude_at(double azimuth_deg) const { return altitude_around(altitude_deg, azimuth_deg); }
    bool complete(int direction) const { return reach_m[static_cast<std::size_t>(direction)] >= max_distance_m; }
};

Horizon compute_horizon(const TileSet& tiles, double latitude, double longitude, const HorizonSettings& settings = {});

// The area whose heights the horizon of the point can look at: tiles, or the parts of them, that
// hold it give the same horizon as whole tiles.
TileArea horizon_area(double latitude, double longitude, const HorizonSettings& settings = {});

constexpr double kEarthRadiusM = 6371000.0;

}  // namespace solmira
