#pragma once

#include <QCoreApplication>

// Qt ends the program with abort() when it finds no display to open the
// window on, after three messages about platform plugins and reinstalling.
// While this object lives (the time that QApplication takes to be built),
// Qt's messages are held back: a fatal one becomes one plain line of the
// program's own and exit status 1; the others are handed on when it goes.
class TDisplayGuard {
    Q_DECLARE_TR_FUNCTIONS(TDisplayGuard)

public:
    TDisplayGuard();
    ~TDisplayGuard();
    TDisplayGuard(const TDisplayGuard &) = delete;
    TDisplayGuard &operator=(const TDisplayGuard &) = delete;

    // The line, in the language of the user's locale.
    static QString NoDisplayLine();
};
