#pragma once

#include <QTranslator>

class QLocale;

// The program's texts and Qt's own (its buttons, file dialogs and command
// line messages) in the language of a locale, for as long as the object
// lives. The program's catalogues are built into it; Qt's come from Qt's
// translations folder, where Debian's qt6-translations-l10n puts them.
// Needs an application object; English needs no catalogue.
class TTranslations {
public:
    explicit TTranslations(const QLocale &locale);
    ~TTranslations();
    TTranslations(const TTranslations &) = delete;
    TTranslations &operator=(const TTranslations &) = delete;

private:
    QTranslator FProgram;
    QTranslator FQt;
};
