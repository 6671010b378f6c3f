#include "app/CopyIfMissing.h"

#include "platform/AppFolders.h"

#include <QFile>
#include <QFileInfo>

void CopyIfMissing(const QString& Name, const QString& Destination)
{
    const QString source = Destination.isEmpty() ? Folders().programFolder + Name : Name;
    const QString target = Destination.isEmpty() ? Folders().dataFolder + Name : Destination;
    // A dangling link counts as present: it is the user's, not ours to replace.
    if (QFileInfo(target).exists() || QFileInfo(target).isSymLink() || !QFileInfo(source).isFile())
        return;
    // QFile::copy writes a temporary file beside the target and renames it, so a failed copy
    // leaves no half file behind to be read as a corrupt one.
    if (!QFile::copy(source, target))
        return;
    QFile::setPermissions(target, QFile::permissions(target) | QFile::ReadOwner | QFile::WriteOwner);
}
