/*
 * Byte streams over memory and over files, behind one interface. The QByteArray readers of TStream
 * are built on the virtual Read, so each kind of stream supplies only the raw transfer.
 * TFileStream picks its path in the constructor: fmOpenRead fills FFile after checking what was
 * opened, the other modes fill FWriter, and later calls go to whichever exists. Written bytes
 * reach the target only through Commit(), so a writer must call it last. Failed checks and failed
 * device calls become exceptions.
 */
#include "platform/Stream.h"

#include "platform/AtomicFileWriter.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString ErrnoText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// The end itself is a valid position: with a size of 10, seeking to 10 passes and 11 raises.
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
    // Cut to what is left before allocating, so asking for 1000 bytes with 30 left allocates 30. A
    // position past the end counts as nothing left.
    Count = std::min(Count, std::max<qint64>(Remaining(), 0));
    QByteArray bytes(Count, Qt::Uninitialized);
    const qint64 got = Read(bytes.data(), Count);
    // The array was not initialised, so the part a short read left unfilled must be cut off.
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
    // One Read may return fewer bytes than asked, so it is repeated from where the last one
    // stopped. A result of 0 before `expected` is reached raises, which also keeps the loop from
    // running forever.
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
    // With 10 bytes held, position 8 and Count 5, this gives 2; at the end, or for a negative
    // Count, it gives 0.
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
    // Overwrites first and grows only for the rest: 5 bytes written at position 8 of 10 replace
    // two and leave a size of 13.
    const qint64 end = FPosition + Count;
    if (end > FData.size())
        FData.resize(end);
    // data() detaches, so another QByteArray sharing these bytes keeps its old content.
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
    if (Mode == fmOpenRead)
        OpenForReading();
    else
        OpenWriting();
}

void TFileStream::OpenForReading()
{
    // Opened without waiting, so a fifo cannot hold the reader before it is recognised.
    const QByteArray name = QFile::encodeName(FFileName);
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        throw EFOpenError(QStringLiteral("Cannot open file \"%1\": %2").arg(FFileName, ErrnoText(errno)));
    struct stat st {};
    // Asks about the open descriptor rather than the name, so the file that was checked is the
    // file that is read, even if the name changes meanwhile.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const bool folder = S_ISDIR(st.st_mode);
        ::close(fd);
        throw EFOpenError(folder ? QStringLiteral("Cannot open file \"%1\": it is a folder").arg(FFileName)
                                 : QStringLiteral("Cannot open file \"%1\": it is not a regular file").arg(FFileName));
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    auto file = std::make_unique<QFile>();
    // Once open() succeeds the QFile closes the descriptor; until then it must be closed by hand.
    if (!file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        throw EFOpenError(QStringLiteral("Cannot open file \"%1\": %2").arg(FFileName, file->errorString()));
    }
    FFile = std::move(file);
}

void TFileStream::OpenWriting()
{
    // fmCreate alone follows a link at the name, and fmRewrite alone skips the durable commit.
    FWriter = std::make_unique<TAtomicFileWriter>(FFileName,
                                                  FMode == fmCreate ? TAtomicFileWriter::FollowLink : TAtomicFileWriter::ReplaceLink,
                                                  FMode == fmRewrite ? TAtomicFileWriter::Quick : TAtomicFileWriter::Durable);
    if (!FWriter->Open())
        throw EFCreateError(QStringLiteral("Cannot create file \"%1\": %2").arg(FFileName, FWriter->Reason()));
}

// An uncommitted writer removes its new file, so the target stays intact.
TFileStream::~TFileStream() = default;

QIODevice& TFileStream::Device() const
{
    if (FWriter)
        return FWriter->Device();
    return *FFile;
}

qint64 TFileStream::Read(char* Buffer, qint64 Count)
{
    // Must come first: FFile is null in the writing modes.
    if (FMode != fmOpenRead)
        throw EReadError(QStringLiteral("File \"%1\" is open for writing only").arg(FFileName));
    const qint64 got = FFile->read(Buffer, Count);
    if (got < 0)
        throw EReadError(QStringLiteral("Cannot read file \"%1\": %2").arg(FFileName, FFile->errorString()));
    return got;
}

void TFileStream::Write(const char* Buffer, qint64 Count)
{
    if (FMode == fmOpenRead)
        throw EWriteError(QStringLiteral("File \"%1\" is open for reading only").arg(FFileName));
    if (Count <= 0)
        return;
    QIODevice& device = Device();
    // A partly accepted write counts as a failure too.
    if (device.write(Buffer, Count) != Count)
        throw EWriteError(QStringLiteral("Cannot write file \"%1\": %2").arg(FFileName, device.errorString()));
}

void TFileStream::Seek(qint64 Position)
{
    // In the writing modes Size() is that of the writer's device, so the limit grows with what has
    // been written.
    CheckSeek(Position, Size());
    if (!Device().seek(Position))
        throw EStreamError(QStringLiteral("Cannot seek in file \"%1\": %2").arg(FFileName, Device().errorString()));
}

qint64 TFileStream::Position() const
{
    return Device().pos();
}

qint64 TFileStream::Size() const
{
    return Device().size();
}

void TFileStream::Commit()
{
    // Does nothing for fmOpenRead, which has no writer.
    if (FWriter && !FWriter->Commit())
        throw EWriteError(QStringLiteral("Cannot save file \"%1\": %2").arg(FFileName, FWriter->Reason()));
}
