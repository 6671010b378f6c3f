/*
 * Works out where the program's files live, creates the folders that must be writable and returns
 * them all as one value. PrepareFolders does not store that value: Folders() keeps answering the
 * old one until the caller passes the new one to SetFolders. A user folder that cannot be used
 * ends the run of PrepareFolders with EStartupError, before the temporary folder is made.
 */
#include "platform/AppFolders.h"

#include "platform/Exception.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <memory>

namespace {

AppFolders g_folders;
std::unique_ptr<QTemporaryDir> g_tempDir;

constexpr QFile::Permissions kPrivate = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

// The root folder "/" stays as it is rather than becoming "//".
QString withSlash(QString path)
{
    if (!path.endsWith(u'/'))
        path += u'/';
    return path;
}

// An empty variable counts as unset. A relative value is resolved against the current directory:
// "x/../d" started from /home/u gives /home/u/d. An empty result means Qt found no base folder,
// which requireWritableFolder turns into an error.
QString fromEnvOr(const char* variable, QStandardPaths::StandardLocation base)
{
    const QString overridden = qEnvironmentVariable(variable);
    if (!overridden.isEmpty())
        return QDir::cleanPath(QDir::current().absoluteFilePath(overridden));
    const QString root = QStandardPaths::writableLocation(base);
    if (root.isEmpty())
        return {};
    return QDir::cleanPath(root + QStringLiteral("/Taldrix"));
}

// Creates the folder and any missing parents; new folders are private to the user.
bool makePrivatePath(const QString& path)
{
    QFileInfo info(path);
    if (info.isDir())
        return true;
    const QString parent = info.absolutePath();
    // Climbs to the nearest existing folder and creates on the way back: for /a/b/c with only /a
    // present, /a/b is made before c. The comparison with `path` stops the climb at the root,
    // which is its own parent.
    if (parent != path && !QFileInfo(parent).isDir() && !makePrivatePath(parent))
        return false;
    // mkdir also fails when another process made the folder in the meantime; the second look
    // counts that as success.
    return QDir().mkdir(path, kPrivate) || QFileInfo(path).isDir();
}

void requireWritableFolder(const QString& path, const QString& what)
{
    if (path.isEmpty())
        throw EStartupError(QStringLiteral("Nie można ustalić folderu %1 (brak zmiennej HOME?).").arg(what));
    if (!makePrivatePath(path))
        throw EStartupError(QStringLiteral("Nie można utworzyć folderu %1: %2").arg(what, path));
    const QFileInfo info(path);
    if (!info.isWritable())
        throw EStartupError(QStringLiteral("Brak prawa zapisu do folderu %1: %2").arg(what, path));
}

}  // namespace

const AppFolders& Folders() { return g_folders; }

void SetFolders(const AppFolders& folders) { g_folders = folders; }

AppFolders PrepareFolders(const QString& programFolder)
{
    AppFolders f;
    f.programFolder = withSlash(QDir::cleanPath(QFileInfo(programFolder).absoluteFilePath()));
    f.languageFolder = f.programFolder + QStringLiteral("data/lang/polski/");

    const QString data = fromEnvOr("TALDRIX_USER_DIR", QStandardPaths::GenericDataLocation);
    // Must come before the subfolders, since mkdir makes one level only; for the same reason
    // "data" precedes its children in the list.
    requireWritableFolder(data, QStringLiteral("danych użytkownika"));
    // Subfolders are best effort: a missing one shows up later where it is used.
    for (const char* sub : {"data", "data/sfiles", "data/lexers", "update", "skins", "backups"})
        QDir().mkdir(data + u'/' + QLatin1String(sub), kPrivate);
    f.dataFolder = withSlash(data);

    const QString config = fromEnvOr("TALDRIX_CONFIG_DIR", QStandardPaths::GenericConfigLocation);
    requireWritableFolder(config, QStringLiteral("ustawień"));
    f.configFolder = withSlash(config);

    // QTemporaryDir makes the folder 0700 under a unique name, so no other user can
    // plant or read our temporary files.
    auto temp = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/taldrix-XXXXXX"));
    if (!temp->isValid())
        throw EStartupError(QStringLiteral("Nie można utworzyć folderu plików tymczasowych w %1: %2")
                                .arg(QDir::tempPath(), temp->errorString()));
    f.tempFolder = withSlash(temp->path());
    // Keeps the folder on disk after this function returns. Replacing the pointer on a later run
    // deletes the earlier folder with its contents.
    g_tempDir = std::move(temp);

    QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (docs.isEmpty())
        docs = QDir::homePath();
    f.documentsFolder = QDir::cleanPath(docs);
    return f;
}
