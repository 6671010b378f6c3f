// Folds and the lines they hide: the merged intervals answer visibility, text changes
// move, unfold or leave folds, and after any edit the intervals equal a rebuild.

#include "editor/ecCollapsedRanges.h"
#include "engine/ecMemoStrings.h"

#include <QRandomGenerator>
#include <set>

namespace {

QString Intervals(const TCollapsedRanges& folds)
{
    QStringList out;
    for (int i = 0; i < folds.HiddenLines().Count(); ++i)
        out << QStringLiteral("%1-%2").arg(folds.HiddenLines()[i]->StartPos()).arg(folds.HiddenLines()[i]->EndPos());
    return out.join(u' ');
}

}  // namespace

TEST(CollapsedRanges, AFoldHidesTheLinesAfterItsFirstAndNestedFoldsMerge)
{
    TCollapsedRanges folds;
    // The line count includes the first line, which stays visible, so four lines hide only 6, 7
    // and 8.
    folds.Add(new TCollapsedRange(TextLine(5), TextPos(50), TextPos(90), 4));
    for (int line : {6, 7, 8})
        EXPECT_FALSE(folds.IsLineVisible(TextLine(line))) << line;
    for (int line : {0, 5, 9})
        EXPECT_TRUE(folds.IsLineVisible(TextLine(line))) << line;

    folds.Add(new TCollapsedRange(TextLine(7), TextPos(70), TextPos(120), 6));  // inside, reaching further
    folds.Add(new TCollapsedRange(TextLine(2), TextPos(20), TextPos(21), 1));   // one line hides nothing
    // The first fold gives 6-9 and the second 8-13; they overlap and merge into one interval. The
    // one-line fold adds none.
    EXPECT_EQ(Intervals(folds), QStringLiteral("6-13"));
    EXPECT_EQ(folds.GetCollapsedIndex(TextLine(5)), 1);
    EXPECT_EQ(folds.GetCollapsed(TextLine(7))->StartPos(), TextPos(70));
    EXPECT_EQ(folds.GetCollapsed(TextLine(6)), nullptr);

    folds.Delete(folds.GetCollapsedIndex(TextLine(5)));
    EXPECT_EQ(Intervals(folds), QStringLiteral("8-13"));
    EXPECT_TRUE(folds.IsLineVisible(TextLine(6)));
}

TEST(CollapsedRanges, TextChangesMoveUnfoldOrLeaveAFold)
{
    // One fold on line 5 over offsets 50..90, four lines.
    struct Case {
        // The three numbers after the text are the arguments of TextChanged, with a negative count
        // for a deletion. For an unfolded case the last two fields are not checked.
        const char* what;
        int pos, count, lineChange;
        // Expected return value: true when the hidden lines had to change, because a fold was
        // dropped or its line moved. A shift of offsets alone gives false.
        bool rebuilt;
        bool kept;
        int startPos, line;
    };
    // The borders matter most here. An insertion exactly at the start, 50, pushes the fold along,
    // but a deletion there unfolds it. The end, 90, still counts as inside, and 91 is the first
    // offset that leaves the fold alone. The deletion from 45 covers ten characters and so crosses
    // the start.
    const Case cases[] = {
        {"insert before, with a line break", 10, 3, 1, true, true, 53, 6},
        {"insert before, same line", 10, 3, 0, false, true, 53, 5},
        {"insert at its start", 50, 2, 0, false, true, 52, 5},
        {"change inside", 60, 5, 0, true, false, 0, 0},
        {"change at its end", 90, -1, 0, true, false, 0, 0},
        {"deletion starting at its start", 50, -5, 0, true, false, 0, 0},
        {"deletion from before over its start", 45, -10, -1, true, false, 0, 0},
        {"deletion before it", 10, -5, -1, true, true, 45, 4},
        {"change after its end", 91, 5, 2, false, true, 50, 5},
    };
    for (const Case& c : cases) {
        TCollapsedRanges folds;
        folds.Add(new TCollapsedRange(TextLine(5), TextPos(50), TextPos(90), 4));
        EXPECT_EQ(folds.TextChanged(TextPos(c.pos), c.count, c.lineChange), c.rebuilt) << c.what;
        ASSERT_EQ(folds.Count(), c.kept ? 1 : 0) << c.what;
        if (!c.kept) {
            EXPECT_EQ(Intervals(folds), QString()) << c.what;
            continue;
        }
        const TCollapsedRange* r = folds.Ranges(0);
        EXPECT_EQ(r->StartPos(), TextPos(c.startPos)) << c.what;
        EXPECT_EQ(r->Line(), TextLine(c.line)) << c.what;
        // A change before the fold shifts its end by the same count as its start; one after it
        // leaves the end at 90.
        EXPECT_EQ(r->EndPos(), TextPos(c.pos > 90 ? 90 : 90 + c.count)) << c.what;
        // A new fold is valid; being moved clears the flag, and a change behind the fold does not.
        EXPECT_EQ(r->Valid(), c.pos > 90) << c.what;
        EXPECT_EQ(Intervals(folds), QStringLiteral("%1-%2").arg(c.line + 1).arg(c.line + 4)) << c.what;
    }
}

// A fold moved by text before it moves whole: a later change inside its moved span
// unfolds it, and one between its old end and its new start moves it again.
TEST(CollapsedRanges, AMovedFoldKeepsItsEndBehindItsStart)
{
    TCollapsedRanges folds;
    auto* fold = new TCollapsedRange(TextLine(5), TextPos(50), TextPos(90), 4);
    fold->SetIsUser(true);
    folds.Add(fold);
    folds.TextChanged(TextPos(10), 20, 1);
    ASSERT_EQ(folds.Count(), 1);
    EXPECT_EQ(fold->StartPos(), TextPos(70));
    EXPECT_EQ(fold->EndPos(), TextPos(110));
    // Offset 60 was inside the fold before the first move but now lies before its start, 70, so
    // the fold moves on to 72..112 and one line down.
    folds.TextChanged(TextPos(60), 2, 1);
    EXPECT_EQ(fold->StartPos(), TextPos(72));
    EXPECT_EQ(fold->Line(), TextLine(7));
    // Offset 100 is inside 72..112. Had the end stayed at 90, the change would seem to lie behind
    // the fold and leave it in place.
    EXPECT_TRUE(folds.TextChanged(TextPos(100), 1, 0));
    EXPECT_EQ(folds.Count(), 0);
}

// Whatever sequence of folds, deletions and edits of a real text: the folds stay in line
// order on the lines of their starts, the hidden lines are exactly those a rebuild from
// the remaining folds gives, and visibility agrees line by line.
TEST(CollapsedRanges, HiddenLinesEqualARebuildAfterRandomEdits)
{
    // The fixed seed repeats the same sequence on each run, so the round and step in a failure
    // message can be reached again.
    QRandomGenerator random(131);
    for (int round = 0; round < 200; ++round) {
        TSyntMemoStrings text;
        QString initial;
        for (int i = 0; i < 40; ++i)
            initial += QStringLiteral("line %1\n").arg(i);
        text.SetTextStr(initial);
        TCollapsedRanges folds;
        // Every insertion and deletion below reaches the folds through this handler; the steps
        // never call TextChanged themselves.
        text.OnChange = [&](TSyntMemoStrings*, int pos, int count, int lineChange) {
            folds.TextChanged(TextPos(pos), count, lineChange);
        };
        for (int step = 0; step < 25; ++step) {
            // Values 0 to 3 add a fold, 4 deletes one, 5 to 7 insert text and the rest delete
            // text. With no fold to delete, 4 falls through to the insertion.
            const int op = random.bounded(10);
            if (op < 4) {
                const int start = random.bounded(text.TextLength() + 1);
                const int line = text.StrToCaret(start).Y;
                const int lines = random.bounded(1, 8);
                const int end = text.CaretToStr(TCaretPos{0, line + lines});
                // A line that already starts a fold gets no second one.
                if (!folds.GetCollapsed(TextLine(line)))
                    folds.Add(new TCollapsedRange(TextLine(line), TextPos(start), TextPos(end), lines));
            } else if (op < 5 && folds.Count() > 0) {
                folds.Delete(random.bounded(folds.Count()));
            } else if (op < 8) {
                static const QString pieces[] = {QStringLiteral("x"), QStringLiteral("ab\n"), QStringLiteral("\n\n"),
                                                 QStringLiteral("q\nr")};
                text.InsertTxt(pieces[random.bounded(4)], random.bounded(text.TextLength() + 1));
            } else if (text.TextLength() > 0) {
                text.DeleteTxt(random.bounded(text.TextLength()), random.bounded(1, 25));
            }
            // The expected lines are worked out from the folds' lines and counts alone, without
            // the merged intervals, so an error in merging cannot hide itself.
            std::set<int> hidden;
            for (int i = 0; i < folds.Count(); ++i) {
                const TCollapsedRange* r = folds.Ranges(i);
                if (i > 0) {
                    ASSERT_LE(folds.Ranges(i - 1)->Line(), r->Line()) << round << "/" << step;
                }
                // The stored line is moved by line changes and the start by character counts;
                // looking the line up from the start again shows whether the two have drifted
                // apart.
                ASSERT_EQ(r->Line().Value(), text.StrToCaret(r->StartPos().Value()).Y) << round << "/" << step;
                for (int l = r->Line().Value() + 1; l < r->Line().Value() + r->LineCount(); ++l)
                    hidden.insert(l);
            }
            // Assigning to an empty list builds its intervals from the folds alone, to be compared
            // with those kept up to date step by step.
            TCollapsedRanges rebuilt;
            rebuilt.Assign(&folds);
            ASSERT_EQ(Intervals(folds), Intervals(rebuilt)) << round << "/" << step;
            // Runs past both ends of the text, since a fold's line count may reach beyond the last
            // line.
            for (int l = -1; l < text.Count() + 8; ++l)
                ASSERT_EQ(folds.IsLineVisible(TextLine(l)), !hidden.count(l)) << round << "/" << step << " line " << l;
        }
        // The handler refers to folds, which is declared after text and so destroyed first;
        // unhooking it keeps text from calling into a dead list.
        text.OnChange = nullptr;
    }
}

TEST(CollapsedRanges, AssignCopiesEveryFold)
{
    TCollapsedRanges from;
    auto* r = new TCollapsedRange(TextLine(3), TextPos(30), TextPos(60), 3);
    r->SetIsUser(true);
    r->SetColText(QStringLiteral("{…}"));
    // Differs from a new fold's value, so the check below fails if the flag is not copied.
    r->SetValid(false);
    from.Add(r);
    TCollapsedRanges to;
    // The target starts with a fold of its own, which the assignment must replace rather than add
    // to.
    to.Add(new TCollapsedRange(TextLine(9), TextPos(90), TextPos(95), 2));
    to.Assign(&from);
    ASSERT_EQ(to.Count(), 1);
    const TCollapsedRange* c = to.Ranges(0);
    // The copy must be a separate object, so that each list has its own fold.
    EXPECT_NE(c, r);
    EXPECT_EQ(c->Line(), TextLine(3));
    EXPECT_EQ(c->StartPos(), TextPos(30));
    EXPECT_EQ(c->EndPos(), TextPos(60));
    EXPECT_EQ(c->LineCount(), 3);
    EXPECT_TRUE(c->IsUser());
    EXPECT_FALSE(c->Valid());
    EXPECT_EQ(c->ColText(), QStringLiteral("{…}"));
    EXPECT_EQ(Intervals(to), QStringLiteral("4-6"));
}
