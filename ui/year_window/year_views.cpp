// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/year_window/year_views.h"
#include "almanac/year_pictures.h"
#include "catalogue/saved_places.h"
#include "ui/pictures/moon_drawing.h"
#include "ui/pictures/moon_views.h"
#include "ui/year_window/moon_page.h"

#include <QCheckBox>
#include <QDate>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace solmira {
namespace {

// The key under which the box's state is kept: the constructor reads it and each toggle writes it,
// so another key would lose the choices already stored.
const QString kSettingMoon = QStringLiteral("percorso/luna");

// The date of the machine's own clock and zone, not the observer's: near midnight the two can be a
// day apart.
std::optional<CalendarDate> today()
{
    const QDate d = QDate::currentDate();
    return CalendarDate{d.year(), d.month(), d.day()};
}

}  // namespace

YearViews::YearViews(QTableView* table, QWidget* parent) : QTabWidget(parent)
{
    setObjectName(QStringLiteral("tab_viste"));
    tabBar()->setObjectName(QStringLiteral("bar_viste"));
    tabBar()->setAccessibleName(QStringLiteral("Viste dell'anno"));
    // The path's page: the picture and, under it, what it shows besides the sun.
    sky_page_ = new QWidget(this);
    sky_page_->setObjectName(QStringLiteral("pag_percorso"));
    sky_ = new SkyPathView(sky_page_);
    moon_box_ = new QCheckBox(QStringLiteral("&Mostra la luna"), sky_page_);
    moon_box_->setObjectName(QStringLiteral("chk_luna"));
    moon_box_->setAccessibleDescription(
        QStringLiteral("Il percorso della luna nello stesso giorno, con il suo sorgere e il suo tramonto"));
    // Set before toggled is connected, so that restoring the choice neither writes it back nor
    // asks for a path.
    moon_box_->setChecked(program_settings()->value(kSettingMoon, false).toBool());
    auto* controls = new QHBoxLayout;
    controls->setContentsMargins(6, 4, 6, 4);  // clear of the tab's frame
    controls->addWidget(moon_box_);
    controls->addStretch();
    auto* page = new QVBoxLayout(sky_page_);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(sky_, 1);
    page->addLayout(controls);
    sky_page_->setTabOrder(sky_, moon_box_);
    connect(moon_box_, &QCheckBox::toggled, this, [this](bool on) {
        program_settings()->setValue(kSettingMoon, on);
        refresh_path();
    });
    year_ = new YearChartView(this);
    addTab(table, QStringLiteral("Tabella"));
    addTab(sky_page_, QStringLiteral("Percorso del sole"));
    addTab(year_, QStringLiteral("Anno"));

    // A child of parent, not of the tabs, since it is placed outside them; whether it can be
    // pressed is still decided here.
    save_ = new QPushButton(QString::fromUtf8("Salva &immagine…"), parent);
    save_->setObjectName(QStringLiteral("cmd_immagine"));
    const QString description = QStringLiteral("Salva l'immagine mostrata in un file PNG");
    save_->setToolTip(description);
    save_->setAccessibleDescription(description);
    // The first addTab has already made the table current, before currentChanged is connected, so
    // the starting state is given by hand: the table is no picture.
    save_->setEnabled(false);
    // A day chosen in the year's chart is the path's, and the window's to follow.
    connect(year_, &YearChartView::day_chosen, this, [this](const CalendarDate& date) {
        // Set before the signal goes out: a receiver already finds the new day here, and one that
        // hands the same date back to set_day stops there, without a second refresh.
        set_day(date);
        emit day_chosen(date);
    });
    connect(this, &QTabWidget::currentChanged, this, [this] {
        save_->setEnabled(picture_shown());
        // Made as it comes into view, not while it is hidden.
        if (currentWidget() == sky_page_ && path_stale_) update_path();
    });
}

// Replaces the year as a whole and emits nothing, even when the chosen day moves to the year's
// first. With no days the chosen day stays as it was, its index is -1 and the path keeps its last
// scene.
void YearViews::set_year(std::vector<AlmanacDay> days, const Observer& observer, ClockBasis basis,
                         const QString& commune, const QString& basis_words)
{
    days_ = std::move(days);
    observer_ = observer;
    basis_ = std::move(basis);
    commune_ = commune;
    basis_words_ = basis_words;
    const int year = days_.empty() ? 0 : days_.front().date.year;
    YearChart chart = year_chart(chart_days(days_), today());
    chart.caption = QStringLiteral("%1, anno %2, %3").arg(commune_).arg(year).arg(basis_words_).toStdString();
    year_->set_chart(std::move(chart));
    const bool kept = std::any_of(days_.begin(), days_.end(), [this](const AlmanacDay& d) { return d.date == day_; });
    if (!kept && !days_.empty()) day_ = days_.front().date;
    // After the chart and the day are both settled, because the index counts in the new days.
    year_->set_chosen(day_index());
    refresh_path();
}

void YearViews::add_moon(MoonPage* page)
{
    moon_ = page;
    addTab(page, QStringLiteral("Luna"));
    // The page can change its view without a change of tab, which currentChanged would not tell.
    connect(page, &MoonPage::view_changed, this, [this] { save_->setEnabled(picture_shown()); });
}

bool YearViews::moon_shown() const { return moon_ && currentWidget() == moon_; }

bool YearViews::picture_shown() const
{
    return currentWidget() == sky_page_ || currentWidget() == year_ || (moon_shown() && moon_->month_shown());
}

// Emits nothing, so a caller is not called back. The Moon's page is told first, and so also gets a
// date that is already chosen or that the year lacks.
void YearViews::set_day(const CalendarDate& date)
{
    if (moon_) moon_->set_day(date);
    if (date == day_ || std::none_of(days_.begin(), days_.end(), [&](const AlmanacDay& d) { return d.date == date; }))
        return;
    day_ = date;
    year_->set_chosen(day_index());
    refresh_path();
}

int YearViews::day_index() const
{
    const auto it = std::find_if(days_.begin(), days_.end(), [this](const AlmanacDay& d) { return d.date == day_; });
    return it == days_.end() ? -1 : static_cast<int>(it - days_.begin());
}

void YearViews::set_horizon(const Horizon* horizon)
{
    // Only the profile is kept, not the pointer: the horizon need not outlive the call.
    profile_ = horizon ? horizon_profile(*horizon) : std::vector<double>{};
    refresh_path();
}

// The basis itself is not compared, so two different bases must not share the same words, or the
// old paths would stay.
bool YearViews::PathKey::same_year(const PathKey& o) const
{
    return observer.latitude == o.observer.latitude && observer.longitude == o.observer.longitude &&
           date.year == o.date.year && basis_words == o.basis_words;
}

bool YearViews::PathKey::operator==(const PathKey& o) const
{
    // The direct sun follows the horizon, and is put on the paths without making them again.
    auto sun_only = [](DayTimes t) {
        // Cleared in copies of both sides: when a new horizon moves only the first and last direct
        // sun, the keys stay equal and update_path keeps the paths.
        t.direct_sun = {};
        t.first_direct = t.last_direct = 0.0;
        return t;
    };
    return same_year(o) && date == o.date && sun_only(times) == sun_only(o.times);
}

void YearViews::refresh_path()
{
    path_stale_ = true;
    // One change of the table brings several (the year, the horizon, the day): the path shown
    // follows them all at once, when they are over.
    if (currentWidget() != sky_page_ || update_queued_) return;
    update_queued_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before the update, so that a later change can queue another. The path may no
            // longer be stale here, if scene() has made it in the meantime.
            update_queued_ = false;
            if (path_stale_) update_path();
        },
        Qt::QueuedConnection);
}

// Does the least work the change allows: nothing, the direct sun placed again on a copy of the
// scene, a new day on the old reference paths, or everything anew.
void YearViews::update_path()
{
    path_stale_ = false;
    const auto day = std::find_if(days_.begin(), days_.end(), [this](const AlmanacDay& d) { return d.date == day_; });
    if (day == days_.end()) return;
    const PathKey key{observer_, day_, day_times(*day), basis_words_};
    const std::string caption = QStringLiteral("%1, %2, %3").arg(commune_, date_text(day_), basis_words_).toStdString();
    const SkyScene& shown = sky_->scene();
    const bool moon = moon_box_->isChecked();
    // A new horizon or name alone leaves the sun's paths as they are, the Moon's on or off.
    if (built_ == key && shown.horizon_profile == profile_ && shown.caption == caption &&
        shown.direct_sun == key.times.direct_sun && shown.moon.has_value() == moon)
        return;
    SkyScene scene;
    // built_ is not renewed here, so its direct sun may be an older horizon's; that is why the
    // test above compares the shown scene's instead.
    if (built_ == key) {
        scene = shown;
        place_direct_sun(scene, key.times, basis_);
    } else {
        // Another day of the same year, place and basis: the same reference paths.
        const bool same_year = built_ && built_->same_year(key) && !shown.references.empty();
        scene = same_year ? sky_scene(observer_, day_, key.times, basis_, shown.references)
                          : sky_scene(observer_, day_, key.times, basis_);
        built_ = key;
        ++builds_;
    }
    // A copied scene brings its Moon along, which is still right for the same day; the Moon's path
    // is computed only when the box is on and the scene has none.
    if (!moon)
        scene.moon.reset();
    else if (!scene.moon)
        scene.moon = moon_path(observer_, day_, basis_);
    scene.horizon_profile = profile_;
    scene.caption = caption;
    sky_->set_scene(std::move(scene));
}

// Does not wait for the queued update, which then finds nothing stale and does nothing.
const SkyScene& YearViews::scene()
{
    if (path_stale_) update_path();
    return sky_->scene();
}

QString YearViews::picture_words() const
{
    // Two digits each, day first: 5 March gives "05 03".
    if (currentWidget() == sky_page_)
        return QStringLiteral("percorso del sole %1 %2")
            .arg(day_.day, 2, 10, QLatin1Char('0'))
            .arg(day_.month, 2, 10, QLatin1Char('0'));
    if (moon_shown()) return QStringLiteral("luna ") + month_name(moon_->month_view()->month());
    // Also the answer while the table is shown, so picture_shown is to be asked first.
    return QStringLiteral("anno");
}

bool YearViews::save_image(const QString& path, QString* error)
{
    if (currentWidget() == sky_page_) {
        // A change may still be waiting in the event queue; without this the file would show the
        // previous path.
        scene();
        return sky_->save_image(path, error);
    }
    if (currentWidget() == year_) return year_->save_image(path, error);
    if (moon_shown() && moon_->month_shown()) {
        moon_->days();
        return moon_->month_view()->save_image(path, error);
    }
    if (error) *error = QStringLiteral("Nessuna immagine mostrata");
    return false;
}

}  // namespace solmira
