// The editing primitives: protection, the host's veto and adjustments, line breaks kept
// whole, virtual space, and the undo record each change leaves.
#include "editor/tests/EditRig.h"

#include <gtest/gtest.h>

TEST(EditPrimitives, TypingIntoProtectedTextOnlyAtItsWritableEdge)
{
    // "ab[cde]fg": typing at 2 follows the writable "b"; at 3 and 4 it is refused.
    struct Case {
        int pos;
        QString text;
    } cases[] = {{2, QStringLiteral("abXcdefg")}, {3, QStringLiteral("abcdefg")}, {4, QStringLiteral("abcdefg")},
                 {5, QStringLiteral("abcdeXfg")}};
    for (const Case& c : cases) {
        EditRig rig(QStringLiteral("abcdefg"));
        rig.Protect(2, 5);
        rig.Caret(c.pos);
        rig->InsertText(QStringLiteral("X"));
        EXPECT_EQ(rig.Text(), c.text) << c.pos;
    }
}

TEST(EditPrimitives, DeletionsStopAtProtectedTextAndReadOnly)
{
    EditRig rig(QStringLiteral("abcdefg"));
    rig.Protect(2, 5);
    EXPECT_FALSE(rig->CanDeleteText(1, 2));
    EXPECT_TRUE(rig->CanDeleteText(0, 2));
    EXPECT_TRUE(rig->CanDeleteText(5, 2));
    rig.Caret(3);
    rig->DeleteText(1);
    rig->DeleteText(-2);
    EXPECT_EQ(rig.Text(), QStringLiteral("abcdefg"));
    EXPECT_FALSE(rig->ReplaceText(1, 3, QStringLiteral("Z")));
    EXPECT_TRUE(rig.Records().isEmpty());

    // soNoReadOnly ignores the styles; ReadOnly refuses everything but an empty span.
    rig->SetOptionsEx(rig->OptionsEx() | soNoReadOnly);
    EXPECT_TRUE(rig->CanDeleteText(1, 2));
    rig->SetReadOnly(true);
    EXPECT_FALSE(rig->CanDeleteText(0, 1));
    EXPECT_FALSE(rig->CanInsertText(0));
}

TEST(EditPrimitives, DeleteTextCountsAndLineBreaks)
{
    struct Case {
        const char* text;
        int caret;
        int count;
        const char* after;
        int caretAfter;
    } cases[] = {
        {"abc", 0, -1, "abc", 0},            // nothing before the start
        {"ab\r\ncd", 4, -1, "abcd", 2},      // backspace after CR LF takes both
        {"ab\r\ncd", 2, 1, "abcd", 2},       // delete on the CR takes its LF too
        {"abcdef", 3, -5, "def", 0},         // more than there is before the caret
        {"abc", 1, 10, "a", 1},              // cut to the end of the text
        {"abc", 3, 1, "abc", 3},             // nothing after the end
        {"ab\r\ncd", 1, 2, "acd", 1},        // a span ending on the CR grows over the LF
    };
    for (const Case& c : cases) {
        EditRig rig(QString::fromLatin1(c.text));
        rig.Caret(c.caret);
        rig->DeleteText(c.count);
        EXPECT_EQ(rig.Text(), QString::fromLatin1(c.after)) << c.text << " " << c.count;
        EXPECT_EQ(rig.CaretPos(), c.caretAfter) << c.text << " " << c.count;
    }
}

TEST(EditPrimitives, HostMayMoveOrRefuseAChange)
{
    EditRig rig(QStringLiteral("hello"));
    rig->OnBeforeInsert = [](TSyntMemoCore*, int& pos, QString& s, bool&) {
        pos = 0;
        s = s.toUpper();
    };
    rig.Caret(5);
    rig->InsertText(QStringLiteral("x"));
    EXPECT_EQ(rig.Text(), QStringLiteral("Xhello"));
    EXPECT_EQ(rig.Records(), QStringList{QStringLiteral("+X@0")});

    rig->OnBeforeDelete = [](TSyntMemoCore*, int&, int&, bool& accept) { accept = false; };
    rig.Caret(3);
    rig->DeleteText(-1);
    EXPECT_EQ(rig.Text(), QStringLiteral("Xhello"));
    EXPECT_EQ(rig.Records().size(), 1);
    // The caret still goes where the deletion would have left it.
    EXPECT_EQ(rig.CaretPos(), 2);
}

TEST(EditPrimitives, InsertRecordsBeforeChangingReplaceAfter)
{
    EditRig rig(QStringLiteral("abc"));
    QStringList order;
    rig->Lines()->OnModifiedChanged = [&](TSyntMemoStrings*) { order << QStringLiteral("modified"); };
    rig->OnTextChanged = [&](TSyntMemoCore*, int, int, int) { order << QStringLiteral("text"); };
    rig.Caret(1);
    rig->InsertText(QStringLiteral("x"));
    EXPECT_EQ(order, (QStringList{QStringLiteral("modified"), QStringLiteral("text")}));

    rig->SetModified(false);
    order.clear();
    EXPECT_TRUE(rig->ReplaceText(0, 2, QStringLiteral("yz")));
    EXPECT_EQ(rig.Text(), QStringLiteral("yzbc"));
    EXPECT_EQ(order, (QStringList{QStringLiteral("text"), QStringLiteral("text"), QStringLiteral("modified")}));
    EXPECT_EQ(rig.Records(), QStringList{QStringLiteral("ax>yz@0")});
    EXPECT_EQ(rig.CaretPos(), 2);  // the caret stays
}

// A host that refuses or moves the deletion half of a replacement: the record holds only
// what was taken away, so undo gives back the text as it was.
TEST(EditPrimitives, ReplaceRecordsWhatTheHostAllowed)
{
    struct Case {
        const char* name;
        std::function<void(int&, int&, bool&)> onDelete;
        std::function<void(int&, QString&, bool&)> onInsert;
        const char* after;
        QStringList records;
    } cases[] = {
        {"both", nullptr, nullptr, "aXYdef", {QStringLiteral("bc>XY@1")}},
        {"delete refused", [](int&, int&, bool& a) { a = false; }, nullptr, "aXYbcdef", {QStringLiteral("+XY@1")}},
        {"delete moved", [](int& p, int& n, bool&) { p = 4; n = 1; }, nullptr, "abcdXYf",
         {QStringLiteral("e>XY@4")}},
        {"insert refused", nullptr, [](int&, QString&, bool& a) { a = false; }, "adef", {QStringLiteral("-bc@1")}},
        {"insert moved", nullptr, [](int& p, QString&, bool&) { p = 0; }, "XYadef",
         {QStringLiteral("-bc@1"), QStringLiteral("+XY@0")}},
    };
    for (const Case& c : cases) {
        EditRig rig(QStringLiteral("abcdef"));
        if (c.onDelete)
            rig->OnBeforeDelete = [&c](TSyntMemoCore*, int& p, int& n, bool& a) { c.onDelete(p, n, a); };
        if (c.onInsert)
            rig->OnBeforeInsert = [&c](TSyntMemoCore*, int& p, QString& s, bool& a) { c.onInsert(p, s, a); };
        EXPECT_TRUE(rig->ReplaceText(1, 2, QStringLiteral("XY")));
        EXPECT_EQ(rig.Text(), QString::fromLatin1(c.after)) << c.name;
        EXPECT_EQ(rig.Records(), c.records) << c.name;
        rig->Undo();
        EXPECT_EQ(rig.Text(), QStringLiteral("abcdef")) << c.name;
        rig->Redo();
        EXPECT_EQ(rig.Text(), QString::fromLatin1(c.after)) << c.name;
    }
}

TEST(EditPrimitives, VirtualSpaceFillIsPartOfTheInsertion)
{
    EditRig rig(QStringLiteral("abcd\r\nxy"));
    rig->SetOptionsEx(rig->OptionsEx() | soVirtualCaretPos);
    EXPECT_EQ(rig->VirtualSpaceFill({2, 0}), QString());
    EXPECT_EQ(rig->VirtualSpaceFill({7, 1}), QStringLiteral("     "));
    EXPECT_EQ(rig->VirtualSpaceFill({3, 3}), QStringLiteral("\r\n\r\n   "));

    QStringList asked;
    rig->OnBeforeInsert = [&](TSyntMemoCore*, int& pos, QString& s, bool&) {
        asked << QStringLiteral("%1@%2").arg(s).arg(pos);
    };
    rig->SetCaretPos({10, 0});
    ASSERT_EQ(rig->CaretPos(), (TCaretPos{10, 0}));
    rig->InsertText(QStringLiteral("Z"));
    EXPECT_EQ(rig.Text(), QStringLiteral("abcd      Z\r\nxy"));
    EXPECT_EQ(asked, QStringList{QStringLiteral("      Z@4")});
    EXPECT_EQ(rig.Records(), QStringList{QStringLiteral("+      Z@4")});
    EXPECT_EQ(rig->CaretPos(), (TCaretPos{11, 0}));

    // A refusal inserts nothing: no stray blanks are left behind.
    rig->OnBeforeInsert = [](TSyntMemoCore*, int&, QString&, bool& accept) { accept = false; };
    rig->SetCaretPos({6, 1});
    rig->InsertText(QStringLiteral("Q"));
    EXPECT_EQ(rig.Text(), QStringLiteral("abcd      Z\r\nxy"));
    EXPECT_EQ(rig.Records().size(), 1);
}

TEST(EditPrimitives, LineBreakBelowTheTextOnlyMovesTheCaret)
{
    EditRig rig(QStringLiteral("ab"));
    rig->SetOptionsEx(rig->OptionsEx() | soVirtualCaretPos);
    rig->SetCaretPos({0, 3});
    ASSERT_EQ(rig->CaretPos().Y, 3);
    rig->InsertText(QStringLiteral("\r\n"));
    EXPECT_EQ(rig.Text(), QStringLiteral("ab"));
    EXPECT_EQ(rig->CaretPos(), (TCaretPos{0, 4}));
    EXPECT_TRUE(rig.Records().isEmpty());
}

TEST(EditPrimitives, SingleLineEditorTurnsBreaksIntoBlanks)
{
    EditRig rig(QStringLiteral("ab"));
    rig->SetMultiLine(false);
    rig.Caret(1);
    rig->InsertText(QStringLiteral("x\r\ny"));
    EXPECT_EQ(rig.Text(), QStringLiteral("ax  yb"));
}

TEST(EditPrimitives, TypingOverASelectionReplacesIt)
{
    EditRig rig(QStringLiteral("one two three"));
    rig->SetOptions(rig->Options() | soOverwriteBlocks);
    rig->SetSelection(4, 3, false);
    rig->InsertText(QStringLiteral("2"));
    EXPECT_EQ(rig.Text(), QStringLiteral("one 2 three"));
    // One update, one group: a single undo brings the word back.
    rig->Undo();
    EXPECT_EQ(rig.Text(), QStringLiteral("one two three"));

    // A selection that may not be deleted blocks typing altogether.
    rig.Protect(5, 6);
    rig->SetSelection(4, 3, false);
    rig->InsertText(QStringLiteral("2"));
    EXPECT_EQ(rig.Text(), QStringLiteral("one two three"));
}

TEST(EditPrimitives, ClearSelectionKeepsProtectedParts)
{
    // The caret line lists the current-line style, shown or not; a style that is switched
    // off must not lift the protection.
    EditRig rig(QStringLiteral("0123456789"));
    rig.Protect(4, 6);
    rig->SetSelection(2, 6, false);
    // The span holds protected text, so it may not be cleared as a whole...
    EXPECT_FALSE(rig->CanClearSelection());
    rig->ClearSelection();
    EXPECT_EQ(rig.Text(), QStringLiteral("0123456789"));
    // ...but its writable parts can go, as a column block's rows do.
    rig->DeleteWritableParts({{2, 8}});
    EXPECT_EQ(rig.Text(), QStringLiteral("014589"));
}

TEST(EditPrimitives, ColumnSelectionClearsRowByRow)
{
    EditRig rig(QStringLiteral("abcdef\r\nab\r\nabcdef"));
    rig->SetOptions(rig->Options() | soEnableBlockSel);
    rig->SetSelRect(QRect(QPoint(1, 0), QPoint(3, 2)));
    ASSERT_TRUE(rig->HaveSelection());
    rig->ClearSelection();
    EXPECT_EQ(rig.Text(), QStringLiteral("adef\r\na\r\nadef"));
    EXPECT_FALSE(rig->HaveSelection());
}

TEST(EditPrimitives, SelTextWriterSelectsWhatItInserted)
{
    EditRig rig(QStringLiteral("abc"));
    rig.Caret(1);
    rig->SetSelText(QStringLiteral("XY"));
    EXPECT_EQ(rig.Text(), QStringLiteral("aXYbc"));
    EXPECT_EQ(rig->SelStart(), 1);
    EXPECT_EQ(rig->SelLength(), 2);
}

TEST(EditPrimitives, TextWritesAndLineEditsDropTheHistory)
{
    // Records made against the old text would damage the new one if undone.
    std::function<void(TSyntMemoCore*)> edits[] = {
        [](TSyntMemoCore* m) { m->SetText(QStringLiteral("new")); },
        [](TSyntMemoCore* m) { m->Lines()->Clear(); },
        [](TSyntMemoCore* m) { m->Lines()->Add(QStringLiteral("x")); },
        [](TSyntMemoCore* m) { m->Lines()->Insert(0, QStringLiteral("x")); },
        [](TSyntMemoCore* m) { m->Lines()->Delete(0); },
        [](TSyntMemoCore* m) { m->Lines()->Put(0, QStringLiteral("x")); },
        [](TSyntMemoCore* m) { m->Clear(); },
    };
    for (size_t i = 0; i < std::size(edits); ++i) {
        EditRig rig(QStringLiteral("abc\r\ndef"));
        rig.Caret(1);
        rig->InsertText(QStringLiteral("q"));
        ASSERT_TRUE(rig->CanUndo());
        edits[i](rig.core.get());
        EXPECT_FALSE(rig->CanUndo()) << i;
        // Dropping the history is no save.
        EXPECT_TRUE(rig->Modified()) << i;
    }
}

TEST(EditPrimitives, UpdatesNestAndGroupTheirRecords)
{
    EditRig rig(QStringLiteral("abc"));
    rig->BeginUpdate();
    rig->BeginUpdate();
    rig.Caret(3);
    rig->InsertText(QStringLiteral("d"));
    rig->EndUpdate(true);
    rig->InsertText(QStringLiteral("e"));
    rig->EndUpdate(true);
    EXPECT_EQ(rig->UpdateCount(), 0);
    const auto& list = rig->Lines()->UndoList();
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0].GroupIndex, list[1].GroupIndex);
    rig.Caret(5);
    rig->InsertText(QStringLiteral("f"));
    EXPECT_NE(list[2].GroupIndex, list[1].GroupIndex);
    // A closing call too many does not go below zero.
    rig->EndUpdate();
    EXPECT_EQ(rig->UpdateCount(), 0);
}
