// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The relief map around a place as a widget: a click or the arrow keys move the chosen point, the
// ground's height under it is read out, and the point is told to whoever follows it. The tiles
// are read and the map drawn in a worker, so the window never waits for them.

#include "terrain/relief.h"
#include "ui/pictures/relief_drawing.h"

#include <QImage>
#include <QThreadPool>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

namespace solmira {

// Every tile of the folder (files named as tiles, "N46E008.hgt") that shares ground with the area,
// only the part of it the area needs; a tile that cannot be read is a failure naming it.
TileSource folder_tiles(const QString& folder);
// The tiles of several folders (a Qt resource folder too), a corner taken from the first folder
// that has it: the user's before the program's.
TileSource folder_tiles(const QStringList& folders);

// "46,0517 N 8,1937 E": a point as the year's window writes it.
QString point_words(double latitude, double longitude);

class ReliefView : public QWidget {
    Q_OBJECT
public:
    static constexpr double kSpanMetres = 40000;  // across the map's longer side
    static constexpr double kStepMetres = 100;    // an arrow key; ten times with Shift

    // tiles is called in a worker thread, one call at a time.
    explicit ReliefView(TileSource tiles, QWidget* parent = nullptr);
    ~ReliefView() override;

    // The map around the point, the point chosen, those places marked.
    void show_place(double latitude, double longitude, std::vector<ReliefMark> marks, double span_metres = kSpanMetres);
    // Moves the chosen point (kept within the map) and tells of it.
    void set_point(double latitude, double longitude);

    double latitude() const { return latitude_; }
    double longitude() const { return longitude_; }
    // The ground's height under the point, once the map is drawn and if a tile covers it.
    std::optional<double> ground_height() const;
    // "46,0517 N 8,1937 E · quota 1232 m", the readout under the map.
    QString readout() const;
    // What the map says in words instead of, or about, the ground (no tiles, a tile unreadable).
    QString notice() const;
    bool drawing() const { return pending_ != shown_; }
    // The map as shown, with the point, at the scale given.
    QImage image(qreal scale) const;

    QSize sizeHint() const override { return {640, 520}; }
    QSize minimumSizeHint() const override { return {320, 260}; }

signals:
    void point_changed(double latitude, double longitude);
    void readout_changed(const QString& text);
    void drawn();  // a new map is shown

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct Map {
        TileSet tiles;
        Relief relief;
        QImage raster;
        QString failure;
    };
    void redraw();
    void accept(unsigned generation, std::shared_ptr<Map> map);
    void paint(QPainter& painter, const QRectF& area) const;
    void moved();
    ReliefFrame frame() const;

    TileSource tiles_;
    double centre_latitude_ = 0, centre_longitude_ = 0, span_ = kSpanMetres;
    double latitude_ = 0, longitude_ = 0;
    bool placed_ = false;
    std::vector<ReliefMark> marks_;
    std::shared_ptr<const Map> map_;
    unsigned pending_ = 0, shown_ = 0;
    QTimer resized_;
    QThreadPool worker_;
};

}  // namespace solmira
