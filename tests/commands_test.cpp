// SPDX-License-Identifier: GPL-3.0-or-later
// Calcola and Mappa on the real window, and finding a comune by typing.

#include "window_harness.h"

#include "data/reading.h"
#include "fake_resources.h"
#include "map/map_address.h"
#include "ui/main_window/locality_finder.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QDesktopServices>
#include <QDir>
#include <QMessageBox>
#include <QTimer>

#include <QTemporaryDir>
#include <QUrlQuery>
#include <clocale>

using solmira::MessageKind;
using solmira::testing::UrlRecorder;
using solmira::testing::WindowHarness;

namespace {

// Drives the main window through a WindowHarness made anew in each test: a place is chosen or
// typed, a date set, a button pressed, and the labels, buttons and recorded messages are then
// checked. Times holds the three times on screen so that they can be compared together, and
// press_map catches the addresses meant for the browser. A successful calculation writes the
// place's name to a label and shows the map button; the map address is built from that label, so
// several tests set its text directly. Functions ending in _data supply the rows on which Qt Test
// runs the function of the same name.
struct Times {
    QString sunrise, noon, sunset;
};

// Reads the labels at the moment of the call. The result is a copy and does not follow later
// calculations.
Times shown(const WindowHarness& h)
{
    return {h.label("lbl_sorge")->text(), h.label("lbl_mezz")->text(), h.label("lbl_tram")->text()};
}

// The scheme of the map service the program was built for.
QString map_scheme() { return QUrl(QStringLiteral(SOLMIRA_EXPECTED_MAP_BASE)).scheme(); }

// Lets the three times be checked as one, which the test of a failure after a success uses to show
// that none of them moved.
bool operator==(const Times& a, const Times& b)
{
    return a.sunrise == b.sunrise && a.noon == b.noon && a.sunset == b.sunset;
}

// Presses Mappa with a recorder standing in for the browser: the addresses it was asked to open.
QList<QUrl> press_map(const WindowHarness& h)
{
    // The recorder lives on this function's stack while Qt holds a bare pointer to it, so the
    // handler must be removed before returning; otherwise a later address would be sent to a dead
    // object.
    UrlRecorder browser;
    // Qt finds the slot "open" by its name at run time, and hands it addresses of this scheme
    // only.
    QDesktopServices::setUrlHandler(map_scheme(), &browser, "open");
    QTest::mouseClick(h.button("cmd_mappa"), Qt::LeftButton);
    QDesktopServices::unsetUrlHandler(map_scheme());
    return browser.opened;
}

}  // namespace

// Qt Test runs the private slots as tests, so a helper placed among them would be run as one too.
// The class is declared in a source file, which is why the generated moc text is included at the
// end.
class CommandsTest : public QObject {
    Q_OBJECT
private slots:
    void calculates_for_the_chosen_commune_data()
    {
        // The times worked out apart from the program (its steps in another language, each single
        // rounded by hand, the rows read from the committed texts), not by rerunning the engine, so
        // that a fault shared by the engine and the rest of this test still shows.
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("day");
        QTest::addColumn<QString>("month");
        QTest::addColumn<QString>("year");
        QTest::addColumn<QString>("sunrise");
        QTest::addColumn<QString>("noon");
        QTest::addColumn<QString>("sunset");
        // The leap-year rows guard the step from date to table row. In 2024, 1 March is day 61
        // instead of 60, and 31 December is day 366, whose slot holds the row of 1 January.
        const struct {
            const char *why, *entry, *day, *month, *year, *sunrise, *noon, *sunset;
        } rows[] = {
            {"ROMA, summer solstice: longest day", "ROMA (RM)", "21", "06", "2025", "04:35", "12:12", "19:49"},
            {"ROMA, 1 January", "ROMA (RM)", "1", "1", "2026", "07:38", "12:13", "16:49"},
            {"PREDOI, 21 June", "PREDOI (BZ)", "21", "06", "2025", "04:16", "12:13", "20:10"},
            {"PREDOI, 31 December of a leap year", "PREDOI (BZ)", "31", "12", "2024", "07:58", "12:15", "16:32"},
            {"PREDOI, 1 March of a leap year: one row later", "PREDOI (BZ)", "1", "03", "2024", "06:50", "12:24",
             "17:57"},
            {"LAMPEDUSA, 31 December of a leap year: the row of 1 January", "LAMPEDUSA E LINOSA (AG)", "31", "12",
             "2024", "07:19", "12:13", "17:07"},
            {"no blank before the province", "ABBADIA SAN SALVATORE(SI)", "7", "10", "2005", "06:17", "12:01", "17:45"},
        };
        // Values are streamed in the order in which the columns were added above; the first text
        // of each row serves as its name in the output.
        for (const auto& r : rows)
            QTest::newRow(r.why) << QString(r.entry) << QString(r.day) << QString(r.month) << QString(r.year)
                                 << QString(r.sunrise) << QString(r.noon) << QString(r.sunset);
    }

    void calculates_for_the_chosen_commune()
    {
        QFETCH(QString, entry);
        QFETCH(QString, day);
        QFETCH(QString, month);
        QFETCH(QString, year);
        WindowHarness h;
        h.start();
        h.calculate_for(entry, day, month, year);
        // Checked first: a message means the calculation failed, and the times below would then
        // only show what stood there before.
        QVERIFY(h.messages.empty());
        // QTEST compares with the value in the named column of the current row, so the expected
        // times need no QFETCH.
        QTEST(shown(h).sunrise, "sunrise");
        QTEST(shown(h).noon, "noon");
        QTEST(shown(h).sunset, "sunset");
        QCOMPARE(h.label("lbl_localita")->text(), entry);
        QVERIFY(h.button("cmd_mappa")->isVisible());
    }

    void italian_locale_gives_the_same_times()
    {
        // Under Italian number conventions (a comma before the decimals) nothing that reads or
        // writes a number changes: the C library's locale and Qt's default both Italian.
        const std::string previous = std::setlocale(LC_ALL, nullptr);
#ifdef SOLMIRA_TEST_LOCPATH
        // Run directly: the locale ctest made on an earlier run, if there is one.
        if (qEnvironmentVariableIsEmpty("LOCPATH") && QDir(QStringLiteral(SOLMIRA_TEST_LOCPATH)).exists())
            qputenv("LOCPATH", SOLMIRA_TEST_LOCPATH);
#endif
        bool italian = false;
        // The name on glibc (LOCPATH), then the Windows C library's.
        for (const char* name : {"it_IT.UTF-8", "Italian_Italy.1252", "it-IT"})
            if (!italian && std::setlocale(LC_ALL, name)) italian = true;
#ifdef SOLMIRA_TEST_LOCPATH
        // Skips only when LOCPATH is not set. If it is set, an Italian locale was promised, and
        // its absence fails the check below.
        if (!italian && qEnvironmentVariableIsEmpty("LOCPATH"))
            QSKIP("no Italian locale on this system: ctest makes one (the italian_locale fixture, then LOCPATH)");
#endif
        QVERIFY2(italian, "no Italian locale");
        // Proves that the comma is in force. Without it the test could pass under the ordinary
        // conventions and show nothing.
        QCOMPARE(std::localeconv()->decimal_point, ",");
        // Set before the window is made, so that whatever it reads while starting already runs
        // under the Italian default.
        QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
        WindowHarness h;
        h.start();
        h.calculate_for(QStringLiteral("ROMA (RM)"), QStringLiteral("21"), QStringLiteral("06"),
                        QStringLiteral("2025"));
        // Both locales are put back before the times are checked: a failing check returns from the
        // function at once, and the tests after it would run in Italian.
        QLocale::setDefault(QLocale::c());
        std::setlocale(LC_ALL, previous.c_str());
        QVERIFY(h.messages.empty());
        // The same three times as the summer solstice row for ROMA in the table above.
        QCOMPARE(shown(h).sunrise, QStringLiteral("04:35"));
        QCOMPARE(shown(h).noon, QStringLiteral("12:12"));
        QCOMPARE(shown(h).sunset, QStringLiteral("19:49"));
    }

    void the_day_table_rows_reach_the_window()
    {
        // Every slot the window calculates from holds its row of the embedded texts.
        WindowHarness h;
        h.start();
        const auto decl = solmira::cut(solmira::testing::read_committed("DECL"), '|');
        const auto tm12 = solmira::cut(solmira::testing::read_committed("TM12"), '|');
        // The day table counts from 1, while the rows cut from the texts count from 0.
        const auto& t = h.window->module().tab_giorni;
        for (int day = 1; day <= 366; ++day) {
            // Day 1 takes row 0 and day 365 row 364. Day 366 goes back to row 0, the row of 1
            // January, since a year's texts have no row of their own for it.
            const std::size_t row = day == 366 ? 0 : static_cast<std::size_t>(day - 1);
            // The text's number is narrowed to single precision first, as the slot holds it, so
            // that digits a float cannot keep do not count as a difference.
            QCOMPARE(t[day].decl, static_cast<float>(solmira::lenient_number(decl[row])));
            QCOMPARE(t[day].tm12, static_cast<float>(solmira::lenient_number(tm12[row])));
        }
    }

    void nothing_chosen()
    {
        WindowHarness h;
        h.start();
        h.set_date(QStringLiteral("31"), QStringLiteral("04"), QStringLiteral("2005"));  // not even read
        h.calculate();
        // Exactly one message: the impossible date set above would bring one of its own if the
        // date were looked at before the place. The check also guards the index in the next lines,
        // as a failure returns here.
        QCOMPARE(h.messages.size(), size_t(1));
        QCOMPARE(h.messages[0].prompt, QStringLiteral("non hai selezionato la localita'"));
        QCOMPARE(h.messages[0].kind, MessageKind::Plain);
        QCOMPARE(h.messages[0].title, QStringLiteral("solmira"));
        // The times keep the "00:00" they start with, so a refused calculation writes nothing to
        // them.
        QCOMPARE(shown(h).sunrise, QStringLiteral("00:00"));
        QCOMPARE(h.label("lbl_localita")->text(), QString());
        QVERIFY(!h.button("cmd_mappa")->isVisible());
    }

    void impossible_dates_data()
    {
        QTest::addColumn<QString>("day");
        QTest::addColumn<QString>("month");
        QTest::addColumn<QString>("year");
        // The date as the message quotes it: the three fields joined by slashes exactly as typed.
        // An empty field leaves its slashes standing, as in "7//2005".
        QTest::addColumn<QString>("joined");
        const struct {
            const char *why, *day, *month, *year, *joined;
        } rows[] = {
            {"31 April", "31", "04", "2005", "31/04/2005"},
            {"29 February 2005", "29", "02", "2005", "29/02/2005"},
            {"empty month", "7", "", "2005", "7//2005"},
            {"empty year", "7", "10", "", "7/10/"},
        };
        for (const auto& r : rows)
            QTest::newRow(r.why) << QString(r.day) << QString(r.month) << QString(r.year) << QString(r.joined);
    }

    void impossible_dates()
    {
        QFETCH(QString, day);
        QFETCH(QString, month);
        QFETCH(QString, year);
        QFETCH(QString, joined);
        WindowHarness h;
        h.start();
        // A valid place is chosen so that the date is the only thing that can fail; without one
        // the message about the place would come instead.
        h.choose(QStringLiteral("ROMA (RM)"));
        h.set_date(day, month, year);
        h.calculate();
        QCOMPARE(h.messages.size(), size_t(1));
        const QString prompt = h.messages[0].prompt;
        // For the first row the prompt must begin: 13  Data "31/04/2005" non valida.
        QVERIFY2(prompt.startsWith(QStringLiteral("13  Data \"%1\" non valida").arg(joined)), qPrintable(prompt));
        QVERIFY2(prompt.endsWith(QStringLiteral("\r\ncontrollare la data")), qPrintable(prompt));
        // A single line break parts the error from the advice, so neither the error text nor the
        // joined date may bring a second one.
        QCOMPARE(prompt.count(QStringLiteral("\r\n")), 1);
        // On screen: two clean lines.
        const QStringList lines = solmira::displayed_prompt(prompt).split(QLatin1Char('\n'));
        // The raw prompt has a carriage return and a line feed. After displayed_prompt, splitting
        // at the line feed must leave no carriage return at the end of the first line.
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[1], QStringLiteral("controllare la data"));
        QVERIFY(!lines[0].contains(QLatin1Char('\r')));
        QCOMPARE(h.messages[0].kind, MessageKind::Plain);
        QCOMPARE(h.messages[0].title, QStringLiteral("solmira"));
        // The warning takes the place of the comune's name in the label, with its blanks and
        // spelling exactly as the program writes them.
        QCOMPARE(h.label("lbl_localita")->text(), QStringLiteral(" aTTENZIONE Pribabile errore "));
        QCOMPARE(shown(h).sunrise, QStringLiteral("00:00"));
        QCOMPARE(shown(h).noon, QStringLiteral("00:00"));
        QCOMPARE(shown(h).sunset, QStringLiteral("00:00"));
        QVERIFY(!h.button("cmd_mappa")->isVisible());
    }

    void success_then_success_then_failure()
    {
        WindowHarness h;
        h.start();
        h.choose(QStringLiteral("ROMA (RM)"));
        h.set_date(QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("2025"));
        h.calculate();
        h.choose(QStringLiteral("PREDOI (BZ)"));
        h.set_date(QStringLiteral("21"), QStringLiteral("06"), QStringLiteral("2025"));
        h.calculate();
        const Times second{QStringLiteral("04:16"), QStringLiteral("12:13"),
                           QStringLiteral("20:10")};  // worked out apart
        // The second result must replace the first completely; a time left over from ROMA would
        // show here.
        QVERIFY(shown(h) == second);
        QCOMPARE(h.label("lbl_localita")->text(), QStringLiteral("PREDOI (BZ)"));
        QVERIFY(h.messages.empty());

        // PREDOI stays chosen and only the date changes, so the failure that follows comes from
        // the date.
        h.set_date(QStringLiteral("31"), QStringLiteral("04"), QStringLiteral("2005"));
        h.calculate();
        QVERIFY(shown(h) == second);  // the earlier times stay
        QCOMPARE(h.label("lbl_localita")->text(), QStringLiteral(" aTTENZIONE Pribabile errore "));
        // The map is withdrawn: it would be asked for the warning text.
        QVERIFY(!h.button("cmd_mappa")->isVisible());
        QCOMPARE(h.messages.size(), size_t(1));
    }

    void map_opens_the_commune_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("commune");
        const struct {
            const char *why, *entry, *commune;
        } rows[] = {
            {"blank kept", "ROMA (RM)", "ROMA "},
            {"no blank before the parenthesis", "ABBADIA SAN SALVATORE(SI)", "ABBADIA SAN SALVATORE"},
            {"shortest names", "NE (GE)", "NE "},
            {"apostrophe", "FORLI' (FC)", "FORLI' "},
        };
        for (const auto& r : rows) QTest::newRow(r.why) << QString(r.entry) << QString(r.commune);
    }

    void map_opens_the_commune()
    {
        QFETCH(QString, entry);
        QFETCH(QString, commune);
        WindowHarness h;
        h.start();
        h.choose(entry);
        // No date is set: the calculation uses the one the window starts with, because the map
        // depends on the place alone.
        h.calculate();
        QVERIFY(h.button("cmd_mappa")->isVisible());
        const QList<QUrl> opened = press_map(h);
        QCOMPARE(opened.size(), 1);
        // The address is decoded before it is compared, so that the expected text can be written
        // with plain blanks and apostrophes. How it is encoded is checked in the next test.
        const QString address = QUrl::fromPercentEncoding(opened[0].toEncoded());
        QCOMPARE(address, QStringLiteral(SOLMIRA_EXPECTED_MAP_BASE "/viamichelin/ita/dyn/controller/mapPerformPage"
                                                                   "?expressMap=false&act=&strAddress=&strLocation=%1"
                                                                   "&strCP=&strCountry=612&productId=&x=0&y=0")
                              .arg(commune));
        // Once the map has been opened the button goes away, until the next calculation brings it
        // back.
        QVERIFY(!h.button("cmd_mappa")->isVisible());
        QVERIFY(h.messages.empty());
        // Calculating again offers the map again.
        h.calculate();
        QVERIFY(h.button("cmd_mappa")->isVisible());
    }

    void map_query_stays_whole_whatever_the_name()
    {
        WindowHarness h;
        h.start();
        h.choose(QStringLiteral("ROMA (RM)"));
        h.calculate();
        // The label is overwritten because the address takes its name from there. The text holds
        // the characters that mean something in an address: "&" parts parameters, "#" begins a
        // fragment, "+" can stand for a blank and "%" begins an escape.
        h.label("lbl_localita")->setText(QStringLiteral("A&B#C+D%E (XX)"));
        const QList<QUrl> opened = press_map(h);
        QCOMPARE(opened.size(), 1);
        const QUrl& url = opened[0];
        QVERIFY(!url.hasFragment());
        const QUrlQuery query(url);
        QCOMPARE(query.queryItemValue(QStringLiteral("strLocation"), QUrl::FullyDecoded), QStringLiteral("A&B#C+D%E "));
        QCOMPARE(query.queryItemValue(QStringLiteral("strCountry")), QStringLiteral("612"));
        // The address has nine parameters. An "&" left bare in the name would split it and make a
        // tenth.
        QCOMPARE(query.queryItems().size(), 9);
    }

#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    void desktop_opener_failure_is_told_data()
    {
        // The desktop's opener as a script: what it does, and whether the map counts as opened.
        QTest::addColumn<QString>("script");
        QTest::addColumn<bool>("opened");
        QTest::newRow("opens") << "echo \"$1\" >\"$OUT\"; exit 0" << true;
        QTest::newRow("fails") << "echo \"$1\" >\"$OUT\"; exit 4" << false;
        // The script outlasts the wait the test allows, so its exit code 4 comes too late to count
        // and the map is taken as opened.
        QTest::newRow("slow browser, still starting") << "echo \"$1\" >\"$OUT\"; sleep 20; exit 4" << true;
    }

    void desktop_opener_failure_is_told()
    {
        QFETCH(QString, script);
        QFETCH(bool, opened);
        QTemporaryDir bin;
        const QString out = bin.filePath(QStringLiteral("opened.txt"));
        QFile opener(bin.filePath(QStringLiteral("xdg-open")));
        QVERIFY(opener.open(QIODevice::WriteOnly));
        opener.write(("#!/bin/sh\n" + script + "\n").toUtf8());
        // Closed before use, so that the script is completely written; Linux also refuses to run a
        // file that is still open for writing.
        opener.close();
        opener.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        const QByteArray path = qgetenv("PATH");
        // The temporary directory goes in front of the old path, so this xdg-open is found before
        // the system's own. OUT tells the script where to write the address.
        qputenv("PATH", bin.path().toUtf8() + ':' + path);
        qputenv("OUT", out.toUtf8());

        // The harness is given an opener that calls the program's own open_in_browser, so that a
        // process is really started instead of an address being recorded.
        WindowHarness h(QDate(2025, 10, 15), nullptr,
                        [](const QString& a) { return solmira::open_in_browser(a, 1500); });
        h.start();
        h.choose(QStringLiteral("ROMA (RM)"));
        h.calculate();
        QTest::mouseClick(h.button("cmd_mappa"), Qt::LeftButton);
        // Put back before the checks, since a failing one returns at once and would leave the
        // script's directory in the path for later tests.
        qputenv("PATH", path);
        // The script runs in another process and may write its file after the click has returned,
        // so the test waits for the file.
        QTRY_VERIFY(QFile::exists(out));
        QFile written(out);
        QVERIFY(written.open(QIODevice::ReadOnly));
        // The blank after ROMA must travel as %20, and the next parameter must follow directly,
        // which shows where the name ends.
        QVERIFY(written.readAll().contains("strLocation=ROMA%20&strCP="));
        if (opened) {
            QVERIFY(h.messages.empty());
            QVERIFY(!h.button("cmd_mappa")->isVisible());
        } else {
            QCOMPARE(h.messages.size(), size_t(1));
            QCOMPARE(h.messages[0].prompt, QStringLiteral("  Accesso aslla rete Internet  Disattivo"));
            // After a failure the button stays, so that the user can try again without calculating
            // anew.
            QVERIFY(h.button("cmd_mappa")->isVisible());
        }
    }
#endif

    void map_failure_keeps_the_button()
    {
        WindowHarness h;
        h.start();
        h.choose(QStringLiteral("ROMA (RM)"));
        h.calculate();
        h.label("lbl_localita")->setText(QStringLiteral("ABC"));  // too short to name a comune
        // A name that is too short is refused before anything is opened: the recorder sees no
        // address, and the user gets the same message as for a failed connection.
        QVERIFY(press_map(h).isEmpty());
        QCOMPARE(h.messages.size(), size_t(1));
        QCOMPARE(h.messages[0].prompt, QStringLiteral("  Accesso aslla rete Internet  Disattivo"));
        QCOMPARE(h.messages[0].kind, MessageKind::Warning);
        QCOMPARE(h.messages[0].title, QStringLiteral("collegamento Internet"));
        QVERIFY(h.button("cmd_mappa")->isVisible());
        QCOMPARE(h.label("lbl_localita")->text(), QStringLiteral("ABC"));
    }

    void typing_offers_matching_communes_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("offered");
        QTest::addColumn<QString>("beside");  // the other official name shown with the entry, if any
        const struct {
            const char *why, *typed, *offered, *beside;
        } rows[] = {
            {"accent and apostrophe forgiven", "forli", "FORLI' (FC)", ""},
            {"accented input", "Forlì", "FORLI' (FC)", ""},
            {"inside the name", "cerreto", "ABBADIA CERRETO (LO)", ""},
            {"apostrophe typed as blank", "sant angelo", "SANT'ANGELO A CUPOLO (BN)", ""},
            {"province", "roma (rm", "ROMA (RM)", ""},
            {"full name beyond the entry's width", "castelletto sopra ticino", "CASTELLETTO SOPRA TIC(NO)", ""},
            {"full name with its province", "castelletto sopra ticino (no)", "CASTELLETTO SOPRA TIC(NO)", ""},
            {"another full name", "san dorligo della valle", "SAN DORLIGO DELLA VAL(TS)", ""},
            {"apostrophe left out", "laquila", "L'AQUILA (AQ)", ""},
            {"German name", "bozen", "BOLZANO (BZ)", "Bozen"},
            {"German name, another", "brixen", "BRESSANONE (BZ)", "Brixen"},
            {"German name, a third", "innichen", "SAN CANDIDO (BZ)", "Innichen"},
            {"Slovenian name", "zgonik", "SGONICO (TS)", "Zgonik"},
            {"other name among Italian ones", "san", "CAMPO TURES (BZ)", "Sand in Taufers"},
            {"a former comune", "viganella", "BORGOMEZZAVALLE (VB)", "Viganella"},
            {"a later word of a frazione's name", "cervinia", "VALTOURNENCHE (AO)", "Breuil-Cervinia"},
            {"another name of a comune's point", "seppiana", "BORGOMEZZAVALLE (VB)", "Seppiana"},
        };
        // The typed text becomes the row's input, the entry is what must end up chosen, and the
        // last column is what the offer shows beside it; empty means the offer is the bare entry.
        for (const auto& r : rows)
            QTest::newRow(r.why) << QString::fromUtf8(r.typed) << QString(r.offered) << QString(r.beside);
    }

    void typing_offers_matching_communes()
    {
        QFETCH(QString, typed);
        QFETCH(QString, offered);
        QFETCH(QString, beside);
        WindowHarness h;
        h.start();
        QComboBox* list = h.list();
        list->setFocus(Qt::TabFocusReason);
        // The field holds its prompt at the start. Selecting it makes the first typed character
        // replace it instead of being added to it.
        list->lineEdit()->selectAll();
        solmira::testing::type_text(list->lineEdit(), typed);
        QCompleter* completer = h.window->findChild<QCompleter*>();
        QVERIFY(completer);
        QAbstractItemView* popup = completer->popup();
        QVERIFY(popup->isVisible());
        // The completion model holds just the offers for the typed text, not the whole list behind
        // them.
        QAbstractItemModel* offered_model = completer->completionModel();
        QStringList offers;
        for (int r = 0; r < offered_model->rowCount(); ++r) offers.append(offered_model->index(r, 0).data().toString());
        // An offer found by another name shows it after a dash: "bozen" gives "BOLZANO (BZ) –
        // Bozen". If the check fails, the first five offers are printed.
        const QString shown = beside.isEmpty() ? offered : offered + QStringLiteral(" \u2013 ") + beside;
        QVERIFY2(offers.contains(shown), qPrintable(offers.mid(0, 5).join(QStringLiteral(" | "))));

        // Choosing the offer chooses the entry, whatever the offer shows beside it.
        const int row = static_cast<int>(offers.indexOf(shown));
        // Chosen as from the keyboard: the offer is made current, then Return goes to the popup,
        // which has the keys while it is open.
        popup->setCurrentIndex(offered_model->index(row, 0));
        QTest::keyClick(popup, Qt::Key_Return);
        // The list must hold the bare entry, not the offer's text with the name beside it, since
        // the calculation and the label work with entries.
        QCOMPARE(list->currentIndex(), list->findText(offered, Qt::MatchExactly));
        QCOMPARE(list->currentText(), offered);
        h.calculate();
        QVERIFY(h.messages.empty());
        QCOMPARE(h.label("lbl_localita")->text(), offered);
    }

    void entering_the_list_selects_its_prompt()
    {
        WindowHarness h;
        h.start();
        QLineEdit* edit = h.list()->lineEdit();
        QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, QPoint(40, edit->height() / 2));
        // The click selects the prompt, so that typing replaces it; the next lines check this with
        // "predoi", which must stand alone in the field.
        QCOMPARE(edit->selectedText(), QStringLiteral(" Selezionare un paese"));
        solmira::testing::type_text(edit, QStringLiteral("predoi"));
        QCOMPARE(edit->text(), QStringLiteral("predoi"));
        // A text of the user's own is left as it is.
        QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, QPoint(10, edit->height() / 2));
        QVERIFY(!edit->hasSelectedText());
    }

    void offers_beginning_with_the_text_come_first()
    {
        WindowHarness h;
        h.start();
        auto* finder = h.window->findChild<solmira::LocalityFinder*>();
        QVERIFY(finder);
        const QVector<int> rows = finder->matches(QStringLiteral("cerreto"));
        QVERIFY(rows.size() > 3);
        QVERIFY(h.list()->itemText(rows[0]).startsWith(QStringLiteral("CERRETO")));
        // One pass is enough to prove the order: after the first offer that does not begin with
        // the text, none that does may follow.
        bool inside_seen = false;
        for (int r : rows) {
            const bool begins = h.list()->itemText(r).startsWith(QStringLiteral("CERRETO"));
            QVERIFY(!(begins && inside_seen));
            inside_seen |= !begins;
        }
        // Without an offer of the second kind the loop above would have had no order to check.
        QVERIFY(inside_seen);  // ABBADIA CERRETO (LO) is offered too
        QCOMPARE(h.list()->itemText(finder->matches(QStringLiteral("roma"))[0]), QStringLiteral("ROMA (RM)"));
        // A blank or apostrophe the user typed counts for the order, not for matching.
        auto position = [&](const QString& typed, const QString& entry) {
            // Gives the entry's place among the offers for the typed text, or -1 if it is not
            // offered.
            const QVector<int> found = finder->matches(typed);
            return found.indexOf(h.list()->findText(entry, Qt::MatchExactly));
        };
        // Without blanks and apostrophes both names begin with SANT, so "sant" matches both. As
        // written, SANT'AGAPITO has the four letters together and SAN TAMMARO has a blank among
        // them, so the first goes ahead; "san t" turns the order round.
        const qsizetype agapito = position(QStringLiteral("sant"), QStringLiteral("SANT'AGAPITO (IS)"));
        const qsizetype tammaro = position(QStringLiteral("sant"), QStringLiteral("SAN TAMMARO (CE)"));
        // Needed before the comparison: an entry that is not offered has place -1, which would
        // pass as being earlier.
        QVERIFY(agapito >= 0 && tammaro >= 0);
        QVERIFY(agapito < tammaro);
        QVERIFY(position(QStringLiteral("san t"), QStringLiteral("SAN TAMMARO (CE)")) <
                position(QStringLiteral("san t"), QStringLiteral("SANT'AGAPITO (IS)")));
        // A word that begins with the text comes before the text inside a word.
        QVERIFY(position(QStringLiteral("monte"), QStringLiteral("BUGLIO IN MONTE (SO)")) <
                position(QStringLiteral("monte"), QStringLiteral("ALTOMONTE (CS)")));
    }

    void chosen_locality_is_kept_while_its_comune_is()
    {
        WindowHarness h;
        h.start();
        auto* finder = h.window->findChild<solmira::LocalityFinder*>();
        QVERIFY(finder);
        QComboBox* list = h.list();
        // choose_offer takes a place in the offers last asked for, so each choice in these tests
        // comes straight after an offer_texts call.
        const QStringList offered = finder->offer_texts(QStringLiteral("viganella"));
        QCOMPARE(offered, QStringList{QString::fromUtf8("BORGOMEZZAVALLE (VB) \u2013 Viganella")});
        finder->choose_offer(0);
        // The list shows the comune alone; the locality is kept beside it by the finder, which is
        // where the next checks look.
        QCOMPARE(list->currentText(), QStringLiteral("BORGOMEZZAVALLE (VB)"));
        QVERIFY(finder->chosen_locality());
        QCOMPARE(finder->chosen_locality()->name, std::string("Viganella"));
        QCOMPARE(finder->chosen_locality()->latitude, 46.05173);
        QCOMPARE(finder->chosen_locality()->longitude, 8.19374);
        // The main window's times stay the comune's.
        h.set_date(QStringLiteral("21"), QStringLiteral("12"), QStringLiteral("2025"));
        h.calculate();
        QVERIFY(h.messages.empty());
        const QString sunrise = h.label("lbl_sorge")->text();
        // The comune is now chosen directly, with the same date. An equal sunrise shows that the
        // locality's own point did not enter the first calculation.
        h.calculate_for(QStringLiteral("BORGOMEZZAVALLE (VB)"), QStringLiteral("21"), QStringLiteral("12"),
                        QStringLiteral("2025"));
        QCOMPARE(h.label("lbl_sorge")->text(), sunrise);
        QCOMPARE(h.label("lbl_localita")->text(), QStringLiteral("BORGOMEZZAVALLE (VB)"));
        // The year's window answers for the locality's point, and says so.
        finder->offer_texts(QStringLiteral("viganella"));
        finder->choose_offer(0);
        h.calculate();
        QTest::mouseClick(h.window->findChild<QPushButton*>(QStringLiteral("cmd_tabella")), Qt::LeftButton);
        auto* table = h.window->findChild<QWidget*>(QStringLiteral("frm_tabella"));
        QVERIFY(table);
        const QString heading = table->findChild<QLabel*>(QStringLiteral("lbl_intestazione"))->text();
        // The heading names the locality first, then its comune and province, with the coordinates
        // cut to four decimals and written with commas: 46.05173 becomes 46,0517 and 8.19374
        // becomes 8,1937.
        QVERIFY2(heading.startsWith(QStringLiteral("Viganella (Borgomezzavalle, VB), 46,0517 N 8,1937 E")),
                 qPrintable(heading));
        table->close();
        // The comune's own offer, or another comune, leaves the locality.
        finder->offer_texts(QStringLiteral("borgomezzavalle"));
        finder->choose_offer(0);
        // The same entry is current as before, yet the locality is gone: choosing the comune's own
        // offer counts as a new choice.
        QVERIFY(!finder->chosen_locality());
        finder->offer_texts(QStringLiteral("viganella"));
        finder->choose_offer(0);
        QVERIFY(finder->chosen_locality());
        // Here the choice is made in the list and not through the finder, which must still notice
        // that the comune has changed.
        h.choose(QStringLiteral("ROMA (RM)"));
        QVERIFY(!finder->chosen_locality());
    }

    void typed_text_chooses_what_it_names()
    {
        WindowHarness h;
        h.start();
        auto* finder = h.window->findChild<solmira::LocalityFinder*>();
        QVERIFY(finder);
        h.set_date(QStringLiteral("21"), QStringLiteral("12"), QStringLiteral("2025"));
        // Typed and calculated without picking an offer, as when picked: Calcola, then Tabella.
        const struct {
            const char* typed;
            const char* heading;  // how the year's heading begins
        } cases[] = {
            {"viganella", "Viganella (Borgomezzavalle, VB), 46,0517 N 8,1937 E"},
            {"Viganella (VB)", "Viganella (Borgomezzavalle, VB), 46,0517 N 8,1937 E"},
            {"borgomezzavalle", "Borgomezzavalle, provincia VB – latitudine 46,0583 N"},
        };
        for (const auto& c : cases) {
            // Puts the text in the field without picking an offer; it is the calculation that has
            // to find out what the text names.
            h.list()->setEditText(QString::fromUtf8(c.typed));
            h.calculate();
            QVERIFY2(h.messages.empty(), c.typed);
            QCOMPARE(h.label("lbl_localita")->text(), QStringLiteral("BORGOMEZZAVALLE (VB)"));
            // The literals are compared by content through string_view, as comparing the bare
            // pointers would not do that. Of the three texts only "borgomezzavalle" names the
            // comune itself, and so leaves no locality.
            QCOMPARE(finder->chosen_locality().has_value(), std::string_view(c.typed) != "borgomezzavalle");
            QTest::mouseClick(h.window->findChild<QPushButton*>(QStringLiteral("cmd_tabella")), Qt::LeftButton);
            auto* table = h.window->findChild<QWidget*>(QStringLiteral("frm_tabella"));
            QVERIFY(table);
            const QString heading = table->findChild<QLabel*>(QStringLiteral("lbl_intestazione"))->text();
            // The latitude tells the two points apart: 46,0517 for Viganella and 46,0583 for the
            // comune.
            QVERIFY2(heading.startsWith(QString::fromUtf8(c.heading)), qPrintable(heading));
            table->close();
        }
        // A picked locality, then its comune typed: the comune's own point again.
        finder->offer_texts(QStringLiteral("viganella"));
        finder->choose_offer(0);
        QVERIFY(finder->chosen_locality());
        // The comune in the list stays the same while the text now names it directly, so the
        // locality picked before must not outlive the calculation.
        h.list()->setEditText(QStringLiteral("borgomezzavalle"));
        h.calculate();
        QVERIFY(!finder->chosen_locality());
    }

    void offers_never_cover_the_buttons()
    {
        WindowHarness h;
        h.start();
        h.calculate_for(QStringLiteral("PREDOI (BZ)"), QStringLiteral("1"), QStringLiteral("1"),
                        QStringLiteral("2025"));
        QVERIFY(h.button("cmd_mappa")->isVisible());
        QComboBox* list = h.list();
        // Remembered to show later that closing the offers leaves the earlier choice, PREDOI, as
        // it was.
        const int chosen_before = list->currentIndex();
        list->setFocus(Qt::TabFocusReason);
        list->lineEdit()->selectAll();
        solmira::testing::type_text(list->lineEdit(), QStringLiteral("roma"));
        QWidget* popup = h.window->findChild<QCompleter*>()->popup();
        QVERIFY(popup->isVisible());
        for (const char* name : {"Cmd_calcola", "cmd_mappa"}) {
            QPushButton* b = h.button(name);
            // The popup is a window of its own, so the button's rectangle is turned into screen
            // coordinates before the two are compared.
            const QRect button(b->mapToGlobal(QPoint(0, 0)), b->size());
            // Asked of the program's own windows: the window system's answer depends on whatever
            // else is on the screen.
            QVERIFY2(!popup->geometry().intersects(button), name);
            // Covers the program's other visible windows as well, in case something besides the
            // popup lies over a button.
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w != h.window.get() && w->isVisible()) QVERIFY2(!w->geometry().intersects(button), name);
        }
        // A click elsewhere closes the offers and chooses nothing (the open offers receive the
        // click, as from the window system, outside their own area).
        QTest::mouseClick(popup, Qt::LeftButton, Qt::NoModifier,
                          popup->mapFromGlobal(h.window->mapToGlobal(QPoint(700, 560))));
        QTRY_VERIFY(!popup->isVisible());
        // The typed text and the chosen entry now differ: the list still has PREDOI while the
        // field says "roma". The calculation that follows must go by the text.
        QCOMPARE(list->currentIndex(), chosen_before);
        QCOMPARE(list->currentText(), QStringLiteral("roma"));
        // The click meant for Calcola calculates the comune typed, never an offer.
        h.calculate();
        QVERIFY(h.messages.empty());
        QCOMPARE(h.label("lbl_localita")->text(), QStringLiteral("ROMA (RM)"));
    }

    void return_presses_a_focused_button_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Return") << int(Qt::Key_Return);
        QTest::newRow("Enter") << int(Qt::Key_Enter);
        QTest::newRow("Space") << int(Qt::Key_Space);
    }

    void return_presses_a_focused_button()
    {
        QFETCH(int, key);
        WindowHarness h;
        h.start();
        h.choose(QStringLiteral("ROMA (RM)"));
        h.button("Cmd_calcola")->setFocus(Qt::TabFocusReason);
        // The key goes to the focused button itself; each of the three keys has to act as a click
        // on it.
        QTest::keyClick(h.button("Cmd_calcola"), Qt::Key(key));
        QTRY_COMPARE(h.label("lbl_localita")->text(), QStringLiteral("ROMA (RM)"));
        // Return typed in a date field presses nothing.
        h.label("lbl_localita")->clear();
        h.field("txt_anno")->setFocus(Qt::TabFocusReason);
        QTest::keyClick(h.field("txt_anno"), Qt::Key_Return);
        // Gives an unwanted press time to act. ROMA is still chosen, so a calculation would fill
        // the cleared label, and an empty one shows that none took place.
        QTest::qWait(50);
        QCOMPARE(h.label("lbl_localita")->text(), QString());
    }

    void a_name_without_province_chooses_its_only_comune_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("chosen");  // empty: nothing chosen
        const struct {
            const char *why, *typed, *chosen;
        } rows[] = {
            {"one comune", "milano", "MILANO (MI)"},
            {"full name", "castelletto sopra ticino", "CASTELLETTO SOPRA TIC(NO)"},
            {"other official name", "Bozen", "BOLZANO (BZ)"},
            {"shared by several", "castro", ""},
            {"part of a name", "castell", ""},
        };
        for (const auto& r : rows) QTest::newRow(r.why) << QString(r.typed) << QString(r.chosen);
    }

    void a_name_without_province_chooses_its_only_comune()
    {
        QFETCH(QString, typed);
        QFETCH(QString, chosen);
        WindowHarness h;
        h.start();
        h.list()->setEditText(typed);
        h.calculate();
        // A text that names no single comune ends as if nothing had been chosen, both for a name
        // shared by several and for the mere beginning of a name.
        if (chosen.isEmpty()) {
            QCOMPARE(h.messages.size(), size_t(1));
            QCOMPARE(h.messages[0].prompt, QStringLiteral("non hai selezionato la localita'"));
        } else {
            QVERIFY(h.messages.empty());
            QCOMPARE(h.label("lbl_localita")->text(), chosen);
        }
    }

    void typed_text_chooses_only_an_exact_entry()
    {
        WindowHarness h;
        h.start();
        QComboBox* list = h.list();
        // An editable list adds the typed text as a new entry on Return by default, so the count
        // is taken here and compared at the end.
        const int entries = list->count();
        list->setEditText(QStringLiteral("predoi (bz)"));
        h.calculate();
        QVERIFY(h.messages.empty());
        QCOMPARE(h.label("lbl_localita")->text(), QStringLiteral("PREDOI (BZ)"));

        list->setFocus(Qt::TabFocusReason);
        list->lineEdit()->selectAll();
        QTest::keyClicks(list->lineEdit(), QStringLiteral("PREDOIX"));
        QTest::keyClick(list->lineEdit(), Qt::Key_Return);
        // PREDOI was calculated just before, and "PREDOIX" begins with its name. The calculation
        // must refuse the text and not fall back on the earlier choice.
        h.calculate();
        QCOMPARE(h.messages.size(), size_t(1));
        QCOMPARE(h.messages[0].prompt, QStringLiteral("non hai selezionato la localita'"));
        QCOMPARE(list->count(), entries);  // typed text is never added
    }

    void polar_day_shows_only_true_noon()
    {
        // A copy of the committed resources in which only the list of places is replaced; the day
        // tables stay the committed ones.
        auto resources = std::make_shared<solmira::testing::FakeResources>(solmira::testing::committed_resources());
        // The length is given because the text ends in two null characters: 23 characters up to
        // the bar, two for the line end and the two nulls make 27. Without it the string would
        // stop at the first null.
        const std::string paesi("CAPO NORD (XX), 15, 70|\r\n\0\0", 27);
        resources->texts["PAESI"] = paesi;
        WindowHarness h(QDate(2025, 6, 21), resources);
        h.start();
        h.choose(QStringLiteral("CAPO NORD (XX)"));
        h.calculate();
        // A sun that does not set is reported as information and not as an error, and the
        // calculation still fills in noon and the place's name.
        QCOMPARE(h.messages.size(), size_t(1));
        QCOMPARE(h.messages[0].kind, MessageKind::Information);
        QCOMPARE(h.messages[0].title, QStringLiteral(" solmira"));
        QVERIFY(h.messages[0].prompt.startsWith(QStringLiteral("Il sole o non tramonta o non sorge")));
        QCOMPARE(shown(h).sunrise, QStringLiteral("--:--"));
        QCOMPARE(shown(h).sunset, QStringLiteral("--:--"));
        // On 15 E true noon is the day's row of TM12 as it stands: 12.029 on 21 June.
        QCOMPARE(shown(h).noon, QStringLiteral("12:02"));
        QCOMPARE(h.label("lbl_localita")->text(), QStringLiteral("CAPO NORD (XX)"));
    }

    void real_message_boxes_data()
    {
        QTest::addColumn<int>("buttons");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("icon");
        QTest::newRow("0: no icon, application title") << 0 << QString() << int(QMessageBox::NoIcon);
        QTest::newRow("48: exclamation") << 48 << "collegamento Internet" << int(QMessageBox::Warning);
        QTest::newRow("8: information") << 8 << " solmira" << int(QMessageBox::Information);
    }

    void real_message_boxes()
    {
        QFETCH(int, buttons);
        QFETCH(QString, title);
        QFETCH(int, icon);
        QString seen_text, seen_title;
        // No icon has the value -1, so a box that was never seen cannot pass for one without an
        // icon.
        int seen_icon = -1;
        // The box runs its own event loop and holds up this function, so the look at it is
        // arranged beforehand: the timer fires inside that loop, reads the box and closes it.
        // Without the accept the test would hang.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            seen_text = box->text();
            seen_title = box->windowTitle();
            seen_icon = box->icon();
            box->accept();
        });
        // The request receives a view of this string, so it must live until the box has been
        // shown.
        const std::string t = title.toStdString();
        solmira::show_message_box(
            solmira::message_request("13  Data non valida\r\ncontrollare la data", static_cast<MessageKind>(buttons),
                                     title.isEmpty() ? std::nullopt : std::optional<std::string_view>(t), nullptr));
        // The box shows the line break as a plain line feed, without the carriage return.
        QCOMPARE(seen_text, QStringLiteral("13  Data non valida\ncontrollare la data"));
        // An empty title in the table is passed as no title at all, and the box must then bear the
        // application's name.
        QCOMPARE(seen_title, title.isEmpty() ? QStringLiteral("solmira") : title);
        QCOMPARE(seen_icon, icon);
    }

    void time_labels_say_they_are_standard_time()
    {
        WindowHarness h;
        // The window is not started here: the tooltips have to be in place as soon as it is made.
        for (const char* t : {"lbl_sorge", "lbl_mezz", "lbl_tram"})
            QVERIFY(h.label(t)->toolTip().contains(QStringLiteral("ora legale")));
    }
};

SOLMIRA_QTEST_MAIN(CommandsTest)
#include "commands_test.moc"
