#pragma once

#include <QString>
#include <QStringList>

// Where the provider definitions are looked for, in this order: dyndns.conf
// in the current folder, beside the program, and in opt/etc below the
// program's parent folder; then kalmora/dyndns.conf in the data folders: the
// XDG ones (~/.local/share, then /usr/local/share and /usr/share unless the
// environment names others), and last share/ below the program's parent
// folder, the program's own installation.

// Every place, as a full path, in that order.
QStringList ProviderFileCandidates(const QString &programFolder, const QString &currentFolder);
// The first of them that exists as a file, or an empty text.
QString FindProviderFile(const QString &programFolder, const QString &currentFolder);
