#include "platform/Stream.h"

#include <QFile>
#include <QSaveFile>

#include <limits>

namespace {

void CheckSeek(qint64 position, qint64 size)
{
    if (position < 0 || position > size)
        throw EStreamError(QStringLiteral("Stream position %1 is outside 0..%2").arg(position).arg(size));
}

}  // namespace

QByteArray TStream::Read(qint64 Count)
{
    if (Count <= 0)
        return {};
    Count = std::min(Count, std::max<qint64>(Remaining(), 0));
    QByteArray bytes(Count, Qt::Uninitialized);
    const qint64 got = Read(bytes.data(), Count);
    bytes.truncate(got);
    return bytes;
}

QByteArray TStream::ReadToEnd()
{
    const qint64 expected = Remaining();
    if (expected <= 0)
        return {};
    if (expected > std::numeric_limits<qsizetype>::max() / 2)
        throw EReadError(QStringLiteral("The stream is too large to be read into memory (%1 bytes)").arg(expected));
    QByteArray bytes(expected, Qt::Uninitialized);
    qint64 done = 0;
    while (done < expected) {
        const qint64 got = Read(bytes.data() + done, expected - done);
        if (got <= 0)
            throw EReadError(QStringLiteral("The stream ended after %1 of %2 bytes").arg(done).arg(expected));
        done += got;
    }
    return bytes;
}

// ---------------------------------------------------------------------------------------

qint64 TMemoryStream::Read(char* Buffer, qint64 Count)
{
    const qint64 n = std::clamp<qint64>(FData.size() - FPosition, 0, std::max<qint64>(Count, 0));
    if (n > 0)
        memcpy(Buffer, FData.constData() + FPosition, size_t(n));
    FPosition += n;
    return n;
}

void TMemoryStream::Write(const char* Buffer, qint64 Count)
{
    if (Count <= 0)
        return;
    const qint64 end = FPosition + Count;
    if (end > FData.size())
        FData.resize(end);
    memcpy(FData.data() + FPosition, Buffer, size_t(Count));
    FPosition = end;
}

void TMemoryStream::Seek(qint64 Position)
{
    CheckSeek(Position, FData.size());
    FPosition = Position;
}

// ---------------------------------------------------------------------------------------

TFileStream::TFileStream(const QString& FileName, TMode Mode) : FFileName(FileName), FMode(Mode)
{
    if (Mode == fmOpenRead) {
        auto file = std::make_unique<QFile>(FileName);
        if (!file->open(QIODevice::ReadOnly))
            throw EFOpenError(QStringLiteral("Cannot open file \"%1\": %2").arg(FileName, file->errorString()));
        FFile = std::move(file);
    } else {
        auto file = std::make_unique<QSaveFile>(FileName);
        if (!file->open(QIODevice::WriteOnly))
            throw EFCreateError(QStringLiteral("Cannot create file \"%1\": %2").arg(FileName, file->errorString()));
        FFile = std::move(file);
    }
}

// An uncommitted QSaveFile throws its temporary file away, so the target stays intact.
TFileStream::~TFileStream() = default;

qint64 TFileStream::Read(char* Buffer, qint64 Count)
{
    if (FMode != fmOpenRead)
        throw EReadError(QStringLiteral("File \"%1\" is open for writing only").arg(FFileName));
    const qint64 got = FFile->read(Buffer, Count);
    if (got < 0)
        throw EReadError(QStringLiteral("Cannot read file \"%1\": %2").arg(FFileName, FFile->errorString()));
    return got;
}

void TFileStream::Write(const char* Buffer, qint64 Count)
{
    if (FMode != fmCreate)
        throw EWriteError(QStringLiteral("File \"%1\" is open for reading only").arg(FFileName));
    if (Count <= 0)
        return;
    if (FFile->write(Buffer, Count) != Count)
        throw EWriteError(QStringLiteral("Cannot write file \"%1\": %2").arg(FFileName, FFile->errorString()));
}

void TFileStream::Seek(qint64 Position)
{
    CheckSeek(Position, Size());
    if (!FFile->seek(Position))
        throw EStreamError(QStringLiteral("Cannot seek in file \"%1\": %2").arg(FFileName, FFile->errorString()));
}

qint64 TFileStream::Position() const
{
    return FFile->pos();
}

qint64 TFileStream::Size() const
{
    return FFile->size();
}

void TFileStream::Commit()
{
    if (FMode != fmCreate)
        return;
    auto* file = static_cast<QSaveFile*>(FFile.get());
    if (!file->isOpen() || !file->commit())
        throw EWriteError(QStringLiteral("Cannot save file \"%1\": %2").arg(FFileName, file->errorString()));
}
