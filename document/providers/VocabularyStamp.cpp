/*
 * Takes a file's stamp, either by name or from a descriptor whose content is then read. Both ways
 * accept only regular files and fill the stamp through StampOf, so their results can be compared.
 */
#include "document/providers/VocabularyStamp.h"

#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

void StampOf(const struct stat& st, VocabularyStamp& Stamp)
{
    Stamp.device = quint64(st.st_dev);
    Stamp.inode = quint64(st.st_ino);
    Stamp.mtimeNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    Stamp.size = qint64(st.st_size);
}

}  // namespace

// On failure Stamp keeps what the caller put there. A symbolic link is followed, so the stamp is
// that of its target.
bool StatRegularFile(const QString& Path, VocabularyStamp& Stamp)
{
    struct stat st {};
    if (Path.isEmpty() || ::stat(QFile::encodeName(Path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    StampOf(st, Stamp);
    return true;
}

bool ReadRegularFile(const QString& Path, qint64 MaxSize, QByteArray& Bytes, VocabularyStamp& Stamp)
{
    Bytes.clear();
    if (Path.isEmpty())
        return false;
    // Non-blocking: opening a fifo for reading would otherwise wait for a writer.
    const int fd = ::open(QFile::encodeName(Path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= MaxSize;
    if (ok) {
        StampOf(st, Stamp);
        // One byte more than allowed tells a file that grew since the fstat.
        Bytes.resize(qsizetype(st.st_size) + 1);
        qsizetype got = 0;
        // One read may deliver less than asked, so reading goes on until the end of the file or a
        // full buffer; an interrupted call is repeated.
        while (ok && got < Bytes.size()) {
            const ssize_t n = ::read(fd, Bytes.data() + got, size_t(Bytes.size() - got));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                ok = false;
            else if (n == 0)
                break;
            else
                got += n;
        }
        ok = ok && got <= MaxSize;
        // Cuts off the spare byte, or drops a partial read after an error.
        Bytes.resize(ok ? got : 0);
    }
    ::close(fd);
    return ok;
}
