// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up: the loading state, the ready state for each month, and a failing load.

#include "window_harness.h"

#include "fake_resources.h"
#include "ui/italian.h"

#include <QScreen>

using solmira::MessageKind;
using solmira::ResourceSource;
using solmira::testing::WindowHarness;

namespace {

// Records what the window looked like when the loader fetched its first text.
class ObservingResources : public ResourceSource {
public:
    solmira::QtResources real;
    // Set by the test after the window harness exists, and empty when there is nothing to observe.
    std::function<void()> on_first_fetch;
    // The hook runs before the first text is handed over, so whatever it sees is the window with
    // no data loaded yet. All fetches, the first included, are then served from the real
    // resources.
    std::string_view fetch(std::string_view name, std::string_view type) override
    {
        if (on_first_fetch) {
            on_first_fetch();
            // Cleared once it has returned, so later fetches of the same load do not repeat the
            // checks at a time when the window may have moved on.
            on_first_fetch = nullptr;
        }
        return real.fetch(name, type);
    }
};

}  // namespace

// Qt Test runs each private slot as a test. A slot ending in _data is not a test itself: it fills
// the rows for the slot of the same name, which runs once for each row and reads them with QFETCH.
class StartupTest : public QObject {
    Q_OBJECT
private slots:
    void loading_state_is_painted_before_the_load()
    {
        // The test keeps its own shared pointer beside the one given to the harness, so it can
        // install the hook after the window has been built.
        auto resources = std::make_shared<ObservingResources>();
        WindowHarness h(QDate(2025, 10, 15), resources);
        // A failing QVERIFY inside the lambda leaves only the lambda, and if the hook never ran
        // its checks would be skipped silently. The flag, tested after start, rules out the second
        // case.
        bool observed = false;
        resources->on_first_fetch = [&] {
            observed = true;
            QVERIFY(h.window->isVisible());
            QCOMPARE(h.label("lbl_localita")->text(), QStringLiteral("sta caricando i dati.... attendere"));
            QCOMPARE(h.label("lbl_localita")->palette().color(QPalette::WindowText), QColor(255, 0, 0));
            QVERIFY(!h.button("Cmd_calcola")->isVisible());
            QVERIFY(!h.button("cmd_mappa")->isVisible());
            QVERIFY(!h.label("lbl_info")->isVisible());
            // The pointer is null when no override cursor is set, so it is checked before its
            // shape is read.
            QVERIFY(QApplication::overrideCursor());
            QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
            QCOMPARE(h.list()->currentText(), QStringLiteral(" Selezionare un paese"));
            // The notice is on screen already: what the window system holds shows red pixels
            // where it stands (a grab of the screen, not a fresh rendering of the label).
            QLabel* notice = h.label("lbl_localita");
            const QImage shot =
                QGuiApplication::primaryScreen()
                    ->grabWindow(h.window->winId(), notice->x(), notice->y(), notice->width(), notice->height())
                    .toImage();
            // A null image has no rows or columns, so the search below would end without looking
            // at anything. This tells a failed grab apart from a missing notice.
            QVERIFY(!shot.isNull());
            // One pixel of pure red is enough, since the smoothed edges of letters may have other
            // shades. Both loops stop at the first hit.
            bool red = false;
            for (int y = 0; y < shot.height() && !red; ++y)
                for (int x = 0; x < shot.width() && !red; ++x) red = shot.pixelColor(x, y) == QColor(255, 0, 0);
            QVERIFY(red);
        };
        h.start();
        QVERIFY(observed);
    }

    void ready_state_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("day");
        QTest::addColumn<QString>("month");
        for (int m = 1; m <= 12; ++m) {
            // Each month gets a different day, from the 6th in January to the 17th in December,
            // with February on its 28th. March, for instance, is the 8th and expects the day as
            // "8" and the month as "03": only the month is padded.
            const QDate d(2026, m, m == 2 ? 28 : 5 + m);
            // Months 2 to 9 are written with two digits so that the month's guard keeps them.
            const QString month = m >= 2 && m <= 9 ? QStringLiteral("0%1").arg(m) : QString::number(m);
            QTest::newRow(qPrintable(d.toString(Qt::ISODate))) << d << QString::number(d.day()) << month;
        }
    }

    void ready_state()
    {
        QFETCH(QDate, today);
        QFETCH(QString, day);
        QFETCH(QString, month);
        WindowHarness h(today);
        h.start();
        QCOMPARE(h.field("Txt_giorno")->text(), day);
        QCOMPARE(h.field("Txt_mese")->text(), month);
        QCOMPARE(h.field("txt_anno")->text(), QStringLiteral("2026"));
        QVERIFY(h.button("Cmd_calcola")->isVisible());
        QVERIFY(!h.button("cmd_mappa")->isVisible());
        QVERIFY(h.label("lbl_info")->isVisible());
        QCOMPARE(h.label("lbl_localita")->text(), QString());
        QCOMPARE(h.label("lbl_localita")->palette().color(QPalette::WindowText), QColor(255, 0, 0));
        QCOMPARE(h.list()->currentText(), QStringLiteral(" Selezionare un paese"));
        // The prompt is shown although no entry is selected, so it is not one of the list's items
        // and must not be counted among them.
        QCOMPARE(h.list()->currentIndex(), -1);
        QCOMPARE(h.list()->count(), 7896);
        for (const char* t : {"lbl_sorge", "lbl_mezz", "lbl_tram"})
            QCOMPARE(h.label(t)->text(), QStringLiteral("00:00"));
        // The wait cursor of the loading state has to be gone again, otherwise it would cover the
        // whole application.
        QVERIFY(!QApplication::overrideCursor());
        QVERIFY(h.messages.empty());
        // Start-up's date calculates straight away once a comune is chosen.
        h.choose(QStringLiteral("ROMA (RM)"));
        // Nothing is typed into the date fields, so the calculation has to accept the text
        // start-up wrote there, including the padded month. The map button, hidden until now,
        // appears as a result.
        h.calculate();
        QVERIFY(h.messages.empty());
        QVERIFY(h.button("cmd_mappa")->isVisible());
    }

    void list_holds_the_catalogue_in_order()
    {
        WindowHarness h;
        h.start();
        QComboBox* l = h.list();
        QCOMPARE(l->itemText(0), QStringLiteral("ABANO TERME (PD)"));
        QCOMPARE(l->itemText(l->count() - 1), QStringLiteral("ZUNGRI (VV)"));
        // The comparison is strict and on Latin-1 bytes, so it checks byte order rather than
        // Italian collation, and two equal entries in a row fail as well.
        for (int i = 1; i < l->count(); ++i) QVERIFY(l->itemText(i - 1).toLatin1() < l->itemText(i).toLatin1());
    }

    void broken_data_gives_a_clear_failure_data()
    {
        QTest::addColumn<QString>("paesi");
        QTest::addColumn<int>("number");
        // An empty string stands for a catalogue that is absent altogether, not for one without
        // text. In the next row the first record has only two fields, so its third cannot be read.
        QTest::newRow("missing catalogue") << QString() << 1813;
        QTest::newRow("short record") << QStringLiteral("A (AA), 1|B (BB), 2, 3|\r\n") << 9;
    }

    void broken_data_gives_a_clear_failure()
    {
        QFETCH(QString, paesi);
        QFETCH(int, number);
        // The complete set of texts is the starting point and only PAESI is removed or replaced,
        // so the failure can be put down to the catalogue alone.
        auto resources = std::make_shared<solmira::testing::FakeResources>(solmira::testing::committed_resources());
        if (paesi.isEmpty())
            resources->texts.erase("PAESI");
        else
            resources->texts["PAESI"] = paesi.toStdString();
        WindowHarness h(QDate(2025, 10, 15), resources);
        // run is called directly because its return value is the point: a failed load gives 1,
        // where the refused second copy further down gives 0.
        QCOMPARE(h.window->run(), 1);
        QCOMPARE(h.messages.size(), size_t(1));
        const solmira::MessageRequest& m = h.messages[0];
        QCOMPARE(m.kind, MessageKind::Critical);
        QCOMPARE(m.title, QStringLiteral("solmira"));
        // Only the number and its lead-in are fixed; the wording after the colon is left free.
        QVERIFY2(m.prompt.contains(QStringLiteral("Errore %1: ").arg(number)), qPrintable(m.prompt));
        // The wait cursor must be taken back on the failing path too, not just after a good load.
        QVERIFY(!QApplication::overrideCursor());
    }

    void qt_failing_to_start_is_told_data()
    {
        // Qt's messages as its platform plugins send them (Qt 6.4), then what standard error says.
        QTest::addColumn<QList<solmira::QtStartupMessage>>("earlier");
        QTest::addColumn<QString>("told");
        // The blank line in the middle of Qt's text is deliberate: the expected report below drops
        // it and indents each remaining line by two spaces.
        const QString cannot_start = QStringLiteral(
            "This application failed to start because no Qt platform plugin could be initialized. Reinstalling the "
            "application may fix this problem.\n\nAvailable platform plugins are: minimal, offscreen, xcb.\n");
        // Once a message shows that the display is missing, this one line replaces everything Qt
        // said, the fatal text included.
        const QString no_display =
            QString::fromUtf8("solmira: nessuno schermo grafico disponibile, il programma non può partire.\n");
        const QString heading = QString::fromUtf8("solmira: il programma non può partire. Qt riferisce:\n");
        const QString qt_lines = QStringLiteral(
            "  This application failed to start because no Qt platform plugin could be initialized. Reinstalling the "
            "application may fix this problem.\n  Available platform plugins are: minimal, offscreen, xcb.\n");
        QTest::newRow("X11 without a display")
            << QList<solmira::QtStartupMessage>{{QtWarningMsg, QStringLiteral("could not connect to display ")},
                                                {QtInfoMsg,
                                                 QStringLiteral("Could not load the Qt platform plugin \"xcb\" in \"\" "
                                                                "even though it was found.")},
                                                {QtFatalMsg, cannot_start}}
            << no_display;
        QTest::newRow("X11, a display that is not there")
            << QList<solmira::QtStartupMessage>{{QtWarningMsg, QStringLiteral("could not connect to display :99")},
                                                {QtFatalMsg, cannot_start}}
            << no_display;
        // Here the reason arrives as a critical message, not a warning, so both levels have to be
        // searched for a missing display.
        QTest::newRow("Wayland without a display")
            << QList<solmira::QtStartupMessage>{{QtCriticalMsg,
                                                 QStringLiteral(
                                                     "Failed to create wl_display (No such file or directory)")},
                                                {QtFatalMsg, cannot_start}}
            << no_display;
        QTest::newRow("a platform that does not exist: its warning, then Qt's fatal text")
            << QList<
                   solmira::QtStartupMessage>{{QtWarningMsg,
                                               QStringLiteral(
                                                   "Could not find the Qt platform plugin \"nosuchplatform\" in \"\"")},
                                              {QtFatalMsg, cannot_start}}
            << heading + QStringLiteral("  Could not find the Qt platform plugin \"nosuchplatform\" in \"\"\n") +
                   qt_lines;
        // Warnings are quoted ahead of the fatal text, as in the row above, but debug and info
        // messages are left out, so just the heading and Qt's own lines remain.
        QTest::newRow("only the fatal text; debug and info are not reasons")
            << QList<solmira::QtStartupMessage>{{QtDebugMsg, QStringLiteral("loading plugins")},
                                                {QtInfoMsg, QStringLiteral("trying xcb")},
                                                {QtFatalMsg, cannot_start}}
            << heading + qt_lines;
        QTest::newRow("another fatal message at start-up")
            << QList<solmira::QtStartupMessage>{{QtFatalMsg,
                                                 QStringLiteral("QFontDatabase: cannot find font directory")}}
            << heading + QStringLiteral("  QFontDatabase: cannot find font directory\n");
    }

    void qt_failing_to_start_is_told()
    {
        QFETCH(QList<solmira::QtStartupMessage>, earlier);
        QFETCH(QString, told);
        // Each row ends with its fatal message, so the list is never empty here. Taking it off
        // leaves the earlier messages, in order, as the first argument. The text is built from
        // plain values, so no failing Qt start is needed.
        const QString fatal = earlier.takeLast().text;
        QCOMPARE(solmira::startup_failure_text(earlier, fatal), told);
    }

    void second_copy_is_refused()
    {
        // The services are filled in by hand so that previous_instance can answer true. The list
        // and the services are declared before the window and therefore outlive it, which the
        // lambda's reference to the list relies on.
        solmira::WindowServices s;
        std::vector<solmira::MessageRequest> shown;
        s.today = [] { return QDate(2025, 1, 1); };
        s.previous_instance = [] { return true; };
        s.resources = std::make_shared<solmira::QtResources>();
        s.show_message = [&](const solmira::MessageRequest& r) { shown.push_back(r); };
        solmira::frm_solmira second(s);
        // Being refused is a normal end, so the result is 0, and the notice is Plain where a
        // failed load is Critical.
        QCOMPARE(second.run(), 0);
        QVERIFY(!second.isVisible());
        QCOMPARE(shown.size(), size_t(1));
        QCOMPARE(shown[0].prompt, QString::fromUtf8("questo programma è gia attivo"));
        QCOMPARE(shown[0].kind, MessageKind::Plain);
        QCOMPARE(shown[0].title, QStringLiteral("solmira"));
        QCOMPARE(second.module().tab_giorni[1].decl, 0.0f);  // nothing was loaded
    }
};

// The test class with Q_OBJECT is defined in a .cpp file, so the moc output has to be included
// after it; without that its meta-object code would be missing at link time.
SOLMIRA_QTEST_MAIN(StartupTest)
#include "startup_test.moc"
