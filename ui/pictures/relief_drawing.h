// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The relief map drawn with QPainter: the ground tinted by height and lit from the north-west, its
// contour lines, the places marked and named, a scale bar and the north. Where no tile covers the
// ground the map says so in words.

#include "data/localities.h"
#include "terrain/relief.h"

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <optional>
#include <vector>

class QPainter;

namespace solmira {

// A place marked on the map: the comune's point stands out from its localities'.
struct ReliefMark {
    QString name;
    double latitude = 0, longitude = 0;
    bool commune = false;
};

// The marks of a comune: its own point, named, then those of its localities that have a point of
// their own (record as in the localities' text).
std::vector<ReliefMark> commune_marks(const QString& name, double latitude, double longitude, int record,
                                      const std::vector<Locality>& localities);

// The relief's pixels in colour, one for one: unknown ground light grey.
QImage relief_raster(const Relief& relief);

// What the map says instead of the ground, or about it: empty when the tiles cover all of it.
QString relief_notice(const Relief& relief);

// What the map shows, in words, for a screen reader: its extent, the heights, the contours, and
// the notice.
QString relief_description(const Relief& relief);

// Where a point falls in area, the relief being drawn over all of it.
QPointF relief_point(const Relief& relief, const QRectF& area, double latitude, double longitude);

// The whole map in area (the raster stretched over it), unit about a line of text; the places'
// names kept clear of the marker, which is drawn after it.
void draw_relief(QPainter& painter, const QRectF& area, const Relief& relief, const QImage& raster,
                 const std::vector<ReliefMark>& marks, double unit, const std::optional<QPointF>& marker = {});

// The point chosen: a ring with a cross, over everything else.
void draw_relief_marker(QPainter& painter, const QPointF& at, double unit);

}  // namespace solmira
