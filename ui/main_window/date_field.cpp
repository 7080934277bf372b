// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main_window/date_field.h"

#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>

namespace solmira {

bool key_passes(const QString& typed)
{
    static const QString kDigits = QStringLiteral("0123456789");
    if (typed == QStringLiteral("\b")) return true;
    return typed.size() == 1 && kDigits.contains(typed.at(0));
}

DateField::DateField(const QString& name, int max_length, QWidget* parent) : QLineEdit(parent)
{
    setObjectName(name);
    setMaxLength(max_length);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void DateField::keyPressEvent(QKeyEvent* event)
{
    // The shortcuts that select and copy do what they say; pasting types the clipboard's
    // characters one by one, through the same filter and guards as the keys.
    if (event->matches(QKeySequence::SelectAll) || event->matches(QKeySequence::Copy)) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        event->accept();
        type_pasted(QApplication::clipboard()->text());
        return;
    }
    // Editing keys (arrows, Home, End, Delete, backspace) edit as usual, also where the platform
    // gives them a character (Delete as DEL).
    const bool editing_key = event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete;
    if (!editing_key && !event->text().isEmpty() && !key_passes(event->text())) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void DateField::type_pasted(const QString& text)
{
    for (const QChar c : text)
        if (key_passes(QString(c))) insert(QString(c));
}

void DateField::inputMethodEvent(QInputMethodEvent* event)
{
    const QString commit = event->commitString();
    for (const QChar c : commit)
        if (!key_passes(QString(c))) {
            event->accept();
            return;
        }
    QLineEdit::inputMethodEvent(event);
}

void DateField::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // Only a move to another control of this window counts, not a popup menu (the paste menu)
    // or another application taking the focus.
    switch (event->reason()) {
        case Qt::ActiveWindowFocusReason:
        case Qt::PopupFocusReason:
        case Qt::MenuBarFocusReason:
            return;
        default:
            break;
    }
    const QWidget* now = QApplication::focusWidget();
    if (now && now->window() == window()) emit focusLost();
}

}  // namespace solmira
