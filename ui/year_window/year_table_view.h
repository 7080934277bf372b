// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The year's table as a view that measures its columns from the texts it holds, and keeps its
// first column (the date) in view when scrolled sideways.

#include <QStringList>
#include <QTableView>

#include <functional>
#include <vector>

namespace solmira {

class YearTableView : public QTableView {
public:
    explicit YearTableView(QWidget* parent);

    void setModel(QAbstractItemModel* model) override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    // The first column again, over the left edge of the rows: the same model, selection and rows.
    QTableView* first_column() const { return first_; }

    // Each column's width for its header and cells, as resizeColumnsToContents would make it,
    // measured on a column's few widest texts instead of all its 366: the texts of a column have
    // one shape ("06:34"), so their widths differ by a few characters' at most.
    std::vector<int> content_widths() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void place_first_column();
    void show_only_the_first_column();
    QTableView* first_ = nullptr;
};

// The rows selected in view as tab-separated lines under the header, as Ctrl+C copies them; row
// gives a row's texts.
QString selected_rows_text(const QTableView& view, const QStringList& header,
                           const std::function<const QStringList&(int)>& row);

}  // namespace solmira
