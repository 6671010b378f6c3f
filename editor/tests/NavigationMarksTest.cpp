// Finding one's way in a document: bookmarks, the marker stack, search marks, incremental
// search, the jump between block delimiters and user ranges made from the selection.

#include "editor/ecBookmarks.h"
#include "editor/ecMarker.h"
#include "editor/ecUserRanges.h"
#include "editor/tests/FoldRig.h"
#include "engine/ecLists.h"

#include <gtest/gtest.h>

namespace {

// Drives the editor core through a `FoldRig`, which also records the calls made to its host and
// the animations asked for, so that side effects can be checked beside caret and text.
// `NumberedLines` supplies text whose single-digit lines take 8 characters with their break, and
// `Marks` turns search marks into comparable strings. `rig.Offset` takes the line first and then
// the column, the reverse of `TCaretPos{X, Y}`. Most rigs pass `false` as second argument; the
// delimiter test needs the default, since without it no ranges are there to jump between.
QString NumberedLines(int n)
{
    QStringList lines;
    for (int i = 0; i < n; ++i)
        lines << QStringLiteral("line %1").arg(i);
    return lines.join(QStringLiteral("\r\n"));
}

// Writes each mark as "start-end" with the end exclusive, so a mark at 2 of length 3 reads "2-5"
// and a whole list is compared at once.
QStringList Marks(const TSyntMemoCore& core)
{
    QStringList out;
    for (int i = 0; i < core.SearchMarks()->Count(); ++i)
        out << QStringLiteral("%1-%2").arg(core.SearchMarks()->Items(i)->StartPos()).arg(core.SearchMarks()->Items(i)->EndPos());
    return out;
}

}  // namespace

// ---- bookmarks ---------------------------------------------------------------------------

TEST(GotoBookmark, SetGetAndFindKeepPositionsInsideTheText)
{
    FoldRig rig(NumberedLines(5), false);
    // -1 stands for "not set", both as argument and as result; setting it on a number without a
    // bookmark must not create an entry.
    rig->SetBookmark(3, -1);
    EXPECT_EQ(rig->GetBookmark(3), -1);
    EXPECT_EQ(rig->BookmarkObj()->Count(), 0);

    rig->SetBookmark(3, rig.Offset(2, 1));
    EXPECT_EQ(rig->GetBookmark(3), rig.Offset(2, 1));
    EXPECT_EQ(rig->BookmarkForLine(2), 3);
    EXPECT_EQ(rig->BookmarkForLine(1), -1);
    EXPECT_TRUE(rig->FindBookmark(3)->AllowDelete());

    // Positions outside the text are clamped, not refused: -5 becomes 0, and 40 past the end
    // becomes the text length.
    struct Case {
        int value, expected;
    } cases[] = {{-5, 0}, {rig->TextLength() + 40, rig->TextLength()}};
    for (const Case& c : cases) {
        rig->SetBookmark(7, c.value);
        EXPECT_EQ(rig->GetBookmark(7), c.expected) << c.value;
    }
    EXPECT_EQ(rig->BookmarkForLine(4), 7);

    // Setting -1 removes just bookmark 3; number 7 is still there for `ClearBookmarks` to take
    // away.
    rig->SetBookmark(3, -1);
    EXPECT_EQ(rig->FindBookmark(3), nullptr);
    rig->ClearBookmarks();
    EXPECT_EQ(rig->BookmarkObj()->Count(), 0);
}

TEST(GotoBookmark, ARefusedNewBookmarkIsNotKeptButAMoveIsNotAsked)
{
    FoldRig rig(NumberedLines(5), false);
    int asked = 0;
    // The handler refuses index 2 only. It is asked once for 2 and once when 1 is created; moving
    // 1 from offset 4 to 9 does not ask again, hence the count of 2.
    rig->OnSetBookmark = [&](TSyntMemoCore*, TBookmark* b, bool& accept) {
        ++asked;
        accept = b->BmIndex() != 2;
    };
    rig->SetBookmark(2, 4);
    EXPECT_EQ(rig->GetBookmark(2), -1);
    EXPECT_EQ(rig->BookmarkObj()->Count(), 0);
    rig->SetBookmark(1, 4);
    rig->SetBookmark(1, 9);
    EXPECT_EQ(rig->GetBookmark(1), 9);
    EXPECT_EQ(asked, 2);
}

TEST(GotoBookmark, ToggleSetsMovesOrRemovesAtTheCaret)
{
    FoldRig rig(NumberedLines(5), false);
    bool allowDelete = true;
    // `allowDelete` is captured by reference, so the test can switch between refusing and allowing
    // while the handler stays in place.
    rig->OnDeleteBookmark = [&](TSyntMemoCore*, TBookmark*, bool& allow) { allow = allowDelete; };

    rig->SetCaretPos(TCaretPos{2, 1});
    rig->ToggleBookmark(0);
    EXPECT_EQ(rig->GetBookmark(0), rig.Offset(1, 2));
    rig->SetCaretPos(TCaretPos{4, 3});
    rig->ToggleBookmark(0);  // another line: moves
    EXPECT_EQ(rig->GetBookmark(0), rig.Offset(3, 4));

    // Still on the bookmark's line but at another column: the line decides that the toggle means
    // removal, and only the refusal turns it into a move.
    rig->SetCaretPos(TCaretPos{1, 3});
    allowDelete = false;
    rig->ToggleBookmark(0);  // refused: moves to the caret
    EXPECT_EQ(rig->GetBookmark(0), rig.Offset(3, 1));
    allowDelete = true;
    rig->ToggleBookmark(0);
    EXPECT_EQ(rig->GetBookmark(0), -1);

    // A number beyond the commands' ten is a bookmark like the others.
    rig->ToggleBookmark(10);
    // Both 10 and 1 now sit at the same position. The lookup by line names 10, and removing 10
    // must leave 1 untouched.
    rig->ToggleBookmark(1);
    EXPECT_EQ(rig->GetBookmark(10), rig.Offset(3, 1));
    EXPECT_EQ(rig->BookmarkForLine(3), 10);
    rig->ToggleBookmark(10);
    EXPECT_EQ(rig->GetBookmark(10), -1);
    EXPECT_EQ(rig->GetBookmark(1), rig.Offset(3, 1));
}

TEST(GotoBookmark, MovesTheCaretAndAnimatesAtTheBottomLeftOfItsCell)
{
    FoldRig rig(NumberedLines(5), false);
    // Going to a number that is not set neither moves the caret nor animates.
    rig->GotoBookmark(4);  // not set
    EXPECT_EQ(rig->CaretPos(), (TCaretPos{0, 0}));
    EXPECT_TRUE(rig->animations.empty());

    rig->SetBookmark(4, rig.Offset(2, 3));
    rig->GotoBookmark(4);
    EXPECT_EQ(rig->CaretPos(), (TCaretPos{3, 2}));
    ASSERT_EQ(rig->animations.size(), 1u);
    EXPECT_EQ(rig->animations[0].type, atRect);
    // Text margin 2 + 3 cells of 8; rows of 17 pixels, the third row's last pixel.
    EXPECT_EQ(rig->animations[0].at, QPoint(2 + 3 * 8, 2 * 17 + 16));
}

// ---- markers -------------------------------------------------------------------------------

TEST(MarkerStack, CollectingVisitsTheMarkersInReverseOrder)
{
    FoldRig rig(NumberedLines(30), false);
    // Dropped in the order 2, 12, 25, the markers come back as 25, 12, 2: the last one in is the
    // first one out.
    for (int line : {2, 12, 25})
        rig->DropMarker(TCaretPos{1, line});
    EXPECT_EQ(rig->Markers().size(), 3u);
    EXPECT_EQ(rig->animations.size(), 3u);
    for (int line : {25, 12, 2}) {
        ASSERT_TRUE(rig->CollectMarker());
        EXPECT_EQ(rig->CaretPos(), (TCaretPos{1, line}));
    }
    EXPECT_FALSE(rig->CollectMarker());
    EXPECT_FALSE(rig->SwapMarker());
    // Three drops and three collections make six; the failed collect and swap on the empty stack
    // add no animation.
    EXPECT_EQ(rig->animations.size(), 6u);
    EXPECT_EQ(rig->animations.back().type, atCircle);
}

TEST(MarkerStack, CollectingRestoresTheViewOfTheMarker)
{
    FoldRig rig(NumberedLines(40), false);
    rig->SetTopLine(12);
    rig->SetCaretPos(TCaretPos{0, 14});
    rig->DropMarker(rig->CaretPos());
    EXPECT_EQ(rig->Markers().back()->ScrollPos(), QPoint(0, 12));
    // Moves view and caret away, so that both have to come from the marker.
    rig->SetTopLine(0);
    rig->SetCaretPos(TCaretPos{0, 1});
    rig->CollectMarker();
    EXPECT_EQ(rig->TopLine(), 12);
    EXPECT_EQ(rig->CaretPos(), (TCaretPos{0, 14}));
}

TEST(MarkerStack, SwappingTwiceComesBackAndLeavesTheStackAsItWas)
{
    FoldRig rig(NumberedLines(10), false);
    rig->CreateMarker(TCaretPos{0, 1});
    rig->CreateMarker(TCaretPos{2, 4});
    rig->SetCaretPos(TCaretPos{3, 8});
    // The swap trades the caret with the top marker only: the caret goes to `{2, 4}`, the marker
    // takes `{3, 8}`, and the lower one stays. A second swap therefore undoes the first.
    ASSERT_TRUE(rig->SwapMarker());
    EXPECT_EQ(rig->CaretPos(), (TCaretPos{2, 4}));
    EXPECT_EQ(rig->Markers().back()->CaretPos(), (TCaretPos{3, 8}));
    ASSERT_TRUE(rig->SwapMarker());
    EXPECT_EQ(rig->CaretPos(), (TCaretPos{3, 8}));
    ASSERT_EQ(rig->Markers().size(), 2u);
    EXPECT_EQ(rig->Markers()[0]->CaretPos(), (TCaretPos{0, 1}));
    EXPECT_EQ(rig->Markers()[1]->CaretPos(), (TCaretPos{2, 4}));
}

TEST(MarkerStack, FloatingMarkersFollowTextInsertedBeforeThem)
{
    for (bool floating : {false, true}) {
        FoldRig rig(NumberedLines(5), false);
        if (floating)
            rig->SetOptions(rig->Options() | soFloatMarkers);
        rig->DropMarker(TCaretPos{2, 3});
        rig->Lines()->InsertTxt(QStringLiteral("new\r\n"), 0);
        rig->CollectMarker();
        EXPECT_EQ(rig->CaretPos(), floating ? (TCaretPos{2, 4}) : (TCaretPos{2, 3})) << floating;
    }
}

// ---- search marks ------------------------------------------------------------------------

TEST(SearchMarks, MarksMergeWhenTheyTouchAndStayInsideTheText)
{
    FoldRig rig(QStringLiteral("abcdefghij"), false);
    rig->SetSearchMark(2, 3, true);
    // The first mark ends at 5, where this one starts, so the two become a single mark from 2 to
    // 7.
    rig->SetSearchMark(5, 2, true);
    EXPECT_EQ(Marks(*rig.core), QStringList{"2-7"});
    // Zero and negative lengths add nothing and leave the existing mark alone.
    rig->SetSearchMark(8, 0, true);
    rig->SetSearchMark(8, -4, true);
    EXPECT_EQ(Marks(*rig.core), QStringList{"2-7"});

    // With `false` as last argument the new mark replaces the old ones, even when nothing of it
    // lies inside the text: 12 is past the end, so the list becomes empty. In the last row start
    // plus length exceeds a 32-bit `int`, and the sum must not wrap into a valid range.
    struct Case {
        int start, length;
        QStringList marks;
    } cases[] = {{-3, 5, {"0-2"}}, {8, 50, {"8-10"}}, {12, 3, {}}, {2147483640, 100, {}}};
    for (const Case& c : cases) {
        // Clearing the record first makes the count below belong to this call alone; a repaint is
        // expected even when no mark results.
        rig.host.calls.clear();
        rig->SetSearchMark(c.start, c.length, false);
        EXPECT_EQ(Marks(*rig.core), c.marks) << c.start;
        EXPECT_GE(rig.host.calls.count(QStringLiteral("Invalidate")), 1);
    }
    rig->SetSearchMark(1, 1, false);
    rig->ResetSearchMarks();
    EXPECT_TRUE(Marks(*rig.core).isEmpty());
}

TEST(SearchMarks, StepsThroughTheMarksWrappingRoundWhenTheyAreKept)
{
    // Marks at 2-4, 6-8 and 12-14.
    struct Case {
        // Forwards, the target is the first mark starting after the caret, so 2 leads to 6.
        // Backwards, it is the last mark that ends at or before the caret: 8 leads to 6, but 3,
        // inside the first mark, finds none and wraps round to 12.
        int caret;
        bool next;
        int to;
    } cases[] = {{0, true, 2},   {2, true, 6},   {4, true, 6},  {7, true, 12}, {13, true, 2}, {15, true, 2},
                 {0, false, 12}, {2, false, 12}, {3, false, 12}, {5, false, 2}, {8, false, 6}, {15, false, 12}};
    FoldRig rig(QStringLiteral("0123456789abcdef"), false);
    rig->SetOptionsEx(rig->OptionsEx() | soKeepSearchMarks);
    for (const Case& c : cases) {
        // From the second row on the same marks are there already; setting them again merges each
        // with itself, so the count stays at 3.
        for (int start : {2, 6, 12})
            rig->SetSearchMark(start, 2, true);
        rig->SetCaretStrPos(c.caret);
        ASSERT_TRUE(c.next ? rig->GotoNextSearchMark() : rig->GotoPriorSearchMark());
        EXPECT_EQ(rig->CaretStrPos(), c.to) << c.caret << " " << c.next;
        EXPECT_EQ(rig->SearchMarks()->Count(), 3);
    }
}

TEST(SearchMarks, WithoutKeepingThemTheFirstJumpRemovesAllMarks)
{
    FoldRig rig(QStringLiteral("0123456789abcdef"), false);
    EXPECT_FALSE(rig->GotoNextSearchMark());
    rig->SetSearchMark(6, 2, true);
    rig->SetSearchMark(12, 2, true);
    // The jump still reaches 6, but takes the mark at 12 away as well, so the step back afterwards
    // has nowhere to go.
    EXPECT_TRUE(rig->GotoNextSearchMark());
    EXPECT_EQ(rig->CaretStrPos(), 6);
    EXPECT_EQ(rig->SearchMarks()->Count(), 0);
    EXPECT_FALSE(rig->GotoPriorSearchMark());
}

TEST(SearchMarks, AHundredThousandMarksAreSteppedThrough)
{
    QString text;
    for (int i = 0; i < 100000; ++i)
        text += QStringLiteral("xx\r\n");
    FoldRig rig(text, false);
    rig->SetOptionsEx(rig->OptionsEx() | soKeepSearchMarks);
    // Every mark covers the "xx" of its line; the two characters of the line break between
    // neighbours keep them from merging.
    for (int i = 0; i < 100000; ++i)
        rig->SetSearchMark(i * 4, 2, true);
    EXPECT_EQ(rig->SearchMarks()->Count(), 100000);
    // Offset 200001 is inside the mark at 200000, so the next one starts at 200004; from there the
    // mark before it is 200000.
    rig->SetCaretStrPos(200001);
    rig->GotoNextSearchMark();
    EXPECT_EQ(rig->CaretStrPos(), 200004);
    rig->GotoPriorSearchMark();
    EXPECT_EQ(rig->CaretStrPos(), 200000);
}

// ---- incremental search ----------------------------------------------------------------------

TEST(IncSearch, StartTakesTheFocusAndClampsWhereItStarts)
{
    // -1 means "from the caret", while other negative values become 0. A start past the last
    // character is pulled back to it, 6 to 5 in "abcdef", and an empty text gives 0.
    struct Case {
        QString text;
        int from, caret, pos;
    } cases[] = {{"abcdef", -1, 3, 3}, {"abcdef", 6, 0, 5}, {"abcdef", -7, 0, 0}, {"", 0, 0, 0}, {"", 5, 0, 0}};
    for (const Case& c : cases) {
        FoldRig rig(c.text, false);
        // Begins without focus, so that `SetFocus` has to be requested by the start itself.
        rig.host.focused = false;
        QList<TIncSearchState> states;
        rig->OnIncSearchChange = [&](TSyntMemoCore*, TIncSearchState s) { states << s; };
        rig->SetCaretStrPos(c.caret);
        rig->IncSearchStart(c.from);
        EXPECT_TRUE(rig->IncSearching());
        EXPECT_EQ(rig->IncSearchPos(), c.pos) << qPrintable(c.text) << " " << c.from;
        EXPECT_TRUE(rig.host.calls.contains(QStringLiteral("SetFocus")));
        EXPECT_EQ(states, QList<TIncSearchState>{isStart});
    }

    // A core with no host to take the focus must not enter the search at all.
    TSyntMemoCore headless;
    headless.SetText(QStringLiteral("abc"));
    headless.IncSearchStart(0);
    EXPECT_FALSE(headless.IncSearching());
}

TEST(IncSearch, TypingMovesToTheMatchAndAMissKeepsThePreviousOne)
{
    FoldRig rig(QStringLiteral("Users use user USED"), false);
    QList<TIncSearchState> states;
    rig->OnIncSearchChange = [&](TSyntMemoCore*, TIncSearchState s) { states << s; };
    rig->SetIncSearchStr(QStringLiteral("u"));  // no search runs
    EXPECT_TRUE(rig->IncSearchStr().isEmpty());

    // Starting at 3 leaves out "Users" at offset 0; the first "u" from there is at 6, and "user"
    // is found at 10.
    rig->IncSearchStart(3);
    rig->SetIncSearchStr(QStringLiteral("u"));
    EXPECT_EQ(rig->CaretStrPos(), 7);  // after the "u" of "use" at 6
    rig->SetIncSearchStr(QStringLiteral("user"));
    EXPECT_EQ(rig->CaretStrPos(), 14);
    EXPECT_EQ(Marks(*rig.core), QStringList{"10-14"});
    // A miss drops the added character: string, caret and mark stay at "user", and no third
    // `isStrChange` is sent.
    rig->SetIncSearchStr(QStringLiteral("userx"));
    EXPECT_EQ(rig->IncSearchStr(), "user");
    EXPECT_EQ(rig->CaretStrPos(), 14);
    EXPECT_EQ(Marks(*rig.core), QStringList{"10-14"});
    EXPECT_EQ(states, (QList<TIncSearchState>{isStart, isStrChange, isStrChange}));

    rig->SetIncSearchIgnoreCase(false);  // a different mode stops the search
    EXPECT_FALSE(rig->IncSearching());
    EXPECT_EQ(states.back(), isStop);
    rig->IncSearchStart(0);
    // Now that case counts, "Use" at 0 and the lower-case words no longer match, leaving "USED" at
    // 15.
    rig->SetIncSearchStr(QStringLiteral("USE"));
    EXPECT_EQ(Marks(*rig.core), QStringList{"15-18"});

    rig->IncSearchStart(13);
    rig->SetIncSearchBack(true);
    EXPECT_FALSE(rig->IncSearching());
    // Changing the direction stopped the search, so it has to be started again before a string is
    // accepted.
    rig->IncSearchStart(13);
    rig->SetIncSearchStr(QStringLiteral("us"));
    EXPECT_EQ(rig->CaretStrPos(), 10);  // backwards: the caret at the match's start
    EXPECT_EQ(Marks(*rig.core), QStringList{"10-12"});
    const qsizetype before = states.size();
    rig->SetIncSearchBack(true);  // the same value: nothing happens
    EXPECT_TRUE(rig->IncSearching());
    rig->IncSearchStop();
    // Stopping twice reports one `isStop` only, which is why the list grows by one.
    rig->IncSearchStop();
    EXPECT_EQ(states.size(), before + 1);
}

TEST(IncSearch, FindsTheEndOfATenMegabyteText)
{
    // Ten megabytes in lines of 64 characters, the match at the very end.
    const QString line = QString(62, u'a') + QStringLiteral("\r\n");
    // 163840 lines of 64 characters; the upper-case search string also shows that ignoring case is
    // the default.
    QString text = line.repeated(10 * 1024 * 1024 / 64);
    text += QStringLiteral("needle");
    FoldRig rig(text, false);
    rig->IncSearchStart(0);
    rig->SetIncSearchStr(QStringLiteral("NEEDLE"));
    EXPECT_EQ(rig->CaretStrPos(), rig->TextLength());
}

// ---- matching delimiters ----------------------------------------------------------------------

TEST(MatchDelim, JumpsBetweenTheTokensOfTheFirstRangeHoldingTheCaret)
{
    // Offsets: "f {" 0..2, then "{{x}}" from 5: outer { at 5, inner { at 6, } at 8 and 9.
    FoldRig rig(QStringLiteral("f {\r\n{{x}}\r\n}"));
    // A caret counts as on a token from its start to just after it, so 2 and 3 both jump to 12.
    // Where two tokens touch, the outer range wins: 6 lies after the outer { and before the inner
    // one and goes to 9, and 9 goes to 5. Only 7 and 8 reach the inner pair.
    struct Case {
        int caret, to;
    } cases[] = {{2, 12}, {3, 12}, {12, 2}, {13, 2}, {5, 9}, {6, 9}, {7, 8}, {9, 5}, {8, 6}};
    for (const Case& c : cases) {
        rig->SetCaretStrPos(c.caret);
        EXPECT_TRUE(rig->JumpToMatchDelim()) << c.caret;
        EXPECT_EQ(rig->CaretStrPos(), c.to) << c.caret;
    }
    rig->SetCaretStrPos(0);
    EXPECT_FALSE(rig->JumpToMatchDelim());
    EXPECT_EQ(rig->CaretStrPos(), 0);

    // The braces are there, but this rig has no ranges for them, so the jump fails.
    FoldRig plain(QStringLiteral("f {\r\n}"), false);
    plain->SetCaretStrPos(2);
    EXPECT_FALSE(plain->JumpToMatchDelim());
}

// ---- user ranges from the selection ------------------------------------------------------------

TEST(MatchDelim, UserRangesComeFromTheSelectionAndAreFoundAtTheCaret)
{
    FoldRig rig(NumberedLines(4), false);
    // With nothing selected there is no extent to take, so no range is created.
    EXPECT_EQ(rig->CreateUserRange(true, QString(), TLineBreakBound()), nullptr);
    // The arguments are start and length, giving a range from 2 to 11.
    rig->SetSelection(2, 9, false);
    TUserRange* range = rig->CreateUserRange(true, QStringLiteral("x"), TLineBreakBound(lbTop));
    ASSERT_NE(range, nullptr);
    EXPECT_EQ(range->StartPos().Value(), 2);
    EXPECT_EQ(range->EndPos().Value(), 11);
    EXPECT_EQ(rig->CurrentUserRange(), range);
    // While something is selected the range must match the selection: 2 to 5 lies inside it but is
    // not it. Without a selection, a caret inside the range is enough.
    rig->SetSelection(2, 3, false);
    EXPECT_EQ(rig->CurrentUserRange(), nullptr);
    rig->ResetSelection();
    rig->SetCaretStrPos(5);
    EXPECT_EQ(rig->CurrentUserRange(), range);
}
