// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The two pictures as widgets: hovering, or the arrow keys of the focused view, read out the point
// under the pointer; a screen reader is told what the picture shows; either can be saved as PNG.

#include "sky/sky_scene.h"
#include "ui/pictures/sky_drawing.h"

#include <QImage>
#include <QString>
#include <QWidget>

#include <optional>

namespace solmira {

// What each picture says, in words: the accessible description of its view.
QString sky_description(const SkyScene& scene);
QString year_description(const YearChart& chart);

// Writes image as PNG at path, whole or not at all (an earlier file stays as it was); false and
// error in Italian on failure.
bool save_png(const QImage& image, const QString& path, QString* error = nullptr);
// A white image of size at scale, to draw a picture on, declaring the resolution it is drawn for
// (96 dpi at scale 1).
QImage picture_canvas(const QSize& size, qreal scale);

// What both pictures share: the image and its PNG, the readout of one point (by the pointer or the
// keys) with its box and the screen reader told of it.
class PictureView : public QWidget {
    Q_OBJECT
public:
    // The picture alone (no pointer readout) at the view's size and screen scale, or at the
    // scale given; it declares the resolution it was drawn for (96 dpi at scale 1).
    QImage image() const { return image(devicePixelRatioF()); }
    QImage image(qreal scale) const;
    bool save_image(const QString& path, QString* error = nullptr) const { return save_png(image(), path, error); }

    // The point the readout shows, -1 for none, and its text.
    int current() const { return current_; }
    QString readout() const { return current_ < 0 ? QString() : words(current_); }
    QSize sizeHint() const override { return {900, 520}; }
    QSize minimumSizeHint() const override { return {560, 340}; }

signals:
    void readout_changed(const QString& text);

protected:
    // name: the view's accessible name, which the readout follows; page: the points PageUp and
    // PageDown move.
    PictureView(const QString& object_name, const QString& name, int page, QWidget* parent);

    // The picture in area; the point index marked over it, saying where the readout's box goes
    // (the plot's top left) and the unit of its text.
    virtual void draw(QPainter& painter, const QRectF& area) const = 0;
    struct Frame {
        QRectF plot;
        double unit = 12.0;
    };
    virtual Frame mark(QPainter& painter, const QRectF& area, int index) const = 0;
    virtual int point_at(const QPointF& at) const = 0;  // -1: none there
    virtual QString words(int index) const = 0;
    virtual int count() const = 0;

    // New contents, described for a screen reader: no point read out.
    void reset(const QString& description);
    void select(int index);

    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString name_;
    int page_;
    int current_ = -1;
};

// The sun's path of a day; its readout "10:35 · azimut 121,4° ESE · altezza 12,3°", at sunrise and
// sunset the table's "Alba 05:34 · azimut 56,8° ENE · altezza -0,3°", with the Moon's path shown
// and the Moon up then " · luna: azimut 250,1° OSO, altezza 20,4°". Left and Right step ten
// minutes, PageUp and PageDown to the clock's full hours.
class SkyPathView : public PictureView {
    Q_OBJECT
public:
    explicit SkyPathView(QWidget* parent = nullptr);
    void set_scene(SkyScene scene);
    const SkyScene& scene() const { return scene_; }

    // A moment the readout can show: a sample of the path, a full hour, or one of the day's
    // events with the table's time and direction.
    struct Stop {
        SkyPoint point;
        const SkyEvent* event = nullptr;  // into scene()
        QString name;                     // the event's, "Alba"
        bool full_hour = false;
    };
    const std::vector<Stop>& stops() const { return stops_; }

protected:
    void draw(QPainter& painter, const QRectF& area) const override;
    Frame mark(QPainter& painter, const QRectF& area, int index) const override;
    int point_at(const QPointF& at) const override;
    QString words(int index) const override;
    int count() const override { return static_cast<int>(stops_.size()); }
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The Moon where the scene shows it at the moment of a point of the sun's path.
    std::optional<SkyPoint> moon_now(const SkyPoint& sun) const;
    SkyScene scene_;
    std::vector<Stop> stops_;  // in time order
};

// The year at a glance; its readout "21/06/2026 · alba 05:34 · tramonto 20:48 · ...". A click, or
// Return or Space on the day read out, chooses that day; the keys start from the chosen day.
class YearChartView : public PictureView {
    Q_OBJECT
public:
    explicit YearChartView(QWidget* parent = nullptr);
    void set_chart(YearChart chart);
    const YearChart& chart() const { return chart_; }
    // The day the keys start from, an index into the chart's days (-1: today, else the first).
    void set_chosen(int index) { chosen_ = index; }
    int chosen() const { return chosen_; }

signals:
    void day_chosen(const CalendarDate& date);

protected:
    void draw(QPainter& painter, const QRectF& area) const override;
    Frame mark(QPainter& painter, const QRectF& area, int index) const override;
    int point_at(const QPointF& at) const override;
    QString words(int index) const override;
    int count() const override { return static_cast<int>(chart_.days.size()); }
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void choose(int index);
    YearChart chart_;
    int chosen_ = -1;
};

}  // namespace solmira
