// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's command buttons: Return or Enter presses a focused button, as Space does (as on
// Windows), and the focus is marked clearly on the button.

#include <QPushButton>

namespace solmira {

class CommandButton : public QPushButton {
    Q_OBJECT
public:
    CommandButton(const QString& name, const QString& text, QWidget* parent);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace solmira
