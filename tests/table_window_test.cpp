// SPDX-License-Identifier: GPL-3.0-or-later
// The year's table: the Tabella button, the table window, its time basis, copying and export.

#include "window_harness.h"

#include "engine/clock_text.h"
#include "engine/solar.h"
#include "fake_toolkit.h"
#include "ui/table_window.h"

#include <QClipboard>
#include <QComboBox>
#include <QDesktopServices>
#include <QRegularExpression>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>

using solmira::TableWindow;
using solmira::testing::UrlRecorder;
using solmira::testing::WindowHarness;

namespace {

TableWindow* open_table(WindowHarness& h)
{
    QTest::mouseClick(h.button("cmd_tabella"), Qt::LeftButton);
    auto* t = h.window->findChild<TableWindow*>(QStringLiteral("frm_tabella"));
    if (t && !QTest::qWaitFor([t] { return t->isVisible(); }, 5000)) return nullptr;
    return t;
}

QString cell(TableWindow* t, int row, int column)
{
    auto* view = t->findChild<QTableView*>(QStringLiteral("tab_anno"));
    return view->model()->index(row, column).data().toString();
}

}  // namespace

class TableWindowTest : public QObject {
    Q_OBJECT
    QTemporaryDir settings_dir;
private slots:
    void initTestCase()
    {
        // The settings file in a folder of the test's own.
        QVERIFY(settings_dir.isValid());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings_dir.path());
    }
    void init()
    {
        QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Solmira"), QStringLiteral("solmira"))
            .remove(QStringLiteral("tabella"));
    }

    void button_follows_the_calculations()
    {
        UrlRecorder browser;
        QDesktopServices::setUrlHandler(QUrl(QStringLiteral(SOLMIRA_EXPECTED_MAP_BASE)).scheme(), &browser, "open");
        WindowHarness h;
        h.start();
        QPushButton* table = h.button("cmd_tabella");
        QVERIFY(!table->isVisible());
        QCOMPARE(table->geometry(), QRect(536, 448, 120, 40));
        h.calculate_for(QStringLiteral("ROMA (RM)"), QStringLiteral("21"), QStringLiteral("06"), QStringLiteral("2025"));
        QVERIFY(table->isVisible());
        QTest::mouseClick(h.button("cmd_mappa"), Qt::LeftButton);  // opening the map keeps it
        QVERIFY(!h.button("cmd_mappa")->isVisible());
        QVERIFY(table->isVisible());
        h.set_date(QStringLiteral("31"), QStringLiteral("04"), QStringLiteral("2025"));
        h.calculate();  // a failed calculation hides it
        QVERIFY(!table->isVisible());
        QDesktopServices::unsetUrlHandler(QUrl(QStringLiteral(SOLMIRA_EXPECTED_MAP_BASE)).scheme());
    }

    void table_shows_the_year_of_the_last_calculation()
    {
        WindowHarness h(QDate(2025, 10, 15));
        h.start();
        h.calculate_for(QStringLiteral("ROMA (RM)"), QStringLiteral("21"), QStringLiteral("06"), QStringLiteral("2025"));
        TableWindow* t = open_table(h);
        QVERIFY(t);
        QCOMPARE(t->windowTitle(), QString::fromUtf8("Tabella 2025 – Roma (RM)"));
        const QString heading = t->findChild<QLabel*>(QStringLiteral("lbl_intestazione"))->text();
        QVERIFY2(heading.contains(QStringLiteral("provincia RM")), qPrintable(heading));
        QVERIFY2(heading.contains(QStringLiteral("latitudine 41.8919 N, longitudine 12.5113 E")), qPrintable(heading));
        QVERIFY2(heading.contains(QStringLiteral("ora solare (UTC+1)")), qPrintable(heading));
        auto* view = t->findChild<QTableView*>(QStringLiteral("tab_anno"));
        QCOMPARE(view->model()->rowCount(), 365);
        // The row of 21 June shows what Calcola showed.
        QCOMPARE(cell(t, 171, 0), QStringLiteral("sab 21/06"));
        QCOMPARE(cell(t, 171, 2), h.label("lbl_sorge")->text());
        QCOMPARE(cell(t, 171, 3), h.label("lbl_mezz")->text());
        QCOMPARE(cell(t, 171, 4), h.label("lbl_tram")->text());
        // The calculated date's row is selected, not today's.
        QCOMPARE(view->selectionModel()->selectedRows().value(0).row(), 171);

        // A second click, after another calculation, shows the new year in the same window.
        h.calculate_for(QStringLiteral("PREDOI (BZ)"), QStringLiteral("1"), QStringLiteral("03"), QStringLiteral("2024"));
        QCOMPARE(open_table(h), t);
        QCOMPARE(t->windowTitle(), QString::fromUtf8("Tabella 2024 – Predoi (BZ)"));
        QCOMPARE(view->model()->rowCount(), 366);
        QCOMPARE(cell(t, 60, 2), h.label("lbl_sorge")->text());  // 1 March of a leap year
    }

    void clock_time_is_chosen_and_remembered()
    {
        WindowHarness h;
        h.start();
        h.calculate_for(QStringLiteral("ROMA (RM)"), QStringLiteral("21"), QStringLiteral("06"), QStringLiteral("2025"));
        TableWindow* t = open_table(h);
        auto* basis = t->findChild<QComboBox*>(QStringLiteral("cmb_ora"));
        QCOMPARE(basis->currentText(), QStringLiteral("Ora solare (UTC+1)"));
        const QString january = cell(t, 0, 2);
        basis->setCurrentIndex(1);
        QCOMPARE(cell(t, 171, 2), QStringLiteral("05:35"));  // summer time
        QCOMPARE(cell(t, 0, 2), january);                     // winter: the same
        QVERIFY(t->findChild<QLabel*>(QStringLiteral("lbl_intestazione"))->text().contains(QStringLiteral("orologio")));
        QCOMPARE(cell(t, 88, 8), QString::fromUtf8("sì"));  // 30 March, the clocks change
        // A new table starts with the choice made.
        WindowHarness again;
        again.start();
        again.calculate_for(QStringLiteral("ROMA (RM)"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("2025"));
        TableWindow* t2 = open_table(again);
        QCOMPARE(t2->findChild<QComboBox*>(QStringLiteral("cmb_ora"))->currentIndex(), 1);
    }

    void copy_and_files()
    {
        WindowHarness h;
        h.start();
        h.calculate_for(QStringLiteral("ROMA (RM)"), QStringLiteral("21"), QStringLiteral("06"), QStringLiteral("2025"));
        TableWindow* t = open_table(h);
        auto* view = t->findChild<QTableView*>(QStringLiteral("tab_anno"));
        view->selectRow(171);
        QTest::keyClick(t, Qt::Key_C, Qt::ControlModifier);
        const QStringList copied = QApplication::clipboard()->text().split(QLatin1Char('\n'));
        QVERIFY(copied.value(0).startsWith(QStringLiteral("Data\tInizio crepuscolo civile (ora solare UTC+1)\t")));
        QVERIFY(copied.value(1).startsWith(QStringLiteral("sab 21/06\t")));

        QTemporaryDir dir;
        const QString csv = dir.filePath(QStringLiteral("roma.csv"));
        QVERIFY(t->write_csv(csv));
        QFile f(csv);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF" "Data;"));
        QCOMPARE(bytes.count("\r\n"), 366);

        // A place that cannot take a file (its folder is a file): a message, and nothing written.
        const QString refused = csv + QStringLiteral("/roma.csv");
        const bool written = t->write_csv(refused);
        QVERIFY(!written);
        QVERIFY(!QFile::exists(refused));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("roma.csv")});
        QVERIFY(f.size() == bytes.size());  // the file written before is untouched
        QCOMPARE(h.messages.size(), size_t(1));
        QVERIFY(h.messages[0].prompt.startsWith(QStringLiteral("Impossibile scrivere il file")));
    }

    void pdf_has_whole_months_on_numbered_pages()
    {
        WindowHarness h;
        h.start();
        h.calculate_for(QStringLiteral("ROMA (RM)"), QStringLiteral("21"), QStringLiteral("06"), QStringLiteral("2025"));
        TableWindow* t = open_table(h);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("roma.pdf"));
        QVERIFY(t->write_pdf(pdf));
        QVERIFY(QFileInfo(pdf).size() > 1000);
        const QString to_text = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        if (to_text.isEmpty()) QSKIP("pdftotext (poppler-utils) is not available here");
        QProcess p;
        p.start(to_text, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        QVERIFY(p.waitForFinished(30000));
        const QString text = QString::fromUtf8(p.readAllStandardOutput());
        QCOMPARE(text.count(QLatin1Char('\f')), 6);  // two months a page
        QVERIFY(text.contains(QStringLiteral("Roma, provincia RM")));
        QVERIFY(text.contains(QStringLiteral("Pagina 6 di 6")));
        QVERIFY(text.contains(QRegularExpression(QStringLiteral("sab 21/06\\s+04:00\\s+04:35\\s+12:12\\s+19:49"))));
        // Every page has the heading; no month is split.
        QCOMPARE(text.count(QStringLiteral("Roma, provincia RM")), 6);
    }
};

SOLMIRA_QTEST_MAIN(TableWindowTest)
#include "table_window_test.moc"
