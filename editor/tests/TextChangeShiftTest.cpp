// Positions following text changes: the selection, bookmarks, markers, folds, user ranges
// and search marks; and the order in which the change is told.

#include "editor/ecBookmarks.h"
#include "editor/ecCollapsedRanges.h"
#include "editor/ecUserRanges.h"
#include "editor/tests/EditorCoreTestSupport.h"
#include "editor/tests/SelectRig.h"
#include "engine/ecLists.h"

#include <gtest/gtest.h>
#include <map>
#include <random>

namespace {

// The rule every remembered position obeys. One at or before the change stays, so text inserted
// exactly at a position lands after it. One beyond it moves by count, negative for a deletion, but
// never to before pos, so a position inside deleted text falls to where the deletion began. With
// pos 3 and count -4, 5 becomes max(1, 3) = 3 and 9 becomes 5.
int Shifted(int x, int pos, int count) { return x <= pos ? x : std::max(x + count, pos); }

// What the editor's remembered positions must be: each moved by the rule alone.
struct ShiftModel {
    // The selection is held as two ends, not start and length, because each end moves by the rule
    // on its own.
    int selStart = 0, selEnd = 0;
    std::vector<int> bookmarks, markers;
    std::map<int, std::pair<int, int>> ranges;  // by tag

    // Called once for each change the editor tells of, in the order told; a change told twice or
    // not at all would leave the model out of step with the editor.
    void Apply(int pos, int count)
    {
        selStart = Shifted(selStart, pos, count);
        selEnd = std::max(selStart, Shifted(selEnd, pos, count));
        for (int& b : bookmarks)
            b = Shifted(b, pos, count);
        for (int& m : markers)
            m = Shifted(m, pos, count);
        // The loop header has no increment because erase already returns the next entry. A range
        // whose ends have met is dropped: {5, 7} under a change at 4 of -6 becomes {4, 4} and
        // goes.
        for (auto it = ranges.begin(); it != ranges.end();) {
            it->second = {Shifted(it->second.first, pos, count), Shifted(it->second.second, pos, count)};
            it = it->second.first >= it->second.second ? ranges.erase(it) : std::next(it);
        }
    }
};

}  // namespace

TEST(TextChangeShift, RandomEditsMoveEveryPositionByTheShiftRule)
{
    // A fixed seed makes the walk repeat, so the step number in a failure message can be reached
    // again.
    std::mt19937 random(20261214);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    SelectRig rig(QStringLiteral("alpha beta\r\ngamma\r\ndelta epsilon\r\nzeta eta theta"));
    // Without this option the first edit would drop the selection, and there would be nothing to
    // follow.
    rig->SetOptions(rig->Options() | soPersistentBlocks);
    ShiftModel model;
    const int length = rig->TextLength();
    // The second argument is a length: 6 + 15 gives the model's end of 21.
    rig->SetSelectionRange(6, 15, false);
    model.selStart = 6;
    model.selEnd = 21;
    for (int i = 0; i < 6; ++i) {
        TBookmark* b = rig->BookmarkObj()->Add();
        b->SetPosition(TextPos(pick(0, length)));
        // The value is read back from the bookmark, so the model begins with what the editor
        // really stored.
        model.bookmarks.push_back(b->Position().Value());
        const int m = pick(0, length);
        rig->AddMarker(m);
        model.markers.push_back(m);
        // The start stops one short of the text's end and the end is at least one further, so no
        // range begins empty. The model would drop an empty one at the first change.
        const int start = pick(0, length - 1);
        const int end = pick(start + 1, length);
        TUserRange* r = rig->UserRanges()->Add();
        // The tag ties a range to its model entry. The index cannot, as it shifts when an earlier
        // range disappears.
        r->SetTag(i);
        r->SetBounds(TextPos(start), TextPos(end));
        model.ranges[i] = {start, end};
    }
    // The model moves by the position and count the event gives, not by those asked for below,
    // since a deletion near the end may ask for more characters than are left.
    rig->OnTextChanged = [&](TSyntMemoCore*, int pos, int count, int) { model.Apply(pos, count); };

    const QString pieces[] = {QStringLiteral("x"), QStringLiteral("yz "), QStringLiteral("\r\n"), QStringLiteral("q\r\nr")};
    for (int step = 0; step < 400; ++step) {
        const int total = rig->TextLength();
        // Under ten characters the step always inserts, so the text cannot run empty and total - 1
        // stays a valid upper bound for the delete position.
        if (total < 10 || pick(0, 1) == 0)
            rig->Lines()->InsertTxt(pieces[pick(0, 3)], pick(0, total));
        else
            rig->Lines()->DeleteTxt(pick(0, total - 1), pick(1, 6));

        ASSERT_EQ(rig->SelStart(), model.selStart) << step;
        ASSERT_EQ(rig->SelLength(), model.selEnd - model.selStart) << step;
        // No bookmark here has been marked as deletable, so deleting the text around one moves it
        // and the count must hold.
        ASSERT_EQ(rig->BookmarkObj()->Count(), int(model.bookmarks.size()));
        for (int b = 0; b < rig->BookmarkObj()->Count(); ++b)
            ASSERT_EQ(rig->BookmarkObj()->Items(b)->Position().Value(), model.bookmarks[size_t(b)]) << step;
        for (size_t m = 0; m < model.markers.size(); ++m)
            ASSERT_EQ(rig->Markers()[m]->Position().Value(), model.markers[m]) << step;
        ASSERT_EQ(rig->UserRanges()->Count(), int(model.ranges.size())) << step;
        for (int r = 0; r < rig->UserRanges()->Count(); ++r) {
            const TUserRange* range = rig->UserRanges()->Items(r);
            // Equal counts alone could hide one range wrongly kept and another wrongly lost; at()
            // throws when the editor still has a tag the model has dropped.
            const auto expected = model.ranges.at(range->Tag());
            ASSERT_EQ(range->StartPos().Value(), expected.first) << step;
            ASSERT_EQ(range->EndPos().Value(), expected.second) << step;
        }
    }
}

TEST(TextChangeShift, ADeletedBookmarkGoesUnlessRefusedAndAnInsertAtItLeavesIt)
{
    SelectRig rig(QStringLiteral("0123456789"));
    auto add = [&](int pos, bool allowDelete) {
        TBookmark* b = rig->BookmarkObj()->Add();
        b->SetPosition(TextPos(pos));
        b->SetAllowDelete(allowDelete);
        // The index repeats the starting position, so the handler can tell the bookmarks apart by
        // it.
        b->SetBmIndex(pos);
        return b;
    };
    add(3, true);
    add(5, true);
    add(4, false);  // not deletable: moves to the start of the deleted span
    QList<int> offered;
    rig->OnDeleteBookmark = [&](TSyntMemoCore*, TBookmark* b, bool& allow) {
        offered << b->BmIndex();
        allow = b->BmIndex() != 5;
    };
    // The deleted span covers all three bookmarks. The one at 3 is removed, the one at 5 is
    // refused by the handler and falls to 3, and the one at 4 is not offered at all and falls to 3
    // as well.
    rig->Lines()->DeleteTxt(3, 3);  // "345"
    EXPECT_EQ(offered, (QList<int>{5, 3})) << "from the last to the first";
    ASSERT_EQ(rig->BookmarkObj()->Count(), 2);
    EXPECT_EQ(rig->BookmarkObj()->Items(0)->Position().Value(), 3);
    EXPECT_EQ(rig->BookmarkObj()->Items(1)->Position().Value(), 3);

    rig->Lines()->InsertTxt(QStringLiteral("ab"), 3);
    EXPECT_EQ(rig->BookmarkObj()->Items(0)->Position().Value(), 3);
}

TEST(TextChangeShift, UserRangesOfDeletedTextAndFoldsAfterTheChange)
{
    SelectRig rig(QStringLiteral("a\r\nb\r\nc\r\nd\r\ne"));
    rig->UserRanges()->Add()->SetBounds(TextPos(3), TextPos(4));
    rig->UserRanges()->Add()->SetBounds(TextPos(6), TextPos(10));
    rig->Collapsed()->Add(new TCollapsedRange(TextLine(2), TextPos(7), TextPos(12), 2));
    rig->Lines()->DeleteTxt(3, 3);  // "b\r\n": the first range's whole text
    ASSERT_EQ(rig->UserRanges()->Count(), 1);
    // The second range ran from 6 to 10. Its start lay just past the deleted characters 3 to 5, so
    // both ends move back by 3 and it still covers "c", the break and "d".
    EXPECT_EQ(rig->UserRanges()->Items(0)->StartPos().Value(), 3);
    EXPECT_EQ(rig->UserRanges()->Items(0)->EndPos().Value(), 7);
    ASSERT_EQ(rig->Collapsed()->Count(), 1);
    EXPECT_EQ(rig->Collapsed()->Ranges(0)->Line().Value(), 1) << "the fold moved up with its lines";
}

TEST(TextChangeShift, SelectionsResetOrFollowAndSearchMarksFollowOnlyWhenKept)
{
    SelectRig rig(QStringLiteral("aaaa\r\nbbbb\r\ncccc\r\ndddd"));
    // Characters 6 to 9, the whole of "bbbb". Persistent blocks are not yet on, so the insertion
    // at 0 drops this selection instead of moving it.
    rig->SetSelectionRange(6, 4, false);
    rig->SetMarkedSelStart(2);
    rig->Lines()->InsertTxt(QStringLiteral("x"), 0);
    EXPECT_FALSE(rig->HaveSelection());
    EXPECT_EQ(rig->MarkedSelStart(), -1);

    // A persistent column block moves with the lines inserted above it.
    rig->SetOptions(rig->Options() | soPersistentBlocks);
    rig->SetSelRect(QRect(QPoint(1, 2), QPoint(3, 3)));
    rig->Lines()->InsertTxt(QStringLiteral("new\r\n"), 0);
    EXPECT_EQ(rig->SelRect().top(), 3);
    EXPECT_EQ(rig->SelRect().bottom(), 4);
    rig->Lines()->InsertTxt(QStringLiteral("\r\n\r\n"), 0);
    EXPECT_EQ(rig->SelRect().top(), 5);
    EXPECT_EQ(rig->SelRect().bottom(), 6);

    rig->SearchMarks()->Add(std::make_unique<TRange>(2, 4));
    rig->SearchMarks()->Add(std::make_unique<TRange>(8, 9));
    rig->SetOptionsEx(rig->OptionsEx() | soKeepSearchMarks);
    // Deletes 7 to 9, which swallows the mark 8..9: both its ends fall to 7. The mark 2..4 ends
    // before the change and keeps its place.
    rig->Lines()->DeleteTxt(7, 3);
    ASSERT_EQ(rig->SearchMarks()->Count(), 1) << "a mark left empty goes";
    EXPECT_EQ(rig->SearchMarks()->Items(0)->StartPos(), 2);
    // With the option off again, any insertion clears the marks, even one that touches none of
    // them.
    rig->SetOptionsEx(rig->OptionsEx() & ~TSyntaxMemoOptionsEx(soKeepSearchMarks));
    rig->Lines()->InsertTxt(QStringLiteral("y"), 0);
    EXPECT_EQ(rig->SearchMarks()->Count(), 0);
}

TEST(TextChangeShift, TheChangeIsToldToClientsLastFirstThenTheEventsAndAWholeTextResetsTheView)
{
    SelectRig rig(SelectRig::NumberedLines(50));
    QStringList log;
    LoggingClient a(QStringLiteral("a"), log);
    LoggingClient b(QStringLiteral("b"), log);
    rig->AddClient(&a);
    rig->AddClient(&b);
    rig->OnTextChanged = [&](TSyntMemoCore* e, int pos, int, int) {
        log << QStringLiteral("event %1").arg(pos);
        EXPECT_GT(e->UpdateCount(), 0) << "inside the update bracket";
    };
    rig->OnChange = [&](TSyntMemoCore*) { log << QStringLiteral("change"); };
    rig->Lines()->InsertTxt(QStringLiteral("z"), 0);
    // b was added after a and hears first. Both clients come before OnTextChanged, and OnChange
    // closes the sequence.
    EXPECT_EQ(log, (QStringList{"b text 0 1 0", "a text 0 1 0", "event 0", "change"}));
    EXPECT_EQ(rig->UpdateCount(), 0);

    rig->SetTopLine(30);
    rig->SetCaretPos({1, 40});
    rig->SetSelectionRange(3, 4, false);
    log.clear();
    rig->SetText(QStringLiteral("short\r\ntext"));
    EXPECT_EQ(rig->TopLine(), 0);
    EXPECT_EQ(rig->SelLength(), 0);
    EXPECT_EQ(rig->CaretPos(), (TCaretPos{1, 1})) << "the caret is cut to the new text";
    EXPECT_EQ(log.last(), QStringLiteral("change"));
}
