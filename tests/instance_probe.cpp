// SPDX-License-Identifier: GPL-3.0-or-later
// The real start-up with the real instance lock, for the two-process test. Message boxes are
// printed instead of shown.
//   instance_probe hold   - start, print "ready", keep running
//   instance_probe once   - start, print "ready" and end

#include "ui/instance_lock.h"
#include "ui/main_window/frm_solmira.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("solmira"));
    const bool hold = argc > 1 && std::strcmp(argv[1], "hold") == 0;
    solmira::InstanceLock lock;
    solmira::WindowServices services = solmira::default_services(&lock);
    services.show_message = [](const solmira::MessageRequest& r) {
        std::printf("message: %s\n", r.prompt.toUtf8().constData());
        std::fflush(stdout);
    };
    std::printf("lock: %s\n", lock.path().toUtf8().constData());
    solmira::frm_solmira window(services);
    if (window.Form_Load() == solmira::frm_solmira::Start::AlreadyRunning) {
        std::printf("refused, window %s\n", window.isVisible() ? "shown" : "never shown");
        return 0;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    if (!hold) return 0;
    return QApplication::exec();
}
