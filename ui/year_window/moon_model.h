// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Moon's year as a Qt table model: one row a day, the columns of the Moon's aligned text.

#include "almanac/moon_text.h"
#include "sky/moon.h"

#include <QAbstractTableModel>
#include <QStringList>

#include <vector>

namespace solmira {

class MoonModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit MoonModel(QObject* parent);
    void set_days(std::vector<MoonDay> days, bool clock_time);
    const std::vector<MoonDay>& days() const { return days_; }
    bool clock_time() const { return clock_time_; }
    const QStringList& row_texts(int row) const { return cells_[static_cast<std::size_t>(row)]; }
    // A column's name on one line ("Sorge la luna").
    QString column_name(int column) const;
    // A column's header as the clipboard has it, with the basis of its times.
    QString column_header(int column) const;
    int row_of(const CalendarDate& date) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    std::vector<MoonDay> days_;
    bool clock_time_ = false;
    std::vector<MoonColumn> columns_ = moon_columns();  // the days' own: over a horizon, two more
    std::vector<QStringList> cells_;                    // made once: the view asks for each cell many times over
};

}  // namespace solmira
