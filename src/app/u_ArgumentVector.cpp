#include "u_ArgumentVector.h"

#include <QFile>

TArgumentVector::TArgumentVector(const QStringList &arguments)
{
    for (const QString &argument : arguments)
        Bytes.append(QFile::encodeName(argument));
    for (QByteArray &bytes : Bytes)
        Pointers.push_back(bytes.data());
    Size = static_cast<int>(Pointers.size());
    // argv ends with a null pointer, as C's does.
    Pointers.push_back(nullptr);
}
