// Undo records, groups, the limit and the modified state with its notice.

#include "TextStoreFixtures.h"

using namespace textstore_test;

namespace {

struct ModifiedLog {
    int notices = 0;
    explicit ModifiedLog(TSyntMemoStrings& s)
    {
        s.OnModifiedChanged = [this](TSyntMemoStrings*) { ++notices; };
    }
};

void Add(TSyntMemoStrings& s, const char* text)
{
    s.AddUndo(toInsert, QString::fromUtf8(text), QString(), 0, true);
}

}  // namespace

TEST(TextStore, ModifiedFollowsTheUndoDepthAndNotifiesOncePerFlip)
{
    TSyntMemoStrings s;
    ModifiedLog log(s);
    EXPECT_FALSE(s.Modified());

    Add(s, "a");
    EXPECT_TRUE(s.Modified());
    Add(s, "b");
    EXPECT_EQ(log.notices, 1);

    s.SaveUndoState();
    EXPECT_FALSE(s.Modified());
    EXPECT_EQ(log.notices, 2);

    s.SetRedoCount(1);  // one step undone
    EXPECT_TRUE(s.Modified());
    s.SetRedoCount(2);
    EXPECT_EQ(log.notices, 3);
    s.SetRedoCount(0);  // redone back to the saved depth
    EXPECT_FALSE(s.Modified());
    EXPECT_EQ(log.notices, 4);

    s.SetModified(true);
    s.SetModified(true);
    EXPECT_EQ(log.notices, 5);
    // False clears the undo list and marks changed lines saved: one flip, one notice.
    s.SetTextStr(QStringLiteral("x\ny"));
    s.SetLineState(1, lsModified);
    s.SetModified(false);
    EXPECT_FALSE(s.Modified());
    EXPECT_EQ(log.notices, 6);
    EXPECT_TRUE(s.UndoList().isEmpty());
    EXPECT_EQ(States(s), (std::vector<TLineState>{lsNormal, lsSaved}));

    Add(s, "c");
    s.ClearUndo();
    EXPECT_FALSE(s.Modified());
    EXPECT_EQ(log.notices, 8);

    EXPECT_THROW(s.SetRedoCount(1), EListError);
    EXPECT_THROW(s.SetRedoCount(-1), EListError);
    EXPECT_EQ(log.notices, 8);
}

TEST(TextStore, NewRecordDiscardsTheUndoneOnes)
{
    TSyntMemoStrings s;
    Add(s, "a");
    Add(s, "b");
    Add(s, "c");
    s.SetRedoCount(2);
    s.AddUndo(toDelete, QString(), QStringLiteral("x"), 7, false);
    ASSERT_EQ(s.UndoList().size(), 2);
    EXPECT_EQ(s.RedoCount(), 0);
    const TUndoRec& r = s.UndoList()[1];
    EXPECT_EQ(r.Operation, toDelete);
    EXPECT_EQ(r.DelText, QStringLiteral("x"));
    EXPECT_EQ(r.Position, 7);
    EXPECT_FALSE(r.CaretChanged);
    EXPECT_EQ(r.GroupIndex, -1);
}

// Saved at depth 2, two steps undone, then a new edit: the saved state is gone from the
// list, so no depth may report the text as saved again.
TEST(TextStore, SavedStateDroppedByANewEditStaysModified)
{
    TSyntMemoStrings s;
    ModifiedLog log(s);
    Add(s, "a");
    Add(s, "b");
    s.SaveUndoState();
    s.SetRedoCount(2);
    Add(s, "c");
    EXPECT_TRUE(s.Modified());
    s.SetRedoCount(1);  // back to the empty depth, which was never saved
    EXPECT_TRUE(s.Modified());
    s.SaveUndoState();
    EXPECT_FALSE(s.Modified());
}

TEST(TextStore, UndoLimitDropsTheOldestAndKeepsTheDocumentModified)
{
    TSyntMemoStrings s;
    ModifiedLog log(s);
    s.SetUndoLimit(3);
    Add(s, "1");
    Add(s, "2");
    Add(s, "3");
    s.SaveUndoState();
    EXPECT_EQ(log.notices, 2);
    Add(s, "4");
    ASSERT_EQ(s.UndoList().size(), 3);
    EXPECT_EQ(s.UndoList()[0].InsText, QStringLiteral("2"));
    s.SetRedoCount(1);  // back to the saved depth, but the records no longer match it
    EXPECT_TRUE(s.Modified());
    EXPECT_EQ(log.notices, 3);
    s.SaveUndoState();
    EXPECT_FALSE(s.Modified());

    // Lowering the limit trims as well, and says so when that makes the text modified.
    s.SetRedoCount(0);
    s.SaveUndoState();
    const int before = log.notices;
    s.SetUndoLimit(1);
    EXPECT_EQ(s.UndoList().size(), 1);
    EXPECT_TRUE(s.Modified());
    EXPECT_EQ(log.notices, before + 1);
    s.SetModified(false);
    EXPECT_FALSE(s.Modified());
}

TEST(TextStore, UndoGroupsCarryOneIndexAndNeighboursDiffer)
{
    TSyntMemoStrings s;
    Add(s, "loose");
    EXPECT_EQ(s.UndoList()[0].GroupIndex, -1);

    s.BeginUndoGroup();
    s.BeginUndoGroup();  // nested: same group
    Add(s, "g0a");
    s.EndUndoGroup();
    Add(s, "g0b");
    s.EndUndoGroup();
    EXPECT_EQ(s.GroupIndex(), -1);
    s.EndUndoGroup();  // one too many: stays closed
    EXPECT_EQ(s.GroupIndex(), -1);

    s.BeginUndoGroup();
    Add(s, "g1");
    s.EndUndoGroup();

    std::vector<int> groups;
    for (const TUndoRec& r : s.UndoList())
        groups.push_back(r.GroupIndex);
    EXPECT_EQ(groups, (std::vector<int>{-1, 0, 0, 1}));

    // The index comes from the last record that is done, not from undone ones.
    s.SetRedoCount(1);
    s.BeginUndoGroup();
    EXPECT_EQ(s.GroupIndex(), 1);
    s.EndUndoGroup();
    s.SetRedoCount(4);
    s.BeginUndoGroup();
    EXPECT_EQ(s.GroupIndex(), 0);
    s.EndUndoGroup();
}
