// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The year's window's "Luna" tab: the Moon's year as a table and its month as a calendar page, each
// on a tab of its own (side by side neither would have its width), and under both the button that
// exports the year's phases as a calendar file. The Moon is computed when the
// tab is first shown (or its days are asked for), not for every change of a hidden tab.

#include "data/module1.h"
#include "engine/calendar.h"
#include "engine/clock_offsets.h"
#include "sky/moon.h"
#include "terrain/horizon.h"

#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

class QCheckBox;
class QPushButton;
class QTabWidget;

namespace solmira {

class MoonModel;
class MoonMonthView;
class YearTableView;

class MoonPage : public QWidget {
    Q_OBJECT
public:
    explicit MoonPage(QWidget* parent);

    // The year at place, in standard time or, with clock, in the clocks' time; caption names the
    // place and the basis on the month's page ("Roma (RM), ora solare (UTC+1)").
    // horizon: the place's, for the moments the Moon is above the mountains; nullptr for none.
    void set_year(const DatiPaese& place, int year, const ClockOffsets* clock, const QString& caption,
                  const Horizon* horizon = nullptr);
    // The day chosen in the window: its row in the table, its month on the page.
    void set_day(const CalendarDate& date);

    // The year's days, computed first if the place, year or basis changed since.
    const std::vector<MoonDay>& days();
    bool clock_time() const { return clock_ != nullptr; }

    YearTableView* table() const { return table_; }
    MoonModel* model() const { return model_; }
    MoonMonthView* month_view() const { return month_; }
    QTabWidget* views() const { return views_; }
    bool month_shown() const;
    QPushButton* export_button() const { return export_; }
    // The calendar file is to have the Sun's risings and settings too.
    bool calendar_with_sun() const;
    QCheckBox* sun_box() const { return with_sun_; }

    // The table's selected rows as tab-separated text with the header, as Ctrl+C copies them.
    QString selected_text();

signals:
    // The table or the month came into view.
    void view_changed();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();
    void fit_columns();

    DatiPaese place_{};
    int year_ = 0;
    const ClockOffsets* clock_ = nullptr;
    std::optional<Horizon> horizon_;
    QString caption_;
    CalendarDate day_{};
    bool stale_ = true;
    std::vector<int> widths_;  // each column's for its texts

    QTabWidget* views_ = nullptr;
    YearTableView* table_ = nullptr;
    MoonModel* model_ = nullptr;
    MoonMonthView* month_ = nullptr;
    QPushButton* export_ = nullptr;
    QCheckBox* with_sun_ = nullptr;
};

}  // namespace solmira
