#pragma once

#include <QString>

// Where the provider definitions are looked for, in this order: dyndns.conf
// in the current folder, beside the program, and in opt/etc below the
// program's parent folder (an installed tree). Returns the full path of the
// first that exists as a file, or an empty text.
QString FindProviderFile(const QString &programFolder, const QString &currentFolder);
