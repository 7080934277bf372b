// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The year's window's views in tabs: its table, the sun's path for the chosen day and the year at
// a glance, with the button that saves the picture shown. The pictures follow the table: its
// days, its time basis and the day chosen in it.

#include "almanac/year_table.h"
#include "sky/sky_scene.h"
#include "terrain/horizon.h"
#include "ui/pictures/sky_views.h"

#include <QString>
#include <QTabWidget>

#include <optional>
#include <vector>

class QCheckBox;
class QPushButton;
class QTableView;

namespace solmira {

class MoonPage;

class YearViews : public QTabWidget {
    Q_OBJECT
public:
    // table becomes the first tab's page.
    YearViews(QTableView* table, QWidget* parent);

    // The year the table shows: its days in the basis given, for the comune at observer, named
    // in the pictures as comune ("Roma (RM)") with the basis in words ("ora solare (UTC+1)").
    // The chosen day stays if the year has it, else the year's first.
    void set_year(std::vector<AlmanacDay> days, const Observer& observer, ClockBasis basis, const QString& commune,
                  const QString& basis_words);
    // The Moon's tab, after the pictures; it follows the chosen day too.
    void add_moon(MoonPage* page);
    bool moon_shown() const;
    // The day the path shows; ignored when the year has no such day.
    void set_day(const CalendarDate& date);
    // The skyline under the path; nullptr or a horizon without altitudes: the flat horizon.
    void set_horizon(const Horizon* horizon);

    // The path's scene, made first if the day, the basis or the horizon changed since.
    const SkyScene& scene();
    const YearChart& chart() const { return year_->chart(); }
    SkyPathView* sky_view() const { return sky_; }
    // "Mostra la luna", under the path: the Moon's path of the same day over the sun's, kept in
    // the settings.
    QCheckBox* moon_box() const { return moon_box_; }
    YearChartView* year_view() const { return year_; }

    // "Salva immagine…", usable while a picture is shown; the window places it.
    QPushButton* save_button() const { return save_; }
    bool picture_shown() const;
    // A few words naming the picture shown, for its file's name ("percorso del sole 21 06").
    QString picture_words() const;
    // The picture shown as PNG, whole or not at all; false and error in Italian on failure.
    bool save_image(const QString& path, QString* error = nullptr);

    // How many times the path's scene has been made, the costliest step of a change: only while
    // its tab is shown (or its scene asked for), and once for a day and basis.
    int scene_builds() const { return builds_; }

signals:
    // A day chosen in the year's chart, which the path now shows.
    void day_chosen(const CalendarDate& date);

private:
    // What the engine's scene depends on; the basis is known by its words.
    struct PathKey {
        Observer observer;
        CalendarDate date;
        DayTimes times;
        QString basis_words;
        // The same place, year and basis: the same reference paths.
        bool same_year(const PathKey& o) const;
        bool operator==(const PathKey& o) const;
    };
    void refresh_path();
    int day_index() const;  // the chosen day's, -1 when the year lacks it
    void update_path();

    QWidget* sky_page_ = nullptr;
    SkyPathView* sky_ = nullptr;
    QCheckBox* moon_box_ = nullptr;
    YearChartView* year_ = nullptr;
    MoonPage* moon_ = nullptr;
    QPushButton* save_ = nullptr;
    std::vector<AlmanacDay> days_;
    Observer observer_;
    ClockBasis basis_ = standard_time_basis();
    QString commune_, basis_words_;
    CalendarDate day_;
    std::vector<double> profile_;
    bool path_stale_ = true;
    bool update_queued_ = false;
    std::optional<PathKey> built_;
    int builds_ = 0;
};

}  // namespace solmira
