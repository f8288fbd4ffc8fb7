#pragma once

#include <QString>

// Where the provider definitions are looked for, in this order: dyndns.conf
// in the current folder, beside the program, and in opt/etc below the
// program's parent folder; then kalmora/dyndns.conf in the data folders: the
// XDG ones (~/.local/share, then /usr/local/share and /usr/share unless the
// environment names others), and last share/ below the program's parent
// folder, the program's own installation. Returns the full path of the first
// that exists as a file, or an empty text.
QString FindProviderFile(const QString &programFolder, const QString &currentFolder);
