// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The year's almanac on paper, the Sun's or the Moon's: pages laid out by measuring the texts on
// the device that will print them, and painted without a window, for the PDF and the printer alike.

#include "ui/following_pages.h"
#include "ui/year_window/almanac_model.h"
#include "ui/year_window/moon_model.h"

#include <QFont>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QPagedPaintDevice;
class QPainter;

namespace solmira {

// A year's table as its pages take it, from the Sun's model or the Moon's: one row a day, in order.
struct PagedTable {
    QStringList names;              // each column's heading on one line
    std::vector<QStringList> rows;  // each row's texts as the window shows them
    std::vector<int> months;        // each row's month
    std::vector<bool> bold;         // the rows in bold
};

// The Sun's days, the clocks' change days in bold.
PagedTable paged_table(const AlmanacModel& model);
// The Moon's days, in bold on a principal phase's day and on the clocks' change days as sun (the
// Sun's days of the same year and basis) has them.
PagedTable paged_table(const MoonModel& model, const std::vector<AlmanacDay>& sun);

// Months as the pages take them: never split, as many whole months as a page holds. months: each
// row's.
std::vector<std::vector<int>> pages_of_months(const std::vector<int>& months, int rows_per_page);

// Where everything goes on a page, in device pixels from the top left corner of the page's
// printable area. The same for every page but the months it holds.
struct AlmanacPageLayout {
    QRect area;               // the printable area
    QFont title, body, bold;  // heading line, rows and the basis line, rows of a change day
    QFont column_heading;
    int line = 0;  // a row's height
    QRect title_rect, basis_rect;
    std::vector<QRect> columns;           // each column's span, at y 0 and one line high
    std::vector<QRect> heading_rects;     // each column's heading
    int heading_flags = 0;                // how the headings are drawn in their rects
    int rule_y = 0;                       // the line under the headings
    int rows_top = 0;                     // the first row's top
    QRect footer_rect;                    // the page number
    std::vector<std::vector<int>> pages;  // the months of each page

    QRect cell(int column, int y) const { return columns[static_cast<std::size_t>(column)].translated(0, y); }
};

// Lays the table's days out for device's page (its size, margins and resolution as they are),
// under heading (two lines: the comune, then the basis), in the family of base. Texts are
// measured on device: headings wrap at their blanks, and the type shrinks where the page is too
// narrow for it.
AlmanacPageLayout lay_out_almanac_pages(QPagedPaintDevice& device, const PagedTable& table, const QString& heading,
                                        const QFont& base);

// Below this the rows of a year are hard to read on paper.
constexpr double kReadablePoints = 6.0;

// Gives device the PDF's page: A4 with 12 mm margins, upright, or on its side when the rows
// would need type smaller than kReadablePoints across an upright page.
void set_readable_a4_page(QPagedPaintDevice& device, const PagedTable& table, const QString& heading,
                          const QFont& base);

// Paints the pages so laid out, then the following ones; false when the device could not be
// painted on.
bool paint_almanac_pages(QPagedPaintDevice& device, const PagedTable& table, const QString& heading, const QFont& base,
                         const FollowingPages& following = {});

}  // namespace solmira
