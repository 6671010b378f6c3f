/*
 * Works out where side data goes and makes room for it: BackupRoot gives the root, SideFolderName
 * a name of fixed length for a folder, and MakePrivateFolder creates a path on disk.
 */
#include "document/SideFolder.h"

#include "platform/AppFolders.h"
#include "platform/AppServices.h"
#include "platform/SettingKeys.h"
#include "platform/SettingsStore.h"
#include "storage/FtpUrl.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

QString BackupRoot()
{
    QString root;
    if (SettingsStore* config = App().Config())
        root = ReadSetting(config, ProgramSettings::FileSaveBackupFolder);
    if (root.isEmpty() && !Folders().dataFolder.isEmpty())
        root = Folders().dataFolder + QStringLiteral("backups/");
    // /data/b becomes /data/b/, while an empty root stays empty instead of turning into /, the
    // root of the file system.
    if (!root.isEmpty() && !root.endsWith(u'/'))
        root += u'/';
    return root;
}

QString SideFolderName(const QString& ShowName)
{
    const QByteArray bytes = FtpUrlWithoutPassword(ShowName).toUtf8();
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}

bool InTempFolder(const QString& FileName)
{
    const QString& temp = Folders().tempFolder;
    // Each name starts with the empty string, so without the first test every file would count as
    // temporary when no folder is known.
    return !temp.isEmpty() && FileName.startsWith(temp);
}

bool MakePrivateFolder(const QString& Folder)
{
    const QFileInfo target(Folder);
    if (target.isDir())
        return true;
    if (target.exists() || Folder.isEmpty())
        return false;
    // cleanPath resolves .. before the walk, so no folder is made only to be left again: /a/b/../c
    // is walked as /a, then /a/c.
    const QString absolute = QDir::cleanPath(target.absoluteFilePath());
    const QStringList parts = absolute.split(u'/', Qt::SkipEmptyParts);
    QString path;
    for (const QString& part : parts) {
        path += u'/' + part;
        const QFileInfo info(path);
        if (info.isDir())
            continue;
        if (info.exists())
            return false;
        // Each new folder is the user's alone: side data may hold the document's notes.
        if (!QDir().mkdir(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
            return false;
    }
    return true;
}
