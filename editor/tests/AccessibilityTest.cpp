// The editor control through the accessibility interfaces: exact offsets however long the
// text, the caret kept by selection changes, lines as shown on screen, and writes that go
// through the editing steps (undo, read-only text, protected styles).

#include "editor/tests/InputRig.h"
#include "engine/ecSyntAnal_styles.h"

#include <QAccessible>
#include <gtest/gtest.h>

namespace {

struct Accessible {
    QAccessibleInterface* iface;
    QAccessibleTextInterface* text;
    QAccessibleEditableTextInterface* edit;
    explicit Accessible(QWidget* Memo)
        : iface(QAccessible::queryAccessibleInterface(Memo)),
          text(iface ? iface->textInterface() : nullptr),
          edit(iface ? iface->editableTextInterface() : nullptr)
    {
    }
    QString At(int Offset, int& Start, int& End, QAccessible::TextBoundaryType B = QAccessible::LineBoundary) const
    {
        return text->textAtOffset(Offset, B, &Start, &End);
    }
};

}  // namespace

TEST(Accessibility, ReportsSelectionsPastTheSixteenBitRangeExactlyAndKeepsTheCaret)
{
    RecordingMemo memo;
    memo.SetText(QString(70000, QLatin1Char('w')));
    Accessible a(&memo);
    ASSERT_TRUE(a.text && a.edit);
    EXPECT_EQ(a.iface->role(), QAccessible::EditableText);
    EXPECT_EQ(a.text->characterCount(), 70000);

    a.text->setSelection(0, 65530, 65550);
    int start = 0;
    int end = 0;
    a.text->selection(0, &start, &end);
    EXPECT_EQ(start, 65530);
    EXPECT_EQ(end, 65550);
    EXPECT_EQ(a.text->selectionCount(), 1);
    EXPECT_EQ(a.text->cursorPosition(), 65550);

    // Selecting everything and removing the selection leave the caret where it was.
    memo.core->SetCaretStrPos(66000);
    a.text->setSelection(0, 0, 70000);
    EXPECT_EQ(memo.core->SelLength(), 70000);
    EXPECT_EQ(a.text->cursorPosition(), 66000);
    a.text->removeSelection(0);
    EXPECT_EQ(a.text->selectionCount(), 0);
    EXPECT_EQ(memo.core->SelLength(), 0);
    EXPECT_EQ(a.text->cursorPosition(), 66000);
}

TEST(Accessibility, LinesAreTheRowsOnScreen)
{
    RecordingMemo memo;
    memo.resize(400, 300);
    memo.SetText(QStringLiteral("one\r\ntwo\r\nthree\r\nfour"));
    memo.show();
    Accessible a(&memo);
    int start = 0;
    int end = 0;
    EXPECT_EQ(a.At(6, start, end), QStringLiteral("two\r\n"));
    EXPECT_EQ(std::make_pair(start, end), std::make_pair(5, 10));
    EXPECT_EQ(a.text->textBeforeOffset(6, QAccessible::LineBoundary, &start, &end), QStringLiteral("one\r\n"));
    EXPECT_EQ(a.At(21, start, end), QStringLiteral("four"));

    // A folded line is not a row: after "two" comes "four".
    memo.core->CollapseLines(5, 12);
    EXPECT_EQ(a.text->textAfterOffset(6, QAccessible::LineBoundary, &start, &end), QStringLiteral("four"));
    EXPECT_EQ(start, 17);
    memo.core->FullExpand();

    // Wrapped parts of one line are rows of their own, and the rows make up the text.
    memo.SetText(QString(QStringLiteral("word ")).repeated(60));
    memo.SetWordWrap(true);
    QString rows;
    int count = 0;
    for (int at = 0; at < a.text->characterCount() && count < 100; at = end, ++count) {
        rows += a.At(at, start, end);
        ASSERT_GT(end, at);
    }
    EXPECT_GT(count, 1);
    EXPECT_EQ(rows, memo.Text());
    // Words and characters are the platform's own.
    EXPECT_EQ(a.At(7, start, end, QAccessible::WordBoundary).trimmed(), QStringLiteral("word"));
}

TEST(Accessibility, WritesAreUndoableAndRespectReadOnlyTextAndProtectedStyles)
{
    RecordingMemo memo;
    memo.SetText(QStringLiteral("old text"));
    Accessible a(&memo);

    a.iface->setText(QAccessible::Value, QStringLiteral("new"));
    EXPECT_EQ(memo.Text(), QStringLiteral("new"));
    EXPECT_EQ(a.iface->text(QAccessible::Value), QStringLiteral("new"));
    memo.core->Undo();
    EXPECT_EQ(memo.Text(), QStringLiteral("old text"));

    a.edit->insertText(3, QStringLiteral("er"));
    a.edit->deleteText(0, 1);
    a.edit->replaceText(0, 2, QStringLiteral("ha"));
    EXPECT_EQ(memo.Text(), QStringLiteral("haer text"));
    EXPECT_TRUE(memo.core->calls.isEmpty()) << "writes are not typing";

    memo.SetReadOnly(true);
    EXPECT_TRUE(a.iface->state().readOnly);
    a.iface->setText(QAccessible::Value, QStringLiteral("gone"));
    a.edit->insertText(0, QStringLiteral("x"));
    a.edit->deleteText(0, 2);
    EXPECT_EQ(memo.Text(), QStringLiteral("haer text"));
    memo.SetReadOnly(false);

    // "text" is protected by its style: neither removed nor written into.
    TSyntaxFormat locked;
    locked.SetReadOnly(true);
    memo.core->OnGetStyleEntry = [&](TSyntMemoCore*, int pos, TStyleEntries& list, int& next) {
        if (pos >= 5 && pos < 9) {
            list.Add(&locked, 5, 9);
            next = 9;
        } else if (pos < 5) {
            next = 5;
        }
    };
    a.edit->deleteText(4, 9);
    a.edit->insertText(7, QStringLiteral("x"));
    a.iface->setText(QAccessible::Value, QString());
    EXPECT_EQ(memo.Text(), QStringLiteral("haer text"));
    a.edit->insertText(4, QStringLiteral("!"));  // in front of it is still writable
    EXPECT_EQ(memo.Text(), QStringLiteral("haer! text"));
}
