#include "u_ProviderSearch.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>

QStringList ProviderFileCandidates(const QString &programFolder, const QString &currentFolder)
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
    for (QString &candidate : candidates)
        candidate = QDir::cleanPath(QFileInfo(candidate).absoluteFilePath());
    return candidates;
}

QString FindProviderFile(const QString &programFolder, const QString &currentFolder)
{
    for (const QString &candidate : ProviderFileCandidates(programFolder, currentFolder))
        if (QFileInfo(candidate).isFile())
            return candidate;
    return {};
}
