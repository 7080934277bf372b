// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/almanac_pages.h"

#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>

namespace solmira {

// Months as the pages take them: never split, as many whole months as a page holds.
std::vector<std::vector<int>> pages_of_months(const std::vector<AlmanacDay>& days, int rows_per_page)
{
    // Starting with one empty page gives back() something to fill and means the result has at
    // least one page, even for an empty list of days.
    std::vector<std::vector<int>> pages(1);
    int used = 0;
    // With 70 rows a page, January takes 31 + 1 = 32 and a February of 28 days brings it to 61;
    // March would need 93, so it opens page two. A month longer than a page still gets placed,
    // because a page with nothing on it is never passed over.
    for (int month = 1; month <= 12; ++month) {
        const int rows = static_cast<int>(std::count_if(days.begin(), days.end(),
                                                        [month](const AlmanacDay& d) { return d.date.month == month; }));
        // One more row for the month's gap.
        if (used > 0 && used + rows + 1 > rows_per_page) {
            pages.emplace_back();
            used = 0;
        }
        pages.back().push_back(month);
        used += rows + 1;
    }
    return pages;
}

void paint_almanac_pages(QPagedPaintDevice& device, int dpi, const AlmanacModel& model, const QString& heading_text,
                         const QFont& base)
{
    // A4, the heading on every page, whole months only, page numbers; rows at 7 pt, readable at
    // 100 %. What is printed is what the window shows.
    device.setPageSize(QPageSize(QPageSize::A4));
    // Size and margins are set before the painter starts, so that they already hold for the first
    // page.
    device.setPageMargins(QMarginsF(12, 12, 12, 12), QPageLayout::Millimeter);
    QPainter p(&device);
    // The painter's origin is the corner inside the margins, so only the size of the printable
    // area is kept.
    const QRect area(QPoint(0, 0), device.pageLayout().paintRectPixels(dpi).size());
    QFont body = base;
    body.setPointSizeF(7.0);
    QFont title = body;
    title.setPointSizeF(9.0);
    title.setBold(true);
    QFont bold = body;
    bold.setBold(true);
    // Measured against the device, so the height is in its own pixels; a tenth is added as
    // leading, 20 giving 22.
    const int line = QFontMetrics(body, &device).height() * 11 / 10;
    const int title_line = QFontMetrics(title, &device).height();
    const QStringList heading = heading_text.split(QLatin1Char('\n'));
    // Matches the steps of y below: two title lines, then half a line, two lines of column names
    // and another half line. Change them together, or the rows will run into the footer.
    const int header_height = title_line * 2 + line * 3;
    const int footer_height = line * 2;
    const int rows_per_page = (area.height() - header_height - footer_height) / line;
    const auto pages = pages_of_months(model.days(), rows_per_page);

    const int columns = model.columnCount();
    // The date column twice as wide as the others.
    const int unit = area.width() / (columns + 1);
    auto column_rect = [&](int c, int y) {
        const int x = c == 0 ? 0 : unit * (c + 1);
        return QRect(x, y, c == 0 ? unit * 2 : unit, line);
    };
    for (std::size_t page = 0; page < pages.size(); ++page) {
        // The painter has already opened the first page.
        if (page > 0) device.newPage();
        int y = 0;
        p.setFont(title);
        p.drawText(QRect(0, y, area.width(), title_line), Qt::AlignLeft, heading.value(0));
        y += title_line;
        p.setFont(body);
        p.drawText(QRect(0, y, area.width(), title_line), Qt::AlignLeft, heading.value(1));
        y += title_line + line / 2;
        p.setFont(bold);
        for (int c = 0; c < columns; ++c) {
            QRect r = column_rect(c, y);
            // Two lines high because a heading may hold a line break; bottom alignment keeps the
            // one-line names next to the rule.
            r.setHeight(line * 2);
            p.drawText(r, Qt::AlignHCenter | Qt::AlignBottom,
                       model.headerData(c, Qt::Horizontal).toString());
        }
        y += line * 2;
        p.drawLine(0, y, area.width(), y);
        y += line / 2;
        for (const int month : pages[page]) {
            for (std::size_t i = 0; i < model.days().size(); ++i) {
                const AlmanacDay& d = model.days()[i];
                if (d.date.month != month) continue;
                p.setFont(d.clock_change ? bold : body);
                // The index in days() is also the row in the model, so day and texts belong
                // together.
                const QStringList& texts = model.row_texts(static_cast<int>(i));
                for (int c = 0; c < columns; ++c) p.drawText(column_rect(c, y), Qt::AlignCenter, texts.value(c));
                y += line;
            }
            y += line;  // a gap between months
        }
        p.setFont(body);
        p.drawText(QRect(0, area.height() - line, area.width(), line), Qt::AlignHCenter,
                   QStringLiteral("Pagina %1 di %2").arg(page + 1).arg(pages.size()));
    }
}

}  // namespace solmira
