// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The two pictures drawn with QPainter: one routine each for the screen, PDF pages and printing.
// Sizes follow the area given (a unit of about a line of text), so a page at printer resolution
// looks like the window. Meaning is carried by line styles, shades and words, never by colour
// alone.

#include "sky/sky_scene.h"

#include <QPointF>
#include <QRectF>
#include <QString>

class QPainter;

namespace solmira {

// How the sun's path maps the sky onto the area: azimuth across (east on the left), altitude up.
// The sun stands at its apparent altitude, where a person sees it over the skyline.
struct SkyAxes {
    QRectF plot;  // the sky and the ground band under it
    double azimuth_min = 0.0, azimuth_max = 360.0;
    double altitude_min = 0.0, altitude_max = 90.0;
    double unit = 12.0;  // about the height of a line of text

    double x(double azimuth) const;
    double y(double altitude) const;
    QPointF at(const SunPosition& sun) const { return {x(sun.azimuth), y(sun.apparent_altitude)}; }
};
SkyAxes sky_axes(const QRectF& area, const SkyScene& scene);
void draw_sky_path(QPainter& painter, const QRectF& area, const SkyScene& scene);

// The year chart: days across (day index, 0 at the left edge of 1 January), clock hours up.
struct YearAxes {
    QRectF plot;
    int days = 365;
    double unit = 12.0;

    double x(double day_index) const;
    double y(double hours) const;
    // The day under x, or -1 outside the plot.
    int day_at(double x) const;
};
YearAxes year_axes(const QRectF& area, const YearChart& chart);
void draw_year_chart(QPainter& painter, const QRectF& area, const YearChart& chart);

// The texts the pictures use.
QString degrees_label(double degrees);        // "121,4°"
QString azimuth_label(double azimuth);        // "121,4° ESE"
QString hours_text(double hours);             // "06:34", rounded as the table's times
QString date_text(const CalendarDate& date);  // "21/06/2026"

}  // namespace solmira
