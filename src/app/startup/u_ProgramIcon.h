#pragma once

#include <QIcon>

// The program's icon for every window: the desktop's icon theme's, which an
// installed Kalmora adds to, or else the same picture built into the program.
QIcon ProgramIcon();
