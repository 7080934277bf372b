#include "ui/frm_solmira.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("solmira"));
    solmira::frm_solmira window;
    return window.run();
}
