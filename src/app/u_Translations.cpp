#include "u_Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>

TTranslations::TTranslations(const QLocale &locale)
{
    // The last installed is asked first: the program's texts before Qt's.
    if (Qt.load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&Qt);
    if (Program.load(locale, QStringLiteral("kalmora"), QStringLiteral("_"), QStringLiteral(":/i18n")))
        QCoreApplication::installTranslator(&Program);
}

TTranslations::~TTranslations()
{
    QCoreApplication::removeTranslator(&Program);
    QCoreApplication::removeTranslator(&Qt);
}
