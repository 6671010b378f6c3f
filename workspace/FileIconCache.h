#pragma once
// The icons of the places tree: the desktop's folder icon and, for files, the icon of their
// type, asked once per extension. A tree of thousands of files then asks the icon theme a
// few dozen times, and no file is opened to guess its type.

#include <QFileIconProvider>
#include <QHash>
#include <QIcon>

class FileIconCache {
public:
    QIcon Folder();
    // By the name's extension alone (its last suffix, any case).
    QIcon File(const QString& fileName);

private:
    QFileIconProvider FProvider;
    QIcon FFolder;
    QHash<QString, QIcon> FFiles;
};
