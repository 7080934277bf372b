// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/year_window/moon_page.h"

#include "almanac/moon_text.h"
#include "ui/pictures/moon_views.h"
#include "ui/year_window/moon_model.h"
#include "ui/year_window/year_table_view.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <set>

namespace solmira {

// Shows the Moon's year as a table and as a month view, kept on the same day, with the calendar
// export's controls below. A new year or place is merely stored and marked stale; the days are
// computed when the page is visible, gets shown, or is asked for its days or selected text.
// Refreshing fills the model, hands the same days to the month view, and then restores the
// selection, the current day and the column widths. Moving through the table feeds the chosen day
// back, so it survives the next refresh.
MoonPage::MoonPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pag_luna"));
    views_ = new QTabWidget(this);
    views_->setObjectName(QStringLiteral("tab_luna_viste"));
    views_->setTabPosition(QTabWidget::South);
    views_->tabBar()->setAccessibleName(QStringLiteral("Viste della luna"));
    table_ = new YearTableView(views_);
    table_->setObjectName(QStringLiteral("tab_luna"));
    table_->first_column()->setObjectName(QStringLiteral("tab_luna_data"));
    model_ = new MoonModel(table_);
    // The view gets its selection model with the model, so the connection to selectionModel()
    // further down has to come after this.
    table_->setModel(model_);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->verticalHeader()->hide();
    table_->setTabKeyNavigation(false);
    table_->setAccessibleName(QStringLiteral("Tabella della luna"));
    // Resizes are watched on the viewport, whose width is what the columns share.
    table_->viewport()->installEventFilter(this);

    month_ = new MoonMonthView(views_);
    views_->addTab(table_, QStringLiteral("Anno"));
    views_->addTab(month_, QStringLiteral("Mese"));
    connect(views_, &QTabWidget::currentChanged, this, &MoonPage::view_changed);
    export_ = new QPushButton(QString::fromUtf8("Esporta calen&dario…"), this);
    export_->setObjectName(QStringLiteral("cmd_calendario"));
    const QString description = QStringLiteral(
        "Salva le fasi principali della luna dell'anno in un file iCalendar, per il calendario "
        "del telefono o del computer");
    export_->setToolTip(description);
    export_->setAccessibleDescription(description);
    with_sun_ = new QCheckBox(QStringLiteral("co&n il sorgere e il tramonto del sole"), this);
    with_sun_->setObjectName(QStringLiteral("chk_calendario_sole"));
    with_sun_->setAccessibleDescription(
        QStringLiteral("Il calendario esportato ha anche il sorgere e il tramonto del sole di ogni giorno"));

    // The table's day is the page's month.
    connect(table_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& i) {
        // Without a current row the last chosen day and the month shown stay as they are.
        if (!i.isValid() || i.row() >= model_->rowCount()) return;
        day_ = model_->days()[static_cast<std::size_t>(i.row())].date;
        month_->set_month(day_.month);
    });

    auto* calendar = new QHBoxLayout;
    calendar->addWidget(export_);
    calendar->addWidget(with_sun_);
    calendar->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(views_, 1);
    layout->addLayout(calendar);
    // Each call places its second widget right after its first, so the chain has to be built from
    // front to back.
    setTabOrder(views_, table_);
    setTabOrder(table_, month_);
    setTabOrder(month_, export_);
    setTabOrder(export_, with_sun_);
}

void MoonPage::set_year(const DatiPaese& place, int year, const ClockOffsets* clock, const QString& caption,
                        const Horizon* horizon)
{
    place_ = place;
    // The horizon is copied, so the caller's may go away after this call. The clock is kept as a
    // pointer and has to stay alive for as long as a refresh may read it.
    horizon_ = horizon ? std::optional<Horizon>(*horizon) : std::nullopt;
    year_ = year;
    clock_ = clock;
    caption_ = caption;
    stale_ = true;
    // A hidden page puts the work off until it is shown or its days are asked for, so several
    // changes in a row cost one computation.
    if (isVisible()) refresh();
}

void MoonPage::set_day(const CalendarDate& date)
{
    day_ = date;
    if (stale_) return;  // chosen once the days are made
    const int row = model_->row_of(date);
    // A date outside the table's days leaves the selection alone, while the month view still
    // follows it.
    if (row >= 0) {
        table_->selectRow(row);
        table_->scrollTo(model_->index(row, 0), QAbstractItemView::PositionAtCenter);
    }
    month_->set_month(date.month);
}

const std::vector<MoonDay>& MoonPage::days()
{
    // Makes the days even while the page is hidden. The reference returned is to the model's own
    // vector, whose contents the next refresh replaces.
    if (stale_) refresh();
    return model_->days();
}

bool MoonPage::month_shown() const { return views_->currentWidget() == month_; }

bool MoonPage::calendar_with_sun() const { return with_sun_->isChecked(); }

void MoonPage::refresh()
{
    stale_ = false;
    // The same days stay selected whatever the basis.
    std::set<int> selected;
    // Row numbers are noted before the model is reset, because the reset clears the selection.
    for (const QModelIndex& i : table_->selectionModel()->selectedRows()) selected.insert(i.row());
    model_->set_days(moon_table(place_, year_, clock_, horizon_ ? &*horizon_ : nullptr), clock_ != nullptr);
    month_->set_days(model_->days(), caption_);
    QItemSelection keep;
    // Rows the new table lacks are dropped: row 365, the last of a leap year, has no place in a
    // year of 365 days.
    for (const int r : selected)
        if (r < model_->rowCount()) keep.select(model_->index(r, 0), model_->index(r, model_->columnCount() - 1));
    const int row = model_->row_of(day_);
    if (row >= 0) {
        // NoUpdate moves the current cell without touching the selection, which is put back in one
        // step below. With nothing selected before, the current day's row is selected instead.
        table_->selectionModel()->setCurrentIndex(model_->index(row, 0), QItemSelectionModel::NoUpdate);
        if (selected.empty()) keep.select(model_->index(row, 0), model_->index(row, model_->columnCount() - 1));
        table_->scrollTo(model_->index(row, 0), QAbstractItemView::PositionAtCenter);
        month_->set_month(day_.month);
    }
    table_->selectionModel()->select(keep, QItemSelectionModel::ClearAndSelect);
    // Measured once the new texts are in, and kept so that a later resize needs no measuring.
    widths_ = table_->content_widths();
    fit_columns();
}

void MoonPage::fit_columns()
{
    // As the Sun's table: the room beyond what the columns need shared out among them.
    if (widths_.empty()) return;
    // Each fit starts from the stored widths, not the columns' present ones, so repeated resizes
    // do not add up.
    int need = 0;
    for (const int w : widths_) need += w;
    const int columns = static_cast<int>(widths_.size());
    // Pixels left over by the division go one each to the first columns: 10 over 4 columns adds 3,
    // 3, 2 and 2. A viewport narrower than the need adds nothing.
    const int room = std::max(0, table_->viewport()->width() - need);
    for (int c = 0; c < columns; ++c)
        table_->setColumnWidth(c, widths_[static_cast<std::size_t>(c)] + room / columns + (c < room % columns ? 1 : 0));
}

bool MoonPage::eventFilter(QObject* watched, QEvent* event)
{
    // Returning false lets the viewport handle the event as well.
    if (watched == table_->viewport() && event->type() == QEvent::Resize) fit_columns();
    return false;
}

QString MoonPage::selected_text()
{
    // Called for its refresh: header and rows must both come from up-to-date days, as the columns
    // can change with them.
    days();
    QStringList header;
    for (int c = 0; c < model_->columnCount(); ++c) header.append(model_->column_header(c));
    return selected_rows_text(*table_, header, [this](int r) -> const QStringList& { return model_->row_texts(r); });
}

void MoonPage::showEvent(QShowEvent* event)
{
    // Catches up on a year set while the page was hidden.
    if (stale_) refresh();
    QWidget::showEvent(event);
}

}  // namespace solmira
