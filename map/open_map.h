// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The last step of the map command, the only one that touches the desktop.

#include <QString>

namespace solmira {

// Hands the address to the user's browser. False when no browser could be started, or where the
// platform can tell that the desktop's opener failed: on Linux xdg-open's exit status, waited
// for wait_ms at most while the window keeps painting (a slow browser that is still starting
// counts as opened).
bool open_in_browser(const QString& address, int wait_ms = 3000);

// Through Qt's desktop services alone, which report only whether an opener was started (and
// which the URL handlers registered with Qt see).
bool open_with_desktop_services(const QString& address);

}  // namespace solmira
