// Copy, cut and paste through the clipboard, column blocks, tab conversion of pasted
// text, moving the selection, and what a failing or empty clipboard leaves behind.
#include "editor/tests/EditRig.h"
#include "editor/ecTabList.h"
#include "editor/testing/FakeEditorServices.h"
#include "engine/ecStrUtils_clipboard.h"
#include "platform/Exception.h"
#include "platform/testing/FakeClipboard.h"

#include <gtest/gtest.h>

namespace {

// Blocktype 3 is what a plain selection copies as in the first test, and 2 is what a column block
// copies as; pass 2 to have the rows pasted one below the other.
void PutText(const QString& s, int blockType = 3)
{
    // Declared before the two setters so that text and block type are both written while it is
    // alive.
    TClipboardScope scope;
    SetClipboardText(s, 1);
    SetClipboardBlockType(blockType);
}

}  // namespace

TEST(ClipboardPaste, CopyCarriesTextAndBlockTypeInOneWrite)
{
    FakeClipboard clip;
    EditRig rig(QStringLiteral("abcdef\r\nghijkl"));
    // The arguments are start and length: offset 1 and three characters give "bcd".
    rig->SetSelection(1, 3, false);
    rig->CopyToClipboard();
    EXPECT_EQ(clip.publishCount, 1);
    EXPECT_EQ(GetClipboardText(1), QStringLiteral("bcd"));
    EXPECT_EQ(GetClipboardBlockType(), 3);

    rig->SetOptions(rig->Options() | soEnableBlockSel | soCopyAsRTF);
    rig->SetSelRect(QRect(QPoint(1, 0), QPoint(3, 1)));
    rig->CopyToClipboard();  // no RTF exporter here: the text still goes
    EXPECT_EQ(GetClipboardText(1), QStringLiteral("bc\r\nhi\r\n"));
    EXPECT_EQ(GetClipboardBlockType(), 2);

    // The copy left the block selected, so the cut removes the same columns: "abcdef" loses "bc"
    // and "ghijkl" loses "hi".
    rig->CutToClipboard();
    EXPECT_EQ(rig.Text(), QStringLiteral("adef\r\ngjkl"));
}

TEST(ClipboardPaste, RegisteredExportersTakeTheCopy)
{
    FakeEditorServices services;
    EditRig rig(QStringLiteral("abc"));
    rig->SetOptions(rig->Options() | soCopyAsRTF);
    rig->SetSelection(0, 2, false);
    rig->CopyToClipboard();
    // The list is compared in order: the exporter must still exist when it saves to the clipboard,
    // and be freed by the end of the copy.
    EXPECT_EQ(services.calls, (QStringList{QStringLiteral("Rtf: ExportSelection"), QStringLiteral("Rtf: SaveToClipboard"),
                                           QStringLiteral("Rtf: freed")}));
}

TEST(ClipboardPaste, StreamPasteInsertsAtTheCaretReplacingTheSelection)
{
    FakeClipboard clip;
    EditRig rig(QStringLiteral("one two"));
    rig->SetOptions(rig->Options() | soOverwriteBlocks);
    PutText(QStringLiteral("2\r\nx"));
    rig->SetSelection(4, 3, false);
    ASSERT_TRUE(rig->CanPaste());
    rig->PasteFromClipboard();
    EXPECT_EQ(rig.Text(), QStringLiteral("one 2\r\nx"));
    EXPECT_EQ(rig->CaretPos(), (TCaretPos{1, 1}));
    rig->Undo();
    EXPECT_EQ(rig.Text(), QStringLiteral("one two"));
}

TEST(ClipboardPaste, HostMayChangeThePastedText)
{
    FakeClipboard clip;
    EditRig rig(QStringLiteral("ab"));
    PutText(QStringLiteral("x"));
    // The handler edits the text by reference before it is inserted. The right side is built from
    // the old value, so "x" becomes "Xx" and lands between "a" and "b".
    rig->OnPasteFromClipboard = [](TSyntMemoCore*, QString& s) { s = s.toUpper() + s; };
    rig.Caret(1);
    rig->PasteFromClipboard();
    EXPECT_EQ(rig.Text(), QStringLiteral("aXxb"));
}

TEST(ClipboardPaste, ColumnBlockLandsOnSuccessiveLinesAtTheCaretColumn)
{
    FakeClipboard clip;
    EditRig rig(QStringLiteral("abcdef\r\nab"));
    rig->SetOptions(rig->Options() | soEnableBlockSel);
    rig->SetSelRect(QRect(QPoint(1, 0), QPoint(3, 1)));
    rig->CopyToClipboard();  // "bc", "b"
    rig->ResetSelection();
    rig->SetOptionsEx(rig->OptionsEx() | soVirtualCaretPos);
    rig->SetCaretPos({4, 0});
    rig->PasteFromClipboard();
    // Line 1 is short: it is filled with blanks up to the column; a third line would be
    // appended at the end of the text.
    EXPECT_EQ(rig.Text(), QStringLiteral("abcdbcef\r\nab  b"));

    rig->SetCaretPos({1, 1});
    PutText(QStringLiteral("X\r\nY\r\nZ\r\n"), 2);
    rig->PasteFromClipboard();
    EXPECT_EQ(rig.Text(), QStringLiteral("abcdbcef\r\naXb  b\r\n Y\r\n Z"));
    EXPECT_EQ(rig->CaretPos(), (TCaretPos{1, 3}));
    // One paste, one undo.
    rig->Undo();
    EXPECT_EQ(rig.Text(), QStringLiteral("abcdbcef\r\nab  b"));
}

TEST(ClipboardPaste, PastedTabsBecomeBlanksToTheirStops)
{
    FakeClipboard clip;
    struct Case {
        const char* text;
        int caret;
        const char* clip;
        int blockType;
        const char* after;
    } cases[] = {
        {"", 0, "a\tb", 3, "a   b"},
        {"xy", 2, "a\tb", 3, "xya b"},
        {"xy\r\n", 4, "\tq\r\n\tr", 3, "xy\r\n    q\r\n    r"},
        {"xy\r\nzz", 1, "\ta\r\n\tb\r\n", 2, "x   ay\r\nz   bz"},
    };
    for (const Case& c : cases) {
        EditRig rig(QString::fromLatin1(c.text));
        rig->TabList()->SetAsString(QStringLiteral("4"));
        rig->SetTabMode(tmSpaces);
        rig.Caret(c.caret);
        PutText(QString::fromLatin1(c.clip), c.blockType);
        rig->PasteFromClipboard();
        EXPECT_EQ(rig.Text(), QString::fromLatin1(c.after)) << c.clip;
    }
    // With real tabs wanted, the tabs stay.
    EditRig rig(QStringLiteral(""));
    rig->SetTabMode(tmTabChar);
    PutText(QStringLiteral("a\tb"));
    rig->PasteFromClipboard();
    EXPECT_EQ(rig.Text(), QStringLiteral("a\tb"));
}

TEST(ClipboardPaste, RefusedOrEmptyPasteLeavesNothingOpen)
{
    FakeClipboard clip;
    EditRig rig(QStringLiteral("abc"));
    clip.Clear();
    EXPECT_FALSE(rig->CanPaste());
    rig->PasteFromClipboard();
    // An update count of zero shows that a paste with nothing to insert leaves no update begun and
    // unended.
    EXPECT_EQ(rig->UpdateCount(), 0);
    EXPECT_EQ(rig.Text(), QStringLiteral("abc"));

    PutText(QStringLiteral("x"));
    // The clipboard holds text by now, so read-only alone makes the paste refuse.
    rig->SetReadOnly(true);
    EXPECT_FALSE(rig->CanPaste());
    rig->PasteFromClipboard();
    EXPECT_EQ(rig->UpdateCount(), 0);
    EXPECT_EQ(rig.Text(), QStringLiteral("abc"));
}

TEST(ClipboardPaste, ClipboardErrorsEndThePasteButOutOfMemoryGoesOn)
{
    FakeClipboard clip;
    EditRig rig(QStringLiteral("abc"));
    PutText(QStringLiteral("x"));
    // The handler throws before anything is inserted. The paste swallows this exception, and the
    // text must stay as it was.
    rig->OnPasteFromClipboard = [](TSyntMemoCore*, QString&) { throw EConvertError(QStringLiteral("bad text")); };
    EXPECT_NO_THROW(rig->PasteFromClipboard());
    EXPECT_EQ(rig->UpdateCount(), 0);
    EXPECT_EQ(rig.Text(), QStringLiteral("abc"));

    rig->OnPasteFromClipboard = [](TSyntMemoCore*, QString&) { throw std::bad_alloc(); };
    EXPECT_THROW(rig->PasteFromClipboard(), std::bad_alloc);
    // The exception passes through to the caller, yet the update count must be back at zero, so
    // the update has to be closed during unwinding too.
    EXPECT_EQ(rig->UpdateCount(), 0);
}

// Ten megabytes with a million tabs: converted in one pass, undone in one step.
TEST(ClipboardPaste, HugePasteWithAMillionTabs)
{
    FakeClipboard clip;
    QString big;
    // Each line is ten characters: a tab, seven letters and a two-character line break.
    big.reserve(10'000'000);
    for (int i = 0; i < 1'000'000; ++i)
        big += QStringLiteral("\tabcdefg\r\n");
    PutText(big);
    EditRig rig(QStringLiteral(""));
    rig->TabList()->SetAsString(QStringLiteral("4"));
    rig->SetTabMode(tmSpaces);
    rig->PasteFromClipboard();
    // Each tab at column 0 grows to four blanks, so a line takes 4 + 7 + 2 = 13 characters.
    EXPECT_EQ(rig->TextLength(), 1'000'000 * 13);
    EXPECT_EQ(rig->Lines()->Get(999'999), QStringLiteral("    abcdefg"));
    EXPECT_FALSE(rig.Text().contains(QLatin1Char('\t')));
    rig->Undo();
    EXPECT_EQ(rig->TextLength(), 0);
}

TEST(ClipboardPaste, MovingAStreamSelectionLandsWhereThePointWas)
{
    EditRig rig(QStringLiteral("one two three"));
    rig->SetSelection(0, 4, false);  // "one "
    // The target is given in the text as it was before the move. Taking "one " out shifts offset 8
    // back by 4, so the moved text lands, selected, at 4.
    rig->MoveText({8, 0}, false);    // before "three"
    EXPECT_EQ(rig.Text(), QStringLiteral("two one three"));
    EXPECT_EQ(rig->SelStart(), 4);
    EXPECT_EQ(rig->SelLength(), 4);
    rig->Undo();
    EXPECT_EQ(rig.Text(), QStringLiteral("one two three"));

    rig->SetSelection(4, 3, false);  // "two"
    // With true the source stays: "two" is inserted at the start and the original remains in
    // place.
    rig->MoveText({0, 0}, true);
    EXPECT_EQ(rig.Text(), QStringLiteral("twoone two three"));
    // Dropping inside the selection does nothing.
    rig->MoveText({1, 0}, false);
    // This relies on the previous call having left the inserted "two" selected at offsets 0 to 3,
    // so that column 1 falls within it.
    EXPECT_EQ(rig.Text(), QStringLiteral("twoone two three"));
}

TEST(ClipboardPaste, StandardEditActionsMapToCommands)
{
    // An action without a command of its own, here Other, must give 0.
    struct Case {
        TStandardEditAction action;
        int command;
    } cases[] = {{TStandardEditAction::Cut, 302},    {TStandardEditAction::Copy, 301},
                 {TStandardEditAction::Paste, 303},  {TStandardEditAction::Delete, 307},
                 {TStandardEditAction::Undo, 304},   {TStandardEditAction::SelectAll, 306},
                 {TStandardEditAction::Other, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(TSyntMemoCore::ActionCommand(c.action), c.command);
}
