// Synchronized editing through the editor's editing primitives: an edit made in one
// occurrence of a word group is made in all of them, and no sequence of edits leaves the
// occurrences of a live group holding different text.

#include "editor/ecSyncEdit.h"
#include "editor/tests/SelectRig.h"

#include <gtest/gtest.h>
#include <random>

namespace {

// Every word group's occurrences must read the same; the first one that does not is named.
QString UnequalGroup(const SelectRig& rig)
{
    const QString text = rig->Text();
    const TSyntSyncEdit& s = *rig->SyncEditing();
    for (int r = 0; r < s.Count(); ++r) {
        const TSyncRecord& record = *s.SyncRanges(r);
        for (int g = 0; g < record.Count(); ++g) {
            const TRangeList& group = *record.GetItem(g);
            auto word = [&](int i) {
                const TRange* w = group.Items(i);
                return text.mid(w->StartPos(), w->Size() - 1);
            };
            for (int i = 1; i < group.Count(); ++i)
                if (word(i) != word(0))
                    return QStringLiteral("range %1 group %2: \"%3\" vs \"%4\"").arg(r).arg(g).arg(word(0), word(i));
        }
    }
    return QString();
}

}  // namespace

TEST(SyncEditTyping, TypingAndDeletingInOneOccurrenceChangesThemAll)
{
    // "foo" at 4, 12 and 20; "bar" at 8 and 16; the block runs past the last word.
    SelectRig rig(QStringLiteral("int foo bar foo bar foo; x"));
    TSyntSyncEdit& s = *rig->SyncEditing();
    ASSERT_TRUE(s.AddRange(4, 24));

    rig->SetCaretStrPos(15);  // right after the second foo
    rig->InsertText(QStringLiteral("d"));
    EXPECT_EQ(rig->Text(), QStringLiteral("int food bar food bar food; x"));
    EXPECT_EQ(rig->CaretStrPos(), 17) << "the caret follows its own occurrence, moved by the one before";

    rig->SetCaretStrPos(10);  // inside the first bar
    rig->InsertText(QStringLiteral("zz"));
    EXPECT_EQ(rig->Text(), QStringLiteral("int food bzzar food bzzar food; x"));

    rig->SetCaretStrPos(4);  // the start of the first food: deleting forwards
    rig->DeleteText(2);
    EXPECT_EQ(rig->Text(), QStringLiteral("int od bzzar od bzzar od; x"));
    EXPECT_EQ(UnequalGroup(rig), QString());
    ASSERT_EQ(s.Count(), 1);
    EXPECT_EQ(s.SyncRanges(0)->Count(), 2);

    // An edit that leaves the word is made once and breaks the groups it touches; the
    // range goes with its last group.
    rig->SetCaretStrPos(5);  // inside the first "od"
    rig->DeleteText(3);      // "d b"
    EXPECT_EQ(rig->Text(), QStringLiteral("int ozzar od bzzar od; x"));
    EXPECT_EQ(s.Count(), 0);
}

TEST(SyncEditTyping, OccurrencesOfALiveGroupAlwaysHoldEqualText)
{
    std::mt19937 random(20261214);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    const QString pieces[] = {QStringLiteral("a"), QStringLiteral("x_"), QStringLiteral(" "), QStringLiteral("b c"),
                              QStringLiteral("\r\n"), QStringLiteral(";")};
    for (int round = 0; round < 20; ++round) {
        SelectRig rig(QStringLiteral("ab cd ab ef cd ab\r\nef gh ab gh cd;\r\nab cd ef"));
        TSyntSyncEdit& s = *rig->SyncEditing();
        const int length = rig->TextLength();
        const int from = pick(0, length / 2);
        s.AddRange(from, pick(from + 1, length));
        for (int step = 0; step < 60 && s.Count() > 0; ++step) {
            // Mostly inside the range, so the edits land in occurrences.
            const TSyncRecord* range = s.SyncRanges(0);
            const int total = rig->TextLength();
            const int at = pick(0, 3) > 0 ? pick(range->StartPos(), std::min(range->EndPos(), total)) : pick(0, total);
            rig->SetCaretStrPos(at);
            switch (pick(0, 2)) {
            case 0: rig->InsertText(pieces[pick(0, 5)]); break;
            case 1: rig->DeleteText(pick(1, 3)); break;
            default: rig->DeleteText(-pick(1, 3)); break;
            }
            ASSERT_EQ(UnequalGroup(rig), QString()) << "round " << round << " step " << step;
        }
    }
}
