// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/year_window/almanac_pages.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace solmira {
namespace {

constexpr double kBodyPoints = 7.0;  // readable at 100 %
// Smaller type on a page too narrow for the rows: small print rather than cut texts.
constexpr double kSmallestPoints = 0.5;
constexpr int kMostHeadingLines = 3;

int ceil_pixels(double v) { return static_cast<int>(std::ceil(v)); }

QFont sized(const QFont& base, double points, bool bold)
{
    QFont f = base;
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

// The widest word of text: a heading's column must hold it on a line of its own.
double widest_word(const QFontMetricsF& m, const QString& text)
{
    double widest = 0;
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        widest = std::max(widest, m.horizontalAdvance(word));
    return widest;
}

}  // namespace

PagedTable paged_table(const AlmanacModel& model)
{
    PagedTable t;
    for (int c = 0; c < model.columnCount(); ++c) t.names.append(model.column_name(c));
    for (std::size_t i = 0; i < model.days().size(); ++i) {
        t.rows.push_back(model.row_texts(static_cast<int>(i)));
        t.months.push_back(model.days()[i].date.month);
        t.bold.push_back(model.days()[i].clock_change);
    }
    return t;
}

PagedTable paged_table(const MoonModel& model, const std::vector<AlmanacDay>& sun)
{
    std::vector<CalendarDate> changes;
    for (const AlmanacDay& s : sun)
        if (s.clock_change) changes.push_back(s.date);
    PagedTable t;
    for (int c = 0; c < model.columnCount(); ++c) t.names.append(model.column_name(c));
    for (std::size_t i = 0; i < model.days().size(); ++i) {
        const MoonDay& d = model.days()[i];
        const bool change = std::find(changes.begin(), changes.end(), d.date) != changes.end();
        t.rows.push_back(model.row_texts(static_cast<int>(i)));
        t.months.push_back(d.date.month);
        t.bold.push_back(d.phase.has_value() || change);
    }
    return t;
}

std::vector<std::vector<int>> pages_of_months(const std::vector<int>& months, int rows_per_page)
{
    std::vector<std::vector<int>> pages(1);
    int used = 0;
    for (int month = 1; month <= 12; ++month) {
        const int rows = static_cast<int>(std::count(months.begin(), months.end(), month));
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

AlmanacPageLayout lay_out_almanac_pages(QPagedPaintDevice& device, const PagedTable& table, const QString& heading,
                                        const QFont& base)
{
    AlmanacPageLayout l;
    l.area = QRect(QPoint(0, 0), device.pageLayout().paintRectPixels(device.logicalDpiX()).size());
    const int columns = static_cast<int>(table.names.size());

    // The natural width of each column at a size: its widest cell (in bold, as on a change day)
    // or its heading's widest word, and a gap of half an em on either side.
    auto natural_widths = [&](double points) {
        const QFontMetricsF cells(sized(base, points, true), &device);
        std::vector<double> widths(static_cast<std::size_t>(columns));
        for (int c = 0; c < columns; ++c) {
            double w = widest_word(cells, table.names.value(c));
            for (const QStringList& row : table.rows) w = std::max(w, cells.horizontalAdvance(row.value(c)));
            widths[static_cast<std::size_t>(c)] = w + cells.averageCharWidth() + 2;
        }
        return widths;
    };
    double points = kBodyPoints;
    std::vector<double> widths = natural_widths(points);
    while (std::accumulate(widths.begin(), widths.end(), 0.0) > l.area.width() && points > kSmallestPoints) {
        points -= 0.25;
        widths = natural_widths(points);
    }
    l.body = sized(base, points, false);
    l.bold = sized(base, points, true);
    l.column_heading = l.bold;
    l.title = sized(base, points * 9.0 / 7.0, true);

    // The page's width shared out: what the columns need, and the rest in equal parts.
    const double need = std::accumulate(widths.begin(), widths.end(), 0.0);
    const double extra = columns > 0 ? std::max(0.0, l.area.width() - need) / columns : 0.0;
    double x = 0;
    const QFontMetricsF body(l.body, &device);
    l.line = ceil_pixels(body.height() * 1.1);
    for (int c = 0; c < columns; ++c) {
        const int left = static_cast<int>(std::floor(x));
        x += widths[static_cast<std::size_t>(c)] + extra;
        const int right = std::min(l.area.width(), static_cast<int>(std::floor(x)));
        l.columns.emplace_back(left, 0, right - left, l.line);
    }

    // The heading may wrap on a narrow page.
    const int wrap = Qt::AlignLeft | Qt::TextWordWrap;
    const QStringList lines = heading.split(QLatin1Char('\n'));
    const QFontMetrics title(l.title, &device);
    const QFontMetrics plain(l.body, &device);
    l.title_rect =
        QRect(0, 0, l.area.width(), title.boundingRect(QRect(0, 0, l.area.width(), 0), wrap, lines.value(0)).height());
    l.basis_rect = QRect(0, l.title_rect.bottom() + 1, l.area.width(),
                         plain.boundingRect(QRect(0, 0, l.area.width(), 0), wrap, lines.value(1)).height());

    // Column headings at their blanks, all bottom-aligned on the rule; a heading that would need
    // more lines than it may have shrinks all of them.
    l.heading_flags = Qt::AlignHCenter | Qt::AlignBottom | Qt::TextWordWrap;
    int heading_height = 0;
    for (double heading_points = points; heading_points >= kSmallestPoints; heading_points -= 0.25) {
        l.column_heading = sized(base, heading_points, true);
        const QFontMetrics m(l.column_heading, &device);
        heading_height = 0;
        bool fits = true;
        for (int c = 0; c < columns; ++c) {
            const QRect r = m.boundingRect(QRect(0, 0, l.columns[static_cast<std::size_t>(c)].width(), 0),
                                           l.heading_flags, table.names.value(c));
            fits = fits && r.width() <= l.columns[static_cast<std::size_t>(c)].width() &&
                   r.height() <= m.lineSpacing() * kMostHeadingLines;
            heading_height = std::max(heading_height, r.height());
        }
        if (fits) break;
    }
    const int headings_top = l.basis_rect.bottom() + 1 + l.line / 2;
    for (const QRect& column : l.columns)
        l.heading_rects.emplace_back(column.left(), headings_top, column.width(), heading_height);
    l.rule_y = headings_top + heading_height + l.line / 4;
    l.rows_top = l.rule_y + l.line / 2;
    l.footer_rect = QRect(0, l.area.height() - l.line, l.area.width(), l.line);
    // Rows down to a line above the page number.
    const int rows_per_page = std::max(1, (l.footer_rect.top() - l.line - l.rows_top) / l.line);
    l.pages = pages_of_months(table.months, rows_per_page);
    return l;
}

void set_readable_a4_page(QPagedPaintDevice& device, const PagedTable& table, const QString& heading, const QFont& base)
{
    const QMarginsF margins(12, 12, 12, 12);
    device.setPageLayout(
        QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, margins, QPageLayout::Millimeter));
    if (lay_out_almanac_pages(device, table, heading, base).body.pointSizeF() >= kReadablePoints) return;
    // A page on its side is half as wide again: a year's many columns stay readable there, a
    // month a page.
    device.setPageLayout(
        QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, margins, QPageLayout::Millimeter));
}

bool paint_almanac_pages(QPagedPaintDevice& device, const PagedTable& table, const QString& heading, const QFont& base,
                         const FollowingPages& following)
{
    // The heading on every page, whole months only, page numbers. What is printed is what the
    // window shows.
    const AlmanacPageLayout l = lay_out_almanac_pages(device, table, heading, base);
    QPainter p;
    if (!p.begin(&device)) return false;
    const QStringList lines = heading.split(QLatin1Char('\n'));
    const int columns = static_cast<int>(table.names.size());
    const int total = static_cast<int>(l.pages.size()) + following.count;
    for (std::size_t page = 0; page < l.pages.size(); ++page) {
        if (page > 0 && !device.newPage()) return false;
        p.setFont(l.title);
        p.drawText(l.title_rect, Qt::AlignLeft | Qt::TextWordWrap, lines.value(0));
        p.setFont(l.body);
        p.drawText(l.basis_rect, Qt::AlignLeft | Qt::TextWordWrap, lines.value(1));
        p.setFont(l.column_heading);
        for (int c = 0; c < columns; ++c)
            p.drawText(l.heading_rects[static_cast<std::size_t>(c)], l.heading_flags, table.names.value(c));
        p.drawLine(0, l.rule_y, l.area.width(), l.rule_y);
        int y = l.rows_top;
        for (const int month : l.pages[page]) {
            for (std::size_t i = 0; i < table.rows.size(); ++i) {
                if (table.months[i] != month) continue;
                p.setFont(table.bold[i] ? l.bold : l.body);
                const QStringList& texts = table.rows[i];
                for (int c = 0; c < columns; ++c) p.drawText(l.cell(c, y), Qt::AlignCenter, texts.value(c));
                y += l.line;
            }
            y += l.line;  // a gap between months
        }
        p.setFont(l.body);
        p.drawText(l.footer_rect, Qt::AlignHCenter, QStringLiteral("Pagina %1 di %2").arg(page + 1).arg(total));
    }
    for (int i = 0; i < following.count; ++i) {
        if (!device.newPage()) return false;
        following.paint(p, QRect(0, 0, l.area.width(), l.footer_rect.top() - l.line), i);
        p.setFont(l.body);
        p.setPen(Qt::black);
        p.drawText(l.footer_rect, Qt::AlignHCenter,
                   QStringLiteral("Pagina %1 di %2").arg(static_cast<int>(l.pages.size()) + i + 1).arg(total));
    }
    return p.end();
}

}  // namespace solmira
