#include "remote/ftp/FtpNames.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

TEST(FtpNames, SafeRemoteNames)
{
    const std::pair<QString, bool> rows[] = {
        {QStringLiteral("a.txt"), true},
        {QStringLiteral("a#b%c ?"), true},
        {QStringLiteral(" two  blanks "), true},
        {QStringLiteral(".profile"), true},
        {QStringLiteral("..."), true},
        {QStringLiteral("Zażółć"), true},
        {QString(), false},
        {QStringLiteral("."), false},
        {QStringLiteral(".."), false},
        {QStringLiteral("../x"), false},
        {QStringLiteral("a/b"), false},
        {QStringLiteral("/"), false},
        {QStringLiteral("a\\b"), false},
        {QStringLiteral("x\r\nDELE y"), false},
        {QStringLiteral("tab\there"), false},
        {QString(QChar(0)) + QStringLiteral("x"), false},
        {QStringLiteral("del\x7f"), false},
        {QStringLiteral("c1") + QChar(0x85), false},
    };
    for (const auto& [name, safe] : rows)
        EXPECT_EQ(IsSafeRemoteName(name), safe) << name.toStdString();

    EXPECT_TRUE(IsSafeRemotePath(QStringLiteral("/a b/..")));
    EXPECT_TRUE(IsSafeRemotePath(QStringLiteral("..")));
    EXPECT_FALSE(IsSafeRemotePath(QString()));
    EXPECT_FALSE(IsSafeRemotePath(QStringLiteral("a\nCWD /")));
}

TEST(FtpNames, LocalJoinsStayInTheirFolder)
{
    QTemporaryDir dir;
    QTemporaryDir outside;
    ASSERT_TRUE(dir.isValid() && outside.isValid());
    const QString folder = dir.path();
    EXPECT_EQ(JoinLocalName(folder, QStringLiteral("a#b%c ?")), folder + QStringLiteral("/a#b%c ?"));
    EXPECT_FALSE(JoinLocalName(folder, QStringLiteral("../x")));
    EXPECT_FALSE(JoinLocalName(folder, QStringLiteral("/etc/passwd")));
    EXPECT_FALSE(JoinLocalName(folder, QStringLiteral("..")));

    // A link inside the folder that points out of it, one that points inside, and one that dangles.
    ASSERT_TRUE(QFile::link(outside.filePath(QStringLiteral("target")), dir.filePath(QStringLiteral("out"))));
    QFile(outside.filePath(QStringLiteral("target"))).open(QIODevice::WriteOnly);
    QFile(dir.filePath(QStringLiteral("real"))).open(QIODevice::WriteOnly);
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("real")), dir.filePath(QStringLiteral("in"))));
    ASSERT_TRUE(QFile::link(outside.filePath(QStringLiteral("missing")), dir.filePath(QStringLiteral("dangling"))));
    EXPECT_FALSE(JoinLocalName(folder, QStringLiteral("out")));
    EXPECT_FALSE(JoinLocalName(folder, QStringLiteral("dangling")));
    EXPECT_EQ(JoinLocalName(folder, QStringLiteral("in")), dir.filePath(QStringLiteral("in")));
}

TEST(FtpNames, FolderChanges)
{
    const std::tuple<const char*, const char*, const char*> rows[] = {
        {"/", "..", "/"},
        {"/a/b", "..", "/a"},
        {"/a/b", "c", "/a/b/c"},
        {"/a/b", "../c/./d", "/a/c/d"},
        {"/a/b", "/x/y/", "/x/y"},
        {"/a", "/", "/"},
        {"/a", "c d", "/a/c d"},
    };
    for (const auto& [current, path, expected] : rows)
        EXPECT_EQ(ResolveRemoteFolder(QString::fromUtf8(current), QString::fromUtf8(path)), QString::fromUtf8(expected))
            << current << " + " << path;
}

TEST(FtpNames, RequestPathsAreEncodedAndAbsolute)
{
    const std::tuple<const char*, const char*, const char*> rows[] = {
        {"/", "", "/%2F"},
        {"/", "f", "/%2Ff"},
        {"/a b/c", "", "/%2Fa%20b/c/"},
        {"/pub", "a#b%c ?", "/%2Fpub/a%23b%25c%20%3F"},
        {"/pub", "x;type=a", "/%2Fpub/x%3Btype%3Da"},
        {"/zażółć", "ł", "/%2Fza%C5%BC%C3%B3%C5%82%C4%87/%C5%82"},
        {"", "f", "/f"},
        {"rel/dir", "f", "/rel/dir/f"},
    };
    for (const auto& [folder, name, expected] : rows)
        EXPECT_EQ(FtpRequestPath(QString::fromUtf8(folder), QString::fromUtf8(name)), QByteArray(expected)) << folder << " " << name;
}

}  // namespace
