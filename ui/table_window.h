// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The year's almanac of one comune in a window of its own: a table over the engine's year, in
// standard time or in the time Italy's clocks showed (remembered between runs), copied with
// Ctrl+C, written as CSV or PDF, printed.

#include "data/module1.h"
#include "engine/clock_offsets.h"
#include "engine/year_table.h"
#include "ui/almanac_model.h"
#include "ui/message_box.h"

#include <QDate>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QComboBox;
class QIODevice;
class QLabel;
class QPagedPaintDevice;
class QTableView;

namespace solmira {

class TableWindow : public QWidget {
    Q_OBJECT
public:
    TableWindow(const Module1& module, MessagePresenter presenter, QWidget* parent);

    // Shows the year of entry, a commune at place, replacing what the window showed.
    void show_year(const QString& entry, const DatiPaese& place, int year, QDate today);

    // Writes the table, whole or not at all; false (and a message) on failure.
    bool write_csv(const QString& path);
    bool write_pdf(const QString& path);
    // The selected rows as tab-separated text with the header, as Ctrl+C copies them.
    QString selected_text() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void rebuild();
    void print();
    void paint_pages(QPagedPaintDevice& device, int dpi);
    void offer_save(const QString& kind, bool (TableWindow::*write)(const QString&));
    bool save(const QString& path, const std::function<bool(QIODevice&)>& write);
    void refuse(const QString& path, const QString& why);
    QString heading_text() const;

    const Module1& module_;
    MessagePresenter presenter_;
    std::optional<ClockOffsets> clock_;
    QString entry_;
    DatiPaese place_;
    int year_ = 0;
    QDate today_;
    QLabel* heading_ = nullptr;
    QComboBox* basis_ = nullptr;
    QTableView* view_ = nullptr;
    AlmanacModel* model_ = nullptr;
};

}  // namespace solmira
