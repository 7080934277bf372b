// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/italian.h"

#include <QCoreApplication>
#include <QTranslator>

namespace solmira {

bool install_italian(QCoreApplication& app)
{
    auto* translator = new QTranslator(&app);
    if (!translator->load(QStringLiteral(":/translations/qtbase_it.qm"))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

}  // namespace solmira
