#include "u_ProgramIcon.h"

#include <QString>

// Resources of a static library are linked in only when something refers to
// them; the macro must stand outside any namespace.
static void InitIconResources()
{
    Q_INIT_RESOURCE(u_ProgramIcon);
}

QIcon ProgramIcon()
{
    InitIconResources();
    // The theme's name is the one the desktop file and the package use.
    return QIcon::fromTheme(QStringLiteral("kalmora"), QIcon(QStringLiteral(":/icons/kalmora.svg")));
}
