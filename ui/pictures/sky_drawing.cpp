// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/pictures/sky_drawing.h"

#include "almanac/almanac_text.h"
#include "almanac/moon_text.h"
#include "engine/clock_text.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace solmira {
namespace {

const QColor kInk(0x20, 0x20, 0x20);
const QColor kGrid(0xc8, 0xc8, 0xc8);
const QColor kSky(0xf4, 0xf8, 0xff);
const QColor kGround(0xd8, 0xd0, 0xc0);
const QColor kNight(0x3b, 0x43, 0x5c);
const QColor kTwilight(0x8f, 0x9c, 0xc0);
const QColor kDay(0xff, 0xf3, 0xc4);
const QColor kDirectSun(0xf6, 0xc4, 0x4a);
const QColor kDirectSunHatch(0x8a, 0x5a, 0x00);
const QColor kLabelBack(255, 255, 255, 225);
const QColor kMoon(0x5a, 0x3c, 0x78);
constexpr double kHiddenWidth = 0.1;  // the day's path behind the land, in units
constexpr double kMoonWidth = 0.16;   // the Moon's path, in units
constexpr double kHatchStep = 0.6;    // hatching's spacing and width, in units
constexpr double kHatchWidth = 0.07;

// Below about 9 pixels a line the labels stop being legible, even if they crowd.
double unit_of(const QRectF& area) { return std::max(9.0, std::min(area.width() / 72.0, area.height() / 40.0)); }

void set_font(QPainter& p, double unit, double scale = 1.0, bool bold = false)
{
    QFont f = p.font();
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(unit * 0.95 * scale))));
    f.setBold(bold);
    p.setFont(f);
}

QPen pen(const QColor& c, double width, Qt::PenStyle style = Qt::SolidLine)
{
    QPen p(c, width, style, Qt::FlatCap, Qt::RoundJoin);
    return p;
}

// Text with its top-left corner, centre or other point at anchor (flags as for drawText), on a pale
// box so that it reads over lines and shades.
QRectF label(QPainter& p, const QPointF& anchor, Qt::Alignment align, const QString& text, bool boxed = true)
{
    const QFontMetricsF m(p.font());
    QRectF r = m.boundingRect(QRectF(0, 0, 1e6, 1e6), Qt::AlignLeft | Qt::AlignTop, text);
    const double pad = m.height() * 0.15;
    r.setWidth(r.width() + 2 * pad);
    r.setHeight(r.height() + pad);
    double left = anchor.x(), top = anchor.y();
    if (align & Qt::AlignHCenter) left -= r.width() / 2;
    if (align & Qt::AlignRight) left -= r.width();
    if (align & Qt::AlignVCenter) top -= r.height() / 2;
    if (align & Qt::AlignBottom) top -= r.height();
    r.moveTo(left, top);
    if (boxed) {
        p.save();
        p.setPen(Qt::NoPen);
        p.setBrush(kLabelBack);
        p.drawRoundedRect(r, pad, pad);
        p.restore();
    }
    p.drawText(r, Qt::AlignCenter, text);
    return r;
}

QRectF keep_inside(QRectF r, const QRectF& bounds)
{
    if (r.left() < bounds.left()) r.moveLeft(bounds.left());
    if (r.right() > bounds.right()) r.moveRight(bounds.right());
    if (r.top() < bounds.top()) r.moveTop(bounds.top());
    if (r.bottom() > bounds.bottom()) r.moveBottom(bounds.bottom());
    return r;
}

// Where label_inside puts its box.
QRectF label_box(const QPainter& p, QPointF anchor, Qt::Alignment align, const QString& text, const QRectF& bounds)
{
    const QFontMetricsF m(p.font());
    const QRectF size = m.boundingRect(QRectF(0, 0, 1e6, 1e6), Qt::AlignLeft | Qt::AlignTop, text);
    const double pad = m.height() * 0.15;
    QRectF r(anchor, QSizeF(size.width() + 2 * pad, size.height() + pad));
    if (align & Qt::AlignHCenter) r.moveLeft(anchor.x() - r.width() / 2);
    if (align & Qt::AlignRight) r.moveLeft(anchor.x() - r.width());
    if (align & Qt::AlignVCenter) r.moveTop(anchor.y() - r.height() / 2);
    if (align & Qt::AlignBottom) r.moveTop(anchor.y() - r.height());
    return keep_inside(r, bounds);
}

// A label placed so that it stays inside bounds; its box.
QRectF label_inside(QPainter& p, QPointF anchor, Qt::Alignment align, const QString& text, const QRectF& bounds)
{
    return label(p, label_box(p, anchor, align, text, bounds).topLeft(), Qt::AlignLeft | Qt::AlignTop, text);
}

// Hatching lines spaced by the unit, not by device pixels, so that they look alike on every
// screen, page and saved picture.
void hatch(QPainter& p, const QPainterPath& area, const QColor& colour, double unit)
{
    p.save();
    p.setClipPath(area, p.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    p.setPen(pen(colour, kHatchWidth * unit));
    p.setBrush(Qt::NoBrush);
    const QRectF b = area.boundingRect();
    const double step = kHatchStep * unit;
    QPainterPath lines;
    for (double x = b.left() - b.height(); x < b.right(); x += step) {
        lines.moveTo(x, b.bottom());
        lines.lineTo(x + b.height(), b.top());
    }
    p.drawPath(lines);
    p.restore();
}

void hatch(QPainter& p, const QRectF& area, const QColor& colour, double unit)
{
    QPainterPath path;
    path.addRect(area);
    hatch(p, path, colour, unit);
}

struct PathStyle {
    Qt::PenStyle style;
    double width;  // in units
    QColor colour;
    const char* name;
};

PathStyle reference_style(ReferencePath::Kind kind)
{
    switch (kind) {
        case ReferencePath::Kind::summer_solstice:
            return {Qt::DashLine, 0.12, QColor(0x90, 0x60, 0x20), "solstizio d'estate"};
        case ReferencePath::Kind::equinox:
            return {Qt::DashDotLine, 0.12, QColor(0x50, 0x70, 0x50), "equinozio"};
        case ReferencePath::Kind::winter_solstice:
            return {Qt::DotLine, 0.16, QColor(0x30, 0x50, 0x90), "solstizio d'inverno"};
    }
    return {Qt::SolidLine, 0.1, kInk, ""};
}

// The Moon's path: long dashes, unlike any of the sun's lines, in black and white too.
QPen moon_pen(double width)
{
    QPen p = pen(kMoon, width);
    p.setDashPattern({6.0, 3.0});
    return p;
}

// The Moon's marks are squares, the sun's round or pointed.
void moon_square(QPainter& p, const QPointF& c, double half, double unit, bool hollow)
{
    p.setPen(pen(kMoon, 0.1 * unit));
    p.setBrush(hollow ? QBrush(Qt::white) : QBrush(kMoon));
    p.drawRect(QRectF(c.x() - half, c.y() - half, 2 * half, 2 * half));
}

void draw_run(QPainter& p, const SkyAxes& axes, const SkyRun& run)
{
    QPainterPath path;
    for (std::size_t i = 0; i < run.size(); ++i) {
        const QPointF q = axes.at(run[i].sun);
        // A stretch that passes north is cut where it leaves one edge for the other.
        if (i == 0 || std::fabs(run[i].sun.azimuth - run[i - 1].sun.azimuth) > 180.0)
            path.moveTo(q);
        else
            path.lineTo(q);
    }
    p.drawPath(path);
}

void draw_runs(QPainter& p, const SkyAxes& axes, const std::vector<SkyRun>& runs)
{
    for (const SkyRun& run : runs) draw_run(p, axes, run);
}

constexpr std::array<const char*, 8> kCompass = {"N", "NE", "E", "SE", "S", "SO", "O", "NO"};
constexpr std::array<const char*, 12> kMonths = {"gen", "feb", "mar", "apr", "mag", "giu",
                                                 "lug", "ago", "set", "ott", "nov", "dic"};

}  // namespace

// The almanac's own texts, so that a picture and the table say the same.
QString degrees_label(double degrees) { return QString::fromStdString(degrees_text(degrees)) + QChar(0x00b0); }

QString azimuth_label(double azimuth) { return QString::fromStdString(azimuth_text(azimuth)); }

QString hours_text(double hours) { return QString::fromStdString(time_text(static_cast<float>(hours))); }

QString date_text(const CalendarDate& d)
{
    return QStringLiteral("%1/%2/%3")
        .arg(d.day, 2, 10, QLatin1Char('0'))
        .arg(d.month, 2, 10, QLatin1Char('0'))
        .arg(d.year, 4, 10, QLatin1Char('0'));
}

double SkyAxes::x(double azimuth) const
{
    return plot.left() + (azimuth - azimuth_min) / (azimuth_max - azimuth_min) * plot.width();
}

double SkyAxes::y(double altitude) const
{
    return plot.bottom() - (altitude - altitude_min) / (altitude_max - altitude_min) * plot.height();
}

SkyAxes sky_axes(const QRectF& area, const SkyScene& scene)
{
    SkyAxes a;
    a.unit = unit_of(area);
    const double u = a.unit;
    const double top = scene.caption.empty() ? 1.0 : 2.6;
    // Over a skyline the legend takes a line more: what lies behind the mountains.
    // So does the Moon's.
    const double bottom = scene.horizon_profile.size() == 360 || scene.moon ? 6.9 : 5.4;
    a.plot =
        QRectF(area.left() + 3.6 * u, area.top() + top * u, area.width() - 5.2 * u, area.height() - (top + bottom) * u);
    // From north-east to north-west unless a path comes nearer north.
    double lowest = 360.0, highest = 0.0, top_altitude = 0.0;
    auto take = [&](const std::vector<SkyRun>& runs) {
        for (const SkyRun& run : runs)
            for (const SkyPoint& q : run) {
                lowest = std::min(lowest, q.sun.azimuth);
                highest = std::max(highest, q.sun.azimuth);
                top_altitude = std::max(top_altitude, q.sun.apparent_altitude);
            }
    };
    take(scene.day_path);
    for (const ReferencePath& r : scene.references) take(r.runs);
    if (scene.moon) take(scene.moon->runs);
    const bool near_north = lowest < 45.0 || highest > 315.0;
    a.azimuth_min = near_north ? 0.0 : 45.0;
    a.azimuth_max = near_north ? 360.0 : 315.0;
    // Room above the highest path for the noon label.
    a.altitude_max = std::clamp(std::ceil((top_altitude + 8.0) / 10.0) * 10.0, 30.0, 100.0);
    // The ground band under the horizon holds two lines of text.
    const double ground = 3.4 * u;
    a.altitude_min = -a.altitude_max * ground / std::max(1.0, a.plot.height() - ground);
    return a;
}

namespace {

// The painter saved, a white page, and the caption centred at the top: both pictures start so.
// Leaves the body type and ink set.
void begin_picture(QPainter& p, const QRectF& area, double u, const std::string& caption)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(area, Qt::white);
    p.setPen(kInk);
    if (!caption.empty()) {
        set_font(p, u, 1.15, true);
        p.drawText(QRectF(area.left(), area.top() + 0.4 * u, area.width(), 1.8 * u), Qt::AlignHCenter | Qt::AlignTop,
                   QString::fromStdString(caption));
    }
    set_font(p, u);
}

}  // namespace

void draw_sky_path(QPainter& p, const QRectF& area, const SkyScene& scene)
{
    const SkyAxes axes = sky_axes(area, scene);
    const double u = axes.unit;
    const QRectF& plot = axes.plot;
    begin_picture(p, area, u, scene.caption);
    p.fillRect(plot, kSky);

    // Grid: every 10 degrees up, every compass point across.
    for (double alt = 10.0; alt < axes.altitude_max; alt += 10.0) {
        p.setPen(pen(kGrid, 0.06 * u));
        p.drawLine(QPointF(plot.left(), axes.y(alt)), QPointF(plot.right(), axes.y(alt)));
        p.setPen(kInk);
        p.drawText(QRectF(area.left(), axes.y(alt) - u, 3.3 * u, 2 * u), Qt::AlignRight | Qt::AlignVCenter,
                   QString::number(alt, 'f', 0) + QChar(0x00b0));
    }
    for (int i = 0; i <= 8; ++i) {
        const double az = 45.0 * i;
        if (az < axes.azimuth_min || az > axes.azimuth_max) continue;
        const double x = axes.x(az);
        p.setPen(pen(kGrid, 0.06 * u));
        p.drawLine(QPointF(x, plot.top()), QPointF(x, axes.y(0.0)));
        p.setPen(kInk);
        set_font(p, u, 1.0, i % 2 == 0);
        p.drawText(QRectF(x - 2 * u, plot.bottom() + 0.2 * u, 4 * u, 1.4 * u), Qt::AlignHCenter | Qt::AlignTop,
                   QString::fromLatin1(kCompass[static_cast<std::size_t>(i % 8)]));
        set_font(p, u);
    }

    // The paths first, the land over them: what lies behind the mountains is hidden.
    p.setClipRect(plot);
    for (const ReferencePath& r : scene.references) {
        const PathStyle s = reference_style(r.kind);
        p.setPen(pen(s.colour, s.width * u, s.style));
        draw_runs(p, axes, r.runs);
    }
    if (scene.moon) {
        p.setPen(moon_pen(kMoonWidth * u));
        draw_runs(p, axes, scene.moon->runs);
    }
    p.setPen(pen(kInk, 0.22 * u));
    draw_runs(p, axes, scene.day_path);

    // The ground: the skyline when one is known, else the flat line at 0.
    QPainterPath ground;
    const bool profile = scene.horizon_profile.size() == 360;
    ground.moveTo(plot.left(), plot.bottom());
    if (profile) {
        for (int az = static_cast<int>(axes.azimuth_min); az <= static_cast<int>(axes.azimuth_max); ++az)
            ground.lineTo(axes.x(az), axes.y(scene.horizon_profile[static_cast<std::size_t>(az % 360)]));
    } else {
        ground.lineTo(plot.left(), axes.y(0.0));
        ground.lineTo(plot.right(), axes.y(0.0));
    }
    ground.lineTo(plot.right(), plot.bottom());
    ground.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(kGround);
    p.drawPath(ground);
    p.setBrush(Qt::NoBrush);
    hatch(p, ground, QColor(0xa8, 0x9c, 0x88), u);
    if (profile) {
        // The skyline is the ground line; the true horizon stays as a thin reference.
        QPainterPath skyline;
        for (int az = static_cast<int>(axes.azimuth_min); az <= static_cast<int>(axes.azimuth_max); ++az) {
            const QPointF q(axes.x(az), axes.y(scene.horizon_profile[static_cast<std::size_t>(az % 360)]));
            if (skyline.isEmpty())
                skyline.moveTo(q);
            else
                skyline.lineTo(q);
        }
        p.setPen(pen(kInk, 0.14 * u));
        p.drawPath(skyline);
        p.setPen(pen(kInk, 0.06 * u, Qt::DashLine));
    } else {
        p.setPen(pen(kInk, 0.14 * u));
    }
    p.drawLine(QPointF(plot.left(), axes.y(0.0)), QPointF(plot.right(), axes.y(0.0)));

    // The paths behind the land, thin over it, the day's dashed and each reference in its own
    // line, so that they read where they dip behind a ridge and where they come out again.
    auto hidden = [&](const std::vector<SkyRun>& runs) {
        for (const SkyRun& run : runs)
            for (const SightStretch& stretch : sight_stretches(run, scene.horizon_profile))
                if (stretch.hidden) draw_run(p, axes, stretch.points);
    };
    for (const ReferencePath& r : scene.references) {
        const PathStyle s = reference_style(r.kind);
        p.setPen(pen(s.colour, kHiddenWidth * u, s.style));
        hidden(r.runs);
    }
    if (scene.moon) {
        p.setPen(moon_pen(kHiddenWidth * u));
        hidden(scene.moon->runs);
    }
    p.setPen(pen(kInk, kHiddenWidth * u, Qt::DashLine));
    hidden(scene.day_path);

    // Sunrise and sunset: the sun where it is at the accurate events, under the hours' dots so
    // that a dot near one stays in sight.
    const double tri_size = 0.55 * u;
    std::vector<QRectF> taken;  // the marks, which the hours' numbers keep clear of
    for (const SkyEvent* e : {&scene.sunrise, &scene.sunset}) {
        if (!e->present) continue;
        const QPointF c = axes.at(e->point.sun);
        p.setPen(pen(kInk, 0.14 * u));
        p.setBrush(Qt::white);
        QPolygonF tri;
        tri << QPointF(c.x(), c.y() - tri_size) << QPointF(c.x() - tri_size, c.y() + 0.8 * tri_size)
            << QPointF(c.x() + tri_size, c.y() + 0.8 * tri_size);
        p.drawPolygon(tri);
        taken.push_back(tri.boundingRect().adjusted(-0.1 * u, -0.1 * u, 0.1 * u, 0.1 * u));
    }
    // The first and last direct sun: a diamond on the path where the sun clears the ridge.
    for (const SkyEvent* e : {&scene.first_direct, &scene.last_direct}) {
        if (!e->present) continue;
        const QPointF c = axes.at(e->point.sun);
        const double d = 0.45 * u;
        p.setPen(pen(kInk, 0.1 * u));
        p.setBrush(kDirectSun);
        p.drawPolygon(QPolygonF{} << QPointF(c.x(), c.y() - d) << QPointF(c.x() + d, c.y()) << QPointF(c.x(), c.y() + d)
                                  << QPointF(c.x() - d, c.y()));
        taken.push_back(QRectF(c.x() - d, c.y() - d, 2 * d, 2 * d).adjusted(-0.1 * u, -0.1 * u, 0.1 * u, 0.1 * u));
    }
    p.setBrush(Qt::NoBrush);

    // The Moon's rising and setting: a hollow square where its centre is then.
    if (scene.moon)
        for (const MoonMark* e : {&scene.moon->rise, &scene.moon->set}) {
            if (!e->present) continue;
            const QPointF c = axes.at(e->point.sun);
            const double d = 0.4 * u;
            moon_square(p, c, d, u, true);
            taken.push_back(QRectF(c.x() - d, c.y() - d, 2 * d, 2 * d).adjusted(-0.1 * u, -0.1 * u, 0.1 * u, 0.1 * u));
        }
    p.setBrush(Qt::NoBrush);

    // The number of an hour above its mark, else beside it, clear of the marks.
    auto hour_number = [&](const QPointF& c, int hour, const QColor& colour) {
        p.setPen(colour);
        set_font(p, u, 0.85);
        const QString number = QString::number(hour);
        const QFontMetricsF m(p.font());
        const QSizeF size(m.horizontalAdvance(number), m.ascent());
        // Above, above to either side, beside: near the dot first, then further out.
        QRectF place;
        bool clear = false;
        for (const double k : {0.0, 0.5 * u, 1.0 * u}) {
            const QRectF places[] = {
                QRectF(QPointF(c.x() - size.width() / 2, c.y() - 0.4 * u - k - size.height()), size),
                QRectF(QPointF(c.x() + 0.4 * u + k, c.y() - 0.3 * u - k - size.height()), size),
                QRectF(QPointF(c.x() - 0.4 * u - k - size.width(), c.y() - 0.3 * u - k - size.height()), size),
                QRectF(QPointF(c.x() + 0.45 * u + k, c.y() - size.height() / 2), size),
                QRectF(QPointF(c.x() - 0.45 * u - k - size.width(), c.y() - size.height() / 2), size),
            };
            for (const QRectF& r : places)
                if (std::none_of(taken.begin(), taken.end(), [&](const QRectF& t) { return t.intersects(r); })) {
                    place = r;
                    clear = true;
                    break;
                }
            if (clear) break;
        }
        if (!clear) place = QRectF(QPointF(c.x() - size.width() / 2, c.y() - 0.4 * u - size.height()), size);
        p.drawText(QPointF(place.left(), place.bottom()), number);
        return place;
    };
    // The clock's hours: a dot, hollow where the sun is behind the land.
    std::vector<QRectF> numbers;
    for (const HourMark& h : scene.hours) {
        const QPointF c = axes.at(h.point.sun);
        if (behind_land(h.point.sun, scene.horizon_profile)) {
            p.setPen(pen(kInk, 0.1 * u));
            p.setBrush(Qt::white);
        } else {
            p.setPen(Qt::NoPen);
            p.setBrush(kInk);
        }
        p.drawEllipse(c, 0.28 * u, 0.28 * u);
        numbers.push_back(hour_number(c, h.clock_hour, kInk));
    }
    // The Moon's: a small square, hollow behind the land; its numbers kept clear of the sun's.
    taken.insert(taken.end(), numbers.begin(), numbers.end());
    if (scene.moon)
        for (const HourMark& h : scene.moon->hours) {
            const QPointF c = axes.at(h.point.sun);
            moon_square(p, c, 0.24 * u, u, behind_land(h.point.sun, scene.horizon_profile));
            taken.push_back(hour_number(c, h.clock_hour, kMoon));
        }
    p.setBrush(Qt::NoBrush);
    set_font(p, u);
    p.setClipping(false);

    // Sunrise, noon and sunset: the table's times and directions.
    const QRectF ground_box(plot.left(), axes.y(0.0) + 0.2 * u, plot.width(), plot.bottom() - axes.y(0.0) - 0.2 * u);
    std::vector<QRectF> labels;  // which the Moon's keep clear of
    auto event = [&](const SkyEvent& e, const QString& name, bool rising) {
        if (!e.present) return;
        const QPointF c = axes.at(e.point.sun);
        p.setPen(kInk);
        // Under the ground line and under the mark, which the label would cover.
        const double top = std::max(ground_box.top(), c.y() + 0.8 * tri_size + 0.1 * u);
        labels.push_back(label_inside(p, QPointF(c.x() + (rising ? -0.4 : 0.4) * u, top),
                                      (rising ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignTop,
                                      name + QLatin1Char(' ') + hours_text(e.hours) + QLatin1Char('\n') +
                                          QStringLiteral("azimut ") + azimuth_label(e.azimuth),
                                      ground_box));
    };
    event(scene.sunrise, QStringLiteral("Alba"), true);
    event(scene.sunset, QStringLiteral("Tramonto"), false);
    if (scene.noon.present) {
        const QPointF c = axes.at(scene.noon.point.sun);
        p.setPen(pen(kInk, 0.14 * u));
        p.setBrush(Qt::white);
        p.drawEllipse(c, 0.5 * u, 0.5 * u);
        p.setPen(kInk);
        labels.push_back(label_inside(p, QPointF(c.x(), c.y() - 1.7 * u), Qt::AlignHCenter | Qt::AlignBottom,
                                      QStringLiteral("Mezzogiorno vero ") + hours_text(scene.noon.hours) +
                                          QStringLiteral(", altezza ") +
                                          degrees_label(scene.noon.point.sun.apparent_altitude),
                                      plot));
    }
    p.setBrush(Qt::NoBrush);
    set_font(p, u, 0.85);
    p.setPen(kInk);
    labels.push_back(label_inside(
        p, QPointF(axes.x(180.0), plot.bottom() - 0.2 * u), Qt::AlignHCenter | Qt::AlignBottom,
        profile ? QStringLiteral("profilo dell'orizzonte") : QStringLiteral("orizzonte piatto"), ground_box));

    // The Moon's rising and setting as the sun's, in its ink, beside a label of the sun's it would
    // cover.
    if (scene.moon) {
        set_font(p, u);
        p.setPen(kMoon);
        auto moon_event = [&](const MoonMark& e, const QString& name, bool rising) {
            if (!e.present) return;
            const QPointF c = axes.at(e.point.sun);
            const QString text = name + QLatin1Char(' ') + QString::fromStdString(moon_time_text(e.clock_hours)) +
                                 QLatin1Char('\n') + QStringLiteral("azimut ") + azimuth_label(e.azimuth);
            const double top = std::max(ground_box.top(), c.y() + 0.5 * u);
            // On the mark's side as the sun's, else on its other side, else beside one of the
            // labels in the way, the nearest first; crowded out, where it covers least.
            std::vector<QRectF> places = {
                label_box(p, QPointF(c.x() + (rising ? -0.4 : 0.4) * u, top),
                          (rising ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignTop, text, ground_box),
                label_box(p, QPointF(c.x() + (rising ? 0.4 : -0.4) * u, top),
                          (rising ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop, text, ground_box)};
            std::vector<QRectF> beside;
            for (const QRectF& t : labels)
                for (const double left : {t.left() - places[0].width() - 0.3 * u, t.right() + 0.3 * u})
                    beside.push_back(keep_inside(QRectF(QPointF(left, places[0].top()), places[0].size()), ground_box));
            std::stable_sort(beside.begin(), beside.end(), [&](const QRectF& a, const QRectF& b) {
                return std::fabs(a.center().x() - c.x()) < std::fabs(b.center().x() - c.x());
            });
            places.insert(places.end(), beside.begin(), beside.end());
            const auto covered = [&](const QRectF& r) {
                double total = 0.0;
                for (const QRectF& t : labels) {
                    const QRectF both = r.intersected(t);
                    total += both.width() * both.height();
                }
                return total;
            };
            QRectF r = places.front();
            double least = covered(r);
            for (const QRectF& q : places) {
                const double a = covered(q);
                if (a < least) r = q, least = a;
                if (a == 0.0) break;
            }
            labels.push_back(label(p, r.topLeft(), Qt::AlignLeft | Qt::AlignTop, text));
        };
        moon_event(scene.moon->rise, QStringLiteral("Sorge la luna"), true);
        moon_event(scene.moon->set, QStringLiteral("Tramonta la luna"), false);
        p.setPen(kInk);
    }

    // The legend: what each line is.
    set_font(p, u, 0.9);
    const double ly = plot.bottom() + 2.4 * u;
    double lx = plot.left();
    const QFontMetricsF m(p.font());
    auto legend = [&](double y, const QPen& line, const QString& text) {
        p.setPen(line);
        p.drawLine(QPointF(lx, y + 0.7 * u), QPointF(lx + 2.6 * u, y + 0.7 * u));
        p.setPen(kInk);
        p.drawText(QRectF(lx + 3.0 * u, y, 30 * u, 1.4 * u), Qt::AlignLeft | Qt::AlignVCenter, text);
        lx += 3.0 * u + m.horizontalAdvance(text) + 1.6 * u;
    };
    legend(ly, pen(kInk, 0.22 * u), date_text(scene.date));
    for (const ReferencePath& r : scene.references) {
        const PathStyle s = reference_style(r.kind);
        legend(ly, pen(s.colour, s.width * u * 1.3, s.style),
               QString::fromUtf8(s.name) + QLatin1Char(' ') + date_text(r.date).left(5));
    }
    lx = plot.left();
    if (scene.moon) {
        const double x = lx;
        legend(ly + 1.5 * u, moon_pen(kMoonWidth * u * 1.3), QStringLiteral("Luna"));
        moon_square(p, QPointF(x + 1.3 * u, ly + 2.2 * u), 0.24 * u, u, false);
        p.setBrush(Qt::NoBrush);
    }
    if (profile) legend(ly + 1.5 * u, pen(kInk, kHiddenWidth * u, Qt::DashLine), QStringLiteral("dietro i monti"));
    if (scene.first_direct.present) {
        const QPointF c(lx + 1.3 * u, ly + 2.2 * u);
        const double d = 0.4 * u;
        p.setPen(pen(kInk, 0.1 * u));
        p.setBrush(kDirectSun);
        p.drawPolygon(QPolygonF{} << QPointF(c.x(), c.y() - d) << QPointF(c.x() + d, c.y()) << QPointF(c.x(), c.y() + d)
                                  << QPointF(c.x() - d, c.y()));
        p.setBrush(Qt::NoBrush);
        legend(ly + 1.5 * u, Qt::NoPen, QStringLiteral("primo e ultimo sole diretto"));
    }
    const bool second_row = profile || scene.moon;
    if (second_row) lx = plot.left();
    const double notes_y = ly + (second_row ? 3.0 : 1.5) * u;
    p.setPen(kInk);
    const QString notes =
        (scene.moon ? QStringLiteral("Punti e quadrati") : QStringLiteral("Punti")) +
        QStringLiteral(": le ore dell'orologio") + (profile ? QStringLiteral(", vuoti dietro i monti") : QString()) +
        QStringLiteral("; altezza apparente del centro del sole") +
        (scene.moon ? QStringLiteral(" e della luna") : QString()) + QStringLiteral(", con la rifrazione");
    p.drawText(QRectF(lx, notes_y, plot.right() - lx, 1.4 * u), Qt::AlignLeft | Qt::AlignVCenter, notes);
    p.restore();
}

double YearAxes::x(double day_index) const { return plot.left() + day_index / days * plot.width(); }

double YearAxes::y(double hours) const { return plot.bottom() - hours / 24.0 * plot.height(); }

int YearAxes::day_at(double px) const
{
    if (px < plot.left() || px >= plot.right()) return -1;
    return std::clamp(static_cast<int>((px - plot.left()) / plot.width() * days), 0, days - 1);
}

YearAxes year_axes(const QRectF& area, const YearChart& chart)
{
    YearAxes a;
    a.unit = unit_of(area);
    const double u = a.unit;
    a.days = std::max<int>(1, static_cast<int>(chart.days.size()));
    const double top = chart.caption.empty() ? 1.0 : 2.6;
    a.plot =
        QRectF(area.left() + 3.8 * u, area.top() + top * u, area.width() - 5.0 * u, area.height() - (top + 4.2) * u);
    return a;
}

void draw_year_chart(QPainter& p, const QRectF& area, const YearChart& chart)
{
    const YearAxes axes = year_axes(area, chart);
    const double u = axes.unit;
    const QRectF& plot = axes.plot;
    begin_picture(p, area, u, chart.caption);
    p.fillRect(plot, kNight);

    // Bands as polygons through the middle of each day, so that a change of the clocks shows as a
    // step from one day to the next.
    const auto& days = chart.days;
    auto band = [&](float ChartDay::*low, float ChartDay::*high, bool twilight) {
        QPolygonF upper, lower;
        for (std::size_t i = 0; i < days.size(); ++i) {
            const ChartDay& d = days[i];
            if (d.polar) continue;
            double lo = d.*low, hi = d.*high;
            if (twilight && !d.has_twilight) lo = 0.0, hi = 24.0;
            // The first and last days reach the chart's edges.
            std::vector<double> xs;
            if (i == 0) xs.push_back(axes.x(0.0));
            xs.push_back(axes.x(static_cast<double>(i) + 0.5));
            if (i + 1 == days.size()) xs.push_back(axes.x(static_cast<double>(days.size())));
            for (const double px : xs) {
                upper << QPointF(px, axes.y(hi));
                lower.prepend(QPointF(px, axes.y(lo)));
            }
        }
        return upper + lower;
    };
    p.setPen(Qt::NoPen);
    if (!days.empty()) {
        p.setBrush(kTwilight);
        p.drawPolygon(band(&ChartDay::twilight_start, &ChartDay::twilight_end, true));
        p.setBrush(kDay);
        p.drawPolygon(band(&ChartDay::sunrise, &ChartDay::sunset, false));
    }
    if (chart.direct_sun) {
        // Inside the day, from the first to the last moment of direct sun: one shape for each run
        // of days that have some, so the weeks without any stay plain day.
        for (std::size_t i = 0; i < days.size();) {
            auto lit = [&](std::size_t k) { return days[k].direct_sun.known && days[k].direct_sun.intervals > 0; };
            if (!lit(i)) {
                ++i;
                continue;
            }
            std::size_t end = i;
            while (end < days.size() && lit(end)) ++end;
            QPolygonF upper, lower;
            for (std::size_t k = i; k < end; ++k) {
                const DirectSunTimes& d = days[k].direct_sun;
                std::vector<double> xs;
                if (k == i) xs.push_back(axes.x(static_cast<double>(k)));
                xs.push_back(axes.x(static_cast<double>(k) + 0.5));
                if (k + 1 == end) xs.push_back(axes.x(static_cast<double>(k) + 1.0));
                for (const double px : xs) {
                    upper << QPointF(px, axes.y(d.last));
                    lower.prepend(QPointF(px, axes.y(d.first)));
                }
            }
            p.setBrush(kDirectSun);
            p.drawPolygon(upper + lower);
            QPainterPath shape;
            shape.addPolygon(upper + lower);
            shape.closeSubpath();
            hatch(p, shape, kDirectSunHatch, u);
            p.setPen(Qt::NoPen);
            i = end;
        }
    }
    p.setBrush(Qt::NoBrush);

    // Hours up, every three; months across.
    for (int h = 0; h <= 24; h += 3) {
        if (h != 0 && h != 24) {
            p.setPen(pen(QColor(0, 0, 0, 50), 0.05 * u, Qt::DashLine));
            p.drawLine(QPointF(plot.left(), axes.y(h)), QPointF(plot.right(), axes.y(h)));
        }
        p.setPen(kInk);
        p.drawText(QRectF(area.left(), axes.y(h) - u, 3.5 * u, 2 * u), Qt::AlignRight | Qt::AlignVCenter,
                   QStringLiteral("%1:00").arg(h, 2, 10, QLatin1Char('0')));
    }
    int first = 0;
    for (int month = 1; month <= 12 && !days.empty(); ++month) {
        int last = first;
        while (last < static_cast<int>(days.size()) && days[static_cast<std::size_t>(last)].date.month == month) ++last;
        if (last == first) continue;
        p.setPen(pen(QColor(0, 0, 0, 60), 0.05 * u));
        if (first > 0) p.drawLine(QPointF(axes.x(first), plot.top()), QPointF(axes.x(first), plot.bottom()));
        p.setPen(kInk);
        p.drawText(QRectF(axes.x(first), plot.bottom() + 0.2 * u, axes.x(last) - axes.x(first), 1.4 * u),
                   Qt::AlignHCenter | Qt::AlignTop, QString::fromLatin1(kMonths[static_cast<std::size_t>(month - 1)]));
        first = last;
    }

    // Sunrise and sunset as lines, twilight's edges dashed.
    auto line = [&](float ChartDay::*field, bool twilight) {
        QPainterPath path;
        bool open = false;
        for (std::size_t i = 0; i < days.size(); ++i) {
            const ChartDay& d = days[i];
            if (d.polar || (twilight && !d.has_twilight)) {
                open = false;
                continue;
            }
            const QPointF q(axes.x(static_cast<double>(i) + 0.5), axes.y(d.*field));
            if (open)
                path.lineTo(q);
            else
                path.moveTo(q);
            open = true;
        }
        p.drawPath(path);
    };
    p.setPen(pen(kInk, 0.16 * u));
    line(&ChartDay::sunrise, false);
    line(&ChartDay::sunset, false);
    p.setPen(pen(QColor(0xe8, 0xec, 0xf8), 0.08 * u, Qt::DashLine));
    line(&ChartDay::twilight_start, true);
    line(&ChartDay::twilight_end, true);
    p.setPen(pen(kInk, 0.08 * u));
    p.drawRect(plot);

    // The shortest and longest days and today.
    auto mark_day = [&](int index, const QString& text, double at_hours) {
        if (index < 0) return;
        const ChartDay& d = days[static_cast<std::size_t>(index)];
        const double x = axes.x(index + 0.5);
        p.setPen(pen(kInk, 0.22 * u));
        p.drawLine(QPointF(x, axes.y(d.sunrise)), QPointF(x, axes.y(d.sunset)));
        p.setPen(kInk);
        label_inside(p, QPointF(x, axes.y(at_hours)), Qt::AlignHCenter | Qt::AlignVCenter, text, plot);
    };
    auto day_words = [&](int index) {
        const ChartDay& d = days[static_cast<std::size_t>(index)];
        return date_text(d.date).left(5) + QStringLiteral(", ") + QString::fromStdString(time_text(d.day_length)) +
               QStringLiteral(" di luce");
    };
    set_font(p, u, 0.9);
    // Today's line under the two days' labels, which it would cross when today is one of them.
    const double today_x = chart.today >= 0 ? axes.x(chart.today + 0.5) : 0.0;
    if (chart.today >= 0) {
        p.setPen(pen(Qt::white, 0.4 * u));
        p.drawLine(QPointF(today_x, plot.top()), QPointF(today_x, plot.bottom()));
        p.setPen(pen(kInk, 0.16 * u, Qt::DashLine));
        p.drawLine(QPointF(today_x, plot.top()), QPointF(today_x, plot.bottom()));
    }
    if (chart.shortest >= 0)
        mark_day(chart.shortest, QStringLiteral("Giorno più corto\n") + day_words(chart.shortest), 12.5);
    if (chart.longest >= 0)
        mark_day(chart.longest, QStringLiteral("Giorno più lungo\n") + day_words(chart.longest), 12.5);
    if (chart.today >= 0) {
        p.setPen(kInk);
        label_inside(p, QPointF(today_x, plot.top() + 0.3 * u), Qt::AlignHCenter | Qt::AlignTop,
                     QStringLiteral("oggi ") + date_text(days[static_cast<std::size_t>(chart.today)].date).left(5),
                     plot);
    }

    // The legend.
    const double ly = plot.bottom() + 1.9 * u;
    double lx = plot.left();
    const QFontMetricsF m(p.font());
    auto swatch = [&](const QColor& fill, const QString& text) {
        p.setPen(pen(kInk, 0.06 * u));
        p.setBrush(fill);
        p.drawRect(QRectF(lx, ly + 0.25 * u, 1.6 * u, 0.9 * u));
        p.setBrush(Qt::NoBrush);
        p.setPen(kInk);
        p.drawText(QRectF(lx + 2.0 * u, ly, 30 * u, 1.4 * u), Qt::AlignLeft | Qt::AlignVCenter, text);
        lx += 2.0 * u + m.horizontalAdvance(text) + 1.6 * u;
    };
    swatch(kNight, QStringLiteral("notte"));
    swatch(kTwilight, QStringLiteral("crepuscolo civile"));
    swatch(kDay, QStringLiteral("giorno"));
    if (chart.direct_sun) {
        swatch(kDirectSun, QStringLiteral("sole diretto"));
        // The swatch just drawn, hatched as the band is.
        const double w = 2.0 * u + m.horizontalAdvance(QStringLiteral("sole diretto")) + 1.6 * u;
        hatch(p, QRectF(lx - w, ly + 0.25 * u, 1.6 * u, 0.9 * u), kDirectSunHatch, u);
    }
    p.setPen(pen(kInk, 0.16 * u));
    p.drawLine(QPointF(lx, ly + 0.7 * u), QPointF(lx + 2.6 * u, ly + 0.7 * u));
    p.setPen(kInk);
    p.drawText(QRectF(lx + 3.0 * u, ly, plot.right() - lx - 3.0 * u, 1.4 * u), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("alba e tramonto (in basso l'alba, in alto il tramonto)"));
    p.restore();
}

}  // namespace solmira
