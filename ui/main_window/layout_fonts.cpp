// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main_window/layout_fonts.h"

#include <QFontDatabase>
#include <QStringList>

namespace solmira {
namespace {

QStringList candidates(Face face)
{
    switch (face) {
        case Face::Verdana:
            return {QStringLiteral("Verdana"), QStringLiteral("DejaVu Sans"), QStringLiteral("Bitstream Vera Sans")};
        case Face::MsSansSerif:
            return {QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"),
                    QStringLiteral("Liberation Sans"), QStringLiteral("Arial"), QStringLiteral("DejaVu Sans")};
        case Face::ArialNarrow:
            break;
    }
    return {QStringLiteral("Arial Narrow"), QStringLiteral("Liberation Sans Narrow"),
            QStringLiteral("DejaVu Sans Condensed")};
}

// The first face of the list that is installed. Naming only installed faces spares the font
// system a fallback search for each missing one.
QString installed_face(const QStringList& faces)
{
    // The plain list of installed families: asking for each name would resolve aliases through
    // the platform's font configuration, which costs more than the rest of start-up.
    static const QStringList installed = QFontDatabase::families();
    for (const QString& face : faces)
        if (installed.contains(face, Qt::CaseInsensitive)) return face;
    return faces.last();
}

}  // namespace

QFont layout_font(Face face, int pixels, bool bold, bool italic)
{
    QFont f;
    f.setFamily(installed_face(candidates(face)));
    f.setPixelSize(pixels);
    f.setBold(bold);
    f.setItalic(italic);
    f.setStyleHint(QFont::SansSerif);
    return f;
}

}  // namespace solmira
