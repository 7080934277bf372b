// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one conversion between the program's plain-C++ text and Qt's. Plain text is UTF-8
// throughout: failure descriptions, the clock times, the map address and the catalogue, whose
// alphabet (enforced by the loader) is plain ASCII and so reads the same in any 8-bit encoding.

#include <QString>

#include <string>
#include <string_view>

namespace solmira {

inline QString qt_text(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

inline std::string program_text(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

}  // namespace solmira
