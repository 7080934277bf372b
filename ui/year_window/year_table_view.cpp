// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/year_window/year_table_view.h"

#include <QAbstractItemDelegate>
#include <QFontMetricsF>
#include <QHash>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyleOptionViewItem>

#include <algorithm>
#include <array>
#include <set>

namespace solmira {
namespace {

// The widest texts of a column are found from their characters' widths, then measured as the
// view measures a cell; a few more than one, for kerning and rounding.
constexpr std::size_t kCandidates = 4;

}  // namespace

QString selected_rows_text(const QTableView& view, const QStringList& header,
                           const std::function<const QStringList&(int)>& row)
{
    std::set<int> rows;
    for (const QModelIndex& i : view.selectionModel()->selectedIndexes()) rows.insert(i.row());
    QStringList lines{header.join(QLatin1Char('\t'))};
    for (const int r : rows) lines.append(row(r).join(QLatin1Char('\t')));
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

YearTableView::YearTableView(QWidget* parent) : QTableView(parent)
{
    // A second view of the same rows over the first column: scrolled with the rows, never
    // sideways. It takes no focus: the keys stay with the table.
    first_ = new QTableView(this);
    first_->setObjectName(QStringLiteral("tab_anno_data"));
    first_->setFocusPolicy(Qt::NoFocus);
    first_->setFrameShape(QFrame::NoFrame);
    first_->verticalHeader()->hide();
    first_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    first_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    first_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    first_->setSelectionBehavior(QAbstractItemView::SelectRows);
    viewport()->stackUnder(first_);
    // Sideways by pixels, so that a column comes out from under the date as it is scrolled.
    setHorizontalScrollMode(ScrollPerPixel);
    connect(verticalScrollBar(), &QAbstractSlider::valueChanged, first_->verticalScrollBar(),
            &QAbstractSlider::setValue);
    connect(first_->verticalScrollBar(), &QAbstractSlider::valueChanged, verticalScrollBar(),
            &QAbstractSlider::setValue);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column, int, int size) {
        if (column != 0) return;
        first_->setColumnWidth(0, size);
        place_first_column();
    });
    connect(verticalHeader(), &QHeaderView::sectionResized, this,
            [this](int row, int, int size) { first_->setRowHeight(row, size); });
    connect(verticalHeader(), &QHeaderView::geometriesChanged, this, [this] { place_first_column(); });
    connect(horizontalHeader(), &QHeaderView::geometriesChanged, this, [this] { place_first_column(); });
}

void YearTableView::setModel(QAbstractItemModel* model)
{
    QTableView::setModel(model);
    first_->setModel(model);
    first_->setSelectionModel(selectionModel());
    // A new year may bring other columns.
    if (model) connect(model, &QAbstractItemModel::modelReset, this, [this] { show_only_the_first_column(); });
    show_only_the_first_column();
}

void YearTableView::show_only_the_first_column()
{
    const QAbstractItemModel* m = model();
    if (!m) return;
    for (int c = 0; c < m->columnCount(); ++c) first_->setColumnHidden(c, c != 0);
    first_->setColumnWidth(0, columnWidth(0));
    first_->verticalHeader()->setDefaultSectionSize(verticalHeader()->defaultSectionSize());
    place_first_column();
}

void YearTableView::place_first_column()
{
    // The column's own place on the left, the header's height over it, down to the rows' end.
    first_->horizontalHeader()->setFixedHeight(horizontalHeader()->height());
    first_->setGeometry(verticalHeader()->width() + frameWidth(), frameWidth(), columnWidth(0),
                        viewport()->height() + horizontalHeader()->height());
    first_->verticalScrollBar()->setValue(verticalScrollBar()->value());
}

void YearTableView::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    place_first_column();
}

void YearTableView::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    // The date is always in view: a day is brought into view without scrolling sideways, and a
    // later column out from under the date, not left behind it.
    if (index.isValid() && index.column() == 0) {
        const int sideways = horizontalScrollBar()->value();
        QTableView::scrollTo(index, hint);
        horizontalScrollBar()->setValue(sideways);
        return;
    }
    QTableView::scrollTo(index, hint);
    if (!index.isValid()) return;
    const int hidden = columnWidth(0) - visualRect(index).left();
    if (hidden > 0) horizontalScrollBar()->setValue(horizontalScrollBar()->value() - hidden);
}

std::vector<int> YearTableView::content_widths() const
{
    std::vector<int> widths;
    const QAbstractItemModel* m = model();
    if (!m) return widths;
    ensurePolished();
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QFontMetricsF metrics(option.font);
    QHash<QChar, qreal> advances;
    auto estimate = [&](const QString& text) {
        qreal w = 0;
        for (const QChar c : text) {
            auto it = advances.constFind(c);
            if (it == advances.constEnd()) it = advances.insert(c, metrics.horizontalAdvance(c));
            w += *it;
        }
        return w;
    };
    const int rows = m->rowCount(rootIndex());
    const int columns = m->columnCount(rootIndex());
    QHeaderView* header = horizontalHeader();
    widths.reserve(static_cast<std::size_t>(columns));
    for (int c = 0; c < columns; ++c) {
        struct Candidate {
            qreal width = -1;
            int row = -1;
            QString text;
        };
        std::array<Candidate, kCandidates> widest{};
        int hint = 0;
        auto measure = [&](int row) {
            const QModelIndex index = m->index(row, c, rootIndex());
            hint = std::max(hint, itemDelegateForIndex(index)->sizeHint(option, index).width());
        };
        for (int r = 0; r < rows; ++r) {
            const QModelIndex index = m->index(r, c, rootIndex());
            // A cell in a font of its own (the bold days the clocks change) is measured as it is.
            if (m->data(index, Qt::FontRole).isValid()) {
                measure(r);
                continue;
            }
            const QString text = m->data(index, Qt::DisplayRole).toString();
            const qreal w = estimate(text);
            if (w <= widest.back().width) continue;
            if (std::any_of(widest.begin(), widest.end(), [&](const Candidate& k) { return k.text == text; })) continue;
            widest.back() = {w, r, text};
            std::sort(widest.begin(), widest.end(),
                      [](const Candidate& a, const Candidate& b) { return a.width > b.width; });
        }
        for (const Candidate& k : widest)
            if (k.row >= 0) measure(k.row);
        if (showGrid()) ++hint;
        const int width = std::max(hint, header->sectionSizeHint(c));
        widths.push_back(std::clamp(width, header->minimumSectionSize(), header->maximumSectionSize()));
    }
    return widths;
}

}  // namespace solmira
