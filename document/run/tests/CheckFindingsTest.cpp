#include "document/run/CheckFindings.h"

#include "document/run/tests/RunTestSupport.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The fields are the checked copy's path, the document's name and its line count. The document's
// path holds a blank, so a replaced name must survive one, and the count of 20 is the limit the
// expected numbers below are lowered to.
const TCheckOutputContext kContext{QStringLiteral("/tmp/t/check-Ab12Cd.php"), QStringLiteral("/home/ula/my site/index.php"),
                                   20};

TEST(XParserOutputLine, FindingsOfTheTwoCheckers)
{
    struct Case {
        const char* line;
        const char* message;  // null: no finding
        // Compared as text, so leading zeros count: "007" in the output must come out as "7".
        const char* number;
    };
    const Case cases[] = {
        // the HTML checker: the number behind "line ", lowered to the last line
        {"line 12 column 3 - Warning: missing </p>", "line 12 column 3 - Warning: missing </p>", "12"},
        {"line 400 column 1 - Error: <x> is not recognized!", "line 400 column 1 - Error: <x> is not recognized!", "20"},
        {"line 99999999999999999999999 column 1 - x", "line 99999999999999999999999 column 1 - x", "20"},
        {"line 0 column 1 - Warning: x", "line 0 column 1 - Warning: x", "1"},
        {"line x column 1", nullptr, nullptr},
        {"line ", nullptr, nullptr},
        {"Line 3 column 1 - Warning: x", nullptr, nullptr},
        {"Info: Document content looks like HTML5", nullptr, nullptr},
        {"Tidy found 3 warnings and 0 errors!", nullptr, nullptr},
        // the PHP lint about the copy: the document's name, the number lowered
        {"PHP Parse error:  syntax error, unexpected token \"echo\" in /tmp/t/check-Ab12Cd.php on line 7",
         "PHP Parse error:  syntax error, unexpected token \"echo\" in /home/ula/my site/index.php on line 7", "7"},
        {"Parse error: syntax error in /tmp/t/check-Ab12Cd.php on line 250",
         "Parse error: syntax error in /home/ula/my site/index.php on line 250", "20"},
        {"PHP Warning:  Unexpected character in input: '\\' in /tmp/t/check-Ab12Cd.php on line 007",
         "PHP Warning:  Unexpected character in input: '\\' in /home/ula/my site/index.php on line 007", "7"},
        // the words of the place inside the message itself do not move it
        {"Fatal error: Cannot use \"x\" in on line mode in /tmp/t/check-Ab12Cd.php on line 2",
         "Fatal error: Cannot use \"x\" in on line mode in /home/ula/my site/index.php on line 2", "2"},
        // another file keeps its name and its number, also past this document's end
        {"Warning: include(a.php): failed in /srv/lib/a.php on line 300",
         "Warning: include(a.php): failed in /srv/lib/a.php on line 300", "300"},
        // only the exact copy is the document
        {"PHP Parse error:  x in /tmp/t/CHECK-Ab12Cd.php on line 3", "PHP Parse error:  x in /tmp/t/CHECK-Ab12Cd.php on line 3",
         "3"},
        {"PHP Parse error:  x in /tmp/t/check-Ab12Cd.php.old on line 3",
         "PHP Parse error:  x in /tmp/t/check-Ab12Cd.php.old on line 3", "3"},
        // no number, no finding; other forms are not findings
        {"PHP Parse error:  x in /tmp/t/check-Ab12Cd.php", nullptr, nullptr},
        {"PHP Parse error:  x in /tmp/t/check-Ab12Cd.php on line ", nullptr, nullptr},
        {"PHP Fatal error:  x in /tmp/t/check-Ab12Cd.php on line 2", nullptr, nullptr},
        {"Errors parsing /tmp/t/check-Ab12Cd.php", nullptr, nullptr},
        {"No syntax errors detected in /tmp/t/check-Ab12Cd.php", nullptr, nullptr},
        {"", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        const auto finding = ParseCheckOutputLine(QString::fromUtf8(c.line), kContext);
        if (!c.message) {
            EXPECT_FALSE(finding.has_value()) << c.line;
            continue;
        }
        // ASSERT rather than EXPECT, because the lines below dereference the optional; a missing
        // finding ends the test here and the cases after it do not run.
        ASSERT_TRUE(finding.has_value()) << c.line;
        EXPECT_EQ(finding->message, QString::fromUtf8(c.message)) << c.line;
        EXPECT_EQ(finding->line, QString::fromUtf8(c.number)) << c.line;
    }
}

TEST(XParserOutputLine, XmlAndPascalMessagesGiveTheirLine)
{
    EXPECT_EQ(XmlCheckFinding(QStringLiteral("Opening and ending tag mismatch: a line 1 and b\r\nLine: 3\r\n</b>"), 10),
              (TCheckFinding{QStringLiteral("Opening and ending tag mismatch: a line 1 and b Line: 3 </b>"), "3"}));
    EXPECT_EQ(XmlCheckFinding(QStringLiteral("x\r\nLine: 30\r\n"), 10).line, QStringLiteral("10"));
    // "Line:" in the reason or in the quoted source is not the number
    EXPECT_EQ(XmlCheckFinding(QStringLiteral("tag Line:x\r\nLine: 4\r\n<Line: 9>"), 10).line, QStringLiteral("4"));
    EXPECT_EQ(XmlCheckFinding(QStringLiteral("no place"), 10).line, QStringLiteral("1"));

    struct Case {
        const char* message;
        const char* line;
    };
    const Case pascal[] = {
        {"Error in unit 'main' on line 3 : Unknown identifier 'x'", "3"},
        {"Error in unit 'C:\\a\\u.pas' on line 5 : ';' expected", "5"},
        {"Error in unit 'main' on line 900 : x", "40"},
        {"Unknown identifier 'x'", "1"},
        {"Error on line x : y", "1"},
    };
    for (const Case& c : pascal)
        EXPECT_EQ(PascalCheckFinding(QString::fromUtf8(c.message), 40).line, QString::fromUtf8(c.line)) << c.message;
}

TEST(XParserOutputLine, OnlyAnExistingPhpInterpreterLints)
{
    QTemporaryDir dir;
    // Version digits, a dot and an upper-case name with .EXE are all accepted as spellings of the
    // interpreter.
    for (const char* name : {"php", "php8.2", "PHP.EXE", "php7"})
        WriteFile(dir.filePath(QString::fromLatin1(name)), "", true);
    WriteFile(dir.filePath(QStringLiteral("phpize")), "", true);
    for (const char* name : {"php", "php8.2", "PHP.EXE", "php7"})
        EXPECT_TRUE(IsPhpInterpreter(dir.filePath(QString::fromLatin1(name)))) << name;
    // Each path fails for a different reason: phpize only begins like the interpreter, php8 has a
    // fitting name but was not written above, dir.path() is a folder, cat is another program, and
    // the last path is empty.
    for (const QString& path : {dir.filePath(QStringLiteral("phpize")), dir.filePath(QStringLiteral("php8")), dir.path(),
                                QStringLiteral("/bin/cat"), QString()})
        EXPECT_FALSE(IsPhpInterpreter(path)) << path.toStdString();
}

}  // namespace
