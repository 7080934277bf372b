// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/year_views.h"

#include <QDate>
#include <QPushButton>
#include <QTableView>

#include <algorithm>

namespace solmira {
namespace {

std::optional<CalendarDate> today()
{
    // The local date of the system, read anew at each set_year(), so a program left running past
    // midnight marks the new day at the next call.
    const QDate d = QDate::currentDate();
    return CalendarDate{d.year(), d.month(), d.day()};
}

}  // namespace

YearViews::YearViews(QTableView* table, QWidget* parent) : QTabWidget(parent)
{
    setObjectName(QStringLiteral("tab_viste"));
    tabBar()->setObjectName(QStringLiteral("bar_viste"));
    tabBar()->setAccessibleName(QStringLiteral("Viste dell'anno"));
    sky_ = new SkyPathView(this);
    year_ = new YearChartView(this);
    // The tab widget becomes the parent of the table it was given. It is added first, so it is the
    // tab shown at the start.
    addTab(table, QStringLiteral("Tabella"));
    addTab(sky_, QStringLiteral("Percorso del sole"));
    addTab(year_, QStringLiteral("Anno"));

    // The button is a child of parent, not of the tab widget, so it can be laid out beside the
    // tabs.
    save_ = new QPushButton(QString::fromUtf8("Salva &immagine…"), parent);
    save_->setObjectName(QStringLiteral("cmd_immagine"));
    const QString description = QStringLiteral("Salva l'immagine mostrata in un file PNG");
    save_->setToolTip(description);
    save_->setAccessibleDescription(description);
    // Set by hand because the signal is connected below, after the first tab became current; from
    // then on each change of tab decides it.
    save_->setEnabled(false);
    connect(this, &QTabWidget::currentChanged, this, [this] { save_->setEnabled(picture_shown()); });
}

void YearViews::set_year(std::vector<AlmanacDay> days, const Observer& observer, ClockBasis basis,
                         const QString& commune, const QString& basis_words)
{
    days_ = std::move(days);
    observer_ = observer;
    basis_ = std::move(basis);
    commune_ = commune;
    basis_words_ = basis_words;
    // The year is that of the first row; an empty table gives 0.
    const int year = days_.empty() ? 0 : days_.front().date.year;
    YearChart chart = year_chart(chart_days(days_), today());
    chart.caption = QStringLiteral("%1, anno %2, %3").arg(commune_).arg(year).arg(basis_words_).toStdString();
    year_->set_chart(std::move(chart));
    // The day shown survives a change of commune or clock within the same year. Dates include the
    // year, so going from 2026 to 2027 with 21 June shown finds no match and falls back to the
    // first day of the new table.
    const bool kept = std::any_of(days_.begin(), days_.end(), [this](const AlmanacDay& d) { return d.date == day_; });
    if (!kept && !days_.empty()) day_ = days_.front().date;
    refresh_path();
}

void YearViews::set_day(const CalendarDate& date)
{
    // Ignores the day already shown, which spares building the scene again, and dates outside the
    // table, so day_ does not leave the rows that refresh_path() searches.
    if (date == day_ || std::none_of(days_.begin(), days_.end(), [&](const AlmanacDay& d) { return d.date == date; }))
        return;
    day_ = date;
    refresh_path();
}

void YearViews::set_horizon(const Horizon* horizon)
{
    // The profile is computed once and kept for the scenes of later days and years; the pointer
    // itself is not kept. Null clears it.
    profile_ = horizon ? horizon_profile(*horizon) : std::vector<double>{};
    refresh_path();
}

void YearViews::refresh_path()
{
    const auto day = std::find_if(days_.begin(), days_.end(), [this](const AlmanacDay& d) { return d.date == day_; });
    // Without a row for day_, as before the first set_year(), the sky view keeps what it had.
    if (day == days_.end()) return;
    // The times come from the table's own row for the day, so picture and table show the same
    // events in the same kind of time.
    SkyScene scene = sky_scene(observer_, day_, day_times(*day, basis_), basis_);
    scene.horizon_profile = profile_;
    scene.caption = QStringLiteral("%1, %2").arg(commune_, basis_words_).toStdString();
    sky_->set_scene(std::move(scene));
}

QString YearViews::picture_words() const
{
    // Day and month are padded to two digits: 5 March gives "percorso del sole 05 03". The other
    // tabs share the year's word.
    if (currentWidget() == sky_)
        return QStringLiteral("percorso del sole %1 %2")
            .arg(day_.day, 2, 10, QLatin1Char('0'))
            .arg(day_.month, 2, 10, QLatin1Char('0'));
    return QStringLiteral("anno");
}

bool YearViews::save_image(const QString& path, QString* error) const
{
    // Saves the picture of the current tab; on the table tab there is none, so it fails with a
    // message and writes no file.
    if (currentWidget() == sky_) return sky_->save_image(path, error);
    if (currentWidget() == year_) return year_->save_image(path, error);
    if (error) *error = QStringLiteral("Nessuna immagine mostrata");
    return false;
}

}  // namespace solmira
