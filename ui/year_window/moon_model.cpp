// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/year_window/moon_model.h"

#include "almanac/almanac_text.h"
#include "almanac/moon_text.h"
#include "catalogue/text_conversion.h"

#include <QFont>

#include <algorithm>

namespace solmira {

// Holds the days of the Moon's table together with the texts of their cells, and answers the view
// from them. Setting the days replaces everything inside one model reset: the days first, then the
// columns that suit them, then one list of texts for each day. Later calls look up these prepared
// texts by row and column, so they stay cheap and agree with what a copy of the rows contains.
MoonModel::MoonModel(QObject* parent) : QAbstractTableModel(parent) {}

void MoonModel::set_days(std::vector<MoonDay> days, bool clock_time)
{
    beginResetModel();
    days_ = std::move(days);
    clock_time_ = clock_time;
    // Reads the member, since the parameter has just been moved from. The columns depend on the
    // days, so they must be settled before the cells are filled.
    columns_ = moon_columns_of(days_);
    cells_.clear();
    cells_.reserve(days_.size());
    for (const MoonDay& d : days_) {
        QStringList& row = cells_.emplace_back();
        for (const MoonColumn& c : columns_) row.append(qt_text(c.text(d)));
    }
    endResetModel();
}

QString MoonModel::column_name(int column) const
{
    if (column < 0 || static_cast<std::size_t>(column) >= columns_.size()) return {};
    return qt_text(columns_[static_cast<std::size_t>(column)].screen_name);
}

QString MoonModel::column_header(int column) const
{
    const auto& columns = columns_;
    if (column < 0 || static_cast<std::size_t>(column) >= columns.size()) return {};
    return qt_text(moon_header(columns[static_cast<std::size_t>(column)], almanac_basis(clock_time_)));
}

int MoonModel::row_of(const CalendarDate& date) const
{
    const auto it = std::find_if(days_.begin(), days_.end(), [&](const MoonDay& d) { return d.date == date; });
    // The iterator's distance from the start is the row, as days and rows share one order.
    return it == days_.end() ? -1 : static_cast<int>(it - days_.begin());
}

int MoonModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a cell, and cells have no children in a flat table.
    return parent.isValid() ? 0 : static_cast<int>(days_.size());
}

int MoonModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant MoonModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const MoonDay& d = days_[static_cast<std::size_t>(index.row())];
    // value() gives an empty text for a column out of range.
    if (role == Qt::DisplayRole) return row_texts(index.row()).value(index.column());
    if (role == Qt::TextAlignmentRole) return int(Qt::AlignCenter);
    // The days of the principal phases stand out, as the clocks' changes do in the Sun's table.
    if (role == Qt::FontRole && d.phase) {
        QFont bold;
        bold.setBold(true);
        return bold;
    }
    return {};
}

QVariant MoonModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    const auto& columns = columns_;
    if (orientation != Qt::Horizontal || section < 0 || static_cast<std::size_t>(section) >= columns.size()) return {};
    // On screen a long name takes its last word to a second line, to keep its column narrow; a
    // screen reader hears it whole.
    QString name = column_name(section);
    if (role == Qt::AccessibleTextRole) return name;
    if (role != Qt::DisplayRole) return {};
    // The first rule that fits decides the break. "Distanza (km)" breaks before the bracket;
    // "Sorge la luna", with two blanks, becomes "Sorge la" over "luna"; a name with a slash and
    // fewer blanks breaks just after the slash. Other names stay on one line.
    const qsizetype unit = name.indexOf(QStringLiteral(" ("));
    if (unit > 0)
        name[unit] = QLatin1Char('\n');
    else if (name.count(QLatin1Char(' ')) >= 2)
        name[name.lastIndexOf(QLatin1Char(' '))] = QLatin1Char('\n');
    else if (name.contains(QLatin1Char('/')))
        name.insert(name.indexOf(QLatin1Char('/')) + 1, QLatin1Char('\n'));
    return name;
}

}  // namespace solmira
