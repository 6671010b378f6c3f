// Memory and file streams: positions, short reads, and files replaced only on commit.

#include "platform/Stream.h"
#include "platform/testing/FailingStream.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

TEST(Stream, MemoryStreamReadsWritesAndSeeksWithinItsBytes)
{
    TMemoryStream s(QByteArray("abcdef"));
    EXPECT_EQ(s.Read(2), QByteArray("ab"));
    EXPECT_EQ(s.Position(), 2);
    EXPECT_EQ(s.Remaining(), 4);
    s.Seek(4);
    s.Write(QByteArray("XYZ"));  // over the end: grows
    EXPECT_EQ(s.Bytes(), QByteArray("abcdXYZ"));
    s.Seek(1);
    EXPECT_EQ(s.ReadToEnd(), QByteArray("bcdXYZ"));
    EXPECT_EQ(s.Read(5), QByteArray());
    EXPECT_THROW(s.Seek(8), EStreamError);
    EXPECT_THROW(s.Seek(-1), EStreamError);
    EXPECT_EQ(s.Position(), 7);
}

TEST(Stream, ReadToEndRefusesAStreamShorterThanItsSize)
{
    TFailingStream s(QByteArray("abc"));
    s.ReportedSize = 10;
    EXPECT_THROW(s.ReadToEnd(), EReadError);
    TFailingStream broken(QByteArray("abcdef"));
    broken.FailReadAt = 4;
    EXPECT_EQ(broken.Read(4), QByteArray("abcd"));
    EXPECT_THROW(broken.Read(1), EReadError);
}

TEST(Stream, FileStreamReplacesTheTargetOnlyOnCommit)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("f.bin"));
    EXPECT_THROW(TFileStream(path, TFileStream::fmOpenRead), EFOpenError);
    {
        TFileStream out(path, TFileStream::fmCreate);
        out.Write(QByteArray("first"));
        EXPECT_THROW(out.Read(1), EReadError);
        out.Commit();
    }
    {
        TFileStream out(path, TFileStream::fmCreate);
        out.Write(QByteArray("second, abandoned"));
    }
    TFileStream in(path, TFileStream::fmOpenRead);
    EXPECT_EQ(in.Size(), 5);
    in.Seek(2);
    EXPECT_EQ(in.ReadToEnd(), QByteArray("rst"));
    EXPECT_THROW(in.Write(QByteArray("x")), EWriteError);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"f.bin"});
    EXPECT_THROW(TFileStream(dir.filePath(QStringLiteral("no/such/dir/f")), TFileStream::fmCreate), EFCreateError);
}
