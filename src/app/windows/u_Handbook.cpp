#include "u_Handbook.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

// Resources of a static library are linked in only when something refers to
// them; the macro must stand outside any namespace.
static void InitHandbookResources()
{
    Q_INIT_RESOURCE(u_Handbook);
}

namespace {

// A guide is a few dozen kilobytes; anything far larger is no guide.
constexpr qint64 LargestHandbook = 1024 * 1024;

// "handbook_de.md" for "de-DE" and "de", "handbook.md" for English.
QStringList FileNames(const QStringList &languages)
{
    QStringList names;
    for (const QString &language : languages) {
        const QString code = QLocale(language).name().section(QLatin1Char('_'), 0, 0);
        if (code == QLatin1String("en") || code == QLatin1String("C"))
            break;
        const QString name = QStringLiteral("handbook_%1.md").arg(code);
        if (!names.contains(name))
            names << name;
    }
    return names << QStringLiteral("handbook.md");
}

// Only a regular file of a guide's size is read: a pipe in its place would
// never end, a device or a huge file would not be a guide.
bool ReadGuide(const QString &path, QString &markdown)
{
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > LargestHandbook)
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    markdown = QString::fromUtf8(file.read(LargestHandbook));
    return true;
}

} // namespace

THandbook FindHandbook(const QString &programFolder, const QStringList &languages)
{
    InitHandbookResources();
    const QDir installed(QDir(programFolder).filePath(QStringLiteral("../share/doc/kalmora")));
    THandbook handbook;
    for (const QString &name : FileNames(languages)) {
        for (const QString &path : {installed.filePath(name), QStringLiteral(":/handbook/") + name}) {
            if (ReadGuide(path, handbook.Markdown)) {
                handbook.Source = path.startsWith(QLatin1Char(':')) ? path : QDir::cleanPath(path);
                return handbook;
            }
        }
    }
    return handbook;
}
