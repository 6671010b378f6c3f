/*
 * Handles folder paths mostly as text; only FolderAfterCd asks the disk, to check that the target
 * can be entered. Its RunFolder has to be absolute, or Qt would resolve it against the process's
 * current folder.
 */
#include "app/ConsoleFolders.h"

#include <QDir>
#include <QFileInfo>

QString RunFolderOfPrompt(const QString& Prompt)
{
    QString folder = Prompt;
    if (folder.endsWith(u'>'))
        folder.chop(1);
    if (folder.size() > 1 && folder.endsWith(u'/'))
        folder.chop(1);
    return folder;
}

QString ShortFolder(const QString& Folder)
{
    QString f = Folder;
    if (f.size() <= 30)
        return f;
    while (f.size() > 1 && f.endsWith(u'/'))
        f.chop(1);
    // Positions count from 1, as the prompt's rule is written.
    const qsizetype last = f.lastIndexOf(u'/') + 1;
    if (last < 1)
        return f;
    const qsizetype tail = f.size() - last;
    qsizetype p = last;
    // Steps left one slash at a time until head and last name fit. For
    // /home/anna/projects/console/build, last is 28 and tail 5; p goes from 28 to 20, where 25 <
    // 30, which gives /home/anna/projects/.../build.
    while (!(p + tail < 30 || p < 2))
        p = p >= 2 ? f.lastIndexOf(u'/', p - 2) + 1 : 0;
    // With p at 2 or less there is no head to keep; with p equal to last there is nothing to cut.
    if (p > 2 && p < last)
        return f.left(p - 1) + QStringLiteral("/...") + f.mid(last - 1);
    return f;
}

QString FolderAfterCd(const QString& RunFolder, const QString& Parameters)
{
    QString target = Parameters.trimmed();
    if (target.size() >= 2 && (target.front() == u'"' || target.front() == u'\'') && target.back() == target.front())
        target = target.mid(1, target.size() - 2);
    if (target.isEmpty())
        return RunFolder;
    QString path = QDir::cleanPath(QDir(RunFolder).absoluteFilePath(target));
    // Above the root there is only the root.
    while (path == QLatin1String("/..") || path.startsWith(QLatin1String("/../")))
        path = path.size() == 3 ? QStringLiteral("/") : path.mid(3);
    const QFileInfo info(path);
    // Entering a folder needs its search right, as the shell's cd does.
    if (!info.isDir() || !info.isExecutable())
        return RunFolder;
    return path;
}
