// The result patterns of a compiler variant against single output lines.

#include "app/results/CompilerPatterns.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* patterns;
    const char* line;
    QList<CompilerResultRow> rows;
};

CompilerResultRow R(const char* file, const char* line, const char* message)
{
    return {QString::fromUtf8(file), QString::fromUtf8(line), QString::fromUtf8(message)};
}

TEST(CompilerAnalysis, PatternTable)
{
    const QString phpLine = QStringLiteral(
        "PHP Parse error:  syntax error, unexpected end of file in /home/ala/sklep/a.php on line 3");
    const Case cases[] = {
        // A drive letter's colon is not the end of the file name.
        {"%file%:%line%: %desc%", "C:\\w\\a.php:12: syntax error", {R("C:\\w\\a.php", "12", "syntax error")}},
        // Linux paths; the column is read and dropped.
        {"%file%:%line%:%temp%: %desc%", "/tmp/w/a.c:5:3: error: expected ';' before '}' token",
         {R("/tmp/w/a.c", "5", "error: expected ';' before '}' token")}},
        {"%file%:%line%:%temp%: %desc%", "a.c: In function 'main':", {}},
        {"%file%:%line%:%temp%: %desc%", "    5 |     return x", {}},
        // "@": the whole line is the message.
        {"@%temp%: %desc% in %file% on line %line%", phpLine.toUtf8().constData(),
         {{QStringLiteral("/home/ala/sklep/a.php"), QStringLiteral("3"), phpLine}}},
        // Each pattern a line matches gives its own row.
        {"%file%:%line%: %desc%|%desc%", "x.c:7: zły znak", {R("x.c", "7", "zły znak"), R("", "", "x.c:7: zły znak")}},
        // Literal text compares without case; the values keep theirs.
        {"ERROR in %file% LINE %line%: %desc%", "error IN Main.PAS line 9: Brak ŚREDNIKA",
         {R("Main.PAS", "9", "Brak ŚREDNIKA")}},
        {"error in %file%: %desc%", "warning in a.c: x", {}},
        // Without "%" there is nothing to take.
        {"error", "error", {}},
        {"", "anything", {}},
        // An unknown token ends the pattern before a message is found.
        {"%file%:%col%: %desc%", "a.c:1: x", {}},
        // A separator that is not in the line takes nothing, and the next literal fails.
        {"%file% @ %line%: %desc%", "a.c:1: x", {}},
        {"%desc%", "", {R("", "", "")}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatchCompilerPatterns(QString::fromUtf8(c.patterns), QString::fromUtf8(c.line)), c.rows)
            << c.patterns << " / " << c.line;
}

}  // namespace
