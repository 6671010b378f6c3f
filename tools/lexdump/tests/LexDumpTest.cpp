// The dump tool over the analysis test fixtures: what it prints is what the lexer tests
// compare, so a wrong line, column or escape would hide lexer faults.

#include "engine/ecSyntAnal.h"
#include "platform/Exception.h"
#include "tools/lexdump/LexDump.h"

#include <gtest/gtest.h>

namespace {

struct Library {
    TSyntaxManager manager;
    Library() { manager.LoadFromFile(QStringLiteral(ANALYSIS_LIBRARY)); }
};

}  // namespace

TEST(LexDump, TokensGiveLineColumnOffsetTypeStyleRuleAndEscapedText)
{
    Library l;
    const QString dump = LexDump(l.manager, QStringLiteral("a.blk"),
                                 QStringLiteral("func f(a) {\r\n  x = \"s\\t\";\n}"), LexDumpKind::Tokens);
    const QStringList lines = dump.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 11);
    EXPECT_EQ(lines[0].simplified(), QStringLiteral("1:1 0 4 2 blocks Keyword Keywords \"func\""));
    EXPECT_EQ(lines[6].simplified(), QStringLiteral("2:3 15 1 2 blocks - Identifier \"x\""));
    EXPECT_EQ(lines[8].simplified(), QStringLiteral("2:7 19 5 4 blocks String String \"\\\"s\\\\t\\\"\""));
    EXPECT_EQ(lines[10].simplified(), QStringLiteral("3:1 26 1 3 blocks - Symbol \"}\""));
}

TEST(LexDump, FoldsSpanFromTheOpeningToTheClosingToken)
{
    Library l;
    // The last range is closed by the end of the text.
    const QString text = QStringLiteral("func f(a) {\n  { x }\n}\n{ open");
    EXPECT_EQ(LexDump(l.manager, QStringLiteral("a.blk"), text, LexDumpKind::Folds).split(u'\n', Qt::SkipEmptyParts).size(), 3);
    const QString json = LexDump(l.manager, QStringLiteral("a.blk"), text, LexDumpKind::Json);
    EXPECT_TRUE(json.contains(QStringLiteral("{\"end\":21,\"rule\":\"Brace\",\"start\":10}"))) << json.toStdString();
}

TEST(LexDump, FileNoLexerTakesIsAnError)
{
    Library l;
    EXPECT_THROW(LexDump(l.manager, QStringLiteral("a.unknown"), QStringLiteral("x"), LexDumpKind::Tokens), Exception);
}

TEST(LexDump, TreeNestsClosedRangesAndPlacesThemUnderTheirGroupPaths)
{
    Library l;
    TSyntAnalyzer* lexer = l.manager.AnalyzerForFile(QStringLiteral("a.blk"));
    TTagBlockCondition* brace = nullptr;
    for (int i = 0; i < lexer->BlockRules()->Count(); ++i)
        if (lexer->BlockRules()->Items(i)->DisplayName() == u"Brace")
            brace = lexer->BlockRules()->Items(i);
    ASSERT_NE(brace, nullptr);
    const QString text = QStringLiteral("{\n{ }\n}\n{ }\n{ open");
    const struct {
        const char* groupFmt;
        const char* tree;
    } cases[] = {
        {"", "{  (1)\n  {  (2)\n{  (4)\n{  (5)\n"},
        // A group per level: siblings share it, a nested range gets its own under its parent.
        {"Bloki", "[Bloki]\n  {  (1)\n    [Bloki]\n      {  (2)\n  {  (4)\n  {  (5)\n"},
        // A leading "\" starts from the top level, whatever the parent.
        {"\\Wszystkie\\Klamry", "[Wszystkie]\n  [Klamry]\n    {  (1)\n    {  (2)\n    {  (4)\n    {  (5)\n"},
    };
    for (const auto& c : cases) {
        brace->SetGroupFmt(QString::fromUtf8(c.groupFmt));
        EXPECT_EQ(LexDump(l.manager, QStringLiteral("a.blk"), text, LexDumpKind::Tree), QString::fromUtf8(c.tree))
            << c.groupFmt;
    }
}

TEST(LexDump, LargeDumpsComeInPiecesOfWholeLinesThatMakeTheSameDump)
{
    Library l;
    // Enough tokens and folds for many pieces, with characters outside the BMP in them.
    QString text;
    for (int i = 0; i < 3000; ++i)
        text += QStringLiteral("func f(a) { x = \"\U0001F600 %1\"; }\n").arg(i);
    for (LexDumpKind kind : {LexDumpKind::Tokens, LexDumpKind::Folds, LexDumpKind::Tree}) {
        QStringList pieces;
        LexDump(l.manager, QStringLiteral("a.blk"), text, kind, [&](QStringView piece) { pieces << piece.toString(); });
        EXPECT_GT(pieces.size(), kind == LexDumpKind::Tree ? 0 : 2);
        for (const QString& piece : pieces)
            EXPECT_TRUE(piece.isEmpty() || piece.endsWith(u'\n'));
        EXPECT_EQ(pieces.join(QString()), LexDump(l.manager, QStringLiteral("a.blk"), text, kind));
    }
}
