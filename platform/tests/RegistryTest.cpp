/*
 * Exercises Registry, a store of typed values under backslash-separated keys that lives in an
 * ini-like text file. Many tests write through one object and read through a second one on the
 * same path, or compare the raw bytes, so that what counts is what reached the disk. Besides round
 * trips they fix how keys are matched, that lines the store cannot read survive a rewrite, that
 * such a file is copied first, and that a failed or refused change leaves the file as it was. Each
 * test gets its own temporary directory from the fixture.
 */
#include "platform/Registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <csignal>
#include <sys/resource.h>

namespace {

class RegistryTest : public ::testing::Test {
protected:
    // Must stay declared before path, whose initializer calls dir.path(): members are initialized
    // in declaration order. The directory is removed together with the fixture.
    QTemporaryDir dir;
    QString path = dir.path() + QStringLiteral("/registry.ini");

    // A file that is missing or cannot be opened gives the same empty result as an empty one.
    QByteArray fileBytes() const
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Replaces the whole content, and the file is closed when the helper returns, so a Registry
    // can read it at once. A failed ASSERT only leaves this helper; the calling test carries on.
    void writeFile(const QByteArray& bytes) const
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
};

}  // namespace

TEST_F(RegistryTest, TypedValuesRoundTripThroughTheFile)
{
    {
        Registry reg(path);
        ASSERT_TRUE(reg.WriteInteger(kTaldrixRegistryKey, QStringLiteral("Handle"), -123456));
        ASSERT_TRUE(reg.WriteBool(kTaldrixRegistryKey, QStringLiteral("OnlyOneInstance"), false));
        // The text contains an equals sign, a semicolon and brackets, all of which have a meaning
        // in the file format, as well as a letter outside ASCII.
        ASSERT_TRUE(reg.WriteString(kTaldrixRegistryKey, QStringLiteral("OpenFile"), QStringLiteral("/home/ą b/x=1;[y].txt")));
        ASSERT_TRUE(reg.WriteExpandString(kTaldrixRegistryKey, QStringLiteral("Exp"), QStringLiteral("%HOME%/x")));
        // The length is given because the data starts with a zero byte; without it the array would
        // be taken as an empty string.
        ASSERT_TRUE(reg.WriteBinary(kTaldrixRegistryKey, QStringLiteral("Bin"), QByteArray("\0\x01\xff", 3)));
        ASSERT_TRUE(reg.WriteFloat(kTaldrixRegistryKey, QStringLiteral("F"), 2.75));
        ASSERT_TRUE(reg.WriteString(kTaldrixRegistryKey, QStringLiteral("Multi\nline=name"), QStringLiteral("a\r\nb%c")));
    }
    Registry reg(path);  // a fresh reader sees only the file
    const QString k = kTaldrixRegistryKey;
    EXPECT_EQ(reg.ReadInteger(k, QStringLiteral("Handle"), 0), -123456);
    EXPECT_FALSE(reg.ReadBool(k, QStringLiteral("OnlyOneInstance"), true));
    EXPECT_EQ(reg.ReadString(k, QStringLiteral("OpenFile"), {}), QStringLiteral("/home/ą b/x=1;[y].txt"));
    EXPECT_EQ(reg.ReadString(k, QStringLiteral("Exp"), {}), QStringLiteral("%HOME%/x"));
    EXPECT_EQ(reg.ReadBinary(k, QStringLiteral("Bin")), QByteArray("\0\x01\xff", 3));
    EXPECT_DOUBLE_EQ(reg.ReadFloat(k, QStringLiteral("F"), 0), 2.75);
    EXPECT_EQ(reg.ReadString(k, QStringLiteral("Multi\nline=name"), {}), QStringLiteral("a\r\nb%c"));

    EXPECT_EQ(reg.GetDataType(k, QStringLiteral("Handle")), RegDataType::Integer);
    EXPECT_EQ(reg.GetDataType(k, QStringLiteral("OpenFile")), RegDataType::String);
    EXPECT_EQ(reg.GetDataType(k, QStringLiteral("Exp")), RegDataType::ExpandString);
    EXPECT_EQ(reg.GetDataType(k, QStringLiteral("Bin")), RegDataType::Binary);
    EXPECT_EQ(reg.GetDataType(k, QStringLiteral("missing")), RegDataType::Unknown);
    // The size is that of the value and not of its text in the file: an integer counts 4 bytes
    // although -123456 has seven characters.
    EXPECT_EQ(reg.GetDataSize(k, QStringLiteral("Handle")), 4);
    EXPECT_EQ(reg.GetDataSize(k, QStringLiteral("Bin")), 3);
}

TEST_F(RegistryTest, ValueOfAnotherTypeReadsAsTheDefault)
{
    Registry reg(path);
    const QString k = QStringLiteral("Software\\Test");
    reg.WriteString(k, QStringLiteral("s"), QStringLiteral("1"));
    reg.WriteInteger(k, QStringLiteral("i"), 5);
    reg.WriteBinary(k, QStringLiteral("b"), QByteArray(3, 'x'));

    // The stored text 1 could be read as a number or as true, but types are not converted. The
    // defaults 42 and true differ from what a conversion to integer would give, or would be
    // returned anyway.
    EXPECT_EQ(reg.ReadInteger(k, QStringLiteral("s"), 42), 42);
    EXPECT_TRUE(reg.ReadBool(k, QStringLiteral("s"), true));
    EXPECT_EQ(reg.ReadString(k, QStringLiteral("i"), QStringLiteral("def")), QStringLiteral("def"));
    EXPECT_DOUBLE_EQ(reg.ReadFloat(k, QStringLiteral("b"), 1.5), 1.5);  // not 8 bytes
    EXPECT_EQ(reg.ReadInteger(k, QStringLiteral("missing"), 7), 7);
    // A missing key behaves like a missing value and gives the default.
    EXPECT_EQ(reg.ReadInteger(QStringLiteral("Software\\Nothing"), QStringLiteral("i"), 8), 8);
}

TEST_F(RegistryTest, KeysAreHierarchicalAndCaseInsensitive)
{
    Registry reg(path);
    reg.WriteInteger(QStringLiteral("Software\\Orlumen\\Taldrix3"), QStringLiteral("A"), 1);
    // HKCU is the short form of the root used when a path names none, so this value lands beside
    // the first one despite the different case.
    reg.WriteInteger(QStringLiteral("HKCU\\software\\ORLUMEN\\Other"), QStringLiteral("B"), 2);
    reg.WriteInteger(QStringLiteral("HKEY_LOCAL_MACHINE\\Software\\X"), QStringLiteral("C"), 3);

    EXPECT_TRUE(reg.KeyExists(QStringLiteral("HKEY_CURRENT_USER\\Software\\Orlumen")));
    EXPECT_EQ(reg.ReadInteger(QStringLiteral("software\\orlumen\\taldrix3"), QStringLiteral("a"), 0), 1);
    QStringList subs = reg.GetKeyNames(QStringLiteral("Software\\Orlumen"));
    // Sorted so that the test does not depend on the order in which subkeys are returned.
    subs.sort();
    EXPECT_EQ(subs, (QStringList{QStringLiteral("Other"), QStringLiteral("Taldrix3")}));
    EXPECT_EQ(reg.ReadInteger(QStringLiteral("Software\\X"), QStringLiteral("C"), 0), 0) << "other root";
    // The same path under the local machine root finds the 3 that the lookup without a root did
    // not see: the two roots are separate trees.
    EXPECT_EQ(reg.ReadInteger(QStringLiteral("HKLM\\Software\\X"), QStringLiteral("C"), 0), 3);

    ASSERT_TRUE(reg.DeleteKey(QStringLiteral("Software\\Orlumen")));
    EXPECT_FALSE(reg.KeyExists(QStringLiteral("Software\\Orlumen\\Taldrix3")));
    EXPECT_TRUE(reg.KeyExists(QStringLiteral("Software")));
    // Deleting took the subkeys along but not the parent, so a second attempt finds nothing and
    // reports false.
    EXPECT_FALSE(reg.DeleteKey(QStringLiteral("Software\\Orlumen")));
}

TEST_F(RegistryTest, DeleteAndRenameValues)
{
    Registry reg(path);
    const QString k = kTaldrixRegistryKey;
    reg.WriteInteger(k, QStringLiteral("a"), 1);
    reg.WriteInteger(k, QStringLiteral("b"), 2);
    ASSERT_TRUE(reg.RenameValue(k, QStringLiteral("a"), QStringLiteral("c")));
    EXPECT_FALSE(reg.RenameValue(k, QStringLiteral("c"), QStringLiteral("b"))) << "target taken";
    ASSERT_TRUE(reg.DeleteValue(k, QStringLiteral("b")));
    EXPECT_FALSE(reg.DeleteValue(k, QStringLiteral("b")));
    // One name is left, which proves three things: a is gone after its renaming, the refused
    // renaming did not lose c, and b was deleted.
    EXPECT_EQ(reg.GetValueNames(k), QStringList{QStringLiteral("c")});
}

TEST_F(RegistryTest, UnknownLinesAreWrittenBackUnchangedAndTheFileIsCopiedFirst)
{
    // A newer type, a hand edit, a line in another coding, a section this version cannot
    // name: none of them may cost the values around them or be dropped by a rewrite.
    const QByteArray original = "; notes of the user\n"
                                "stray line before any key\n"
                                "[HKEY_CURRENT_USER\\Software\\Orlumen\\Taldrix3]\n"
                                "Handle=dword:7\n"
                                "Big=qword:12345678901\n"
                                "# kept comment\n"
                                "Half=dword:abc\r\n"
                                "Bad=sz:%zz\n"
                                "no equals sign\n"
                                "Latin=sz:caf\xE9\n"
                                "OpenFile = sz:/a b  \n"
                                "\n"
                                "[%zz]\n"
                                "Lost=dword:1\n"
                                "[an ini\n"
                                "[HKEY_CURRENT_USER\\Software\\Other]\n"
                                "X=dword:3\n";
    writeFile(original);
    const QString k = kTaldrixRegistryKey;
    Registry reg(path);
    EXPECT_EQ(reg.ReadInteger(k, QStringLiteral("Handle"), 0), 7);
    // Blanks around the equals sign and at the end of a line written by hand do not belong to the
    // name or the value.
    EXPECT_EQ(reg.ReadString(k, QStringLiteral("OpenFile"), {}), QStringLiteral("/a b"));
    EXPECT_EQ(reg.ReadInteger(QStringLiteral("Software\\Other"), QStringLiteral("X"), 0), 3);
    // Only two lines of this key can be read. The others fail for different reasons: qword is not
    // a known type, abc is no decimal number, %zz is no valid escape, one line has no equals sign,
    // and the byte E9 on its own is not valid UTF-8.
    EXPECT_EQ(reg.GetValueNames(k), (QStringList{QStringLiteral("Handle"), QStringLiteral("OpenFile")}));
    EXPECT_FALSE(reg.ValueExists(k, QStringLiteral("Big")));
    EXPECT_EQ(fileBytes(), original) << "reading must not rewrite the file";

    ASSERT_TRUE(reg.WriteInteger(k, QStringLiteral("Handle"), 8));
    const QByteArray rewritten = fileBytes();
    // Splitting at the line feed leaves the carriage return on the Half line, so its ending is
    // compared too. Handle has a new value and OpenFile loses its extra blanks, so these two
    // cannot match their old bytes and are skipped.
    for (const QByteArray& line : original.split('\n')) {
        if (line.isEmpty() || line.startsWith("Handle") || line.startsWith("OpenFile"))
            continue;
        EXPECT_TRUE(rewritten.contains(line + '\n')) << line.constData();
    }
    // Kept lines stay in their key: the unknown type is still read there by whoever knows it.
    const qsizetype ownKey = rewritten.indexOf("[HKEY_CURRENT_USER\\Software\\Orlumen\\Taldrix3]");
    const qsizetype otherKey = rewritten.indexOf("[HKEY_CURRENT_USER\\Software\\Other]");
    EXPECT_GT(rewritten.indexOf("Big=qword:12345678901"), ownKey);
    EXPECT_LT(rewritten.indexOf("Big=qword:12345678901"), otherKey);
    EXPECT_LT(rewritten.indexOf("stray line"), ownKey);
    // The value must stay behind its unreadable heading; anywhere else it would become a value of
    // some other key.
    EXPECT_GT(rewritten.indexOf("Lost=dword:1"), rewritten.indexOf("[%zz]"));

    auto bytesOf = [](const QString& name) {
        QFile f(name);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    // The copy holds the bytes from before the write, including everything the store could not
    // read.
    EXPECT_EQ(bytesOf(path + QStringLiteral(".bak")), original);

    Registry again(path);
    EXPECT_EQ(again.ReadInteger(k, QStringLiteral("Handle"), 0), 8);
    EXPECT_EQ(again.ReadString(k, QStringLiteral("OpenFile"), {}), QStringLiteral("/a b"));

    // The file is now in the form the store writes: later writes keep no further copies,
    // and deleting a value leaves the kept lines of its key.
    ASSERT_TRUE(again.DeleteValue(k, QStringLiteral("Handle")));
    ASSERT_TRUE(again.WriteString(k, QStringLiteral("OpenFile"), QStringLiteral("/c")));
    EXPECT_TRUE(fileBytes().contains("Big=qword:12345678901\n"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).filter(QStringLiteral(".bak")),
              QStringList{QStringLiteral("registry.ini.bak")});

    // A hand edit after that is copied again, beside the first copy.
    writeFile(fileBytes().replace("X=dword:3", "X = dword:4"));
    ASSERT_TRUE(again.WriteInteger(k, QStringLiteral("Handle"), 9));
    EXPECT_TRUE(bytesOf(path + QStringLiteral(".bak.1")).contains("X = dword:4\n"));
    // This object had already used the file before the edit. Reading 4 shows that its write
    // started from the file as it was then, not from the 3 it could have remembered.
    EXPECT_EQ(again.ReadInteger(QStringLiteral("Software\\Other"), QStringLiteral("X"), 0), 4);
    EXPECT_EQ(bytesOf(path + QStringLiteral(".bak")), original) << "the first copy is not replaced";
}

TEST_F(RegistryTest, RoundTripKeepsBlanksAndSpecialCharactersOfNamesAndValues)
{
    // Characters that the line format treats specially, blanks that a reader might trim
    // (also the no-break space), and text beyond Latin-1.
    const QString pool = QStringLiteral(" \t\u00A0=[];#%'\"\r\n\\ab Zż😀");
    // The fixed seed makes a failure repeatable. The numbers from the generator are the same
    // everywhere, but the distributions may map them differently in another standard library.
    std::mt19937 random(20240611);
    auto pick = [&](int upTo) { return std::uniform_int_distribution<int>(0, upTo)(random); };
    // Draws up to eight characters from the pool. The emoji takes two UTF-16 units: hitting the
    // first adds the pair and hitting the second adds nothing, so no half of it gets into a text.
    // A key part also skips the backslash, which would split the key, and is never empty.
    auto randomText = [&](bool keyPart) {
        QString out;
        for (int n = pick(8); n > 0; --n) {
            const int at = pick(int(pool.size()) - 1);
            if (pool[at].isHighSurrogate())
                out += pool.mid(at, 2);
            else if (!pool[at].isLowSurrogate() && !(keyPart && pool[at] == u'\\'))
                out += pool[at];
        }
        return keyPart && out.isEmpty() ? QStringLiteral("k") : out;
    };
    const QStringList edgeCases = {QString(), QStringLiteral(" "), QStringLiteral("  x  "),
                                   QStringLiteral("\u00A0x\u00A0"), QStringLiteral("\r\n"), QStringLiteral("a=b;c")};

    struct Written {
        QString key;
        QString name;
        RegValue value;
    };
    // The key of the map makes different spellings of one entry meet, as they do in the store,
    // while Written keeps the spelling to read it back with.
    std::map<std::pair<QString, QString>, Written> expected;  // by lower-case key and name
    Registry reg(path);
    for (int i = 0; i < 160; ++i) {
        const QString key = QStringLiteral("Software\\") + randomText(true) + u'\\' + randomText(true);
        const QString name = i < edgeCases.size() ? edgeCases[i] : randomText(false);
        RegValue v;
        switch (pick(3)) {
        case 0:
            v.type = RegDataType::String;
            // The edge cases are used backwards here, so that the empty name goes with a=b;c and,
            // at i = 5, the name a=b;c goes with index 6 - 1 - 5 = 0, the empty text. This applies
            // only when a String is drawn.
            v.text = i < edgeCases.size() ? edgeCases[edgeCases.size() - 1 - i] : randomText(false);
            break;
        case 1:
            v.type = RegDataType::ExpandString;
            v.text = randomText(false);
            break;
        case 2:
            v.type = RegDataType::Integer;
            // The generator gives 32 random bits, so the cast also produces negative numbers.
            v.integer = qint32(random());
            break;
        default:
            v.type = RegDataType::Binary;
            for (int n = pick(6); n > 0; --n)
                v.binary += char(pick(255));
        }
        ASSERT_TRUE(reg.Write(key, name, v)) << reg.ErrorString().toStdString();
        const auto id = std::make_pair(Registry::NormalizeKey(key).toLower(), name.toLower());
        // When the same entry is drawn again, try_emplace leaves the old one in place. The value
        // is then replaced by hand, because the last write is what the file must hold.
        auto [it, inserted] = expected.try_emplace(id, Written{key, name, v});
        if (!inserted)
            it->second.value = v;
    }

    Registry fresh(path);
    for (const auto& [id, w] : expected) {
        SCOPED_TRACE(QStringLiteral("%1 / %2").arg(w.key, w.name).toStdString());
        const std::optional<RegValue> back = fresh.Read(w.key, w.name);
        ASSERT_TRUE(back.has_value());
        // All four fields are compared whatever the type, so a read that filled a field of another
        // type would be noticed.
        EXPECT_EQ(back->type, w.value.type);
        EXPECT_EQ(back->text, w.value.text);
        EXPECT_EQ(back->integer, w.value.integer);
        EXPECT_EQ(back->binary, w.value.binary);
        EXPECT_TRUE(fresh.GetValueNames(w.key).contains(w.name, Qt::CaseInsensitive));
    }
    EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral(".bak"))) << "its own file parses whole";
}

TEST_F(RegistryTest, WritesOfOneProcessAreSeenByAnother)
{
    // Two objects on one path stand in for two processes. Both exist before the first write, so
    // neither can rely on what the file held when it was constructed.
    Registry first(path);
    Registry second(path);
    ASSERT_TRUE(first.WriteInteger(kTaldrixRegistryKey, QStringLiteral("Handle"), 11));
    EXPECT_EQ(second.ReadInteger(kTaldrixRegistryKey, QStringLiteral("Handle"), 0), 11);
    // A write of the second does not lose the first's value written meanwhile.
    ASSERT_TRUE(first.WriteString(kTaldrixRegistryKey, QStringLiteral("OpenFile"), QStringLiteral("/a")));
    ASSERT_TRUE(second.WriteInteger(kTaldrixRegistryKey, QStringLiteral("Handle"), 12));
    EXPECT_EQ(first.ReadString(kTaldrixRegistryKey, QStringLiteral("OpenFile"), {}), QStringLiteral("/a"));
    EXPECT_EQ(first.ReadInteger(kTaldrixRegistryKey, QStringLiteral("Handle"), 0), 12);
}

TEST_F(RegistryTest, FailedWriteKeepsTheOldFileAndSaysWhy)
{
    Registry reg(path);
    ASSERT_TRUE(reg.WriteInteger(kTaldrixRegistryKey, QStringLiteral("Handle"), 1));
    const QByteArray before = fileBytes();

    // The store in a folder that cannot hold it: the write must fail, not pretend.
    QFile blocker(dir.path() + QStringLiteral("/blocker"));
    // An ordinary file takes the place of the directory, so nothing can be created below it,
    // whatever rights the test runs with.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    Registry broken(dir.path() + QStringLiteral("/blocker/registry.ini"));
    EXPECT_FALSE(broken.WriteInteger(kTaldrixRegistryKey, QStringLiteral("Handle"), 2));
    EXPECT_FALSE(broken.ErrorString().isEmpty());

    EXPECT_EQ(fileBytes(), before);
    // Hidden files are listed too, so that a leftover temporary file is found even if its name
    // starts with a dot.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("registry")),
              QStringList{QStringLiteral("registry.ini")})
        << "no temporary file left beside the store";
}

TEST_F(RegistryTest, MoveKeyCarriesValuesAndSubkeysAndKeepsTheSourceWhenAsked)
{
    Registry reg(path);
    ASSERT_TRUE(reg.WriteString(QStringLiteral("Src"), QStringLiteral("a"), QStringLiteral("1")));
    ASSERT_TRUE(reg.WriteInteger(QStringLiteral("Src\\Sub\\Deep"), QStringLiteral("n"), 7));
    ASSERT_TRUE(reg.WriteString(QStringLiteral("Dst"), QStringLiteral("a"), QStringLiteral("old")));
    ASSERT_TRUE(reg.WriteString(QStringLiteral("Dst"), QStringLiteral("b"), QStringLiteral("kept")));

    // The last argument says whether the source is removed. Moving onto an existing key merges: a
    // is overwritten, b stays because the source has no such value, and subkeys come along.
    ASSERT_TRUE(reg.MoveKey(QStringLiteral("src"), QStringLiteral("Dst"), false));
    EXPECT_EQ(reg.ReadString(QStringLiteral("Dst"), QStringLiteral("a"), {}), QStringLiteral("1"));
    EXPECT_EQ(reg.ReadString(QStringLiteral("Dst"), QStringLiteral("b"), {}), QStringLiteral("kept"));
    EXPECT_EQ(reg.ReadInteger(QStringLiteral("Dst\\Sub\\Deep"), QStringLiteral("n"), 0), 7);
    EXPECT_TRUE(reg.KeyExists(QStringLiteral("Src\\Sub\\Deep")));

    ASSERT_TRUE(reg.MoveKey(QStringLiteral("Src"), QStringLiteral("Other\\Place"), true));
    EXPECT_FALSE(reg.KeyExists(QStringLiteral("Src")));
    EXPECT_EQ(reg.ReadInteger(QStringLiteral("Other\\Place\\Sub\\Deep"), QStringLiteral("n"), 0), 7);
    // A sibling whose name starts like the source is no part of it.
    ASSERT_TRUE(reg.WriteInteger(QStringLiteral("Other\\PlaceX"), QStringLiteral("m"), 1));
    ASSERT_TRUE(reg.MoveKey(QStringLiteral("Other\\Place"), QStringLiteral("Moved"), true));
    // A plain comparison of beginnings would also match Other\PlaceX. Only the key itself and
    // names that continue with a backslash belong to the move.
    EXPECT_TRUE(reg.KeyExists(QStringLiteral("Other\\PlaceX")));
    EXPECT_FALSE(reg.KeyExists(QStringLiteral("Moved\\X")));
}

TEST_F(RegistryTest, MoveKeyRefusesAMissingSourceAndAMoveIntoItself)
{
    Registry reg(path);
    ASSERT_TRUE(reg.WriteInteger(QStringLiteral("A\\B"), QStringLiteral("n"), 1));
    const QByteArray before = fileBytes();
    EXPECT_FALSE(reg.MoveKey(QStringLiteral("Nowhere"), QStringLiteral("X"), true));
    // The target lies inside the source, spelt in another case. Removing the source after the copy
    // would remove the copy with it, so the move is refused, as is a move onto the same key.
    EXPECT_FALSE(reg.MoveKey(QStringLiteral("A"), QStringLiteral("a\\B\\C"), true));
    EXPECT_FALSE(reg.MoveKey(QStringLiteral("A"), QStringLiteral("A"), true));
    EXPECT_EQ(fileBytes(), before);
    EXPECT_EQ(reg.ReadInteger(QStringLiteral("A\\B"), QStringLiteral("n"), 0), 1);
}

TEST_F(RegistryTest, MoveKeyWhoseWriteFailsLeavesTheSource)
{
    Registry reg(path);
    ASSERT_TRUE(reg.WriteBinary(QStringLiteral("Src"), QStringLiteral("b"), QByteArray(64, 'x')));
    const QByteArray before = fileBytes();
    // A file-size limit just above the present file: the longer target names cannot be
    // written, whoever runs the test (the owner's rights would not stop root).
    struct rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Writing past the limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored the write returns an error instead, and that is the case under test.
    const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // The target name has 36 characters against 3 for Src, so the new file would grow by 33 bytes
    // where only 8 are allowed. Only the soft limit is lowered, so it can be raised again without
    // special rights.
    small.rlim_cur = static_cast<rlim_t>(before.size() + 8);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool moved = reg.MoveKey(QStringLiteral("Src"), QStringLiteral("A much longer name of the target key"), true);
    // The limit applies to the whole process, so it is lifted before any expectation is checked
    // and before other files are written.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldSignal);
    EXPECT_FALSE(moved);
    EXPECT_FALSE(reg.ErrorString().isEmpty());
    EXPECT_EQ(fileBytes(), before);
    Registry fresh(path);
    // The fresh reader checks the file, and the next line checks that the object whose move failed
    // does not go on with the half-finished change.
    EXPECT_EQ(fresh.ReadBinary(QStringLiteral("Src"), QStringLiteral("b")), QByteArray(64, 'x'));
    EXPECT_EQ(reg.ReadBinary(QStringLiteral("Src"), QStringLiteral("b")), QByteArray(64, 'x'));
}
