// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/almanac_model.h"

#include "engine/almanac_text.h"
#include "ui/text_conversion.h"

#include <QFont>

namespace solmira {

// Turns a list of almanac days into ready-made texts and serves them to Qt views as a read-only
// table. set_days does the formatting once, for headings and cells together, and data() then only
// looks texts up by row and column. The days and their texts stay in step, one row for each day,
// and the page painter reads both.
AlmanacModel::AlmanacModel(QObject* parent) : QAbstractTableModel(parent) {}

void AlmanacModel::set_days(std::vector<AlmanacDay> days, bool clock_time)
{
    // Everything up to endResetModel changes under the reset, so attached views drop their old
    // indexes and do not read half-built rows.
    beginResetModel();
    days_ = std::move(days);
    // Must be set before the headings are built: basis() reads it.
    clock_time_ = clock_time;
    headers_.clear();
    // The basis is in the heading; the columns keep their short names.
    for (const std::string& column : almanac_columns(program_text(basis()), clock_time_)) {
        QString name = qt_text(column);
        // A heading without " (" stays whole: indexOf gives -1, and left(-1) returns the full
        // string.
        name = name.left(name.indexOf(QStringLiteral(" (")));
        headers_.append(name.replace(QStringLiteral(" civile"), QStringLiteral("\ncivile")));
    }
    cells_.clear();
    cells_.reserve(days_.size());
    for (const AlmanacDay& d : days_) {
        QStringList& row = cells_.emplace_back();
        for (const std::string& field : almanac_fields(d, clock_time_)) row.append(qt_text(field));
    }
    endResetModel();
}

QString AlmanacModel::basis() const
{
    return qt_text(almanac_basis(clock_time_));
}

int AlmanacModel::rowCount(const QModelIndex& parent) const
{
    // A table's cells have no children, so a valid parent gets no rows.
    return parent.isValid() ? 0 : static_cast<int>(days_.size());
}

int AlmanacModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(headers_.size());
}

QVariant AlmanacModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const AlmanacDay& d = days_[static_cast<std::size_t>(index.row())];
    // value() gives an empty text for a column beyond the row's fields.
    if (role == Qt::DisplayRole) return row_texts(index.row()).value(index.column());
    if (role == Qt::TextAlignmentRole) return int(Qt::AlignCenter);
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
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 || section >= headers_.size())
        return {};
    return headers_[section];
}

}  // namespace solmira
