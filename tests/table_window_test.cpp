// SPDX-License-Identifier: GPL-3.0-or-later
// The year's table: the Tabella button, the table window, its time basis, copying and export.

#include "window_harness.h"

#include "almanac/calendar_file.h"
#include "almanac/moon_text.h"
#include "catalogue/commune_model.h"
#include "catalogue/commune_search.h"
#include "catalogue/qt_resources.h"
#include "core/failure.h"
#include "data/loader.h"
#include "engine/clock_text.h"
#include "engine/solar.h"
#include "fake_toolkit.h"
#include "terrain_fixture.h"
#include "ui/pictures/moon_views.h"
#include "ui/year_window/file_saving.h"
#include "ui/year_window/moon_model.h"
#include "ui/year_window/moon_page.h"
#include "ui/year_window/table_window.h"
#include "ui/year_window/year_table_view.h"
#include "ui/year_window/year_views.h"

#include <QAccessible>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileDialog>
#include <QHeaderView>
#include <QImage>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>

#include <QTemporaryDir>
#include <QTemporaryFile>
#include <cmath>
#include <functional>
#include <map>
#include <set>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

using solmira::SaveQuestion;
using solmira::TableWindow;
using solmira::testing::UrlRecorder;
using solmira::testing::WindowHarness;

namespace {

// Presses Tabella: the table window once it shows, nullptr when it does not.
TableWindow* open_table(WindowHarness& h)
{
    QTest::mouseClick(h.button("cmd_tabella"), Qt::LeftButton);
    auto* t = h.window->findChild<TableWindow*>(QStringLiteral("frm_tabella"));
    if (t && !QTest::qWaitFor([t] { return t->isVisible(); }, 5000)) return nullptr;
    return t;
}

// A date as typed in the window's three fields.
struct TypedDate {
    QString day, month, year;
};
const QString kRoma = QStringLiteral("ROMA (RM)");
const TypedDate kMidsummer{QStringLiteral("21"), QStringLiteral("06"), QStringLiteral("2025")};

// Starts the window, calculates entry on date and opens the year's table: nullptr when a step
// fails.
TableWindow* open_table_for(WindowHarness& h, const QString& entry = kRoma, const TypedDate& date = kMidsummer)
{
    h.start();
    if (QTest::currentTestFailed()) return nullptr;
    h.calculate_for(entry, date.day, date.month, date.year);
    return open_table(h);
}

// The table window's controls by name; a missing one stops the run, as the main window's do.
template <typename T = QWidget>
T* part(const TableWindow* t, const char* name)
{
    T* w = t->findChild<T*>(QString::fromLatin1(name));
    if (!w) qFatal("no control named %s in the table window", name);
    return w;
}
QComboBox* basis_box(const TableWindow* t) { return part<QComboBox>(t, "cmb_ora"); }
QString heading_text(const TableWindow* t) { return part<QLabel>(t, "lbl_intestazione")->text(); }
QTabWidget* view_tabs(const TableWindow* t) { return part<QTabWidget>(t, "tab_viste"); }
QPushButton* tool_button(const TableWindow* t, const char* name) { return part<QPushButton>(t, name); }
const solmira::AlmanacModel* almanac(const TableWindow* t) { return t->findChild<solmira::AlmanacModel*>(); }
// Shows the times on the clock (true) or in standard time.
void show_clock_time(const TableWindow* t, bool clock_time) { basis_box(t)->setCurrentIndex(clock_time ? 1 : 0); }

// A ridge of 30 degrees to the south, low elsewhere: the winter sun stays behind it.
solmira::Horizon south_ridge()
{
    solmira::Horizon ridge;
    ridge.kind = solmira::HorizonKind::terrain;
    ridge.max_distance_m = 40000.0;
    ridge.reach_m.assign(360, 40000.0f);
    for (int az = 0; az < 360; ++az) ridge.altitude_deg.push_back(az >= 120 && az <= 240 ? 30.0f : 2.0f);
    return ridge;
}

// The application's font made larger by scale while it lives; the normal one comes back even
// after a later change.
class LargerFont {
public:
    explicit LargerFont(double scale) : normal_(QApplication::font()), larger_(normal_)
    {
        larger_.setPointSizeF(normal_.pointSizeF() * scale);
        QApplication::setFont(larger_);
    }
    ~LargerFont() { QApplication::setFont(normal_); }
    LargerFont(const LargerFont&) = delete;
    LargerFont& operator=(const LargerFont&) = delete;
    const QFont& font() const { return larger_; }

private:
    QFont normal_, larger_;
};

QTableView* table_view(const TableWindow* t) { return part<QTableView>(t, "tab_anno"); }

QString cell(const TableWindow* t, int row, int column)
{
    return table_view(t)->model()->index(row, column).data().toString();
}

// The column of the table whose header reads name, -1 for none.
int model_column(const TableWindow* t, const char* name)
{
    const QAbstractItemModel* model = table_view(t)->model();
    for (int c = 0; c < model->columnCount(); ++c)
        if (model->headerData(c, Qt::Horizontal, Qt::AccessibleTextRole).toString() == QString::fromUtf8(name))
            return c;
    return -1;
}

QList<int> selected_rows(TableWindow* t)
{
    QList<int> rows;
    for (const QModelIndex& i : table_view(t)->selectionModel()->selectedRows()) rows.append(i.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

// As open_table_for, the table window then active for focus and key tests.
TableWindow* open_active_table_for(WindowHarness& h, const QString& entry = kRoma, const TypedDate& date = kMidsummer)
{
    TableWindow* t = open_table_for(h, entry, date);
    // qWaitForWindowActive would take the main window's activation for this one's. Another
    // program's window (the window tests beside this one, under Wine) may take it meanwhile:
    // then asked for again, as the user would click it.
    if (!t) return nullptr;
    const auto active = [t] { return QApplication::activeWindow() == t; };
    if (!QTest::qWaitFor(active, 3000) && !QTest::qWaitFor(
                                              [&] {
                                                  if (active()) return true;
                                                  t->activateWindow();
                                                  return false;
                                              },
                                              10000))
        return nullptr;
    return t;
}

// The system's clipboard is every program's (under Wine, also the window tests' beside this
// one), and any of them may hold it open for a moment: the test sets and reads it with patience.
// A marker first, so that what is read afterwards was copied after it.
bool put_on_clipboard(const QString& text)
{
    return QTest::qWaitFor(
        [&] {
            QApplication::clipboard()->setText(text);
            return QApplication::clipboard()->text() == text;
        },
        5000);
}
QStringList clipboard_lines_after(const QString& marker)
{
    QString now;
    (void)QTest::qWaitFor(  // what was read last, changed or not
        [&] {
            now = QApplication::clipboard()->text();
            return !now.isEmpty() && now != marker;
        },
        5000);
    return now.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}
const QString kMarker = QStringLiteral("nothing copied yet");

// Presses Ctrl+C on target: the lines it put on the clipboard.
QStringList copy_with_ctrl_c(QWidget* target)
{
    if (!put_on_clipboard(kMarker)) {
        QTest::qFail("the clipboard could not be set", __FILE__, __LINE__);
        return {};
    }
    QTest::keyClick(target, Qt::Key_C, Qt::ControlModifier);
    return clipboard_lines_after(kMarker);
}

// The "Luna" tab brought to the front.
solmira::MoonPage* show_moon(const TableWindow* t)
{
    auto* page = part<solmira::MoonPage>(t, "pag_luna");
    view_tabs(t)->setCurrentWidget(page);
    return page;
}

// The Moon's table row of date, empty when it has none.
QStringList moon_row(const solmira::MoonPage* page, const solmira::CalendarDate& date)
{
    const int row = page->model()->row_of(date);
    return row < 0 ? QStringList() : page->model()->row_texts(row);
}

// The comune at entry as the window's list has it, from the embedded catalogue.
solmira::DatiPaese place_of(WindowHarness& h, const QString& entry)
{
    struct NoList : solmira::EntrySink {
        void append_entry(std::string_view) override {}
    } quiet;
    static solmira::Module1 module;
    solmira::QtResources resources;
    solmira::carica_dati(module, quiet, resources);
    const int index = h.window->findChild<QComboBox*>(QStringLiteral("cmb_paesi"))->findText(entry);
    return module.tab_paesi[index + 1];
}

QByteArray file_bytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Stands in for the save dialog: records the questions and gives the answers it holds.
// A printer writing to path as a print dialog might leave it: US Letter, on its side, wide
// margins; the page it was given.
QPageLayout as_a_dialog_leaves_it(QPrinter& printer, const QString& path)
{
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    const QPageLayout chosen(QPageSize(QPageSize::Letter), QPageLayout::Landscape, QMarginsF(20, 20, 20, 20),
                             QPageLayout::Millimeter);
    printer.setPageLayout(chosen);
    return chosen;
}

struct SaveAnswers {
    QList<SaveQuestion> asked;
    QStringList answers;
    solmira::SavePathChooser chooser()
    {
        return [this](QWidget*, const SaveQuestion& q) {
            asked.append(q);
            return answers.isEmpty() ? QString() : answers.takeFirst();
        };
    }
};

// The embedded resources, with ORE or without, and the names asked for.
class RecordingResources : public solmira::ResourceSource {
public:
    explicit RecordingResources(bool with_clock) : with_clock_(with_clock) {}
    QStringList fetched;
    std::string_view fetch(std::string_view name, std::string_view type) override
    {
        fetched.append(QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())).toUpper());
        if (!with_clock_ && fetched.back() == QStringLiteral("ORE"))
            throw solmira::Failure(solmira::kFailureMissingResource, "Risorsa mancante");
        return embedded_.fetch(name, type);
    }

private:
    bool with_clock_;
    solmira::QtResources embedded_;
};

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
        QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Solmira"), QStringLiteral("solmira"))
            .remove(QStringLiteral("percorso"));
    }

    void button_follows_the_calculations()
    {
        UrlRecorder browser;
        QDesktopServices::setUrlHandler(QUrl(QStringLiteral(SOLMIRA_EXPECTED_MAP_BASE)).scheme(), &browser, "open");
        WindowHarness h;
        h.start();
        QPushButton* table = h.button("cmd_tabella");
        QVERIFY(!table->isVisible());
        // Beside Mappa, in the same row and of the same size.
        const QRect map = h.button("cmd_mappa")->geometry();
        QCOMPARE(table->geometry(), QRect(QPoint(536, map.top()), map.size()));
        h.calculate_for(QStringLiteral("ROMA (RM)"), QStringLiteral("21"), QStringLiteral("06"),
                        QStringLiteral("2025"));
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
        TableWindow* t = open_table_for(h);
        QVERIFY(t);
        QCOMPARE(t->windowTitle(), QString::fromUtf8("Tabella 2025 – Roma (RM)"));
        const QString heading = heading_text(t);
        QVERIFY2(heading.contains(QStringLiteral("provincia RM")), qPrintable(heading));
        QVERIFY2(heading.contains(QStringLiteral("latitudine 41,8919 N, longitudine 12,5113 E")), qPrintable(heading));
        QVERIFY2(heading.contains(QStringLiteral("ora solare (UTC+1)")), qPrintable(heading));
        QTableView* view = table_view(t);
        QCOMPARE(view->model()->rowCount(), 365);
        // The row of 21 June shows what Calcola showed.
        QCOMPARE(cell(t, 171, 0), QStringLiteral("sab 21/06"));
        QCOMPARE(cell(t, 171, 2), h.label("lbl_sorge")->text());
        QCOMPARE(cell(t, 171, 3), h.label("lbl_mezz")->text());
        QCOMPARE(cell(t, 171, 4), h.label("lbl_tram")->text());
        // The calculated date's row is selected, not today's.
        QCOMPARE(view->selectionModel()->selectedRows().value(0).row(), 171);

        // A second click, after another calculation, shows the new year in the same window.
        h.calculate_for(QStringLiteral("PREDOI (BZ)"), QStringLiteral("1"), QStringLiteral("03"),
                        QStringLiteral("2024"));
        QCOMPARE(open_table(h), t);
        QCOMPARE(t->windowTitle(), QString::fromUtf8("Tabella 2024 – Predoi (BZ)"));
        QCOMPARE(view->model()->rowCount(), 366);
        QCOMPARE(cell(t, 60, 2), h.label("lbl_sorge")->text());  // 1 March of a leap year
    }

    void heading_says_where_the_horizon_came_from_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("user_tiles");  // a tile of Roma's and a broken file in the user's folder
        QTest::addColumn<QString>("line");     // how the line begins
        QTest::addColumn<bool>("horizon");
        QTest::newRow("no terrain data") << QStringLiteral("ROMA (RM)") << false
                                         << QStringLiteral(
                                                "orizzonte piatto: nessun dato del terreno per questo comune")
                                         << false;
        QTest::newRow("embedded, its tile ending south of it")
            << QStringLiteral("BORGOMEZZAVALLE (VB)") << false
            << QString::fromUtf8("orizzonte dal modello del terreno SRTM, 90 m – orizzonte parziale: ") << true;
        QTest::newRow("the user's tiles") << QStringLiteral("ROMA (RM)") << true
                                          << QString::fromUtf8(
                                                 "orizzonte dal modello del terreno SRTM, 90 m, dai file "
                                                 "dell'utente – orizzonte parziale: ")
                                          << true;
    }

    void heading_says_where_the_horizon_came_from()
    {
        QFETCH(QString, entry);
        QFETCH(bool, user_tiles);
        QFETCH(QString, line);
        QFETCH(bool, horizon);
        QDir folder(QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
                        .filePath(QStringLiteral("Terreno")));
        folder.removeRecursively();
        // Gone however the test ends: a tile left behind would give later tests its horizon.
        const auto remove_tiles = qScopeGuard([&] { folder.removeRecursively(); });
        if (user_tiles) {
            QVERIFY(folder.mkpath(QStringLiteral(".")));
            QFile tile(folder.filePath(QStringLiteral("N41E012.hgt")));
            QVERIFY(tile.open(QIODevice::WriteOnly));
            const std::string bytes = solmira::testing::tile_bytes([](int, int) { return 40; });
            tile.write(bytes.data(), static_cast<qint64>(bytes.size()));
            tile.close();
            QFile broken(folder.filePath(QStringLiteral("N41E013.hgt")));
            QVERIFY(broken.open(QIODevice::WriteOnly));
            broken.write("tronca");
        }
        WindowHarness h;
        TableWindow* t = open_table_for(h, entry, {"21", "12", "2025"});
        QVERIFY(t);
        auto* heading = part<QLabel>(t, "lbl_intestazione");
        const QString before = QStringLiteral("Orari in ora solare (UTC+1) – ");
        if (user_tiles) {
            // Computed meanwhile; the window says so, then shows it.
            QVERIFY2(
                heading->text().contains(before + QString::fromUtf8("orizzonte in calcolo dai file dell'utente…")) ||
                    t->horizon(),
                qPrintable(heading->text()));
            QVERIFY(QTest::qWaitFor([t] { return t->horizon().has_value(); }, 10000));
            QVERIFY(QTest::qWaitFor([&h] { return !h.messages.empty(); }, 5000));
            QCOMPARE(h.messages.size(), std::size_t{1});
            QVERIFY2(h.messages.front().prompt.contains(QStringLiteral("\"N41E013.hgt\"")),
                     qPrintable(h.messages.front().prompt));
            QVERIFY(!h.messages.front().prompt.contains(QStringLiteral("\"N41E012.hgt\"")));
            QCOMPARE(t->horizon()->ground_m, 40.0);
        }
        QVERIFY2(heading->text().contains(before + line), qPrintable(heading->text()));
        QCOMPARE(t->horizon().has_value(), horizon);
        if (!user_tiles) QVERIFY(h.messages.empty());
        // The table counts the direct sun over that horizon, and only over a real one.
        QAbstractItemModel* model = table_view(t)->model();
        int first_direct = -1;
        for (int c = 0; c < model->columnCount(); ++c)
            if (model->headerData(c, Qt::Horizontal, Qt::AccessibleTextRole).toString() ==
                QStringLiteral("Primo sole diretto"))
                first_direct = c;
        QCOMPARE(first_direct >= 0, horizon);
        if (entry == QStringLiteral("BORGOMEZZAVALLE (VB)"))
            QCOMPARE(cell(t, 354, first_direct), QStringLiteral("nessun sole diretto"));  // 21 December
    }

    // A place other than the comune's point: named with its comune and its point, and never
    // given the comune's embedded horizon, which another point sees, but the one embedded for
    // its own point; another name of the comune's point keeps the comune's.
    void places_other_than_the_communes_point()
    {
        WindowHarness h;
        TableWindow* t = open_table_for(h, QStringLiteral("BORGOMEZZAVALLE (VB)"), {"21", "12", "2025"});
        QVERIFY(t);
        const solmira::Place commune = t->place();
        QCOMPARE(commune.kind, solmira::PlaceKind::commune);
        QCOMPARE(commune.name, std::string("Borgomezzavalle"));
        QCOMPARE(commune.province, std::string("VB"));
        QVERIFY(t->horizon());
        const solmira::Horizon commune_horizon = *t->horizon();
        QVERIFY(heading_text(t).startsWith(QString::fromUtf8("Borgomezzavalle, provincia VB – latitudine ")));

        solmira::Place viganella = commune;
        viganella.name = "Viganella";
        viganella.kind = solmira::PlaceKind::frazione;
        viganella.latitude = 46.05173;
        viganella.longitude = 8.19374;
        t->set_year(viganella, {2025, 12, 21});
        QVERIFY2(heading_text(t).startsWith(
                     QString::fromUtf8("Viganella (Borgomezzavalle, VB), 46,0517 N 8,1937 E – anno 2025\n")),
                 qPrintable(heading_text(t)));
        QCOMPARE(t->windowTitle(), QString::fromUtf8("Tabella 2025 – Viganella (Borgomezzavalle, VB)"));
        QVERIFY(t->horizon());
        QVERIFY(t->horizon()->altitude_deg != commune_horizon.altitude_deg);
        QVERIFY2(heading_text(t).contains(QString::fromUtf8("orizzonte dal modello del terreno SRTM, 90 m")),
                 qPrintable(heading_text(t)));
        QCOMPARE(cell(t, 354, model_column(t, "Primo sole diretto")), QStringLiteral("nessun sole diretto"));

        solmira::Place seppiana = commune;
        seppiana.name = "Seppiana";
        seppiana.kind = solmira::PlaceKind::commune_point;
        t->set_year(seppiana, {2025, 12, 21});
        QVERIFY(heading_text(t).startsWith(QString::fromUtf8("Seppiana (Borgomezzavalle, VB), 46,0583 N 8,2166 E")));
        QVERIFY(t->horizon());
        QVERIFY(t->horizon()->altitude_deg == commune_horizon.altitude_deg);
        QCOMPARE(cell(t, 354, model_column(t, "Primo sole diretto")), QStringLiteral("nessun sole diretto"));
    }

    // Points in the user's tiles get horizons of their own, each under its own point: the ground
    // rises eastwards, 100 m at the tile's west edge to 220 m at its east edge.
    void each_point_gets_its_own_horizon_from_the_users_tiles()
    {
        QDir folder(QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
                        .filePath(QStringLiteral("Terreno")));
        folder.removeRecursively();
        const auto remove_tiles = qScopeGuard([&] { folder.removeRecursively(); });
        QVERIFY(folder.mkpath(QStringLiteral(".")));
        QFile tile(folder.filePath(QStringLiteral("N41E012.hgt")));
        QVERIFY(tile.open(QIODevice::WriteOnly));
        const std::string bytes = solmira::testing::tile_bytes([](int, int c) { return 100 + c / 10; });
        tile.write(bytes.data(), static_cast<qint64>(bytes.size()));
        tile.close();
        WindowHarness h;
        TableWindow* t = open_table_for(h, kRoma, {"21", "12", "2025"});
        QVERIFY(t);
        const auto ground_after = [t](double longitude, const char* name) {
            solmira::Place point = t->place();
            point.name = name;
            point.kind = solmira::PlaceKind::given;
            point.latitude = 41.5;
            point.longitude = longitude;
            t->set_year(point, {2025, 12, 21});
            return QTest::qWaitFor([t] { return t->horizon().has_value(); }, 10000) ? t->horizon()->ground_m : -1.0;
        };
        QCOMPARE(std::round(ground_after(12.2, "Campo")), 124.0);  // column 240
        QVERIFY2(
            heading_text(t).startsWith(QString::fromUtf8("Campo (vicino a Roma, RM), 41,5000 N 12,2000 E – anno 2025")),
            qPrintable(heading_text(t)));
        QCOMPARE(std::round(ground_after(12.8, "Orto")), 196.0);   // column 960
        QCOMPARE(std::round(ground_after(12.2, "Campo")), 124.0);  // known by now, and not mistaken for the other
    }

    void clock_time_is_chosen_and_remembered()
    {
        WindowHarness h;
        TableWindow* t = open_table_for(h);
        QVERIFY(t);
        auto* basis = basis_box(t);
        QCOMPARE(basis->currentText(), QStringLiteral("Ora solare (UTC+1)"));
        const QString january = cell(t, 0, 2);
        basis->setCurrentIndex(1);
        QCOMPARE(cell(t, 171, 2), QStringLiteral("05:35"));  // summer time
        QCOMPARE(cell(t, 0, 2), january);                    // winter: the same
        QVERIFY(heading_text(t).contains(QStringLiteral("orologio")));
        QCOMPARE(cell(t, 88, 8), QString::fromUtf8("sì"));  // 30 March, the clocks change
        // A new table starts with the choice made.
        WindowHarness again;
        TableWindow* t2 = open_table_for(again, kRoma, {"1", "1", "2025"});
        QVERIFY(t2);
        QCOMPARE(basis_box(t2)->currentIndex(), 1);
    }

    void copy_and_files()
    {
        WindowHarness h;
        TableWindow* t = open_table_for(h);
        QVERIFY(t);
        QTableView* view = table_view(t);
        view->selectRow(171);
        const QStringList copied = copy_with_ctrl_c(t);
        QVERIFY(copied.value(0).startsWith(QStringLiteral("Data\tInizio crepuscolo civile (ora solare UTC+1)\t")));
        QVERIFY(copied.value(1).startsWith(QStringLiteral("sab 21/06\t")));

        QTemporaryDir dir;
        const QString csv = dir.filePath(QStringLiteral("roma.csv"));
        QVERIFY(t->write_csv(csv));
        QFile f(csv);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        // The comune, the year, no notice and the horizon above the header, then a line a day.
        QVERIFY(
            bytes.startsWith("\xEF\xBB\xBF"
                             "\"Roma (RM), latitudine 41,8919 N"));
        QVERIFY(
            bytes.contains("\r\n\"Anno 2025, orari in ora solare UTC+1\"\r\n\"\"\r\n"
                           "\"orizzonte piatto: nessun dato del terreno per questo comune\"\r\nData;"));
        QCOMPARE(bytes.count("\r\n"), 370);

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
        TableWindow* t = open_table_for(h);
        QVERIFY(t);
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
        QCOMPARE(text.count(QLatin1Char('\f')), 14);  // across A4, a month a page, then the two pictures
        QVERIFY(text.contains(QStringLiteral("Roma, provincia RM")));
        QVERIFY(text.contains(QStringLiteral("Pagina 12 di 14")));
        // The path of the chosen day, then the year, each on a page of its own after the table's.
        const QStringList pages = text.split(QLatin1Char('\f'));
        QVERIFY2(pages[12].contains(QStringLiteral("Roma (RM), 21/06/2025, ora solare (UTC+1)")),
                 qPrintable(pages[12]));
        QVERIFY(pages[12].contains(QStringLiteral("21/06/2025")));
        QVERIFY(pages[12].contains(QStringLiteral("Pagina 13 di 14")));
        QVERIFY2(pages[13].contains(QStringLiteral("Roma (RM), anno 2025, ora solare (UTC+1)")), qPrintable(pages[13]));
        QVERIFY(pages[13].contains(QStringLiteral("Pagina 14 di 14")));
        QVERIFY(text.contains(QRegularExpression(QStringLiteral("sab 21/06\\s+04:00\\s+04:35\\s+12:12\\s+19:49"))));
        // The sun's directions close the row, as in the window.
        QVERIFY(text.contains(QRegularExpression(QStringLiteral("sab 21/06.*56,8° ENE\\s+303,2° ONO\\s+71,5°\\n"))));
        // Every page has the heading; no month is split.
        QCOMPARE(text.count(QStringLiteral("Roma, provincia RM")), 12);
        QVERIFY(
            text.simplified().contains(QStringLiteral("orizzonte piatto: nessun dato del terreno per questo comune")));
    }

    // While the Luna tab is shown the PDF and the printout are the Moon's: its table, whole months
    // a page, then its months as calendar pages.
    void the_moon_goes_on_paper_while_its_tab_is_shown()
    {
        const QString to_text = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        if (to_text.isEmpty()) QSKIP("pdftotext (poppler-utils) is not available here");
        auto pages_of = [&](const QString& pdf) {
            QProcess p;
            p.start(to_text, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
            p.waitForFinished(30000);
            QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\f'));
            pages.removeLast();  // after the last page's form feed
            return pages;
        };
        // The table's pages, and on which of them each month's days are.
        auto table_pages = [](const QStringList& pages, std::map<int, std::set<int>>* months) {
            const QRegularExpression day(QStringLiteral("(?:lun|mar|mer|gio|ven|sab|dom) (\\d\\d)/(\\d\\d)"));
            int count = 0, days = 0;
            for (int i = 0; i < pages.size() && pages[i].contains(QStringLiteral("Ascendente/discendente")); ++i) {
                for (auto m = day.globalMatch(pages[i]); m.hasNext(); ++days)
                    (*months)[m.next().captured(2).toInt()].insert(i);
                ++count;
            }
            return std::pair(count, days);
        };

        WindowHarness h;
        TableWindow* t = open_table_for(h, kRoma, {QStringLiteral("3"), QStringLiteral("1"), QStringLiteral("2026")});
        QVERIFY(t);
        show_moon(t);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("luna.pdf"));
        QVERIFY(t->write_pdf(pdf));
        const QStringList pages = pages_of(pdf);
        std::map<int, std::set<int>> months;
        const auto [table, days] = table_pages(pages, &months);
        // Upright A4: two months a page, the table's and the calendar's alike.
        QCOMPARE(table, 6);
        QCOMPARE(pages.size(), 12);
        QCOMPARE(days, 365);
        QCOMPARE(static_cast<int>(months.size()), 12);
        for (const auto& [month, on] : months) QVERIFY2(on.size() == 1, qPrintable(QString::number(month)));
        const QString first = pages[0].simplified();
        for (const char* words : {"Roma, provincia RM", "Orari in ora solare (UTC+1)", "Sorge la", "Culmina",
                                  "Tramonta la", "Illuminata (%)", "Fase", "Pagina 1 di 12"})
            QVERIFY2(first.contains(QLatin1String(words)), words);
        // 3 January 2026: the full moon at 11:03 (10:03:26 UTC in the independent ephemeris), the
        // Moon up from 16:46 to 07:58 the next morning, no transit that day.
        QVERIFY2(pages[0].contains(QRegularExpression(QString::fromUtf8(
                     "sab 03/01\\s+16:46\\s+–\\s+07:58\\s+100 calante\\s+Luna piena 11:03\\s+discendente"))),
                 qPrintable(pages[0].left(2000)));
        // Nothing of the Sun's: neither its columns nor its pictures.
        QVERIFY(!pages.join(QString()).contains(QStringLiteral("crepuscolo")));
        // The calendar pages: the month's name, the place and basis, the phase and its time.
        const QString january = pages[6].simplified();
        for (const char* words : {"Gennaio 2026", "Febbraio 2026", "Roma (RM), ora solare (UTC+1)", "lun mar mer gio",
                                  "Luna piena", "11:03", "Pagina 7 di 12"})
            QVERIFY2(january.contains(QLatin1String(words)), words);
        QVERIFY(pages[11].simplified().contains(QStringLiteral("Dicembre 2026")));
        QVERIFY(pages[11].contains(QStringLiteral("Pagina 12 di 12")));

        // Printed on the printer's own page, on its side: a month a page. In the clocks' time the
        // window's heading has the Sun's mark for times past midnight, which the Moon's never are.
        h.calculate_for(QStringLiteral("PREDOI (BZ)"), QStringLiteral("21"), QStringLiteral("06"),
                        QStringLiteral("2026"));
        QVERIFY(open_table(h) == t);
        show_clock_time(t, true);
        QVERIFY2(heading_text(t).contains(QStringLiteral("(+1)")), qPrintable(heading_text(t)));
        QPrinter printer(QPrinter::HighResolution);
        const QPageLayout chosen = as_a_dialog_leaves_it(printer, dir.filePath(QStringLiteral("stampa.pdf")));
        QVERIFY(t->print_to(printer));
        QVERIFY(printer.pageLayout().isEquivalentTo(chosen));
        const QStringList printed = pages_of(printer.outputFileName());
        std::map<int, std::set<int>> printed_months;
        const auto [printed_table, printed_days] = table_pages(printed, &printed_months);
        QCOMPARE(printed_days, 365);
        for (const auto& [month, on] : printed_months) QVERIFY2(on.size() == 1, qPrintable(QString::number(month)));
        QCOMPARE(printed.size(), printed_table + 12);
        const QString heading = printed[0].simplified();
        QVERIFY2(heading.contains(QStringLiteral("Predoi, provincia BZ")), qPrintable(heading));
        QVERIFY2(heading.contains(QStringLiteral("Orari in ora dell'orologio (ora legale compresa)")),
                 qPrintable(heading));
        QVERIFY2(!printed.join(QString()).contains(QStringLiteral("(+1)")), qPrintable(heading));
        QVERIFY(printed[printed_table].simplified().contains(QStringLiteral("Gennaio 2026")));
        QVERIFY(!printed[printed_table].simplified().contains(QStringLiteral("Febbraio 2026")));
        QVERIFY(printed[printed_table + 6].simplified().contains(QStringLiteral("Predoi (BZ), ora dell'orologio")));
        QCOMPARE(h.messages.size(), size_t(0));
    }

    void the_commune_is_named_in_full()
    {
        WindowHarness h;
        TableWindow* t = open_table_for(h, QStringLiteral("CASTELLETTO SOPRA TIC(NO)"), {"1", "02", "2026"});
        QVERIFY(t);
        QCOMPARE(t->windowTitle(), QString::fromUtf8("Tabella 2026 – Castelletto sopra Ticino (NO)"));
        const QString heading = heading_text(t);
        QVERIFY2(heading.startsWith(QString::fromUtf8("Castelletto sopra Ticino, provincia NO – ")),
                 qPrintable(heading));
    }

    // Where the times are less sure, the heading says so (and the PDF, which draws the same text).
    void the_heading_says_where_the_times_are_less_sure_data()
    {
        QTest::addColumn<QString>("year");
        QTest::addColumn<bool>("clock_time");
        QTest::addColumn<bool>("far_year");
        QTest::addColumn<bool>("before_italys_rules");
        QTest::addColumn<bool>("summer_time");
        QTest::addColumn<bool>("julian");  // the calendar's notice and the Julian dates' column
        QTest::newRow("2025") << QStringLiteral("2025") << false << false << false << false << false;
        QTest::newRow("1500") << QStringLiteral("1500") << false << true << false << false << true;
        QTest::newRow("1500, clock time") << QStringLiteral("1500") << true << true << true << false << true;
        QTest::newRow("1582") << QStringLiteral("1582") << false << false << false << false << true;
        QTest::newRow("1583") << QStringLiteral("1583") << false << false << false << false << false;
        QTest::newRow("1850, clock time") << QStringLiteral("1850") << true << false << true << false << false;
        QTest::newRow("1900, clock time") << QStringLiteral("1900") << true << false << true << false << false;
        QTest::newRow("1917, clock time") << QStringLiteral("1917") << true << false << true << true << false;
        QTest::newRow("1930, clock time") << QStringLiteral("1930") << true << false << false << false << false;
        QTest::newRow("2025, clock time") << QStringLiteral("2025") << true << false << false << true << false;
        QTest::newRow("1900, standard time") << QStringLiteral("1900") << false << false << false << false << false;
        QTest::newRow("3000, clock time") << QStringLiteral("3000") << true << true << false << true << false;
    }
    void the_heading_says_where_the_times_are_less_sure()
    {
        QFETCH(QString, year);
        QFETCH(bool, clock_time);
        QFETCH(bool, far_year);
        QFETCH(bool, before_italys_rules);
        QFETCH(bool, summer_time);
        QFETCH(bool, julian);
        WindowHarness h;
        TableWindow* t = open_table_for(h, QStringLiteral("BOLZANO (BZ)"), {"1", "02", year});
        QVERIFY(t);
        show_clock_time(t, clock_time);
        const QString heading = heading_text(t);
        QCOMPARE(heading.contains(QStringLiteral("Anno lontano dal nostro")), far_year);
        QCOMPARE(heading.contains(QStringLiteral("ora media locale")), before_italys_rules);
        QCOMPARE(heading.contains(QStringLiteral("non ancora italiani")), before_italys_rules);
        // Summer time is claimed only for a year that had it, and each notice is a sentence.
        QCOMPARE(heading.contains(QStringLiteral("(ora legale compresa)")), summer_time);
        if (before_italys_rules)
            QVERIFY2(heading.contains(QRegularExpression(QStringLiteral("dell'orologio[^.]*\\. .*Ora dell'orologio:"))),
                     qPrintable(heading));
        QCOMPARE(heading.contains(QStringLiteral("calendario gregoriano")), julian);
        const QAbstractItemModel* m = table_view(t)->model();
        QCOMPARE(m->headerData(m->columnCount() - 1, Qt::Horizontal, Qt::AccessibleTextRole).toString() ==
                     QStringLiteral("Data (calendario giuliano)"),
                 julian);
    }

    // The save dialog's state goes where every Qt program of the user keeps it: the program puts
    // it back as it found it, another program's values included, and adds nothing of its own.
    void the_shared_dialog_state_is_put_back_data()
    {
        QTest::addColumn<bool>("another_programs_state");
        QTest::newRow("none before") << false;
        QTest::newRow("another program's") << true;
    }
    void the_shared_dialog_state_is_put_back()
    {
        QFETCH(bool, another_programs_state);
        const auto shared_state = [] {
            QSettings shared(QSettings::UserScope, QStringLiteral("QtProject"));
            shared.beginGroup(QStringLiteral("FileDialog"));
            QVariantMap state;
            for (const QString& key : shared.allKeys()) state.insert(key, shared.value(key));
            return state;
        };
        {
            QSettings shared(QSettings::UserScope, QStringLiteral("QtProject"));
            shared.remove(QStringLiteral("FileDialog"));
            if (another_programs_state) {
                shared.setValue(QStringLiteral("FileDialog/lastVisited"), QStringLiteral("file:///elsewhere"));
                shared.setValue(QStringLiteral("FileDialog/viewMode"), QStringLiteral("Detail"));
            }
        }
        const QVariantMap before = shared_state();
#ifdef _WIN32
        // Nor does it leave the empty keys that opening the settings makes in the registry.
        const auto key_exists = [](const wchar_t* path) {
            HKEY key = nullptr;
            if (RegOpenKeyExW(HKEY_CURRENT_USER, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
            RegCloseKey(key);
            return true;
        };
        const wchar_t* const organization = L"Software\\QtProject\\OrganizationDefaults";
        if (!another_programs_state) {
            RegDeleteKeyW(HKEY_CURRENT_USER, organization);  // only when empty, as the test made it
            RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\QtProject");
            if (key_exists(organization)) QSKIP("the shared key holds something of another program's");
        }
#endif
        QTemporaryDir dir;
        {
            const solmira::SharedDialogStateGuard guard;
            QFileDialog dialog(nullptr, QStringLiteral("Salva"), dir.path());
            dialog.setOption(QFileDialog::DontUseNativeDialog);
            dialog.setViewMode(QFileDialog::List);
            QTimer::singleShot(0, &dialog, &QDialog::reject);
            dialog.exec();
            // What the dialog left, as another copy would see it while it is open.
            QSettings shared(QSettings::UserScope, QStringLiteral("QtProject"));
            shared.setValue(QStringLiteral("FileDialog/history"), QStringList{dir.path()});
        }
#ifdef _WIN32
        QCOMPARE(key_exists(organization), another_programs_state);
#endif
        QCOMPARE(shared_state(), before);
    }

    void an_open_table_follows_each_calculation()
    {
        WindowHarness h;
        TableWindow* t = open_table_for(h, QStringLiteral("CASTRO (LE)"), {"1", "1", "2025"});
        QVERIFY(t);
        // No click on Tabella: the open window takes the new place and date.
        h.calculate_for(QStringLiteral("CASTRO (BG)"), QStringLiteral("15"), QStringLiteral("08"),
                        QStringLiteral("2027"));
        QCOMPARE(t->windowTitle(), QString::fromUtf8("Tabella 2027 – Castro (BG)"));
        QVERIFY(heading_text(t).contains(QStringLiteral("provincia BG")));
        QCOMPARE(selected_rows(t), QList<int>{226});
        QCOMPARE(cell(t, 226, 2), h.label("lbl_sorge")->text());
        // A failed calculation leaves it as it was; a closed one stays closed.
        h.set_date(QStringLiteral("31"), QStringLiteral("04"), QStringLiteral("2027"));
        h.calculate();
        QCOMPARE(t->windowTitle(), QString::fromUtf8("Tabella 2027 – Castro (BG)"));
        t->close();
        h.calculate_for(kRoma, QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("2025"));
        QVERIFY(!t->isVisible());
    }

    void the_calculated_date_is_selected_and_in_view_data()
    {
        QTest::addColumn<QString>("day");
        QTest::addColumn<QString>("month");
        QTest::addColumn<QString>("year");
        QTest::addColumn<int>("row");
        // Today is 15 October 2025 in these windows.
        QTest::newRow("this year, not today") << "21"
                                              << "06"
                                              << "2025" << 171;
        QTest::newRow("another year's first day") << "1"
                                                  << "1"
                                                  << "2030" << 0;
        QTest::newRow("near another year's end") << "20"
                                                 << "12"
                                                 << "2030" << 353;
        QTest::newRow("a leap day") << "29"
                                    << "02"
                                    << "2028" << 59;
        QTest::newRow("a leap year's last day") << "31"
                                                << "12"
                                                << "2028" << 365;
    }
    void the_calculated_date_is_selected_and_in_view()
    {
        QFETCH(QString, day);
        QFETCH(QString, month);
        QFETCH(QString, year);
        QFETCH(int, row);
        WindowHarness h;
        TableWindow* t = open_active_table_for(h, kRoma, {day, month, year});
        QVERIFY(t);
        QCOMPARE(selected_rows(t), QList<int>{row});
        QTableView* view = table_view(t);
        QVERIFY(view->viewport()->rect().contains(view->visualRect(view->model()->index(row, 0))));
    }

    void selection_survives_a_change_of_basis()
    {
        WindowHarness h;
        TableWindow* t = open_active_table_for(h);
        QVERIFY(t);
        QTableView* view = table_view(t);
        view->selectionModel()->select(QItemSelection(view->model()->index(88, 0), view->model()->index(90, 0)),
                                       QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        auto* basis = basis_box(t);
        for (const int index : {1, 0}) {
            basis->setCurrentIndex(index);
            QCOMPARE(selected_rows(t), (QList<int>{88, 89, 90}));
            const QStringList copied = copy_with_ctrl_c(basis);
            QCOMPARE(copied.size(), 4);
            QVERIFY(copied[1].startsWith(QStringLiteral("dom 30/03\t")));
            QCOMPARE(copied[3].count(QLatin1Char('\t')), copied[0].count(QLatin1Char('\t')));
        }
    }

    void ctrl_c_copies_from_every_control_data()
    {
        QTest::addColumn<QString>("focus");  // empty: as the window opened
        QTest::newRow("as opened") << QString();
        for (const char* name : {"cmb_ora", "cmd_csv", "cmd_pdf", "cmd_stampa", "bar_viste", "tab_anno"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void ctrl_c_copies_from_every_control()
    {
        QFETCH(QString, focus);
        WindowHarness h;
        TableWindow* t = open_active_table_for(h, kRoma, {"21", "06", "2030"});
        QVERIFY(t);
        if (!focus.isEmpty()) {
            auto* w = t->findChild<QWidget*>(focus);
            w->setFocus(Qt::OtherFocusReason);
            QVERIFY(QTest::qWaitFor([w] { return w->hasFocus(); }));
        }
        const QStringList copied = copy_with_ctrl_c(QApplication::focusWidget() ? QApplication::focusWidget() : t);
        QVERIFY2(copied.value(0).startsWith(QStringLiteral("Data\t")), qPrintable(copied.value(0)));
        // The whole selected row, not one cell of it.
        QVERIFY2(copied.value(1).startsWith(QStringLiteral("ven 21/06\t")), qPrintable(copied.value(1)));
        QCOMPARE(copied.value(1).count(QLatin1Char('\t')), copied.value(0).count(QLatin1Char('\t')));
        QVERIFY(h.messages.empty());
    }

    void tab_walks_every_control_and_back_data()
    {
        // The tab shown, and the controls Tab goes through from the place button: the basis box, the terrain's
        // button while the place has no horizon from the terrain (here none), the picture's
        // button only while a picture is shown, then the tabs, then the page (the path's with its
        // check box under it).
        QTest::addColumn<int>("tab");
        QTest::addColumn<QStringList>("ring");
        const QStringList tools = {QStringLiteral("cmd_luogo"),   QStringLiteral("cmb_ora"),
                                   QStringLiteral("cmd_terreno"), QStringLiteral("cmd_csv"),
                                   QStringLiteral("cmd_pdf"),     QStringLiteral("cmd_stampa")};
        QTest::newRow("table") << 0 << tools + QStringList{QStringLiteral("bar_viste"), QStringLiteral("tab_anno")};
        QTest::newRow("path") << 1
                              << tools + QStringList{QStringLiteral("cmd_immagine"), QStringLiteral("bar_viste"),
                                                     QStringLiteral("sky_path"), QStringLiteral("chk_luna")};
        QTest::newRow("year") << 2
                              << tools + QStringList{QStringLiteral("cmd_immagine"), QStringLiteral("bar_viste"),
                                                     QStringLiteral("year_chart")};
    }
    void tab_walks_every_control_and_back()
    {
        QFETCH(int, tab);
        QFETCH(QStringList, ring);
        WindowHarness h;
        TableWindow* t = open_active_table_for(h);
        QVERIFY(t);
        view_tabs(t)->setCurrentIndex(tab);
        t->findChild<QWidget*>(ring[0])->setFocus(Qt::TabFocusReason);
        QStringList forward, backward;
        for (qsizetype i = 0; i < ring.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            forward.append(QApplication::focusWidget()->objectName());
        }
        for (qsizetype i = 0; i < ring.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
            backward.append(QApplication::focusWidget()->objectName());
        }
        QStringList expected_forward = ring.mid(1) + ring.mid(0, 1);
        QStringList expected_backward;
        for (qsizetype i = ring.size() - 1; i >= 0; --i) expected_backward.append(ring[i]);
        QCOMPARE(forward.join(QLatin1Char(' ')), expected_forward.join(QLatin1Char(' ')));
        QCOMPARE(backward.join(QLatin1Char(' ')), expected_backward.join(QLatin1Char(' ')));
    }

    void the_pictures_are_tabs_beside_the_table()
    {
        WindowHarness h;
        TableWindow* t = open_active_table_for(h);
        QVERIFY(t);
        auto* tabs = view_tabs(t);
        QVERIFY(tabs);
        QStringList names;
        for (int i = 0; i < tabs->count(); ++i) names.append(tabs->tabText(i));
        QCOMPARE(names, (QStringList{QStringLiteral("Tabella"), QStringLiteral("Percorso del sole"),
                                     QStringLiteral("Anno"), QStringLiteral("Luna")}));
        QCOMPARE(tabs->currentIndex(), 0);
        auto* save = tool_button(t, "cmd_immagine");
        QVERIFY(!save->isEnabled());  // nothing to save while the table is shown
        // Its mnemonic reaches it from anywhere in the window, once a picture is shown.
        SaveAnswers answers;  // each dialog cancelled
        t->set_save_chooser(answers.chooser());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_I, Qt::AltModifier);
        QTest::qWait(200);  // a mnemonic clicks a moment later
        QCOMPARE(answers.asked.size(), 0);
        tabs->setCurrentIndex(2);
        QVERIFY(save->isEnabled());
        QCOMPARE(save->text(), QString::fromUtf8("Salva &immagine…"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_I, Qt::AltModifier);
        QVERIFY(QTest::qWaitFor([&] { return !answers.asked.isEmpty(); }, 2000));
        QCOMPARE(answers.asked[0].filter, QStringLiteral("PNG (*.png)"));
        // Ctrl+C copies the table's selection even with a picture in front.
        auto* chart = part(t, "year_chart");
        chart->setFocus(Qt::OtherFocusReason);
        QVERIFY(QTest::qWaitFor([chart] { return chart->hasFocus(); }));
        QApplication::clipboard()->clear();
        QTest::keyClick(chart, Qt::Key_C, Qt::ControlModifier);
        QVERIFY(QApplication::clipboard()->text().contains(QStringLiteral("\nsab 21/06\t")));
    }

    void the_moon_follows_the_window()
    {
        WindowHarness h;
        TableWindow* t = open_table_for(h, kRoma, {QStringLiteral("3"), QStringLiteral("1"), QStringLiteral("2026")});
        QVERIFY(t);
        solmira::MoonPage* moon = show_moon(t);
        // Roma, 3 January 2026, in standard time, as the independent ephemeris has it: the Moon
        // rises, sets the next morning, and does not culminate that day.
        const QStringList full = moon_row(moon, {2026, 1, 3});
        QCOMPARE(full.mid(0, 4), (QStringList{QStringLiteral("sab 03/01"), QStringLiteral("16:46"),
                                              QString::fromUtf8("–"), QStringLiteral("07:58")}));
        QCOMPARE(full.value(5), QStringLiteral("Luna piena 11:03"));
        // The chosen day is the Moon's too: its row selected, its month on the page.
        QCOMPARE(moon->table()->selectionModel()->selectedRows().value(0).row(), 2);
        QCOMPARE(moon->month_view()->month(), 1);
        QVERIFY2(moon->month_view()->accessibleDescription().startsWith(
                     QStringLiteral("Gennaio 2026: Luna piena il 3 alle 11:03, Ultimo quarto il 10 alle ")),
                 qPrintable(moon->month_view()->accessibleDescription()));

        // The clocks' time: an hour later in summer, the same in winter.
        const QStringList summer = moon_row(moon, {2026, 7, 15});
        show_clock_time(t, true);
        QVERIFY(moon->model()->clock_time());
        QCOMPARE(moon_row(moon, {2026, 1, 3}), full);
        const QTime standard = QTime::fromString(summer.value(3), QStringLiteral("hh:mm"));
        QCOMPARE(QTime::fromString(moon_row(moon, {2026, 7, 15}).value(3), QStringLiteral("hh:mm")),
                 standard.addSecs(3600));

        // Another year and comune, calculated in the main window.
        h.calculate_for(QStringLiteral("PREDOI (BZ)"), QStringLiteral("10"), QStringLiteral("08"),
                        QStringLiteral("2024"));
        QVERIFY(open_table(h) == t);
        QCOMPARE(moon->days().front().date, (solmira::CalendarDate{2024, 1, 1}));
        QCOMPARE(moon->model()->days().size(), std::size_t(366));
        QCOMPARE(moon->month_view()->month(), 8);

        // The month page's keys.
        QTest::keyClick(moon->month_view(), Qt::Key_Right);
        QCOMPARE(moon->month_view()->month(), 9);
        QTest::keyClick(moon->month_view(), Qt::Key_PageUp);
        QCOMPARE(moon->month_view()->month(), 8);
        QTest::keyClick(moon->month_view(), Qt::Key_End);
        QCOMPARE(moon->month_view()->month(), 12);
        QTest::keyClick(moon->month_view(), Qt::Key_Right);  // no month after December
        QCOMPARE(moon->month_view()->month(), 12);
        QTest::keyClick(moon->month_view(), Qt::Key_Home);
        QCOMPARE(moon->month_view()->month(), 1);
    }

    void the_moon_is_copied_and_saved()
    {
        WindowHarness h;
        TableWindow* t = open_table_for(h, kRoma, {QStringLiteral("3"), QStringLiteral("1"), QStringLiteral("2026")});
        QVERIFY(t);
        solmira::MoonPage* moon = show_moon(t);
        const QStringList copied = copy_with_ctrl_c(moon->table());
        QCOMPARE(copied.value(0), QStringLiteral("Data\tSorge la luna (ora solare UTC+1)\tCulmina la luna (ora solare "
                                                 "UTC+1)\tTramonta la luna (ora solare UTC+1)\tLuna illuminata "
                                                 "(%)\tFase lunare (ora solare UTC+1)\tAscendente/discendente"));
        QVERIFY2(copied.value(1).startsWith(QString::fromUtf8("sab 03/01\t16:46\t–\t07:58\t")),
                 qPrintable(copied.value(1)));

        // The CSV is the Moon's while its tab is shown, with the Sun's heading lines.
        const solmira::DatiPaese roma = place_of(h, kRoma);
        QTemporaryDir dir;
        SaveAnswers answers;
        answers.answers = {dir.filePath(QStringLiteral("luna")), dir.filePath(QStringLiteral("fasi")),
                           dir.filePath(QStringLiteral("fasi e sole.ics"))};
        t->set_save_chooser(answers.chooser());
        QTest::mouseClick(tool_button(t, "cmd_csv"), Qt::LeftButton);
        QCOMPARE(answers.asked.value(0).proposed_path.section(QLatin1Char('/'), -1),
                 QStringLiteral("roma-luna-2026.csv"));
        const QByteArray csv = file_bytes(dir.filePath(QStringLiteral("luna.csv")));
        QVERIFY(csv.startsWith("\xEF\xBB\xBF\"Roma (RM), latitudine 41,8919 N"));
        QVERIFY(csv.contains("\r\n2026-01-03;sabato;16:46;;07:58;100;Luna piena 11:03;discendente;"));
        // So is the PDF's name (what it holds is the Moon's pages' own test).
        answers.answers.insert(0, QString());  // cancelled
        QTest::mouseClick(tool_button(t, "cmd_pdf"), Qt::LeftButton);
        QCOMPARE(answers.asked.value(1).proposed_path.section(QLatin1Char('/'), -1),
                 QStringLiteral("roma-luna-2026.pdf"));
        answers.asked.removeAt(1);

        // The calendar, the phases alone and then with the Sun, as the writer makes it.
        QTest::mouseClick(part<QPushButton>(t, "cmd_calendario"), Qt::LeftButton);
        QCOMPARE(answers.asked.value(1).filter, QStringLiteral("iCalendar (*.ics)"));
        QCOMPARE(answers.asked.value(1).proposed_path.section(QLatin1Char('/'), -1),
                 QStringLiteral("roma-luna-2026.ics"));
        const std::vector<solmira::MoonDay> nights = solmira::moon_table(roma, 2026);
        const std::string phases = solmira::calendar_file(nights, {"Roma (RM)", 2026, nullptr});
        QCOMPARE(file_bytes(dir.filePath(QStringLiteral("fasi.ics"))), QByteArray::fromStdString(phases));
        moon->sun_box()->setChecked(true);
        QTest::mouseClick(part<QPushButton>(t, "cmd_calendario"), Qt::LeftButton);
        const QByteArray with_sun = file_bytes(dir.filePath(QStringLiteral("fasi e sole.ics")));
        QVERIFY(with_sun.size() > QByteArray::fromStdString(phases).size());
        QVERIFY(with_sun.contains("SUMMARY:"));
        QCOMPARE(with_sun.count("BEGIN:VEVENT") - QByteArray::fromStdString(phases).count("BEGIN:VEVENT"), 2 * 365);
        QCOMPARE(h.messages.size(), size_t(0));

        // The month page is the picture saved.
        moon->views()->setCurrentWidget(moon->month_view());
        QVERIFY(tool_button(t, "cmd_immagine")->isEnabled());
        moon->views()->setCurrentWidget(moon->table());
        QVERIFY(!tool_button(t, "cmd_immagine")->isEnabled());
    }

    void the_path_follows_the_selected_row()
    {
        WindowHarness h;
        TableWindow* t = open_active_table_for(h);
        QVERIFY(t);
        auto* views = t->findChild<solmira::YearViews*>();
        QVERIFY(views);
        // The calculated date first, then whatever row is chosen, by the mouse or the keys.
        QCOMPARE(views->scene().date, (solmira::CalendarDate{2025, 6, 21}));
        QTableView* view = table_view(t);
        view->selectRow(0);
        QCOMPARE(views->scene().date, (solmira::CalendarDate{2025, 1, 1}));
        view->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(view, Qt::Key_Down);
        QCOMPARE(views->scene().date, (solmira::CalendarDate{2025, 1, 2}));
        const QRect row = view->visualRect(view->model()->index(5, 1));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, row.center());
        QCOMPARE(views->scene().date, (solmira::CalendarDate{2025, 1, 6}));

        // A day clicked in the year's chart, and the chart's keys starting from the chosen day.
        view_tabs(t)->setCurrentIndex(2);
        solmira::YearChartView* chart = views->year_view();
        const solmira::YearAxes axes = solmira::year_axes(QRectF(chart->rect()), chart->chart());
        QTest::mouseClick(chart, Qt::LeftButton, {},
                          QPoint(static_cast<int>(axes.x(40.5)), static_cast<int>(axes.y(12.0))));
        QCOMPARE(views->scene().date, (solmira::CalendarDate{2025, 2, 10}));
        QCOMPARE(view->currentIndex().row(), 40);
        view->selectRow(99);
        QCOMPARE(chart->chosen(), 99);
        view_tabs(t)->setCurrentIndex(0);

        // On the clock: the same day, its hours an hour later in summer, and its sunrise the
        // table's own.
        view->selectRow(171);
        basis_box(t)->setCurrentIndex(1);
        const solmira::SkyScene& s = views->scene();
        QCOMPARE(s.date, (solmira::CalendarDate{2025, 6, 21}));
        QCOMPARE(s.sunrise.point.clock_hours - s.sunrise.point.standard_hours, 1.0);
        QCOMPARE(s.sunrise.hours, almanac(t)->days()[171].sunrise);
        QVERIFY(
            std::any_of(s.hours.begin(), s.hours.end(), [](const solmira::HourMark& m) { return m.clock_hour == 20; }));
        QVERIFY(QString::fromStdString(views->chart().caption).endsWith(QStringLiteral("ora dell'orologio")));
    }

    void the_path_is_made_only_when_shown()
    {
        WindowHarness h;
        TableWindow* t = open_active_table_for(h);
        QVERIFY(t);
        auto* views = t->findChild<solmira::YearViews*>();
        auto* tabs = view_tabs(t);
        QTableView* view = table_view(t);
        const solmira::Horizon ridge = south_ridge();
        struct Step {
            const char* what;
            std::function<void()> act;
            int builds;  // made so far
            int row;     // whose day the path then shows, -1: not looked at
        };
        const Step steps[] = {
            {"opened on the table", [] {}, 0, -1},
            {"rows chosen, the path hidden",
             [&] {
                 view->selectRow(0);
                 view->selectRow(1);
                 view->selectRow(2);
             },
             0, -1},
            {"the path's tab shown", [&] { tabs->setCurrentIndex(1); }, 1, 2},
            {"a row chosen with it shown", [&] { view->selectRow(10); }, 2, 10},
            {"the same row again", [&] { view->selectRow(10); }, 2, 10},
            {"another tab and back",
             [&] {
                 tabs->setCurrentIndex(2);
                 tabs->setCurrentIndex(1);
             },
             2, 10},
            {"a horizon: the same paths over it", [&] { t->set_horizon(&ridge); }, 2, 10},
            {"the clock's time", [&] { basis_box(t)->setCurrentIndex(1); }, 3, 10},
            {"rows chosen, the chart shown",
             [&] {
                 tabs->setCurrentIndex(2);
                 view->selectRow(20);
                 view->selectRow(30);
             },
             3, -1},
            {"the path shown again", [&] { tabs->setCurrentIndex(1); }, 4, 30},
        };
        for (const Step& step : steps) {
            step.act();
            QApplication::processEvents();
            QVERIFY2(
                views->scene_builds() == step.builds,
                qPrintable(QStringLiteral("%1: %2 made").arg(QString::fromUtf8(step.what)).arg(views->scene_builds())));
            if (step.row < 0) continue;
            // The view's own scene: asking the views for it would make it.
            const solmira::SkyScene& shown = views->sky_view()->scene();
            QVERIFY2(shown.date == almanac(t)->days()[static_cast<std::size_t>(step.row)].date, step.what);
            // The year's reference paths, kept from day to day, follow the basis: on the clock the
            // summer solstice's moments are an hour on.
            const bool clock = QString::fromStdString(shown.caption).endsWith(QStringLiteral("ora dell'orologio"));
            QVERIFY2(shown.references.size() == 3 && shown.references[0].date.year == shown.date.year, step.what);
            const solmira::SkyPoint& summer = shown.references[0].runs.at(0).at(0);
            QVERIFY2(std::fabs(summer.clock_hours - summer.standard_hours - (clock ? 1.0 : 0.0)) < 1e-9, step.what);
        }
        QCOMPARE(views->sky_view()->scene().horizon_profile.size(), size_t(360));
        QVERIFY(
            QString::fromStdString(views->sky_view()->scene().caption).endsWith(QStringLiteral("ora dell'orologio")));
    }

    void the_moon_joins_the_path_when_asked()
    {
        WindowHarness h;
        TableWindow* t = open_active_table_for(h);
        QVERIFY(t);
        auto* views = t->findChild<solmira::YearViews*>();
        view_tabs(t)->setCurrentIndex(1);
        auto* box = part<QCheckBox>(t, "chk_luna");
        QCOMPARE(box->text(), QStringLiteral("&Mostra la luna"));
        QVERIFY(box->isVisible());
        // Off at first: the sun's picture as it always was.
        QVERIFY(!box->isChecked());
        QVERIFY(!views->scene().moon);
        const int builds = views->scene_builds();
        QTest::mouseClick(box, Qt::LeftButton);
        QVERIFY(box->isChecked());
        QVERIFY(QTest::qWaitFor([&] { return views->sky_view()->scene().moon.has_value(); }, 2000));
        // The sun's paths are not made again for it; the screen reader hears of the Moon.
        QCOMPARE(views->scene_builds(), builds);
        QVERIFY2(part(t, "sky_path")->accessibleDescription().contains(QStringLiteral("; la luna ")),
                 qPrintable(part(t, "sky_path")->accessibleDescription()));

        // The PDF's picture is the one shown.
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("roma.pdf"));
        QVERIFY(t->write_pdf(pdf));
        const QString to_text = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        if (!to_text.isEmpty()) {
            QProcess p;
            p.start(to_text, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
            QVERIFY(p.waitForFinished(30000));
            const QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\f'));
            QVERIFY(pages.size() > 12);
            QVERIFY2(pages[12].contains(QStringLiteral("Luna")) && pages[12].contains(QStringLiteral("la luna")),
                     qPrintable(pages[12]));
        }

        // Kept for the next window; off again, the Moon leaves the picture.
        t->close();
        TableWindow* again = open_active_table_for(h);
        QVERIFY(again);
        auto* views_again = again->findChild<solmira::YearViews*>();
        view_tabs(again)->setCurrentIndex(1);
        auto* box_again = part<QCheckBox>(again, "chk_luna");
        QVERIFY(box_again->isChecked());
        QVERIFY(views_again->scene().moon);
        box_again->setFocus(Qt::TabFocusReason);
        QTest::keyClick(box_again, Qt::Key_Space);
        QVERIFY(!box_again->isChecked());
        QVERIFY(!views_again->scene().moon);
        QVERIFY(h.messages.empty());
    }

    void saving_the_picture_shown()
    {
        WindowHarness h;
        TableWindow* t = open_active_table_for(h);
        QVERIFY(t);
        QTemporaryDir dir;
        SaveAnswers answers;
        // A name typed without its extension, then a place that cannot take a file.
        answers.answers = {dir.filePath(QStringLiteral("percorso")), dir.filePath(QStringLiteral("percorso.png/x"))};
        t->set_save_chooser(answers.chooser());
        auto* tabs = view_tabs(t);
        tabs->setCurrentIndex(1);
        auto* save = tool_button(t, "cmd_immagine");
        QTest::mouseClick(save, Qt::LeftButton);
        QCOMPARE(answers.asked.size(), 1);
        QCOMPARE(answers.asked[0].title, QStringLiteral("Salva l'immagine come PNG"));
        QCOMPARE(answers.asked[0].suffix, QStringLiteral("png"));
        QCOMPARE(answers.asked[0].filter, QStringLiteral("PNG (*.png)"));
        QVERIFY2(answers.asked[0].proposed_path.endsWith(QStringLiteral("/roma-percorso-del-sole-21-06-2025.png")),
                 qPrintable(answers.asked[0].proposed_path));
        const QImage saved(dir.filePath(QStringLiteral("percorso.png")), "PNG");
        QVERIFY(!saved.isNull());
        QWidget* path = part(t, "sky_path");
        QCOMPARE(saved.size(), path->size() * path->devicePixelRatioF());
        QVERIFY(h.messages.empty());

        // The year chart next, into the folder just used; it cannot be written there.
        tabs->setCurrentIndex(2);
        QTest::mouseClick(save, Qt::LeftButton);
        QCOMPARE(answers.asked.size(), 2);
        QCOMPARE(answers.asked[1].proposed_path, dir.filePath(QStringLiteral("roma-anno-2025.png")));
        QCOMPARE(h.messages.size(), size_t(1));
        QVERIFY2(h.messages[0].prompt.contains(QString::fromUtf8("Nessun file è stato scritto")),
                 qPrintable(h.messages[0].prompt));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("percorso.png")});
    }

    void the_horizon_reaches_the_pictures()
    {
        WindowHarness h;
        TableWindow* t = open_active_table_for(h, kRoma, {"21", "12", "2025"});
        QVERIFY(t);
        auto* views = t->findChild<solmira::YearViews*>();
        const solmira::Horizon ridge = south_ridge();
        t->set_horizon(&ridge);
        QCOMPARE(views->scene().horizon_profile.size(), size_t(360));
        QCOMPARE(views->scene().horizon_profile[180], 30.0);
        QCOMPARE(views->scene().date, (solmira::CalendarDate{2025, 12, 21}));
        const solmira::YearChart& chart = views->chart();
        QVERIFY(chart.direct_sun);
        QCOMPARE(chart.days[354].direct_sun.intervals, 0);
        QVERIFY(chart.days[171].direct_sun.intervals > 0);
        QVERIFY(part(t, "year_chart")->accessibleDescription().contains(QStringLiteral("giorni senza sole diretto")));

        // Taken away: the flat horizon and no direct sun again.
        t->set_horizon(nullptr);
        QVERIFY(views->scene().horizon_profile.empty());
        QVERIFY(!views->chart().direct_sun);
    }

    void keys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("Esc closes") << int(Qt::Key_Escape) << int(Qt::NoModifier) << "closed";
        QTest::newRow("F1 opens the help") << int(Qt::Key_F1) << int(Qt::NoModifier) << "help";
        QTest::newRow("Alt+O: the basis") << int(Qt::Key_O) << int(Qt::AltModifier) << "focus cmb_ora";
        QTest::newRow("Alt+C: CSV") << int(Qt::Key_C) << int(Qt::AltModifier) << "asked CSV (*.csv)";
        QTest::newRow("Alt+P: PDF") << int(Qt::Key_P) << int(Qt::AltModifier) << "asked PDF (*.pdf)";
    }
    void keys()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, outcome);
        WindowHarness h;
        TableWindow* t = open_active_table_for(h);
        QVERIFY(t);
        SaveAnswers answers;
        t->set_save_chooser(answers.chooser());
        // From the table, where the focus is most of the time.
        table_view(t)->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        if (outcome == QStringLiteral("closed")) {
            QVERIFY(!t->isVisible());
        } else if (outcome == QStringLiteral("help")) {
            auto* about = h.window->findChild<QWidget*>(QStringLiteral("about_box"));
            QVERIFY(about && about->isVisible());
        } else if (outcome.startsWith(QStringLiteral("focus "))) {
            QCOMPARE(QApplication::focusWidget()->objectName(), outcome.mid(6));
        } else {
            // A mnemonic clicks its button a moment later, as a click would look.
            QVERIFY(QTest::qWaitFor([&] { return !answers.asked.isEmpty(); }, 2000));
            QCOMPARE(answers.asked.size(), 1);
            QCOMPARE(answers.asked[0].filter, outcome.mid(6));
        }
    }

    void saving_starts_in_documents_then_the_last_folder()
    {
        WindowHarness h;
        TableWindow* t = open_table_for(h, QStringLiteral("CASTELLETTO SOPRA TIC(NO)"), {"1", "02", "2026"});
        QVERIFY(t);
        QTemporaryDir dir;
        SaveAnswers answers;
        // A name typed without its extension, then a cancelled dialog.
        answers.answers = {dir.filePath(QStringLiteral("mia tabella")), QString()};
        t->set_save_chooser(answers.chooser());
        QTest::mouseClick(tool_button(t, "cmd_csv"), Qt::LeftButton);
        QTest::mouseClick(tool_button(t, "cmd_pdf"), Qt::LeftButton);
        QCOMPARE(answers.asked.size(), 2);
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        QCOMPARE(answers.asked[0].proposed_path,
                 QDir(documents).filePath(QStringLiteral("castelletto-sopra-ticino-2026.csv")));
        QCOMPARE(answers.asked[0].suffix, QStringLiteral("csv"));
        QCOMPARE(answers.asked[1].proposed_path, dir.filePath(QStringLiteral("castelletto-sopra-ticino-2026.pdf")));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("mia tabella.csv")});
        QVERIFY(h.messages.empty());
    }

    void failed_writes_are_reported_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("CSV") << QStringLiteral("CSV");
        QTest::newRow("PDF") << QStringLiteral("PDF");
        QTest::newRow("Moon's CSV") << QStringLiteral("CSV luna");
        QTest::newRow("calendar") << QStringLiteral("ICS");
    }
    void failed_writes_are_reported()
    {
        QFETCH(QString, kind);
        WindowHarness h;
        TableWindow* t = open_table_for(h);
        QVERIFY(t);
        if (kind.endsWith(QStringLiteral("luna"))) show_moon(t);
        QTemporaryDir dir;
        const QString refused = dir.filePath(QStringLiteral("nessuna cartella/tabella"));
        QVERIFY(!(kind == QStringLiteral("PDF")   ? t->write_pdf(refused)
                  : kind == QStringLiteral("ICS") ? t->write_ics(refused)
                                                  : t->write_csv(refused)));
        QCOMPARE(h.messages.size(), size_t(1));
        const QString prompt = h.messages[0].prompt;
        QVERIFY2(prompt.startsWith(QStringLiteral("Impossibile scrivere il file")), qPrintable(prompt));
        // The path as the system writes it ("C:\...\tabella" on Windows), nowhere with Qt's slashes.
        QVERIFY2(prompt.contains(QLatin1Char('"') + QDir::toNativeSeparators(refused) + QLatin1Char('"')),
                 qPrintable(prompt));
        if (QDir::separator() != QLatin1Char('/')) QVERIFY2(!prompt.contains(dir.path()), qPrintable(prompt));
        // The reason is said, not an unknown error.
        QVERIFY2(!prompt.contains(QStringLiteral("sconosciuto")), qPrintable(prompt));
        // The system's reason may end in a full stop of its own: one is enough.
        QVERIFY2(!prompt.contains(QStringLiteral("..\n")), qPrintable(prompt));
        QVERIFY(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
    }

    void printing_keeps_the_printers_page()
    {
        WindowHarness h;
        TableWindow* t = open_table_for(h);
        QVERIFY(t);
        const QString info = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
        if (info.isEmpty()) QSKIP("pdfinfo (poppler-utils) is not available here");
        QTemporaryDir dir;
        QPrinter printer(QPrinter::HighResolution);
        const QPageLayout chosen = as_a_dialog_leaves_it(printer, dir.filePath(QStringLiteral("stampa.pdf")));
        QVERIFY(t->print_to(printer));
        QVERIFY(printer.pageLayout().isEquivalentTo(chosen));
        QProcess p;
        p.start(info, {printer.outputFileName()});
        QVERIFY(p.waitForFinished(30000));
        const QString text = QString::fromUtf8(p.readAllStandardOutput());
        QVERIFY2(text.contains(QStringLiteral("792 x 612 pts")), qPrintable(text));
    }

    void no_printer_offers_the_pdf()
    {
        if (!QPrinterInfo::availablePrinters().isEmpty()) QSKIP("this system has a printer");
        WindowHarness h;
        TableWindow* t = open_table_for(h);
        QVERIFY(t);
        SaveAnswers answers;
        t->set_save_chooser(answers.chooser());
        QTest::mouseClick(tool_button(t, "cmd_stampa"), Qt::LeftButton);
        QCOMPARE(h.messages.size(), size_t(1));
        QVERIFY(h.messages[0].prompt.startsWith(QStringLiteral("Nessuna stampante disponibile")));
        QCOMPARE(answers.asked.size(), 1);
        QCOMPARE(answers.asked[0].filter, QStringLiteral("PDF (*.pdf)"));
    }

    void printing_shows_a_preview_first()
    {
        WindowHarness h;
        TableWindow* t = open_table_for(h);
        QVERIFY(t);
        t->set_printer_check([] { return true; });
        int pages = -1;
        QString title;
        // The preview is modal: looked at once it is up, then closed.
        QTimer::singleShot(0, t, [&] {
            auto* preview = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
            if (!preview) return;
            title = preview->windowTitle();
            if (auto* pages_widget = preview->findChild<QPrintPreviewWidget*>()) {
                pages_widget->updatePreview();
                pages = pages_widget->pageCount();
            }
            preview->reject();
        });
        QTest::mouseClick(tool_button(t, "cmd_stampa"), Qt::LeftButton);
        QCOMPARE(title, QStringLiteral("Anteprima di stampa"));
        QVERIFY2(pages > 2, qPrintable(QString::number(pages)));  // the months, then the pictures
        QVERIFY(h.messages.empty());
    }

    void what_a_screen_reader_is_told()
    {
        WindowHarness h;
        TableWindow* t = open_active_table_for(h);
        QVERIFY(t);
        QAccessibleInterface* window = QAccessible::queryAccessibleInterface(t);
        QVERIFY(window);
        QCOMPARE(window->role(), QAccessible::Window);

        // The basis box is labelled by a label of its own.
        QAccessibleInterface* basis = QAccessible::queryAccessibleInterface(basis_box(t));
        QStringList labels;
        for (const auto& [label, relation] : basis->relations(QAccessible::Label))
            labels.append(label->text(QAccessible::Name));
        QCOMPARE(labels, QStringList{QStringLiteral("Ora mostrata:")});

        // Headings whole, on one line.
        QAccessibleInterface* table = QAccessible::queryAccessibleInterface(table_view(t));
        QStringList headings;
        for (int i = 0; i < table->childCount(); ++i)
            if (table->child(i)->role() == QAccessible::ColumnHeader)
                headings.append(table->child(i)->text(QAccessible::Name));
        QCOMPARE(headings.size(), table_view(t)->model()->columnCount());
        QVERIFY2(headings.contains(QStringLiteral("Inizio crepuscolo civile")),
                 qPrintable(headings.join(QLatin1Char('|'))));
        QVERIFY(headings.contains(QStringLiteral("Fine crepuscolo civile")));
        for (const QString& heading : headings) QVERIFY2(!heading.contains(QLatin1Char('\n')), qPrintable(heading));

        for (const char* name : {"cmd_csv", "cmd_pdf", "cmd_stampa"}) {
            QAccessibleInterface* b = QAccessible::queryAccessibleInterface(part(t, name));
            QVERIFY2(!b->text(QAccessible::Description).isEmpty(), name);
        }
    }

    void the_date_stays_in_view_when_scrolled_sideways()
    {
        WindowHarness h;
        TableWindow* t = open_table_for(h);
        QVERIFY(t);
        t->resize(600, 400);  // too narrow for the columns: the table scrolls sideways
        QApplication::processEvents();
        QTableView* view = table_view(t);
        QScrollBar* sideways = view->horizontalScrollBar();
        QVERIFY(sideways->maximum() > 0);
        view->scrollTo(view->model()->index(171, 1), QAbstractItemView::PositionAtCenter);
        for (const int at : {0, sideways->maximum() / 2, sideways->maximum()}) {
            sideways->setValue(at);
            QApplication::processEvents();
            // At the rows' left edge the day's date, the selected one, whatever is scrolled under it.
            const QRect row = view->visualRect(view->model()->index(171, 1));
            const QPoint left = view->viewport()->mapTo(t, QPoint(3, row.center().y()));
            auto* date = qobject_cast<QTableView*>(t->childAt(left)->parentWidget());
            QVERIFY2(date, qPrintable(t->childAt(left)->objectName()));
            const QModelIndex shown = date->indexAt(date->viewport()->mapFrom(t, left));
            QCOMPARE(shown.data().toString(), QStringLiteral("sab 21/06"));
            QVERIFY(date->selectionModel()->isRowSelected(171, {}));
        }
        // A cell brought into view by the keys comes out from under the date.
        sideways->setValue(sideways->maximum());
        view->scrollTo(view->model()->index(171, 1));
        QVERIFY(view->visualRect(view->model()->index(171, 1)).left() >= view->columnWidth(0));
    }

    void columns_measured_as_every_cell_data()
    {
        QTest::addColumn<double>("font_scale");
        QTest::addColumn<bool>("clock_time");  // bold rows where the clocks change
        QTest::addColumn<bool>("horizon");     // the direct sun's columns
        QTest::newRow("standard time") << 1.0 << false << false;
        QTest::newRow("clock time") << 1.0 << true << false;
        QTest::newRow("over a horizon") << 1.0 << true << true;
        QTest::newRow("a font 40 % larger") << 1.4 << true << true;
    }
    void columns_measured_as_every_cell()
    {
        // The widths from each column's widest texts are those Qt finds measuring all its cells.
        QFETCH(double, font_scale);
        QFETCH(bool, clock_time);
        QFETCH(bool, horizon);
        const LargerFont larger(font_scale);
        WindowHarness h;
        TableWindow* t = open_table_for(h);
        QVERIFY(t);
        show_clock_time(t, clock_time);
        const solmira::Horizon ridge = south_ridge();
        if (horizon) t->set_horizon(&ridge);
        QApplication::processEvents();
        auto* view = dynamic_cast<solmira::YearTableView*>(table_view(t));
        QVERIFY(view);
        QCOMPARE(almanac(t)->direct_sun(), horizon);
        const std::vector<int> widths = view->content_widths();
        view->resizeColumnsToContents();
        QCOMPARE(static_cast<int>(widths.size()), view->model()->columnCount());
        for (int c = 0; c < view->model()->columnCount(); ++c)
            QVERIFY2(widths[static_cast<std::size_t>(c)] == view->horizontalHeader()->sectionSize(c),
                     qPrintable(QStringLiteral("%1: %2, measured %3")
                                    .arg(view->model()->headerData(c, Qt::Horizontal).toString())
                                    .arg(widths[static_cast<std::size_t>(c)])
                                    .arg(view->horizontalHeader()->sectionSize(c))));
    }

    void opens_within_the_screen_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::newRow("a plain table") << kRoma;
        QTest::newRow("with the direct sun's columns") << QStringLiteral("BORGOMEZZAVALLE (VB)");
    }
    // On whatever screen and scale the tests run (see the tests' list for the screens), the
    // window opens within the screen's work area; the time basis it shows changes nothing of its
    // width.
    void opens_within_the_screen()
    {
        QFETCH(QString, entry);
        WindowHarness h;
        TableWindow* t = open_table_for(h, entry);
        QVERIFY(t);
        const QRect area = t->screen()->availableGeometry();
        const auto within = [&](const char* when) {
            QApplication::processEvents();
            QVERIFY2(area.contains(t->frameGeometry()),
                     qPrintable(QStringLiteral("%1: the window at %2,%3 %4×%5, the screen's work area %6,%7 %8×%9")
                                    .arg(QString::fromLatin1(when))
                                    .arg(t->frameGeometry().x())
                                    .arg(t->frameGeometry().y())
                                    .arg(t->frameGeometry().width())
                                    .arg(t->frameGeometry().height())
                                    .arg(area.x())
                                    .arg(area.y())
                                    .arg(area.width())
                                    .arg(area.height())));
        };
        within("as opened");
        const int width = t->width();
        for (const bool clock_time : {true, false}) {
            show_clock_time(t, clock_time);
            within(clock_time ? "in clock time" : "back in standard time");
            QCOMPARE(t->width(), width);
        }
        // Left past the screen's corner (a screen since made smaller, or the window system's
        // choice), it comes back within it when it opens again.
        t->move(area.topLeft() - QPoint(591, 160));
        t->close();
        QVERIFY(open_table(h) == t);
        within("opened again");
    }

    void columns_fill_the_table_data()
    {
        QTest::addColumn<double>("font_scale");
        QTest::addColumn<bool>("clock_time");
        QTest::newRow("this system's font") << 1.0 << false;
        QTest::newRow("with the clock column") << 1.0 << true;
        // Another system's wider interface font.
        QTest::newRow("a font 40 % larger") << 1.4 << true;
    }
    void columns_fill_the_table()
    {
        QFETCH(double, font_scale);
        QFETCH(bool, clock_time);
        const LargerFont larger(font_scale);
        WindowHarness h;
        TableWindow* t = open_table_for(h);
        QVERIFY(t);
        QCOMPARE(table_view(t)->font().pointSizeF(), larger.font().pointSizeF());
        show_clock_time(t, clock_time);
        QTableView* view = table_view(t);
        const int screen_width = t->screen()->availableGeometry().width();
        auto fills = [&](const char* size, bool within_screen) {
            // A change of font arrives as posted events, and the window measures after them.
            QApplication::processEvents();
            QApplication::processEvents();
            QHeaderView* header = view->horizontalHeader();
            // A scroll bar only where the screen cannot hold every column: the window is then
            // as wide as the screen. Otherwise the columns fill the table.
            if (view->horizontalScrollBar()->isVisible())
                QVERIFY2(t->frameGeometry().width() >= screen_width,
                         qPrintable(QStringLiteral("%1: %2 px wide").arg(size).arg(t->frameGeometry().width())));
            else
                QCOMPARE(header->length(), view->viewport()->width());
            // As it opens and as small as it goes, the window never reaches past the screen.
            if (within_screen)
                QVERIFY2(t->frameGeometry().width() <= screen_width,
                         qPrintable(QStringLiteral("%1: %2 px wide, least %3, screen %4")
                                        .arg(size)
                                        .arg(t->frameGeometry().width())
                                        .arg(t->minimumSizeHint().width())
                                        .arg(screen_width)));
            for (int c = 0; c < view->model()->columnCount(); ++c) {
                QVERIFY2(header->sectionSize(c) >= static_cast<QAbstractItemView*>(view)->sizeHintForColumn(c), size);
                QVERIFY2(header->sectionSize(c) >= header->sectionSizeHint(c), size);
            }
        };
        fills("as opened", true);
        t->resize(t->width() + 333, t->height());
        fills("widened", false);
        t->resize(1, 1);  // as small as it goes
        fills("smallest", true);
        // The font changed while the window is open (another system font, a larger one).
        QFont largest = larger.font();
        largest.setPointSizeF(larger.font().pointSizeF() * 1.3);
        QApplication::setFont(largest);
        t->resize(1, 1);
        fills("its font enlarged", true);
        QVERIFY(t->height() >= t->minimumSizeHint().height());
    }

    void clock_data_comes_from_the_callers_service_data()
    {
        QTest::addColumn<bool>("with_clock");
        QTest::addColumn<QStringList>("bases");
        QTest::newRow("with ORE") << true
                                  << QStringList{QStringLiteral("Ora solare (UTC+1)"),
                                                 QStringLiteral("Ora dell'orologio")};
        QTest::newRow("without") << false << QStringList{QStringLiteral("Ora solare (UTC+1)")};
    }
    void clock_data_comes_from_the_callers_service()
    {
        QFETCH(bool, with_clock);
        QFETCH(QStringList, bases);
        auto resources = std::make_shared<RecordingResources>(with_clock);
        WindowHarness h(QDate(2025, 10, 15), resources);
        TableWindow* t = open_table_for(h);
        QVERIFY(t);
        QCOMPARE(resources->fetched.count(QStringLiteral("ORE")), 1);
        auto* basis = basis_box(t);
        QStringList offered;
        for (int i = 0; i < basis->count(); ++i) offered.append(basis->itemText(i));
        QCOMPARE(offered, bases);
        QCOMPARE(table_view(t)->model()->rowCount(), 365);
    }

    void full_names_data()
    {
        QTest::addColumn<QString>("names");  // the search names, a line an entry
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("expected");
        const QString names = QStringLiteral("Castelletto sopra Ticino\nBolzano|Bozen\nRoma\n");
        QTest::newRow("a cut entry") << names << 0 << "Castelletto sopra Ticino";
        QTest::newRow("the first of two names") << names << 1 << "Bolzano";
        QTest::newRow("the last line") << names << 2 << "Roma";
        QTest::newRow("names for other entries: the entry") << QStringLiteral("Roma\n") << 0 << "CASTELLETTO SOPRA TIC";
        QTest::newRow("no row") << names << 3 << "";
        QTest::newRow("no selection") << names << -1 << "";
    }
    void full_names()
    {
        QFETCH(QString, names);
        QFETCH(int, row);
        QFETCH(QString, expected);
        solmira::CommuneModel model;
        for (const char* entry : {"CASTELLETTO SOPRA TIC(NO)", "BOLZANO (BZ)", "ROMA (RM)"}) model.append(entry);
        model.publish();
        solmira::CommuneSearch search(&model, names);
        QCOMPARE(search.full_name(row), expected);
    }
};

int main(int argc, char** argv)
{
    solmira::testing::use_offscreen_unless_told();
    // The offscreen platform's screen as wide as the Windows stage's virtual one rather than its
    // own 800 px, which no year's table fits: both the table that fits and the one that scrolls.
    // SOLMIRA_TEST_SCREEN=WIDTHxHEIGHT gives another (its scale from QT_SCALE_FACTOR).
    QTemporaryFile screens;
    if (qgetenv("QT_QPA_PLATFORM") == "offscreen" && screens.open()) {
        const QList<QByteArray> size = qgetenv("SOLMIRA_TEST_SCREEN").split('x');
        const QByteArray width = size.size() == 2 ? size[0] : "1280", height = size.size() == 2 ? size[1] : "1024";
        screens.write(R"({"screens": [{"name": "offscreen", "x": 0, "y": 0, "width": )" + width + R"(, "height": )" +
                      height + "}]}");
        screens.flush();
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(screens.fileName()));
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("solmira"));
    // Its tiles and settings in test folders of its own, never the user's.
    solmira::testing::use_own_test_folders("TableWindowTest");
    solmira::install_italian(app);
    TableWindowTest t;
    return QTest::qExec(&t, argc, argv);
}
#include "table_window_test.moc"
