// The one writer of whole files: what it puts in place, what it keeps of the file it
// replaces, and that a failure at any step leaves the old file and nothing else; the
// user's copy of a shipped file, written through it.

#include "platform/AtomicFileWriter.h"
#include "platform/ShippedFileCopy.h"
#include "platform/SystemErrors.h"
#include "platform/testing/Unprivileged.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>

#include <csignal>
#include <functional>
#include <optional>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

void Put(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

QStringList Entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

int ModeOf(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

// The process may write no more than Limit bytes into any file while it lives: a disk that
// fills in the middle of a write, without the signal that would end the process.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t Limit)
    {
        FSignal = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &FSaved);
        rlimit small = FSaved;
        small.rlim_cur = Limit;
        setrlimit(RLIMIT_FSIZE, &small);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &FSaved);
        std::signal(SIGXFSZ, FSignal);
    }

private:
    rlimit FSaved{};
    void (*FSignal)(int) = nullptr;
};

}  // namespace

TEST(AtomicWriter, PutsEveryWayOfWritingInPlace)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("f.txt"));
    const QByteArray large(300 * 1024, 'z');  // more than the writer holds before it writes
    const struct {
        const char* what;
        std::function<bool()> write;
        QByteArray expected;
    } cases[] = {
        {"bytes", [&] { return WriteFileAtomically(path, "one"); }, "one"},
        {"callback", [&] { return WriteFileAtomically(path, [](QIODevice& d) { return d.write("tw") == 2 && d.write("o") == 1; }); },
         "two"},
        {"text stream",
         [&] {
             TAtomicFileWriter w(path);
             if (!w.Open())
                 return false;
             QTextStream out(&w.Device());
             out << "zażółć " << 3;
             out.flush();
             return w.Commit();
         },
         QString("zażółć 3").toUtf8()},
        {"seek back over the written part",
         [&] {
             TAtomicFileWriter w(path);
             return w.Open() && w.Device().write("abcdef") == 6 && w.Device().seek(1) && w.Device().write("X") == 1 &&
                    w.Device().seek(6) && w.Device().write("g") == 1 && w.Commit();
         },
         "aXcdefg"},
        {"larger than the buffer", [&] { return WriteFileAtomically(path, large); }, large},
        {"empty", [&] { return WriteFileAtomically(path, QByteArray()); }, QByteArray()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Put(path, "old");
        EXPECT_TRUE(c.write());
        EXPECT_EQ(ReadAll(path), c.expected);
        EXPECT_EQ(Entries(dir.path()), QStringList{QStringLiteral("f.txt")});
    }
}

// An existing file keeps its permissions; a link is followed to the file it names (the
// link stays a link), unless the writer replaces the name itself.
TEST(AtomicWriter, KeepsPermissionsAndLinks)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("real.txt"));
    const QString link = dir.filePath(QStringLiteral("link.txt"));
    Put(file, "old");
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0640), 0);
    ASSERT_TRUE(QFile::link(QStringLiteral("real.txt"), link));  // relative, as users make them

    ASSERT_TRUE(WriteFileAtomically(link, "through the link"));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(ReadAll(file), QByteArray("through the link"));
    EXPECT_EQ(ModeOf(file), 0640);

    // A link to a file not there yet makes that file.
    const QString dangling = dir.filePath(QStringLiteral("dangling"));
    ASSERT_TRUE(QFile::link(QStringLiteral("made.txt"), dangling));
    ASSERT_TRUE(WriteFileAtomically(dangling, "made"));
    EXPECT_TRUE(QFileInfo(dangling).isSymLink());
    EXPECT_EQ(ReadAll(dir.filePath(QStringLiteral("made.txt"))), QByteArray("made"));

    ASSERT_TRUE(WriteFileAtomically(link, "own file", nullptr, TAtomicFileWriter::ReplaceLink));
    EXPECT_FALSE(QFileInfo(link).isSymLink());
    EXPECT_EQ(ReadAll(link), QByteArray("own file"));
    EXPECT_EQ(ReadAll(file), QByteArray("through the link"));

    // A private file is private whatever the file it replaces allowed.
    TAtomicFileWriter secret(file);
    secret.SetMode(0600);
    ASSERT_TRUE(secret.Open());
    secret.Device().write("key");
    ASSERT_TRUE(secret.Commit());
    EXPECT_EQ(ModeOf(file), 0600);

    QStringList expected{QStringLiteral("dangling"), QStringLiteral("link.txt"), QStringLiteral("made.txt"),
                         QStringLiteral("real.txt")};
    EXPECT_EQ(Entries(dir.path()), expected);
}

// Every failure: the old file byte for byte, no new file beside it, a false answer with
// the reason in the user's words.
TEST(AtomicWriter, FailureLeavesTheOldFileAndNothingElse)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("f.txt"));
    const QString folderName = dir.filePath(QStringLiteral("folder"));
    QDir().mkpath(folderName);
    const struct {
        const char* what;
        QString target;
        std::function<bool(QString&)> write;
        QString reason;  // empty: any reason named
    } cases[] = {
        {"file size limit, small pieces", path,
         [&](QString& e) {
             FileSizeLimit limit(1000);
             return WriteFileAtomically(path, [](QIODevice& d) {
                 for (int i = 0; i < 300; ++i)
                     d.write(QByteArray(10, 'x'));
                 return true;
             }, &e);
         },
         SystemErrorText(EFBIG)},
        {"file size limit, one large piece", path,
         [&](QString& e) {
             FileSizeLimit limit(1000);
             return WriteFileAtomically(path, QByteArray(1 << 20, 'x'), &e);
         },
         SystemErrorText(EFBIG)},
        {"file size limit met exactly at the end", path,
         [&](QString& e) {
             FileSizeLimit limit(1000);
             return WriteFileAtomically(path, QByteArray(1001, 'x'), &e);
         },
         SystemErrorText(EFBIG)},
        {"the caller's own failure", path,
         [&](QString& e) { return WriteFileAtomically(path, [](QIODevice& d) { d.write("half"); return false; }, &e); }, {}},
        {"the caller throws", path,
         [&](QString&) {
             try {
                 WriteFileAtomically(path, [](QIODevice& d) -> bool {
                     d.write("half");
                     throw std::runtime_error("stop");
                 });
             } catch (const std::runtime_error&) {
             }
             return false;
         },
         {}},
        {"a folder under the name", folderName,
         [&](QString& e) { return WriteFileAtomically(folderName, "x", &e); }, SystemErrorText(EISDIR)},
        {"no such folder", dir.filePath(QStringLiteral("no/f.txt")),
         [&](QString& e) { return WriteFileAtomically(dir.filePath(QStringLiteral("no/f.txt")), "x", &e); },
         SystemErrorText(ENOENT)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Put(path, "old");
        QString error;
        EXPECT_FALSE(c.write(error));
        EXPECT_EQ(ReadAll(path), QByteArray("old"));
        EXPECT_EQ(Entries(dir.path()), (QStringList{QStringLiteral("f.txt"), QStringLiteral("folder")}));
        EXPECT_TRUE(QFileInfo(folderName).isDir());
        if (!c.reason.isEmpty())
            EXPECT_TRUE(error.endsWith(QStringLiteral(": ") + c.reason)) << qPrintable(error);
    }
    // A writer dropped before its commit leaves nothing either.
    {
        TAtomicFileWriter w(path);
        ASSERT_TRUE(w.Open());
        w.Device().write("never");
    }
    EXPECT_EQ(ReadAll(path), QByteArray("old"));
    EXPECT_EQ(Entries(dir.path()), (QStringList{QStringLiteral("f.txt"), QStringLiteral("folder")}));
}

TEST(AtomicWriter, ReadOnlyFolderIsRefusedWithTheReason)
{
    TALDRIX_UNPRIVILEGED_ONLY();
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("ro"));
    QDir().mkpath(folder);
    const QString path = folder + QStringLiteral("/f.txt");
    Put(path, "old");
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0555), 0);
    QString error;
    EXPECT_FALSE(WriteFileAtomically(path, "new", &error));
    EXPECT_EQ(error, QStringLiteral("Nie udało się zapisać pliku %1: %2").arg(QDir::toNativeSeparators(path), SystemErrorText(EACCES)));
    ::chmod(QFile::encodeName(folder).constData(), 0755);
    EXPECT_EQ(ReadAll(path), QByteArray("old"));
    EXPECT_EQ(Entries(folder), QStringList{QStringLiteral("f.txt")});
}

// The user's copy of a shipped file: in place with the shipped bytes, keeping the mode the
// user gave his copy; on every failure his copy byte for byte, nothing beside it, and the
// reason for the message.
TEST(ShippedFileCopy, ReplacesTheCopyOrLeavesItAsItWas)
{
    QTemporaryDir dir;
    const QString shipped = dir.filePath(QStringLiteral("shipped.xml"));
    const QString user = dir.filePath(QStringLiteral("user"));
    const QString copy = user + QStringLiteral("/copy.xml");
    QDir().mkpath(user);
    const QByteArray large(300 * 1024, 's');  // more than the writer holds before it writes
    Put(shipped, large);

    QString reason = QStringLiteral("untouched");
    EXPECT_TRUE(CopyShippedFile(shipped, copy, &reason));
    EXPECT_EQ(ReadAll(copy), large);
    EXPECT_EQ(reason, QStringLiteral("untouched"));
    Put(copy, "mine");
    ASSERT_EQ(::chmod(QFile::encodeName(copy).constData(), 0640), 0);
    EXPECT_TRUE(CopyShippedFile(shipped, copy));
    EXPECT_EQ(ReadAll(copy), large);
    EXPECT_EQ(ModeOf(copy), 0640);

    const struct {
        const char* what;
        QString source;
        QString target;
        rlim_t sizeLimit;  // 0: none
        QString reason;    // empty: any reason named
    } cases[] = {
        {"no shipped file", dir.filePath(QStringLiteral("missing.xml")), copy, 0, {}},
        {"a shipped folder", user, copy, 0, {}},
        {"no folder for the copy", shipped, dir.filePath(QStringLiteral("none/copy.xml")), 0, SystemErrorText(ENOENT)},
        {"a folder under the copy's name", shipped, user, 0, SystemErrorText(EISDIR)},
        {"the disk fills", shipped, copy, 1000, SystemErrorText(EFBIG)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Put(copy, "mine");
        reason.clear();
        {
            std::optional<FileSizeLimit> limit;
            if (c.sizeLimit)
                limit.emplace(c.sizeLimit);
            EXPECT_FALSE(CopyShippedFile(c.source, c.target, &reason));
        }
        EXPECT_FALSE(reason.isEmpty());
        if (!c.reason.isEmpty()) {
            EXPECT_EQ(reason, c.reason);
        }
        EXPECT_EQ(ReadAll(copy), QByteArray("mine"));
        EXPECT_EQ(Entries(user), QStringList{QStringLiteral("copy.xml")});
        EXPECT_EQ(Entries(dir.path()), (QStringList{QStringLiteral("shipped.xml"), QStringLiteral("user")}));
    }
}
