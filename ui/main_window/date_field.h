// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A date text box: lets only the ten digits and backspace in from the keyboard, and reports when
// the focus leaves it for another control of the window. Ctrl+A and Ctrl+C select and copy;
// Ctrl+V types the clipboard's digits as keys would.

#include <QLineEdit>

namespace solmira {

class DateField : public QLineEdit {
    Q_OBJECT
public:
    DateField(const QString& name, int max_length, QWidget* parent);

signals:
    void focusLost();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void type_pasted(const QString& text);
};

// The key filter: backspace and "0123456789" pass, every other character is dropped.
bool key_passes(const QString& typed);

}  // namespace solmira
