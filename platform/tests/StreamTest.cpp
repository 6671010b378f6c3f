// Memory and file streams: positions, short reads, files replaced only on commit, links
// beside documents replaced rather than followed, and no waiting on a fifo.

#include "platform/Stream.h"
#include "platform/SystemErrors.h"
#include "platform/testing/FailingStream.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <csignal>
#include <cstring>
#include <sys/resource.h>
#include <sys/stat.h>

TEST(Stream, MemoryStreamReadsWritesAndSeeksWithinItsBytes)
{
    TMemoryStream s(QByteArray("abcdef"));
    EXPECT_EQ(s.Read(2), QByteArray("ab"));
    EXPECT_EQ(s.Position(), 2);
    EXPECT_EQ(s.Remaining(), 4);
    s.Seek(4);
    s.Write(QByteArray("XYZ"));  // over the end: grows
    // X and Y overwrite e and f at positions 4 and 5, and Z lands at 6, so the size grows from 6
    // to 7.
    EXPECT_EQ(s.Bytes(), QByteArray("abcdXYZ"));
    s.Seek(1);
    EXPECT_EQ(s.ReadToEnd(), QByteArray("bcdXYZ"));
    EXPECT_EQ(s.Read(5), QByteArray());
    // Position 7, just past the last byte, is allowed, as the reads above end there; 8 and -1 are
    // not, and a refused Seek leaves the position alone.
    EXPECT_THROW(s.Seek(8), EStreamError);
    EXPECT_THROW(s.Seek(-1), EStreamError);
    EXPECT_EQ(s.Position(), 7);
}

TEST(Stream, ReadToEndRefusesAStreamShorterThanItsSize)
{
    TFailingStream s(QByteArray("abc"));
    // The stream claims 10 bytes but holds 3, so ReadToEnd has to report the missing 7 rather than
    // return a short result.
    s.ReportedSize = 10;
    EXPECT_THROW(s.ReadToEnd(), EReadError);
    TFailingStream broken(QByteArray("abcdef"));
    broken.FailReadAt = 4;
    // This read covers positions 0 to 3 and stops short of the failing one; the next read starts
    // at 4 and throws.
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
        // Destroyed without Commit, this stream must leave the earlier content, so the size below
        // is 5 and not 17.
        TFileStream out(path, TFileStream::fmCreate);
        out.Write(QByteArray("second, abandoned"));
    }
    TFileStream in(path, TFileStream::fmOpenRead);
    EXPECT_EQ(in.Size(), 5);
    in.Seek(2);
    EXPECT_EQ(in.ReadToEnd(), QByteArray("rst"));
    EXPECT_THROW(in.Write(QByteArray("x")), EWriteError);
    // Neither the committed nor the abandoned stream leaves a visible second file; this filter
    // does not list hidden names.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"f.bin"});
    EXPECT_THROW(TFileStream(dir.filePath(QStringLiteral("no/such/dir/f")), TFileStream::fmCreate), EFCreateError);
}

// A disk that fills up while the text is written: the error names the system's reason in
// the user's words, whether the bytes failed on their way out or at the final flush;
// the old file stays.
TEST(Stream, WriteThatRunsOutOfRoomNamesTheSystemsReason)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("full.txt"));
    // With SIGXFSZ ignored, a write past the file size limit fails with EFBIG instead of ending
    // the process, which imitates a full disk without filling one.
    const QString reason = SystemErrorText(EFBIG);
    const struct {
        const char* what;
        TFileStream::TMode mode;
        // 300 pieces of 10 bytes make 3000, past the limit of 1000 only in sum, while one piece of
        // 1 << 20 bytes is past it alone.
        qsizetype pieceSize;
    } cases[] = {
        {"saved beside, small pieces", TFileStream::fmCreate, 10},
        {"saved beside, one large piece", TFileStream::fmCreate, 1 << 20},
        {"replaced, small pieces", TFileStream::fmReplace, 10},
        {"replaced, one large piece", TFileStream::fmReplace, 1 << 20},
        {"rewritten, small pieces", TFileStream::fmRewrite, 10},
        {"rewritten, one large piece", TFileStream::fmRewrite, 1 << 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        {
            // Each case starts from fresh old content, and the block closes the file before the
            // limit is lowered.
            QFile old(path);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly | QIODevice::Truncate));
            old.write("old");
        }
        // The process may write no more than 1000 bytes into any file.
        const auto previous = std::signal(SIGXFSZ, SIG_IGN);
        rlimit saved{};
        getrlimit(RLIMIT_FSIZE, &saved);
        rlimit small = saved;
        // Only the soft limit drops; the hard one stays, so the process may raise it again
        // afterwards.
        small.rlim_cur = 1000;
        setrlimit(RLIMIT_FSIZE, &small);
        // Kept outside the try so the checks run after the limit and the signal handler are back;
        // a failure report going to a log file could hit the limit too.
        QString message;
        try {
            TFileStream out(path, c.mode);
            const QByteArray piece(c.pieceSize, 'x');
            for (int i = 0; i < 300; ++i)
                out.Write(piece);
            out.Commit();
        } catch (const Exception& e) {
            message = e.Message();
        }
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previous);
        EXPECT_TRUE(message.endsWith(reason)) << qPrintable(message);
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::ReadOnly));
        EXPECT_EQ(old.readAll(), QByteArray("old"));
    }
}

TEST(Stream, ReplacingStreamRenamesOverTheNameItselfAndKeepsPermissions)
{
    // Whether or not the commit waits for the disk, the file is replaced the same way.
    for (const TFileStream::TMode mode : {TFileStream::fmReplace, TFileStream::fmRewrite}) {
        SCOPED_TRACE(mode == TFileStream::fmReplace ? "replaced" : "rewritten");
        QTemporaryDir dir;
        const QString victim = dir.filePath(QStringLiteral("victim"));
        {
            QFile f(victim);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("precious");
        }
        const QString path = dir.filePath(QStringLiteral("side.txt"));
        ASSERT_TRUE(QFile::link(victim, path));
        {
            TFileStream out(path, mode);
            out.Write(QByteArray("new"));
            EXPECT_THROW(out.Read(1), EReadError);
            out.Commit();
        }
        EXPECT_FALSE(QFileInfo(path).isSymLink());
        EXPECT_EQ(TFileStream(path, TFileStream::fmOpenRead).ReadToEnd(), QByteArray("new"));
        EXPECT_EQ(TFileStream(victim, TFileStream::fmOpenRead).ReadToEnd(), QByteArray("precious"));

        // A file newly made under the common umask of 022 would get 0644, so 0640 shows that the
        // mode was carried over from the replaced file.
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
        {
            TFileStream out(path, mode);
            out.Write(QByteArray("newer"));
            out.Commit();
        }
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0640u);
        {
            TFileStream abandoned(path, mode);
            abandoned.Write(QByteArray("half"));
        }
        EXPECT_EQ(TFileStream(path, TFileStream::fmOpenRead).ReadToEnd(), QByteArray("newer"));
        // Hidden names are listed here too, so a working copy left by the two commits or the
        // abandoned stream would show up.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
                  (QStringList{"side.txt", "victim"}));
        EXPECT_THROW(TFileStream(dir.path(), mode), EFCreateError);
    }
}

// A folder made where the target was while the stream wrote: the commit fails either way
// and the folder stays where it is, with what it holds.
TEST(Stream, ReplacingStreamLeavesAFolderMadeAtTheTargetMeanwhile)
{
    for (const TFileStream::TMode mode : {TFileStream::fmReplace, TFileStream::fmRewrite}) {
        SCOPED_TRACE(mode == TFileStream::fmReplace ? "replaced" : "rewritten");
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("out.html"));
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("old");
        }
        {
            TFileStream out(path, mode);
            out.Write(QByteArray("new"));
            // With the old file gone and a folder in its place, the final rename meets a
            // directory, which a file cannot replace; inner keeps that folder from being empty.
            ASSERT_TRUE(QFile::remove(path));
            ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("out.html/inner")));
            EXPECT_THROW(out.Commit(), EWriteError);
        }
        EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("out.html/inner"))).isDir());
        // The written copy went with the stream.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList());
    }
}

TEST(Stream, ReadingRefusesWhatIsNoRegularFileWithoutWaiting)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("fifo"));
    // A blocking open of a fifo for reading waits for a writer, and none ever comes here, so such
    // an open would hang the test.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_THROW(TFileStream(fifo, TFileStream::fmOpenRead), EFOpenError);
    // A plain read-only open of a folder or of /dev/null succeeds on Unix, so refusing them takes
    // a check of the file type.
    EXPECT_THROW(TFileStream(dir.path(), TFileStream::fmOpenRead), EFOpenError);
    EXPECT_THROW(TFileStream(QStringLiteral("/dev/null"), TFileStream::fmOpenRead), EFOpenError);
}
