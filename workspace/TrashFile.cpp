#include "workspace/TrashFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QUrl>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool statOf(const QString& path, struct stat& st, bool follow)
{
    const QByteArray name = QFile::encodeName(path);
    return (follow ? ::stat(name.constData(), &st) : ::lstat(name.constData(), &st)) == 0;
}

// A trash folder with its two parts, made private when new; empty when it cannot be had.
QString readyTrash(const QString& folder)
{
    for (const QString& part : {QString(), QStringLiteral("/files"), QStringLiteral("/info")}) {
        const QByteArray name = QFile::encodeName(folder + part);
        if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST)
            return {};
        struct stat st {};
        // A link put there by someone else must not lead the files elsewhere.
        if (::lstat(name.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
            return {};
    }
    return folder;
}

// The trash for an item on the disk `device`: the home trash on its own disk, else the disk's
// shared trash (a sticky ".Trash" holding one folder per user), else its ".Trash-UID".
QString trashFor(const QString& path, dev_t device)
{
    const QString home = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    struct stat st {};
    if (!home.isEmpty()) {
        QDir().mkpath(home);
        if (statOf(home, st, true) && st.st_dev == device)
            return readyTrash(home + QStringLiteral("/Trash"));
    }
    const QString top = QStorageInfo(QFileInfo(path).absolutePath()).rootPath();
    if (top.isEmpty())
        return {};
    const QString uid = QString::number(::getuid());
    const QString shared = QDir(top).filePath(QStringLiteral(".Trash"));
    if (statOf(shared, st, false) && S_ISDIR(st.st_mode) && (st.st_mode & S_ISVTX)) {
        const QString own = readyTrash(shared + u'/' + uid);
        if (!own.isEmpty())
            return own;
    }
    return readyTrash(QDir(top).filePath(QStringLiteral(".Trash-") + uid));
}

}  // namespace

bool MoveToTrash(const QString& path, QString& error)
{
    QString item = path;
    while (item.size() > 1 && item.endsWith(u'/'))
        item.chop(1);
    struct stat st {};
    if (!statOf(item, st, false)) {
        error = qt_error_string(errno);
        return false;
    }
    const QString trash = trashFor(item, st.st_dev);
    if (trash.isEmpty()) {
        error = QStringLiteral("nie można utworzyć kosza dla tego dysku");
        return false;
    }
    const QString absolute = QFileInfo(item).absoluteFilePath();
    const QString base = QFileInfo(item).fileName();
    // The record is made first and exclusively: it reserves the name in the trash.
    for (int n = 1; n < 10000; ++n) {
        const QString name = n == 1 ? base : base + u'.' + QString::number(n);
        const QByteArray info = QFile::encodeName(trash + QStringLiteral("/info/") + name + QStringLiteral(".trashinfo"));
        const int fd = ::open(info.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            error = qt_error_string(errno);
            return false;
        }
        const QByteArray record = "[Trash Info]\nPath=" + QUrl::toPercentEncoding(absolute, "/") + "\nDeletionDate=" +
                                  QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toLatin1() +
                                  "\n";
        const bool written = ::write(fd, record.constData(), static_cast<size_t>(record.size())) == record.size();
        const bool closed = ::close(fd) == 0;
        const QByteArray target = QFile::encodeName(trash + QStringLiteral("/files/") + name);
        if (written && closed &&
            ::renameat2(AT_FDCWD, QFile::encodeName(item).constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
            return true;
        error = qt_error_string(written && closed ? errno : EIO);
        ::unlink(info.constData());
        return false;
    }
    error = QStringLiteral("zbyt wiele elementów o tej nazwie w koszu");
    return false;
}
