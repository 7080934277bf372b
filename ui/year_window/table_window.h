// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The year's almanac of one comune in a window of its own: a table over the engine's year, in
// standard time or in the time Italy's clocks showed (remembered between runs), copied with
// Ctrl+C, written as CSV or PDF, printed.

#include "almanac/year_table.h"
#include "data/loader.h"
#include "data/module1.h"
#include "data/place.h"
#include "engine/calendar.h"
#include "engine/clock_offsets.h"
#include "terrain/horizon.h"
#include "terrain/source/horizon_source.h"
#include "terrain/source/place_horizon.h"
#include "ui/message_box.h"
#include "ui/year_window/almanac_model.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QComboBox;
class QLabel;
class QPrinter;
class QPushButton;

namespace solmira {

class CommuneModel;
class CommuneSearch;

class MoonPage;
class YearTableView;
class YearViews;

// What a save dialog is asked: its title, the folder and name it proposes, the filter ("CSV
// (*.csv)") and the suffix a typed name without one gets. Returns the chosen path, empty when
// cancelled.
struct SaveQuestion {
    QString title;
    QString proposed_path;
    QString filter;
    QString suffix;
};
using SavePathChooser = std::function<QString(QWidget* parent, const SaveQuestion& question)>;

class TableWindow : public QWidget {
    Q_OBJECT
public:
    // ORE, for the clock time, comes from resources; without it only standard time is offered.
    TableWindow(const Module1& module, ResourceSource& resources, MessagePresenter presenter, QWidget* parent);

    // The year of date at the place, a comune's own point or any other; date's row selected and
    // in view, replacing what the window showed. show_year also brings the window forward.
    void set_year(const Place& place, CalendarDate date);
    // The catalogue "Luogo…" offers places from (the comune's localities, a point's comune).
    void set_places(const CommuneModel* communes, CommuneSearch* search);
    void show_year(const Place& place, CalendarDate date);
    // The place shown.
    const Place& place() const { return place_; }

    // The horizon the year is shown over: none while it is computed and for a flat one.
    const std::optional<Horizon>& horizon() const { return horizon_; }

    // Writes the table, whole or not at all; false (and a message) on failure.
    // The CSV is the Moon's while its tab is shown.
    bool write_csv(const QString& path);
    bool write_pdf(const QString& path);
    // The year's principal phases of the Moon (and, as chosen on its tab, the Sun's risings and
    // settings) as an iCalendar file.
    bool write_ics(const QString& path);
    // The picture shown, as PNG.
    bool write_png(const QString& path);
    // The horizon of the comune shown, for its direct sun and the path's skyline; nullptr: flat.
    void set_horizon(const Horizon* horizon);
    // Paints the pages for printer's page as it is set; false (and a message) on failure.
    bool print_to(QPrinter& printer);
    // The selected rows as tab-separated text with the header, as Ctrl+C copies them.
    QString selected_text() const;
    // The save dialog; tests answer it.
    void set_save_chooser(SavePathChooser chooser) { choose_path_ = std::move(chooser); }
    // Whether the system has a printer to offer; tests say so.
    void set_printer_check(std::function<bool()> has_printer) { has_printer_ = std::move(has_printer); }

signals:
    // F1: the program's help.
    void help_requested();

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void rebuild();
    void copy_selection();
    void fit_columns();
    void measure_columns();
    void set_least_size();
    void keep_on_screen();
    void print();
    void offer_save(const QString& kind, bool (TableWindow::*write)(const QString&));
    void refuse(const QString& path, const QString& why);
    void tell(const QString& prompt, MessageKind kind);
    // The place's horizon asked for again (its tiles may have changed), and the offer to fetch them.
    void request_horizon();
    void offer_terrain_button();
    void offer_terrain();
    void offer_place();
    QString heading_text() const;
    AlmanacHeading file_heading() const;

    const Module1& module_;
    MessagePresenter presenter_;
    SavePathChooser choose_path_;
    std::function<bool()> has_printer_;
    std::optional<ClockOffsets> clock_;
    Place place_;
    QString commune_;   // the place's name as headings and file names have it
    QString province_;  // beside it, for a comune's own point only
    DatiPaese point_;   // the place's point as the arithmetic holds it
    HorizonSource* horizons_ = nullptr;
    std::unique_ptr<PlaceHorizons> place_horizons_;
    std::optional<Horizon> horizon_;
    QString horizon_line_;                 // where it came from
    QPushButton* place_button_ = nullptr;  // "Luogo…", once the catalogue is known
    const CommuneModel* communes_ = nullptr;
    CommuneSearch* search_ = nullptr;
    QPushButton* terrain_ = nullptr;  // "Scarica il terreno…", while the terrain could say more
    CalendarDate date_;
    bool sized_ = false;              // given its first size
    bool remeasure_pending_ = false;  // the columns to be measured again
    std::vector<int> natural_;        // each column's width for its contents
    int other_need_ = 0;              // the other time basis's columns, together
    QLabel* heading_ = nullptr;
    QLabel* basis_label_ = nullptr;
    QComboBox* basis_ = nullptr;
    YearTableView* view_ = nullptr;
    QObject* rows_area_ = nullptr;  // the table's viewport, whose size the columns fill
    AlmanacModel* model_ = nullptr;
    // The other time basis's table, never shown: measured so that the window is as wide
    // whichever basis it shows.
    YearTableView* other_view_ = nullptr;
    std::unique_ptr<AlmanacModel> other_model_;
    YearViews* views_ = nullptr;
    MoonPage* moon_ = nullptr;
};

}  // namespace solmira
