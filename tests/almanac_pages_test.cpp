// SPDX-License-Identifier: GPL-3.0-or-later
// The year's pages laid out without a window, and files saved whole: headings and cells measured
// on the device that prints them, on pages of several sizes and resolutions.

#include "ui/year_window/almanac_pages.h"
#include "almanac/moon_text.h"
#include "almanac/year_table.h"
#include "data/loader.h"
#include "engine/clock_offsets.h"
#include "fake_resources.h"
#include "fake_toolkit.h"
#include "ui/italian.h"
#include "ui/year_window/file_saving.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QtTest>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#endif

using namespace solmira;

// Checks the almanac's printed pages by measurement: it builds a year's table, lays it out on an
// in-memory PDF device, then measures the headings, cells and page breaks again with the device's
// own font metrics. The tables come from one set of loaded data and one clock, filled before the
// first test and only read afterwards. Later tests need no table: they check how files are written
// whole, how a failed write is reported, and how file names and suffixes are formed. The Italian
// texts they expect depend on the translation that main installs before running them.
class AlmanacPagesTest : public QObject {
    Q_OBJECT
    Module1 module;
    // Empty until initTestCase reads ORE into it. table_of dereferences it without a check when
    // asked for clock time, so no such table can be built earlier.
    std::optional<ClockOffsets> clock;

    // A year's table as the pages take it: the Sun's, the Moon's, or the Moon's over mountains
    // (two more columns).
    PagedTable table_of(const QString& body, int year, bool clock_time)
    {
        const DatiPaese& place = module.tab_paesi[5000];
        const ClockOffsets* shown = clock_time ? &*clock : nullptr;
        AlmanacModel sun(nullptr);
        // The Sun's days are filled in for the Moon's tables too, because paged_table takes them
        // as its second argument there. Both models get the same offsets and the same clock_time
        // flag, so their rows agree on the time shown.
        sun.set_days(year_table(module, place, year, shown), clock_time);
        if (body == QLatin1String("sun")) return paged_table(sun);
        Horizon mountains;
        mountains.kind = HorizonKind::terrain;
        // One altitude a degree of azimuth, 8° all round. The reach below equals max_distance_m in
        // every direction, so no direction falls short of the full distance.
        mountains.altitude_deg.assign(360, 8.0f);
        mountains.reach_m.assign(360, 40000.0f);
        mountains.max_distance_m = 40000.0;
        MoonModel moon(nullptr);
        // Any body other than "sun" and "moon" gets the mountains, so a mistyped name in a data
        // row would silently test the nine-column table.
        moon.set_days(moon_table(place, year, shown, body == QLatin1String("moon") ? nullptr : &mountains), clock_time);
        return paged_table(moon, sun.days());
    }

private slots:
    // QtTest runs this once, before the first test function and its data. The tables need both the
    // module and the clock it fills.
    void initTestCase()
    {
        testing::FakeResources resources = testing::committed_resources();
        testing::FakeToolkit sink;
        carica_dati(module, sink, resources);
        clock.emplace(testing::read_committed("ORE"));
    }

    // The rows vary the space and the type separately. Upright A4 with 12 mm margins leaves 186 mm
    // of width, about 527 pixels at 72 dpi and 8787 at 1200, so rounding weighs very differently
    // at the two ends. Where full_size is false the type may shrink, but the text must still fit.
    void every_text_fits_its_place_data()
    {
        QTest::addColumn<QPageSize::PageSizeId>("paper");
        QTest::addColumn<QPageLayout::Orientation>("orientation");
        QTest::addColumn<double>("margin_mm");
        QTest::addColumn<int>("dpi");
        QTest::addColumn<bool>("clock_time");
        QTest::addColumn<int>("letter_spacing");  // percent: a wider face, as another system's
        // The rows readable: a page as wide as the PDF's widest. Narrower ones (a printer's
        // page, upright A4 for a year's many columns) may take smaller type.
        QTest::addColumn<bool>("full_size");
        QTest::addColumn<QString>("body");  // the Sun's table or the Moon's
        const QString sun = QStringLiteral("sun");
        QTest::newRow("A4 upright") << QPageSize::A4 << QPageLayout::Portrait << 12.0 << 300 << false << 100 << false
                                    << sun;
        QTest::newRow("A4, clock time") << QPageSize::A4 << QPageLayout::Portrait << 12.0 << 300 << true << 100 << false
                                        << sun;
        QTest::newRow("A4 at screen resolution")
            << QPageSize::A4 << QPageLayout::Portrait << 12.0 << 72 << true << 100 << false << sun;
        QTest::newRow("A4 at 96 dpi") << QPageSize::A4 << QPageLayout::Portrait << 12.0 << 96 << true << 100 << false
                                      << sun;
        QTest::newRow("A4 at 1200 dpi") << QPageSize::A4 << QPageLayout::Portrait << 12.0 << 1200 << true << 100
                                        << false << sun;
        QTest::newRow("A4 on its side, as the PDF")
            << QPageSize::A4 << QPageLayout::Landscape << 12.0 << 300 << false << 100 << true << sun;
        // Qt adds the percentage above 100 to each character's advance: at 140 a character 10
        // pixels wide takes 14. This stands in for a wider font without needing one installed.
        QTest::newRow("A4, a wide face") << QPageSize::A4 << QPageLayout::Portrait << 12.0 << 300 << true << 140
                                         << false << sun;
        QTest::newRow("Letter, wide margins")
            << QPageSize::Letter << QPageLayout::Portrait << 25.0 << 600 << true << 100 << false << sun;
        QTest::newRow("A4 landscape") << QPageSize::A4 << QPageLayout::Landscape << 12.0 << 300 << true << 100 << true
                                      << sun;
        QTest::newRow("A5") << QPageSize::A5 << QPageLayout::Portrait << 10.0 << 300 << true << 100 << false << sun;
        QTest::newRow("A6, a wide face") << QPageSize::A6 << QPageLayout::Portrait << 8.0 << 300 << true << 140 << false
                                         << sun;
        // The Moon's seven columns fit an upright A4 at full size; over mountains it has nine.
        QTest::newRow("the Moon, A4 upright")
            << QPageSize::A4 << QPageLayout::Portrait << 12.0 << 300 << false << 100 << true << QStringLiteral("moon");
        QTest::newRow("the Moon, clock time, a wide face at 1200 dpi")
            << QPageSize::A4 << QPageLayout::Portrait << 12.0 << 1200 << true << 140 << false << QStringLiteral("moon");
        QTest::newRow("the Moon over mountains, A4 upright")
            << QPageSize::A4 << QPageLayout::Portrait << 12.0 << 300 << true << 100 << false
            << QStringLiteral("moon over mountains");
        QTest::newRow("the Moon over mountains, A6") << QPageSize::A6 << QPageLayout::Portrait << 8.0 << 300 << true
                                                     << 100 << false << QStringLiteral("moon over mountains");
    }
    void every_text_fits_its_place()
    {
        QFETCH(QPageSize::PageSizeId, paper);
        QFETCH(QPageLayout::Orientation, orientation);
        QFETCH(double, margin_mm);
        QFETCH(int, dpi);
        QFETCH(bool, clock_time);
        QFETCH(int, letter_spacing);
        QFETCH(bool, full_size);
        QFETCH(QString, body);

        // 2024 is a leap year, so the table has 366 rows, as many as a year can have.
        const PagedTable table = table_of(body, 2024, clock_time);
        const int columns = static_cast<int>(table.names.size());
        // The buffer is declared before the writer and so destroyed after it; the writer may still
        // write to its device while it is being destroyed.
        QBuffer sink;
        sink.open(QIODevice::WriteOnly);
        QPdfWriter device(&sink);
        device.setResolution(dpi);
        device.setPageLayout(QPageLayout(QPageSize(paper), orientation,
                                         QMarginsF(margin_mm, margin_mm, margin_mm, margin_mm),
                                         QPageLayout::Millimeter));
        // A copy of the application's font, so the spacing set here does not leak into the other
        // tests.
        QFont base = QApplication::font();
        base.setLetterSpacing(QFont::PercentageSpacing, letter_spacing);
        // Two lines parted by a line break: the first is laid in title_rect, the second in
        // basis_rect, as the checks below expect. Both are long enough to have to wrap on narrow
        // pages.
        const QString heading = QString::fromUtf8(
            "Castelletto sopra Ticino, provincia NO – latitudine 45.7167 N, longitudine 8.6333 E – anno 2024\n"
            "Orari in ora dell'orologio (ora legale compresa)");
        const AlmanacPageLayout l = lay_out_almanac_pages(device, table, heading, base);

        QCOMPARE(l.area.size(), device.pageLayout().paintRectPixels(dpi).size());
        // QVERIFY2 returns from the function it stands in, here the lambda. A failure marks the
        // test as failed, yet the checks after the call still run and can report more.
        auto within = [&](const QRect& inner, const QRect& outer, const QString& what) {
            QVERIFY2(outer.contains(inner), qPrintable(QStringLiteral("%1: (%2,%3 %4x%5) outside (%6,%7 %8x%9)")
                                                           .arg(what)
                                                           .arg(inner.x())
                                                           .arg(inner.y())
                                                           .arg(inner.width())
                                                           .arg(inner.height())
                                                           .arg(outer.x())
                                                           .arg(outer.y())
                                                           .arg(outer.width())
                                                           .arg(outer.height())));
        };
        // The headings as the painter would set them, measured apart from the layout's own sums.
        const QFontMetrics heading_metrics(l.column_heading, &device);
        // Checked before the loop because the loop indexes heading_rects by column; a mismatch
        // ends the test here.
        QCOMPARE(static_cast<int>(l.heading_rects.size()), columns);
        for (int c = 0; c < columns; ++c) {
            const QRect& r = l.heading_rects[static_cast<std::size_t>(c)];
            const QString name = table.names[c];
            // Given a rectangle and flags, boundingRect returns the room the text needs, which can
            // be larger than the rectangle. Text that overflows therefore shows up as lying
            // outside r.
            within(heading_metrics.boundingRect(r, l.heading_flags, name), r, name);
            // Words are never broken: each one fits the column on a line of its own.
            for (const QString& word : name.split(QLatin1Char(' ')))
                QVERIFY2(heading_metrics.horizontalAdvance(word) <= r.width(), qPrintable(word));
            within(r, l.area, name);
            // QRect::bottom() is the last pixel row inside the rectangle, top + height - 1. A
            // heading at 100 with height 40 ends at 139, so a rule at 140 passes and one at 139
            // would cut through it.
            QVERIFY2(r.bottom() < l.rule_y, qPrintable(name));
        }
        if (full_size)
            QVERIFY2(l.body.pointSizeF() >= kReadablePoints, qPrintable(QString::number(l.body.pointSizeF())));
        const QStringList lines = heading.split(QLatin1Char('\n'));
        within(QFontMetrics(l.title, &device).boundingRect(l.title_rect, Qt::AlignLeft | Qt::TextWordWrap, lines[0]),
               l.title_rect, QStringLiteral("heading"));
        within(QFontMetrics(l.body, &device).boundingRect(l.basis_rect, Qt::AlignLeft | Qt::TextWordWrap, lines[1]),
               l.basis_rect, QStringLiteral("basis"));
        // Title, basis and headings are stacked with no shared pixel row. Both boxes can grow as
        // their text wraps, so a fixed offset between them would fail on the narrow pages.
        QVERIFY(l.title_rect.bottom() < l.basis_rect.top());
        QVERIFY(l.basis_rect.bottom() < l.heading_rects[0].top());

        // Every cell, in bold as on a change day, within its column; the columns side by side.
        const QFontMetrics bold(l.bold, &device);
        for (int c = 0; c < columns; ++c) {
            const QRect column = l.cell(c, l.rows_top);
            within(column, l.area, table.names[c]);
            // Strictly less, since right() is the last pixel inside: a column from 10 with width
            // 50 ends at 59, and the next may start at 60.
            if (c > 0) QVERIFY(l.columns[static_cast<std::size_t>(c - 1)].right() < column.left());
            for (const QStringList& row : table.rows) {
                // value() gives an empty string where a row has fewer cells than there are
                // headings; indexing would be out of range.
                const QString text = row.value(c);
                QVERIFY2(bold.horizontalAdvance(text) <= column.width(), qPrintable(text));
            }
        }

        // The fullest page's rows end above the page number, and every month is on one page.
        int months = 0;
        for (const std::vector<int>& page : l.pages) {
            int rows = 0;
            for (const int month : page) {
                // table.months holds one entry for each row, the month it belongs to, so counting
                // a month's entries gives its number of rows.
                rows += static_cast<int>(std::count(table.months.begin(), table.months.end(), month));
                ++months;
            }
            // One blank line parts two months, so a page of n months has n - 1 of them. January
            // and February 2024 take 31 + 29 + 1 = 61 lines from rows_top.
            QVERIFY2(l.rows_top + (rows + static_cast<int>(page.size()) - 1) * l.line <= l.footer_rect.top(),
                     qPrintable(QStringLiteral("a page of %1 rows").arg(rows)));
        }
        QCOMPARE(months, 12);
        within(l.footer_rect, l.area, QStringLiteral("page number"));
    }

    void the_pdf_stays_readable_data()
    {
        QTest::addColumn<bool>("clock_time");
        QTest::addColumn<int>("letter_spacing");  // percent: a wider face, as another system's
        QTest::addColumn<int>("dpi");
        QTest::addColumn<QString>("body");
        const QString sun = QStringLiteral("sun");
        QTest::newRow("standard time") << false << 100 << 300 << sun;
        QTest::newRow("clock time") << true << 100 << 300 << sun;
        QTest::newRow("clock time, a wide face") << true << 120 << 300 << sun;
        // The choice holds whatever the writer's resolution.
        QTest::newRow("clock time at 1200 dpi") << true << 100 << 1200 << sun;
        QTest::newRow("the Moon") << true << 100 << 300 << QStringLiteral("moon");
        QTest::newRow("the Moon over mountains, a wide face")
            << false << 140 << 300 << QStringLiteral("moon over mountains");
    }
    // Lets set_readable_a4_page choose the page, then lays the table out again on the same writer
    // to measure the type it leads to. A second writer, held upright, tells which orientation was
    // due.
    void the_pdf_stays_readable()
    {
        QFETCH(bool, clock_time);
        QFETCH(int, letter_spacing);
        QFETCH(int, dpi);
        QFETCH(QString, body);
        const PagedTable table = table_of(body, 2024, clock_time);
        QFont base = QApplication::font();
        base.setLetterSpacing(QFont::PercentageSpacing, letter_spacing);
        const QString heading = QStringLiteral("Roma, provincia RM\nOrari in ora solare (UTC+1)");
        // Opens the caller's buffer and returns a writer that keeps a pointer to it. Each buffer
        // must outlive its writer, so it is declared first at both uses.
        auto writer = [dpi](QBuffer& sink) {
            sink.open(QIODevice::WriteOnly);
            auto pdf = std::make_unique<QPdfWriter>(&sink);
            pdf->setResolution(dpi);
            return pdf;
        };

        QBuffer sink;
        const auto pdf = writer(sink);
        set_readable_a4_page(*pdf, table, heading, base);
        const QPageLayout page = pdf->pageLayout();
        QCOMPARE(page.pageSize().id(), QPageSize::A4);
        QCOMPARE(page.margins(QPageLayout::Millimeter), QMarginsF(12, 12, 12, 12));
        // Measured in points, which do not depend on the resolution: 10 points are about 42 pixels
        // at 300 dpi and 167 at 1200, so one limit serves every row.
        const double points = lay_out_almanac_pages(*pdf, table, heading, base).body.pointSizeF();
        QVERIFY2(points >= kReadablePoints, qPrintable(QString::number(points)));

        // Upright whenever an upright page keeps the rows readable.
        QBuffer upright_sink;
        // Same resolution, table, heading and font as the first writer, so only the orientation
        // can make the two sizes differ.
        const auto upright = writer(upright_sink);
        upright->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(12, 12, 12, 12),
                                           QPageLayout::Millimeter));
        const double upright_body = lay_out_almanac_pages(*upright, table, heading, base).body.pointSizeF();
        // Holds in both directions: turning the page without need fails just as staying upright
        // with type that is too small does.
        QCOMPARE(page.orientation(), upright_body >= kReadablePoints ? QPageLayout::Portrait : QPageLayout::Landscape);
    }

    // The Moon's rows in bold where the Sun's pages have them, on the days the clocks change (29
    // March and 25 October 2026, as the tz database has them), and on its principal phases' days.
    void the_moons_bold_days_data()
    {
        QTest::addColumn<bool>("clock_time");
        QTest::newRow("standard time") << false;
        QTest::newRow("clock time") << true;
    }
    void the_moons_bold_days()
    {
        QFETCH(bool, clock_time);
        const PagedTable table = table_of(QStringLiteral("moon"), 2026, clock_time);
        // indexOf gives -1 for a missing heading, and 0 would be the column the dates are read
        // from below, so a position above 0 rules out both.
        const qsizetype phase = table.names.indexOf(QStringLiteral("Fase"));
        QVERIFY(phase > 0);
        QCOMPARE(table.rows.size(), std::size_t(365));
        int phases = 0;
        for (std::size_t r = 0; r < table.rows.size(); ++r) {
            const QStringList& row = table.rows[r];
            const bool change = row[0].endsWith(QStringLiteral("29/03")) || row[0].endsWith(QStringLiteral("25/10"));
            phases += !row[phase].isEmpty();
            // An equivalence, so a row in bold without a reason fails too. In standard time the
            // two change dates count for nothing by themselves and are bold only if a phase falls
            // on them.
            QVERIFY2(table.bold[r] == (!row[phase].isEmpty() || (clock_time && change)), qPrintable(row.join(' ')));
        }
        // A lunation lasts about 29.53 days, so 365 days hold some 12.4 of them, or about 49.4
        // principal phases. The range leaves a little room on either side.
        QVERIFY2(phases >= 48 && phases <= 51, qPrintable(QString::number(phases)));
    }

    void whole_months_a_page_data()
    {
        QTest::addColumn<int>("rows_per_page");
        QTest::addColumn<int>("pages");
        // 366 days and a gap a month: the months' sizes are 32, 30, 32, 31, 32, 31, 32, 32, 31,
        // 32, 31, 32 rows with their gaps.
        QTest::newRow("one month a page") << 32 << 12;
        QTest::newRow("two a page") << 64 << 6;
        QTest::newRow("three a page") << 95 << 4;
        // The gap after a page's last month counts as well. July to September need 32 + 32 + 31 =
        // 95 rows, one too many for 94, so September moves on with October and November (31 + 32 +
        // 31 = 94) and December is left alone on a fifth page.
        QTest::newRow("one row short of three") << 94 << 5;
        // Months are never split or dropped: one that is longer than the page still gets a page to
        // itself.
        QTest::newRow("a page too short for any") << 10 << 12;
        QTest::newRow("the whole year") << 1000 << 1;
    }
    void whole_months_a_page()
    {
        QFETCH(int, rows_per_page);
        QFETCH(int, pages);
        const auto laid = pages_of_months(table_of(QStringLiteral("sun"), 2024, false).months, rows_per_page);
        QCOMPARE(static_cast<int>(laid.size()), pages);
        // Runs through the pages expecting 1, 2, 3 and so on, so a month that is missing, repeated
        // or out of order fails at once. The final 13 shows that December was reached.
        int next = 1;
        for (const auto& page : laid)
            for (const int month : page) QCOMPARE(month, next++);
        QCOMPARE(next, 13);
    }

    void a_full_disk_is_named()
    {
        // Written data sits in a buffer until flushed: the failure has to be caught there, before
        // closing forgets it.
        QFile full(QStringLiteral("/dev/full"));
        // On Linux this device opens normally and refuses what is written to it for lack of space.
        // Systems without it skip the test instead of failing it.
        if (!full.open(QIODevice::WriteOnly)) QSKIP("no /dev/full here");
        const QString why = write_all(full, QByteArray(4096, 'x'));
#ifdef Q_OS_WIN
        // The system's own words, in its own language (Wine maps /dev/full to a full disk).
        QVERIFY2(why == qt_error_string(ERROR_DISK_FULL) || why == qt_error_string(ERROR_HANDLE_DISK_FULL),
                 qPrintable(why));
#else
        // translate returns the English source when no translation is loaded, so this comparison
        // alone could pass in English; the next one pins the Italian words.
        QCOMPARE(why, QCoreApplication::translate("QIODevice", "No space left on device"));
        QCOMPARE(why, QString::fromUtf8("Spazio esaurito sul dispositivo"));
#endif
        // Never a shrug, whatever the language.
        for (const char* shrug : {"sconosciuto", "unknown", "errore di scrittura"})
            QVERIFY2(!why.isEmpty() && !why.contains(QLatin1String(shrug), Qt::CaseInsensitive), qPrintable(why));
    }

    void a_refused_save_keeps_the_old_file()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("tabella.csv"));
        // An empty string means success; anything else is the reason for the failure.
        QCOMPARE(save_whole(path, "old"), QString());
        // A folder in the file's place: the temporary file cannot be put there.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("tabella.pdf")));
        QVERIFY(!save_whole(dir.filePath(QStringLiteral("tabella.pdf")), "new").isEmpty());
        QVERIFY(!save_whole(dir.filePath(QStringLiteral("nessuna/tabella.csv")), "new").isEmpty());
        QFile old(path);
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("old"));
        // Only files are listed, so the folder named tabella.pdf does not count, while a temporary
        // file left over from a refused save would.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("tabella.csv")});
    }

    void file_names_data()
    {
        QTest::addColumn<QString>("commune");
        QTest::addColumn<QString>("expected");
        QTest::newRow("blanks") << QStringLiteral("Castelletto sopra Ticino") << "castelletto-sopra-ticino-2026.csv";
        // A run of signs becomes a single hyphen: the apostrophe and the blank in "de' Goti"
        // together give "de-goti".
        QTest::newRow("apostrophe and accents")
            << QString::fromUtf8("Sant'Agata de' Goti") << "sant-agata-de-goti-2026.csv";
        QTest::newRow("accented letters") << QString::fromUtf8("Forlì") << "forli-2026.csv";
        QTest::newRow("two names") << QString::fromUtf8("Bolzano/Bozen") << "bolzano-bozen-2026.csv";
        QTest::newRow("runs of signs") << QStringLiteral("  Roma -- ") << "roma-2026.csv";
        // With no name the hyphen before the year goes too, so the file does not start with one.
        QTest::newRow("no name") << QString() << "2026.csv";
    }
    void file_names()
    {
        QFETCH(QString, commune);
        QFETCH(QString, expected);
        QCOMPARE(file_name_for(commune, 2026, QStringLiteral("csv")), expected);
    }

    void suffixes_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected");
        QTest::newRow("none") << "/tmp/tabella"
                              << "/tmp/tabella.pdf";
        QTest::newRow("its own") << "/tmp/tabella.pdf"
                                 << "/tmp/tabella.pdf";
        QTest::newRow("another, kept") << "/tmp/tabella.txt"
                                       << "/tmp/tabella.txt";
        // Only a dot in the last part of the path counts as the start of a suffix.
        QTest::newRow("a dot in the folder only") << "/tmp/a.b/tabella"
                                                  << "/tmp/a.b/tabella.pdf";
        // An empty path, as a cancelled file dialog returns, stays empty; with a suffix added it
        // would look like a file to save.
        QTest::newRow("cancelled") << ""
                                   << "";
    }
    void suffixes()
    {
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        QCOMPARE(with_suffix(typed, QStringLiteral("pdf")), expected);
    }
};

// Written out because the translation has to be installed between creating the application and
// running the tests. The application must exist first, since the tests use its font and measure
// text. The result of qExec is the exit code, 0 when nothing failed.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    install_italian(app);
    AlmanacPagesTest t;
    return QTest::qExec(&t, argc, argv);
}
#include "almanac_pages_test.moc"
