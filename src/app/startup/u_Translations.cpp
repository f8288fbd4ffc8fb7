#include "u_Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>

TTranslations::TTranslations(const QLocale &locale)
{
    // The last installed is asked first: the program's texts before Qt's.
    if (FQt.load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&FQt);
    if (FProgram.load(locale, QStringLiteral("kalmora"), QStringLiteral("_"), QStringLiteral(":/i18n")))
        QCoreApplication::installTranslator(&FProgram);
}

TTranslations::~TTranslations()
{
    QCoreApplication::removeTranslator(&FProgram);
    QCoreApplication::removeTranslator(&FQt);
}
