#pragma once
// The program keeps dialog filters as "caption|masks|caption|masks" with ";" between masks;
// a Qt file dialog wants one "caption (mask mask)" entry per pair. Shared by the open and
// the save dialogs.

#include <QString>
#include <QStringList>

// One Qt name filter per caption and mask pair. "*.*" becomes "*": here a file name need
// not hold a dot, and the entry means every file. A mask with a space cannot stand in Qt's
// space-separated list and is left out; a caption's own "(...)" is replaced by the masks.
QStringList DialogNameFilters(const QString& Filter);
