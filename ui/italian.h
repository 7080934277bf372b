// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program is Italian whatever the system's language: Qt's own texts (the fields' context
// menu, standard buttons) come from Qt's Italian translation embedded in the program.

class QCoreApplication;

namespace solmira {

// Installs the embedded translation into app; false when it could not be read.
bool install_italian(QCoreApplication& app);

}  // namespace solmira
