// Sorting and moving lines at the edges of a text: two lines, the last line of a text that
// ends without a line break, and a text of ten thousand lines.
#include "editor/tests/EditRig.h"

#include <gtest/gtest.h>

namespace {

QString Numbered(int Count, bool Descending, const QString& Break)
{
    QStringList lines;
    for (int i = 0; i < Count; ++i)
        lines << QStringLiteral("w%1").arg(Descending ? Count - 1 - i : i, 5, 10, QLatin1Char('0'));
    return lines.join(Break);
}

}  // namespace

TEST(ViewEdges, SortAndMoveKeepTheEndOfATextOfTwoLines)
{
    using Tool = std::function<void(TSyntMemoCore*)>;
    const Tool sortAll = [](TSyntMemoCore* c) { c->SortLines(true, false, 0, -1, 0); };
    const Tool sortDown = [](TSyntMemoCore* c) { c->SortLines(false, false, 0, -1, 0); };
    const Tool sortSelected = [](TSyntMemoCore* c) {
        c->SelectAll();
        ASSERT_TRUE(c->CanSortSelection());
        c->ExecCommand(562);
    };
    const Tool lastUp = [](TSyntMemoCore* c) {
        c->SetCaretPos(TCaretPos{1, 1});
        ASSERT_TRUE(c->CanMoveSelLines(true));
        c->ExecCommand(566);
    };
    const Tool firstDown = [](TSyntMemoCore* c) {
        c->SetCaretPos(TCaretPos{1, 0});
        ASSERT_TRUE(c->CanMoveSelLines(false));
        c->ExecCommand(567);
    };
    const struct Case {
        const char* name;
        const char* before;
        Tool tool;
        const char* after;
    } cases[] = {
        {"sort, no final break", "b\r\na", sortAll, "a\r\nb"},
        {"sort, final break", "b\r\na\r\n", sortAll, "a\r\nb\r\n"},
        {"sort descending, LF", "a\nb", sortDown, "b\na"},
        {"sort the selection", "b\r\na", sortSelected, "a\r\nb"},
        {"sort, sorted already", "a\r\nb", sortAll, "a\r\nb"},
        {"last line up, no final break", "a\r\nb", lastUp, "b\r\na"},
        {"last line up, final break", "a\r\nb\r\n", lastUp, "b\r\na\r\n"},
        {"first line down, no final break", "a\r\nb", firstDown, "b\r\na"},
        {"first line down, final break", "a\r\nb\r\n", firstDown, "b\r\na\r\n"},
        {"first line down, LF", "a\nb", firstDown, "b\na"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditRig rig(QString::fromLatin1(c.before));
        c.tool(rig.core.get());
        EXPECT_EQ(rig.Text(), QString::fromLatin1(c.after));
    }

    // Moved there and back, the text is what it was.
    EditRig rig(QStringLiteral("a\r\nb"));
    rig->SetCaretPos(TCaretPos{0, 1});
    rig->MoveSelLines(true);
    EXPECT_EQ(rig->CaretPos(), (TCaretPos{0, 0}));
    rig->MoveSelLines(false);
    EXPECT_EQ(rig.Text(), QStringLiteral("a\r\nb"));
    EXPECT_EQ(rig->CaretPos(), (TCaretPos{0, 1}));
}

TEST(ViewEdges, TenThousandLinesSortAndMoveWithoutAddingALine)
{
    const int count = 10000;
    for (const QString& lineBreak : {QStringLiteral("\r\n"), QStringLiteral("\n")}) {
        EditRig rig(Numbered(count, true, lineBreak));
        rig->SortLines(true, false, 0, -1, 0);
        EXPECT_EQ(rig.Text(), Numbered(count, false, lineBreak));
        EXPECT_EQ(rig->LineCount(), count);

        // The last line taken to the top one line at a time ends where it started from.
        rig->SetCaretPos(TCaretPos{0, count - 1});
        rig->MoveSelLines(true);
        EXPECT_EQ(rig->Lines()->Get(count - 2), QStringLiteral("w09999"));
        EXPECT_EQ(rig->Lines()->Get(count - 1), QStringLiteral("w09998"));
        EXPECT_TRUE(rig->Lines()->IsNullEnd());
        rig->MoveSelLines(false);
        EXPECT_EQ(rig.Text(), Numbered(count, false, lineBreak));

        // A selection of the last two lines moves up and down as a block.
        const int secondLast = rig->Lines()->LineIndex(count - 2) - 1;
        rig->SetSelection(secondLast, rig->TextLength() - secondLast, false);
        rig->MoveSelLines(true);
        EXPECT_EQ(rig->Lines()->Get(count - 1), QStringLiteral("w09997"));
        EXPECT_EQ(rig->SelText(), QStringLiteral("w09998") + lineBreak + QStringLiteral("w09999"));
        rig->MoveSelLines(false);
        EXPECT_EQ(rig.Text(), Numbered(count, false, lineBreak));
    }
}
