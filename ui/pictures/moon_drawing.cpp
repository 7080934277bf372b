// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/pictures/moon_drawing.h"

#include "almanac/moon_text.h"
#include "catalogue/text_conversion.h"
#include "engine/calendar.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace solmira {
namespace {

// Draws the Moon's disc with its lit part, and a calendar page of a month with one such disc in
// each day's cell. draw_moon_month derives its text sizes and margins from one unit fitted to the
// area, then has draw_moon paint each day, which lays the path from moon_lit_shape over a dark
// disc. The days must be consecutive, since a cell finds its day by position and only the first
// date sets the weekday. MoonInk chooses between soft screen colours and plain black and white for
// paper. Both drawing functions restore the painter's state on leaving.
const QColor kInk(0, 0, 0);
const QColor kDark(40, 40, 48);     // the unlit side: nearly black, so it prints as black
const QColor kLit(255, 252, 235);   // the lit side: nearly white, so it prints as white
const QColor kRule(150, 150, 150);  // the grid
const QColor kOtherDay(235, 235, 235);
constexpr double kPaperRulePoints = 0.4;  // the grid's lines on paper: fine, yet never lost

const char* const kMonths[] = {"gennaio", "febbraio", "marzo",     "aprile",  "maggio",   "giugno",
                               "luglio",  "agosto",   "settembre", "ottobre", "novembre", "dicembre"};
// Monday comes first, so the grid relies on weekday() giving 0 for Monday.
const char* const kWeekdayHeads[] = {"lun", "mar", "mer", "gio", "ven", "sab", "dom"};

void set_pixel_font(QPainter& p, double pixels, bool bold = false)
{
    QFont f = p.font();
    // Qt takes whole pixel sizes above zero only, so the size is rounded and kept at 1 or more.
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(pixels))));
    f.setBold(bold);
    p.setFont(f);
}

}  // namespace

// A month outside 1 to 12 gives the nearest name, 0 "gennaio" and 13 "dicembre", instead of
// reading past the table.
QString month_name(int month) { return QString::fromLatin1(kMonths[std::clamp(month, 1, 12) - 1]); }

QString month_title(int year, int month) { return QStringLiteral("%1 %2").arg(month_name(month)).arg(year); }

// The path is half the disc, less half the terminator's ellipse for a crescent or plus it for a
// gibbous Moon, which makes its area the illuminated fraction of the disc. At 0.25 that is 0.5 -
// 0.25.
QPainterPath moon_lit_shape(const QRectF& disc, double illuminated, bool waxing)
{
    const double k = std::clamp(illuminated, 0.0, 1.0);
    QPainterPath lit;
    if (k <= 0.0) return lit;
    if (k >= 1.0) {
        lit.addEllipse(disc);
        return lit;
    }
    // The right half of the limb from top to bottom, then the terminator back up: through the
    // right for a crescent (less than half lit), through the left for a gibbous Moon.
    const double half_width = disc.width() / 2.0 * std::abs(1.0 - 2.0 * k);
    // On a disc 100 wide, 0.25 and 0.75 both give an ellipse 50 wide, and 0.5 gives one of no
    // width, a straight terminator.
    const QRectF terminator(disc.center().x() - half_width, disc.top(), 2.0 * half_width, disc.height());
    lit.moveTo(disc.center().x(), disc.top());
    // Qt counts angles anticlockwise from the right: 90 is the top, and -180 sweeps clockwise
    // through the right to the bottom, at 270, where the terminator starts.
    lit.arcTo(disc, 90.0, -180.0);
    if (k < 0.5)
        lit.arcTo(terminator, 270.0, 180.0);
    else
        lit.arcTo(terminator, 270.0, -180.0);
    lit.closeSubpath();
    if (!waxing) {
        // Waning, the left-hand side is lit: the same shape mirrored about the disc's upright axis.
        const double cx = disc.center().x();
        // Maps x to 2 * cx - x: with the axis at 50, a point at 80 lands at 20.
        lit = QTransform(-1.0, 0.0, 0.0, 1.0, 2.0 * cx, 0.0).map(lit);
    }
    return lit;
}

void draw_moon(QPainter& painter, const QRectF& disc, double illuminated, bool waxing, MoonInk ink)
{
    const bool paper = ink == MoonInk::paper;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(paper ? QColor(Qt::black) : kDark);
    painter.drawEllipse(disc);
    painter.setBrush(paper ? QColor(Qt::white) : kLit);
    painter.drawPath(moon_lit_shape(disc, illuminated, waxing));
    painter.setBrush(Qt::NoBrush);
    // A fortieth of the width, so 3 for a disc of 120, and at least 1. Drawn last, it covers the
    // edge of both fills and keeps a full Moon visible on white.
    painter.setPen(QPen(kInk, std::max(1.0, disc.width() / 40.0)));
    painter.drawEllipse(disc);
    painter.restore();
}

void draw_moon_month(QPainter& painter, const QRectF& area, const std::vector<MoonDay>& month, const QString& caption,
                     MoonInk ink)
{
    const bool paper = ink == MoonInk::paper;
    // The grid: a pixel on screen; on paper black, as thick on any device.
    const double dpi = painter.device() ? painter.device()->logicalDpiY() : 96.0;
    // 0.4 points come to about 3.3 dots at 600 dots per inch; at 96 they would be 0.53, which is
    // raised to 1.
    const QPen rule = paper ? QPen(Qt::black, std::max(1.0, kPaperRulePoints / 72.0 * dpi)) : QPen(kRule, 1.0);
    painter.save();
    painter.fillRect(area, Qt::white);
    // The background is painted even without days; front() below needs at least one.
    if (month.empty()) {
        painter.restore();
        return;
    }
    const CalendarDate first = month.front().date;
    const int lead = weekday(first);  // the days of the first week before the 1st
    // Rounds up to whole weeks: 31 days after 5 blank cells give (5 + 31 + 6) / 7 = 6 rows, 28
    // days after none give 4.
    const int weeks = (lead + static_cast<int>(month.size()) + 6) / 7;

    // The page is planned as 56 units by 44, and the tighter direction decides: 1120 by 704 gives
    // 16, not 20. Below 9 the text would be too small to read.
    const double unit = std::max(9.0, std::min(area.width() / 56.0, area.height() / 44.0));
    const double margin = unit;
    QRectF page = area.adjusted(margin, margin, -margin, -margin);

    // The month's name, then what the times are.
    painter.setPen(kInk);
    set_pixel_font(painter, unit * 1.6, true);
    const double title_height = QFontMetricsF(painter.font()).height();
    QString title = month_title(first.year, first.month);
    // month_name returns a name for any number, so there is a first letter to raise.
    title[0] = title[0].toUpper();
    painter.drawText(QRectF(page.left(), page.top(), page.width(), title_height), Qt::AlignLeft | Qt::AlignVCenter,
                     title);
    set_pixel_font(painter, unit);
    const double caption_height = QFontMetricsF(painter.font()).height();
    painter.drawText(QRectF(page.left(), page.top() + title_height, page.width(), caption_height),
                     Qt::AlignLeft | Qt::AlignVCenter, caption);
    // What follows is measured from below the heading.
    page.setTop(page.top() + title_height + caption_height + unit * 0.5);

    const double head_height = caption_height * 1.3;
    const double cell_w = page.width() / 7.0;
    // The weeks share the height left over, so a month of six rows has lower cells than one of
    // four.
    const double cell_h = (page.height() - head_height) / weeks;
    set_pixel_font(painter, unit, true);
    for (int c = 0; c < 7; ++c)
        painter.drawText(QRectF(page.left() + c * cell_w, page.top(), cell_w, head_height), Qt::AlignCenter,
                         QString::fromLatin1(kWeekdayHeads[c]));
    const double grid_top = page.top() + head_height;

    for (int w = 0; w < weeks; ++w)
        for (int c = 0; c < 7; ++c) {
            const QRectF cell(page.left() + c * cell_w, grid_top + w * cell_h, cell_w, cell_h);
            // With 5 blank cells, the sixth column of the first row is index 0, the 1st, and the
            // second row begins at index 2, the 3rd.
            const int index = w * 7 + c - lead;
            // Set anew for each cell, because the day's number and the phase's frame change the
            // pen.
            painter.setPen(rule);
            if (index < 0 || index >= static_cast<int>(month.size())) {
                // Filled before the outline, which the fill would otherwise partly cover.
                if (!paper) painter.fillRect(cell, kOtherDay);
                painter.setBrush(Qt::NoBrush);
                painter.drawRect(cell);
                continue;
            }
            const MoonDay& d = month[static_cast<std::size_t>(index)];
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(cell);
            const QRectF inner = cell.adjusted(unit * 0.3, unit * 0.2, -unit * 0.3, -unit * 0.2);
            painter.setPen(kInk);
            set_pixel_font(painter, unit * 1.05, d.phase.has_value());
            painter.drawText(inner, Qt::AlignLeft | Qt::AlignTop, QString::number(d.date.day));
            const double label_height = d.phase ? 2.0 * caption_height : 0.0;
            // In an inner area of 100 by 90 with lines of 16, an ordinary day gets min(62, 74) =
            // 62, a phase's day min(62, 42) = 42, two lines being kept for its label.
            const double room = std::min(inner.width() * 0.62, inner.height() - caption_height - label_height);
            // In a very low cell the room can be negative; the floor keeps the disc's rectangle
            // valid.
            const double diameter = std::max(4.0, room);
            // Centred between the day's number and the label, or the cell's inner bottom when
            // there is none.
            const QPointF centre(inner.center().x(),
                                 inner.top() + caption_height + (inner.height() - caption_height - label_height) / 2.0);
            draw_moon(painter, QRectF(centre.x() - diameter / 2.0, centre.y() - diameter / 2.0, diameter, diameter),
                      d.illuminated, d.waxing, ink);
            if (d.phase) {
                // The phase's day framed, its name and time under the Moon.
                painter.setPen(QPen(kInk, std::max(2.0, unit * 0.18)));
                painter.setBrush(Qt::NoBrush);
                painter.drawRect(cell.adjusted(1.0, 1.0, -1.0, -1.0));
                // Narrower if a cell is too narrow for the name: cut, it would say another phase.
                set_pixel_font(painter, unit * 0.9, true);
                const QString name = qt_text(moon_phase_name(d.phase->phase));
                const double wide = QFontMetricsF(painter.font()).horizontalAdvance(name);
                // A name 120 wide in a space of 100 has its font scaled by 100 / 120. The width is
                // measured in the bold font just set, the one it is drawn in.
                if (wide > inner.width()) set_pixel_font(painter, unit * 0.9 * inner.width() / wide, true);
                painter.setPen(kInk);
                const QRectF text(inner.left(), inner.bottom() - label_height, inner.width(), label_height);
                painter.drawText(text, Qt::AlignHCenter | Qt::AlignBottom,
                                 name + QLatin1Char('\n') + qt_text(moon_time_text(d.phase_hours)));
            }
        }
    painter.restore();
}

}  // namespace solmira
