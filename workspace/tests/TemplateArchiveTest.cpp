#include "workspace/TemplateArchive.h"
#include "workspace/TemplateArchiveNames.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString Fixtures = QStringLiteral(TEMPLATE_ARCHIVE_FIXTURES);

// Runs a program to its end; the exit code, or -1 when it did not start or crashed.
int RunProgram(const QString& program, const QStringList& arguments, const QString& folder = {})
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return -1;
    return process.exitCode();
}

void Write(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

QByteArray Read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Every name below a folder, links not followed: "D" for a folder, "L:" and the target
// for a link, "F:" and the content for a file.
QMap<QString, QString> Tree(const QString& folder)
{
    QMap<QString, QString> tree;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        const QString name = QDir(folder).relativeFilePath(info.filePath());
        if (info.isSymLink())
            tree[name] = QStringLiteral("L:") + info.symLinkTarget();
        else if (info.isDir())
            tree[name] = QStringLiteral("D");
        else
            tree[name] = QStringLiteral("F:") + QString::fromLatin1(Read(info.filePath()).toBase64());
    }
    return tree;
}

// The names of Tree, folders with a trailing "/" as the extractor lists them.
QStringList Names(const QString& folder)
{
    QStringList names;
    const QMap<QString, QString> tree = Tree(folder);
    for (auto it = tree.begin(); it != tree.end(); ++it)
        names.append(it.value() == QLatin1String("D") ? it.key() + QLatin1Char('/') : it.key());
    return names;
}

QStringList Sorted(QStringList names)
{
    names.sort();
    return names;
}

// Zips a folder with Python's zipfile: folders as entries of their own, ".bin" files
// stored, the rest deflated, names in sorted order and marked UTF-8 where not ASCII.
void ZipWithPython(const QString& folder, const QString& archive)
{
    const QString script = QStringLiteral(R"(
import os, sys, zipfile
archive, folder = sys.argv[1], sys.argv[2]
with zipfile.ZipFile(archive, "w", zipfile.ZIP_DEFLATED) as z:
    for base, dirs, files in os.walk(folder):
        dirs.sort()
        if base != folder:
            z.write(base, os.path.relpath(base, folder))
        for name in sorted(files):
            path = os.path.join(base, name)
            z.write(path, os.path.relpath(path, folder),
                    zipfile.ZIP_STORED if name.endswith(".bin") else None)
)");
    ASSERT_EQ(RunProgram(QStringLiteral("python3"), {QStringLiteral("-c"), script, archive, folder}), 0);
}

// A folder beside the target that no archive may touch, and the target itself.
class TemplateArchiveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FRoot.isValid());
        Write(sentinel() + QStringLiteral("/secret.txt"), "sentinel\n");
        FSentinel = Tree(sentinel());
    }

    QString path(const QString& name) const { return FRoot.filePath(name); }
    QString sentinel() const { return path(QStringLiteral("sentinel")); }
    QString target() const { return path(QStringLiteral("target")); }

    // Nothing beside the target changed: the sentinel is as it was, no new names appeared
    // next to it, and nothing was written at the absolute name of a fixture.
    void ExpectNothingOutside(const QStringList& allowed = {})
    {
        EXPECT_EQ(Tree(sentinel()), FSentinel);
        QStringList expected = allowed + QStringList{QStringLiteral("sentinel"), QStringLiteral("target")};
        QStringList present = QDir(FRoot.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        for (const QString& name : present)
            EXPECT_TRUE(expected.contains(name)) << name.toStdString();
        EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/tmp/taldrix-absolute-entry.txt")));
    }

    QTemporaryDir FRoot;
    QMap<QString, QString> FSentinel;
};

}  // namespace

// Archives as the usual tools write them unpack to what unzip makes of them, and to the
// folder they were made from: nested and empty folders, Polish names, an empty file,
// stored random bytes and a small file that packs far beyond the ratio limit.
TEST_F(TemplateArchiveTest, OrdinaryArchivesUnpackAsUnzipUnpacksThem)
{
    const QString source = path(QStringLiteral("source"));
    QByteArray script;
    for (int i = 0; i < 4000; ++i)
        script += "function krok" + QByteArray::number(i) + "(x) { return x * " + QByteArray::number(i % 97) + "; }\n";
    QByteArray noise(50000, Qt::Uninitialized);
    QRandomGenerator(108).fillRange(reinterpret_cast<quint32*>(noise.data()), noise.size() / 4);
    Write(source + QStringLiteral("/index.html"), "<!DOCTYPE html>\n<title>%%PROJECT_NAME%%</title>\n");
    Write(source + QStringLiteral("/css/style.css"), "body { margin: 0 }\n");
    Write(source + QStringLiteral("/js/lib/app.js"), script);
    Write(source + QStringLiteral("/img/logo.bin"), noise);
    Write(source + QStringLiteral("/data/blank.dat"), QByteArray(512 * 1024, '\0'));
    Write(source + QStringLiteral("/zażółć gęślą/jaźń.txt"), "Zażółć gęślą jaźń\n");
    Write(source + QStringLiteral("/name with spaces.txt"), "a b\n");
    Write(source + QStringLiteral("/empty.txt"), "");
    QDir().mkpath(source + QStringLiteral("/docs/empty folder"));

    const QString fromZip = path(QStringLiteral("zip.zip"));
    const QString fromPython = path(QStringLiteral("python.zip"));
    ASSERT_EQ(RunProgram(QStringLiteral("zip"), {QStringLiteral("-q"), QStringLiteral("-r"), fromZip, QStringLiteral(".")}, source), 0);
    ZipWithPython(source, fromPython);

    for (const QString& archive : {fromZip, fromPython}) {
        SCOPED_TRACE(archive.toStdString());
        const QString ours = path(QStringLiteral("ours"));
        const QString theirs = path(QStringLiteral("theirs"));
        const TemplateArchiveResult result = ExtractTemplateArchive(archive, ours);
        ASSERT_TRUE(result.ok()) << result.message.toStdString();
        ASSERT_EQ(RunProgram(QStringLiteral("unzip"), {QStringLiteral("-q"), archive, QStringLiteral("-d"), theirs}), 0);
        EXPECT_EQ(RunProgram(QStringLiteral("diff"), {QStringLiteral("-r"), ours, theirs}), 0);
        EXPECT_EQ(Tree(ours), Tree(source));
        EXPECT_EQ(Sorted(result.written), Names(ours));
        QDir(ours).removeRecursively();
        QDir(theirs).removeRecursively();
    }
}

struct HostileCase {
    const char* fixture;
    const char* entry;   // as the result names it; empty: the archive as a whole
    const char* reason;  // part of the reason
    QStringList written;
};

// Each hostile archive is refused at its entry, with the entry and the reason in the
// message; only what came before a failed entry's data is written, and nothing beside
// the target changes.
TEST_F(TemplateArchiveTest, HostileArchivesAreRefusedAtTheirEntry)
{
    const HostileCase cases[] = {
        {"parent.zip", "../sentinel/secret.txt", "„..”", {}},
        {"parent-inner.zip", "a/../../sentinel/secret.txt", "„..”", {}},
        {"backslash.zip", "..\\sentinel\\secret.txt", "„..”", {}},
        {"absolute.zip", "/tmp/taldrix-absolute-entry.txt", "bezwzględną", {}},
        {"drive.zip", "C:\\x.txt", "litery dysku", {}},
        {"symlink.zip", "link", "dowiązaniem symbolicznym", {}},
        {"fifo.zip", "pipe", "zwykłym plikiem", {}},
        {"duplicate.zip", "a.txt", "tę samą nazwę", {}},
        {"duplicate-separators.zip", "dir\\b.txt", "tę samą nazwę", {}},
        {"file-then-folder.zip", "a/b.txt", "plikiem o nazwie jego folderu", {}},
        {"nul.zip", "a\\x00b.txt", "znak sterujący", {}},
        {"control.zip", "a\\x1Bb.txt", "znak sterujący", {}},
        {"empty-component.zip", "a//b.txt", "pusty składnik", {}},
        {"truncated-central.zip", "", "uszkodzone", {}},
        {"encrypted.zip", "tajny.txt", "zaszyfrowany", {}},
        {"method.zip", "a.bz2", "metoda kompresji (12)", {}},
        {"bomb.zip", "zeros.bin", "200 razy większy", {}},
        {"zip64-huge.zip", "huge.bin", "200 razy większy", {}},
        {"bad-crc.zip", "bad.txt", "CRC", {QStringLiteral("ok.txt")}},
        {"bomb-lying.zip", "zeros.bin", "dłuższe", {QStringLiteral("ok.txt")}},
    };
    for (const HostileCase& c : cases) {
        SCOPED_TRACE(c.fixture);
        const QString archive = Fixtures + QLatin1Char('/') + QLatin1String(c.fixture);
        const TemplateArchiveResult result = ExtractTemplateArchive(archive, target());
        EXPECT_FALSE(result.ok());
        EXPECT_EQ(result.entry, QString::fromUtf8(c.entry));
        EXPECT_TRUE(result.reason.contains(QString::fromUtf8(c.reason))) << result.reason.toStdString();
        EXPECT_TRUE(result.message.contains(archive));
        EXPECT_TRUE(result.message.contains(result.reason));
        EXPECT_TRUE(result.message.contains(result.entry));
        EXPECT_EQ(result.written, c.written);
        // Exactly what the result names is there: no temporary file of the failed entry.
        EXPECT_EQ(Names(target()), c.written);
        ExpectNothingOutside();
        QDir(target()).removeRecursively();
    }
}

// Archives odd in form but sound: ZIP64 records, no entries, folders alone, and names in
// both encodings (a name without the UTF-8 mark that is not UTF-8 reads as code page 437).
TEST_F(TemplateArchiveTest, UnusualSoundArchivesUnpack)
{
    const QString text = QStringLiteral("F:") + QString::fromLatin1(QByteArray("Tekst pliku z szablonu.\n").repeated(4).toBase64());
    const struct {
        const char* fixture;
        QMap<QString, QString> tree;
    } cases[] = {
        {"zip64.zip", {{"a.txt", text}, {"b", "D"}, {"b/c.txt", "F:" + QString::fromLatin1(QByteArray("c\n").toBase64())}}},
        {"empty.zip", {}},
        {"folders.zip", {{"a", "D"}, {"a/b", "D"}, {"c", "D"}}},
        {"cp852.zip", {{QStringLiteral("Za╛óêå.txt"), text}}},
        {"utf8.zip", {{QStringLiteral("zażółć"), "D"}, {QStringLiteral("zażółć/gęślą.txt"), text}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        const TemplateArchiveResult result = ExtractTemplateArchive(Fixtures + QLatin1Char('/') + QLatin1String(c.fixture), target());
        EXPECT_TRUE(result.ok()) << result.message.toStdString();
        EXPECT_TRUE(QFileInfo(target()).isDir());
        EXPECT_EQ(Tree(target()), c.tree);
        EXPECT_EQ(Sorted(result.written), Names(target()));
        QDir(target()).removeRecursively();
    }
}

// Links already in the target lead nowhere: a link with a file's name is replaced by the
// file, and a link with a folder's name stops the entry that would be written through it.
TEST_F(TemplateArchiveTest, LinksPlantedInTheTargetAreNotFollowed)
{
    const QString archive = path(QStringLiteral("a.zip"));
    const QString source = path(QStringLiteral("source"));
    Write(source + QStringLiteral("/secret.txt"), "new\n");
    Write(source + QStringLiteral("/folder/secret.txt"), "new\n");
    ZipWithPython(source, archive);
    QDir().mkpath(target());
    ASSERT_TRUE(QFile::link(QStringLiteral("../sentinel/secret.txt"), target() + QStringLiteral("/secret.txt")));
    ASSERT_TRUE(QFile::link(QStringLiteral("../sentinel"), target() + QStringLiteral("/folder")));

    const TemplateArchiveResult result = ExtractTemplateArchive(archive, target());
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(result.entry, QStringLiteral("folder/"));
    EXPECT_TRUE(result.reason.contains(QStringLiteral("dowiązaniem symbolicznym"))) << result.reason.toStdString();
    EXPECT_EQ(result.written, QStringList{QStringLiteral("secret.txt")});
    EXPECT_FALSE(QFileInfo(target() + QStringLiteral("/secret.txt")).isSymLink());
    EXPECT_EQ(Read(target() + QStringLiteral("/secret.txt")), "new\n");
    ExpectNothingOutside({QStringLiteral("a.zip"), QStringLiteral("source")});
}

// What is in the target already: a file of an entry's name is replaced; a folder where a
// file goes, or a file where a folder goes, stops the extraction with the entry named.
TEST_F(TemplateArchiveTest, ExistingNamesInTheTarget)
{
    const QString archive = path(QStringLiteral("a.zip"));
    const QString source = path(QStringLiteral("source"));
    Write(source + QStringLiteral("/a.txt"), "new\n");
    Write(source + QStringLiteral("/b.txt"), "new\n");
    Write(source + QStringLiteral("/c/d.txt"), "new\n");
    ZipWithPython(source, archive);

    Write(target() + QStringLiteral("/a.txt"), "old\n");
    QFile::setPermissions(target() + QStringLiteral("/a.txt"), QFile::ReadOwner);
    const TemplateArchiveResult replaced = ExtractTemplateArchive(archive, target());
    EXPECT_TRUE(replaced.ok()) << replaced.message.toStdString();
    EXPECT_EQ(Read(target() + QStringLiteral("/a.txt")), "new\n");
    EXPECT_EQ(Names(target()), (QStringList{"a.txt", "b.txt", "c/", "c/d.txt"}));
    QDir(target()).removeRecursively();

    QDir().mkpath(target() + QStringLiteral("/b.txt"));
    const TemplateArchiveResult folderInTheWay = ExtractTemplateArchive(archive, target());
    EXPECT_EQ(folderInTheWay.entry, QStringLiteral("b.txt"));
    EXPECT_TRUE(folderInTheWay.reason.contains(QStringLiteral("folder o tej nazwie"))) << folderInTheWay.reason.toStdString();
    EXPECT_EQ(Names(target()), (QStringList{"a.txt", "b.txt/"}));
    QDir(target()).removeRecursively();

    Write(target() + QStringLiteral("/c"), "a file\n");
    const TemplateArchiveResult fileInTheWay = ExtractTemplateArchive(archive, target());
    EXPECT_EQ(fileInTheWay.entry, QStringLiteral("c/"));
    EXPECT_TRUE(fileInTheWay.reason.contains(QStringLiteral("jest plikiem"))) << fileInTheWay.reason.toStdString();
    EXPECT_EQ(Read(target() + QStringLiteral("/c")), "a file\n");
}

// Each limit can be set, and over it nothing is unpacked.
TEST_F(TemplateArchiveTest, LimitsStopTheExtractionBeforeAnythingIsWritten)
{
    const QString archive = path(QStringLiteral("a.zip"));
    const QString source = path(QStringLiteral("source"));
    Write(source + QStringLiteral("/a.txt"), QByteArray(60, 'a'));
    Write(source + QStringLiteral("/b.txt"), QByteArray(60, 'b'));
    Write(source + QStringLiteral("/zera.dat"), QByteArray(64 * 1024, '\0'));
    ZipWithPython(source, archive);

    const struct {
        TemplateArchiveLimits limits;
        const char* entry;
        const char* reason;
    } cases[] = {
        {{2, qint64(1) << 30, 200, 0}, "", "ma 3 wpisów, a limit to 2"},
        {{100, 100, 200, 0}, "b.txt", "łącznie ponad 100 bajtów"},
        {{100, qint64(1) << 30, 100, 0}, "zera.dat", "ponad 100 razy większy"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        const TemplateArchiveResult result = ExtractTemplateArchive(archive, target(), c.limits);
        EXPECT_EQ(result.entry, QString::fromUtf8(c.entry));
        EXPECT_TRUE(result.reason.contains(QString::fromUtf8(c.reason))) << result.reason.toStdString();
        EXPECT_TRUE(result.written.isEmpty());
        EXPECT_FALSE(QFileInfo::exists(target()));
    }
}

// Files that are no archive are refused as a whole, with the reason.
TEST_F(TemplateArchiveTest, UnreadableArchivesAreRefusedAsAWhole)
{
    Write(path(QStringLiteral("text.zip")), "To nie jest archiwum.\n");
    Write(path(QStringLiteral("zero.zip")), "");
    const struct {
        QString archive;
        const char* reason;
    } cases[] = {
        {path(QStringLiteral("missing.zip")), "nie można otworzyć pliku"},
        {path(QStringLiteral("text.zip")), "to nie jest archiwum ZIP"},
        {path(QStringLiteral("zero.zip")), "to nie jest archiwum ZIP"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.archive.toStdString());
        const TemplateArchiveResult result = ExtractTemplateArchive(c.archive, target());
        EXPECT_FALSE(result.ok());
        EXPECT_TRUE(result.entry.isEmpty());
        EXPECT_TRUE(result.reason.startsWith(QString::fromUtf8(c.reason))) << result.reason.toStdString();
        EXPECT_TRUE(result.message.startsWith(QStringLiteral("Nie można rozpakować archiwum ") + c.archive));
        EXPECT_FALSE(QFileInfo::exists(target()));
    }
}

// How names become paths, beyond what the archives above show.
TEST(TemplateArchiveNames, NamesBecomePathsBelowTheTargetOrAreRefused)
{
    const struct {
        QByteArray raw;
        const char* path;     // normalised, "/" appended for a folder; empty when refused
        const char* refusal;  // part of the reason
    } cases[] = {
        {"./a/./b.txt", "a/b.txt", ""},
        {"a\\b\\", "a/b/", ""},
        {"zażółć/", "zażółć/", ""},
        {"./", "", "pusta"},
        {"C:x.txt", "", "litery dysku"},
        {"\\\\serwer\\udział\\x.txt", "", "bezwzględną"},
        {"a/\xC2\x85" "b.txt", "", "sterujący"},
        {"a\x7F" "b", "", "sterujący"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.raw.toStdString());
        const ArchiveEntryPath path = NormaliseArchiveName(c.raw, QString::fromUtf8(c.raw));
        EXPECT_EQ(path.relative() + (path.folder ? QStringLiteral("/") : QString()), QString::fromUtf8(c.path));
        EXPECT_EQ(path.refusal.isEmpty(), *c.refusal == 0);
        EXPECT_TRUE(path.refusal.contains(QString::fromUtf8(c.refusal)));
    }
    EXPECT_EQ(DisplayArchiveName("a/\xC2\x85" "b", QStringLiteral("a/\u0085b")), QStringLiteral("a/\\x85b"));
}
