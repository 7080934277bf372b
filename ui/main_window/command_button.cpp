// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main_window/command_button.h"

#include <QKeyEvent>
#include <QPainter>

namespace solmira {

CommandButton::CommandButton(const QString& name, const QString& text, QWidget* parent) : QPushButton(text, parent)
{
    setObjectName(name);
    // Not a default button: Return typed elsewhere in the window presses nothing.
    setAutoDefault(false);
    setDefault(false);
}

void CommandButton::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier) {
        animateClick();
        event->accept();
        return;
    }
    QPushButton::keyPressEvent(event);
}

void CommandButton::paintEvent(QPaintEvent* event)
{
    QPushButton::paintEvent(event);
    if (!hasFocus()) return;
    // The style's own mark is a faint dotted line or nothing at all: a solid frame inside the edge.
    QPainter p(this);
    QPen pen(palette().color(QPalette::Highlight), 2);
    p.setPen(pen);
    p.drawRect(rect().adjusted(4, 4, -5, -5));
}

}  // namespace solmira
