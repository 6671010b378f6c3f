#include "FinishTestSupport.h"

namespace {

// "{ x { a b c } }" on line 0, "y { p\n q }" after it: the inner range of line 0 has five
// tokens ("{" a b c "}"), its parent the outer one; the last range spans two lines.
struct FormatDoc {
    BraceLexer l;
    Doc d{l.lexer, QStringLiteral("{ x { a b c } } y { p\n q } { open")};
    FormatDoc() { AnalyzeAndFinish(d); }
    TTextRange* Inner() const { return d.an->RangeAtPos(4); }
    TTextRange* Outer() const { return d.an->RangeAtPos(0); }
    TTextRange* TwoLines() const { return d.an->RangeAtPos(18); }
    TTextRange* Open() const { return d.an->RangeAtPos(27); }
};

}  // namespace

TEST(RangeFormat, SpecifiersPickTokensLinesAndSpans)
{
    FormatDoc f;
    ASSERT_NE(f.Inner(), nullptr);
    ASSERT_EQ(f.Inner()->Parent(), f.Outer());
    struct Case {
        const char* format;
        const char* expected;
    } cases[] = {
        {"%S0", "{"},
        {"%E0", "}"},
        {"%s0", "{"},  // letters without case
        {"%S-1", "a"},  // the token after the first one
        {"%E1", "c"},
        {"%S0~E0", "{ a b c }"},
        {"%S0~E0~3", "{ a b ..."},
        {"%E0~S0", "{ a b c }"},  // a span is taken in ascending order
        {"%S0~2", "{ a ..."},  // "~" and digits: to the range's end, at most two tokens
        {"%PS-1", "x"},
        {"%PE0", "}"},
        {"%:comment:S-1", "a"},
        {"%S[b]", "b"},
        {"%E[a]", "a"},
        {"%S[b]1", "a"},
        {"%S[\tb\r\n]", "b"},  // control characters are trimmed from the searched text
        {"%S[zz]", "}"},  // not found: one beyond the range's last token (the outer "}")
        {"%S0~[c]", "{ a b c"},
        {"name: %S-1, end: %E0.", "name: a, end: }."},
        {"%S-2%S-1", "ba"},
        {"100%", "100%"},  // a final "%" stays
        {"%S99", ""},  // outside the token list: empty, the specifier goes
        {"<%S99>", "<>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(f.d.an->RangeFormat(QString::fromUtf8(c.format), f.Inner()), QString::fromUtf8(c.expected)) << c.format;
}

TEST(RangeFormat, LineModesReachToTheLineStartOrEnd)
{
    FormatDoc f;
    ASSERT_NE(f.TwoLines(), nullptr);
    EXPECT_EQ(f.d.an->RangeFormat(QStringLiteral("%SL0"), f.TwoLines()), QStringLiteral("{ x { a b c } } y {"));
    EXPECT_EQ(f.d.an->RangeFormat(QStringLiteral("%SZ0"), f.TwoLines()), QStringLiteral("{ p"));
    EXPECT_EQ(f.d.an->RangeFormat(QStringLiteral("%EL0"), f.TwoLines()), QStringLiteral(" q }"));
    EXPECT_EQ(f.d.an->RangeFormat(QStringLiteral("%SZ0~1"), f.TwoLines()), QStringLiteral("{ ..."));
    // A mode letter takes no second bound.
    EXPECT_EQ(f.d.an->RangeFormat(QStringLiteral("%SL0~E0"), f.TwoLines()), QStringLiteral("%SL0~E0"));
}

TEST(RangeFormat, MalformedSpecifiersStayAndMeaninglessOnesEmptyTheText)
{
    FormatDoc f;
    struct Case {
        const char* format;
        TTextRange* (FormatDoc::*range)() const;
        const char* expected;
    } cases[] = {
        {"%", &FormatDoc::Inner, "%"},
        {"a %:x", &FormatDoc::Inner, "a %:x"},  // no closing colon
        {"%X0", &FormatDoc::Inner, "%X0"},
        {"%S", &FormatDoc::Inner, "%S"},  // a number is needed without a search
        {"%S[]", &FormatDoc::Inner, "%S[]"},
        {"%S[b", &FormatDoc::Inner, "%S[b"},
        {"%%S0", &FormatDoc::Inner, "%{"},  // no escape for "%"
        {"a %S+ b", &FormatDoc::Inner, ""},  // a sign without a digit
        {"a %S- b", &FormatDoc::Inner, ""},
        {"a %PS0 b", &FormatDoc::Outer, ""},  // no parent
        {"a %PPS0 b", &FormatDoc::Inner, ""},
        {"a %E0 b", &FormatDoc::Open, "a  b"},  // an open range has no last token
        // Searches that find nothing end one step beyond their limit: before the first
        // token going back, and past an open range's end (-1) going forward.
        {"%E[x]", &FormatDoc::Open, "}"},
        {"%S[x]", &FormatDoc::Open, "{"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(f.d.an->RangeFormat(QString::fromUtf8(c.format), (f.*c.range)()), QString::fromUtf8(c.expected))
            << c.format;
    // A rule without an end rule: forward searches and span ends have nowhere to stop.
    f.l.open->SetBlockEnd(QString());
    AnalyzeAndFinish(f.d);
    ASSERT_NE(f.Inner(), nullptr);
    EXPECT_EQ(f.d.an->RangeFormat(QStringLiteral("a %S[b] z"), f.Inner()), QString());
    EXPECT_EQ(f.d.an->RangeFormat(QStringLiteral("a %S0~3 z"), f.Inner()), QString());
    EXPECT_EQ(f.d.an->RangeFormat(QStringLiteral("a %E0 z"), f.Inner()), QStringLiteral("a  z"));
    EXPECT_EQ(f.d.an->RangeFormat(QStringLiteral("%S0"), nullptr), QString());
}

TEST(RangeFormat, NamesGroupsCollapsedAndAutoCloseTexts)
{
    FormatDoc f;
    f.l.open->SetNameFmt(QStringLiteral("block %S-1"));
    f.l.open->SetGroupFmt(QStringLiteral("in %PS-1"));
    f.l.open->SetCollapseFmt(QStringLiteral("%S0...%E0"));
    f.l.open->SetAutoCloseText(QStringLiteral("}\n// %S-1"));
    AnalyzeAndFinish(f.d);
    EXPECT_EQ(f.d.an->GetRangeName(f.Inner()), QStringLiteral("block a"));
    EXPECT_EQ(f.d.an->GetRangeGroup(f.Inner()), QStringLiteral("in x"));
    EXPECT_EQ(f.d.an->GetRangeGroup(f.Outer()), QString());
    EXPECT_EQ(f.d.an->GetCollapsedText(f.Inner()), QStringLiteral("{...}"));
    EXPECT_EQ(f.d.an->GetAutoCloseText(f.Inner(), QStringLiteral("  ")), QStringLiteral("  }\r\n  // a"));
    // A name format that gives nothing falls back to the identifier token.
    f.l.open->SetNameFmt(QStringLiteral("%PS0"));
    AnalyzeAndFinish(f.d);
    EXPECT_EQ(f.d.an->GetRangeName(f.Outer()), f.d.an->GetTokenStr(f.Outer()->IdentIdx()));
    f.l.open->SetAutoCloseText(QString());
    AnalyzeAndFinish(f.d);
    EXPECT_EQ(f.d.an->GetAutoCloseText(f.Inner(), QStringLiteral("  ")), QStringLiteral("  "));
}
