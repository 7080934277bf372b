// SPDX-License-Identifier: GPL-3.0-or-later
#include "map/open_map.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QEventLoop>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

namespace solmira {

bool open_with_desktop_services(const QString& address)
{
    // The URL object encodes blanks and other characters for the wire; the text stays as built.
    const QUrl url(address, QUrl::TolerantMode);
    return url.isValid() && QDesktopServices::openUrl(url);
}

bool open_in_browser(const QString& address, int wait_ms)
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    const QUrl url(address, QUrl::TolerantMode);
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (!url.isValid() || opener.isEmpty()) return open_with_desktop_services(address);
    // Owned by the application, not by this call: an opener still running when the wait ends
    // (it may stay for as long as the browser it started) goes on, and is cleaned up when done.
    auto* process = new QProcess(QCoreApplication::instance());
    process->start(opener, {QString::fromLatin1(url.toEncoded())});
    if (!process->waitForStarted()) {
        delete process;
        return false;
    }
    QEventLoop wait;
    QTimer::singleShot(wait_ms, &wait, &QEventLoop::quit);
    QObject::connect(process, &QProcess::finished, &wait, &QEventLoop::quit);
    // Paint events go on; the user's input waits, so no command runs inside this one.
    wait.exec(QEventLoop::ExcludeUserInputEvents);
    if (process->state() != QProcess::NotRunning) {
        QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
        return true;
    }
    const bool opened = process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0;
    process->deleteLater();
    return opened;
#else
    (void)wait_ms;
    return open_with_desktop_services(address);
#endif
}

}  // namespace solmira
