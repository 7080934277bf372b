#include "map/open_map.h"

#include <QDesktopServices>
#include <QUrl>

namespace solmira {

bool open_in_browser(const std::string& address)
{
    // The URL object encodes blanks and other characters for the wire; the text stays as built.
    const QUrl url(QString::fromStdString(address), QUrl::TolerantMode);
    return url.isValid() && QDesktopServices::openUrl(url);
}

}  // namespace solmira
