// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The two pictures as widgets: hovering, or the arrow keys of the focused view, read out the point
// under the pointer; a screen reader is told what the picture shows; either can be saved as PNG.

#include "engine/sky_scene.h"
#include "ui/sky_drawing.h"

#include <QImage>
#include <QString>
#include <QWidget>

namespace solmira {

// What each picture says, in words: the accessible description of its view.
QString sky_description(const SkyScene& scene);
QString year_description(const YearChart& chart);

// Writes image as PNG at path, whole or not at all (an earlier file stays as it was); false and
// error in Italian on failure.
bool save_png(const QImage& image, const QString& path, QString* error = nullptr);

class SkyPathView : public QWidget {
    Q_OBJECT
public:
    explicit SkyPathView(QWidget* parent = nullptr);
    void set_scene(SkyScene scene);
    const SkyScene& scene() const { return scene_; }

    // The picture alone (no pointer readout) at the view's size and screen scale.
    QImage image() const;
    bool save_image(const QString& path, QString* error = nullptr) const { return save_png(image(), path, error); }

    // The point the readout shows, -1 for none; its text ("10:35 · azimut 121,4° ESE · altezza 12,3°").
    int current() const { return current_; }
    QString readout() const;
    QSize sizeHint() const override { return {900, 520}; }
    QSize minimumSizeHint() const override { return {560, 340}; }

signals:
    void readout_changed(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void select(int index);

    SkyScene scene_;
    std::vector<SkyPoint> points_;  // the day's path, all stretches in time order
    int current_ = -1;
};

class YearChartView : public QWidget {
    Q_OBJECT
public:
    explicit YearChartView(QWidget* parent = nullptr);
    void set_chart(YearChart chart);
    const YearChart& chart() const { return chart_; }

    QImage image() const;
    bool save_image(const QString& path, QString* error = nullptr) const { return save_png(image(), path, error); }

    // The day the readout shows, -1 for none; its text ("21/06/2026 · alba 05:34 · tramonto 20:48 · ...").
    int current() const { return current_; }
    QString readout() const;
    QSize sizeHint() const override { return {900, 520}; }
    QSize minimumSizeHint() const override { return {560, 340}; }

signals:
    void readout_changed(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void select(int index);

    YearChart chart_;
    int current_ = -1;
};

}  // namespace solmira
