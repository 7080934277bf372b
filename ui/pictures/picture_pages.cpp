// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/pictures/picture_pages.h"

#include "ui/pictures/sky_drawing.h"

#include <QPainter>

#include <algorithm>

namespace solmira {
namespace {

// Height over width at most that of the views' own shape.
constexpr double kMostHeightPerWidth = 0.62;

QRectF picture_area(const QRect& area)
{
    return QRectF(area.left(), area.top(), area.width(),
                  std::min<double>(area.height(), area.width() * kMostHeightPerWidth));
}

}  // namespace

FollowingPages picture_pages(const SkyScene& scene, const YearChart& chart)
{
    FollowingPages pages;
    pages.count = 2;
    // Copies: the pages may be painted after the views have moved on.
    pages.paint = [scene, chart](QPainter& painter, const QRect& area, int index) {
        if (index == 0)
            draw_sky_path(painter, picture_area(area), scene);
        else
            draw_year_chart(painter, picture_area(area), chart);
    };
    return pages;
}

}  // namespace solmira
