// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program is Italian whatever the system's language: Qt's own texts (the fields' context
// menu, standard buttons) come from Qt's Italian translation embedded in the program, and a
// start-up that Qt ends is told in Italian too.

#include <QList>
#include <QString>
#include <QtGlobal>

class QCoreApplication;

namespace solmira {

// Installs the embedded translation into app; false when it could not be read.
bool install_italian(QCoreApplication& app);

// A message Qt sent while the application was starting.
struct QtStartupMessage {
    QtMsgType type;
    QString text;
};

// What standard error says when Qt ends the start-up with the fatal message fatal, earlier being
// the messages held back before it: the no-display line when the platform could not reach its
// display, otherwise Qt's own reason (the warnings that led to it, then the fatal text) under an
// Italian heading. Ends with a line break.
QString startup_failure_text(const QList<QtStartupMessage>& earlier, const QString& fatal);

}  // namespace solmira
