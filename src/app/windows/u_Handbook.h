#pragma once

#include <QString>
#include <QStringList>

// The user's guide in Markdown: the installed copy that stands in the
// program's own installation (share/doc/kalmora below the parent of its
// folder), else the copy built into the program. The first of the
// languages that has a copy wins, and English, whose copy is always built
// in, comes last.
struct THandbook {
    QString Markdown;
    // Where the text came from, a file or a resource path.
    QString Source;
};

// Languages as QLocale::uiLanguages gives them ("de-DE", "de").
THandbook FindHandbook(const QString &programFolder, const QStringList &languages);
