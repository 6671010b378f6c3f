#pragma once
// The names the places tree works with: a place's folder path as it is kept, the caption a
// place gets from its folder, and the names a user may give a new file or folder.

#include <QString>

// The folder path as the tree keeps it: trailing "/" reduced to one, so the same folder given
// as "a/b", "a/b/" or "a/b//" is one place; the root stays "/". Empty stays empty. Blanks are
// kept: a folder's name may begin or end with one.
QString PlaceFolderPath(const QString& path);
// The last name of a kept folder path, "/" for the root.
QString PlaceFolderName(const QString& folderPath);
// Why `name` cannot be given to a file or folder inside its folder: a "/" would move it
// elsewhere, "." and ".." name other folders, a NUL cannot reach the system. Empty when it can.
QString NewNameError(const QString& name);
