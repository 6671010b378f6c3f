#pragma once
// Moving a file or folder to the desktop's trash (the freedesktop layout: "files" and "info"
// below the trash folder, one .trashinfo record per item), so that the desktop's trash window
// lists it and can put it back. The home trash under XDG_DATA_HOME takes what lies on its disk;
// other disks use their own trash at their top folder. The move is a rename on the same disk:
// an item that cannot be renamed there stays where it is, and nothing is ever deleted.

#include <QString>

// True when `path` (a file, a folder or a link, which goes itself) is in the trash now;
// otherwise `error` says why and the item is where it was.
bool MoveToTrash(const QString& path, QString& error);
