#include "TDesktopLook.h"

#include <QApplication>
#include <QLocale>

TDesktopLook::TDesktopLook(qreal points, bool german) : FPrevious(QApplication::font())
{
    if (german)
        FTranslations.emplace(QLocale(QLocale::German, QLocale::Germany));
    QFont font = FPrevious;
    font.setPointSizeF(points);
    QApplication::setFont(font);
}

TDesktopLook::~TDesktopLook()
{
    QApplication::setFont(FPrevious);
}
