#include "platform/AtomicFileWriter.h"

#include "platform/SystemErrors.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A write the system took in part and then stopped answering about.
const QString kCutShort = QStringLiteral("dysk przyjął tylko część danych");

// Enough to hold a settings file whole and to keep a large export to a few hundred calls.
constexpr qsizetype kBufferSize = 64 * 1024;

// Links are followed this many times before the name counts as a loop, as the system does.
constexpr int kMaxLinks = 40;

QString ParentOf(const QString& path)
{
    return QFileInfo(path).absolutePath();
}

}  // namespace

// The new file, written through a buffer of our own with pwrite: every failure keeps the
// errno it came with, which a buffered file of the toolkit loses by the time it reports.
class TAtomicFileWriter::TDevice : public QIODevice {
public:
    explicit TDevice(int Fd) : FFd(Fd) { open(QIODevice::ReadWrite | QIODevice::Unbuffered); }
    ~TDevice() override { CloseHandle(); }

    bool isSequential() const override { return false; }
    qint64 size() const override { return std::max(FEnd, FBufferStart + qint64(FBuffer.size())); }
    bool seek(qint64 Position) override { return Flush() && QIODevice::seek(Position); }

    // Puts the buffer in the file; false (and the error kept) when the system refuses.
    bool Flush()
    {
        qint64 done = 0;
        while (done < FBuffer.size() && FError == 0) {
            const ssize_t n = ::pwrite(FFd, FBuffer.constData() + done, size_t(FBuffer.size() - done), FBufferStart + done);
            if (n > 0)
                done += n;
            else if (n < 0 && errno == EINTR)
                continue;
            else
                SetError(n < 0 ? errno : ENOSPC);
        }
        FEnd = std::max(FEnd, FBufferStart + done);
        FBuffer.clear();
        return FError == 0;
    }
    int Error() const { return FError; }
    int Handle() const { return FFd; }
    // The highest offset written, which the file must reach.
    qint64 End() const { return FEnd; }
    // close(2) is the last place a network file system reports a failed write.
    int CloseHandle()
    {
        if (FFd < 0)
            return 0;
        const int result = ::close(FFd);
        FFd = -1;
        if (isOpen())
            close();
        return result == 0 ? 0 : errno;
    }

protected:
    qint64 writeData(const char* Data, qint64 Length) override
    {
        if (FError != 0)
            return -1;
        const qint64 at = pos();
        if (!FBuffer.isEmpty() && FBufferStart + FBuffer.size() != at && !Flush())
            return -1;
        if (FBuffer.isEmpty())
            FBufferStart = at;
        FBuffer.append(Data, qsizetype(Length));
        if (FBuffer.size() >= kBufferSize && !Flush())
            return -1;
        return Length;
    }
    qint64 readData(char* Data, qint64 MaxLength) override
    {
        if (!Flush())
            return -1;
        const ssize_t n = ::pread(FFd, Data, size_t(MaxLength), pos());
        if (n < 0)
            SetError(errno);
        return n;
    }

private:
    void SetError(int Error)
    {
        FError = Error;
        setErrorString(SystemErrorText(Error));
    }

    int FFd;
    int FError = 0;
    QByteArray FBuffer;
    qint64 FBufferStart = 0;
    qint64 FEnd = 0;
};

TAtomicFileWriter::TAtomicFileWriter(QString FileName, TLinks Links, TDurability Durability)
    : FFileName(std::move(FileName)), FLinks(Links), FDurability(Durability)
{
}

TAtomicFileWriter::~TAtomicFileWriter()
{
    if (!FCommitted)
        RemoveTemporary();
}

QString TAtomicFileWriter::ErrorString() const
{
    return QStringLiteral("Nie udało się zapisać pliku %1: %2").arg(QDir::toNativeSeparators(FFileName), FReason);
}

bool TAtomicFileWriter::Fail(int Error)
{
    FError = Error;
    return Fail(Error != 0 ? SystemErrorText(Error) : kCutShort);
}

bool TAtomicFileWriter::Fail(const QString& Reason)
{
    if (FReason.isEmpty())
        FReason = Reason;
    RemoveTemporary();
    return false;
}

void TAtomicFileWriter::RemoveTemporary()
{
    // The device itself stays until the writer goes: a text stream over it may still flush
    // into it, which a closed device refuses.
    if (FDevice)
        FDevice->CloseHandle();
    if (!FTemporary.isEmpty())
        ::unlink(QFile::encodeName(FTemporary).constData());
    FTemporary.clear();
}

void TAtomicFileWriter::Cancel()
{
    RemoveTemporary();
}

bool TAtomicFileWriter::Open()
{
    RemoveTemporary();
    FCommitted = false;
    FError = 0;
    FReason.clear();
    FKeepMode = FKeepOwner = FKeepGroup = -1;
    if (FFileName.isEmpty())
        return Fail(ENOENT);

    // The file replaced: the name itself, or where the links at it lead (a link to a file
    // not there yet makes that file).
    FTarget = QFileInfo(FFileName).absoluteFilePath();
    struct stat st {};
    bool exists = ::lstat(QFile::encodeName(FTarget).constData(), &st) == 0;
    for (int hops = 0; FLinks == FollowLink && exists && S_ISLNK(st.st_mode); ++hops) {
        if (hops == kMaxLinks)
            return Fail(ELOOP);
        const QString next = QFile::symLinkTarget(FTarget);
        if (next.isEmpty())
            return Fail(ELOOP);
        FTarget = next;
        exists = ::lstat(QFile::encodeName(FTarget).constData(), &st) == 0;
    }
    if (exists) {
        if (S_ISDIR(st.st_mode))
            return Fail(EISDIR);
        // A fifo or a device is no file to replace: a rename would put a plain file in its
        // place for good.
        if (S_ISREG(st.st_mode)) {
            FKeepMode = int(st.st_mode & 07777);
            FKeepOwner = int(st.st_uid);
            FKeepGroup = int(st.st_gid);
        } else if (!S_ISLNK(st.st_mode)) {
            return Fail(ENODEV);
        }
    }

    // A new file gets what the user's umask gives; the new copy of an existing one stays
    // private until it takes over that file's permissions.
    if (FForcedMode >= 0) {
        FKeepMode = FForcedMode;
        FKeepOwner = FKeepGroup = -1;
    }
    const QString folder = ParentOf(FTarget);
    const QString leaf = QFileInfo(FTarget).fileName();
    int fd = -1;
    int error = 0;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        FTemporary = QStringLiteral("%1/.%2.%3.tmp")
                         .arg(folder, leaf)
                         .arg(QRandomGenerator::system()->generate64(), 16, 16, QLatin1Char('0'));
        fd = ::open(QFile::encodeName(FTemporary).constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                    FKeepMode >= 0 ? 0600 : 0666);
        error = errno;
        if (fd < 0 && error != EEXIST)
            break;
    }
    if (fd < 0) {
        FTemporary.clear();
        return Fail(error);
    }
    FDevice = std::make_unique<TDevice>(fd);
    return true;
}

QIODevice& TAtomicFileWriter::Device()
{
    // A writer that failed to open hands out a device that refuses every write, so a caller
    // that goes on writing learns of it at Commit() at the latest.
    if (!FDevice)
        FDevice = std::make_unique<TDevice>(-1);
    return *FDevice;
}

bool TAtomicFileWriter::Flush()
{
    if (!FDevice || FDevice->Handle() < 0 || FTemporary.isEmpty())
        return Fail(FError != 0 ? FError : EBADF);
    return FDevice->Flush() || Fail(FDevice->Error());
}

bool TAtomicFileWriter::Commit()
{
    if (FCommitted)
        return true;
    if (!FDevice || FDevice->Handle() < 0 || FTemporary.isEmpty())
        return Fail(FError != 0 ? FError : EBADF);
    if (!FDevice->Flush())
        return Fail(FDevice->Error());
    const int fd = FDevice->Handle();
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return Fail(errno);
    if (st.st_size != FDevice->End())
        return Fail(0);
    if (FKeepMode >= 0) {
        // The owner first: changing it clears the set-id bits the mode then restores. Only
        // the superuser may give the file away; anyone else keeps it as his own.
        if (FKeepOwner >= 0 && (int(st.st_uid) != FKeepOwner || int(st.st_gid) != FKeepGroup) && ::fchown(fd, uid_t(FKeepOwner), gid_t(FKeepGroup)) != 0)
            (void)::fchown(fd, uid_t(-1), gid_t(FKeepGroup));
        if (::fchmod(fd, mode_t(FKeepMode)) != 0)
            return Fail(errno);
    }
    const bool durable = FDurability == Durable;
    if (durable && ::fsync(fd) != 0)
        return Fail(errno);
    if (const int error = FDevice->CloseHandle(); error != 0)
        return Fail(error);

    const QByteArray temporary = QFile::encodeName(FTemporary);
    const QByteArray target = QFile::encodeName(FTarget);
#if defined(__linux__) && defined(RENAME_EXCHANGE)
    // A rename over an existing file has ext4 allocate the new file's blocks and start
    // writing them there and then (its safeguard for programs that replace files without
    // syncing them), which for some megabytes takes longer than making them. A quick write
    // gives up that safeguard anyway: the two names trade places instead, and the old file
    // goes under the temporary name. No target, or a file system that cannot trade names:
    // renamed as below.
    if (!durable && ::renameat2(AT_FDCWD, temporary.constData(), AT_FDCWD, target.constData(), RENAME_EXCHANGE) == 0) {
        if (::unlink(temporary.constData()) != 0) {
            // What stood at the target was no file (a folder made there since the writer
            // opened, which a rename would have refused): it goes back to its name.
            const int error = errno;
            ::renameat2(AT_FDCWD, temporary.constData(), AT_FDCWD, target.constData(), RENAME_EXCHANGE);
            return Fail(error);
        }
        FTemporary.clear();
        FCommitted = true;
        return true;
    }
#endif
    // rename(2) replaces the directory entry itself: a link there is not followed.
    if (::rename(temporary.constData(), target.constData()) != 0)
        return Fail(errno);
    FTemporary.clear();
    FCommitted = true;
    if (durable) {
        // The new name is on the disk only once the folder is.
        const int dir = ::open(QFile::encodeName(ParentOf(FTarget)).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir >= 0) {
            ::fsync(dir);
            ::close(dir);
        }
    }
    return true;
}

bool WriteFileAtomically(const QString& FileName, const QByteArray& Bytes, QString* ErrorText, TAtomicFileWriter::TLinks Links)
{
    return WriteFileAtomically(
        FileName, [&](QIODevice& device) { return device.write(Bytes) == Bytes.size(); }, ErrorText, Links);
}

bool WriteFileAtomically(const QString& FileName, const std::function<bool(QIODevice&)>& Write, QString* ErrorText,
                         TAtomicFileWriter::TLinks Links)
{
    TAtomicFileWriter writer(FileName, Links);
    bool written = writer.Open();
    if (written && !Write(writer.Device())) {
        written = false;
        const QString why = writer.Device().errorString();
        if (ErrorText)
            *ErrorText = QStringLiteral("Nie udało się zapisać pliku %1").arg(QDir::toNativeSeparators(FileName)) +
                         (why.isEmpty() || why == QBuffer().errorString() ? QString() : QStringLiteral(": ") + why);
        writer.Cancel();
        return false;
    }
    if (written && writer.Commit())
        return true;
    if (ErrorText)
        *ErrorText = writer.ErrorString();
    return false;
}
