// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The last step of the map command, the only one that touches the desktop.

#include <QString>

namespace solmira {

// Hands the address to the user's browser. False when no browser could be started.
bool open_in_browser(const QString& address);

}  // namespace solmira
