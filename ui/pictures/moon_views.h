// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Moon's month as a widget: one calendar page of the year's Moon, Left and Right (or PageUp
// and PageDown) to the month before and after, Home and End to January and December. A screen
// reader hears the month and its principal phases; the page can be saved as PNG, and the year's
// months printed after the Moon's table.

#include "sky/moon.h"
#include "ui/following_pages.h"

#include <QImage>
#include <QString>
#include <QWidget>

#include <vector>

namespace solmira {

// "Gennaio 2026: Luna piena il 3 alle 11:03, Ultimo quarto il 10 alle 16:48, ..."
QString moon_month_description(const std::vector<MoonDay>& month);

// The year's months as the month view draws them, for paper, one under the other as many as a
// page of the printable area's size holds without squashing them (two on an upright page, one on
// its side).
FollowingPages moon_month_pages(const std::vector<MoonDay>& days, const QString& caption, const QSize& page);

class MoonMonthView : public QWidget {
    Q_OBJECT
public:
    explicit MoonMonthView(QWidget* parent = nullptr);
    // The year's days, named by caption; the month shown stays.
    void set_days(std::vector<MoonDay> days, const QString& caption);
    const std::vector<MoonDay>& days() const { return days_; }
    const QString& caption() const { return caption_; }
    // 1 to 12; outside, the nearest.
    void set_month(int month);
    int month() const { return month_; }
    // The days of the month shown.
    std::vector<MoonDay> month_days() const;

    QImage image(qreal scale) const;
    QImage image() const { return image(devicePixelRatioF()); }
    bool save_image(const QString& path, QString* error = nullptr) const;

    QSize sizeHint() const override { return {620, 560}; }
    QSize minimumSizeHint() const override { return {420, 380}; }

signals:
    void month_changed(int month);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void describe();
    std::vector<MoonDay> days_;
    QString caption_;
    int month_ = 1;
};

}  // namespace solmira
