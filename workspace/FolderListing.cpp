/*
 * Reads one folder level through QDirIterator and turns each name into a FolderEntry with entryOf.
 * ListFolder collects and sorts a level, ListFolderTree recurses over such sorted levels, and
 * FirstFolderEntry stops at the first name that passes. They share the filter and the
 * leading-point test, so they agree on which names count.
 */
#include "workspace/FolderListing.h"

#include <QDirIterator>
#include <QFileInfo>
#include <algorithm>

namespace {

// System adds what AllEntries alone drops on Unix, such as sockets and links whose target is
// missing.
constexpr QDir::Filters kEntries = QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot;

FolderEntry entryOf(const QString& folder, const QFileInfo& info)
{
    FolderEntry e;
    e.name = info.fileName();
    e.isLink = info.isSymLink();
    e.isFolder = info.isDir();
    // Plain joining, so `folder` must already end with "/": "/a/" and a folder "b" give "/a/b/",
    // which can be passed on as the next `folder`.
    e.path = folder + e.name;
    if (e.isFolder)
        e.path += u'/';
    return e;
}

bool listedBefore(const FolderEntry& a, const FolderEntry& b)
{
    if (a.isFolder != b.isFolder)
        return a.isFolder;
    const int c = a.name.compare(b.name, Qt::CaseInsensitive);
    // Names differing in case alone keep one fixed order between listings.
    return c != 0 ? c < 0 : a.name < b.name;
}

}  // namespace

QList<FolderEntry> ListFolder(const QString& folder)
{
    QList<FolderEntry> entries;
    QDirIterator it(folder, kEntries);
    while (it.hasNext()) {
        const QFileInfo info = it.nextFileInfo();
        if (!info.fileName().startsWith(u'.'))
            entries.append(entryOf(folder, info));
    }
    std::sort(entries.begin(), entries.end(), listedBefore);
    return entries;
}

std::optional<FolderEntry> FirstFolderEntry(const QString& folder)
{
    QDirIterator it(folder, kEntries);
    while (it.hasNext()) {
        const QFileInfo info = it.nextFileInfo();
        if (!info.fileName().startsWith(u'.'))
            return entryOf(folder, info);
    }
    return std::nullopt;
}

bool CanListFolder(const QString& folder)
{
    const QFileInfo info(folder);
    // On Unix a folder's execute permission is what lets its entries be reached, beyond reading
    // their names.
    return info.isDir() && info.isReadable() && info.isExecutable();
}

namespace {

void listTree(const QString& folder, int depth, const std::function<void(const FolderEntry&, int)>& visit)
{
    // Each entry is visited before its folder is read, so the callback sees a parent ahead of its
    // children.
    for (const FolderEntry& e : ListFolder(folder)) {
        visit(e, depth);
        if (e.isFolder && !e.isLink)
            listTree(e.path, depth + 1, visit);
    }
}

}  // namespace

void ListFolderTree(const QString& folder, const std::function<void(const FolderEntry&, int depth)>& visit)
{
    listTree(folder, 0, visit);
}
