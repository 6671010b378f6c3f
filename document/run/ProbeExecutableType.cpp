/*
 * Settles ELF, script and unknown files from one peek at the start, and follows an "MZ" file
 * through the offset in its DOS header to the newer header behind it. Those later reads go through
 * ReadExactly, whose throw ends in the one catch that gives the damaged-header answer.
 */
#include "document/run/ProbeExecutableType.h"

#include <QFile>
#include <QtEndian>

namespace {

struct ProbeFailed {};

QByteArray ReadExactly(QFile& file, qint64 offset, qint64 count)
{
    if (!file.seek(offset))
        throw ProbeFailed{};
    const QByteArray bytes = file.read(count);
    if (bytes.size() != count)
        throw ProbeFailed{};
    return bytes;
}

quint16 Word(const QByteArray& b, int at) { return qFromLittleEndian<quint16>(b.constData() + at); }

}  // namespace

ExecutableType ProbeExecutableType(const QString& FileName)
{
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly))
        return {ekWindowsProgram, 0};
    try {
        const QByteArray start = file.peek(64);
        // The literal is split because the E would otherwise be taken as part of the hex escape.
        // An empty file matches no prefix and ends as ekOther.
        if (start.startsWith("\x7f" "ELF"))
            return {ekElf, 0};
        if (start.startsWith("#!"))
            return {ekScript, 0};
        if (!start.startsWith("MZ"))
            return {ekOther, 0};
        const QByteArray dos = ReadExactly(file, 0, 64);
        const quint32 newHeader = qFromLittleEndian<quint32>(dos.constData() + 60);
        const quint16 signature = Word(ReadExactly(file, newHeader, 4), 0);
        switch (signature) {
        case 0x454C:  // "LE"
            return {ekLinearExecutable, 0};
        case 0x454E: {  // "NE"
            const auto target = static_cast<unsigned char>(ReadExactly(file, qint64(newHeader) + 54, 1).at(0));
            return {target == 1 ? ekOs2Program : target == 2 ? ekWindows16 : ekOtherNewExecutable, 0};
        }
        case 0x4550: {  // "PE"
            // Widened to 64 bits before adding: 0xFFFFFFFF plus 4 would wrap to 3 in 32 bits and
            // read the wrong bytes.
            const QByteArray fileHeader = ReadExactly(file, qint64(newHeader) + 4, 20);
            const quint16 characteristics = Word(fileHeader, 18);
            if (!(characteristics & 0x0002))
                throw ProbeFailed{};
            if (characteristics & 0x2000)
                return {ekWindowsLibrary, 0};
            const QByteArray optional = ReadExactly(file, qint64(newHeader) + 24, 240);
            // The subsystem sits at offset 68 in both the 32-bit and the 64-bit optional header.
            return {ekWindowsProgram, Word(optional, 68)};
        }
        default:
            return {ekDosProgram, 0};
        }
    } catch (const ProbeFailed&) {
        return {ekWindowsProgram, 3};
    }
}
