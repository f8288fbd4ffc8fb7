#pragma once

#include "u_Translations.h"

#include <QFont>

#include <optional>

// The desktop's font at a size, and the program in German where asked, for
// the life of the object; the font as it was again afterwards.
class TDesktopLook {
public:
    TDesktopLook(qreal points, bool german);
    ~TDesktopLook();
    TDesktopLook(const TDesktopLook &) = delete;
    TDesktopLook &operator=(const TDesktopLook &) = delete;

private:
    std::optional<TTranslations> FTranslations;
    QFont FPrevious;
};
