/*
 * Plain text checks and changes on paths and names; the disk is not consulted.
 */
#include "workspace/PlaceNames.h"

QString PlaceFolderPath(const QString& path)
{
    if (path.isEmpty())
        return path;
    qsizetype end = path.size();
    // For "/" or "//" the loop runs down to 0, and the slash added below gives the root again.
    while (end > 0 && path.at(end - 1) == u'/')
        --end;
    return path.left(end) + u'/';
}

QString PlaceFolderName(const QString& folderPath)
{
    if (folderPath == QLatin1String("/"))
        return folderPath;
    QString p = folderPath;
    if (p.endsWith(u'/'))
        p.chop(1);
    // Without a slash lastIndexOf gives -1, and the whole text is the name.
    return p.mid(p.lastIndexOf(u'/') + 1);
}

QString NewNameError(const QString& name)
{
    if (name.isEmpty())
        return QStringLiteral("Nazwa nie może być pusta.");
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        return QStringLiteral("Nazwy „.” i „..” są zarezerwowane.");
    if (name.contains(u'/'))
        return QStringLiteral("Nazwa nie może zawierać znaku „/”.");
    if (name.contains(QChar(0)))
        return QStringLiteral("Nazwa nie może zawierać znaku NUL.");
    return {};
}
