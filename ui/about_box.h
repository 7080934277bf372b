// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Informazioni su Solmira": version, what the program does, its licence and the credits of what
// it embeds. Reached with F1 or from the window's context menu; adds nothing to the layout.

#include <QDialog>

namespace solmira {

// The program's version, from the project's one version number.
QString program_version();

class AboutBox : public QDialog {
    Q_OBJECT
public:
    // credits names the embedded credits text; when it cannot be read the box says so instead.
    explicit AboutBox(QWidget* parent, const QString& credits = QStringLiteral(":/texts/NOTICE"));
};

}  // namespace solmira
