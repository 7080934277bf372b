// SPDX-License-Identifier: GPL-3.0-or-later
// Random typing, pasting and focus moves in the date fields, checking the guards' invariants
// after every step.

#include "window_harness.h"

#include "data/reading.h"

#include <QClipboard>
#include <QRandomGenerator>

using solmira::testing::WindowHarness;

namespace {

// The range checks go by the number lenient_number reads from the text, so they also apply to
// pasted text that is no plain number, such as "-1" or "3a".
double value_of(const QString& s) { return solmira::lenient_number(s.toStdString()); }

// An empty text passes, as a cleared field must. The comparison is with ASCII '0' to '9', so
// digits of other scripts count as foreign characters.
bool only_digits(const QString& s)
{
    for (const QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

}  // namespace

class DateFieldsRandomTest : public QObject {
    Q_OBJECT
private slots:
    void guards_hold_under_random_input()
    {
        // The seed is fixed and goes into the failure messages together with the step, so that a
        // failing run can be followed again.
        const quint32 seed = 20070101;
        QRandomGenerator rnd(seed);
        WindowHarness h;
        h.start();
        QLineEdit* day = h.field("Txt_giorno");
        QLineEdit* month = h.field("Txt_mese");
        QLineEdit* year = h.field("txt_anno");
        QWidget* list = h.list();
        QLineEdit* fields[] = {day, month, year};
        QWidget* targets[] = {day, month, year, list, h.button("Cmd_calcola")};
        QHash<QLineEdit*, bool> pasted;  // text reached the field other than by typing

        int focus_changes = 0;
        int taken_back = 0;
        connect(qApp, &QApplication::focusChanged, this, [&] { ++focus_changes; });
        // Forty of the fifty characters are digits, so about four keys in five can add to a
        // number; \b is sent as Backspace.
        const QString typed_chars = QStringLiteral("0123456789012345678901234567890123456789abz -+.,/\b");
        const QString pasted_chars = QStringLiteral("0123456789-+. a");

        for (int step = 0; step < 3000; ++step) {
            const QString context = QStringLiteral("seed %1, step %2").arg(seed).arg(step);
            QWidget* before = QApplication::focusWidget();
            const QString day_before = day->text(), month_before = month->text();
            focus_changes = 0;
            const int action = rnd.bounded(10);
            auto* focused_field = qobject_cast<QLineEdit*>(before);
            // With the focus outside a line edit, draws 0 to 5 fail this test and land in the
            // paste branch, so typed keys never go to the list or the button.
            if (action < 6 && focused_field) {
                const QChar c = typed_chars.at(rnd.bounded(typed_chars.size()));
                if (c == QLatin1Char('\b'))
                    QTest::keyClick(focused_field, Qt::Key_Backspace);
                else
                    QTest::keyClick(focused_field, c.toLatin1());
                // A field emptied by typing holds no pasted character any more, so the digits-only
                // check applies to it again.
                if (focused_field->text().isEmpty()) pasted[focused_field] = false;
            } else if (action < 7) {
                QLineEdit* f = fields[rnd.bounded(3)];
                QString text;
                for (int n = rnd.bounded(5); n > 0; --n) text += pasted_chars.at(rnd.bounded(pasted_chars.size()));
                QApplication::clipboard()->setText(text);
                // The selection makes the pasted text replace the old one. The field is drawn
                // without regard to the focus, so text can also change in a field that is not
                // being edited.
                f->selectAll();
                f->paste();
                pasted[f] = true;
            } else if (action < 8) {
                QTest::keyClick(before ? before : day, rnd.bounded(2) ? Qt::Key_Tab : Qt::Key_Backtab,
                                rnd.bounded(2) ? Qt::NoModifier : Qt::ShiftModifier);
            } else {
                QWidget* t = targets[rnd.bounded(5)];
                if (t->isVisible()) t->setFocus(Qt::MouseFocusReason);
            }

            // A field missing from the hash reads as false, so it counts as typed until its first
            // paste.
            for (QLineEdit* f : fields)
                if (!pasted.value(f)) QVERIFY2(only_digits(f->text()), qPrintable(context + ": " + f->text()));
            QVERIFY2(value_of(day->text()) <= 31.0, qPrintable(context));
            QVERIFY2(value_of(month->text()) <= 12.0, qPrintable(context));
            QWidget* after = QApplication::focusWidget();
            // A day of value 0 or a month not above 0 cannot be left: it is cleared and keeps the focus.
            if (before == day && after != day)
                QVERIFY2(value_of(day->text()) != 0.0, qPrintable(context + ": day " + day_before + " left"));
            if (before == month && after != month)
                QVERIFY2(value_of(month->text()) > 0.0, qPrintable(context + ": month " + month_before + " left"));
            // The focus moved during the step yet ended where it began, as in day, month, day: the
            // move was undone.
            if (focus_changes > 0 && after == before && (before == day || before == month)) ++taken_back;
            // A guard takes the focus back at most once: no ping-pong.
            QVERIFY2(focus_changes <= 4, qPrintable(context));
        }
        // The run did exercise the leave guards.
        QVERIFY(taken_back > 20);
    }
};

SOLMIRA_QTEST_MAIN(DateFieldsRandomTest)
#include "date_fields_random_test.moc"
