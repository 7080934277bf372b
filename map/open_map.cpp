// SPDX-License-Identifier: GPL-3.0-or-later
#include "map/open_map.h"

#include <QDesktopServices>
#include <QUrl>

namespace solmira {

bool open_in_browser(const QString& address)
{
    // The URL object encodes blanks and other characters for the wire; the text stays as built.
    const QUrl url(address, QUrl::TolerantMode);
    return url.isValid() && QDesktopServices::openUrl(url);
}

}  // namespace solmira
