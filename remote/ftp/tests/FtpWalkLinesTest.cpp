#include "remote/ftp/FtpWalkLines.h"

#include <gtest/gtest.h>

namespace {

// Usable entries are visited, names that could leave the folder or split a command are
// refused by name, and lines naming nothing (or the folder itself) pass quietly.
TEST(FtpWalkLines, EntriesRefusedNamesAndNonEntries)
{
    const struct {
        QString line;
        FtpWalkLine::Kind kind;
        QString name;
    } rows[] = {
        {QStringLiteral("type=file;size=5; ok.txt"), FtpWalkLine::Entry, QStringLiteral("ok.txt")},
        {QStringLiteral("drwxr-xr-x 2 o g 4096 Jan 15 2023 .git"), FtpWalkLine::Entry, QStringLiteral(".git")},
        {QStringLiteral("01-15-24  03:45PM       <DIR>          My Folder"), FtpWalkLine::Entry, QStringLiteral("My Folder")},
        {QStringLiteral("total 12"), FtpWalkLine::Skip, {}},
        {QString(), FtpWalkLine::Skip, {}},
        {QStringLiteral("type=cdir;modify=20240102030405; ."), FtpWalkLine::Skip, {}},
        {QStringLiteral("drwxr-xr-x 2 o g 4096 Jan 15 2023 .."), FtpWalkLine::Skip, {}},
        {QStringLiteral("-rw-r--r-- 1 o g 12 Jan 15 2023 ../x"), FtpWalkLine::Refused, QStringLiteral("../x")},
        {QStringLiteral("-rw-r--r-- 1 o g 12 Jan 15 2023 a/b"), FtpWalkLine::Refused, QStringLiteral("a/b")},
        {QStringLiteral("-rw-r--r-- 1 o g 12 Jan 15 2023 /etc/x"), FtpWalkLine::Refused, QStringLiteral("/etc/x")},
        {QStringLiteral("01-15-24  03:45PM                12 ..\\evil"), FtpWalkLine::Refused, QStringLiteral("..\\evil")},
        {QStringLiteral("type=file;size=5; bell\x07name"), FtpWalkLine::Refused, QStringLiteral("bell\x07name")},
        {QStringLiteral("type=file;size=5; cr\rDELE x"), FtpWalkLine::Refused, QStringLiteral("cr\rDELE x")},
    };
    for (const auto& row : rows) {
        const FtpWalkLine read = ReadWalkLine(row.line);
        EXPECT_EQ(read.kind, row.kind) << row.line.toStdString();
        EXPECT_EQ(row.kind == FtpWalkLine::Entry ? read.info.name : read.refusedName, row.name) << row.line.toStdString();
    }
}

TEST(FtpWalkLines, OrderIsCaselessLastFirst)
{
    EXPECT_EQ(WalkOrder({QStringLiteral("b"), QStringLiteral("A"), QStringLiteral("c"), QStringLiteral("B2")}),
              (QStringList{QStringLiteral("c"), QStringLiteral("B2"), QStringLiteral("b"), QStringLiteral("A")}));
}

TEST(FtpWalkLines, ControlCharactersShowAsCodes)
{
    EXPECT_EQ(PrintableRemoteName(QStringLiteral("a\r\nb\x1b[2J") + QChar(0x85)), QStringLiteral("a\\x0D\\x0Ab\\x1B[2J\\x85"));
    EXPECT_EQ(PrintableRemoteName(QStringLiteral("zażółć <b>")), QStringLiteral("zażółć <b>"));
}

}  // namespace
