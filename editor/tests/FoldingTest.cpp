// Folding: which spans fold, what the fold covers, and how folds follow the analysis and
// the text.

#include "editor/ecUserRanges.h"
#include "editor/tests/FoldRig.h"

#include <gtest/gtest.h>
#include <random>

namespace {

// Line 0 opens f, line 2 opens g (nested), line 4 closes g, line 5 closes f.
const QString Nested = QStringLiteral("f {\r\n  a;\r\n  g {\r\n    b;\r\n  }\r\n}\r\ntail");

}  // namespace

TEST(Folding, ToggleCollapseFoldsAndUnfoldsTheRangeStartingOnTheLine)
{
    FoldRig rig(Nested);
    EXPECT_EQ(rig->IsLineCollapsed(0), 0);
    int told = 0;
    rig->OnCollapsedChanged = [&](TSyntMemoCore*) { ++told; };

    EXPECT_TRUE(rig->ToggleCollapse(0));
    EXPECT_EQ(rig.Folds(), QStringList{"0:6"});
    EXPECT_EQ(rig.Hidden(), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(rig->IsLineCollapsed(0), 1);
    EXPECT_EQ(rig->Collapsed()->Ranges(0)->ColText(), "{...}");
    EXPECT_EQ(rig->VisualLineCount(), 2);
    EXPECT_EQ(told, 1);

    EXPECT_TRUE(rig->ToggleCollapse(0));
    EXPECT_TRUE(rig.Hidden().empty());
    EXPECT_EQ(rig->VisualLineCount(), 7);
    EXPECT_EQ(told, 2);

    for (int line : {6, -1, 7, 1000})
        EXPECT_FALSE(rig->ToggleCollapse(line)) << line;
    EXPECT_EQ(told, 2);
}

TEST(Folding, TheCaretLeavesTheLinesAFoldHides)
{
    FoldRig rig(Nested);
    rig->SetCaretPos(TCaretPos{3, 3});
    rig->ToggleCollapse(2);
    EXPECT_EQ(rig->CaretPos().Y, 2);
}

TEST(Folding, ToggleCollapseChildrenFoldsWhatIsInsideAndUnfoldsAFoldWithItsChildren)
{
    FoldRig rig(Nested);
    // On an open range the call folds what is inside and leaves the range itself open. On a folded
    // one, as further down, it unfolds the range together with its children.
    EXPECT_TRUE(rig->ToggleCollapseChildren(0));
    EXPECT_EQ(rig.Folds(), QStringList{"2:3"});  // the body stays open

    rig->FullCollapse();
    EXPECT_EQ(rig.Folds(), (QStringList{"0:6", "2:3"}));
    EXPECT_TRUE(rig->ToggleCollapseChildren(0));
    EXPECT_TRUE(rig.Folds().isEmpty());

    EXPECT_FALSE(rig->ToggleCollapseChildren(6));
    EXPECT_FALSE(rig->ToggleCollapseChildren(-3));
}

TEST(Folding, FullCollapseFoldsEveryRangeOrOnlyThoseOfTheChosenLevel)
{
    struct Case {
        int level;
        // Levels count from 0 at the outermost range, so f is level 0 and g level 1. With -1 the
        // level is ignored, and a level deeper than the nesting folds nothing.
        QStringList folds;
    } cases[] = {{-1, {"0:6", "2:3"}}, {0, {"0:6"}}, {1, {"2:3"}}, {99, {}}};
    for (const Case& c : cases) {
        FoldRig rig(Nested);
        rig->SetCollapseLevel(c.level);
        rig->FullCollapse(0, -1);
        EXPECT_EQ(rig.Folds(), c.folds) << c.level;
    }
}

TEST(Folding, FullCollapseAndFullExpandOfASpanTouchOnlyWhatLiesInIt)
{
    FoldRig rig(Nested + QStringLiteral("\r\nh {\r\n c\r\n}"));
    // Only g lies wholly inside lines 1..5.
    rig->FullCollapse(rig.Offset(1, 0), rig.Offset(5, 0));
    EXPECT_EQ(rig.Folds(), QStringList{"2:3"});

    rig->FullCollapse();
    EXPECT_EQ(rig.Folds(), (QStringList{"0:6", "2:3", "7:3"}));
    rig->FullExpand(rig.Offset(1, 0), -1);
    EXPECT_EQ(rig.Folds(), QStringList{"0:6"});
    rig->FullExpand();
    EXPECT_TRUE(rig.Folds().isEmpty());
}

TEST(Folding, FullCollapseCompletesAnAnalysisThatHasNotFinished)
{
    FoldRig rig(Nested, false);
    // The lexer is set without waiting for its pass. FullCollapse has to finish the analysis
    // itself, or it would miss ranges not parsed yet.
    rig->SetSyntaxAnalyzer(rig.lexer.lexer);
    ASSERT_FALSE(rig->SyntObj()->IsFinished());
    rig->FullCollapse();
    EXPECT_EQ(rig.Folds(), (QStringList{"0:6", "2:3"}));
}

TEST(Folding, ARangeWithoutItsEndTokenDoesNotFold)
{
    // The block is opened and never closed, so there is no last line to fold up to, and both ways
    // of folding refuse.
    FoldRig rig(QStringLiteral("f {\r\n  a;\r\n  b;\r\n"));
    rig->FullCollapse();
    EXPECT_TRUE(rig.Folds().isEmpty());
    EXPECT_FALSE(rig->ToggleCollapse(0));
}

TEST(Folding, AUserRangeEndingAtALineStartLeavesThatLineOpen)
{
    FoldRig rig(QStringLiteral("0\r\n1\r\n2\r\nthree\r\n4\r\n5\r\n6\r\n7\r\n8"), false);
    TUserRange* range = rig->UserRanges()->AddRange(TextPos(rig.Offset(3, 2)), TextPos(rig.Offset(7, 0)), true,
                                                    QString(), TLineBreakBound());
    range->SetCollapseIcon(QStringLiteral("[user]"));
    EXPECT_EQ(rig->IsLineCollapsed(3), 0);
    EXPECT_TRUE(rig->ToggleCollapse(3));
    EXPECT_EQ(rig.Folds(), QStringList{"3:4"});
    EXPECT_EQ(rig->Collapsed()->Ranges(0)->ColText(), "[user]");

    // Within one line there is nothing to fold.
    rig->FullExpand();
    rig->UserRanges()->AddRange(TextPos(rig.Offset(8, 0)), TextPos(rig.Offset(8, 1)), true, QString(),
                                TLineBreakBound());
    EXPECT_FALSE(rig->ToggleCollapse(8));
}

TEST(Folding, FoldsSwallowTheEmptyLinesAfterThemWhenAsked)
{
    // g closes on line 2; two blank lines (one of spaces) follow, then text; then f closes
    // on line 6 with only blank lines after it to the end.
    const QString text = QStringLiteral("f {\r\ng {\r\n}\r\n\r\n   \r\nx\r\n}\r\n\r\n ");
    struct Case {
        bool swallow;
        QStringList folds;
    } cases[] = {{false, {"0:7", "1:2"}}, {true, {"0:9", "1:4"}}};
    for (const Case& c : cases) {
        FoldRig rig(text);
        if (c.swallow)
            rig->SetOptions(rig->Options() | soCallapseEmptyLines);
        rig->FullCollapse();
        EXPECT_EQ(rig.Folds(), c.folds) << c.swallow;
    }
}

TEST(Folding, CollapseLinesMakesAUserFoldAndRefusesBackwardsOrOutsideSpans)
{
    FoldRig rig(Nested);
    // Three spans that must leave no fold: the end before the start, both ends on one line, and
    // both offsets before the text.
    rig->CollapseLines(rig.Offset(5, 0), rig.Offset(2, 0));
    rig->CollapseLines(rig.Offset(3, 0), rig.Offset(3, 2));
    rig->CollapseLines(-10, -1);
    EXPECT_TRUE(rig.Folds().isEmpty());

    rig->CollapseLines(rig.Offset(1, 1), rig.Offset(3, 2));
    EXPECT_EQ(rig.Folds(), QStringList{"1:3"});
    EXPECT_TRUE(rig->Collapsed()->Ranges(0)->IsUser());
    EXPECT_TRUE(rig->Collapsed()->Ranges(0)->ColText().isEmpty());
}

TEST(Folding, CollapseNearestFoldsTheInnermostRangeAroundTheLineEnd)
{
    FoldRig rig(Nested);
    rig->CollapseNearest(3);
    EXPECT_EQ(rig.Folds(), QStringList{"2:3"});
    rig->CollapseNearest(0);
    EXPECT_EQ(rig.Folds(), (QStringList{"0:6", "2:3"}));

    // Without an analysis there are no ranges to look for, and the call does nothing.
    FoldRig plain(Nested, false);
    plain->CollapseNearest(3);
    EXPECT_TRUE(plain.Folds().isEmpty());
}

TEST(Folding, DisabledFoldingShowsNothingFoldable)
{
    FoldRig rig(Nested);
    // The fold is made before folding is disabled, to show that existing folds count as well:
    // afterwards all seven lines are counted as shown. The loop also asks one line before and one
    // behind the text.
    rig->ToggleCollapse(2);
    rig->SetDisableFolding(true);
    for (int line = -1; line <= 7; ++line)
        EXPECT_EQ(rig->IsLineCollapsed(line), -3) << line;
    EXPECT_EQ(rig->CalcLineCount(false), 7);
}

TEST(Folding, FoldStatesFollowTheNextInstalledPassAfterAnEdit)
{
    // The closing brace has no partner at first, so no line belongs to a range.
    FoldRig rig(QStringLiteral("a\r\nb\r\n} c"));
    EXPECT_EQ(rig->IsLineCollapsed(0), -3);
    rig->Lines()->InsertTxt(QStringLiteral("{"), 1);
    EXPECT_EQ(rig->IsLineCollapsed(0), -3);  // the pass before the edit still answers
    rig.Analyse();
    // Once the new pass is installed the three states differ: 0 where an open range starts, -2
    // inside it and -1 on the line that ends it.
    EXPECT_EQ(rig->IsLineCollapsed(0), 0);
    EXPECT_EQ(rig->IsLineCollapsed(1), -2);
    EXPECT_EQ(rig->IsLineCollapsed(2), -1);
}

TEST(Folding, AFoldMovedByAnEditIsBoundAgainWhenThePassFinishes)
{
    FoldRig rig(Nested);
    rig->FullCollapse();
    // The inserted text holds one line break, so both folds move down by one line and keep their
    // counts. Until the next pass they are not valid, though they stay folded.
    rig->Lines()->InsertTxt(QStringLiteral("x\r\ny "), 0);
    ASSERT_EQ(rig.Folds(), (QStringList{"1:6", "3:3"}));
    EXPECT_FALSE(rig->Collapsed()->Ranges(1)->Valid());
    rig.Analyse();
    EXPECT_EQ(rig.Folds(), (QStringList{"1:6", "3:3"}));
    EXPECT_TRUE(rig->Collapsed()->Ranges(0)->Valid());
    EXPECT_TRUE(rig->Collapsed()->Ranges(1)->Valid());
    EXPECT_EQ(rig->Collapsed()->Ranges(1)->EndPos().Value(), rig.Offset(5, 3));
    EXPECT_EQ(rig.Hidden(), (std::vector<int>{2, 3, 4, 5, 6}));
}

TEST(Folding, AFoldWhoseRangeIsGoneGoesWhenThePassFinishes)
{
    FoldRig rig(Nested);
    rig->ToggleCollapse(2);
    // An edit before the fold moves it; the brace it folded from is replaced after it.
    rig->Lines()->InsertTxt(QStringLiteral(" "), 0);
    rig->Lines()->InsertTxt(QStringLiteral("//"), rig.Offset(2, 2) - 0);
    // A moved fold is matched with a range again when a pass is installed, so the result can be
    // checked only after this.
    rig.Analyse();
    EXPECT_TRUE(rig.Folds().isEmpty());
}

TEST(Folding, ResetLineInfoCountsTheLineAsOneRowUntilItIsLaidOutAgain)
{
    // A cell is 8 pixels wide and the window 400, so at most 50 of the 64 characters fit in a row.
    // The first line therefore needs at least two rows, and the text at least three.
    FoldRig rig(QStringLiteral("0123456789012345678901234567890123456789012345678901234567890123\r\nb"), false);
    rig->SetWordWrap(true);
    rig->CalcLineCount(true);
    ASSERT_GT(rig->VisualLineCount(), 2);
    rig->ResetLineInfo(0);
    EXPECT_EQ(rig->VisualLineCount(), 2);
    // An index beyond the list must leave the count alone.
    rig->ResetLineInfo(5);  // beyond the layout list
    EXPECT_EQ(rig->VisualLineCount(), 2);
}

// Random folds, unfolds and edits: the hidden lines are exactly those inside a fold and the
// visual line count is a recount of the shown lines.
TEST(Folding, RandomFoldsUnfoldsAndEditsKeepHiddenLinesAndCountInStep)
{
    // A fixed seed lets a failure be replayed, and the step number in the messages says where to
    // stop.
    std::mt19937 random(3614);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    QStringList lines;
    // Each group of five lines is an opening line, two plain lines, a closing one and a plain one,
    // which gives eight blocks in 40 lines.
    for (int i = 0; i < 40; ++i)
        lines << (i % 5 == 0   ? QStringLiteral("b%1 {").arg(i)
                  : i % 5 == 3 ? QStringLiteral("}")
                               : QStringLiteral("x;"));
    FoldRig rig(lines.join(QStringLiteral("\r\n")));
    const QString pieces[] = {QStringLiteral("{"), QStringLiteral("}"), QStringLiteral("\r\n"), QStringLiteral("w "),
                              QStringLiteral("{\r\nq\r\n}")};
    for (int step = 0; step < 300; ++step) {
        const int count = rig->LineCount();
        const int length = rig->TextLength();
        switch (pick(0, 7)) {
        case 0: rig->ToggleCollapse(pick(0, count - 1)); break;
        case 1: rig->ToggleCollapseChildren(pick(0, count - 1)); break;
        // The two offsets come in random order, so backwards spans are tried too.
        case 2: rig->CollapseLines(pick(0, length), pick(0, length)); break;
        case 3: rig->FullExpand(pick(0, length), pick(0, 1) ? -1 : length); break;
        case 4:
            if (pick(0, 4) == 0)
                rig->FullCollapse();
            break;
        case 5: rig.Analyse(); break;
        // Picks 6 and 7 arrive here, so about a quarter of the steps edit the text. Below 20
        // characters text is always inserted, which keeps the document from running empty.
        default:
            if (pick(0, 1) || length < 20)
                rig->Lines()->InsertTxt(pieces[pick(0, 4)], pick(0, length));
            else
                rig->Lines()->DeleteTxt(pick(0, length - 1), pick(1, 8));
        }
        std::vector<bool> inFold(size_t(rig->LineCount()), false);
        for (int i = 0; i < rig->Collapsed()->Count(); ++i) {
            const TCollapsedRange* fold = rig->Collapsed()->Ranges(i);
            // The line a fold starts on stays visible, so marking begins one further: a fold "0:6"
            // marks 1 to 5. Nested folds may mark a line twice, which is why this is a flag and
            // not a counter.
            for (int line = fold->Line().Value() + 1; line < fold->Line().Value() + fold->LineCount(); ++line)
                if (line >= 0 && line < rig->LineCount())
                    inFold[size_t(line)] = true;
        }
        int recount = 0;
        for (int line = 0; line < rig->LineCount(); ++line) {
            ASSERT_EQ(!rig->Collapsed()->IsLineVisible(TextLine(line)), inFold[size_t(line)])
                << step << " " << line;
            // A shown line counts with the rows of its layout, or as one row while it has none.
            if (!inFold[size_t(line)])
                recount += rig->LineDesc(line) ? rig->LineDesc(line)->LineCount() : 1;
        }
        // The check runs after every step, so a failure points to the operation that broke the
        // count and not to a later one.
        ASSERT_EQ(rig->VisualLineCount(), recount) << step;
    }
}
