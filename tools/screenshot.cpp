// SPDX-License-Identifier: GPL-3.0-or-later
// Renders the window after a calculation into a PNG, for the README; with TABLE.png, the year's
// table of that calculation too, and with TABLE.pdf its pages.
//   screenshot OUT.png [TABLE.png [TABLE.pdf]]
// Run with QT_QPA_PLATFORM=offscreen. The date and commune are fixed so the picture is stable.

#include "ui/frm_solmira.h"
#include "ui/table_window.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("solmira"));
    if (argc < 2 || argc > 4) {
        std::fprintf(stderr, "usage: screenshot OUT.png [TABLE.png [TABLE.pdf]]\n");
        return 2;
    }
    solmira::WindowServices s = solmira::default_services();
    s.today = [] { return QDate(2026, 6, 21); };
    solmira::frm_solmira window(s);
    window.Form_Load();
    auto* list = window.findChild<QComboBox*>(QStringLiteral("cmb_paesi"));
    list->setCurrentIndex(list->findText(QStringLiteral("ROMA (RM)")));
    window.findChild<QPushButton*>(QStringLiteral("Cmd_calcola"))->click();
    QApplication::processEvents();
    if (!window.grab().save(QString::fromLocal8Bit(argv[1]))) return 1;
    if (argc >= 3) {
        // The year's table of the same calculation.
        window.findChild<QPushButton*>(QStringLiteral("cmd_tabella"))->click();
        QApplication::processEvents();
        auto* table = window.findChild<solmira::TableWindow*>(QStringLiteral("frm_tabella"));
        if (!table || !table->grab().save(QString::fromLocal8Bit(argv[2]))) return 1;
        if (argc == 4 && !table->write_pdf(QString::fromLocal8Bit(argv[3]))) return 1;
    }
    return 0;
}
