// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The year's almanac as a Qt table model: one row a day, the columns of the almanac's text.

#include "almanac/almanac_text.h"
#include "almanac/year_table.h"

#include <QAbstractTableModel>
#include <QStringList>

#include <vector>

namespace solmira {

class AlmanacModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit AlmanacModel(QObject* parent);
    void set_days(std::vector<AlmanacDay> days, bool clock_time);
    const std::vector<AlmanacDay>& days() const { return days_; }
    bool clock_time() const { return clock_time_; }
    // The days were made with a horizon: the direct sun's columns are shown.
    bool direct_sun() const { return direct_sun_; }
    QString basis() const;
    // Some time shown is past midnight, marked as the next day's.
    bool next_days() const { return next_days_; }
    // A row's texts as the table shows them.
    const QStringList& row_texts(int row) const { return cells_[static_cast<std::size_t>(row)]; }
    // A column's short name on one line ("Inizio crepuscolo civile").
    QString column_name(int column) const { return names_.value(column); }
    // A column's header as files and the clipboard have it, with its unit or basis.
    QString column_header(int column) const;
    // The engine's column shown at column, nullptr outside.
    const AlmanacColumn* column(int column) const;
    // The row of date, -1 when the days hold none.
    int row_of(const CalendarDate& date) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    std::vector<AlmanacDay> days_;
    bool clock_time_ = false;
    bool direct_sun_ = false;
    bool next_days_ = false;
    // Made once when the days are set: the view asks for each cell many times over.
    std::vector<const AlmanacColumn*> columns_;
    QStringList names_;
    std::vector<QStringList> cells_;
};

}  // namespace solmira
