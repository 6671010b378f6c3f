/*
 * Finds the central directory of an archive from the end of the file and copies out the raw name
 * of each record. FindCentralDirectory locates the end record, follows the Zip64 records where the
 * short fields are full, and hands back a count, size and offset already held against the file
 * size. ReadZipCentralNames then loads that whole range at once and walks it record by record. One
 * failed check anywhere gives nothing at all, never a partial list.
 */
#include "workspace/ZipCentralNames.h"

#include <QtEndian>

#include <algorithm>

namespace {

constexpr quint32 EndSignature = 0x06054B50;
constexpr quint32 Zip64LocatorSignature = 0x07064B50;
constexpr quint32 Zip64EndSignature = 0x06064B50;
constexpr quint32 CentralSignature = 0x02014B50;
constexpr qint64 EndSize = 22;
constexpr qint64 Zip64LocatorSize = 20;
constexpr qint64 Zip64EndSize = 56;
constexpr qint64 CentralSize = 46;
constexpr qint64 MaxComment = 0xFFFF;

// The three readers check no bounds: the caller must already know that the bytes from `at` on are
// there. They accept any alignment.
quint16 U16(const QByteArray& bytes, qint64 at)
{
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}

quint32 U32(const QByteArray& bytes, qint64 at)
{
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

quint64 U64(const QByteArray& bytes, qint64 at)
{
    return qFromLittleEndian<quint64>(bytes.constData() + at);
}

std::optional<QByteArray> ReadAt(QIODevice& file, qint64 offset, qint64 size)
{
    // Size is checked first and then subtracted, so no sum of offset and size can overflow. A
    // negative offset is refused here, which callers rely on.
    if (offset < 0 || size < 0 || size > file.size() || offset > file.size() - size || !file.seek(offset))
        return std::nullopt;
    QByteArray bytes = file.read(size);
    if (bytes.size() != size)
        return std::nullopt;
    return bytes;
}

struct CentralDirectory {
    quint64 count = 0;
    quint64 size = 0;
    quint64 offset = 0;
};

std::optional<CentralDirectory> FindCentralDirectory(QIODevice& file)
{
    const qint64 fileSize = file.size();
    if (fileSize < EndSize)
        return std::nullopt;
    // The record can start no earlier than a full comment allows: in a file of 100000 bytes the
    // search begins at 100000 - 22 - 65535 = 34443.
    const qint64 tailStart = std::max<qint64>(0, fileSize - EndSize - MaxComment);
    const std::optional<QByteArray> tail = ReadAt(file, tailStart, fileSize - tailStart);
    if (!tail)
        return std::nullopt;

    // The last end record whose comment fits in the file: a comment may itself hold the
    // signature, and the record nearest the end is the one readers take.
    qint64 end = -1;
    for (qint64 at = tail->size() - EndSize; at >= 0; --at) {
        if (U32(*tail, at) == EndSignature && at + EndSize + U16(*tail, at + 20) <= tail->size()) {
            end = at;
            break;
        }
    }
    if (end < 0)
        return std::nullopt;

    CentralDirectory directory{U16(*tail, end + 10), U32(*tail, end + 12), U32(*tail, end + 16)};
    const qint64 endOffset = tailStart + end;
    // One field at its maximum is enough to make the Zip64 record required, and that record then
    // replaces all three values.
    if (directory.count == 0xFFFF || directory.size == 0xFFFFFFFF || directory.offset == 0xFFFFFFFF) {
        // The locator ends where the end record starts. With fewer than 20 bytes before it the
        // offset turns negative and ReadAt refuses.
        const std::optional<QByteArray> locator = ReadAt(file, endOffset - Zip64LocatorSize, Zip64LocatorSize);
        if (!locator || U32(*locator, 0) != Zip64LocatorSignature)
            return std::nullopt;
        const quint64 recordOffset = U64(*locator, 8);
        if (recordOffset > quint64(fileSize))
            return std::nullopt;
        const std::optional<QByteArray> record = ReadAt(file, qint64(recordOffset), Zip64EndSize);
        if (!record || U32(*record, 0) != Zip64EndSignature)
            return std::nullopt;
        directory = {U64(*record, 32), U64(*record, 40), U64(*record, 48)};
    }
    // Subtracting keeps huge 64-bit values from wrapping round to a small sum. Passing this also
    // makes the casts to qint64 in ReadZipCentralNames lossless.
    if (directory.size > quint64(fileSize) || directory.offset > quint64(fileSize) - directory.size)
        return std::nullopt;
    return directory;
}

}  // namespace

std::optional<std::vector<QByteArray>> ReadZipCentralNames(QIODevice& archive)
{
    const std::optional<CentralDirectory> directory = FindCentralDirectory(archive);
    if (!directory)
        return std::nullopt;
    // Every record takes at least its fixed part, so a count beyond that is a lie and must
    // not size anything.
    if (directory->count > directory->size / CentralSize)
        return std::nullopt;
    const std::optional<QByteArray> bytes = ReadAt(archive, qint64(directory->offset), qint64(directory->size));
    if (!bytes)
        return std::nullopt;

    std::vector<QByteArray> names;
    names.reserve(directory->count);
    qint64 at = 0;
    for (quint64 i = 0; i < directory->count; ++i) {
        // The fixed part must be present before the lengths at 28, 30 and 32 are read.
        if (bytes->size() - at < CentralSize || U32(*bytes, at) != CentralSignature)
            return std::nullopt;
        const qint64 nameSize = U16(*bytes, at + 28);
        // Name, extra field and comment follow the fixed part: lengths 5, 4 and 0 give 46 + 5 + 4
        // + 0 = 55 bytes to the next record.
        const qint64 recordSize = CentralSize + nameSize + U16(*bytes, at + 30) + U16(*bytes, at + 32);
        if (bytes->size() - at < recordSize)
            return std::nullopt;
        names.push_back(bytes->mid(at + CentralSize, nameSize));
        at += recordSize;
    }
    // An archive with a count of zero gives an empty list, which is distinct from nothing.
    return names;
}
