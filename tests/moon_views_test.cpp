// SPDX-License-Identifier: GPL-3.0-or-later
// The Moon's month page: the lit shape of each day's Moon, and the page drawn for a year.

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
};

QTEST_MAIN(MoonViewsTest)
#include "moon_views_test.moc"
