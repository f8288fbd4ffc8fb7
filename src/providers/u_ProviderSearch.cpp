#include "u_ProviderSearch.h"

#include <QDir>
#include <QFileInfo>

QString FindProviderFile(const QString &programFolder, const QString &currentFolder)
{
    const QString name = QStringLiteral("dyndns.conf");
    const QString candidates[] = {
        QDir(currentFolder).filePath(name),
        QDir(programFolder).filePath(name),
        QDir(programFolder).filePath(QStringLiteral("../opt/etc/") + name),
    };
    for (const QString &candidate : candidates) {
        const QFileInfo info(candidate);
        if (info.isFile())
            return QDir::cleanPath(info.absoluteFilePath());
    }
    return {};
}
