// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/qt_resources.h"

#include "catalogue/text_conversion.h"
#include "core/failure.h"

#include <QResource>

namespace solmira {

std::string_view QtResources::fetch(std::string_view name, std::string_view type)
{
    const QString path = QStringLiteral(":/%1/%2").arg(qt_text(type).toUpper(), qt_text(name).toUpper());
    const QResource resource(path);
    if (!resource.isValid() || !resource.data())  // a folder has no data
        throw Failure(kFailureMissingResource, "Risorsa \"" + std::string(name) + "\" di tipo \"" + std::string(type) +
                                                   "\" non trovata nel programma");
    // The texts are stored uncompressed and read straight from the program's image.
    if (resource.compressionAlgorithm() == QResource::NoCompression)
        return {reinterpret_cast<const char*>(resource.data()), static_cast<std::size_t>(resource.size())};
    const QByteArray& bytes = inflated_.emplace_back(resource.uncompressedData());
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

}  // namespace solmira
