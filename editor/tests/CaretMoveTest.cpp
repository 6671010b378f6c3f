// Moving the caret: where it may stand, what a move does to the selection, what it
// repaints, whom it tells and in which order.

#include "editor/ecCaret.h"
#include "editor/ecGutter.h"
#include "editor/ecHorzRuler.h"
#include "editor/ecLineInfo.h"
#include "editor/tests/SelectRig.h"
#include "engine/ecLists.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// A client that logs when it is told of a caret move. Answering true has two effects the tests
// rely on: the whole window is repainted, and the clients after it are not asked.
class CaretClient : public QObject, public IecSyntMemoClient {
public:
    CaretClient(QString name, QStringList& log, bool answer) : FName(std::move(name)), FLog(log), FAnswer(answer) {}
    // Optional hook, run before the name is logged, to look at the editor's state at the moment of
    // the notice.
    std::function<void()> asked;
    bool CaretPosChanged() override
    {
        if (asked)
            asked();
        FLog << FName;
        return FAnswer;
    }

private:
    QString FName;
    QStringList& FLog;
    bool FAnswer;
};

QString TenLines() { return SelectRig::NumberedLines(9) + QStringLiteral("\r\n0123456789"); }

}  // namespace

TEST(CaretMove, PointsAreKeptInsideTheText)
{
    struct {
        TCaretPos to;
        TSyntaxMemoOptionsEx extra;
        bool multiLine;
        TCaretPos expected;
    } cases[] = {
        {{-3, -1}, {}, true, {0, 0}},
        {{0, 1000}, {}, true, {0, 9}},
        {{4, 1000}, soVirtualCaretPos | soUnlimitedCaretPos, true, {4, 1000}},
        // Limited, a virtual caret goes no farther than a window's height below the text:
        // with the last line (9) at the top the 9 rows end at line 17.
        {{4, 1000}, soVirtualCaretPos, true, {4, 17}},
        {{2, 5}, {}, false, {2, 0}},
        {{25, 3}, {}, true, {25, 3}},  // virtual space after the line end is allowed
    };
    // A new rig for each case, so options and caret position do not carry over from one to the
    // next.
    for (const auto& c : cases) {
        SelectRig rig(TenLines());
        rig->SetOptionsEx(rig->OptionsEx() | c.extra);
        rig->SetMultiLine(c.multiLine);
        rig->SetCaretPos(c.to);
        EXPECT_EQ(rig->CaretPos(), c.expected) << c.to.X << "," << c.to.Y;
    }
    SelectRig empty;
    // With no text there is no virtual space either: the column goes to 0 along with the line.
    empty->SetCaretPos({5, 3});
    EXPECT_EQ(empty->CaretPos(), (TCaretPos{0, 0}));
}

TEST(CaretMove, KeepCaretInTextCutsToTheLineExceptWhileAColumnIsDragged)
{
    SelectRig rig(TenLines());
    rig->SetOptions(rig->Options() | soKeepCaretInText);
    rig->SetKeepedXPos(7);
    rig->SetCaretPos({50, 9});
    EXPECT_EQ(rig->CaretPos(), (TCaretPos{10, 9}));
    EXPECT_EQ(rig->KeepedXPos(), -1);

    rig->SetSelectMode(msColumn);
    rig->SetDragging(true);
    rig->SetCaretPos({50, 8});
    EXPECT_EQ(rig->CaretPos(), (TCaretPos{50, 8}));
    EXPECT_TRUE(rig->HaveSelection());

    // Switching the option on pulls a caret standing in virtual space to the line end.
    SelectRig other(TenLines());
    other->SetCaretPos({30, 2});
    other->SetOptions(other->Options() | soKeepCaretInText);
    EXPECT_EQ(other->CaretPos(), (TCaretPos{1, 2}));
}

TEST(CaretMove, TheSamePointTellsNobodyButEndsASelectionAfterANavigationKey)
{
    SelectRig rig(TenLines());
    int moved = 0;
    rig->OnCaretPosChanged = [&](TSyntMemoCore*) { ++moved; };
    rig->SetCaretPos({1, 1});
    ASSERT_EQ(moved, 1);
    // Sets the selection without moving the caret, so the next call really asks for the point it
    // is at.
    rig->SetSelRaw(0, 4);

    rig->SetCaretPos({1, 1});
    EXPECT_EQ(moved, 1);
    EXPECT_EQ(rig->SelLength(), 4) << "not after a navigation key";

    rig->SetKeyNavigate(true);
    // The move itself is still no move, so the event stays silent. Only the selection is dropped.
    rig->SetCaretPos({1, 1});
    EXPECT_EQ(moved, 1);
    EXPECT_EQ(rig->SelLength(), 0);
}

TEST(CaretMove, ExtendingSpansFromTheAnchorInEachMode)
{
    // Lines "0".."8" then "0123456789": line L starts at 3 L.
    SelectRig rig(TenLines());
    rig->SetCaretPos({1, 2});  // offset 7: the anchor
    rig->SetShiftDown(true);
    // The selection runs from the anchor at 7 to 4 * 3 = 12, so 5 characters.
    rig->SetCaretPos({0, 4});  // offset 12
    EXPECT_EQ(rig->SelStart(), 7);
    EXPECT_EQ(rig->SelLength(), 5);
    rig->SetCaretPos({0, 1});  // before the anchor
    EXPECT_EQ(rig->SelStart(), 3);
    EXPECT_EQ(rig->SelLength(), 4);

    // Line mode widens to whole lines; greedy takes the last line's break too.
    rig->SetShiftDown(false);
    // A move without shift sets a new anchor; otherwise the line block would still span from the
    // old one.
    rig->SetCaretPos({1, 2});
    rig->SetSelectMode(msLine);
    rig->SetShiftDown(true);
    rig->SetCaretPos({0, 4});
    EXPECT_EQ(rig->SelStart(), 6);
    EXPECT_EQ(rig->SelLength(), 6);
    rig->SetOptions(rig->Options() | soGreedySelect);
    rig->SetCaretPos({1, 4});
    EXPECT_EQ(rig->SelStart(), 6);
    EXPECT_EQ(rig->SelLength(), 9);

    // Column mode: a normalised block in logical columns, no stream selection.
    rig->SetOptions(rig->Options() & ~TSyntaxMemoOptions(soGreedySelect));
    rig->SetShiftDown(false);
    rig->SetSelectMode(msColumn);
    rig->SetCaretPos({5, 9});
    rig->SetShiftDown(true);
    rig->SetCaretPos({2, 7});
    EXPECT_EQ(rig->SelLength(), 0);
    EXPECT_EQ(rig->SelRect().left(), 2);
    EXPECT_EQ(rig->SelRect().right(), 5);
    EXPECT_EQ(rig->SelRect().top(), 7);
    EXPECT_EQ(rig->SelRect().bottom(), 9);
}

TEST(CaretMove, AMoveWithoutShiftDropsTheSelectionUnlessBlocksPersist)
{
    SelectRig rig(TenLines());
    rig->SetSelection(0, 5, false);
    ASSERT_TRUE(rig->HaveSelection());
    rig->SetCaretPos({0, 6});
    EXPECT_FALSE(rig->HaveSelection());
    // What is left is an empty selection at the caret, 6 * 3 = 18, and the drag anchor moves there
    // with it.
    EXPECT_EQ(rig->SelStart(), 18);
    EXPECT_EQ(rig->DragPos(), 18);

    rig->SetOptions(rig->Options() | soPersistentBlocks);
    rig->SetSelection(0, 5, false);
    rig->SetCaretPos({0, 8});
    EXPECT_EQ(rig->SelStart(), 0);
    EXPECT_EQ(rig->SelLength(), 5);
}

TEST(CaretMove, RepaintsWhatTheMoveChanged)
{
    SelectRig rig(TenLines());
    // No current-line highlight: only the gutter strip follows a line change.
    rig->SetCaretPos({0, 3});
    EXPECT_TRUE(rig.Rects().isEmpty()) << "no gutter";
    rig->Gutter()->SetVisible(true);
    // Read after the gutter is shown, since its width is part of the left margin.
    const int gutter = rig->Margin().left();
    ASSERT_GT(gutter, 2);
    rig.host.calls.clear();
    rig->SetCaretPos({0, 4});
    EXPECT_EQ(rig.Rects(), QStringList{QStringLiteral("InvalidateRect(0,0 %1x160)").arg(gutter)});
    EXPECT_EQ(rig.Invalidations(), 0);
    rig->SetCaretPos({5, 4});
    // Still the one rectangle from the move before, because the calls were not cleared in between.
    EXPECT_EQ(rig.Rects().size(), 1) << "the same line: the gutter stays";
    rig->Gutter()->SetVisible(false);

    // With the highlight: the old line and the new line, full width.
    rig->SetOptions(rig->Options() | soDrawCurLineFocus);
    // Drops what switching the gutter and the option has invalidated, so that only the move is
    // seen.
    rig.host.calls.clear();
    rig->SetCaretPos({0, 5});
    EXPECT_EQ(rig.Rects(), (QStringList{QStringLiteral("InvalidateRect(0,68 400x17)"),
                                        QStringLiteral("InvalidateRect(0,85 400x17)")}));

    // Extending: the lines between the old and the new place at once.
    rig.host.calls.clear();
    rig->SetShiftDown(true);
    rig->SetCaretPos({0, 2});
    EXPECT_EQ(rig.Rects(), QStringList{QStringLiteral("InvalidateRect(0,34 400x68)")});

    // A client that asks for it gets the whole window.
    QStringList log;
    CaretClient client(QStringLiteral("a"), log, true);
    rig->AddClient(&client);
    rig.host.calls.clear();
    rig->SetCaretPos({0, 1});
    EXPECT_EQ(rig.Invalidations(), 1);
}

TEST(CaretMove, NoticeGoesToTheRulerThenClientsInOrderUntilOneAnswersThenTheEvent)
{
    SelectRig rig(TenLines());
    rig->HorzRuler()->SetVisible(true);
    QStringList log;
    CaretClient a(QStringLiteral("a"), log, false);
    CaretClient b(QStringLiteral("b"), log, true);
    CaretClient c(QStringLiteral("c"), log, false);
    rig->AddClient(&a);
    rig->AddClient(&b);
    rig->AddClient(&c);
    // ExternCaretChange is checked inside the handler, as it has to be set while the event runs.
    rig->OnCaretPosChanged = [&](TSyntMemoCore* e) {
        log << QStringLiteral("event");
        EXPECT_TRUE(e->ExternCaretChange());
    };
    int rulerColumnAsked = -1;
    a.asked = [&] { rulerColumnAsked = rig->HorzRuler()->CurPos(); };
    rig->SetCaretPos({1, 9});
    // b answers true, so c is not asked, but the event still follows.
    EXPECT_EQ(log, (QStringList{"a", "b", "event"}));
    EXPECT_EQ(rulerColumnAsked, 1) << "the ruler marks the caret's column before the clients are asked";
}

TEST(CaretMove, SearchMarksGoWithAMoveUnlessKept)
{
    SelectRig rig(TenLines());
    // The list takes ownership of the range. One mark is enough to tell whether a move clears the
    // list.
    rig->SearchMarks()->Add(std::make_unique<TRange>(0, 1));
    rig->SetOptionsEx(rig->OptionsEx() | soKeepSearchMarks);
    rig->SetCaretPos({0, 1});
    EXPECT_EQ(rig->SearchMarks()->Count(), 1);
    rig->SetOptionsEx(rig->OptionsEx() & ~TSyntaxMemoOptionsEx(soKeepSearchMarks));
    rig->SetCaretPos({0, 2});
    EXPECT_EQ(rig->SearchMarks()->Count(), 0);
}

TEST(CaretMove, OffsetsLinesAndTheTextTest)
{
    SelectRig rig(TenLines());
    rig->SetCaretStrPos(13);
    EXPECT_EQ(rig->CaretPos(), (TCaretPos{1, 4}));
    EXPECT_EQ(rig->CaretStrPos(), 13);
    // Changes the line only; the caret's column stays 1.
    rig->SetCurrentLine(7);
    EXPECT_EQ(rig->CaretPos(), (TCaretPos{1, 7}));
    rig->SetCurrentLine(10);  // the line count: ignored
    EXPECT_EQ(rig->CaretPos(), (TCaretPos{1, 7}));

    struct {
        TCaretPos p;
        bool in;
    } cases[] = {{{0, 0}, true}, {{1, 0}, true}, {{2, 0}, false}, {{-1, 0}, false}, {{10, 9}, true}, {{0, 10}, false}};
    for (const auto& c : cases)
        EXPECT_EQ(rig->CaretInText(c.p), c.in) << c.p.X << "," << c.p.Y;
}

TEST(CaretMove, TheWindowCaretShowsOnlyWhileItsLineIsOnScreen)
{
    SelectRig rig;
    rig.host.focused = true;
    rig->SetText(SelectRig::NumberedLines(100));
    EXPECT_TRUE(rig.host.caret.Visible());
    rig->SetCaretPos({1, 2});
    EXPECT_TRUE(rig.host.caret.Visible());
    EXPECT_EQ(rig->Caret()->Position(), rig->CaretToMouse(1, 2));
    // A left margin of 2 plus one cell of 8 pixels.
    EXPECT_EQ(rig->Caret()->Position().x(), 10);
    rig->SetTopLine(50);
    EXPECT_FALSE(rig.host.caret.Visible());
    rig->SetTopLine(0);
    EXPECT_TRUE(rig.host.caret.Visible());
}

TEST(CaretMove, VisualLinesCountWrappedRowsAndMapBothWays)
{
    // 20 columns: the second line wraps into three rows ("aaaa bbbb cccc dddd ", ...).
    SelectRig rig(QStringLiteral("one\r\naaaa bbbb cccc dddd eeee ffff gggg hhhh iiii\r\nend"), QSize(162, 160));
    rig->SetWordWrap(true);
    // The line has 44 characters, so its rows hold 20, 20 and 4. With the two short lines that
    // makes five visual rows.
    ASSERT_EQ(rig->GetLineInfo(1)->LineCount(), 3);
    EXPECT_EQ(rig->VisualLineCount(), 5);
    // Columns count on from the start of the row: 22 is column 2 of the line's second row, 22 -
    // 20. Column 45 lies one past the line's end, and still maps to 45 - 40 = 5 on the last row
    // and back.
    struct {
        TCaretPos caret, visual;
    } cases[] = {{{2, 0}, {2, 0}}, {{0, 1}, {0, 1}}, {{22, 1}, {2, 2}}, {{45, 1}, {5, 3}}, {{1, 2}, {1, 4}}};
    for (const auto& c : cases) {
        EXPECT_EQ(rig->CaretToVisual(c.caret), c.visual) << c.caret.X << "," << c.caret.Y;
        EXPECT_EQ(rig->VisualToCaret(c.visual), c.caret) << c.visual.X << "," << c.visual.Y;
    }
    // Offset of the wrapped line, after "one" and its break.
    const int line1 = 5;
    int start = 0, end = 0;
    rig->VisualLineBounds(2, start, end);
    EXPECT_EQ(start, line1 + 20);
    EXPECT_EQ(end, line1 + 40);
    rig->VisualLineBounds(3, start, end);
    EXPECT_EQ(end, line1 + 44) << "the last row ends with the line";
    rig->VisualLineBounds(9, start, end);
    // A row past the last gives the end of the text here, whereas VisualLineIndex answers -1,
    // already for row 5, the row count.
    EXPECT_EQ(start, rig->TextLength());
    EXPECT_EQ(rig->VisualLineIndex(2), line1 + 20);
    EXPECT_EQ(rig->VisualLineIndex(5), -1);
    // The offset is character 41 of the line, and the third row starts at 40.
    EXPECT_EQ(rig->VisualLineFromChar(line1 + 41), 3);
    EXPECT_EQ(rig->VisualLineLength(line1 + 41), 4);
    // At the very end of the text the answer is 0, not the 3 characters of the last row.
    EXPECT_EQ(rig->VisualLineLength(rig->TextLength()), 0);
    rig->SetSelectionRange(line1 + 22, 3, false);
    // -1 asks about the selection. It covers 3 of the 20 characters in its row, which leaves 17.
    EXPECT_EQ(rig->VisualLineLength(-1), 17) << "the unselected rest of the selection's rows";
}
