// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/italian.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTranslator>

namespace solmira {

// Gives Qt's own texts in Italian and words the report for a start-up that Qt ends. The two parts
// share no state: the translation needs an application object, while the report works on plain
// message values and so can be made before one exists.
bool install_italian(QCoreApplication& app)
{
    auto* translator = new QTranslator(&app);
    if (!translator->load(QStringLiteral(":/translations/qtbase_it.qm"))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

namespace {

// The platform plugins' words when there is no display to talk to: xcb's warning, and the
// Wayland plugin's failure to open its connection.
bool says_no_display(const QString& text)
{
    return text.contains(QLatin1String("could not connect to display"), Qt::CaseInsensitive) ||
           text.contains(QLatin1String("Failed to create wl_display"), Qt::CaseInsensitive);
}

}  // namespace

QString startup_failure_text(const QList<QtStartupMessage>& earlier, const QString& fatal)
{
    QStringList reason;
    bool no_display = says_no_display(fatal);
    for (const QtStartupMessage& m : earlier) {
        if (m.type != QtWarningMsg && m.type != QtCriticalMsg) continue;  // not reasons
        // One match in the fatal text or in a warning before it settles the case; the reasons
        // gathered are then dropped.
        no_display = no_display || says_no_display(m.text);
        reason.append(m.text);
    }
    if (no_display)
        return QString::fromUtf8("solmira: nessuno schermo grafico disponibile, il programma non può partire.\n");
    reason.append(fatal);
    QString text = QString::fromUtf8("solmira: il programma non può partire. Qt riferisce:\n");
    // A piece may span several lines: "a\n\n b" becomes "a" and "b", each indented by two spaces,
    // with the blank line dropped.
    for (const QString& piece : reason)
        for (const QString& line : piece.split(QLatin1Char('\n')))
            if (!line.trimmed().isEmpty()) text += QStringLiteral("  ") + line.trimmed() + QLatin1Char('\n');
    return text;
}

}  // namespace solmira
