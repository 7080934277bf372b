// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/year_window/year_table_view.h"

#include <QAbstractItemDelegate>
#include <QFontMetricsF>
#include <QHash>
#include <QHeaderView>
#include <QStyleOptionViewItem>

#include <algorithm>
#include <array>

namespace solmira {
namespace {

// The widest texts of a column are found from their characters' widths, then measured as the
// view measures a cell; a few more than one, for kerning and rounding.
constexpr std::size_t kCandidates = 4;

}  // namespace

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
