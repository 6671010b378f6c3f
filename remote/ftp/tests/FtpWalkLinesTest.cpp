/*
 * Feeds literal listing lines in Unix, DOS and machine-readable form to the helpers behind a
 * folder walk, and compares the results with tables of expected values. The first tests cover
 * which lines become entries, the visiting order and how names are printed. The last follows link
 * detection through its stages: ParseListLine fills a TftpInfo, NeedsLinkCheck says whether that
 * was enough, LinkNames collects names from a long listing, and IsWalkLink combines those names
 * with the ids of folders already entered.
 */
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
        // The entry's name for Entry, the rejected name for Refused, empty for Skip.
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
        // Skip rows take the refusedName branch too, so they also check that a line passed over
        // quietly leaves no refused name behind.
        EXPECT_EQ(row.kind == FtpWalkLine::Entry ? read.info.name : read.refusedName, row.name) << row.line.toStdString();
    }
}

// Sorted without regard to case the names run A, b, B2, c, and the result is that order reversed.
// A case-sensitive sort would put B2 before b and give c, b, B2, A instead.
TEST(FtpWalkLines, OrderIsCaselessLastFirst)
{
    EXPECT_EQ(WalkOrder({QStringLiteral("b"), QStringLiteral("A"), QStringLiteral("c"), QStringLiteral("B2")}),
              (QStringList{QStringLiteral("c"), QStringLiteral("B2"), QStringLiteral("b"), QStringLiteral("A")}));
}

// Carriage return, line feed, escape and the C1 control 0x85 each turn into a backslash, "x" and
// two uppercase hex digits. Accented letters and angle brackets must come through unchanged.
TEST(FtpWalkLines, ControlCharactersShowAsCodes)
{
    EXPECT_EQ(PrintableRemoteName(QStringLiteral("a\r\nb\x1b[2J") + QChar(0x85)), QStringLiteral("a\\x0D\\x0Ab\\x1B[2J\\x85"));
    EXPECT_EQ(PrintableRemoteName(QStringLiteral("zażółć <b>")), QStringLiteral("zażółć <b>"));
}

// What each listing form tells of links: a long listing always, a machine-readable one only
// through an "OS.unix=slink" type or a mode with the file type; then whether a second, long
// listing is needed and what a walk takes for a link.
TEST(RemoteLinksListing, EachFormTellsLinksAsFarAsItCan)
{
    const struct {
        QString line;
        bool isdir;
        bool islink;
        // False means the line cannot tell, so islink being false is then no proof of a plain file
        // or folder.
        bool known;
        // Expected only for machine-readable folders whose link state is unknown; the plain file
        // and the DOS folder are unknown too, yet ask for no second listing. In the mode rows,
        // octal 0120777 carries the link file type and 040755 the folder type, while 0755 has
        // permission bits alone and settles nothing.
        bool needsLongListing;
    } rows[] = {
        {QStringLiteral("lrwxrwxrwx 1 o g 9 Jan 15 2023 shared -> ../shared"), false, true, true, false},
        {QStringLiteral("drwxr-xr-x 2 o g 4096 Jan 15 2023 real"), true, false, true, false},
        {QStringLiteral("type=OS.unix=slink:/srv/shared;modify=20230115000000; shared"), false, true, true, false},
        {QStringLiteral("type=OS.unix=symlink;modify=20230115000000; shared"), false, true, true, false},
        {QStringLiteral("type=dir;unix.mode=0120777;unique=8g1; shared"), true, true, true, false},
        {QStringLiteral("type=dir;unix.mode=040755;unique=8g1; real"), true, false, true, false},
        {QStringLiteral("type=dir;unix.mode=0755;unique=8g1; unclear"), true, false, false, true},
        {QStringLiteral("type=dir;unique=8g1; unclear"), true, false, false, true},
        {QStringLiteral("type=file;size=3; plain.txt"), false, false, false, false},
        {QStringLiteral("01-15-24  03:45PM       <DIR>          dos"), true, false, false, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.line.toStdString());
        TftpInfo entry;
        // Stops the test at the first line that does not parse, since the fields checked below
        // would mean nothing.
        ASSERT_TRUE(ParseListLine(row.line, entry));
        EXPECT_EQ(entry.isdir, row.isdir);
        EXPECT_EQ(entry.islink, row.islink);
        EXPECT_EQ(entry.linkKnown, row.known);
        EXPECT_EQ(NeedsLinkCheck({row.line}), row.needsLongListing);
    }
    TftpInfo facts;
    ASSERT_TRUE(ParseListLine(QStringLiteral("type=dir;unique=801G2a; x"), facts));
    // The id keeps its mixed case, as folders are told apart by comparing it.
    EXPECT_EQ(facts.unique, QStringLiteral("801G2a"));

    const QSet<QString> links = LinkNames({QStringLiteral("lrwxrwxrwx 1 o g 1 Jan 15 2023 here -> ."),
                                           QStringLiteral("drwxr-xr-x 2 o g 4096 Jan 15 2023 real"),
                                           QStringLiteral("-rw-r--r-- 1 o g 5 Jan 15 2023 a.txt")});
    // The name ends before the " -> " arrow, so the link's target is not part of it.
    EXPECT_EQ(links, QSet<QString>{QStringLiteral("here")});
    TftpInfo here;
    // This line says only "dir", so the name found in the long listing is what marks it as a link.
    ASSERT_TRUE(ParseListLine(QStringLiteral("type=dir;unique=u1; here"), here));
    TftpInfo real;
    ASSERT_TRUE(ParseListLine(QStringLiteral("type=dir;unique=u2; real"), real));
    EXPECT_TRUE(IsWalkLink(here, links, {}));
    // Neither test matches: "real" is not among the link names, and its id u2 differs from the
    // entered u1.
    EXPECT_FALSE(IsWalkLink(real, links, {QStringLiteral("u1")}));
    // Where nothing names it a link, a folder entered once is not entered again.
    EXPECT_TRUE(IsWalkLink(real, {}, {QStringLiteral("u2")}));
}

}  // namespace
