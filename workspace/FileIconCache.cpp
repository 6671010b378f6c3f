#include "workspace/FileIconCache.h"

#include <QFileInfo>

QIcon FileIconCache::Folder()
{
    if (FFolder.isNull())
        FFolder = FProvider.icon(QFileIconProvider::Folder);
    return FFolder;
}

QIcon FileIconCache::File(const QString& fileName)
{
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    auto it = FFiles.constFind(suffix);
    if (it != FFiles.constEnd())
        return *it;
    // A made-up name of that type: the icon comes from the name, never from the file.
    QIcon icon = FProvider.icon(QFileInfo(QStringLiteral("/nonexistent/x.") + suffix));
    if (icon.isNull())
        icon = FProvider.icon(QFileIconProvider::File);
    FFiles.insert(suffix, icon);
    return icon;
}
