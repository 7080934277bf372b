// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/about_box.h"
#include "ui/instance_lock.h"
#include "ui/italian.h"
#include "ui/main_window/frm_solmira.h"

#include <QApplication>
#include <QStringList>

#include <cstdio>
#include <cstdlib>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

// While the application starts, Qt's messages are held back: when Qt cannot start (no display,
// no usable platform plugin) it ends the program with a fatal message in English, which becomes
// an Italian text on standard error and status 1.
bool starting = true;
QtMessageHandler qt_handler = nullptr;
QList<solmira::QtStartupMessage> held;

void on_message(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (!starting) {
        qt_handler(type, context, text);
        return;
    }
    if (type == QtFatalMsg) {
        std::fputs(solmira::startup_failure_text(held, text).toUtf8().constData(), stderr);
        std::_Exit(1);
    }
    held.append({type, text});
}

}  // namespace

int main(int argc, char** argv)
{
#ifdef _WIN32
    // The installer and the uninstaller look for these names to know that the program's files are
    // in use: one for this session, one for the other sessions. Never closed: Windows lets them go
    // when the program ends, however it ends.
    CreateMutexW(nullptr, FALSE, SOLMIRA_RUNNING_MUTEX);
    CreateMutexW(nullptr, FALSE, L"Global\\" SOLMIRA_RUNNING_MUTEX);
#endif
    qt_handler = qInstallMessageHandler(on_message);
    QApplication app(argc, argv);
    starting = false;
    for (const solmira::QtStartupMessage& m : held) qt_handler(m.type, QMessageLogContext(), m.text);
    held.clear();

    QApplication::setApplicationName(QStringLiteral("solmira"));
    QApplication::setApplicationVersion(solmira::program_version());
    solmira::install_italian(app);
    solmira::InstanceLock lock;  // held for as long as the program runs
    solmira::frm_solmira window(solmira::default_services(&lock));
    return window.run();
}
