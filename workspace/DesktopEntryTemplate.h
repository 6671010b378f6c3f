#pragma once
// The desktop entry the build installs (shellext/linux/taldrix.desktop.in), built into the
// program so the user's own entry is written from the same text; "@TALDRIX_EXEC@" stands
// where the program's command goes.

#include <QByteArray>

QByteArray DesktopEntryTemplate();
