// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/year_window/almanac_model.h"

#include "almanac/almanac_text.h"
#include "catalogue/text_conversion.h"

#include <QFont>

#include <algorithm>

namespace solmira {

AlmanacModel::AlmanacModel(QObject* parent) : QAbstractTableModel(parent) {}

void AlmanacModel::set_days(std::vector<AlmanacDay> days, bool clock_time)
{
    // Rows, columns and texts all change between the two reset calls. Views drop their old indexes
    // and selection and ask for the counts again at the end, so nothing they read may be changed
    // outside this pair.
    beginResetModel();
    days_ = std::move(days);
    clock_time_ = clock_time;
    // Depends on the days stored just above and decides, with the clock and the Julian dates,
    // which columns are shown; hence this order.
    direct_sun_ = almanac_has_direct_sun(days_);
    // The basis is in the heading; the columns keep their short names.
    columns_ = almanac_columns_of(AlmanacOutput::screen, clock_time_, direct_sun_, almanac_has_julian_dates(days_));
    names_.clear();
    for (const AlmanacColumn* c : columns_) names_.append(qt_text(c->screen_name));
    cells_.clear();
    cells_.reserve(days_.size());
    // Starts false and turns true once a cell's text holds the next-day mark; cleared here so that
    // an earlier table leaves no trace.
    next_days_ = false;
    for (const AlmanacDay& d : days_) {
        // The reference is used just for filling this row, before the next one is added.
        QStringList& row = cells_.emplace_back();
        for (const AlmanacColumn* c : columns_) {
            const std::string text = c->screen(d);
            next_days_ = next_days_ || text.find(kNextDayMark) != std::string::npos;
            row.append(qt_text(text));
        }
    }
    endResetModel();
}

const AlmanacColumn* AlmanacModel::column(int column) const
{
    // The sign is tested before the cast: -1 as an unsigned size would be a huge number. Callers
    // get null for a column outside the table.
    return column >= 0 && static_cast<std::size_t>(column) < columns_.size()
               ? columns_[static_cast<std::size_t>(column)]
               : nullptr;
}

QString AlmanacModel::column_header(int column) const
{
    // Written with this-> because the parameter hides the method of the same name.
    const AlmanacColumn* c = this->column(column);
    return c ? qt_text(almanac_screen_header(*c, almanac_basis(clock_time_))) : QString();
}

QString AlmanacModel::basis() const { return qt_text(almanac_basis(clock_time_)); }

int AlmanacModel::row_of(const CalendarDate& date) const
{
    const auto it = std::find_if(days_.begin(), days_.end(), [&](const AlmanacDay& d) { return d.date == date; });
    // Returns -1 when the date is not in the table, so callers must test before using it as a row.
    return it == days_.end() ? -1 : static_cast<int>(it - days_.begin());
}

int AlmanacModel::rowCount(const QModelIndex& parent) const
{
    // A table has no rows below a cell, so a valid parent has none; the column count follows the
    // same rule.
    return parent.isValid() ? 0 : static_cast<int>(days_.size());
}

int AlmanacModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(names_.size());
}

QVariant AlmanacModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const AlmanacDay& d = days_[static_cast<std::size_t>(index.row())];
    // value() gives an empty string for a column outside the row, which is why only the row is
    // checked above.
    if (role == Qt::DisplayRole) return row_texts(index.row()).value(index.column());
    if (role == Qt::TextAlignmentRole) return int(Qt::AlignCenter);
    // On other days this role falls through to the empty value and the view uses its own font.
    if (role == Qt::FontRole && d.clock_change) {
        QFont bold;
        bold.setBold(true);
        return bold;
    }
    if (role == Qt::ToolTipRole && d.clock_change) return QStringLiteral("Giorno del cambio dell'ora");
    return {};
}

QVariant AlmanacModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= names_.size()) return {};
    // On screen a unit in brackets goes to a second line ("Variazione / (min:s)"), else a name
    // of three words or more takes its last word there, to keep its column narrow ("Inizio
    // crepuscolo / civile"); a screen reader hears it whole.
    if (role == Qt::DisplayRole) {
        // Works on a copy, so names_ keeps the unbroken name for the accessible role. A space is
        // swapped for a line break, leaving the length as it was: in "Variazione (min:s)" the one
        // at 10, in "Inizio crepuscolo civile" the last of two, at 17. A name of two words without
        // a unit stays on one line.
        QString name = names_[section];
        const qsizetype unit = name.indexOf(QStringLiteral(" ("));
        const qsizetype last = name.lastIndexOf(QLatin1Char(' '));
        if (unit > 0 && name.endsWith(QLatin1Char(')')))
            name[unit] = QLatin1Char('\n');
        else if (name.count(QLatin1Char(' ')) >= 2)
            name[last] = QLatin1Char('\n');
        return name;
    }
    if (role == Qt::AccessibleTextRole) return names_[section];
    return {};
}

}  // namespace solmira
