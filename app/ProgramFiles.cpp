/*
 * Decides whether a path is a program, cheapest test first: the file type, the suffix, the
 * permission bits, and the first four bytes only last.
 */
#include "app/ProgramFiles.h"

#include <QFile>
#include <QFileInfo>

bool IsBinaryProgram(const QString& Path)
{
    const QFileInfo info(Path);
    if (!info.isFile())
        return false;
    if (info.suffix().compare(QLatin1String("exe"), Qt::CaseInsensitive) == 0)
        return true;
    if (!(info.permissions() & (QFile::ExeUser | QFile::ExeGroup | QFile::ExeOther)))
        return false;
    QFile file(Path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return file.read(4) == QByteArrayLiteral("\x7f" "ELF");
}
