// SPDX-License-Identifier: GPL-3.0-or-later
// "Luogo…" in the year's window as the user meets it: the comune's point and its localities
// offered, a point typed as maps write it (and a text that is not one, told which forms are
// understood), a place saved, renamed and removed in "I miei luoghi", and the window answering
// for the place chosen.

#include "ui/year_window/place_dialog.h"
#include "ui/main_window/locality_finder.h"
#include "ui/year_window/table_window.h"
#include "window_harness.h"

#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTimer>

using namespace solmira;
using namespace solmira::testing;

namespace {

// Runs what on the modal dialog that opens next, once it is up.
void when_modal(std::function<void(QWidget*)> what)
{
    // A zero timer fires when an event loop next runs, and the dialog's own loop is the one that
    // reaches it. So this has to be called before the click that opens the dialog. The action is
    // moved into the lambda because this function has returned long before the timer fires.
    QTimer::singleShot(0, [what = std::move(what)] {
        // Keeps handling events until a modal widget is up, and gives up after Qt Test's default
        // timeout.
        QTRY_VERIFY(QApplication::activeModalWidget() != nullptr);
        what(QApplication::activeModalWidget());
    });
}

// Answers the name asked for by the next input box.
void answer_name(const QString& name)
{
    // The name is captured by value, since the caller's string may be gone when the box opens.
    // Called from within another dialog's action, this finds the input box, because the active
    // modal widget is the one opened last.
    when_modal([name](QWidget* w) {
        auto* box = qobject_cast<QInputDialog*>(w);
        QVERIFY(box);
        box->setTextValue(name);
        box->accept();
    });
}

// The label is used unchecked, so the name has to be that of a QLabel somewhere below w.
QString text_of(QWidget* w, const char* name) { return w->findChild<QLabel*>(QString::fromLatin1(name))->text(); }

// The year's window of Borgomezzavalle, 21/12/2025, as Tabella opens it.
TableWindow* open_table(WindowHarness& h)
{
    // The window has to be started and a day calculated before the button is pressed. The result
    // is null when no table window was made, which is why the callers verify it first.
    h.start();
    h.calculate_for(QStringLiteral("BORGOMEZZAVALLE (VB)"), QStringLiteral("21"), QStringLiteral("12"),
                    QStringLiteral("2025"));
    QTest::mouseClick(h.button("cmd_tabella"), Qt::LeftButton);
    return h.window->findChild<TableWindow*>(QStringLiteral("frm_tabella"));
}

}  // namespace

// Drives the real window with a harness of its own in each test. What the dialog should do is
// queued first with when_modal, then the click opens it, and the table's place is checked once it
// has closed. Saved places outlive a window, so the tests that save some also take them out again.
class PlaceDialogTest : public QObject {
    Q_OBJECT
private slots:
    // Opens the dialog three times on one table: a locality picked from the list, a point typed by
    // hand, and a cancel. The later steps lean on the place the earlier ones left.
    void the_year_follows_the_place_chosen()
    {
        WindowHarness h;
        TableWindow* table = open_table(h);
        QVERIFY(table);
        auto* luogo = table->findChild<QPushButton*>(QStringLiteral("cmd_luogo"));
        QVERIFY(luogo && luogo->isVisible());

        // The comune's point first, then its localities (Viganella among them).
        QStringList offered;
        // Capturing by reference is sound here because the locals outlive the click below, during
        // which the dialog runs.
        when_modal([&](QWidget* dialog) {
            auto* list = dialog->findChild<QListWidget*>(QStringLiteral("lst_luoghi"));
            for (int i = 0; i < list->count(); ++i) offered << list->item(i)->text();
            // An exact match keeps out rows that merely contain the word. The count is compared
            // before front() is called, which needs a row to be there.
            const auto viganella = list->findItems(QStringLiteral("Viganella"), Qt::MatchExactly);
            QCOMPARE(viganella.size(), 1);
            list->setCurrentItem(viganella.front());
            // Selecting the row is enough to update the label; OK has not been pressed yet.
            QVERIFY(text_of(dialog, "lbl_luogo").startsWith(QStringLiteral("Viganella (Borgomezzavalle, VB)")));
            dialog->findChild<QPushButton*>(QStringLiteral("cmd_ok"))->click();
        });
        QTest::mouseClick(luogo, Qt::LeftButton);
        // value(0) gives an empty string for an empty list, so a dialog without rows fails the
        // comparison instead of stopping the program.
        QCOMPARE(offered.value(0), QStringLiteral("Borgomezzavalle (punto del comune)"));
        // The place carries the bare name; the comune and province are added only in the texts
        // shown, as the heading below has them.
        QCOMPARE(table->place().name, std::string("Viganella"));
        QVERIFY(table->findChild<QLabel*>(QStringLiteral("lbl_intestazione"))
                    ->text()
                    .startsWith(QStringLiteral("Viganella (Borgomezzavalle, VB), 46,0517 N 8,1937 E")));

        // A typed point: a text that is not one is told the forms; a good one is taken.
        when_modal([&](QWidget* dialog) {
            auto* typed = dialog->findChild<QLineEdit*>(QStringLiteral("txt_coordinate"));
            typed->setText(QStringLiteral("vicino alla chiesa"));
            // Return hands in the typed text and leaves the dialog open, so a refused text can be
            // corrected in the same field.
            QTest::keyClick(typed, Qt::Key_Return);
            QVERIFY2(!text_of(dialog, "lbl_messaggio").isEmpty(), "no word for a text that is not a point");
            typed->setText(QStringLiteral("46°03'06\"N 8°11'37\"E"));
            QTest::keyClick(typed, Qt::Key_Return);
            // A good point clears the message left by the refused one.
            QVERIFY(text_of(dialog, "lbl_messaggio").isEmpty());
            // A typed point has no name of its own, so the label describes it by a comune near it.
            QVERIFY2(text_of(dialog, "lbl_luogo").contains(QStringLiteral("vicino a Borgomezzavalle")),
                     qPrintable(text_of(dialog, "lbl_luogo")));
            dialog->findChild<QPushButton*>(QStringLiteral("cmd_ok"))->click();
        });
        QTest::mouseClick(luogo, Qt::LeftButton);
        QCOMPARE(table->place().kind, PlaceKind::given);
        // 46°03'06" is 46.051667 when worked out. The tolerance is about a tenth of a millimetre
        // on the ground, so a latitude taken back from the rounded 46,0517 of a heading would
        // fail.
        QVERIFY(std::abs(table->place().latitude - (46 + 3 / 60.0 + 6 / 3600.0)) < 1e-9);

        // Annulla keeps the place.
        when_modal([](QWidget* dialog) { dialog->findChild<QPushButton*>(QStringLiteral("cmd_annulla"))->click(); });
        QTest::mouseClick(luogo, Qt::LeftButton);
        // Still the typed point of the step before, neither cleared nor put back to the comune's.
        QCOMPARE(table->place().kind, PlaceKind::given);
        table->close();
    }

    // Saves in one opening of the dialog, renames in the next and removes in the third, so each
    // step also shows that the one before was kept after the dialog closed.
    void my_places_are_saved_renamed_and_removed()
    {
        WindowHarness h;
        TableWindow* table = open_table(h);
        QVERIFY(table);
        auto* luogo = table->findChild<QPushButton*>(QStringLiteral("cmd_luogo"));
        // Picks the user's own rows out of the list by their prefix, in list order. It has to be
        // called while the dialog is open, as it reads the dialog's widgets.
        const auto saved_rows = [](QWidget* dialog) {
            QStringList rows;
            auto* list = dialog->findChild<QListWidget*>(QStringLiteral("lst_luoghi"));
            for (int i = 0; i < list->count(); ++i)
                if (list->item(i)->text().startsWith(QStringLiteral("I miei luoghi: "))) rows << list->item(i)->text();
            return rows;
        };
        when_modal([&](QWidget* dialog) {
            auto* typed = dialog->findChild<QLineEdit*>(QStringLiteral("txt_coordinate"));
            typed->setText(QStringLiteral("46,0517 8,1937"));
            QTest::keyClick(typed, Qt::Key_Return);
            // Queued before the button is clicked, because the click opens the name box and does
            // not return until it is answered.
            answer_name(QStringLiteral("Casa in valle"));
            dialog->findChild<QPushButton*>(QStringLiteral("cmd_salva_luogo"))->click();
            QCOMPARE(saved_rows(dialog), QStringList{QStringLiteral("I miei luoghi: Casa in valle")});
            // The same name again is refused, with its reason, and changes nothing.
            answer_name(QStringLiteral("casa in valle"));
            dialog->findChild<QPushButton*>(QStringLiteral("cmd_salva_luogo"))->click();
            QVERIFY(!text_of(dialog, "lbl_messaggio").isEmpty());
            QCOMPARE(saved_rows(dialog).size(), 1);
            // Leaving with Annulla does not undo the save: the next opening still lists the place.
            dialog->findChild<QPushButton*>(QStringLiteral("cmd_annulla"))->click();
        });
        QTest::mouseClick(luogo, Qt::LeftButton);

        // Kept for the next time; renamed, chosen, removed.
        when_modal([&](QWidget* dialog) {
            QCOMPARE(saved_rows(dialog), QStringList{QStringLiteral("I miei luoghi: Casa in valle")});
            auto* list = dialog->findChild<QListWidget*>(QStringLiteral("lst_luoghi"));
            // Rinomina works on the current row, so the row is selected first. The comparison
            // above has already shown that it exists.
            list->setCurrentItem(
                list->findItems(QStringLiteral("I miei luoghi: Casa in valle"), Qt::MatchExactly).front());
            answer_name(QStringLiteral("Baita"));
            dialog->findChild<QPushButton*>(QStringLiteral("cmd_rinomina"))->click();
            QCOMPARE(saved_rows(dialog), QStringList{QStringLiteral("I miei luoghi: Baita")});
            // Looked up again under the new name, so the test does not rely on the selection
            // surviving the rename.
            list->setCurrentItem(list->findItems(QStringLiteral("I miei luoghi: Baita"), Qt::MatchExactly).front());
            dialog->findChild<QPushButton*>(QStringLiteral("cmd_ok"))->click();
        });
        QTest::mouseClick(luogo, Qt::LeftButton);
        QCOMPARE(table->place().name, std::string("Baita"));
        QCOMPARE(table->place().kind, PlaceKind::saved);

        when_modal([&](QWidget* dialog) {
            auto* list = dialog->findChild<QListWidget*>(QStringLiteral("lst_luoghi"));
            list->setCurrentItem(list->findItems(QStringLiteral("I miei luoghi: Baita"), Qt::MatchExactly).front());
            dialog->findChild<QPushButton*>(QStringLiteral("cmd_rimuovi"))->click();
            QVERIFY(saved_rows(dialog).isEmpty());
            dialog->findChild<QPushButton*>(QStringLiteral("cmd_annulla"))->click();
        });
        QTest::mouseClick(luogo, Qt::LeftButton);
        // A newly made SavedPlaces shows that the removal reached the settings, although the
        // dialog was left with Annulla.
        QVERIFY(SavedPlaces().places().isEmpty());
        table->close();
    }

    void my_places_are_offered_by_the_search()
    {
        // Saved before the window starts. An empty string is the answer for success; a refusal
        // would return its reason.
        QCOMPARE(SavedPlaces().save(QStringLiteral("Baita alta"), 46.0517, 8.1937), QString());
        WindowHarness h;
        h.start();
        auto* finder = h.window->findChild<LocalityFinder*>();
        QVERIFY(finder);
        // After the comuni and the localities, by any word of its name.
        const QStringList offered = finder->offer_texts(QStringLiteral("alta"));
        const QString mine = QString::fromUtf8("BORGOMEZZAVALLE (VB) \u2013 Baita alta (i miei luoghi)");
        // Checked before indexOf is used below, which would give -1 for a missing offer. A failure
        // prints the offers joined with bars.
        QVERIFY2(offered.contains(mine), qPrintable(offered.join(QLatin1Char('|'))));
        QCOMPARE(offered.last(), mine);
        finder->choose_offer(static_cast<int>(offered.indexOf(mine)));
        // Choosing a saved place also selects a comune in the main list, here the one named in the
        // offer.
        QCOMPARE(h.list()->currentText(), QStringLiteral("BORGOMEZZAVALLE (VB)"));
        h.set_date(QStringLiteral("21"), QStringLiteral("12"), QStringLiteral("2025"));
        h.calculate();
        QTest::mouseClick(h.button("cmd_tabella"), Qt::LeftButton);
        auto* table = h.window->findChild<TableWindow*>(QStringLiteral("frm_tabella"));
        QVERIFY(table);
        // The table opens on the saved place, not on the point of the comune selected in the list.
        QCOMPARE(table->place().name, std::string("Baita alta"));
        QCOMPARE(table->place().kind, PlaceKind::saved);
        table->close();
        // Takes the place out again, so that it does not stay in the settings for whatever runs
        // next.
        QCOMPARE(SavedPlaces().remove(QStringLiteral("Baita alta")), QString());
    }
};

SOLMIRA_QTEST_MAIN(PlaceDialogTest)
#include "place_dialog_test.moc"
