#include "remote/ftp/FtpListing.h"

#include <gtest/gtest.h>

#include <QTimeZone>

namespace {

const QDate kToday(2024, 6, 15);

QDateTime Local(const char* text) { return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODateWithMs); }
QDateTime Utc(const char* text)
{
    QDateTime dt = QDateTime::fromString(QString::fromLatin1(text), Qt::ISODateWithMs);
    dt.setTimeSpec(Qt::UTC);
    return dt;
}

struct Row {
    const char* line;
    bool entry;
    const char* name = "";
    bool isdir = false;
    std::optional<qint64> size = std::nullopt;
    QDateTime dt = {};
    // Where the result differs from reading the line field by field as the old client did.
    const char* changed = "";
};

std::ostream& operator<<(std::ostream& os, const Row& row) { return os << '"' << row.line << '"'; }

const Row kRows[] = {
    // Unix long listing
    {"drwxr-xr-x 2 owner group 4096 Jan 15 2023 two words", true, "two words", true, 4096, Local("2023-01-15T00:00:00")},
    {"-rw-r--r-- 1 owner group 12 Jan 15 2023", false},
    {"", false},
    {"total 16", false},
    {"-rw-r--r-- 1 o g 12 Jul 01 10:30 next-month", true, "next-month", false, 12, Local("2023-07-01T10:30:00")},
    {"-rw-r--r-- 1 o g 12 Jun 01 10:30 this-month", true, "this-month", false, 12, Local("2024-06-01T10:30:00")},
    {"-rw-r--r-- 1 o g 1 Jan 01 2020 .profile", true, ".profile", false, 1, Local("2020-01-01T00:00:00")},
    {"-rw-r--r-- 1 \"john doe\" staff 5 Jan 15 2023 quoted-owner", true, "quoted-owner", false, 5, Local("2023-01-15T00:00:00")},
    {"-rw-r--r-- 1 o g 5 Feb 30 2023 no-such-day", true, "no-such-day", false, 5, {}},
    {"-rw-r--r-- 1 o g 5 Jan 15 2023 crlf\r", true, "crlf", false, 5, Local("2023-01-15T00:00:00")},
    {"drwxr-xr-x 2 o g 4096 Jan 15 2023 two  blanks", true, "two  blanks", true, 4096, Local("2023-01-15T00:00:00"),
     "blanks inside the name kept, not rebuilt as one"},
    {"-rw-r--r-- 1 o g 5 Jan 15 2023  leading blank", true, "leading blank", false, 5, Local("2023-01-15T00:00:00")},
    {"lrwxrwxrwx 1 o g 7 Jan 15 2023 latest -> releases/v2", true, "latest", false, 7, Local("2023-01-15T00:00:00"),
     "the link's target is not part of its name"},
    {"-rw-r--r-- 1 o g 3221225472 Jan 15 2023 big.iso", true, "big.iso", false, 3221225472LL, Local("2023-01-15T00:00:00"),
     "sizes past 2 GiB kept, not 0"},
    {"-rw-r--r-- 1 o g 12k Jan 15 2023 odd-size", true, "odd-size", false, std::nullopt, Local("2023-01-15T00:00:00"),
     "a size that is no number is absent, not 0"},
    {"-rw-r--r-- 1 o g 5 Jan 15 2023 x=1;y", true, "x=1;y", false, 5, Local("2023-01-15T00:00:00"),
     "\"=\" and \";\" in a name do not make the line a facts line"},
    {"-rw-r--r-- 1 o g 12 Jan 15 2023 ../x", false, "", false, std::nullopt, {}, "a name leaving the folder is no entry"},
    {"-rw-r--r-- 1 o g 12 Jan 15 2023 a/b", false, "", false, std::nullopt, {}, "a name with a separator is no entry"},
    {"-rw-r--r-- 1 o g 12 Jan 15 2023 bad\x01name", false, "", false, std::nullopt, {},
     "a control character in a name makes it no entry, not a blank"},
    {"-rw-r--r-- 1 o g 12 Jan 15 2023 bad\x1b[31mred", false, "", false, std::nullopt, {}, "escape sequences refused"},
    // machine-readable facts
    {"type=dir;modify=20240102030405; docs", true, "docs", true, std::nullopt, Utc("2024-01-02T03:04:05")},
    {"Type=File;Size=5;UNIX.mode=0644;unix.owner=ala;unix.group=staff; f", true, "f", false, 5, {}},
    {"type=cdir;modify=20240102030405; .", false, "", false, std::nullopt, {}, "the folder itself is no entry"},
    {"type=pdir;modify=20240102030405; ..", false, "", false, std::nullopt, {}, "the parent is no entry"},
    {"type=file;size=12;", false},
    {"type=file;modify=20240102; day-only", true, "day-only", false, std::nullopt, Utc("2024-01-02T00:00:00")},
    {"type=file;modify=20240102030405.678;size=1; fraction", true, "fraction", false, 1, Utc("2024-01-02T03:04:05.678"),
     "a fraction of a second keeps the time"},
    {"type=file;size=3221225472; big", true, "big", false, 3221225472LL, {}, "sizes past 2 GiB kept"},
    {"type=file;size=1; a;b=c", true, "a;b=c", false, 1, {}, "the name is all after the facts' blank"},
    {"type=file;size=1;  two", true, " two", false, 1, {}, "blanks of the name kept"},
    {"type=file; ../x", false, "", false, std::nullopt, {}, "a name leaving the folder is no entry"},
    {"type=file;size=1;name-without-blank", true, "name-without-blank", false, 1, {}},
    // DOS layout
    {"01-15-24  03:45PM       <DIR>          My Folder", true, "My Folder", true, std::nullopt, Local("2024-01-15T15:45:00"),
     "the DOS layout is read, not skipped"},
    {"12-31-1999  11:59AM              1234 report.txt", true, "report.txt", false, 1234, Local("1999-12-31T11:59:00"),
     "the DOS layout is read, not skipped"},
    {"12-01-99  12:05AM                 0 midnight", true, "midnight", false, 0, Local("1999-12-01T00:05:00")},
    {"01-15-24  03:45PM       <DIR>", false},
};

class FtpListing : public ::testing::TestWithParam<Row> {};

TEST_P(FtpListing, ParsesLine)
{
    const Row& row = GetParam();
    TftpInfo entry;
    entry.name = QStringLiteral("stale");
    ASSERT_EQ(ParseListLine(QString::fromUtf8(row.line), entry, kToday), row.entry) << row.changed;
    if (!row.entry)
        return;
    EXPECT_EQ(entry.name, QString::fromUtf8(row.name)) << row.changed;
    EXPECT_EQ(entry.isdir, row.isdir);
    EXPECT_EQ(entry.size, row.size) << row.changed;
    EXPECT_EQ(entry.dt, row.dt) << qPrintable(entry.dt.toString(Qt::ISODateWithMs)) << " " << row.changed;
    if (row.dt.isValid())
        EXPECT_EQ(entry.dt.timeSpec(), row.dt.timeSpec());
}

INSTANTIATE_TEST_SUITE_P(Lines, FtpListing, ::testing::ValuesIn(kRows), [](const ::testing::TestParamInfo<Row>& info) { return "row" + std::to_string(info.index); });

TEST(FtpListingFields, ColumnsAndFactsFillEveryField)
{
    TftpInfo entry;
    ASSERT_TRUE(ParseListLine(QStringLiteral("drwxr-x--- 3 ala staff 4096 Mar 7 2021 src"), entry, kToday));
    EXPECT_EQ(entry.permission, QStringLiteral("drwxr-x---"));
    EXPECT_EQ(entry.owner, QStringLiteral("ala"));
    EXPECT_EQ(entry.group, QStringLiteral("staff"));
    EXPECT_EQ(entry.month, QStringLiteral("Mar"));
    EXPECT_EQ(entry.day, QStringLiteral("7"));
    EXPECT_EQ(entry.timeoryear, QStringLiteral("2021"));

    ASSERT_TRUE(ParseListLine(QStringLiteral("type=file;UNIX.mode=0644;unix.owner=ala;unix.group=staff;modify=20240102030405; f"), entry, kToday));
    EXPECT_EQ(entry.permission, QStringLiteral("0644"));
    EXPECT_EQ(entry.owner, QStringLiteral("ala"));
    EXPECT_EQ(entry.group, QStringLiteral("staff"));
    EXPECT_EQ(entry.timeoryear, QStringLiteral("2024"));
    EXPECT_EQ(entry.month, QStringLiteral("01"));
    EXPECT_EQ(entry.day, QStringLiteral("02"));
}

TEST(FtpListingFields, RecentEntriesInJanuaryBelongToLastYearFromDecember)
{
    TftpInfo entry;
    ASSERT_TRUE(ParseListLine(QStringLiteral("-rw-r--r-- 1 o g 1 Dec 31 23:59 x"), entry, QDate(2025, 1, 2)));
    EXPECT_EQ(entry.dt, QDateTime(QDate(2024, 12, 31), QTime(23, 59)));
}

TEST(FtpListingFields, MonthNumbers)
{
    const std::pair<const char*, const char*> rows[] = {
        {"Jan", "01"}, {"DEC", "12"}, {"sep", "09"}, {"05", "05"}, {"Sty", "sty"}, {"", ""},
    };
    for (const auto& [text, number] : rows)
        EXPECT_EQ(MonthNumber(QString::fromUtf8(text)), QString::fromUtf8(number)) << text;
}

TEST(FtpListingFields, FoldersComeFirstThenNamesWithoutCaseOfAToZ)
{
    auto item = [](const char* name, bool dir) {
        TftpInfo e;
        e.name = QString::fromUtf8(name);
        e.isdir = dir;
        return e;
    };
    std::vector<TftpInfo> items = {item("b.txt", false), item("z", true), item("Żółw", false), item("A", true), item("a.txt", false),
                                   item("B.txt", false)};
    std::stable_sort(items.begin(), items.end(), [](const TftpInfo& a, const TftpInfo& b) { return CompareRemoteItems(a, b) < 0; });
    QStringList names;
    for (const TftpInfo& e : items)
        names << e.name;
    EXPECT_EQ(names, QStringList({"A", "z", "a.txt", "b.txt", "B.txt", "Żółw"}));
    EXPECT_EQ(CompareRemoteItems(item("Abc", false), item("aBC", false)), 0);
}

}  // namespace
