/*
 * Checks what an analyzer answers about a position or a line: token and range styles, line
 * highlights, fold states, line breaks, staples and the ranges around a position. Each test builds
 * a BraceLexer, sets its rules first, puts a Doc with a short text over it and runs
 * AnalyzeAndFinish before it asks anything. Several tests then edit the text and ask again without
 * a new analysis, so the answers have to come from stored results moved by the pending edits.
 * Expected positions are counted by hand from the text literals, so changing a literal means
 * recounting them. The last test compares fold answers with a slow reference and also limits how
 * many ranges a query may visit.
 */
#include "FinishTestSupport.h"

namespace {

// Flattens the entries at a position into "Name@start-end" items joined by blanks, so one string
// comparison checks names, bounds and count together. An empty string means no style there. The
// optional `next` receives the query's return value: the position where the answer may change, or
// -1 when no token follows.
QString TokenStyles(TClientSyntAnalyzer& an, int pos, int* next = nullptr)
{
    TStyleEntries entries;
    const int n = an.GetTokenStyle(pos, entries);
    if (next)
        *next = n;
    QStringList out;
    for (int i = 0; i < entries.Count(); ++i)
        out << QStringLiteral("%1@%2-%3")
                   .arg(entries.Items(i)->Style()->DisplayName())
                   .arg(entries.Items(i)->StartPos())
                   .arg(entries.Items(i)->EndPos());
    return out.join(u' ');
}

}  // namespace

// Offsets in the text: "ab" is 0-2, two blanks follow, "{" is 4-5, and "cd" is 6-8. Feeding each
// returned position back in walks the whole line and ends with -1.
TEST(Queries, TokenStyleStepsFromTokenToTokenAndAcrossGaps)
{
    BraceLexer l;
    Doc d(l.lexer, QStringLiteral("ab  { cd"));
    AnalyzeAndFinish(d);
    int next = 0;
    EXPECT_EQ(TokenStyles(*d.an, 0, &next), QStringLiteral("Word@0-2"));
    EXPECT_EQ(next, 2);
    EXPECT_EQ(TokenStyles(*d.an, 2, &next), QString());  // a gap: no style up to the next token
    EXPECT_EQ(next, 4);
    EXPECT_EQ(TokenStyles(*d.an, 4, &next), QString());  // "{" has no style of its own
    EXPECT_EQ(next, 5);
    EXPECT_EQ(TokenStyles(*d.an, 6, &next), QStringLiteral("Word@6-8"));
    EXPECT_EQ(next, 8);
    // 8 is the end of the text, so no token lies at or after it.
    EXPECT_EQ(TokenStyles(*d.an, 8, &next), QString());
    EXPECT_EQ(next, -1);
    // Out of order: the cache is only a hint.
    EXPECT_EQ(TokenStyles(*d.an, 1, &next), QStringLiteral("Word@0-2"));
    EXPECT_EQ(next, 2);
}

TEST(Queries, TokenStyleBeyondTheParsedTokensComesFromSavedTokensMovedByTheEdits)
{
    BraceLexer l;
    Doc d(l.lexer, QStringLiteral("aa bb cc dd"));
    AnalyzeAndFinish(d);
    d.Insert(3, QStringLiteral("x"));  // "aa xbb cc dd": the tokens from "bb" on are saved
    d.Insert(0, QStringLiteral("yy"));  // "yyaa xbb cc dd"
    // Guards the premise: with fewer than two parsed tokens left, the answers for "dd" below can't
    // come from the parsed list.
    ASSERT_LT(d.an->TagCount(), 2);
    int next = 0;
    // "dd" stood at 9-11; one letter inserted at 3 and two at 0 move it by three, to 12-14.
    EXPECT_EQ(TokenStyles(*d.an, 12, &next), QStringLiteral("Word@12-14"));
    EXPECT_EQ(next, 14);
    // In the gap before a saved token: its moved start.
    EXPECT_EQ(TokenStyles(*d.an, 11, &next), QString());
    EXPECT_EQ(next, 12);
    EXPECT_EQ(TokenStyles(*d.an, 14, &next), QString());
    EXPECT_EQ(next, -1);
}

TEST(Queries, RangeStylesStayInPlaceDuringContinuousTyping)
{
    BraceLexer l;
    l.open->SetDynHighlight(dhRange);
    QString text = QStringLiteral("start\n");
    for (int i = 0; i < 10; ++i)
        text += QStringLiteral("{ a }\n");
    Doc d(l.lexer, text);
    AnalyzeAndFinish(d);
    // Typing at the end of line 0 and inside block 4, with no pass in between: every
    // block's style answers at its moved place.
    int typedBefore0 = 0;
    for (int k = 0; k < 300; ++k) {
        if (k % 2 == 0) {
            // Offset 5 is the end of "start"; adding the letters already typed keeps the insertion
            // just before the line break.
            d.Insert(5 + typedBefore0, QStringLiteral("z"));
            ++typedBefore0;
        } else {
            const int inBlock4 = 6 + typedBefore0 + 4 * 6 + 2;
            d.Insert(inBlock4, QStringLiteral("q"));
        }
    }
    // All 300 edits are still pending, which proves that no pass has absorbed them and the styles
    // really are moved ones.
    EXPECT_EQ(d.an->Changes().Count(), 300);
    const int shift = typedBefore0;
    for (int b : {0, 3, 5, 9}) {
        int start = 6 + shift + b * 6;
        // Blocks after the fourth also move by the 150 letters typed inside it: block 5 starts at
        // 6 + 150 + 30 + 150 = 336, while block 3 starts at 174.
        if (b > 4)
            start += 150;
        const int end = start + 5;
        const QString expected = QStringLiteral("Brace@%1-%2").arg(start).arg(end);
        EXPECT_EQ(RangeStylesAt(*d.an, start), QStringList{expected}) << b;
        // The end is exclusive: the last character still has the style, and the position after it
        // has none.
        EXPECT_EQ(RangeStylesAt(*d.an, end - 1), QStringList{expected}) << b;
        EXPECT_TRUE(RangeStylesAt(*d.an, end).isEmpty()) << b;
        TStyleEntries unused;
        // Besides the styles, the query returns where they stop applying, here the end of the
        // block.
        EXPECT_EQ(d.an->GetRangeStyles(start, unused, true), end) << b;
    }
    // Block 4 grew by what was typed inside it.
    const int start4 = 6 + shift + 24;
    EXPECT_EQ(RangeStylesAt(*d.an, start4 + 10), QStringList{QStringLiteral("Brace@%1-%2").arg(start4).arg(start4 + 155)});
    // A real pass now replaces the moved results. The same expectation as before shows that both
    // ways agree.
    d.RunIdle();
    ASSERT_TRUE(WaitFinishing(*d.an));
    EXPECT_EQ(RangeStylesAt(*d.an, start4 + 10), QStringList{QStringLiteral("Brace@%1-%2").arg(start4).arg(start4 + 155)});
}

// With dhBound the style sits on the two braces, 0-1 and 4-5, and not on the text between them.
// SetCurPos returns true in each step because the caret enters or leaves the block, which changes
// the active ranges.
TEST(Queries, OutOfRangeStyleIsShownWhileItsRangeIsNotActive)
{
    BraceLexer l;
    l.open->SetDynHighlight(dhBound);
    l.open->SetHighlightPos(cpOutOfRange);
    Doc d(l.lexer, QStringLiteral("{ a } b"));
    AnalyzeAndFinish(d);
    EXPECT_TRUE(d.an->CurDynamic().size() == 1);  // the caret starts at 0, inside
    EXPECT_TRUE(RangeStylesAt(*d.an, 0).isEmpty());
    EXPECT_TRUE(d.an->SetCurPos(6, false));
    EXPECT_EQ(RangeStylesAt(*d.an, 0), QStringList{QStringLiteral("Brace@0-1*")});
    EXPECT_TRUE(d.an->SetCurPos(2, false));  // inside: active, hidden
    EXPECT_TRUE(RangeStylesAt(*d.an, 0).isEmpty());
    EXPECT_TRUE(RangeStylesAt(*d.an, 4).isEmpty());
    EXPECT_TRUE(d.an->SetCurPos(6, false));
    EXPECT_EQ(RangeStylesAt(*d.an, 4), QStringList{QStringLiteral("Brace@4-5*")});
}

TEST(Queries, LineHighlightTakesColoursOfWholeLineStyles)
{
    BraceLexer l;
    l.open->SetDynHighlight(dhRange);
    l.open->SetHighlight(true);
    l.open->SetInvertColors(true);
    Doc d(l.lexer, QStringLiteral("a\n{ b\n}\nc"));
    AnalyzeAndFinish(d);
    struct Case {
        int line;
        bool applies;
    } cases[] = {{0, false}, {1, true}, {2, true}, {3, false}, {9, false}};
    for (const Case& c : cases) {
        // The three values go in and out: the query overwrites them only when a style applies.
        // They are set anew for each line, so an untouched value shows up as the white and black
        // given here.
        bool inv = false;
        TColor bg = clWhite;
        TColor fr = clBlack;
        d.an->GetLineHighlight(c.line, inv, bg, fr, true);
        EXPECT_EQ(inv, c.applies) << c.line;
        EXPECT_EQ(bg, c.applies ? TColor(0x00FFFF) : clWhite) << c.line;
        EXPECT_EQ(fr, c.applies ? TColor(0x0000FF) : clBlack) << c.line;
    }
    // A whole-line style is never a style of a position.
    EXPECT_TRUE(RangeStylesAt(*d.an, 3).isEmpty());
    // A background-only style keeps the text colour.
    l.braceStyle->SetFormatType(ftBackGround);
    AnalyzeAndFinish(d);
    bool inv = false;
    TColor bg = clWhite;
    TColor fr = clBlack;
    d.an->GetLineHighlight(1, inv, bg, fr, true);
    EXPECT_EQ(bg, TColor(0x00FFFF));
    EXPECT_EQ(fr, clBlack);
}

TEST(Queries, LineStatesOfFolds)
{
    BraceLexer l;
    // 0 "{"  1 "a"  2 "} {"  3 "b { c }"  4 "}"  5 "d"
    Doc d(l.lexer, QStringLiteral("{\na\n} {\nb { c }\n}\nd"));
    AnalyzeAndFinish(d);
    EXPECT_EQ(d.an->GetLineState(0), 0);
    EXPECT_EQ(d.an->GetLineState(1), -2);
    EXPECT_EQ(d.an->GetLineState(2), 0);  // ends one fold and starts another
    EXPECT_EQ(d.an->GetLineState(3), -2);  // a fold within the line does not count
    EXPECT_EQ(d.an->GetLineState(4), -1);
    EXPECT_EQ(d.an->GetLineState(5), -3);
    EXPECT_EQ(d.an->GetLineState(6), -3);
    EXPECT_EQ(d.an->GetRangeAtLine(2), d.an->Ranges(1));
    // "{ c }" starts on this line but also closes on it, so it isn't offered as the line's fold.
    EXPECT_EQ(d.an->GetRangeAtLine(3), nullptr);
    EXPECT_EQ(d.an->GetNearestColRange(d.text.Text().indexOf(u'c')), d.an->Ranges(2));
    EXPECT_EQ(d.an->GetNearestColRange(d.text.Text().indexOf(u'b')), d.an->Ranges(1));
    EXPECT_EQ(d.an->GetNearestColRange(d.text.TextLength()), nullptr);
}

// GetLineBreak(n) is about the border above line n. It finds a break drawn below line n - 1 or one
// drawn above line n.
TEST(Queries, LineBreaksAreLookedUpOnTheirOwnSideOfTheLine)
{
    BraceLexer l;
    TTagBlockCondition* top = l.lexer->BlockRules()->Add();
    top->SetDisplayName(QStringLiteral("Top"));
    top->SetBlockType(btLineBreak);
    top->SetLinePos(lbTop);
    BraceLexer::AddCond(top, QStringLiteral("="));
    // 0 "a;"  1 "b"  2 "= c"
    Doc d(l.lexer, QStringLiteral("a;\nb\n= c"));
    AnalyzeAndFinish(d);
    EXPECT_EQ(d.an->GetLineBreak(0), nullptr);  // line -1 is outside the text
    ASSERT_NE(d.an->GetLineBreak(1), nullptr);  // below line 0
    EXPECT_EQ(d.an->GetLineBreak(1)->FRule, l.sep);
    ASSERT_NE(d.an->GetLineBreak(2), nullptr);  // above line 2
    EXPECT_EQ(d.an->GetLineBreak(2)->FRule, top);
    EXPECT_EQ(d.an->GetLineBreak(3), nullptr);

    // A separate text whose very first line has a top break, to show that the missing line -1
    // doesn't hide it.
    Doc first(l.lexer, QStringLiteral("= a"));
    AnalyzeAndFinish(first);
    ASSERT_NE(first.an->GetLineBreak(0), nullptr);
    EXPECT_EQ(first.an->GetLineBreak(0)->FRule, top);
}

TEST(Queries, StaplesOfALineAndTheirLines)
{
    BraceLexer l;
    l.open->SetDrawStaple(true);
    Doc d(l.lexer, QStringLiteral("{\n{ a }\nb\n}"));
    AnalyzeAndFinish(d);
    QList<TBlockStaple*> staples;
    d.an->GetStaples(1, staples);
    ASSERT_EQ(staples.size(), 2);
    int s = -1, e = -1;
    d.an->GetStapleLines(staples[0], s, e);
    EXPECT_EQ(std::pair(s, e), std::pair(0, 3));
    d.an->GetStapleLines(staples[1], s, e);
    EXPECT_EQ(std::pair(s, e), std::pair(1, 1));
    // Any value other than -1 will do; it shows that ResetStaples clears the stored position.
    staples[0]->FXPos = 40;
    d.an->ResetStaples();
    EXPECT_EQ(staples[0]->FXPos, -1);
    // An edit above moves the lines.
    d.Insert(0, QStringLiteral("\n"));
    // No analysis has run since the edit, so the staple fetched earlier is still in use and its
    // lines are worked out from the moved positions.
    d.an->GetStapleLines(staples[0], s, e);
    EXPECT_EQ(std::pair(s, e), std::pair(1, 4));
}

// Offsets: "{" 2, "a" 4, "b" 6, "}" 8, the second "{" 10 and "c" 12. RangeIdxAtPos needs the exact
// start of a range, while the nearest-range queries accept a position inside a closed one.
TEST(Queries, RangesAndTokensByPosition)
{
    BraceLexer l;
    // tokens: 0 "x" 1 "{" 2 "a" 3 "b" 4 "}" 5 "{" 6 "c"
    Doc d(l.lexer, QStringLiteral("x { a\nb } { c"));
    AnalyzeAndFinish(d);
    ASSERT_EQ(d.an->RangeCount(), 2);
    EXPECT_EQ(d.an->RangeIdxAtPos(2), 0);
    EXPECT_EQ(d.an->RangeAtPos(3), nullptr);
    EXPECT_EQ(d.an->RangeIdxAtPos(10), 1);
    EXPECT_EQ(d.an->NearestRangeIdxAtPos(4), 0);
    EXPECT_EQ(d.an->NearestRangeIdxAtPos(9), 0);  // the end of the closing token
    EXPECT_EQ(d.an->NearestRangeIdxAtPos(12), -1);  // the open range does not count
    EXPECT_EQ(d.an->NearestRangeAtPos(1), nullptr);
    EXPECT_EQ(d.an->GetRangeBound(d.an->Ranges(0)), QPoint(2, 9));
    // An open range has no end yet, so its start serves as both bounds.
    EXPECT_EQ(d.an->GetRangeBound(d.an->Ranges(1)), QPoint(10, 10));
    // The handler changes token indexes and not text positions: token 1 "{" becomes token 2 "a" at
    // 4, and token 5 becomes token 6 "c" at 12.
    l.lexer->OnGetCollapseRange = [](TLexerClient*, TTextRange*, int& s, int&) { ++s; };
    EXPECT_EQ(d.an->GetColRangeBound(d.an->Ranges(0)), QPoint(4, 9));
    EXPECT_EQ(d.an->GetColRangeBound(d.an->Ranges(1)), QPoint(12, 12));
    l.lexer->OnGetCollapseRange = nullptr;
    EXPECT_EQ(d.an->GetTagPos(0), (TCaretPos{0, 0}));
    EXPECT_EQ(d.an->GetTagPos(2), (TCaretPos{2, 0}));
    EXPECT_EQ(d.an->GetTagPos(3), (TCaretPos{0, 1}));
    EXPECT_EQ(d.an->TagPos(6), (TCaretPos{3, 1}));
}

// With no tokens and no ranges each query must give its "nothing" value: -1, -3 or null, with the
// colours left as passed in.
TEST(Queries, EmptyAnalysisGivesNeutralAnswers)
{
    BraceLexer l;
    Doc d(l.lexer, QString());
    AnalyzeAndFinish(d);
    TStyleEntries entries;
    EXPECT_EQ(d.an->GetTokenStyle(0, entries), -1);
    EXPECT_EQ(d.an->GetRangeStyles(0, entries, true), -1);
    EXPECT_EQ(entries.Count(), 0);
    EXPECT_EQ(d.an->GetLineState(0), -3);
    EXPECT_EQ(d.an->GetRangeAtLine(0), nullptr);
    EXPECT_EQ(d.an->GetNearestColRange(0), nullptr);
    EXPECT_EQ(d.an->GetLineBreak(0), nullptr);
    EXPECT_EQ(d.an->NearestRangeAtPos(0), nullptr);
    bool inv = false;
    TColor bg = clWhite, fr = clBlack;
    d.an->GetLineHighlight(0, inv, bg, fr, true);
    EXPECT_EQ(bg, clWhite);
    // There is no range that the caret could enter, so nothing changes.
    EXPECT_FALSE(d.an->SetCurPos(0, true));
}

namespace {

// What a line's fold questions answer when every collapsible range on it is looked at.
struct LineFoldAnswer {
    int state = -3;
    TTextRange* range = nullptr;
    bool operator==(const LineFoldAnswer&) const = default;
};

// Slow reference for GetLineState and GetRangeAtLine: it fetches every collapsible range touching
// the line and sorts each by where it starts and ends.
LineFoldAnswer FoldAnswerFromEveryRange(TClientSyntAnalyzer& an, int line)
{
    const TSyntMemoStrings* lines = an.TextSource();
    // LineIndex counts from 1, while range positions count from 0.
    const int s = lines->LineIndex(line) - 1;
    const int e = s + lines->LineSpace(line);
    QList<TRange*> found;
    an.Collapsables()->GetRangesAtRange(found, s, e);
    LineFoldAnswer answer;
    bool opens = false, ends = false, inside = false;
    for (TRange* r : found) {
        // A range starting here opens a fold only if it reaches the line's end. One that started
        // earlier either ends on this line or runs through it. Blocks that open and close within
        // the line set no flag.
        if (r->StartPos() >= s)
            opens = opens || r->EndPos() >= e;
        else
            (r->EndPos() < e ? ends : inside) = true;
        const auto* fold = static_cast<TCollapsibleRange*>(r);
        // Keeps the first range that opens here and reaches out; FSource is its index among the
        // analyzer's ranges.
        if (!answer.range && r->StartPos() >= s && r->EndPos() >= e)
            answer.range = an.Ranges(fold->FSource);
    }
    // Starting beats ending, and ending beats lying inside.
    answer.state = opens ? 0 : ends ? -1 : inside ? -2 : -3;
    return answer;
}

}  // namespace

TEST(Queries, LongLineFoldAndHighlightQuestionsVisitOnlyItsEdges)
{
    // A minified line holds thousands of blocks that open and close on it; whether the line
    // opens, ends or lies inside a fold depends only on the few that reach out of it.
    const QString inner = QStringLiteral("{ a { b } } ").repeated(5000);
    const struct {
        const char* what;
        QString text;
    } cases[] = {
        {"blocks reaching out on both sides", QStringLiteral("{ ") + inner + QStringLiteral("{\n} x { y\n} }\n") + inner},
        {"only blocks inside", inner + QStringLiteral("\n") + inner},
        {"a line inside a block", QStringLiteral("{\n") + inner + QStringLiteral("\n}")},
        {"a block closing on the line", QStringLiteral("{\nx\n") + inner + QStringLiteral("} ") + inner},
    };
    for (const bool highlight : {false, true})
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            SCOPED_TRACE(highlight ? "lines highlighted" : "no line highlighted");
            BraceLexer l;
            l.open->SetDynHighlight(dhRange);  // every block styled: a range style each
            l.open->SetHighlight(highlight);
            Doc d(l.lexer, c.text);
            AnalyzeAndFinish(d);
            for (int line = 0; line < d.an->TextSource()->Count(); ++line) {
                SCOPED_TRACE(line);
                const LineFoldAnswer expected = FoldAnswerFromEveryRange(*d.an, line);
                // Read after the reference answer, whose own search would otherwise count against
                // the limit.
                const quint64 before = RangeQueryVisits();
                EXPECT_EQ(d.an->GetLineState(line), expected.state);
                EXPECT_EQ(d.an->GetRangeAtLine(line), expected.range);
                // The limit covers both queries together and grows with the number of levels, not
                // with the 10000 blocks that `inner` puts on a line.
                EXPECT_LE(RangeQueryVisits() - before, quint64(4 * d.an->Collapsables()->LevelCount()));
                bool inv = false;
                TColor bg = clNone, fr = clNone;
                const quint64 highlightStart = RangeQueryVisits();
                d.an->GetLineHighlight(line, inv, bg, fr, false);
                // Without any whole-line highlight the ranges of the line are not searched
                // for one; with some they are.
                if (highlight)
                    EXPECT_GT(RangeQueryVisits() - highlightStart, 0u);
                else
                    EXPECT_EQ(RangeQueryVisits() - highlightStart, 0u);
            }
        }
}
