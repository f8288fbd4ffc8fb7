#pragma once

#include <QString>
#include <QStringList>

// The program's arguments parted into Qt's own options, which every Qt
// program takes (-style fusion, -platform offscreen, -reverse, ...) and which
// go to QApplication, and the program's own, which its parser reads. Each
// list starts with the program's name.
struct TQtOptionSplit {
    QStringList Own;
    QStringList Qt;
    // A Qt option whose value is missing, told as the parser tells its own;
    // empty when there is none.
    QString Mistake;
};

// Qt's options are those that QGuiApplication and QApplication document, with
// one or two leading dashes as Qt takes them. After "--" every argument is
// the program's own, so that a file may be named like an option.
TQtOptionSplit SplitQtOptions(const QStringList &arguments);
