#include "u_ArgumentVector.h"

#include "u_QtText.h"

TArgumentVector::TArgumentVector(const QStringList &arguments)
{
    for (const QString &argument : arguments)
        FBytes.append(QByteArray::fromStdString(CarriedBytes(argument)));
    for (QByteArray &bytes : FBytes)
        FPointers.push_back(bytes.data());
    FSize = static_cast<int>(FPointers.size());
    // argv ends with a null pointer, as C's does.
    FPointers.push_back(nullptr);
}
