#include "platform/Stream.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>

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

// Why a write, flush or commit of File failed, Error being errno right after it: the
// system's own words ("No space left on device" in the user's language where it has them).
// Qt loses the reason of some of these (a disk filled during a buffered write) and would
// say "Unknown error".
QString FailureReason(const QFileDevice& File, int Error)
{
    if (Error != 0)
        return ErrnoText(Error);
    if (File.error() != QFileDevice::NoError && File.errorString() != QFile().errorString())
        return File.errorString();
    return QStringLiteral("the disk took only part of it");
}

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
    switch (Mode) {
    case fmOpenRead: OpenForReading(); break;
    case fmCreate: {
        auto file = std::make_unique<QSaveFile>(FileName);
        if (!file->open(QIODevice::WriteOnly))
            throw EFCreateError(QStringLiteral("Cannot create file \"%1\": %2").arg(FileName, file->errorString()));
        FFile = std::move(file);
        break;
    }
    case fmReplace:
    case fmRewrite: OpenReplacing(); break;
    }
}

void TFileStream::OpenForReading()
{
    // Opened without waiting, so a fifo cannot hold the reader before it is recognised.
    const QByteArray name = QFile::encodeName(FFileName);
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        throw EFOpenError(QStringLiteral("Cannot open file \"%1\": %2").arg(FFileName, ErrnoText(errno)));
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const bool folder = S_ISDIR(st.st_mode);
        ::close(fd);
        throw EFOpenError(folder ? QStringLiteral("Cannot open file \"%1\": it is a folder").arg(FFileName)
                                 : QStringLiteral("Cannot open file \"%1\": it is not a regular file").arg(FFileName));
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    auto file = std::make_unique<QFile>();
    if (!file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        throw EFOpenError(QStringLiteral("Cannot open file \"%1\": %2").arg(FFileName, file->errorString()));
    }
    FFile = std::move(file);
}

void TFileStream::OpenReplacing()
{
    const QByteArray target = QFile::encodeName(FFileName);
    struct stat st {};
    if (::lstat(target.constData(), &st) == 0) {
        if (S_ISDIR(st.st_mode))
            throw EFCreateError(QStringLiteral("Cannot create file \"%1\": it is a folder").arg(FFileName));
        if (S_ISREG(st.st_mode))
            FKeepMode = int(st.st_mode & 07777);
    }
    // A new file gets the permissions the user's umask gives; the temporary file of an
    // existing one stays private until it takes over that file's permissions.
    const QFileInfo info(FFileName);
    const QString folder = info.absolutePath();
    int fd = -1;
    int error = 0;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        FTempName = QStringLiteral("%1/.%2.%3.tmp")
                        .arg(folder, info.fileName())
                        .arg(QRandomGenerator::system()->generate64(), 16, 16, QLatin1Char('0'));
        fd = ::open(QFile::encodeName(FTempName).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                    FKeepMode >= 0 ? 0600 : 0666);
        error = errno;
        if (fd < 0 && error != EEXIST)
            break;
    }
    if (fd < 0) {
        FTempName.clear();
        throw EFCreateError(QStringLiteral("Cannot create file \"%1\": %2").arg(FFileName, ErrnoText(error)));
    }
    auto file = std::make_unique<QFile>();
    if (!file->open(fd, QIODevice::ReadWrite, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        ::unlink(QFile::encodeName(FTempName).constData());
        FTempName.clear();
        throw EFCreateError(QStringLiteral("Cannot create file \"%1\": %2").arg(FFileName, file->errorString()));
    }
    FFile = std::move(file);
}

// An uncommitted QSaveFile throws its temporary file away, so the target stays intact;
// an uncommitted replacing stream removes its own.
TFileStream::~TFileStream()
{
    if ((FMode == fmReplace || FMode == fmRewrite) && !FCommitted && !FTempName.isEmpty()) {
        FFile.reset();
        ::unlink(QFile::encodeName(FTempName).constData());
    }
}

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
    if (FMode == fmOpenRead)
        throw EWriteError(QStringLiteral("File \"%1\" is open for reading only").arg(FFileName));
    if (Count <= 0)
        return;
    errno = 0;
    if (FFile->write(Buffer, Count) != Count) {
        const int error = errno;
        throw EWriteError(QStringLiteral("Cannot write file \"%1\": %2").arg(FFileName, FailureReason(*FFile, error)));
    }
    FWrittenEnd = std::max(FWrittenEnd, FFile->pos());
}

namespace {

// Flushes the file and checks that it holds every byte written: a write the system cut
// short after some bytes is otherwise not reported as an error. A failure answers the
// system's reason.
bool FlushedWhole(QFileDevice& file, qint64 writtenEnd, QString& reason)
{
    errno = 0;
    if (!file.flush()) {
        const int error = errno;
        reason = FailureReason(file, error);
        return false;
    }
    struct stat st {};
    if (::fstat(file.handle(), &st) == 0 && st.st_size >= writtenEnd)
        return true;
    reason = QStringLiteral("the disk took only part of it");
    return false;
}

}  // namespace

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
    if (FMode == fmCreate) {
        auto* file = static_cast<QSaveFile*>(FFile.get());
        QString reason;
        if (file->isOpen() && !FlushedWhole(*file, FWrittenEnd, reason)) {
            file->cancelWriting();
            throw EWriteError(QStringLiteral("Cannot save file \"%1\": %2").arg(FFileName, reason));
        }
        errno = 0;
        if (!file->isOpen() || !file->commit()) {
            const int error = errno;
            throw EWriteError(QStringLiteral("Cannot save file \"%1\": %2").arg(FFileName, FailureReason(*file, error)));
        }
        return;
    }
    if ((FMode != fmReplace && FMode != fmRewrite) || FCommitted)
        return;
    const bool durable = FMode == fmReplace;
    auto fail = [&](const QString& why) {
        throw EWriteError(QStringLiteral("Cannot save file \"%1\": %2").arg(FFileName, why));
    };
    auto* file = static_cast<QFile*>(FFile.get());
    if (!file->isOpen())
        fail(QStringLiteral("the stream is closed"));
    if (QString reason; !FlushedWhole(*file, FWrittenEnd, reason))
        fail(reason);
    const int fd = file->handle();
    if (durable && ::fsync(fd) != 0)
        fail(ErrnoText(errno));
    if (FKeepMode >= 0 && ::fchmod(fd, mode_t(FKeepMode)) != 0)
        fail(ErrnoText(errno));
    const QByteArray temp = QFile::encodeName(FTempName);
    const QByteArray target = QFile::encodeName(FFileName);
#if defined(__linux__) && defined(RENAME_EXCHANGE)
    // A rename over an existing file has ext4 allocate the new file's blocks and start
    // writing them there and then (its safeguard for programs that replace files without
    // syncing them), which for some megabytes takes longer than making them. A rewritten
    // file gives up that safeguard anyway: the two names trade places instead, and the old
    // file goes under the temporary name. No target, or a file system that cannot trade
    // names: renamed as below.
    if (!durable && ::renameat2(AT_FDCWD, temp.constData(), AT_FDCWD, target.constData(), RENAME_EXCHANGE) == 0) {
        if (::unlink(temp.constData()) != 0) {
            // What stood at the target was no file (a folder made there since the stream
            // opened, which a rename would have refused): it goes back to its name.
            const int error = errno;
            ::renameat2(AT_FDCWD, temp.constData(), AT_FDCWD, target.constData(), RENAME_EXCHANGE);
            fail(ErrnoText(error));
        }
        FCommitted = true;
        file->close();
        return;
    }
#endif
    // rename(2) replaces the directory entry itself: a symbolic link there is not followed.
    if (::rename(temp.constData(), target.constData()) != 0)
        fail(ErrnoText(errno));
    FCommitted = true;
    file->close();
    if (!durable)
        return;
    const int dir = ::open(QFile::encodeName(QFileInfo(FFileName).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}
