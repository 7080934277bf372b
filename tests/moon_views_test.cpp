// SPDX-License-Identifier: GPL-3.0-or-later
// The Moon's month page: the lit shape of each day's Moon, and the page drawn for a year, on
// screen and on paper.

#include "ui/pictures/moon_views.h"
#include "ui/pictures/moon_drawing.h"

#include <QImage>
#include <QPainter>
#include <QTest>

#include <cmath>

namespace {

constexpr int kSide = 400;  // the disc's diameter in pixels

struct LitPixels {
    int left = 0, right = 0;  // lit pixels on each half of the disc
};

// The lit shape filled black on white, counted half by half.
LitPixels lit_pixels(double illuminated, bool waxing)
{
    QImage image(kSide, kSide, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        p.drawPath(solmira::moon_lit_shape(QRectF(0, 0, kSide, kSide), illuminated, waxing));
    }
    LitPixels lit;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            if (qGray(image.pixel(x, y)) < 128) ++(x < kSide / 2 ? lit.left : lit.right);
    return lit;
}

// Twelve months of 28 days, a principal phase on the first and the last.
std::vector<solmira::MoonDay> a_year()
{
    std::vector<solmira::MoonDay> days;
    for (int m = 1; m <= 12; ++m)
        for (int d = 1; d <= 28; ++d) {
            solmira::MoonDay day;
            day.date = {2026, m, d};
            day.illuminated = d / 28.0;
            day.waxing = d < 15;
            if (d == 1 || d == 28) day.phase = solmira::MoonPhaseTime{solmira::MoonPhase::full_moon, 0.0};
            day.phase_hours = 23.999;
            days.push_back(day);
        }
    return days;
}

QImage white_image(const QSize& size, int dpi)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    const int dots_per_metre = static_cast<int>(std::lround(dpi / 0.0254));
    image.setDotsPerMeterX(dots_per_metre);
    image.setDotsPerMeterY(dots_per_metre);
    return image;
}

bool blank(const QImage& image, const QRect& area)
{
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = area.left(); x <= area.right(); ++x)
            if (line[x] != qRgb(255, 255, 255)) return false;
    }
    return true;
}

}  // namespace

class MoonViewsTest : public QObject {
    Q_OBJECT
private slots:
    void lit_side_and_area_data()
    {
        QTest::addColumn<double>("illuminated");
        QTest::addColumn<bool>("waxing");
        QTest::newRow("new moon") << 0.0 << true;
        QTest::newRow("waxing crescent") << 0.2 << true;
        QTest::newRow("first quarter") << 0.5 << true;
        QTest::newRow("waxing gibbous") << 0.8 << true;
        QTest::newRow("full moon") << 1.0 << true;
        QTest::newRow("waning gibbous") << 0.8 << false;
        QTest::newRow("last quarter") << 0.5 << false;
        QTest::newRow("waning crescent") << 0.2 << false;
        QTest::newRow("a thin crescent") << 0.02 << true;
    }
    void lit_side_and_area()
    {
        // Seen from Italy the waxing Moon is lit on the right, the waning on the left; the lit
        // area is the illuminated fraction of the disc.
        QFETCH(double, illuminated);
        QFETCH(bool, waxing);
        const LitPixels lit = lit_pixels(illuminated, waxing);
        const double disc = M_PI * kSide * kSide / 4.0;
        const double half = disc / 2.0;
        const int lit_side = waxing ? lit.right : lit.left;
        const int dark_side = waxing ? lit.left : lit.right;
        QVERIFY2(std::abs((lit.left + lit.right) / disc - illuminated) < 0.01,
                 qPrintable(QStringLiteral("%1 lit of %2").arg(lit.left + lit.right).arg(disc)));
        if (illuminated <= 0.5) {
            // A crescent or a quarter: nothing lit on the far half.
            QVERIFY2(dark_side < kSide, qPrintable(QString::number(dark_side)));  // the rim's antialiasing at most
        } else {
            // Gibbous or full: the near half wholly lit.
            QVERIFY2(std::abs(lit_side - half) / half < 0.01, qPrintable(QString::number(lit_side)));
        }
    }

    void month_page_is_drawn_for_any_month()
    {
        // A year with a principal phase in its first and last days: every month draws, and a
        // month with no days draws the empty page.
        const std::vector<solmira::MoonDay> days = a_year();
        solmira::MoonMonthView view;
        view.resize(120, 100);  // smaller than it asks: still drawn, the names narrowed
        view.set_days(days, QStringLiteral("Prova"));
        for (int m = 1; m <= 12; ++m) {
            view.set_month(m);
            QCOMPARE(view.month_days().size(), std::size_t(28));
            QVERIFY(!view.image(1.0).isNull());
        }
        QVERIFY(view.accessibleDescription().startsWith(QStringLiteral("Dicembre 2026: Luna piena il 1 alle 23:59")));
        view.set_days({}, QString());
        QVERIFY(view.month_days().empty());
        QVERIFY(!view.image(1.0).isNull());
    }

    void month_pages_fit_the_page_data()
    {
        QTest::addColumn<QSize>("page");
        QTest::addColumn<int>("per_page");
        QTest::newRow("upright A4 at 300 dpi") << QSize(2197, 3130) << 2;
        QTest::newRow("A4 on its side") << QSize(3224, 2103) << 1;
        QTest::newRow("a square page") << QSize(1000, 1000) << 1;
        QTest::newRow("a tall strip") << QSize(400, 1320) << 5;
        QTest::newRow("no page") << QSize(0, 0) << 1;
    }
    void month_pages_fit_the_page()
    {
        // As many whole months a page as keep their shape, the last page's rest left blank.
        QFETCH(QSize, page);
        QFETCH(int, per_page);
        const solmira::FollowingPages pages = solmira::moon_month_pages(a_year(), QStringLiteral("Prova"), page);
        QCOMPARE(pages.count, (12 + per_page - 1) / per_page);
        if (page.isEmpty()) return;
        QImage last = white_image(page, 300);
        {
            QPainter p(&last);
            pages.paint(p, QRect(QPoint(0, 0), page), pages.count - 1);
        }
        const int months_on_last = 12 - (pages.count - 1) * per_page;
        const int slot = page.height() / per_page;
        for (int i = 0; i < per_page; ++i)
            QCOMPARE(blank(last, QRect(0, i * slot + 1, page.width(), slot - 2)), i >= months_on_last);
    }

    void paper_is_black_and_white_at_any_resolution_data()
    {
        QTest::addColumn<int>("dpi");
        QTest::newRow("96 dpi") << 96;
        QTest::newRow("300 dpi") << 300;
        QTest::newRow("1200 dpi") << 1200;
    }
    void paper_is_black_and_white_at_any_resolution()
    {
        // January 2026 begins on a Thursday: Monday to Wednesday of its first week are empty cells.
        QFETCH(int, dpi);
        std::vector<solmira::MoonDay> january = a_year();
        january.resize(28);
        const QSize size(static_cast<int>(70 / 25.4 * dpi), static_cast<int>(50 / 25.4 * dpi));
        QImage page = white_image(size, dpi);
        {
            QPainter p(&page);
            solmira::draw_moon_month(p, QRectF(QPointF(0, 0), QSizeF(size)), january, QStringLiteral("Prova"),
                                     solmira::MoonInk::paper);
        }
        // Greys only where black meets white: no colour, no tint.
        for (int y = 0; y < size.height(); ++y) {
            const QRgb* line = reinterpret_cast<const QRgb*>(page.constScanLine(y));
            for (int x = 0; x < size.width(); ++x)
                if (qRed(line[x]) != qGreen(line[x]) || qGreen(line[x]) != qBlue(line[x]))
                    QFAIL(qPrintable(QStringLiteral("a tint at %1,%2").arg(x).arg(y)));
        }
        // Down through Wednesday's empty cell, clear of the headings: its top line black and as
        // thick on paper at any resolution (0.4 pt), the cell white.
        const double unit = std::max(9.0, std::min(size.width() / 56.0, size.height() / 44.0));
        const int x = static_cast<int>(unit + 2.1 * (size.width() - 2 * unit) / 7.0);
        int y = 0;
        while (y < size.height() && qGray(page.pixel(x, y)) > 127) ++y;
        const int top = y;
        while (y < size.height() && qGray(page.pixel(x, y)) <= 127) ++y;
        const double thickness = y - top;
        const double expected = std::max(1.0, 0.4 / 72.0 * dpi);
        QVERIFY2(std::abs(thickness - expected) <= 1.0, qPrintable(QString::number(thickness)));
        QCOMPARE(page.pixel(x, y + static_cast<int>(2 * unit)), qRgb(255, 255, 255));
    }
};

QTEST_MAIN(MoonViewsTest)
#include "moon_views_test.moc"
