/*
 * Checks that the version the program states is the one read from its executable, and that a file
 * without a usable version record gives all zeros. The record is looked for in the file's bytes,
 * so small temporary files are enough for the broken cases.
 */
#include "app/FileVersion.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString fileWith(QTemporaryDir& dir, const char* name, const QByteArray& bytes)
{
    const QString path = dir.filePath(QString::fromLatin1(name));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}

}  // namespace

TEST(Version, ProgramAndItsExecutableAgree)
{
    const TFileVersion v = ProgramVersion();
    EXPECT_EQ(v.Major, 3);
    EXPECT_EQ(v.Minor, 0);
    EXPECT_EQ(GetFileVersionNumbers(QStringLiteral(TALDRIX_EXE)), v);
    EXPECT_EQ(VersionText(true), QStringLiteral("3.0"));
    // Release and build are taken from v, so only major and minor are fixed here.
    EXPECT_EQ(VersionText(false, QStringLiteral(TALDRIX_EXE)), QStringLiteral("3.0.%1.%2").arg(v.Release).arg(v.Build));
}

// Each number may be at most 65535, so 65536 spoils its whole record. "cut" lacks the fourth
// number and the closing semicolon. In "second" the search goes on past "9;" to the next tag.
TEST(Version, FilesWithoutAValidRecordHaveNone)
{
    QTemporaryDir dir;
    const QByteArray tag = QByteArray("TaldrixFile") + "Version=";
    struct Case {
        const char* name;
        QByteArray bytes;
        QString shortText;
        QString longText;
    } cases[] = {
        {"plain", "no record here", QStringLiteral("0.0"), QStringLiteral("0.0.0.0")},
        {"empty", "", QStringLiteral("0.0"), QStringLiteral("0.0.0.0")},
        {"toolarge", "x" + tag + "1.65536.0.0;", QStringLiteral("0.0"), QStringLiteral("0.0.0.0")},
        {"cut", tag + "1.2.3", QStringLiteral("0.0"), QStringLiteral("0.0.0.0")},
        // A broken record before a good one: the good one counts.
        {"second", tag + "9;" + tag + "65535.2.3.4;", QStringLiteral("65535.2"), QStringLiteral("65535.2.3.4")},
    };
    for (const Case& c : cases) {
        const QString path = fileWith(dir, c.name, c.bytes);
        EXPECT_EQ(VersionText(true, path), c.shortText) << c.name;
        EXPECT_EQ(VersionText(false, path), c.longText) << c.name;
    }
    EXPECT_EQ(GetFileVersionNumbers(dir.filePath(QStringLiteral("missing"))), TFileVersion{});
    EXPECT_EQ(GetFileVersionNumbers(dir.path()), TFileVersion{}) << "a folder";
}
