#include "app/CopyIfMissing.h"

#include "platform/AppFolders.h"
#include "platform/ShippedFileCopy.h"

#include <QFile>
#include <QFileInfo>

void CopyIfMissing(const QString& Name, const QString& Destination)
{
    const QString source = Destination.isEmpty() ? Folders().programFolder + Name : Name;
    const QString target = Destination.isEmpty() ? Folders().dataFolder + Name : Destination;
    // A dangling link counts as present: it is the user's, not ours to replace.
    if (QFileInfo(target).exists() || QFileInfo(target).isSymLink() || !QFileInfo(source).isFile())
        return;
    if (!CopyShippedFile(source, target))
        return;
    QFile::setPermissions(target, QFile::permissions(target) | QFile::ReadOwner | QFile::WriteOwner);
}
