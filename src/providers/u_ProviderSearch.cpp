#include "u_ProviderSearch.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>

QString FindProviderFile(const QString &programFolder, const QString &currentFolder)
{
    const QString name = QStringLiteral("dyndns.conf");
    QStringList candidates = {
        QDir(currentFolder).filePath(name),
        QDir(programFolder).filePath(name),
        QDir(programFolder).filePath(QStringLiteral("../opt/etc/") + name),
    };
    // The user's copy in ~/.local/share comes before the system's. The
    // program's own share/ comes last: it finds an installation below any
    // prefix, and for the package it is /usr/share again.
    QStringList dataFolders = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
    dataFolders.append(QDir(programFolder).filePath(QStringLiteral("../share")));
    for (const QString &folder : dataFolders)
        candidates.append(QDir(folder).filePath(QStringLiteral("kalmora/") + name));
    for (const QString &candidate : candidates) {
        const QFileInfo info(candidate);
        if (info.isFile())
            return QDir::cleanPath(info.absoluteFilePath());
    }
    return {};
}
