// Prints where the program would find dyndns.conf if it ran from the given
// folder, so that the packaging check can ask an installed tree without
// starting the window. The XDG data folders come from the environment, as
// they do for the program.
#include "u_ProviderSearch.h"

#include <QFile>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fputs("usage: provider_search_probe PROGRAM-FOLDER CURRENT-FOLDER\n", stderr);
        return 2;
    }
    const QString found = FindProviderFile(QFile::decodeName(argv[1]), QFile::decodeName(argv[2]));
    if (found.isEmpty()) {
        std::fputs("no dyndns.conf found\n", stderr);
        return 1;
    }
    std::printf("%s\n", QFile::encodeName(found).constData());
    return 0;
}
