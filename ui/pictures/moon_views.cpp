// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/pictures/moon_views.h"

#include "almanac/moon_text.h"
#include "catalogue/text_conversion.h"
#include "ui/pictures/moon_drawing.h"
#include "ui/pictures/sky_views.h"

#include <QKeyEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace solmira {

// Turns lists of Moon days into a spoken description, printed pages and an interactive widget of
// one month. The widget keeps the days it was given and a month number; what it paints, exports or
// describes is filtered from these by month_days at the moment of use. New days or a new month
// renew the accessible description and ask for a repaint, and a new month is also signalled.
// Screen, image and paper share draw_moon_month.
QString moon_month_description(const std::vector<MoonDay>& month)
{
    if (month.empty()) return {};
    QString text = month_title(month.front().date.year, month.front().date.month);
    text[0] = text[0].toUpper();
    QStringList phases;
    for (const MoonDay& d : month)
        if (d.phase)
            phases.append(QStringLiteral("%1 il %2 alle %3")
                              .arg(qt_text(moon_phase_name(d.phase->phase)))
                              .arg(d.date.day)
                              .arg(qt_text(moon_time_text(d.phase_hours))));
    // A month in which no day carries a phase is described by its title alone, without a dangling
    // colon.
    return phases.isEmpty() ? text : text + QStringLiteral(": ") + phases.join(QStringLiteral(", "));
}

FollowingPages moon_month_pages(const std::vector<MoonDay>& days, const QString& caption, const QSize& page)
{
    std::vector<std::vector<MoonDay>> months;
    for (const MoonDay& d : days) {
        // Days must come in date order: a group is closed as soon as the month changes. The
        // emptiness test has to stand first, because back() on an empty vector is undefined.
        if (months.empty() || months.back().front().date.month != d.date.month) months.emplace_back();
        months.back().push_back(d);
    }
    // A month less tall than this for its width would squash its weeks; the view's own shape is a
    // little taller.
    constexpr double kLeastHeightPerWidth = 0.65;
    // A page of 700 by 1000 gives 1000 / 455 = 2.19, so two months; on its side, 700 / 650 = 1.07,
    // so one. The max keeps one month even on a very flat page.
    const int per_page =
        page.width() > 0 ? std::max(1, static_cast<int>(page.height() / (page.width() * kLeastHeightPerWidth))) : 1;
    FollowingPages pages;
    // Rounded up, so a half-filled last page counts: 11 months at two a page make (11 + 1) / 2 = 6
    // pages. No days make no pages.
    pages.count = (static_cast<int>(months.size()) + per_page - 1) / per_page;
    // Copies: the pages may be painted after the view has moved on.
    pages.paint = [months, caption, per_page](QPainter& painter, const QRect& area, int index) {
        // Divided by per_page and not by the months left, so a lone month on the last page keeps
        // the size of the others.
        const double height = static_cast<double>(area.height()) / per_page;
        for (int i = 0; i < per_page; ++i) {
            const std::size_t m = static_cast<std::size_t>(index * per_page + i);
            if (m >= months.size()) break;
            draw_moon_month(painter, QRectF(area.left(), area.top() + i * height, area.width(), height), months[m],
                            caption, MoonInk::paper);
        }
    };
    return pages;
}

MoonMonthView::MoonMonthView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("img_mese_luna"));
    setAccessibleName(QStringLiteral("Mese della luna"));
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(false);
}

void MoonMonthView::set_days(std::vector<MoonDay> days, const QString& caption)
{
    days_ = std::move(days);
    caption_ = caption;
    describe();
    update();
}

void MoonMonthView::set_month(int month)
{
    month = std::clamp(month, 1, 12);
    // Left in January asks for 0, which is clamped to 1 and ends here without a signal. This also
    // stops a listener that sets the same month back from looping.
    if (month == month_) return;
    month_ = month;
    describe();
    update();
    emit month_changed(month_);
}

std::vector<MoonDay> MoonMonthView::month_days() const
{
    std::vector<MoonDay> out;
    // Only the month number is compared, so days_ must hold a single year.
    std::copy_if(days_.begin(), days_.end(), std::back_inserter(out),
                 [this](const MoonDay& d) { return d.date.month == month_; });
    return out;
}

void MoonMonthView::describe() { setAccessibleDescription(moon_month_description(month_days())); }

QImage MoonMonthView::image(qreal scale) const
{
    QImage image = picture_canvas(size(), scale);
    QPainter p(&image);
    // A painter on an image does not take up the widget's font, so it is set here to match the
    // text on screen.
    p.setFont(font());
    draw_moon_month(p, QRectF(QPointF(0, 0), QSizeF(size())), month_days(), caption_);
    return image;
}

bool MoonMonthView::save_image(const QString& path, QString* error) const { return save_png(image(), path, error); }

void MoonMonthView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    draw_moon_month(p, QRectF(rect()), month_days(), caption_);
    if (hasFocus()) {
        // Where the keys go: a dotted frame, which reads without colour.
        p.setPen(QPen(Qt::black, 1.0, Qt::DotLine));
        // A pen one wide draws the right and bottom lines one pixel beyond the rectangle, hence 2
        // taken off there against 1 at the left and top.
        p.drawRect(rect().adjusted(1, 1, -2, -2));
    }
}

void MoonMonthView::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
        case Qt::Key_Left:
        case Qt::Key_PageUp:
            set_month(month_ - 1);
            break;
        case Qt::Key_Right:
        case Qt::Key_PageDown:
            set_month(month_ + 1);
            break;
        case Qt::Key_Home:
            set_month(1);
            break;
        case Qt::Key_End:
            set_month(12);
            break;
        default:
            // Keys not used here go to the base class, and the return skips accept so that a
            // parent may still handle them.
            QWidget::keyPressEvent(event);
            return;
    }
    event->accept();
}

}  // namespace solmira
