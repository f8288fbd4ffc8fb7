#include "u_Translated.h"

#include <QCoreApplication>

std::string Translated(const char *context, const char *format)
{
    // UTF-8, as every message of the core is read.
    return QCoreApplication::translate(context, format).toStdString();
}
