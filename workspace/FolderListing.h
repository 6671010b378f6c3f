#pragma once
// Listing a folder for the places tree and the project tree, without widgets: the entries a
// user sees there, in the order he finds them (folders first, then files, each by name
// without regard to case). Names beginning with a point are left out: they are the folder's
// own entries and the hidden files a project keeps its tools' state in.
//
// Folder paths end with "/"; file paths do not.

#include <QList>
#include <QString>
#include <functional>
#include <optional>

struct FolderEntry {
    QString name;
    QString path;
    bool isFolder = false;  // a folder, or a link to one
    bool isLink = false;    // a symbolic link (to a folder when isFolder)
};

// The entries of `folder` (ending with "/") in the tree's order; empty when it cannot be read.
QList<FolderEntry> ListFolder(const QString& folder);
// The first entry the folder yields that would be listed, in no particular order; none for
// an empty or unreadable folder. Cheap: it stops at the first name.
std::optional<FolderEntry> FirstFolderEntry(const QString& folder);
// Whether the folder exists and its entries can be read.
bool CanListFolder(const QString& folder);

// The whole tree below `folder`, depth first in the tree's order; `visit` gets each entry
// with its depth (0 for the entries of `folder` itself). Links to folders are visited but
// not entered: a link to a folder above would never end.
void ListFolderTree(const QString& folder, const std::function<void(const FolderEntry&, int depth)>& visit);
