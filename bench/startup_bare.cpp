// What any Qt program of one main window costs until its window is idle: the
// measure that Kalmora's start-up is compared with. With the argument "text"
// the window shows one line of text, so that the fonts are set up as well.
#include "IdleProbe.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>

#include <cstring>

int main(int argc, char **argv)
{
    ReportIdleAndEnd();
    QApplication application(argc, argv);
    // Where Kalmora installs a translator, the same line goes here.
    QMainWindow window;
    if (argc > 1 && std::strcmp(argv[1], "text") == 0)
        window.setCentralWidget(new QLabel(QStringLiteral("DynDNS Configuration")));
    window.resize(585, 472);
    window.show();
    return QApplication::exec();
}
