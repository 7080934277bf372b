// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/about_box.h"
#include "ui/frm_solmira.h"
#include "ui/instance_lock.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("solmira"));
    QApplication::setApplicationVersion(solmira::program_version());
    solmira::InstanceLock lock;  // held for as long as the program runs
    solmira::frm_solmira window(solmira::default_services(&lock));
    return window.run();
}
