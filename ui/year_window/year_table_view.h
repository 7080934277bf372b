// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The year's table as a view that measures its columns from the texts it holds.

#include <QTableView>

#include <vector>

namespace solmira {

class YearTableView : public QTableView {
public:
    using QTableView::QTableView;

    // Each column's width for its header and cells, as resizeColumnsToContents would make it,
    // measured on a column's few widest texts instead of all its 366: the texts of a column have
    // one shape ("06:34"), so their widths differ by a few characters' at most.
    std::vector<int> content_widths() const;
};

}  // namespace solmira
