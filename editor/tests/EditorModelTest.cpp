// The editor's settings: what a new editor starts with, what the writers do beyond
// storing, and copying settings from another editor.

#include "EditorCoreTestSupport.h"
#include "editing/commands/KeyQueue.h"
#include "editor/ecTabList.h"
#include "platform/Font.h"
#include "platform/Pen.h"

#include <QTimer>
#include <gtest/gtest.h>

// Builds bare editor cores and looks at their settings from three sides: as a fresh editor holds
// them, as the writers change them, and as Assign carries them from one editor to another. The
// test of the options writer goes through HostedCore, because it must set the host's focus flag
// and count repaint requests; the others need no host. Values that Assign copies are read back
// from the target, then changed there to show that the source stays as it was.
TEST(EditorModel, NewEditorStartsWithItsDefaults)
{
    TSyntMemoCore e;
    // The set is compared once as a number and once by name. The number pins the bit positions: if
    // a flag moved to another bit, the comparison by name could still pass while stored numbers
    // changed their meaning.
    EXPECT_EQ(int(e.Options()), 0x8027C5);
    EXPECT_EQ(e.Options(), soOverwriteBlocks | soEnableBlockSel | soHideSelection | soHideDynamic | soAutoIndentMode |
                               soBackUnindent | soGroupUndo | soDragText | soScrollLastLine);
    EXPECT_EQ(int(e.OptionsEx()), 0x10221);
    EXPECT_EQ(e.UndoLimit(), 1000);
    // The limit must also have reached the editor's own line storage, not just the editor's
    // property.
    EXPECT_EQ(e.OwnLines()->UndoLimit(), 1000);
    EXPECT_EQ(e.TabMode(), tmSpaces);
    EXPECT_EQ(e.BlockIndent(), 2);
    EXPECT_EQ(e.TextMargin(), 2);
    EXPECT_EQ(e.LineSpacing(), 1);
    EXPECT_EQ(e.StapleOffset(), 2);
    EXPECT_EQ(e.Zoom(), 100);
    EXPECT_EQ(e.CollapseLevel(), -1);
    EXPECT_EQ(e.CollapseStyle(), csRegionName);
    EXPECT_EQ(e.CollapseBreakColor(), clSilver);
    EXPECT_EQ(e.MonoFontMode(), mfVariable);
    EXPECT_EQ(e.ScrollBars(), ssBoth);
    EXPECT_EQ(e.BorderStyle(), bsSingle);
    EXPECT_EQ(e.Cursor(), crIBeam);
    EXPECT_EQ(e.Color(), clWindow);
    EXPECT_TRUE(e.MultiLine());
    EXPECT_TRUE(e.DefaultPopup());
    EXPECT_TRUE(e.IncSearchIgnoreCase());
    EXPECT_EQ(e.Font()->Name(), QStringLiteral("Courier New"));
    EXPECT_EQ(e.Font()->Size(), 10);
    ASSERT_EQ(e.TabList()->Count(), 1);
    EXPECT_EQ(e.TabList()->Items(0), DisplayCol(4));
    EXPECT_EQ(e.StaplePen()->Color(), clGray);
    EXPECT_EQ(e.ScrollTimer()->interval(), 100);
    EXPECT_FALSE(e.ScrollTimer()->isActive());
    EXPECT_EQ(e.SyntObj(), nullptr);
    EXPECT_EQ(e.TextSource(), nullptr);
    EXPECT_EQ(e.About(), QStringLiteral("Version 3.10"));
}

TEST(EditorModel, OptionsWriterActsOnWhatChanged)
{
    HostedCore e;
    e->SetText(QStringLiteral("ab\ncdef"));

    // No column block without block selection.
    e->SetSelectMode(msColumn);
    ASSERT_EQ(e->SelectMode(), msColumn);
    // Clearing the option while a column selection mode is active resets the mode, and the later
    // request for msColumn is dropped without an error.
    e->SetOptions(e->Options() & ~TSyntaxMemoOptions(soEnableBlockSel));
    EXPECT_EQ(e->SelectMode(), msNone);
    e->SetSelectMode(msColumn);
    EXPECT_EQ(e->SelectMode(), msNone);

    // A caret in virtual space is brought into the text at once.
    e->SetCaretPos(TCaretPos{9, 0});
    ASSERT_EQ(e->CaretPos(), (TCaretPos{9, 0}));
    e->SetOptions(e->Options() | soKeepCaretInText);
    EXPECT_EQ(e->CaretPos(), (TCaretPos{2, 0}));

    // Hiding the selection repaints only a focused editor.
    int before = e.Invalidations();
    // Exclusive or flips the flag whichever way it stands, so both calls are real changes and just
    // the focus differs between them.
    e->SetOptions(e->Options() ^ soHideSelection);
    EXPECT_EQ(e.Invalidations(), before);
    e.host.focused = true;
    e->SetOptions(e->Options() ^ soHideSelection);
    EXPECT_GT(e.Invalidations(), before);

    // Bit 31 is an option like any other.
    e->SetOptions(e->Options() | soUnindentKeepAlign);
    EXPECT_TRUE(e->Options().testFlag(soUnindentKeepAlign));
    // Bit 31 is the sign bit of an int, so the option set reads as a negative number; code that
    // tests it must not compare with zero by order.
    EXPECT_LT(int(e->Options()), 0);
}

TEST(EditorModel, CurrentLineMovesOnlyToAnExistingLine)
{
    TSyntMemoCore e;
    e.SetText(QStringLiteral("a\nbb\nccc"));
    e.SetCaretPos(TCaretPos{1, 0});
    e.SetCurrentLine(2);
    EXPECT_EQ(e.CaretPos(), (TCaretPos{1, 2}));
    // The lines are 0 to 2, so 3 is the first one past the end. A refused line leaves both column
    // and line of the caret untouched.
    for (int line : {3, -1, 100}) {
        e.SetCurrentLine(line);
        EXPECT_EQ(e.CaretPos(), (TCaretPos{1, 2})) << line;
    }
    // The column just behind the last character still counts as in the text: "ccc" accepts 3 and
    // refuses 4.
    EXPECT_TRUE(e.CaretInText(TCaretPos{3, 2}));
    EXPECT_FALSE(e.CaretInText(TCaretPos{4, 2}));
    EXPECT_FALSE(e.CaretInText(TCaretPos{0, 3}));
    EXPECT_FALSE(e.CaretInText(TCaretPos{-1, 0}));
}

TEST(EditorModel, AssignCopiesSettingsAndNeverSharesSubObjects)
{
    TSyntMemoCore a, b;
    TSyntAnalyzer lexer;
    a.SetReplaceMode(true);
    // From here on the values differ from a new editor's defaults, so a setting that Assign left
    // out would show on b, for instance as 1000 instead of 7.
    a.SetUndoLimit(7);
    a.SetSyntaxAnalyzer(&lexer);
    a.TabList()->SetAsString(QStringLiteral("3 9"));
    a.SetTabMode(tmTabChar);
    a.SetScrollBars(ssVertical);
    a.SetOptions(soDragText | soUnindentKeepAlign);
    a.SetCursor(crDrag);
    a.SetColor(clSilver);
    a.Font()->SetName(QStringLiteral("DejaVu Sans Mono"));
    a.SetBlockIndent(8);  // not among the copied settings

    b.Assign(&a);
    EXPECT_TRUE(b.ReplaceMode());
    EXPECT_EQ(b.UndoLimit(), 7);
    EXPECT_EQ(b.SyntaxAnalyzer(), &lexer);
    // Both editors use the same lexer, yet b has an analysis object of its own.
    EXPECT_NE(b.SyntObj(), a.SyntObj());
    EXPECT_EQ(b.TabList()->AsString(), QStringLiteral("3 9"));
    EXPECT_EQ(b.TabMode(), tmTabChar);
    EXPECT_EQ(b.ScrollBars(), ssVertical);
    EXPECT_EQ(b.Options(), soDragText | soUnindentKeepAlign);
    EXPECT_EQ(b.Cursor(), crDrag);
    EXPECT_EQ(b.Color(), clSilver);
    EXPECT_EQ(b.Font()->Name(), QStringLiteral("DejaVu Sans Mono"));
    EXPECT_EQ(b.BlockIndent(), 2);

    // Had Assign handed over the tab list or the font itself, these two changes would show up in a
    // as "5" and 20.
    b.TabList()->SetAsString(QStringLiteral("5"));
    b.Font()->SetSize(20);
    EXPECT_EQ(a.TabList()->AsString(), QStringLiteral("3 9"));
    EXPECT_NE(a.Font()->Size(), 20);
}
