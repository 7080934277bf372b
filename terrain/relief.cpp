// SPDX-License-Identifier: GPL-3.0-or-later
#include "terrain/relief.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace solmira {
namespace {

// The mean Earth radius: a degree of latitude is this many metres the world over.
constexpr double kMetresPerDegree = 6371008.8 * std::numbers::pi / 180.0;

// Shrinks with the cosine of the latitude: about 111,195 m at the equator, about 77,240 m at 46
// degrees.
double metres_per_degree_east(double latitude)
{
    return kMetresPerDegree * std::cos(latitude * std::numbers::pi / 180.0);
}

}  // namespace

// Rows count southwards, so a larger y gives a smaller latitude; y = height / 2 is the centre.
double ReliefFrame::latitude_at(double y) const
{
    return latitude - (y - 0.5 * height) * metres_per_pixel / kMetresPerDegree;
}

// The east-west scale is taken at the centre's latitude for every row, so a column has one
// longitude from top to bottom. make_relief relies on this, and x_of must use the same scale to
// remain the inverse.
double ReliefFrame::longitude_at(double x) const
{
    return longitude + (x - 0.5 * width) * metres_per_pixel / metres_per_degree_east(latitude);
}

double ReliefFrame::x_of(double lon) const
{
    return 0.5 * width + (lon - longitude) * metres_per_degree_east(latitude) / metres_per_pixel;
}

double ReliefFrame::y_of(double lat) const
{
    return 0.5 * height - (lat - latitude) * kMetresPerDegree / metres_per_pixel;
}

// South comes from the bottom row and north from the top one, each a pixel beyond the grid.
TileArea ReliefFrame::area() const
{
    return {latitude_at(height + 1.0), latitude_at(-1.0), longitude_at(-1.0), longitude_at(width + 1.0)};
}

ReliefFrame relief_frame(double latitude, double longitude, double span_metres, int width, int height)
{
    // The 1 keeps the division below defined for an empty picture. For 600 x 400 pixels and a span
    // of 30,000 m, a pixel is 50 m and the height covers 20,000 m.
    const int longer = std::max({width, height, 1});
    return {latitude, longitude, span_metres / longer, std::max(width, 0), std::max(height, 0)};
}

int contour_interval(double lowest, double highest) { return highest - lowest <= 1500.0 ? 100 : 200; }

void light_relief(Relief& r, const Light& light)
{
    const int w = std::max(r.frame.width, 0), h = std::max(r.frame.height, 0);
    const std::size_t n = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    r.heights.resize(n, std::numeric_limits<float>::quiet_NaN());  // one for every pixel, unknown if missing
    r.shade.assign(n, 1.0f);
    r.contours.assign(n, kNoContour);
    r.known = 0;
    double lowest = std::numeric_limits<double>::infinity(), highest = -lowest;
    for (const float z : r.heights) {
        if (std::isnan(z)) continue;
        lowest = std::min(lowest, static_cast<double>(z));
        highest = std::max(highest, static_cast<double>(z));
        ++r.known;
    }
    // With no height known, the shade stays 1, no contour is set, and the range and interval keep
    // their earlier values.
    if (r.known == 0) return;
    r.lowest = lowest;
    r.highest = highest;
    r.interval = contour_interval(lowest, highest);

    // The light as a unit vector east, north, up.
    const double az = light.azimuth * std::numbers::pi / 180.0, alt = light.altitude * std::numbers::pi / 180.0;
    // For the default light these are -0.5, 0.5 and about 0.707.
    const double le = std::sin(az) * std::cos(alt), ln = std::cos(az) * std::cos(alt), lu = std::sin(alt);
    const double step = r.frame.metres_per_pixel;
    // A neighbour off the grid or without a height stands in for the pixel itself.
    auto at = [&](int x, int y, float here) {
        // Using the pixel's own height keeps one missing neighbour from turning the whole gradient
        // into NaN.
        if (x < 0 || y < 0 || x >= w || y >= h) return here;
        const float z = r.heights[r.index(x, y)];
        return std::isnan(z) ? here : z;
    };
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const float z = r.heights[r.index(x, y)];
            if (std::isnan(z)) continue;
            // Horn's gradient over the eight neighbours.
            const double a = at(x - 1, y - 1, z), b = at(x, y - 1, z), c = at(x + 1, y - 1, z);
            const double d = at(x - 1, y, z), f = at(x + 1, y, z);
            const double g = at(x - 1, y + 1, z), hh = at(x, y + 1, z), i = at(x + 1, y + 1, z);
            // Each side's weights add up to 4 and the sides are two pixels apart, hence 8 steps.
            // Ground rising 50 m per 50 m pixel gives (200 + 200) / 400 = 1.
            const double east = ((c + 2 * f + i) - (a + 2 * d + g)) / (8 * step);
            const double north = ((a + 2 * b + c) - (g + 2 * hh + i)) / (8 * step);
            // The ground's normal is (-east, -north, 1) over its length.
            const double lit = (-east * le - north * ln + lu) / std::sqrt(east * east + north * north + 1.0);
            // Slopes turned away from the light come out negative and are held at 0; level ground
            // gets the sine of the light's altitude.
            r.shade[r.index(x, y)] = static_cast<float>(std::max(0.0, lit));

            // A pixel lies on the contour between its height's band and its east or south
            // neighbour's: the line is one pixel wide whichever way it runs.
            const double band = std::floor(static_cast<double>(z) / r.interval);
            // Minus infinity means no band boundary has been crossed yet.
            double level = -std::numeric_limits<double>::infinity();
            for (const double other : {static_cast<double>(at(x + 1, y, z)), static_cast<double>(at(x, y + 1, z))}) {
                const double other_band = std::floor(other / r.interval);
                // The upper band's floor is the line crossed: at interval 100, 690 m beside 710 m
                // gives bands 6 and 7, so contour 700. Where several lines fall between two
                // pixels, the highest wins.
                if (other_band != band) level = std::max(level, std::max(band, other_band));
            }
            if (std::isfinite(level)) r.contours[r.index(x, y)] = static_cast<std::int32_t>(level) * r.interval;
        }
    }
}

Relief make_relief(const TileSet& tiles, const ReliefFrame& frame, const Light& light)
{
    Relief r;
    r.frame = frame;
    const int w = frame.width, h = frame.height;
    const std::size_t n = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    const float none = std::numeric_limits<float>::quiet_NaN();
    // Pixels that no tile covers keep this NaN, which light_relief reads as unknown.
    r.heights.assign(n, none);
    // Each column's longitude and each row's latitude once; a row's tile looked up once a change.
    std::vector<double> lons(static_cast<std::size_t>(w));
    for (int x = 0; x < w; ++x) lons[static_cast<std::size_t>(x)] = frame.longitude_at(x + 0.5);
    for (int y = 0; y < h; ++y) {
        const double lat = frame.latitude_at(y + 0.5);
        const HgtTile* tile = nullptr;
        for (int x = 0; x < w; ++x) {
            const double lon = lons[static_cast<std::size_t>(x)];
            // The last tile serves until a point leaves it; after a gap the lookup is tried again
            // at the next pixel.
            if (!tile || !tile->covers(lat, lon)) tile = tiles.tile_for(lat, lon);
            if (!tile) continue;
            r.heights[r.index(x, y)] = static_cast<float>(tile->height_at(lat, lon));
        }
    }
    // Needs the heights complete, since each pixel's shade and contour read its neighbours.
    light_relief(r, light);
    return r;
}

ScaleBar scale_bar(double metres_per_pixel, double max_pixels)
{
    // Written as negations so that NaN is turned away too, with a bar of zero length.
    if (!(metres_per_pixel > 0) || !(max_pixels > 0)) return {};
    const double most = metres_per_pixel * max_pixels;
    double power = std::pow(10.0, std::floor(std::log10(most)));
    // Normally the first round succeeds; dividing by ten covers a logarithm rounded up to the next
    // power.
    for (;; power /= 10) {
        // Largest first, so the first fit is the longest: 50 m pixels and 120 of them allow 6000
        // m, giving 5000 m in 100 pixels.
        for (const double m : {5.0, 2.0, 1.0}) {
            if (m * power <= most) return {m * power, m * power / metres_per_pixel};
        }
    }
}

}  // namespace solmira
