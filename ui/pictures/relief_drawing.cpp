// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/pictures/relief_drawing.h"

#include <QFontMetricsF>
#include <QLineF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace solmira {
namespace {

// Renders a relief's heights, shading and contour levels as a picture. relief_raster does the work
// on each pixel once, into an image of the frame's size; draw_relief stretches that image over a
// rectangle and lays marks, scale bar, north arrow and texts over it. Those are sized by unit, so
// they follow the text size and not the raster's resolution. Places are positioned through
// relief_point, which keeps them in step with the stretched image. relief_notice words the missing
// ground for both the drawing and the spoken description.
struct Stop {
    double height;
    int r, g, b;
};
// Green valleys, brown slopes, grey rock and white summits: the usual tints of a relief map.
constexpr std::array<Stop, 7> kTints = {{{0, 160, 200, 150},
                                         {400, 196, 216, 158},
                                         {900, 226, 218, 166},
                                         {1500, 214, 184, 138},
                                         {2100, 184, 156, 128},
                                         {2700, 196, 190, 186},
                                         {3400, 250, 250, 250}}};

// Blends linearly between the two stops around the height, and gives the end colours outside the
// table. At 650 m, halfway from 400 to 900, t is 0.5 and the colour 211, 217, 162. The stops must
// rise strictly, or the division by their difference fails.
std::array<double, 3> tint(double height)
{
    if (height <= kTints.front().height) {
        const Stop& s = kTints.front();
        return {double(s.r), double(s.g), double(s.b)};
    }
    for (std::size_t i = 1; i < kTints.size(); ++i) {
        const Stop &a = kTints[i - 1], &b = kTints[i];
        if (height <= b.height) {
            const double t = (height - a.height) / (b.height - a.height);
            return {a.r + t * (b.r - a.r), a.g + t * (b.g - a.g), a.b + t * (b.b - a.b)};
        }
    }
    const Stop& s = kTints.back();
    return {double(s.r), double(s.g), double(s.b)};
}

// Clamped because strong light can carry a colour past 255, and qRgb keeps just the low eight
// bits: 310 would come out as 54.
int channel(double v) { return static_cast<int>(std::clamp(v, 0.0, 255.0)); }

QString length_words(double metres)
{
    // The number is written without trailing zeros, so 1500 reads "1.5 km" and 500 reads "500 m".
    return metres >= 1000 ? QStringLiteral("%1 km").arg(metres / 1000) : QStringLiteral("%1 m").arg(metres);
}

// Text with a white rim, readable over any ground.
void halo_text(QPainter& p, const QPointF& baseline, const QString& text, const QFont& font, double rim)
{
    QPainterPath path;
    path.addText(baseline, font, text);
    // The rim is stroked along the outline, so half its width falls inside the letters; the black
    // fill has to come second to cover that half.
    p.setPen(QPen(QColor(255, 255, 255, 220), rim, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawPath(path);
}

void draw_scale_bar(QPainter& p, const QRectF& area, const Relief& relief, double unit)
{
    // The ground's width in metres over the drawn width, so the bar stays true when the raster is
    // stretched: 1000 pixels of 10 m drawn 500 wide make 20 m a point.
    const double metres_per_point = relief.frame.metres_per_pixel * relief.frame.width / area.width();
    const ScaleBar bar = scale_bar(metres_per_point, area.width() / 4);
    if (bar.pixels <= 0) return;
    const QPointF left(area.left() + unit, area.bottom() - unit);
    const QPointF right = left + QPointF(bar.pixels, 0);
    const double tick = 0.4 * unit;
    // Black on white, half the bar filled: as it is read on paper maps.
    p.setPen(QPen(Qt::black, std::max(1.0, 0.12 * unit)));
    p.setBrush(Qt::white);
    const QRectF band(left - QPointF(0, tick), right);
    p.drawRect(band);
    p.setBrush(Qt::black);
    // The black half is for reading halves by eye; the label gives the length of the whole bar.
    p.drawRect(QRectF(band.topLeft(), QSizeF(band.width() / 2, band.height())));
    QFont f = p.font();
    // Qt refuses a pixel size of zero or less, so a very small unit still gives 1.
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(0.9 * unit))));
    halo_text(p, QPointF(right.x() + 0.4 * unit, right.y()), length_words(bar.metres), f, 0.3 * unit);
}

void draw_north(QPainter& p, const QRectF& area, double unit)
{
    const QPointF tip(area.right() - 1.5 * unit, area.top() + 0.8 * unit);
    QPainterPath arrow;
    arrow.moveTo(tip);
    arrow.lineTo(tip + QPointF(0.6 * unit, 1.8 * unit));
    // This point lies higher than the two corners beside it (1.3 units below the tip against 1.8),
    // which notches the arrow's base.
    arrow.lineTo(tip + QPointF(0, 1.3 * unit));
    arrow.lineTo(tip + QPointF(-0.6 * unit, 1.8 * unit));
    arrow.closeSubpath();
    p.setPen(QPen(Qt::white, std::max(1.0, 0.15 * unit)));
    p.setBrush(Qt::black);
    p.drawPath(arrow);
    QFont f = p.font();
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(unit))));
    f.setBold(true);
    const double w = QFontMetricsF(f).horizontalAdvance(QStringLiteral("N"));
    halo_text(p, tip + QPointF(-w / 2, 3.0 * unit), QStringLiteral("N"), f, 0.3 * unit);
}

// Draws the symbol of each mark that falls inside area, then tries its name in four places around
// it. A name that fits in none of them is left out, while its symbol stays.
void draw_marks(QPainter& p, const QRectF& area, const Relief& relief, const std::vector<ReliefMark>& marks,
                double unit, const std::optional<QPointF>& marker)
{
    QFont f = p.font();
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(0.9 * unit))));
    QFont bold = f;
    bold.setBold(true);
    // The comune's label first, then the localities' where they find room: labels never overlap.
    std::vector<const ReliefMark*> order;
    // Pointers into marks, so ordering copies no names; they are valid as long as the caller's
    // vector is, which covers this call.
    for (const ReliefMark& m : marks) order.push_back(&m);
    // The sort is stable, so the localities keep the order they were given in and the earlier ones
    // have first claim on the free room.
    std::stable_partition(order.begin(), order.end(), [](const ReliefMark* m) { return m->commune; });
    std::vector<QRectF> taken;
    // The marker's square is reserved before any name is placed. Its half side of 1.3 units just
    // holds the marker's arms, which reach 1.6 * 0.8 = 1.28 units from the centre.
    if (marker) taken.push_back(QRectF(*marker - QPointF(1.3 * unit, 1.3 * unit), QSizeF(2.6 * unit, 2.6 * unit)));
    for (const ReliefMark* m : order) {
        const QPointF at = relief_point(relief, area, m->latitude, m->longitude);
        if (!area.contains(at)) continue;
        const double r = (m->commune ? 0.45 : 0.3) * unit;
        p.setPen(QPen(Qt::white, std::max(1.0, 0.12 * unit)));
        p.setBrush(Qt::black);
        if (m->commune)
            p.drawRect(QRectF(at - QPointF(r, r), QSizeF(2 * r, 2 * r)));
        else
            p.drawEllipse(at, r, r);
        const QFont& font = m->commune ? bold : f;
        const QFontMetricsF metrics(font);
        // The added 0.3 of a unit leaves 0.15 on either side, which is what the rim of 0.3 puts
        // outside the letters. Boxes that do not meet therefore keep their rims apart too.
        const double w = metrics.horizontalAdvance(m->name) + 0.3 * unit, h = metrics.height() + 0.3 * unit;
        // A mark under the marker has its name clear of the marker's arms.
        const bool under = marker && QLineF(at, *marker).length() < 1.3 * unit;
        // For a comune's mark right at the marker the usual gap would be 0.45 + 0.3 = 0.75 units,
        // within the reserved 1.3, and all four places would be refused; 1.4 clears it.
        const double gap = under ? 1.4 * unit : r + 0.3 * unit;
        // Right of the mark, else left, above or below: the first place free.
        const QRectF places[] = {{at.x() + gap, at.y() - h / 2, w, h},
                                 {at.x() - gap - w, at.y() - h / 2, w, h},
                                 {at.x() - w / 2, at.y() - gap - h, w, h},
                                 {at.x() - w / 2, at.y() + gap, w, h}};
        for (const QRectF& box : places) {
            // A name must fit whole inside the map, otherwise the clip would cut it at the edge.
            if (!area.contains(box)) continue;
            if (std::any_of(taken.begin(), taken.end(), [&](const QRectF& t) { return t.intersects(box); })) continue;
            taken.push_back(box);
            halo_text(p, QPointF(box.left() + 0.15 * unit, box.center().y() + metrics.ascent() / 2 - 0.1 * unit),
                      m->name, font, 0.3 * unit);
            // The first free place wins; without this the name would be drawn in each free place.
            break;
        }
    }
}

}  // namespace

std::vector<ReliefMark> commune_marks(const QString& name, double latitude, double longitude, int record,
                                      const std::vector<Locality>& localities)
{
    // The comune's own mark is there from the start, so the list is never empty even when no
    // locality matches the record.
    std::vector<ReliefMark> marks{{name, latitude, longitude, true}};
    for (const Locality& l : localities)
        if (l.record == record && l.has_point())
            marks.push_back({QString::fromStdString(l.name), l.latitude, l.longitude, false});
    return marks;
}

QImage relief_raster(const Relief& relief)
{
    const int w = relief.frame.width, h = relief.frame.height;
    // At least one pixel by one, because an image without size is null and cannot be filled or
    // drawn; the loops below then do nothing for an empty frame.
    QImage image(std::max(w, 1), std::max(h, 1), QImage::Format_RGB32);
    // Laid down first because pixels of unknown height are skipped below and keep this grey.
    image.fill(QColor(225, 225, 225));
    // With an interval of 20 m the step is 100, so the 300 m line is strong and the 320 m line
    // weak. The interval must not be zero, since levels are divided by the step.
    const int index_step = 5 * relief.interval;  // every fifth line stronger, as on paper maps
    for (int y = 0; y < h; ++y) {
        // Each pixel of Format_RGB32 is one 32-bit value, which is what allows the row to be
        // written as QRgb. Another format would need another way of writing.
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const std::size_t i = relief.index(x, y);
            const float z = relief.heights[i];
            if (std::isnan(z)) continue;
            if (z <= 0.0f) {  // the sea
                line[x] = qRgb(170, 204, 232);
                continue;
            }
            const auto c = tint(z);
            // Flat ground (lit at the sine of 45 degrees) keeps about its tint.
            const double light = 0.42 + 0.82 * relief.shade[i];
            // A shade of 0 leaves 0.42 of the tint, so slopes turned from the light keep their
            // colour; 0.7071 gives about 1, and a shade of 1 gives 1.24, which channel then caps.
            double r = c[0] * light, g = c[1] * light, b = c[2] * light;
            if (const std::int32_t level = relief.contours[i]; level != kNoContour) {
                const double ink = level % index_step == 0 ? 0.75 : 0.45;
                // Moves the colour part of the way to a dark brown, so the shading still shows
                // through the line: a red of 210 becomes 135 on a strong line and 165 on a weak
                // one.
                r += (110 - r) * ink;
                g += (72 - g) * ink;
                b += (40 - b) * ink;
            }
            line[x] = qRgb(channel(r), channel(g), channel(b));
        }
    }
    return image;
}

QString relief_notice(const Relief& relief)
{
    if (!relief.any_ground())
        return QStringLiteral(
            "Nessuna tessera del terreno copre questa zona: "
            "il rilievo non si può disegnare e la quota non è nota.");
    if (!relief.whole()) return QStringLiteral("In grigio la zona che nessuna tessera del terreno copre.");
    // Empty is the sign for callers to leave the notice out: draw_relief then draws no box and
    // relief_description just ends its sentence.
    return {};
}

QString relief_description(const Relief& relief)
{
    const ReliefFrame& f = relief.frame;
    // Measured along the longer side: 600 by 500 pixels of 20 m are announced as 12 km.
    const double across = f.metres_per_pixel * std::max(f.width, f.height);
    QString words = QStringLiteral("Rilievo di %1 intorno al punto, il nord in alto").arg(length_words(across));
    if (relief.any_ground())
        words += QStringLiteral(": quote da %1 a %2 m, curve di livello ogni %3 m")
                     .arg(std::lround(relief.lowest))
                     .arg(std::lround(relief.highest))
                     .arg(relief.interval);
    const QString notice = relief_notice(relief);
    // The notices bring their own full stop, so one is added here just when there is no notice.
    return notice.isEmpty() ? words + QStringLiteral(".") : words + QStringLiteral(". ") + notice;
}

QPointF relief_point(const Relief& relief, const QRectF& area, double latitude, double longitude)
{
    const ReliefFrame& f = relief.frame;
    // A frame without size would mean dividing by zero below; the centre stands in for the point.
    if (f.width <= 0 || f.height <= 0) return area.center();
    // Frame pixels are scaled to the area in each direction separately: column 300 of 600 falls
    // 200 from the left of an area 400 wide.
    return {area.left() + f.x_of(longitude) * area.width() / f.width,
            area.top() + f.y_of(latitude) * area.height() / f.height};
}

void draw_relief(QPainter& p, const QRectF& area, const Relief& relief, const QImage& raster,
                 const std::vector<ReliefMark>& marks, double unit, const std::optional<QPointF>& marker)
{
    // Clip, font and pens are changed below, so both ways out of the function must restore the
    // painter for the caller.
    p.save();
    p.setClipRect(area);
    p.setRenderHint(QPainter::Antialiasing);
    const QString notice = relief_notice(relief);
    QFont f = p.font();
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(unit))));
    // Without ground there is no picture to measure or credit, so scale bar, north arrow and
    // contour spacing are left out. The places are still marked, over the notice.
    if (!relief.any_ground()) {
        p.fillRect(area, QColor(235, 235, 235));
        p.setFont(f);
        p.setPen(Qt::black);
        p.drawText(area.adjusted(2 * unit, 2 * unit, -2 * unit, -2 * unit), Qt::AlignCenter | Qt::TextWordWrap, notice);
        draw_marks(p, area, relief, marks, unit, marker);
        p.restore();
        return;
    }
    // The raster goes first because it covers the whole area; what is drawn after it lies on top,
    // the notice last.
    p.drawImage(area, raster);
    draw_marks(p, area, relief, marks, unit, marker);
    draw_scale_bar(p, area, relief, unit);
    draw_north(p, area, unit);
    // The contours' spacing and the heights' source at the bottom right; above them what is missing.
    QFont small = f;
    small.setPixelSize(std::max(1, static_cast<int>(std::lround(0.75 * unit))));
    const QString credit = QStringLiteral("curve ogni %1 m · SRTM").arg(relief.interval);
    const double w = QFontMetricsF(small).horizontalAdvance(credit);
    halo_text(p, QPointF(area.right() - w - 0.6 * unit, area.bottom() - 0.6 * unit), credit, small, 0.3 * unit);
    if (!notice.isEmpty()) {
        const QFontMetricsF m(f);
        // The box ends 2.6 units above the bottom edge, which leaves the scale bar and the credit
        // line below it free.
        const QRectF box(area.center().x() - m.horizontalAdvance(notice) / 2 - 0.5 * unit, area.bottom() - 4.2 * unit,
                         m.horizontalAdvance(notice) + unit, 1.6 * unit);
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(QColor(255, 255, 255, 235));
        p.drawRect(box);
        p.setFont(f);
        p.drawText(box, Qt::AlignCenter, notice);
    }
    p.restore();
}

void draw_relief_marker(QPainter& p, const QPointF& at, double unit)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const double r = 0.8 * unit;
    // Two passes, a wide white one and a narrow red one over it, leave a pale edge on both sides
    // of the red so it stands out on dark and light ground.
    for (const auto& [colour, width] : {std::pair{QColor(Qt::white), 0.45 * unit}, {QColor(200, 0, 0), 0.2 * unit}}) {
        p.setPen(QPen(colour, std::max(1.0, width)));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(at, r, r);
        // The arms run from half the radius to 1.6 times it, crossing the ring but leaving its
        // middle open, so the chosen ground stays visible. With a unit of 10 the ring's radius is
        // 8 and the arms go from 4 to 12.8.
        p.drawLine(at - QPointF(1.6 * r, 0), at - QPointF(0.5 * r, 0));
        p.drawLine(at + QPointF(0.5 * r, 0), at + QPointF(1.6 * r, 0));
        p.drawLine(at - QPointF(0, 1.6 * r), at - QPointF(0, 0.5 * r));
        p.drawLine(at + QPointF(0, 0.5 * r), at + QPointF(0, 1.6 * r));
    }
    p.restore();
}

}  // namespace solmira
