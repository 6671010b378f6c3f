/*
 * Both functions rest on stat, whose failure, like an empty name, gives a default stamp or a false
 * answer.
 */
#include "platform/FileStamp.h"

#include <QFile>

#include <sys/stat.h>

namespace {

bool statOf(const QString& name, struct stat& st)
{
    return !name.isEmpty() && ::stat(QFile::encodeName(name).constData(), &st) == 0;
}

}  // namespace

FileStamp FileStamp::Of(const QString& FileName)
{
    FileStamp stamp;
    struct stat st {};
    if (!statOf(FileName, st) || !S_ISREG(st.st_mode))
        return stamp;
    stamp.Exists = true;
    stamp.Size = qint64(st.st_size);
    // Whole seconds are scaled and the remainder added: 2 s and 5 ns give 2000000005.
    stamp.ModifiedNs = qint64(st.st_mtim.tv_sec) * 1000000000 + qint64(st.st_mtim.tv_nsec);
    return stamp;
}

bool SameFile(const QString& A, const QString& B)
{
    struct stat a {}, b {};
    return statOf(A, a) && statOf(B, b) && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}
