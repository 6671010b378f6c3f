/*
 * Fills a stamp from one stat call, which follows symbolic links; Stamp is written only on
 * success, so a failure leaves the caller's values alone.
 */
#include "document/providers/FileStamp.h"

#include <QFile>

#include <sys/stat.h>

bool StatRegularFile(const QString& Path, FileStamp& Stamp)
{
    struct stat st {};
    if (Path.isEmpty() || ::stat(QFile::encodeName(Path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    Stamp.device = quint64(st.st_dev);
    Stamp.inode = quint64(st.st_ino);
    Stamp.mtimeNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    Stamp.size = qint64(st.st_size);
    return true;
}
