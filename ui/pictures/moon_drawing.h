// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Moon's month as a calendar page, each day's Moon drawn as its lit shape, with QPainter: one
// routine for the screen, PNG files and paper. Lit and dark are white and near-black, and the
// phases are named in words, so the page reads in black and white.

#include "sky/moon.h"

#include <QPainterPath>
#include <QRectF>
#include <QString>

#include <vector>

class QPainter;

namespace solmira {

// The lit part of the disc inscribed in disc, seen from Italy (the northern hemisphere): waxing,
// the right-hand side is lit. The terminator is half an ellipse whose half-width is the disc's
// radius times |1 - 2 illuminated|.
QPainterPath moon_lit_shape(const QRectF& disc, double illuminated, bool waxing);

// What the page is drawn for. On paper only black and white: no grey a printer would dither, the
// grid's lines as thick in millimetres whatever the device's resolution.
enum class MoonInk { screen, paper };

// The whole disc: its dark side, its lit part and its outline.
void draw_moon(QPainter& painter, const QRectF& disc, double illuminated, bool waxing, MoonInk ink = MoonInk::screen);

// One month of the Moon's days (its first to its last, in order) as a page in area: seven columns
// Monday to Sunday, each principal phase named with its time on its day. caption names the place
// and the basis of the times.
void draw_moon_month(QPainter& painter, const QRectF& area, const std::vector<MoonDay>& month, const QString& caption,
                     MoonInk ink = MoonInk::screen);

// "gennaio", and "gennaio 2026"
QString month_name(int month);
QString month_title(int year, int month);

}  // namespace solmira
