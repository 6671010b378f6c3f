#include "workspace/FileMd5.h"

#include <QCryptographicHash>
#include <QFile>

std::optional<QString> FileMd5(const QString& Path)
{
    QFile file(Path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QCryptographicHash hash(QCryptographicHash::Md5);
    // Reads the device piece by piece; a read error part-way gives false.
    if (!hash.addData(&file) || file.error() != QFileDevice::NoError)
        return std::nullopt;
    return QString::fromLatin1(hash.result().toHex());
}
