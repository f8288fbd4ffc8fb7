// What any Qt program of one main window costs until its window is idle: the
// measure that Kalmora's start-up is compared with. With the argument "text"
// the window shows one line of text, so that the fonts are set up as well;
// with "furnished" it also has a menu bar and looks its icon up in the icon
// theme, the least that a desktop program with a menu and an icon does.
#include "IdleProbe.h"

#include <QApplication>
#include <QIcon>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>

#include <cstring>

int main(int argc, char **argv)
{
    ReportIdleAndEnd();
    const bool furnished = argc > 1 && std::strcmp(argv[1], "furnished") == 0;
    const bool text = furnished || (argc > 1 && std::strcmp(argv[1], "text") == 0);
    QApplication application(argc, argv);
    // Where Kalmora installs a translator, the same line goes here.
    if (furnished)
        QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("kalmora")));
    QMainWindow window;
    if (furnished)
        window.menuBar()->addMenu(QStringLiteral("&File"))->addAction(QStringLiteral("&Open"));
    if (text)
        window.setCentralWidget(new QLabel(QStringLiteral("DynDNS Configuration")));
    window.resize(585, 472);
    window.show();
    return QApplication::exec();
}
