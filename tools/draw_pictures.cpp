// SPDX-License-Identifier: GPL-3.0-or-later
// Draws the window's pictures with QPainter.
//
//   draw_pictures OUT_DIR
//
// Writes sky.png (800 x 600), sorge.png (84 x 45), mezz.png (70 x 47), tram.png (82 x 75), each
// with alpha where the background must show through, solmira.ico (32 x 32, 16 colours, with
// a mask, and the same picture at 16, 48, 64 and 256 pixels in true colour) and solmira.png, the
// 32-pixel icon for desktops that take PNG icons; and sky@2x.png,
// sorge@2x.png, mezz@2x.png, tram@2x.png, the same drawings at twice the pixels for scaled
// screens. tools/make_pictures.sh turns the PNGs into the JPEG and GIF files the program embeds.

#include <QBuffer>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numbers>
#include <vector>

namespace {

// A fixed pseudo-random sequence so that every run draws the same clouds.
class Lcg {
public:
    double next()
    {
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(state_ >> 11) / 9007199254740992.0;
    }
    double between(double a, double b) { return a + (b - a) * next(); }

private:
    std::uint64_t state_ = 20070101;
};

// The sky colour the small pictures sit on: their soft edges are blended with it, so that the
// single transparent colour of a GIF leaves no dark fringe.
const QColor kSkyBehind(178, 214, 242);

QImage flatten_edges(const QImage& src)
{
    QImage out = src.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const QRgb p = line[x];
            const int a = qAlpha(p);
            if (a < 96) {
                line[x] = qRgba(0, 0, 0, 0);
            } else if (a < 255) {
                auto mix = [a](int c, int behind) { return (c * a + behind * (255 - a)) / 255; };
                line[x] = qRgba(mix(qRed(p), kSkyBehind.red()), mix(qGreen(p), kSkyBehind.green()),
                                mix(qBlue(p), kSkyBehind.blue()), 255);
            }
        }
    }
    return out;
}

QImage sky(int scale)
{
    // Drawn at scale times the pixels, in the same coordinates.
    QImage img(800 * scale, 600 * scale, QImage::Format_RGB32);
    img.setDevicePixelRatio(scale);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, 600);
    g.setColorAt(0.0, QColor(92, 160, 226));
    g.setColorAt(0.55, QColor(150, 198, 240));
    g.setColorAt(1.0, QColor(205, 231, 250));
    p.fillRect(img.rect(), g);

    Lcg rnd;
    // Clouds: clusters of soft puffs, flatter at the base, sparser high up.
    const int clouds = 16;
    for (int c = 0; c < clouds; ++c) {
        const double cx = rnd.between(-40, 840);
        const double cy = rnd.between(20, 560);
        const double size = rnd.between(28, 70) * (0.6 + cy / 900.0);
        const int puffs = 6 + static_cast<int>(rnd.next() * 7);
        for (int i = 0; i < puffs; ++i) {
            const double px = cx + rnd.between(-2.2, 2.2) * size;
            const double py = cy + rnd.between(-0.7, 0.25) * size;
            const double r = size * rnd.between(0.55, 1.05);
            QRadialGradient puff(px, py, r);
            puff.setColorAt(0.0, QColor(255, 255, 255, 235));
            puff.setColorAt(0.55, QColor(250, 252, 255, 200));
            puff.setColorAt(1.0, QColor(255, 255, 255, 0));
            p.setPen(Qt::NoPen);
            p.setBrush(puff);
            p.drawEllipse(QPointF(px, py), r * 1.35, r);
        }
    }
    return img;
}

void draw_rays(QPainter& p, QPointF centre, double inner, double outer, int count, double start_deg, double span_deg,
               const QColor& colour, double width)
{
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < count; ++i) {
        const double a = (start_deg + span_deg * i / (count - 1)) * std::numbers::pi / 180.0;
        p.drawLine(QPointF(centre.x() + inner * std::cos(a), centre.y() - inner * std::sin(a)),
                   QPointF(centre.x() + outer * std::cos(a), centre.y() - outer * std::sin(a)));
    }
}

QImage transparent(int w, int h, int scale)
{
    QImage img(w * scale, h * scale, QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(scale);
    img.fill(Qt::transparent);
    return img;
}

QImage sunrise(int scale)
{
    QImage img = transparent(84, 45, scale);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF sun(44, 27);
    draw_rays(p, sun, 15, 24, 9, 10, 160, QColor(214, 40, 30), 1.6);
    QRadialGradient body(sun.x() - 3, sun.y() - 4, 14);
    body.setColorAt(0.0, QColor(255, 214, 90));
    body.setColorAt(1.0, QColor(246, 128, 20));
    p.setPen(Qt::NoPen);
    p.setBrush(body);
    p.drawEllipse(sun, 12.5, 12.5);

    // Mountains in front of the sun.
    QPainterPath range;
    range.moveTo(0, 45);
    range.lineTo(0, 30);
    range.lineTo(14, 17);
    range.lineTo(24, 27);
    range.lineTo(33, 21);
    range.lineTo(46, 34);
    range.lineTo(60, 15);
    range.lineTo(72, 26);
    range.lineTo(84, 20);
    range.lineTo(84, 45);
    range.closeSubpath();
    QLinearGradient rock(0, 15, 0, 45);
    rock.setColorAt(0.0, QColor(139, 94, 60));
    rock.setColorAt(1.0, QColor(92, 58, 34));
    p.setBrush(rock);
    p.drawPath(range);
    // Snow caps.
    p.setBrush(QColor(244, 246, 250));
    auto cap = [&](std::initializer_list<QPointF> pts) { p.drawPolygon(QPolygonF(pts)); };
    cap({{14, 17}, {19.5, 22.5}, {16, 21}, {13, 23}, {10, 20.7}});
    cap({{33, 21}, {37, 25}, {34.5, 24}, {32, 25.5}, {30.5, 23.3}});
    cap({{60, 15}, {65.5, 20}, {62, 19}, {59, 21.5}, {56, 19.7}});
    cap({{84, 20}, {84, 23}, {81, 22}, {79, 22.5}});
    return img;
}

QImage noon(int scale)
{
    QImage img = transparent(70, 47, scale);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Salmon ground disc and the pale-blue dome of the sky over it.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(240, 150, 122));
    p.drawEllipse(QPointF(35, 40), 33, 6.5);
    QPainterPath dome;
    dome.moveTo(4, 40);
    dome.arcTo(QRectF(4, 6, 62, 68), 180, -180);
    dome.closeSubpath();
    QLinearGradient air(0, 6, 0, 40);
    air.setColorAt(0.0, QColor(170, 214, 246, 235));
    air.setColorAt(1.0, QColor(214, 236, 252, 235));
    p.setBrush(air);
    p.setPen(QPen(QColor(110, 160, 205), 1.0));
    p.drawPath(dome);
    // Thin lines from the sun down to the ground.
    const QPointF sun(35, 15);
    p.setPen(QPen(QColor(228, 150, 30), 0.8));
    for (double x : {12.0, 22.0, 35.0, 48.0, 58.0}) p.drawLine(sun, QPointF(x, 40));
    // The smiling sun.
    draw_rays(p, sun, 8, 12, 12, 0, 330, QColor(236, 150, 20), 1.2);
    p.setPen(QPen(QColor(214, 120, 10), 0.8));
    p.setBrush(QColor(255, 212, 40));
    p.drawEllipse(sun, 7, 7);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(90, 50, 10));
    p.drawEllipse(QPointF(32.5, 13.5), 0.9, 1.1);
    p.drawEllipse(QPointF(37.5, 13.5), 0.9, 1.1);
    p.setPen(QPen(QColor(150, 40, 10), 0.9));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(31.5, 13.5, 7, 5), 200 * 16, 140 * 16);
    return img;
}

QImage sunset(int scale)
{
    QImage img = transparent(82, 75, scale);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF sun(44, 46);
    QRadialGradient glow(sun, 34);
    glow.setColorAt(0.0, QColor(255, 220, 90, 255));
    glow.setColorAt(0.6, QColor(250, 150, 40, 255));
    glow.setColorAt(0.86, QColor(240, 110, 30, 255));
    glow.setColorAt(1.0, QColor(240, 110, 30, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(sun, 34, 34);
    QRadialGradient body(sun.x(), sun.y() - 6, 28);
    body.setColorAt(0.0, QColor(255, 244, 140));
    body.setColorAt(0.7, QColor(255, 196, 50));
    body.setColorAt(1.0, QColor(248, 140, 28));
    p.setBrush(body);
    p.drawEllipse(sun, 27, 27);

    // Birds.
    p.setPen(QPen(QColor(30, 24, 24), 1.0));
    p.setBrush(Qt::NoBrush);
    auto bird = [&](double x, double y, double s) {
        QPainterPath b;
        b.moveTo(x - s, y - s * 0.3);
        b.quadTo(x - s * 0.5, y - s * 0.8, x, y);
        b.quadTo(x + s * 0.5, y - s * 0.8, x + s, y - s * 0.3);
        p.drawPath(b);
    };
    bird(14, 12, 4);
    bird(24, 6, 3);
    bird(66, 10, 3.5);
    bird(72, 18, 2.5);

    // Ground, firs and a tent, all in silhouette.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(12, 12, 14));
    p.drawRect(QRectF(0, 66, 82, 9));
    auto fir = [&](double x, double base, double h, double w) {
        QPolygonF tree;
        const int tiers = 4;
        tree << QPointF(x, base - h);
        for (int i = 1; i <= tiers; ++i) {
            const double y = base - h + h * i / tiers;
            const double half = w * (0.35 + 0.65 * i / tiers) / 2;
            tree << QPointF(x + half, y) << QPointF(x + half * 0.45, y);
        }
        for (int i = tiers; i >= 1; --i) {
            const double y = base - h + h * i / tiers;
            const double half = w * (0.35 + 0.65 * i / tiers) / 2;
            tree << QPointF(x - half * 0.45, y) << QPointF(x - half, y);
        }
        p.drawPolygon(tree);
        p.drawRect(QRectF(x - 1, base - 2, 2, 4));
    };
    fir(7, 68, 40, 14);
    fir(17, 68, 30, 11);
    fir(70, 68, 46, 16);
    fir(79, 68, 32, 11);
    // The tent, with its lit opening.
    p.drawPolygon(QPolygonF({QPointF(33, 68), QPointF(45, 48), QPointF(58, 68)}));
    p.setBrush(QColor(255, 200, 70));
    p.drawPolygon(QPolygonF({QPointF(41.5, 68), QPointF(45, 56), QPointF(48.5, 68)}));
    return img;
}

// ---- the icon: 32 x 32, 16 colours (the classic 4-bit palette), with an AND mask; other sizes
// in true colour ----

constexpr std::array<QRgb, 16> kPalette = {
    qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
    qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
    qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
    qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255),
};

int nearest_index(QRgb c)
{
    int best = 0;
    long best_d = -1;
    for (int i = 0; i < 16; ++i) {
        const long dr = qRed(c) - qRed(kPalette[i]), dg = qGreen(c) - qGreen(kPalette[i]),
                   db = qBlue(c) - qBlue(kPalette[i]);
        const long d = dr * dr * 3 + dg * dg * 4 + db * db * 2;
        if (best_d < 0 || d < best_d) {
            best_d = d;
            best = i;
        }
    }
    return best;
}

// The icon's picture at n x n pixels, drawn on the 32-pixel grid scaled: at 32 the classic image.
QImage icon_art(int n)
{
    const double s = n / 32.0;
    const int unit = std::max(1, static_cast<int>(std::lround(s)));  // a pixel of the 32-pixel grid
    QImage img = transparent(n, n, 1);
    QPainter p(&img);
    // Half sun with rays, its flat side on the horizon at y = 17.
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(s, s);
    const QPointF c(16, 17);
    draw_rays(p, c, 9.5, 15, 7, 12, 156, QColor(255, 255, 0), 2.0);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 0));
    p.drawPie(QRectF(c.x() - 8, c.y() - 8, 16, 16), 0, 180 * 16);
    p.resetTransform();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setBrush(QColor(128, 128, 0));
    p.drawRect(QRect(static_cast<int>(std::lround(3 * s)), static_cast<int>(17 * s),
                     static_cast<int>(std::lround(26 * s)), unit));

    // SOLE in white block capitals (3 x 5 glyphs drawn at 2 x 2 grid pixels a cell), with a
    // black outline for legibility on light grounds.
    static const char* const kGlyphs[4][5] = {
        {"###", "#..", "###", "..#", "###"},
        {"###", "#.#", "#.#", "#.#", "###"},
        {"#..", "#..", "#..", "#..", "###"},
        {"###", "#..", "##.", "#..", "###"},
    };
    const int cell = std::max(1, static_cast<int>(std::lround(2 * s)));
    const int top = static_cast<int>(std::lround(20 * s));
    const int glyph_w = 3 * cell, gap = unit;
    const int total = 4 * glyph_w + 3 * gap;
    const int left = (n - total) / 2;
    QImage letters = transparent(n, n, 1);
    for (int g = 0; g < 4; ++g)
        for (int row = 0; row < 5; ++row)
            for (int col = 0; col < 3; ++col)
                if (kGlyphs[g][row][col] == '#')
                    for (int dy = 0; dy < cell; ++dy)
                        for (int dx = 0; dx < cell; ++dx)
                            letters.setPixel(left + g * (glyph_w + gap) + col * cell + dx, top + row * cell + dy,
                                             qRgba(255, 255, 255, 255));
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            if (qAlpha(letters.pixel(x, y))) continue;
            bool next_to_letter = false;
            for (int dy = -unit; dy <= unit && !next_to_letter; ++dy)
                for (int dx = -unit; dx <= unit; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx >= 0 && ny >= 0 && nx < n && ny < n && qAlpha(letters.pixel(nx, ny))) {
                        next_to_letter = true;
                        break;
                    }
                }
            if (next_to_letter) img.setPixel(x, y, qRgba(0, 0, 0, 255));
        }
    p.drawImage(0, 0, letters);
    return img;
}

void put16(QByteArray& b, int v)
{
    b.append(char(v & 0xff));
    b.append(char((v >> 8) & 0xff));
}
void put32(QByteArray& b, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i) b.append(char((v >> (8 * i)) & 0xff));
}

// The classic image: 16 colours and a 1-bit mask, as a BMP without its file header.
QByteArray classic_image(const QImage& art)
{
    const QImage a = art.convertToFormat(QImage::Format_ARGB32);
    const int n = a.width();
    const int xor_row = n / 2;                // 4 bits a pixel, 16 bytes: already 4-aligned
    const int and_row = ((n + 31) / 32) * 4;  // 1 bit a pixel, padded to 4 bytes
    QByteArray b;
    put32(b, 40);
    put32(b, static_cast<std::uint32_t>(n));
    put32(b, static_cast<std::uint32_t>(2 * n));  // XOR and AND bitmaps stacked
    put16(b, 1);
    put16(b, 4);
    put32(b, 0);  // no compression
    put32(b, static_cast<std::uint32_t>(xor_row * n + and_row * n));
    put32(b, 0);
    put32(b, 0);
    put32(b, 16);
    put32(b, 0);
    for (QRgb c : kPalette) {
        b.append(char(qBlue(c)));
        b.append(char(qGreen(c)));
        b.append(char(qRed(c)));
        b.append(char(0));
    }
    // Bottom-up rows. Masked pixels are black in the XOR bitmap.
    for (int y = n - 1; y >= 0; --y)
        for (int x = 0; x < n; x += 2) {
            auto idx = [&](int px) {
                const QRgb c = a.pixel(px, y);
                return qAlpha(c) < 128 ? 0 : nearest_index(c);
            };
            b.append(char((idx(x) << 4) | idx(x + 1)));
        }
    for (int y = n - 1; y >= 0; --y) {
        std::uint32_t bits = 0;
        for (int x = 0; x < n; ++x)
            if (qAlpha(a.pixel(x, y)) < 128) bits |= 1u << (31 - x);
        for (int i = 3; i >= 0; --i) b.append(char((bits >> (8 * i)) & 0xff));
    }
    return b;
}

// A true-colour image with its alpha, and the 1-bit mask that older readers go by.
QByteArray true_colour_image(const QImage& art)
{
    const QImage a = art.convertToFormat(QImage::Format_ARGB32);
    const int n = a.width();
    const int and_row = ((n + 31) / 32) * 4;
    QByteArray b;
    put32(b, 40);
    put32(b, static_cast<std::uint32_t>(n));
    put32(b, static_cast<std::uint32_t>(2 * n));
    put16(b, 1);
    put16(b, 32);
    put32(b, 0);
    put32(b, static_cast<std::uint32_t>(4 * n * n + and_row * n));
    for (int i = 0; i < 4; ++i) put32(b, 0);
    for (int y = n - 1; y >= 0; --y)
        for (int x = 0; x < n; ++x) {
            const QRgb c = a.pixel(x, y);
            b.append(char(qBlue(c)));
            b.append(char(qGreen(c)));
            b.append(char(qRed(c)));
            b.append(char(qAlpha(c)));
        }
    for (int y = n - 1; y >= 0; --y) {
        QByteArray row(and_row, '\0');
        for (int x = 0; x < n; ++x)
            if (qAlpha(a.pixel(x, y)) < 128) row[x / 8] = char(row[x / 8] | (0x80 >> (x % 8)));
        b.append(row);
    }
    return b;
}

// The 256-pixel image as PNG, as icons of that size are stored.
QByteArray png_image(const QImage& art)
{
    QByteArray b;
    QBuffer buffer(&b);
    buffer.open(QIODevice::WriteOnly);
    art.convertToFormat(QImage::Format_ARGB32).save(&buffer, "PNG");
    return b;
}

// The classic 32-pixel image first (what a reader of one image takes), then 16, 48, 64 and 256
// pixels of the same picture for small icons, scaled screens and large views. The window takes
// those up to 64, which need no PNG decoder at start-up; the 256 is for file managers.
QByteArray ico_bytes()
{
    struct Entry {
        int size;
        QByteArray data;
        int colours, bits;
    };
    const std::vector<Entry> entries = {
        {32, classic_image(icon_art(32)), 16, 4},     {16, true_colour_image(icon_art(16)), 0, 32},
        {48, true_colour_image(icon_art(48)), 0, 32}, {64, true_colour_image(icon_art(64)), 0, 32},
        {256, png_image(icon_art(256)), 0, 32},
    };
    QByteArray b;
    put16(b, 0);  // reserved
    put16(b, 1);  // icon
    put16(b, static_cast<int>(entries.size()));
    std::uint32_t offset = static_cast<std::uint32_t>(6 + 16 * entries.size());
    for (const Entry& e : entries) {
        b.append(char(e.size == 256 ? 0 : e.size));  // 0 stands for 256
        b.append(char(e.size == 256 ? 0 : e.size));
        b.append(char(e.colours));
        b.append(char(0));
        put16(b, 1);  // planes
        put16(b, e.bits);
        put32(b, static_cast<std::uint32_t>(e.data.size()));
        put32(b, offset);
        offset += static_cast<std::uint32_t>(e.data.size());
    }
    for (const Entry& e : entries) b.append(e.data);
    return b;
}

bool save(const QImage& img, const QString& path)
{
    if (img.save(path, "PNG")) return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: draw_pictures OUT_DIR\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    bool ok = true;
    // The pictures at their size and, for screens scaled 150 % and more, at twice it ("@2x").
    for (const int scale : {1, 2}) {
        const QString suffix = scale == 1 ? QString() : QStringLiteral("@2x");
        ok = ok && save(sky(scale), out.filePath("sky" + suffix + ".png")) &&
             save(flatten_edges(sunrise(scale)), out.filePath("sorge" + suffix + ".png")) &&
             save(flatten_edges(noon(scale)), out.filePath("mezz" + suffix + ".png")) &&
             save(flatten_edges(sunset(scale)), out.filePath("tram" + suffix + ".png"));
    }
    QFile ico(out.filePath("solmira.ico"));
    const QByteArray icon = ico_bytes();
    ok = ok && ico.open(QIODevice::WriteOnly) && ico.write(icon) > 0;
    // The PNG is the icon as stored, 16 colours and mask included.
    QImage from_ico;
    ok = ok && from_ico.loadFromData(icon, "ICO") && save(from_ico, out.filePath("solmira.png"));
    return ok ? 0 : 1;
}
