// Synchronized editing on its own: word groups collected from a block, ranges added and
// replaced, the positions an edit is repeated at, how ranges follow edits made through the
// text store, the caret's group and the styles painted.

#include "editor/ecStyleList.h"
#include "editor/ecSyncEdit.h"
#include "editor/tests/SelectRig.h"
#include "engine/ecSyntAnal_styles.h"
#include "platform/Exception.h"

#include <gtest/gtest.h>
#include <random>

namespace {

// "word@start,start word@start": every group of a range, in order, with its occurrences'
// starts; checks on the way that each occurrence's end lies one past its word.
QString Groups(const TSyncRecord& r, const QString& text)
{
    QStringList out;
    for (int g = 0; g < r.Count(); ++g) {
        const TRangeList& group = *r.GetItem(g);
        QStringList starts;
        for (int i = 0; i < group.Count(); ++i)
            starts << QString::number(group.Items(i)->StartPos());
        const TRange* first = group.Items(0);
        out << text.mid(first->StartPos(), first->Size() - 1) + QLatin1Char('@') + starts.join(QLatin1Char(','));
    }
    return out.join(QLatin1Char(' '));
}

QString Groups(const SelectRig& rig, int range)
{
    return Groups(*rig->SyncEditing()->SyncRanges(range), rig->Text());
}

// "start-end" of every range.
QString Ranges(const TSyntSyncEdit& s)
{
    QStringList out;
    for (int i = 0; i < s.Count(); ++i)
        out << QStringLiteral("%1-%2").arg(s.SyncRanges(i)->StartPos()).arg(s.SyncRanges(i)->EndPos());
    return out.join(QLatin1Char(' '));
}

}  // namespace

TEST(SyncEditGroups, RepeatedWhollyInsideWordsFormGroupsInAlphabeticalOrder)
{
    struct Case {
        const char* text;
        int start, end;
        bool ignoreCase;
        const char* groups;
    } cases[] = {
        // b and c occur once; the := signs hold no word characters.
        {"a := b + a; c := a", 0, 18, false, "a@0,9,17"},
        // A word cut by the block's start, and one running past its end, are left out.
        {"ab cd ab cd", 1, 11, false, "cd@3,9"},
        {"ab cd ab cd", 0, 10, false, "ab@0,6"},
        {"zeta alpha zeta alpha", 0, 21, false, "alpha@5,16 zeta@0,11"},
        {"Foo foo", 0, 7, false, ""},
        {"Foo foo", 0, 7, true, "Foo@0,4"},
        // Letters of the user's language are word characters; the end is clipped to the text.
        {"zażółć, zażółć", -5, 99, false, "zażółć@0,8"},
        {"x_1 x_1", 0, 7, false, "x_1@0,4"},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        const TSyncRecord r(c.start, c.end, text, c.ignoreCase);
        EXPECT_EQ(Groups(r, text), QString::fromUtf8(c.groups)) << c.text << ' ' << c.start << '-' << c.end;
        EXPECT_EQ(r.StartPos(), std::max(c.start, 0)) << c.text;
        EXPECT_EQ(r.EndPos(), std::min<int>(c.end, int(text.size()))) << c.text;
    }
    const TSyncRecord r(0, 18, QStringLiteral("a := b + a; c := a"), false);
    const TRange* last = r.GetItem(0)->Items(2);
    EXPECT_EQ(last->EndPos(), 19) << "one past the word, even past the block";
    EXPECT_THROW(r.GetItem(1), EListError);
}

TEST(SyncEditRanges, AddReplacesOverlappingRangesAndRefusesBlocksWithoutGroups)
{
    SelectRig rig(QStringLiteral("a a b b c c d d"));
    TSyntSyncEdit& s = *rig->SyncEditing();
    EXPECT_EQ(s.Count(), 0);
    EXPECT_EQ(s.SyncRangeAt(0), -1);
    EXPECT_TRUE(s.AddRange(0, 4));
    EXPECT_TRUE(s.AddRange(8, 11));
    EXPECT_EQ(Ranges(s), QStringLiteral("0-4 8-11"));

    EXPECT_FALSE(s.AddRange(2, 5)) << "\"a b\": nothing repeated";
    EXPECT_FALSE(s.AddRange(3, 3));
    EXPECT_EQ(Ranges(s), QStringLiteral("0-4 8-11")) << "a refused block leaves the ranges alone";

    EXPECT_TRUE(s.AddRange(2, 11));  // overlaps both
    EXPECT_EQ(Ranges(s), QStringLiteral("2-11"));
    EXPECT_EQ(Groups(rig, 0), QStringLiteral("b@4,6 c@8,10"));
    EXPECT_EQ(s.SyncRangeAt(10), 0);
    EXPECT_EQ(s.SyncRangeAt(11), -1);

    s.Delete(0);
    EXPECT_EQ(s.Count(), 0);
    EXPECT_THROW(s.Delete(0), EListError) << "an emptied list remains and answers with its own error";

    s.SetEnabled(false);
    EXPECT_FALSE(s.AddRange(0, 15));
    s.SetEnabled(true);
    EXPECT_TRUE(s.AddRange(0, 15));
    s.SetEnabled(false);
    EXPECT_EQ(s.Count(), 0) << "switching off clears";
}

TEST(SyncEditRanges, WithoutAListIndexesRaiseTheListError)
{
    SelectRig rig(QStringLiteral("a a"));
    TSyntSyncEdit& s = *rig->SyncEditing();
    for (auto call : {+[](TSyntSyncEdit& e) { e.SyncRanges(3); }, +[](TSyntSyncEdit& e) { e.Delete(3); }}) {
        try {
            call(s);
            ADD_FAILURE() << "no exception";
        } catch (const EListError& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("List index out of bounds (3)"));
        }
    }
}

TEST(SyncEditRanges, CanSyncEditVetoesGroupsFromTheLastAndSelectionIsTakenAndCleared)
{
    SelectRig rig(QStringLiteral("b a c b a c"));
    TSyntSyncEdit& s = *rig->SyncEditing();
    QStringList asked;
    rig->OnCanSyncEdit = [&](TSyntMemoCore* sender, TRangeList* group, bool& can) {
        EXPECT_EQ(sender, rig.core.get());
        const QString word = rig->Text().mid(group->Items(0)->StartPos(), 1);
        asked << word;
        can = word != QStringLiteral("b");
    };
    rig->SetSelectionRange(0, 11, false);
    EXPECT_TRUE(s.AddCurSelection());
    EXPECT_EQ(asked, (QStringList{"c", "b", "a"}));
    EXPECT_EQ(Groups(rig, 0), QStringLiteral("a@2,8 c@4,10"));
    EXPECT_EQ(rig->SelLength(), 0);

    rig->OnCanSyncEdit = [](TSyntMemoCore*, TRangeList*, bool& can) { can = false; };
    EXPECT_FALSE(s.AddRange(0, 11)) << "every group vetoed";
    EXPECT_EQ(s.Count(), 1);
    EXPECT_FALSE(s.AddCurSelection()) << "no selection";
}

TEST(SyncEditRanges, LineQueriesFindRangesStartingAndEndingOnALine)
{
    // Lines start at 0, 9 and 18 (each "x y x y" plus CR LF).
    SelectRig rig(QStringLiteral("x y x y\r\nx y x y\r\nx y x y"));
    TSyntSyncEdit& s = *rig->SyncEditing();
    EXPECT_EQ(s.RangeStartAtLine(0), -1);
    ASSERT_TRUE(s.AddRange(0, 5));
    ASSERT_TRUE(s.AddRange(7, 14));  // from the end of line 0 into line 1
    EXPECT_EQ(s.RangeStartAtLine(0), 0);
    EXPECT_EQ(s.RangeEndAtLine(0), 0);
    EXPECT_EQ(s.RangeStartAtLine(1), -1);
    EXPECT_EQ(s.RangeEndAtLine(1), 1);
    EXPECT_EQ(s.RangeStartAtLine(2), -1);
    EXPECT_EQ(s.RangeEndAtLine(2), -1);
}

TEST(SyncEditPositions, AnEditInsideAWordIsRepeatedAtTheSameOffsetOfEveryOccurrence)
{
    // "foo" at 0, 8 and 16; "bar" at 4 and 12.
    SelectRig rig(QStringLiteral("foo bar foo bar foo"));
    TSyntSyncEdit& s = *rig->SyncEditing();
    EXPECT_EQ(s.SyncPositions(1, 1), std::nullopt) << "no ranges";
    ASSERT_TRUE(s.AddRange(0, 19));
    using L = QList<int>;
    struct Case {
        int pos, count;
        std::optional<L> expected;
    } cases[] = {
        {9, 1, L{1, 9, 17}},    // inside the second foo
        {3, 2, L{3, 11, 19}},   // right after a word still counts as inside it
        {4, 1, L{4, 12}},       // the start of a bar
        {9, 0, std::nullopt},   // nothing to repeat
        {10, -1, L{2, 10, 18}}, // deleting the last character
        {9, -3, std::nullopt},  // from inside the word past its end
        {3, -1, std::nullopt},  // right after the word: nothing of it is deleted, so once
        {7, -5, std::nullopt},  // from after a bar into the next bar
    };
    for (const Case& c : cases)
        EXPECT_EQ(s.SyncPositions(c.pos, c.count), c.expected) << c.pos << ' ' << c.count;

    SelectRig other(QStringLiteral("  foo bar foo bar"));
    ASSERT_TRUE(other->SyncEditing()->AddRange(2, 17));
    EXPECT_EQ(other->SyncEditing()->SyncPositions(0, 1), std::nullopt) << "before the range";
}

TEST(SyncEditChanges, OccurrencesFollowEditsMadeThroughTheStore)
{
    SelectRig rig(QStringLiteral("foo bar foo bar foo;"));
    TSyntSyncEdit& s = *rig->SyncEditing();
    ASSERT_TRUE(s.AddRange(0, 20));
    // Typing right after the word grows every occurrence by one once repeated there.
    for (int p : {19, 11, 3})
        rig->Lines()->InsertTxt(QStringLiteral("d"), p);
    EXPECT_EQ(rig->Text(), QStringLiteral("food bar food bar food;"));
    EXPECT_EQ(Ranges(s), QStringLiteral("0-23"));
    EXPECT_EQ(Groups(rig, 0), QStringLiteral("bar@5,14 food@0,9,18"));

    // Deleting from inside a word past its end drops that group only; what follows moves.
    rig->Lines()->DeleteTxt(6, 3);
    EXPECT_EQ(rig->Text(), QStringLiteral("food bfood bar food;"));
    EXPECT_EQ(Groups(rig, 0), QStringLiteral("food@0,6,15"));
    EXPECT_EQ(Ranges(s), QStringLiteral("0-20"));
    // The range goes with its last group.
    rig->Lines()->DeleteTxt(3, 4);
    EXPECT_EQ(s.Count(), 0);
}

TEST(SyncEditChanges, RangesAfterAnEditMoveOnceAndDeletionsAcrossAnEndDropRanges)
{
    // Three ranges: "a a" at 0-3, 4-7 and 8-11; a lone "z" at 12.
    const QString text = QStringLiteral("a a|a a|a a|z");
    SelectRig rig(text);
    TSyntSyncEdit& s = *rig->SyncEditing();
    auto reset = [&] {
        rig->SetText(text);
        for (int start : {0, 4, 8})
            ASSERT_TRUE(s.AddRange(start, start + 3));
    };
    reset();
    rig->Lines()->InsertTxt(QStringLiteral("bb"), 1);
    EXPECT_EQ(Ranges(s), QStringLiteral("0-5 6-9 10-13"));
    EXPECT_EQ(Groups(rig, 1), QStringLiteral("a@6,8"));
    EXPECT_EQ(Groups(rig, 2), QStringLiteral("a@10,12"));

    struct Case {
        int pos, count;
        const char* ranges;
    } cases[] = {
        {2, 3, "5-8"},            // across the first range's end: it goes, and the second it reaches
        {2, 7, ""},               // ... and the third
        {11, 2, "0-3 4-7 8-11"},  // behind every range: nothing moves
        {3, 2, "0-3 6-9"},        // from between ranges into the second: it goes
        {7, 5, "0-3 4-7"},        // from the gap over the whole third range
        {3, 1, "0-3 3-6 7-10"},   // the gap alone: later ranges move
    };
    for (const Case& c : cases) {
        reset();
        rig->Lines()->DeleteTxt(c.pos, c.count);
        EXPECT_EQ(Ranges(s), QString::fromLatin1(c.ranges)) << c.pos << ' ' << c.count;
    }
    // The moved ranges keep their groups in step with the text.
    EXPECT_EQ(Groups(rig, 1), QStringLiteral("a@3,5"));
    EXPECT_EQ(Groups(rig, 2), QStringLiteral("a@7,9"));

    rig->SetText(QStringLiteral("a a"));
    EXPECT_EQ(s.Count(), 0) << "replacing the whole text clears";
}

TEST(SyncEditChanges, ADeletionRightAfterAWordIsMadeOnceAndLeavesTheWordWhole)
{
    SelectRig rig(QStringLiteral("ab cd ab;"));
    TSyntSyncEdit& s = *rig->SyncEditing();
    ASSERT_TRUE(s.AddRange(0, 9));
    EXPECT_EQ(s.SyncPositions(2, -2), std::nullopt);
    rig->Lines()->DeleteTxt(2, 2);  // " c"
    EXPECT_EQ(rig->Text(), QStringLiteral("abd ab;"));
    EXPECT_EQ(Groups(rig, 0), QStringLiteral("ab@0,4"));
    EXPECT_EQ(s.SyncRanges(0)->GetItem(0)->Items(0)->EndPos(), 3) << "the word keeps its length";
}

TEST(SyncEditChanges, ValidateDropsGroupsWhoseOccurrencesDifferInLengthAndEmptyRanges)
{
    SelectRig rig(QStringLiteral("ab cd ab cd | ab ab"));
    TSyntSyncEdit& s = *rig->SyncEditing();
    ASSERT_TRUE(s.AddRange(0, 11));
    ASSERT_TRUE(s.AddRange(14, 19));
    rig->Lines()->InsertTxt(QStringLiteral("x"), 7);  // an edit not repeated: "axb"
    rig->Lines()->InsertTxt(QStringLiteral("y"), 16); // "ayb"
    EXPECT_EQ(s.Count(), 2);
    s.Validate();
    EXPECT_EQ(Ranges(s), QStringLiteral("0-12"));
    EXPECT_EQ(Groups(rig, 0), QStringLiteral("cd@3,10"));
}

TEST(SyncEditPainting, CaretGroupIsActiveAndStylesMarkRangeAndWords)
{
    // "bar" at 4 and 12; "foo" at 0 and 8; a lone "x" at 16 inside the range; "y" after it.
    SelectRig rig(QStringLiteral("foo bar foo bar x y"));
    TSyntSyncEdit& s = *rig->SyncEditing();
    EXPECT_EQ(s.ActiveCoord(), QPoint(-1, 0));
    rig->SetCaretStrPos(9);
    ASSERT_TRUE(s.AddRange(0, 17));
    EXPECT_EQ(s.ActiveCoord(), QPoint(0, 1)) << "foo is the second group";
    rig->SetCaretStrPos(7);  // right after bar
    EXPECT_EQ(s.ActiveCoord(), QPoint(0, 0));
    rig->SetCaretStrPos(16);
    EXPECT_EQ(s.ActiveCoord(), QPoint(0, -1));
    rig->SetCaretStrPos(18);
    EXPECT_EQ(s.ActiveCoord(), QPoint(-1, -1)) << "outside: the group index stays";
    EXPECT_FALSE(s.UpdateActive());
    rig->SetCaretStrPos(13);

    auto at = [&](int pos, QList<const TSyntaxFormat*>& styles, QList<QPair<int, int>>& spans) {
        TStyleEntries list;
        const int next = s.GetStyleEntries(pos, list);
        styles.clear();
        spans.clear();
        for (int i = 0; i < list.Count(); ++i) {
            styles << list.Items(i)->Style();
            spans << qMakePair(list.Items(i)->StartPos(), list.Items(i)->EndPos());
            EXPECT_FALSE(list.Items(i)->IsDynoStyle());
        }
        return next;
    };
    QList<const TSyntaxFormat*> styles;
    QList<QPair<int, int>> spans;
    const TSyntaxFormat* range = s.SyncRangeStyle();
    EXPECT_EQ(at(12, styles, spans), 15);
    EXPECT_EQ(styles, (QList<const TSyntaxFormat*>{range, s.ActiveWordsStyle()}));
    EXPECT_EQ(spans, (QList<QPair<int, int>>{{0, 17}, {12, 15}}));
    EXPECT_EQ(at(1, styles, spans), 3);
    EXPECT_EQ(styles, (QList<const TSyntaxFormat*>{range, s.InactiveWordsStyle()}));
    EXPECT_EQ(at(3, styles, spans), 4) << "after a word: the next word's start";
    EXPECT_EQ(styles, (QList<const TSyntaxFormat*>{range}));
    EXPECT_EQ(at(15, styles, spans), 17);
    EXPECT_EQ(at(18, styles, spans), -1);
    EXPECT_TRUE(styles.isEmpty());

    // The editor's style list carries the same entries, and none outside.
    TStyleEntries list;
    EXPECT_EQ(rig->GetStyleList(12, list, slAll, false), 15);
    bool found = false;
    for (int i = 0; i < list.Count(); ++i)
        found = found || list.Items(i)->Style() == s.ActiveWordsStyle();
    EXPECT_TRUE(found);

    // The default look: a pale green block, words underlined in grey, the active ones boxed in blue.
    EXPECT_EQ(range->FormatType(), ftBackGround);
    EXPECT_EQ(range->BgColor(), RGBColor(224, 255, 224));
    EXPECT_EQ(s.InactiveWordsStyle()->GetBorderType(3), blSolid);
    EXPECT_EQ(s.InactiveWordsStyle()->GetBorderType(0), blNone);
    for (int side = 0; side < 4; ++side)
        EXPECT_EQ(s.ActiveWordsStyle()->GetBorderColor(side), clBlue);
}

TEST(SyncEditPainting, ACustomFontWordStyleTurnsTheMonospacedCellsOffAndAssignCopiesTheLook)
{
    SelectRig rig(QStringLiteral("a a"));
    rig->SetMonoFontMode(mfAuto);
    ASSERT_TRUE(rig->MonoFont());
    TSyntaxFormat wide;
    wide.SetFormatType(ftCustomFont);
    wide.Font()->SetName(QStringLiteral("Serif Sans"));
    rig->SyncEditing()->SetActiveWordsStyle(&wide);
    rig->SetMonoFontMode(mfAuto);
    EXPECT_FALSE(rig->MonoFont());

    SelectRig copy(QStringLiteral("b b"));
    ASSERT_TRUE(copy->SyncEditing()->AddRange(0, 3));
    rig->SyncEditing()->SetEnabled(false);
    rig->SyncEditing()->SetIgnoreCase(true);
    copy->SetSyncEditing(rig->SyncEditing());
    EXPECT_EQ(copy->SyncEditing()->Count(), 0);
    EXPECT_FALSE(copy->SyncEditing()->Enabled());
    EXPECT_FALSE(copy->SyncEditing()->IgnoreCase()) << "not copied";
    EXPECT_EQ(copy->SyncEditing()->ActiveWordsStyle()->FormatType(), ftCustomFont);
}

TEST(SyncEditChanges, EditsRepeatedWhereAskedKeepEveryLiveGroupEqual)
{
    // The editor's side in brief: an edit is made at every position SyncPositions answers
    // (from the last), else once; the update's end validates.
    std::mt19937 random(20261214);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    const QString pieces[] = {QStringLiteral("a"), QStringLiteral("x_"), QStringLiteral(" "), QStringLiteral("b c"),
                              QStringLiteral("\r\n"), QStringLiteral(";")};
    for (int round = 0; round < 30; ++round) {
        SelectRig rig(QStringLiteral("ab cd ab ef cd ab\r\nef gh ab gh cd;\r\nab cd ef"));
        TSyntSyncEdit& s = *rig->SyncEditing();
        const int from = pick(0, rig->TextLength() / 2);
        s.AddRange(from, pick(from + 1, rig->TextLength()));
        for (int step = 0; step < 60 && s.Count() > 0; ++step) {
            const TSyncRecord* range = s.SyncRanges(0);
            const int total = rig->TextLength();
            const int at = pick(0, 3) > 0 ? pick(range->StartPos(), std::min(range->EndPos(), total)) : pick(0, total);
            const QString piece = pieces[pick(0, 5)];
            const int count = pick(0, 1) ? int(piece.size()) : -std::min(pick(1, 3), total - at);
            if (count == 0)
                continue;
            const QList<int> positions = s.SyncPositions(at, count).value_or(QList<int>{at});
            for (qsizetype k = positions.size() - 1; k >= 0; --k) {
                if (count > 0)
                    rig->Lines()->InsertTxt(piece, positions[k]);
                else
                    rig->Lines()->DeleteTxt(positions[k], -count);
            }
            s.Validate();
            const QString text = rig->Text();
            for (int r = 0; r < s.Count(); ++r) {
                const TSyncRecord& record = *s.SyncRanges(r);
                ASSERT_GT(record.Count(), 0);
                for (int g = 0; g < record.Count(); ++g) {
                    const TRangeList& group = *record.GetItem(g);
                    auto word = [&](int i) { return text.mid(group.Items(i)->StartPos(), group.Items(i)->Size() - 1); };
                    for (int i = 0; i < group.Count(); ++i) {
                        ASSERT_GE(group.Items(i)->Size(), 1) << "round " << round << " step " << step;
                        ASSERT_EQ(word(i), word(0)) << "round " << round << " step " << step;
                    }
                }
            }
        }
    }
}
