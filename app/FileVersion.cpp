#include "app/FileVersion.h"

#include <QFile>
#include <QFileInfo>

#ifndef TALDRIX_VERSION_TEXT
#error "the build defines the program's version"
#endif

namespace {

// The record a file's version is read from. Kept in the binary although nothing in this
// program reads its own copy (it answers ProgramVersion() directly).
[[gnu::used]] const char kVersionRecord[] = "TaldrixFileVersion=" TALDRIX_VERSION_TEXT ";";

// "1.2.3.4;" with numbers of 16 bits, or nothing.
bool parseNumbers(QByteArrayView text, TFileVersion& version)
{
    quint16* parts[] = {&version.Major, &version.Minor, &version.Release, &version.Build};
    qsizetype pos = 0;
    for (int i = 0; i < 4; ++i) {
        quint32 value = 0;
        const qsizetype start = pos;
        while (pos < text.size() && pos - start < 5 && text[pos] >= '0' && text[pos] <= '9')
            value = value * 10 + quint32(text[pos++] - '0');
        if (pos == start || value > 0xFFFF)
            return false;
        *parts[i] = quint16(value);
        const char end = i < 3 ? '.' : ';';
        if (pos >= text.size() || text[pos] != end)
            return false;
        ++pos;
    }
    return true;
}

}  // namespace

TFileVersion ProgramVersion()
{
    TFileVersion v;
    v.Major = TALDRIX_VERSION_MAJOR;
    v.Minor = TALDRIX_VERSION_MINOR;
    v.Release = TALDRIX_VERSION_PATCH;
    v.Build = TALDRIX_VERSION_TWEAK;
    return v;
}

TFileVersion GetFileVersionNumbers(const QString& FileName)
{
    // Only a regular file: opening a pipe would wait for its writer.
    if (FileName.isEmpty() || !QFileInfo(FileName).isFile())
        return {};
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly) || file.size() == 0)
        return {};
    const uchar* data = file.map(0, file.size());
    if (!data)
        return {};
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), file.size());
    // Put together at run time, so that the only copies of it in a binary are records.
    const QByteArray needle = QByteArray("TaldrixFile") + "Version=";
    for (qsizetype at = bytes.indexOf(needle); at >= 0; at = bytes.indexOf(needle, at + 1)) {
        TFileVersion v;
        if (parseNumbers(bytes.sliced(at + needle.size()), v))
            return v;
    }
    return {};
}

QString VersionText(bool Short, const QString& App)
{
    const TFileVersion v = App.isEmpty() ? ProgramVersion() : GetFileVersionNumbers(App);
    if (Short)
        return QStringLiteral("%1.%2").arg(v.Major).arg(v.Minor);
    return QStringLiteral("%1.%2.%3.%4").arg(v.Major).arg(v.Minor).arg(v.Release).arg(v.Build);
}
