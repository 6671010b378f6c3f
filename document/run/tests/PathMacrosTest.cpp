/*
 * Pins down how templates with %%NAME%% placeholders are filled in three ways: as text for
 * display, as an argument list and as a URL. Values keeps the folders, compiler and document fixed
 * and varies the file name and search text. The same values then go through each expansion,
 * because the three differ in how they treat quotes, spaces and placeholders that occur inside a
 * value.
 */
#include "document/run/PathMacros.h"

#include <gtest/gtest.h>

namespace {

// An "@" stands for a value that is not known, and its placeholders stay in the text; an empty
// string replaces them with nothing. So "man %%SEARCH%%" is unchanged for "@" but becomes "man "
// for "".
PathMacroValues Values(const QString& file, const QString& search = QStringLiteral("@"))
{
    PathMacroValues v;
    v.programFolder = QStringLiteral("/opt/taldrix/");
    v.dataFolder = QStringLiteral("/home/u/.local/share/Taldrix/");
    v.compiler = QStringLiteral("/usr/bin/php");
    v.document = QStringLiteral("/usr/share/doc/php/index.html");
    v.fileName = file;
    v.search = search;
    return v;
}

struct DisplayCase {
    const char* text;
    const char* file;
    const char* search;
    const char* expected;
};

TEST(PathMacros, DisplayTextFollowsTheTable)
{
    const DisplayCase cases[] = {
        {"%%FILE_PATH%%%%FILE_ENAME%%.exe", "/a/b.pas", "@", "/a/b.exe"},
        {"%%FILE_PATH%%%%FILE_ENAME%%.exe", "@", "@", "%%FILE_PATH%%%%FILE_ENAME%%.exe"},
        {"''%%FILE%%''", "/a/b.pas", "@", "\"/a/b.pas\""},
        {"%%FILE_SNAME%%|%%FILE_EXT%%|%%EFILE%%|%%FILE_NAME%%", "/a/b.tar.gz", "@", "b.tar.gz|.gz|b.tar|/a/b.tar.gz"},
        {"%%FILE_PATH%%|%%FILE_EXT%%", "noext", "@", "|"},
        {"man %%SEARCH%%", "/a/b", "@", "man %%SEARCH%%"},
        {"man %%SEARCH%%", "/a/b", "", "man "},
        {"%%FILE%%", "", "", ""},
        {"%%SELF_PATH%%x %%DB_PATH%%y %%COMPILER_PATH%%php", "@", "@",
         "/opt/taldrix/x /home/u/.local/share/Taldrix/y /usr/bin/php"},
        // For reading, a later placeholder is filled inside a value inserted before it.
        {"%%SEARCH%%", "/a/b", "%%FILE%%", "/a/b"},
    };
    for (const DisplayCase& c : cases)
        EXPECT_EQ(ExpandMacrosForDisplay(QString::fromUtf8(c.text), Values(QString::fromUtf8(c.file),
                                                                          QString::fromUtf8(c.search))),
                  QString::fromUtf8(c.expected))
            << c.text << " / " << c.file;
}

struct ArgsCase {
    const char* templ;
    const char* file;
    const char* search;
    QStringList expected;
};

// Whatever a file name or search text holds, it stays the text of exactly one argument.
TEST(PathMacros, ExpandArgsKeepsHostileValuesInOneArgument)
{
    // A value is not scanned again once inserted, so its spaces, quotes and placeholders stay
    // literal. A name with a leading dash gets "./" in front only where it would begin the
    // argument and could pass for an option: "-rf" becomes "./-rf", but "--in=-rf" stays.
    const ArgsCase cases[] = {
        {"-l ''%%FILE%%''", "/t/a b.php", "@", {"-l", "/t/a b.php"}},
        {"-l %%FILE%%", "/t/a b.php", "@", {"-l", "/t/a b.php"}},
        {"%%FILE%%", "/t/a''b.php", "@", {"/t/a''b.php"}},
        {"%%FILE%% %%SEARCH%%", "/t/%%SEARCH%%.php", "x y", {"/t/%%SEARCH%%.php", "x y"}},
        {"%%SEARCH%%", "/t/a", "%%FILE%%", {"%%FILE%%"}},
        {"%%FILE%%", "/t/$(rm -rf ~);`id`\"q\".php", "@", {"/t/$(rm -rf ~);`id`\"q\".php"}},
        {"%%FILE_SNAME%%", "/t/-rf", "@", {"./-rf"}},
        {"--in=%%FILE_SNAME%%", "/t/-rf", "@", {"--in=-rf"}},
        {"\"%%FILE_PATH%%out dir/%%FILE_ENAME%%.o\"", "/t/a b.c", "@", {"/t/out dir/a b.o"}},
        {"a \"\" b", "@", "@", {"a", "", "b"}},
        {"%%FILE%%", "@", "@", {"%%FILE%%"}},
        {"  ", "/t/a", "@", {}},
        {"%%%FILE%%%", "/t/a", "@", {"%/t/a%"}},
    };
    for (const ArgsCase& c : cases)
        EXPECT_EQ(ExpandArgs(QString::fromUtf8(c.templ), Values(QString::fromUtf8(c.file), QString::fromUtf8(c.search))),
                  c.expected)
            << c.templ << " / " << c.file;
}

TEST(PathMacros, UrlValuesArePercentEncoded)
{
    // Encoding works on UTF-8 bytes, so é becomes the two escapes %C3%A9, while the slash is kept.
    EXPECT_EQ(ExpandUrl(QStringLiteral("https://docs.example/?q=%%SEARCH%%"), Values(QStringLiteral("/a"), QStringLiteral("a b&c=d/é"))),
              QStringLiteral("https://docs.example/?q=a%20b%26c%3Dd/%C3%A9"));
    // A bare # would start the fragment and cut the path short.
    EXPECT_EQ(ExpandUrl(QStringLiteral("file://%%FILE%%"), Values(QStringLiteral("/t/a#b.html"))),
              QStringLiteral("file:///t/a%23b.html"));
}

}  // namespace
