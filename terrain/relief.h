// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A shaded relief of the ground around a point: the tiles' heights resampled onto a picture's grid
// (north up, square pixels of a given size on the ground), lit from the north-west, with contour
// lines. Plain arithmetic: the colours and the drawing are the pictures' own.

#include "terrain/hgt_tile.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace solmira {

// The tiles covering an area: from the user's folder, embedded, or made up by a test.
using TileSource = std::function<TileSet(const TileArea& area)>;

// The picture's grid on the ground: width x height pixels of metres_per_pixel, centred on the
// point, columns east and rows south. Around a point, a plane is close enough to the sphere.
struct ReliefFrame {
    double latitude = 0, longitude = 0;  // of the centre, degrees north and east
    double metres_per_pixel = 50;
    int width = 0, height = 0;

    // The point at the centre of pixel (x, y); fractions between.
    double latitude_at(double y) const;
    double longitude_at(double x) const;
    // Where a point falls, in pixels (the centre of pixel 0 is 0.5).
    double x_of(double longitude) const;
    double y_of(double latitude) const;
    TileArea area() const;  // the degrees the grid spans, a pixel's margin included
};

// A frame span_metres across the longer side of a picture of that many pixels.
ReliefFrame relief_frame(double latitude, double longitude, double span_metres, int width, int height);

// The contour spacing for heights from lowest to highest: 100 m where the ground is gentle enough
// for its lines to stay apart, 200 m in the mountains.
int contour_interval(double lowest, double highest);

constexpr std::int32_t kNoContour = INT32_MIN;

struct Relief {
    ReliefFrame frame;
    // Row by row from the north-west pixel: the ground's height (NaN where no tile covers it),
    // the light on it (0 dark to 1 facing the light; 1 where unknown), and the contour a pixel
    // lies on (its height in metres, kNoContour for none).
    std::vector<float> heights;
    std::vector<float> shade;
    std::vector<std::int32_t> contours;
    int interval = 100;
    double lowest = 0, highest = 0;  // of the heights known
    std::size_t known = 0;           // pixels with a height

    std::size_t index(int x, int y) const
    {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(frame.width) + static_cast<std::size_t>(x);
    }
    bool any_ground() const { return known > 0; }
    bool whole() const { return known == heights.size(); }
};

// The light of the usual hill shading: from the north-west (azimuth 315°), 45° above the horizon.
struct Light {
    double azimuth = 315.0, altitude = 45.0;  // degrees, azimuth clockwise from north
};

// The ground of the frame from the tiles, lit and with its contours.
Relief make_relief(const TileSet& tiles, const ReliefFrame& frame, const Light& light = {});
// The light, contours and range of a relief's heights (the frame's size, heights filled in).
void light_relief(Relief& relief, const Light& light = {});

// A round length for a scale bar (1, 2 or 5 times a power of ten metres) no longer than
// max_pixels on the ground at metres_per_pixel, and its length in pixels.
struct ScaleBar {
    double metres = 0;
    double pixels = 0;
};
ScaleBar scale_bar(double metres_per_pixel, double max_pixels);

}  // namespace solmira
