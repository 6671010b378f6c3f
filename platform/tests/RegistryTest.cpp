#include "platform/Registry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class RegistryTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path = dir.path() + QStringLiteral("/registry.ini");

    QByteArray fileBytes() const
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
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
        ASSERT_TRUE(reg.WriteString(kTaldrixRegistryKey, QStringLiteral("OpenFile"), QStringLiteral("/home/ą b/x=1;[y].txt")));
        ASSERT_TRUE(reg.WriteExpandString(kTaldrixRegistryKey, QStringLiteral("Exp"), QStringLiteral("%HOME%/x")));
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

    EXPECT_EQ(reg.ReadInteger(k, QStringLiteral("s"), 42), 42);
    EXPECT_TRUE(reg.ReadBool(k, QStringLiteral("s"), true));
    EXPECT_EQ(reg.ReadString(k, QStringLiteral("i"), QStringLiteral("def")), QStringLiteral("def"));
    EXPECT_DOUBLE_EQ(reg.ReadFloat(k, QStringLiteral("b"), 1.5), 1.5);  // not 8 bytes
    EXPECT_EQ(reg.ReadInteger(k, QStringLiteral("missing"), 7), 7);
    EXPECT_EQ(reg.ReadInteger(QStringLiteral("Software\\Nothing"), QStringLiteral("i"), 8), 8);
}

TEST_F(RegistryTest, KeysAreHierarchicalAndCaseInsensitive)
{
    Registry reg(path);
    reg.WriteInteger(QStringLiteral("Software\\Orlumen\\Taldrix3"), QStringLiteral("A"), 1);
    reg.WriteInteger(QStringLiteral("HKCU\\software\\ORLUMEN\\Other"), QStringLiteral("B"), 2);
    reg.WriteInteger(QStringLiteral("HKEY_LOCAL_MACHINE\\Software\\X"), QStringLiteral("C"), 3);

    EXPECT_TRUE(reg.KeyExists(QStringLiteral("HKEY_CURRENT_USER\\Software\\Orlumen")));
    EXPECT_EQ(reg.ReadInteger(QStringLiteral("software\\orlumen\\taldrix3"), QStringLiteral("a"), 0), 1);
    QStringList subs = reg.GetKeyNames(QStringLiteral("Software\\Orlumen"));
    subs.sort();
    EXPECT_EQ(subs, (QStringList{QStringLiteral("Other"), QStringLiteral("Taldrix3")}));
    EXPECT_EQ(reg.ReadInteger(QStringLiteral("Software\\X"), QStringLiteral("C"), 0), 0) << "other root";
    EXPECT_EQ(reg.ReadInteger(QStringLiteral("HKLM\\Software\\X"), QStringLiteral("C"), 0), 3);

    ASSERT_TRUE(reg.DeleteKey(QStringLiteral("Software\\Orlumen")));
    EXPECT_FALSE(reg.KeyExists(QStringLiteral("Software\\Orlumen\\Taldrix3")));
    EXPECT_TRUE(reg.KeyExists(QStringLiteral("Software")));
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
    EXPECT_EQ(reg.GetValueNames(k), QStringList{QStringLiteral("c")});
}

TEST_F(RegistryTest, DamagedFileReadsEmptyAndSurvivesUntilAWrite)
{
    const QByteArray junk = "this is not\n[an ini\nfile at all\x01";
    writeFile(junk);
    Registry reg(path);
    EXPECT_FALSE(reg.KeyExists(kTaldrixRegistryKey));
    EXPECT_TRUE(reg.ReadBool(kTaldrixRegistryKey, QStringLiteral("OnlyOneInstance"), true));
    EXPECT_EQ(fileBytes(), junk) << "reading must not rewrite the file";

    ASSERT_TRUE(reg.WriteInteger(kTaldrixRegistryKey, QStringLiteral("Handle"), 5));
    Registry again(path);
    EXPECT_EQ(again.ReadInteger(kTaldrixRegistryKey, QStringLiteral("Handle"), 0), 5);

    for (const QByteArray& bad : {QByteArray("x=sz:no section\n"), QByteArray("[K]\nv=unknown:1\n"),
                                  QByteArray("[K]\nv=dword:abc\n"), QByteArray("[K]\nv=sz:%zz\n")}) {
        writeFile(bad);
        Registry r(path);
        EXPECT_TRUE(r.GetValueNames(QStringLiteral("K")).isEmpty()) << bad.constData();
    }
}

TEST_F(RegistryTest, WritesOfOneProcessAreSeenByAnother)
{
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
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    Registry broken(dir.path() + QStringLiteral("/blocker/registry.ini"));
    EXPECT_FALSE(broken.WriteInteger(kTaldrixRegistryKey, QStringLiteral("Handle"), 2));
    EXPECT_FALSE(broken.ErrorString().isEmpty());

    EXPECT_EQ(fileBytes(), before);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("registry")),
              QStringList{QStringLiteral("registry.ini")})
        << "no temporary file left beside the store";
}
