// SPDX-License-Identifier: GPL-3.0-or-later
// The date fields' key filter, change guards and leave guards.

#include "window_harness.h"

#include <QClipboard>
#include <QFrame>
#include <QMenu>

using solmira::testing::WindowHarness;

// Counts the focus-out events of the watched widget.
class FocusOutCounter : public QObject {
public:
    // The count belongs to the caller and must outlive this filter.
    explicit FocusOutCounter(int* count) : count_(count) {}
    // Only watches: the base class returns false, so the widget still receives the event and its
    // own guards run.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusOut) ++*count_;
        return QObject::eventFilter(watched, event);
    }

private:
    int* count_;
};

// Each test slot builds and starts its own window, so field contents do not carry over. The
// clipboard belongs to the whole application and does carry over, which is why the slots that
// depend on it set it first. A slot ending in _data supplies the rows for the slot of the same
// name without that ending.
class DateFieldsTest : public QObject {
    Q_OBJECT
private slots:
    void typing_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("text");
        // For the day, "32" goes 3, then 32, which is above 31 and leaves an empty field, while
        // "123" stops at 12 because the third key finds no room. For the month, "13" is cleared at
        // its second digit but "2" already at its first, so February has to be typed as "02". The
        // why text goes only into the row name, where a failure shows it.
        const struct {
            const char *field, *keys, *text, *why;
        } rows[] = {
            {"Txt_giorno", "32", "", "32 is cleared on the second key"},
            {"Txt_giorno", "31", "31", ""},
            {"Txt_giorno", "45", "", ""},
            {"Txt_giorno", "4", "4", "any first digit stays"},
            {"Txt_giorno", "09", "09", ""},
            {"Txt_giorno", "00", "00", "stays while the field has the focus"},
            {"Txt_giorno", "a1", "1", "letters are dropped"},
            {"Txt_giorno", " 1.", "1", "blank and full stop dropped"},
            {"Txt_giorno", "-2+", "2", "signs dropped"},
            {"Txt_giorno",
             "\xc3\xa8"
             "3",
             "3", "accented letter dropped"},
            {"Txt_giorno", "123", "12", "at most two characters"},
            {"Txt_mese", "2", "", "a first digit above 1 is cleared at once"},
            {"Txt_mese", "9", "", ""},
            {"Txt_mese", "02", "02", "February with a leading zero"},
            {"Txt_mese", "13", "", ""},
            {"Txt_mese", "19", "", ""},
            {"Txt_mese", "12", "12", ""},
            {"Txt_mese", "1", "1", ""},
            {"Txt_mese", "0", "0", ""},
            {"Txt_mese", "00", "00", ""},
            {"txt_anno", "2005", "2005", ""},
            {"txt_anno", "0000", "0000", "no range check on the year"},
            {"txt_anno", "20051", "2005", "at most four characters"},
            {"txt_anno", "x9", "9", ""},
        };
        for (const auto& r : rows)
            QTest::newRow(qPrintable(QStringLiteral("%1 '%2' %3").arg(r.field, QString::fromUtf8(r.keys), r.why)))
                << QString::fromLatin1(r.field) << QString::fromUtf8(r.keys) << QString::fromUtf8(r.text);
    }

    // Sends the keys of one row to the field and checks the text, the caret and the selection
    // afterwards.
    void typing()
    {
        QFETCH(QString, field);
        QFETCH(QString, keys);
        QFETCH(QString, text);
        WindowHarness h;
        h.start();
        QLineEdit* f = h.field(qPrintable(field));
        // Whatever start() left in the field goes first, so the keys of the row alone decide the
        // result.
        f->clear();
        f->setFocus(Qt::TabFocusReason);
        solmira::testing::type_text(f, keys);
        QCOMPARE(f->text(), text);
        // The caret must stand behind the last character, which is position 0 when a guard has
        // cleared the field.
        QCOMPARE(f->cursorPosition(), int(f->text().size()));
        QVERIFY(!f->hasSelectedText());
    }

    void control_keys_change_nothing()
    {
        WindowHarness h;
        h.start();
        QLineEdit* f = h.field("Txt_giorno");
        f->setText(QStringLiteral("12"));
        f->setFocus(Qt::TabFocusReason);
        // A value different from the field's, so that a key which pasted by mistake would show up
        // as 31.
        QApplication::clipboard()->setText(QStringLiteral("31"));
        const QList<QPair<Qt::Key, Qt::KeyboardModifiers>> keys = {
            {Qt::Key_Return, Qt::NoModifier}, {Qt::Key_Escape, Qt::NoModifier}, {Qt::Key_Space, Qt::NoModifier},
            {Qt::Key_X, Qt::ControlModifier}, {Qt::Key_Z, Qt::ControlModifier},
        };
        // The comparison sits inside the loop because a later key could otherwise hide what an
        // earlier one changed.
        for (const auto& k : keys) {
            QTest::keyClick(f, k.first, k.second);
            QCOMPARE(f->text(), QStringLiteral("12"));
        }
        // Editing keys must still pass the filter. Losing just the 2 also shows that the caret is
        // at the end and nothing is selected.
        QTest::keyClick(f, Qt::Key_Backspace);
        QCOMPARE(f->text(), QStringLiteral("1"));
        // Delete works too, also when the platform delivers it as the DEL character.
        f->setText(QStringLiteral("12"));
        // With the caret moved before the 1, Delete removes the 1 and leaves 2.
        QTest::keyClick(f, Qt::Key_Home);
        // Built by hand to fix the event's text to the DEL character, which is not a digit and yet
        // must not be dropped by the key filter.
        QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier, QStringLiteral("\x7f"));
        QApplication::sendEvent(f, &del);
        QCOMPARE(f->text(), QStringLiteral("2"));
    }

    // Ctrl+V types what the clipboard holds, key by key: the non-digits are dropped and the
    // guards clear what typing would clear.
    void ctrl_v_types_the_clipboard_data()
    {
        // The expected text follows from feeding the clipboard one character at a time. " -3 1\n"
        // loses its blanks, sign and line break and gives 31; "45" stands as 4 until the 5 makes
        // it 45, and is then cleared. With 12 selected, the 0 of "07" replaces both digits and the
        // 7 follows it; without a selection, a 3 after 12 finds no room.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("before");
        QTest::addColumn<bool>("select_all");  // Ctrl+A first
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("after");
        const QString day = QStringLiteral("Txt_giorno"), month = QStringLiteral("Txt_mese");
        QTest::newRow("a day") << day << QString() << false << QStringLiteral("15") << QStringLiteral("15");
        QTest::newRow("a day above 31, cleared at its second digit")
            << day << QString() << false << QStringLiteral("45") << QString();
        QTest::newRow("blanks and signs dropped")
            << day << QString() << false << QStringLiteral(" -3 1\n") << QStringLiteral("31");
        QTest::newRow("over the selection")
            << day << QStringLiteral("12") << true << QStringLiteral("07") << QStringLiteral("07");
        QTest::newRow("after the digits there")
            << day << QStringLiteral("1") << false << QStringLiteral("2") << QStringLiteral("12");
        QTest::newRow("no room left") << day << QStringLiteral("12") << false << QStringLiteral("3")
                                      << QStringLiteral("12");
        QTest::newRow("a month's first digit above 1")
            << month << QString() << false << QStringLiteral("2") << QString();
        QTest::newRow("a month") << month << QString() << false << QStringLiteral("1.2") << QStringLiteral("12");
        QTest::newRow("a year, four digits at most")
            << QStringLiteral("txt_anno") << QString() << false << QStringLiteral("20261") << QStringLiteral("2026");
        QTest::newRow("nothing to type") << day << QStringLiteral("3") << false << QStringLiteral("abc")
                                         << QStringLiteral("3");
    }
    // Presses the real shortcut instead of calling paste(), since the two take different ways into
    // the field: the shortcut is filtered like typing, paste() is not.
    void ctrl_v_types_the_clipboard()
    {
        QFETCH(QString, field);
        QFETCH(QString, before);
        QFETCH(bool, select_all);
        QFETCH(QString, clipboard);
        QFETCH(QString, after);
        WindowHarness h;
        h.start();
        // The temporary byte array lives until the end of this statement, long enough for the
        // lookup; its pointer must not be stored for later use.
        QLineEdit* f = h.field(field.toLatin1().constData());
        f->setText(before);
        f->setFocus(Qt::TabFocusReason);
        // Focus arriving by Tab is expected to select nothing, so the rows that append to existing
        // digits rely on this step being skipped.
        if (select_all) QTest::keyClick(f, Qt::Key_A, Qt::ControlModifier);
        QApplication::clipboard()->setText(clipboard);
        QTest::keyClick(f, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(f->text(), after);
        QCOMPARE(f->cursorPosition(), int(f->text().size()));
    }

    void ctrl_a_and_ctrl_c_copy_the_field()
    {
        WindowHarness h;
        h.start();
        QLineEdit* f = h.field("txt_anno");
        f->setText(QStringLiteral("2026"));
        f->setFocus(Qt::TabFocusReason);
        // Seeded with another value, so that finding 2026 later proves that Ctrl+C did the
        // copying.
        QApplication::clipboard()->setText(QStringLiteral("x"));
        QTest::keyClick(f, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(f->selectedText(), QStringLiteral("2026"));
        QTest::keyClick(f, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("2026"));
        QCOMPARE(f->text(), QStringLiteral("2026"));
    }

    void caret_goes_to_the_end_after_typing_in_the_middle()
    {
        WindowHarness h;
        h.start();
        QLineEdit* f = h.field("Txt_giorno");
        f->setFocus(Qt::TabFocusReason);
        f->setText(QStringLiteral("3"));
        // The 1 goes in before the 3 and gives 13. Ordinary insertion would leave the caret at
        // position 1, between the digits, but the field is expected to move it to 2.
        QTest::keyClick(f, Qt::Key_Home);
        QTest::keyClick(f, '1');
        QCOMPARE(f->text(), QStringLiteral("13"));
        QCOMPARE(f->cursorPosition(), 2);
    }

    // Calls paste() directly, which goes round the key filter, so a minus sign can get into the
    // field. That leaves the change guard, which acts as soon as the text changes, and the leave
    // guard, which acts when the focus moves on.
    void pasted_text_meets_only_change_and_leave_guards()
    {
        WindowHarness h;
        h.start();
        QLineEdit* day = h.field("Txt_giorno");
        QLineEdit* month = h.field("Txt_mese");
        day->clear();
        day->setFocus(Qt::TabFocusReason);
        QApplication::clipboard()->setText(QStringLiteral("-1"));
        day->paste();
        // The change guard clears a day above 31, and -1 is not, so the text stays.
        QCOMPARE(day->text(), QStringLiteral("-1"));
        QTest::keyClick(day, Qt::Key_Tab);  // -1 is not 0: the day keeps it
        QCOMPARE(day->text(), QStringLiteral("-1"));
        QCOMPARE(QApplication::focusWidget(), month);

        month->clear();
        // The clipboard still holds -1 from the day's part of the test.
        month->paste();
        QCOMPARE(month->text(), QStringLiteral("-1"));
        QTest::keyClick(month, Qt::Key_Tab);  // not above 0: cleared and kept
        QCOMPARE(month->text(), QString());
        QCOMPARE(QApplication::focusWidget(), month);

        QApplication::clipboard()->setText(QStringLiteral("45"));
        month->paste();
        // Cleared by the change alone: 45 is too large for a month, and the focus has not moved.
        QCOMPARE(month->text(), QString());
        day->clear();
        // The month is empty here, so its leave guard may claim the focus back. paste() acts on
        // the day whether or not it has the focus.
        day->setFocus(Qt::TabFocusReason);
        day->paste();
        QCOMPARE(day->text(), QString());
    }

    // Covers empty, 0 and 00, left by Tab or by a click. All of these may stand while the field
    // has the focus and are refused only on leaving.
    void leaving_an_invalid_day_or_month_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("by_mouse");
        QTest::newRow("empty day, Tab") << "Txt_giorno"
                                        << "" << false;
        QTest::newRow("day 0, Tab") << "Txt_giorno"
                                    << "0" << false;
        QTest::newRow("day 00, click") << "Txt_giorno"
                                       << "00" << true;
        QTest::newRow("empty month, Tab") << "Txt_mese"
                                          << "" << false;
        QTest::newRow("month 0, click") << "Txt_mese"
                                        << "0" << true;
        QTest::newRow("month 00, Tab") << "Txt_mese"
                                       << "00" << false;
    }

    void leaving_an_invalid_day_or_month()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(bool, by_mouse);
        WindowHarness h;
        h.start();
        QLineEdit* f = h.field(qPrintable(field));
        f->setFocus(Qt::TabFocusReason);
        // Setting the text does not trigger the leave guard; only the Tab or the click on the year
        // field below does.
        f->setText(text);
        if (by_mouse)
            QTest::mouseClick(h.field("txt_anno"), Qt::LeftButton);
        else
            QTest::keyClick(f, Qt::Key_Tab);
        // Checked without waiting: the field must be empty and have the focus again by the time
        // the key press or click returns.
        QCOMPARE(f->text(), QString());
        QCOMPARE(QApplication::focusWidget(), f);
    }

    void valid_fields_let_the_focus_go()
    {
        WindowHarness h;
        h.start();
        // A one-digit day, a two-digit month and no year: enough for every Tab below to be let
        // through.
        h.set_date(QStringLiteral("7"), QStringLiteral("10"), QString());
        h.field("Txt_giorno")->setFocus(Qt::TabFocusReason);
        QTest::keyClick(h.field("Txt_giorno"), Qt::Key_Tab);
        QTest::keyClick(h.field("Txt_mese"), Qt::Key_Tab);
        // The year may be left empty.
        QTest::keyClick(h.field("txt_anno"), Qt::Key_Tab);
        // The focus may rest on the list itself or on a widget inside it, so both are accepted.
        QVERIFY(h.list()->hasFocus() || h.list()->isAncestorOf(QApplication::focusWidget()));
        // Leaving a valid day does not rewrite it: 7 is not padded to 07.
        QCOMPARE(h.field("Txt_giorno")->text(), QStringLiteral("7"));
    }

    void focus_leaving_the_window_keeps_the_text_data()
    {
        // Two fields times three destinations make six rows.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("to");
        for (const char* f : {"Txt_giorno", "Txt_mese"})
            for (const char* to : {"another application", "context menu", "popup"})
                QTest::newRow(qPrintable(QStringLiteral("%1 to %2").arg(QLatin1String(f), QLatin1String(to))))
                    << f << to;
    }

    void focus_leaving_the_window_keeps_the_text()
    {
        // A text the leave guard would clear ("0") stays when the focus goes elsewhere than to
        // another control of the window: Alt-Tab must not clear a field.
        QFETCH(QString, field);
        QFETCH(QString, to);
        WindowHarness h;
        h.start();
        QLineEdit* f = h.field(qPrintable(field));
        f->setFocus(Qt::TabFocusReason);
        f->setText(QStringLiteral("0"));
        // Counts real focus losses. Without it the test would also pass if the focus had never
        // left the field and the guard had never been asked.
        int focus_outs = 0;
        FocusOutCounter counter(&focus_outs);
        f->installEventFilter(&counter);

        std::unique_ptr<QWidget> elsewhere;
        if (to == QLatin1String("another application")) {
            // A second top-level window plays the other application: to the field, both mean that
            // its own window is no longer the active one.
            elsewhere = std::make_unique<QWidget>();
            elsewhere->setGeometry(0, 0, 100, 100);
            elsewhere->show();
            elsewhere->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(elsewhere.get()));
        } else if (to == QLatin1String("context menu")) {
            QMenu* menu = f->createStandardContextMenu();
            // createStandardContextMenu() hands the menu over to the caller, so the pointer takes
            // charge of deleting it.
            elsewhere.reset(menu);
            menu->popup(f->mapToGlobal(QPoint(5, 5)));
            QTRY_VERIFY(menu->isVisible());
        } else {
            // A popup takes the focus without the user having moved to another control, and Qt
            // reports that with a focus reason of its own.
            elsewhere = std::make_unique<QFrame>(nullptr, Qt::Popup);
            elsewhere->setGeometry(f->mapToGlobal(QPoint(0, f->height())).x(), 0, 80, 80);
            elsewhere->show();
            QTRY_VERIFY(elsewhere->isVisible());
        }
        // Waits, because the focus-out may arrive only after the new window is already visible.
        QTRY_VERIFY(focus_outs > 0);
        QCOMPARE(f->text(), QStringLiteral("0"));

        // Coming back finds the text as it was, and the guard still runs for a move inside.
        elsewhere.reset();
        h.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(h.window.get()));
        // Set explicitly, so the last step does not depend on the window restoring the focus by
        // itself.
        f->setFocus(Qt::OtherFocusReason);
        QCOMPARE(f->text(), QStringLiteral("0"));
        f->removeEventFilter(&counter);
        QTest::keyClick(f, Qt::Key_Tab);
        QCOMPARE(f->text(), QString());
        QCOMPARE(QApplication::focusWidget(), f);
    }

    void context_menu_is_italian()
    {
        // Qt's own texts come from the embedded translation, whatever the system's language.
        WindowHarness h;
        h.start();
        // The caller owns the returned menu; the unique_ptr deletes it also when a failed check
        // returns early.
        std::unique_ptr<QMenu> menu(h.field("Txt_giorno")->createStandardContextMenu());
        QStringList texts;
        for (const QAction* a : menu->actions()) texts.append(a->text());
        // Joined into one string to search, which is also the message on failure. The checks use
        // contains() because menu texts can carry a mnemonic mark or a shortcut besides the word.
        const QString all = texts.join(QLatin1Char('|'));
        QVERIFY2(all.contains(QStringLiteral("Incolla")), qPrintable(all));
        QVERIFY2(all.contains(QStringLiteral("Seleziona tutto")), qPrintable(all));
        QVERIFY2(!all.contains(QStringLiteral("Paste")), qPrintable(all));
    }

    // If each field's guard pulled the focus back in turn, two invalid fields could go on forever.
    // The rule checked here is that the field left first wins, in both directions.
    void two_failing_fields_do_not_pass_the_focus_back_and_forth()
    {
        WindowHarness h;
        h.start();
        QLineEdit* day = h.field("Txt_giorno");
        QLineEdit* month = h.field("Txt_mese");
        day->setFocus(Qt::TabFocusReason);
        // Both fields are emptied while the focus stays on the day, so no leave guard has run
        // before the click.
        day->clear();
        month->clear();
        QTest::mouseClick(month, Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), day);  // the field left first keeps it
        QTest::keyClick(day, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), day);
        // And from the month towards the day.
        day->setText(QStringLiteral("5"));
        month->setFocus(Qt::TabFocusReason);
        day->clear();
        // Shift+Tab goes back towards the day. Both fields are empty again, and this time the
        // month was left first.
        QTest::keyClick(month, Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), month);
    }
};

SOLMIRA_QTEST_MAIN(DateFieldsTest)
#include "date_fields_test.moc"
