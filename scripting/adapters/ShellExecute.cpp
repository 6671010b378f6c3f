/*
 * Turns a script's shell request into an open or a detached start through the launcher, and
 * answers with a number from ShellResult. The verb, the folder and an empty name are checked
 * first. After that an existing local path wins over an address, and an address over a search for
 * a program. Local files pass through OpenLocal, which probes their type and then starts them,
 * refuses them or hands them to OpenDocument.
 */
#include "scripting/adapters/ShellExecute.h"

#include "document/run/ProbeExecutableType.h"
#include "scripting/adapters/ShellLauncher.h"
#include "scripting/adapters/WindowsCommandLine.h"
#include "storage/LumFMUtilsOpen.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {

// "scheme:" of two letters or more; one letter is a drive, which names no file here.
bool LooksLikeUrl(const QString& text)
{
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    return scheme.match(text).hasMatch();
}

int OpenDocument(ShellLauncher& launcher, const QString& path)
{
    // The same gate as every other place that opens files from outside: no programs, no
    // launchers.
    const QUrl url = OpenableUrl(path);
    if (!url.isValid())
        return ShellResult::Refused;
    return launcher.OpenUrl(url) ? ShellResult::Done : ShellResult::Refused;
}

// `edit` opens documents only; `mayStart` is false for a file named by an address, which
// like every address is opened and never run.
int OpenLocal(ShellLauncher& launcher, bool edit, bool mayStart, const QString& path, const QString& parameters,
              const QString& directory)
{
    const QFileInfo info(path);
    if (info.isDir())
        return edit ? ShellResult::Refused : OpenDocument(launcher, info.absoluteFilePath());
    // Pipes and devices are read by nobody here: probing one could wait for ever.
    if (!info.isFile() || info.fileName().endsWith(u".desktop", Qt::CaseInsensitive))
        return ShellResult::Refused;
    const ExecutableType type = ProbeExecutableType(info.absoluteFilePath());
    switch (type.kind) {
    case ekElf:
    case ekScript:
        // Without the execute bit an ELF file or a script is treated as a document, and
        // OpenableUrl decides about it. With the bit it is started or refused, never opened.
        if (!info.isExecutable())
            return OpenDocument(launcher, info.absoluteFilePath());
        if (edit || !mayStart)
            return ShellResult::Refused;
        return launcher.StartDetached(info.absoluteFilePath(), SplitWindowsCommandLine(parameters), directory)
                   ? ShellResult::Done
                   : ShellResult::Refused;
    case ekOther:
        return OpenDocument(launcher, info.absoluteFilePath());
    default:
        return ShellResult::WindowsProgram;
    }
}

}  // namespace

int ShellExecuteFile(ShellLauncher& launcher, const QString& verb, const QString& file, const QString& parameters,
                     const QString& directory)
{
    const QString v = verb.trimmed().toLower();
    if (!v.isEmpty() && v != u"open" && v != u"edit")
        return ShellResult::Refused;
    const bool edit = v == u"edit";
    // Checked before the name, so a missing folder gives NoSuchFolder even when `file` is a web
    // address or an absolute path.
    if (!directory.isEmpty() && !QFileInfo(directory).isDir())
        return ShellResult::NoSuchFolder;
    if (file.isEmpty())
        return ShellResult::NoSuchFile;

    QString path = file;
    if (file.startsWith(QStringLiteral("file:"), Qt::CaseInsensitive)) {
        const QUrl url(file);
        if (!url.isLocalFile())
            return ShellResult::Refused;
        path = url.toLocalFile();
    }
    const QString base = directory.isEmpty() ? QDir::currentPath() : directory;
    const QString local = QDir::isAbsolutePath(path) ? path : QDir(base).filePath(path);
    if (QFileInfo::exists(local))
        return OpenLocal(launcher, edit, path == file, local, parameters, directory);
    if (path == file && LooksLikeUrl(file)) {
        const QString scheme = file.left(file.indexOf(u':')).toLower();
        const bool web = scheme == u"http" || scheme == u"https" || scheme == u"ftp" || scheme == u"mailto";
        if (!web || edit)
            return ShellResult::Refused;
        const QUrl url = OpenableUrl(file);
        if (!url.isValid())
            return ShellResult::Refused;
        return launcher.OpenUrl(url) ? ShellResult::Done : ShellResult::Refused;
    }
    // Only a bare name is searched for: "ls" is, "./ls" is not. The program found still goes
    // through OpenLocal, so "edit" refuses it there.
    if (!path.contains(u'/') && !path.contains(u'\\')) {
        const QString found = QStandardPaths::findExecutable(path);
        if (!found.isEmpty())
            return OpenLocal(launcher, edit, true, found, parameters, directory);
    }
    return ShellResult::NoSuchFile;
}
