/*
 * Lets the Linux kernel check and rename in one call, so an existing target fails with EEXIST.
 */
#include "workspace/RenameNoReplace.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>

bool RenameNoReplace(const QString& from, const QString& to, QString& error)
{
    const QByteArray a = QFile::encodeName(from);
    const QByteArray b = QFile::encodeName(to);
    // A filesystem lacking this flag gives EINVAL, reported like any other failure.
    if (::renameat2(AT_FDCWD, a.constData(), AT_FDCWD, b.constData(), RENAME_NOREPLACE) == 0)
        return true;
    error = qt_error_string(errno);
    return false;
}
