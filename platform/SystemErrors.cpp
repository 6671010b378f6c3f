/*
 * Finds out why a file cannot be read or saved and puts the reason in Polish. OpenErrorOf and
 * SaveErrorOf repeat the steps of the operation against the file system and return the first errno
 * value met, or 0; SystemErrorText turns such a value into a phrase. The answer describes the
 * moment of asking, so it explains a failure but does not promise that a later attempt will
 * succeed.
 */
#include "platform/SystemErrors.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

QString SystemErrorText(int Error)
{
    switch (Error) {
    case 0: return {};
    case EACCES:
    case EPERM: return QStringLiteral("brak uprawnień");
    case ENOENT: return QStringLiteral("plik lub folder nie istnieje");
    case ENOTDIR: return QStringLiteral("część ścieżki nie jest folderem");
    case EISDIR: return QStringLiteral("pod tą nazwą jest folder, nie plik");
    case ENODEV: return QStringLiteral("to nie jest zwykły plik");
    case ENOSPC: return QStringLiteral("brak miejsca na dysku");
    case EDQUOT: return QStringLiteral("wyczerpany przydział miejsca na dysku");
    case EROFS: return QStringLiteral("dysk jest tylko do odczytu");
    case ETXTBSY:
    case EBUSY:
    case EAGAIN: return QStringLiteral("plik jest zablokowany przez inny program");
    case ENAMETOOLONG: return QStringLiteral("nazwa pliku jest zbyt długa");
    case EFBIG: return QStringLiteral("plik jest zbyt duży");
    case EIO: return QStringLiteral("błąd odczytu lub zapisu dysku");
    case ELOOP: return QStringLiteral("zbyt wiele dowiązań symbolicznych w ścieżce");
    case EMFILE:
    case ENFILE: return QStringLiteral("otwartych jest zbyt wiele plików");
    case ENOMEM: return QStringLiteral("brak pamięci");
    // Codes without a phrase keep their number, so the message still tells them apart.
    default: return QStringLiteral("błąd systemu nr %1").arg(Error);
    }
}

int OpenErrorOf(const QString& Path)
{
    const QByteArray name = QFile::encodeName(Path);
    struct stat st {};
    // stat follows symbolic links, so a link is judged by what it points to, and a dangling one
    // gives ENOENT.
    if (::stat(name.constData(), &st) != 0)
        return errno;
    if (S_ISDIR(st.st_mode))
        return EISDIR;
    // Decided before open, so a fifo or device found here is not opened.
    if (!S_ISREG(st.st_mode))
        return ENODEV;
    // Without waiting: a file the system hands out only to one reader answers at once.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno;
    ::close(fd);
    return 0;
}

int SaveErrorOf(const QString& Path, qint64 Bytes)
{
    const QFileInfo info(Path);
    const QByteArray folder = QFile::encodeName(info.absolutePath());
    struct stat st {};
    if (::stat(folder.constData(), &st) != 0)
        return errno;
    if (!S_ISDIR(st.st_mode))
        return ENOTDIR;
    // A failing stat is no error here, since a save may create the file; only a folder under the
    // name stands in the way.
    if (::stat(QFile::encodeName(Path).constData(), &st) == 0 && S_ISDIR(st.st_mode))
        return EISDIR;
    // A save writes a new file beside the target first: the same step shows whether the
    // folder takes one.
    const QByteArray probe = folder + "/.taldrix-" +
                             QByteArray::number(QRandomGenerator::system()->generate64(), 16) + ".probe";
    // O_EXCL makes the call fail if the name exists, so the unlink below removes only the file
    // made here.
    const int fd = ::open(probe.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return errno;
    ::close(fd);
    ::unlink(probe.constData());
    struct statvfs fs {};
    if (::statvfs(folder.constData(), &fs) == 0) {
        if (fs.f_flag & ST_RDONLY)
            return EROFS;
        // f_bavail counts the blocks open to ordinary users: 1000 blocks of 4096 bytes hold
        // 4096000, so a save of 5000000 gives ENOSPC. Bytes of 0 or less skips the test.
        if (Bytes > 0 && qint64(fs.f_bavail) * qint64(fs.f_frsize) < Bytes)
            return ENOSPC;
    }
    return 0;
}
