// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/pictures/relief_view.h"

#include "core/failure.h"
#include "terrain/source/horizon_source.h"

#include <QAccessible>
#include <QDir>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace solmira {
namespace {

// Keeps an interactive relief map whose tiles are read, shaded and coloured in a worker thread.
// redraw numbers each request and queues it; the worker posts its finished map back to the
// widget's thread, where accept keeps it if its number is still the latest. Painting, clicks and
// heights work from that stored map. The chosen point is set by show_place or set_point, and both
// then call moved to refresh the picture, the accessible name and the readout. show_place must
// come first: until then nothing is drawn or read out.
double unit_for(const QRectF& area) { return std::clamp(area.height() / 32.0, 10.0, 16.0); }

// The Italian locale is fixed here whatever the system's, so 45.4642 is written "45,4642".
QString number(double value, int decimals) { return QLocale(QLocale::Italian).toString(value, 'f', decimals); }

}  // namespace

TileSource folder_tiles(const QString& folder) { return folder_tiles(QStringList{folder}); }

TileSource folder_tiles(const QStringList& folders)
{
    // The folder list is captured by value, because the source is called later and from the worker
    // thread.
    return [folders](const TileArea& area) {
        TileSet tiles;
        // Corners already read. A tile found in an earlier folder hides the same one in later
        // folders, and within a folder the name order puts a plain .hgt before its .hgt.gz.
        std::vector<TileCorner> taken;
        for (const QString& folder : folders) {
            // The names are told apart here, not by the folder's name filters: with those (matched
            // through a regular expression, which keeps state per thread) used in this worker
            // thread, the program's exit on Windows was seen to wait for ever on a lock the C
            // runtime's thread cleanup left held.
            for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase)) {
                QString name = file.fileName();
                // The ending is dropped just for recognising the name; the file is read below by
                // its full path.
                if (name.endsWith(QStringLiteral(".gz"), Qt::CaseInsensitive)) name.chop(3);
                if (!name.endsWith(QStringLiteral(".hgt"), Qt::CaseInsensitive)) continue;
                TileCorner corner;
                try {
                    corner = hgt_tile_corner(name.toStdString());
                } catch (const Failure&) {
                    continue;  // not a tile's name
                }
                // Decided from the name alone, so files outside the area or already supplied are
                // never read.
                if (!overlaps(corner, area) || std::find(taken.begin(), taken.end(), corner) != taken.end()) continue;
                tiles.add(read_tile_file(file.filePath().toStdString(), area));
                taken.push_back(corner);
            }
        }
        return tiles;
    };
}

QString point_words(double latitude, double longitude)
{
    // The sign becomes a letter, so -33.8688 reads "33,8688 S"; west is O, for "ovest". Four
    // decimals of latitude are about 11 m.
    return QStringLiteral("%1 %2 %3 %4")
        .arg(number(std::abs(latitude), 4), latitude < 0 ? QStringLiteral("S") : QStringLiteral("N"),
             number(std::abs(longitude), 4), longitude < 0 ? QStringLiteral("O") : QStringLiteral("E"));
}

ReliefView::ReliefView(TileSource tiles, QWidget* parent) : QWidget(parent), tiles_(std::move(tiles))
{
    setObjectName(QStringLiteral("relief_map"));
    setAccessibleName(QStringLiteral("Rilievo"));
    setFocusPolicy(Qt::StrongFocus);
    // A single thread makes the maps one at a time, so a newer request waits in the queue, where
    // redraw can still clear it.
    worker_.setMaxThreadCount(1);
    // A window being resized asks for one map when it stops, not one a step.
    resized_.setSingleShot(true);
    resized_.setInterval(60);
    connect(&resized_, &QTimer::timeout, this, &ReliefView::redraw);
}

// The worker's last map is waited for here, while this object can still take (and drop) it.
ReliefView::~ReliefView()
{
    // The queue is emptied first, so the wait is for the map being made and not for those behind
    // it. The running job holds this pointer and must end before the object does.
    worker_.clear();
    worker_.waitForDone();
}

void ReliefView::show_place(double latitude, double longitude, std::vector<ReliefMark> marks, double span_metres)
{
    centre_latitude_ = latitude;
    centre_longitude_ = longitude;
    span_ = span_metres;
    marks_ = std::move(marks);
    placed_ = true;
    map_.reset();  // the last place's tiles say nothing of this one's heights
    latitude_ = latitude;
    longitude_ = longitude;
    redraw();
    // This renews the readout but does not emit point_changed, so a place set by the program is
    // not reported as a point chosen by the user.
    moved();
}

ReliefFrame ReliefView::frame() const
{
    // The frame is counted in device pixels so the raster is as fine as the screen: a width of 720
    // at a scale of 1.5 gives 1080 columns.
    const qreal scale = devicePixelRatioF();
    return relief_frame(centre_latitude_, centre_longitude_, span_, static_cast<int>(std::lround(width() * scale)),
                        static_cast<int>(std::lround(height() * scale)));
}

void ReliefView::redraw()
{
    if (!placed_ || width() <= 0 || height() <= 0) return;
    // A job already running cannot be called back; the number it carries lets accept recognise its
    // map as outdated.
    const unsigned generation = ++pending_;
    // Computed before the job starts, because it reads the widget's size and that belongs to the
    // widget's own thread.
    const ReliefFrame f = frame();
    worker_.clear();  // a map not yet begun is no longer wanted
    worker_.start([this, generation, f, tiles = tiles_] {
        auto map = std::make_shared<Map>();
        // An exception must not leave a pool thread, as that would end the program. It is kept as
        // text, and the relief is then made from an empty tile set.
        try {
            map->tiles = tiles(f.area());
        } catch (const std::exception& e) {
            map->failure = QStringLiteral("Tessere del terreno illeggibili: %1")
                               .arg(QString::fromStdString(as_failure(e).description()));
        }
        map->relief = make_relief(map->tiles, f);
        map->raster = relief_raster(map->relief);
        // Queued, so accept runs in the widget's thread and map_ needs no lock. The shared pointer
        // keeps the map alive until then.
        QMetaObject::invokeMethod(
            this, [this, generation, map] { accept(generation, map); }, Qt::QueuedConnection);
    });
    update();
}

void ReliefView::accept(unsigned generation, std::shared_ptr<Map> map)
{
    // If request 5 was made while map 4 was in the works, map 4 arrives with 4 against 5 and is
    // dropped.
    if (generation != pending_) return;  // a later map is on its way
    map_ = std::move(map);
    shown_ = generation;
    // Set after map_ and before the signals, so listeners find the new map and its description in
    // place.
    setAccessibleDescription(map_->failure.isEmpty() ? relief_description(map_->relief) : map_->failure);
    update();
    emit readout_changed(readout());
    emit drawn();
}

std::optional<double> ReliefView::ground_height() const
{
    if (!map_) return std::nullopt;
    return map_->tiles.height_at(latitude_, longitude_);
}

QString ReliefView::readout() const
{
    if (!placed_) return {};
    QString height_words = QStringLiteral("quota in lettura…");
    // Tells a height still being read from one the tiles do not have, which ground_height alone
    // returns alike as no value.
    if (map_) {
        const auto h = ground_height();
        height_words = h ? QStringLiteral("quota %1 m").arg(std::lround(*h)) : QStringLiteral("quota non nota");
    }
    return point_words(latitude_, longitude_) + QStringLiteral(" · ") + height_words;
}

QString ReliefView::notice() const
{
    if (!map_) return {};
    if (!map_->failure.isEmpty()) return map_->failure;
    return relief_notice(map_->relief);
}

void ReliefView::set_point(double latitude, double longitude)
{
    // Kept within the map, the first and last pixels' centres included.
    const ReliefFrame f = map_ ? map_->relief.frame : frame();
    if (f.width > 0 && f.height > 0) {
        // Latitude falls as rows go down, so the last row gives the lower bound; swapped bounds
        // would break clamp. With 500 rows the centres run from 0.5 to 499.5.
        latitude = std::clamp(latitude, f.latitude_at(f.height - 0.5), f.latitude_at(0.5));
        longitude = std::clamp(longitude, f.longitude_at(0.5), f.longitude_at(f.width - 0.5));
    }
    // Compared after clamping, so an arrow pressed at the map's edge changes nothing and sends no
    // signal.
    if (latitude == latitude_ && longitude == longitude_) return;
    latitude_ = latitude;
    longitude_ = longitude;
    moved();
    emit point_changed(latitude_, longitude_);
}

void ReliefView::moved()
{
    update();
    const QString text = readout();
    // The readout is part of the name, so that a screen reader told of the name's change can speak
    // the new position.
    setAccessibleName(QStringLiteral("Rilievo: ") + text);
    QAccessibleEvent event(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
    emit readout_changed(text);
}

QImage ReliefView::image(qreal scale) const
{
    // The image has size times scale real pixels but is painted in the widget's coordinates: 600
    // wide at a scale of 2 holds 1200 pixels. The ratio must be set before the painter is opened.
    QImage image(size() * scale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::white);
    QPainter p(&image);
    paint(p, QRectF(rect()));
    return image;
}

void ReliefView::paint(QPainter& p, const QRectF& area) const
{
    const double unit = unit_for(area);
    if (!placed_) return;
    if (!map_ || drawing()) {
        p.fillRect(area, QColor(235, 235, 235));
        p.setPen(Qt::black);
        p.drawText(area, Qt::AlignCenter, QStringLiteral("Disegno del rilievo…"));
        return;
    }
    // Tested before drawing, because a failed reading leaves a relief without ground, whose notice
    // would say that no tile covers the area instead of giving the cause.
    if (!map_->failure.isEmpty()) {
        p.fillRect(area, QColor(235, 235, 235));
        p.setPen(Qt::black);
        p.drawText(area.adjusted(2 * unit, 2 * unit, -2 * unit, -2 * unit), Qt::AlignCenter | Qt::TextWordWrap,
                   map_->failure);
        return;
    }
    // One position serves both calls: draw_relief keeps the names clear of it, and the marker is
    // then drawn there on top.
    const QPointF marker = relief_point(map_->relief, area, latitude_, longitude_);
    draw_relief(p, area, map_->relief, map_->raster, marks_, unit, marker);
    draw_relief_marker(p, marker, unit);
    // The readout in a box at the top left.
    QFont f = p.font();
    f.setPixelSize(static_cast<int>(std::lround(unit)));
    p.setFont(f);
    const QString text = readout();
    const QRectF box(area.left() + 0.4 * unit, area.top() + 0.4 * unit, QFontMetricsF(f).horizontalAdvance(text) + unit,
                     1.6 * unit);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(255, 255, 255, 235));
    p.drawRect(box);
    p.drawText(box, Qt::AlignCenter, text);
}

void ReliefView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    paint(p, QRectF(rect()));
}

void ReliefView::resizeEvent(QResizeEvent*)
{
    // Starting a running timer begins its 60 ms again, so a drag of many steps leads to one redraw
    // after the last.
    if (placed_) resized_.start();
}

void ReliefView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !map_ || drawing()) return QWidget::mousePressEvent(event);
    const ReliefFrame& f = map_->relief.frame;
    const QPointF at = event->position();
    // Widget coordinates are scaled to the frame's pixels: in a widget 600 wide over a frame of
    // 1200 columns, a click at 150 is column 300.
    set_point(f.latitude_at(at.y() * f.height / height()), f.longitude_at(at.x() * f.width / width()));
}

void ReliefView::keyPressEvent(QKeyEvent* event)
{
    double east = 0, north = 0;
    switch (event->key()) {
        case Qt::Key_Left:
            east = -1;
            break;
        case Qt::Key_Right:
            east = 1;
            break;
        case Qt::Key_Up:
            north = 1;
            break;
        case Qt::Key_Down:
            north = -1;
            break;
        default:
            // Other keys are passed on, which lets Enter and Escape reach a dialog around the map.
            return QWidget::keyPressEvent(event);
    }
    const double step = kStepMetres * (event->modifiers() & Qt::ShiftModifier ? 10 : 1);
    const ReliefFrame f = map_ ? map_->relief.frame : frame();
    // Metres become frame pixels, so a step covers the same ground at any zoom: 100 m at 20 m a
    // pixel is 5 pixels.
    const double pixels = step / f.metres_per_pixel;
    // North is subtracted because rows are counted downwards. Steps beyond the edge are held back
    // by set_point.
    set_point(f.latitude_at(f.y_of(latitude_) - north * pixels), f.longitude_at(f.x_of(longitude_) + east * pixels));
}

}  // namespace solmira
