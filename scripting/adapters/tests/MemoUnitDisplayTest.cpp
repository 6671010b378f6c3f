// Tab stops, non-printed marks, hints, the animation, the built-in styles, synchronised
// editing and the selection's rich formatting through scripts: what is written reaches the
// editor, refused values leave it unchanged, and companions made for an editor neither keep
// a dead editor nor outlive one they cannot work without.

#include "scripting/adapters/tests/MemoScript.h"

#include "editor/ecEmbObj.h"
#include "editor/ecHintProps.h"
#include "editor/ecNonPrinted.h"
#include "editor/ecSyncEdit.h"
#include "editor/ecSyntAnimation.h"
#include "editor/ecSyntHintWindow.h"
#include "editor/ecSyntMemoCore.h"
#include "editor/ecTabList.h"
#include "platform/ImageList.h"

#include <gtest/gtest.h>

namespace {

// Drives the editor's display settings from scripts and checks both what the scripts read back
// and, in places, what the C++ core holds afterwards. Most tests pair one long script, compared
// exactly, with a table of short cases that each start from a new editor and therefore from
// default values. Refused writes are wrapped in try/except and followed by a read, which shows the
// old value in place. Several tests also delete the editor from the statement hook once "made" has
// been written, so the next statement meets a companion object whose editor is gone.
const QString kDisplayText = QStringLiteral("alpha beta alpha\nbeta gamma\n");

// Stops are kept sorted and unique whatever the order of writing. Text is read as runs of digits
// with everything else as a separator, so 'x12;;3 -- 7z' gives 3 7 12.
TEST(MemoUnitDisplay, TabStopsReadAndWriteAsText)
{
    MemoScript s(kDisplayText);
    // Replacing u[0], which is 3, by 20 sorts the list again to 7 12 20. With no stops the tab
    // after 7 is at 8; past the last stop, the tab after 21 is at 28, which is 20 + 8.
    EXPECT_EQ(s.Run(QStringLiteral(
                  "var t, u: TTabList; begin t := ActiveEditor.TabList; t.Clear; t.Add(16); t.Add(4); t.Add(8); "
                  "WriteLn('[', t.AsString, ']'); u := TTabList.Create(ActiveEditor); WriteLn(u.Count, ' ', u.NextTab(7, False)); "
                  "u.AsString := t.AsString; WriteLn(u.Count, ' ', u.Items[2], ' ', u[0]); "
                  "u.AsString := 'x12;;3 -- 7z'; WriteLn(u.AsString); u[0] := 20; WriteLn(u.AsString, ' ', u.Owner = ActiveEditor); "
                  "t.Assign(u); u.Free; WriteLn(t.AsString, ' ', t.NextTab(21, False), ' ', t.Owner = ActiveEditor) end")),
              QStringLiteral("[4 8 16]\n0 8\n3 16 4\n3 7 12\n7 12 20 True\n7 12 20 28 True\n"));
    // The script freed u before this point, so the editor's list holds its own copy of the stops.
    EXPECT_EQ(s.Core().TabList()->AsString(), QStringLiteral("7 12 20"));
    // A new editor has the single stop 4, which is why adding 4 is a duplicate and index 1 is
    // already out of range. The number 99999999999 does not fit in 32 bits.
    RunMemoCases(kDisplayText, QStringLiteral("var t: TTabList; begin t := ActiveEditor.TabList; %1 end"),
             {
                 {"t.Add(4)", "!Exception: Duplicate tab position"},
                 {"t.Add(9); t.Add(9)", "!Exception: Duplicate tab position"},
                 // Read whole first: the bad number leaves the stops as they were.
                 {"t.AsString := '4 x 8;; 99999999999'", "!EConvertError"},
                 {"try t.AsString := '4 x 8;; 99999999999' except end; WriteLn(t.AsString)", "4\n"},
                 {"t.Items[-1] := 3", "!EListError"},
                 {"t[1] := 3", "!EListError"},
                 {"t.Delete(1)", "!EListError"},
                 {"WriteLn(t[99])", "!EListError"},
                 {"t.Add(12); t[1] := 4", "!Exception: Duplicate tab position"},
                 // The persistent's own Assign serves: a tab list takes nothing from nil.
                 {"t.Assign(nil); WriteLn(t.AsString)", "4\n"},
                 {"t.Assign(ActiveEditor.NonPrinted); WriteLn(t.AsString)", "4\n"},
                 {"TTabList.Create(5)", "!EInvalidCast"},
             });
}

TEST(MemoUnitDisplay, GlyphsAreOneUtf16Unit)
{
    MemoScript s(kDisplayText);
    // A mark takes the first character of whatever is written, after conversion to text: '→x'
    // gives the arrow, and the number 65 becomes '65' and so gives '6', not the letter with code
    // 65.
    EXPECT_EQ(s.Run(QStringLiteral(
                  "var n: TNonPrinted; begin n := ActiveEditor.NonPrinted; n.TabChar := '→x'; n.SpaceChar := 65; "
                  "n.LineBreakChar := 'ż'; WriteLn(n.TabChar, Length(n.TabChar), ' ', n.SpaceChar, ' ', n.LineBreakChar, ' ', "
                  "Length(n.SoftLineBreakChar)); n.Visible := True; n.Color := 255; WriteLn(n.Owner = ActiveEditor, ' ', n.Font.Color) end")),
              QStringLiteral("→1 6 ż 1\nTrue 255\n"));
    EXPECT_EQ(s.Core().NonPrinted()->TabChar(), QChar(u'→'));
    EXPECT_TRUE(s.Core().NonPrinted()->Visible());
    // An emoji needs two UTF-16 units, and half of such a pair is no character, so it is refused
    // where '→x' was merely cut. The codes 8250 and 172 are the defaults left in place. A nil font
    // is ignored without an error.
    RunMemoCases(kDisplayText, QStringLiteral("var n: TNonPrinted; c: string; begin n := ActiveEditor.NonPrinted; %1 end"),
             {
                 {"n.TabChar := ''", "!EConvertError"},
                 {"try n.TabChar := '' except end; c := n.TabChar; WriteLn(Ord(c[1]))", "8250\n"},
                 {"n.SpaceChar := '😀'", "!EConvertError"},
                 {"try n.SoftLineBreakChar := '😀' except end; c := n.SoftLineBreakChar; WriteLn(Ord(c[1]))", "172\n"},
                 {"n.Font := nil; WriteLn('kept')", "kept\n"},
                 {"n.Font := ActiveEditor.TabList", "!EInvalidCast"},
             });
    // Made for the editor: the class's own marks, not the editor's; it outlives the editor.
    MemoScript t(kDisplayText);
    // Fires at the first statement after 'made', so each later write to n happens with no editor
    // behind it.
    t.OnStatement = [&](PascalStatementEvent&) {
        if (t.Output == u"made\n")
            delete t.Memo.data();
    };
    // Owner must read as nil once the editor is gone rather than hand out a dead object. The space
    // mark 183 is the class default.
    EXPECT_EQ(t.Run(QStringLiteral("var n: TNonPrinted; c: string; begin ActiveEditor.NonPrinted.TabChar := 'x'; "
                                   "n := TNonPrinted.Create(ActiveEditor); WriteLn('made'); n.Visible := True; n.TabChar := 'y'; "
                                   "c := n.SpaceChar; WriteLn(n.Owner = nil, ' ', n.TabChar, ' ', Ord(c[1])); n.Free end")),
              QStringLiteral("made\nTrue y 183\n"));
}

TEST(MemoUnitDisplay, HintSettings)
{
    MemoScript s(kDisplayText);
    // Has no parent, and the script sees it as owned by the program, so the test itself must
    // delete it.
    auto* images = new TImageList;
    s.Interp = s.NewInterpreter();
    auto base = s.Interp->OnGetValue;
    // Answers the extra name Images and passes the rest to the usual handler, which is held by
    // value because this assignment replaces it.
    s.Interp->OnGetValue = [&, base](const QString& name, PascalArgs& args, PascalValue& value, bool& done) {
        if (name.compare(u"Images", Qt::CaseInsensitive) == 0) {
            value = InitProgramScriptAdapter().WrapObject(images, PascalObject::Owner::Program);
            done = true;
            return;
        }
        base(name, args, value, done);
    };
    // Hint kinds reach the script as a set of ordinals. Kinds 0 and 3 are on at the start; after
    // [0, 2] kind 1 reads False and the core holds exactly the two matching flags.
    EXPECT_EQ(s.Run(QStringLiteral(
                  "var h: THintProps; begin h := ActiveEditor.HintProps; WriteLn(0 in h.ShowHints, 3 in h.ShowHints); "
                  "h.ShowHints := [0, 2]; WriteLn(0 in h.ShowHints, 1 in h.ShowHints, 2 in h.ShowHints); "
                  "h.DelayBefore := 250; h.CollapsedLines := 3; h.Color := 65535; h.Font.Size := 15; h.Images := Images; "
                  "WriteLn(h.DelayBefore, ' ', h.Color, ' ', h.Images = Images); h.SetHintLines(0, 1) end")),
              QStringLiteral("TrueTrue\nTrueFalseTrue\n250 65535 True\n"));
    const THintProps* hints = s.Core().HintProps();
    EXPECT_EQ(hints->ShowHints(), THintProps::TSyntShowHints(shScroll | shGutter));
    EXPECT_EQ(hints->CollapsedLines(), 3);
    // SetHintLines(0, 1) at the end of the script is what put the hint window into line preview.
    EXPECT_TRUE(s.Core().HintWindow()->LinePreview());
    // Scripts run after this must not use the bare name Images, because the handler still holds
    // the old pointer. Reading HintProps.Images is fine: it asks the editor.
    delete images;  // linked, not owned: dropped
    EXPECT_EQ(s.Run(QStringLiteral("WriteLn(ActiveEditor.HintProps.Images = nil);")), QStringLiteral("True\n"));

    // Both bad set members fail, but differently: 4 is one past the last hint kind and raises a
    // property error, while 40 raises a range error. A refused time leaves the default, here
    // 10000.
    RunMemoCases(kDisplayText, QStringLiteral("var h: THintProps; begin h := ActiveEditor.HintProps; %1 end"),
             {
                 {"h.DelayBefore := 0", "!Exception: Time must be greater 0"},
                 {"try h.TimeTokens := -5 except end; WriteLn(h.TimeTokens)", "10000\n"},
                 {"h.ShowHints := [4]", "!EPropertyError"},
                 {"h.ShowHints := [40]", "!ERangeError"},
                 {"THintProps.Create(nil)", "!EInvalidCast"},
                 {"h := THintProps.Create(ActiveEditor); WriteLn(h.DelayBefore, ' ', h.CollapsedLines); h.Free", "500 20\n"},
             });
    // It shows the editor's hint window: made for an editor, it goes with it.
    MemoScript t(kDisplayText);
    t.OnStatement = [&](PascalStatementEvent&) {
        if (t.Output == u"made\n")
            delete t.Memo.data();
    };
    // Only the part before the first colon is compared, which fixes the error class and leaves its
    // message free.
    EXPECT_EQ(t.Run(QStringLiteral("var h: THintProps; begin h := THintProps.Create(ActiveEditor); WriteLn('made'); "
                                   "h.Color := 5 end")).section(u':', 0, 0),
              QStringLiteral("made\n!EInvalidPointer"));
}

TEST(MemoUnitDisplay, AnimationOrdinalsAndDefaults)
{
    MemoScript s(kDisplayText);
    // MarkerAnim and BookmarkAnim are written without a space, so "50" means 5 and 0. A step of 0
    // raises nothing but does not stick: the editor's animation still reads 10 after Assign.
    EXPECT_EQ(s.Run(QStringLiteral(
                  "var a: TSyntAnimation; begin a := TSyntAnimation.Create(ActiveEditor); "
                  "WriteLn(a.Interval, ' ', a.Radius, ' ', a.Step, ' ', a.MarkerAnim, ' ', a.BookmarkAnim, ' ', a.Enabled); "
                  "a.MarkerAnim := 5; a.BookmarkAnim := 0; a.Radius := 30; a.Step := 0; ActiveEditor.Animation.Assign(a); a.Free; "
                  "WriteLn(ActiveEditor.Animation.MarkerAnim, ActiveEditor.Animation.BookmarkAnim, ' ', ActiveEditor.Animation.Step); "
                  "ActiveEditor.Animation.Reset end")),
              QStringLiteral("10 100 10 1 2 True\n50 10\n"));
    // The ordinals run from 0 to 5. The value 262 is 256 + 6 and is refused as a whole, so
    // BookmarkAnim keeps its default of 2.
    RunMemoCases(kDisplayText, QStringLiteral("var a: TSyntAnimation; begin a := ActiveEditor.Animation; %1 end"),
             {
                 {"a.MarkerAnim := 6", "!EPropertyError"},
                 {"try a.BookmarkAnim := 262 except end; WriteLn(a.BookmarkAnim)", "2\n"},
                 {"a.MarkerAnim := -1", "!EPropertyError"},
                 {"TSyntAnimation.Create(nil)", "!EInvalidCast"},
                 {"a.Assign(ActiveEditor)", "!EInvalidCast"},
             });
}

TEST(MemoUnitDisplay, StyleWritesCopy)
{
    MemoScript s(kDisplayText);
    // A style set can be created without an editor. Its SearchMark is assigned to two other places
    // and then freed with e, so the values printed afterwards come from copies.
    EXPECT_EQ(s.Run(QStringLiteral(
                  "var d, e: TDefaultStyles; y: TSyntSyncEdit; begin d := TDefaultStyles.Create(ActiveEditor); "
                  "e := TDefaultStyles.Create(nil); e.SearchMark.BgColor := 255; e.SearchMark.Font.Size := 17; d.SearchMark := e.SearchMark; "
                  "y := ActiveEditor.SyncEditing; y.ActiveWordsStyle := e.SearchMark; e.Free; "
                  "WriteLn(d.SearchMark.BgColor, ' ', d.SearchMark.Font.Size, ' ', y.ActiveWordsStyle.BgColor); "
                  "d.CurrentLine := nil; WriteLn('nil ignored'); d.Free end")),
              QStringLiteral("255 17 255\nnil ignored\n"));
    // Nil is ignored when a style is written, but an object of another class is an error, even a
    // whole style set given where one style is expected.
    RunMemoCases(kDisplayText, QStringLiteral("var d: TDefaultStyles; begin d := TDefaultStyles.Create(ActiveEditor); %1 end"),
             {
                 {"d.SelectioMark := ActiveEditor.TabList", "!EInvalidCast"},
                 {"ActiveEditor.SyncEditing.SyncRangeStyle := d", "!EInvalidCast"},
                 {"d.Assign(ActiveEditor)", "!EInvalidCast"},
             });
}

TEST(MemoUnitDisplay, SyncEditingRanges)
{
    MemoScript s(kDisplayText);
    // The script's r is the list's own object. Clear destroys it, so the next use of r must raise
    // an error instead of reaching freed memory.
    EXPECT_TRUE(s.Run(QStringLiteral(
                  "var y: TSyntSyncEdit; r: TObject; begin y := ActiveEditor.SyncEditing; y.IgnoreCase := True; "
                  "WriteLn(y.AddRange(0, 27), ' ', y.Count, ' ', y.SyncRangeAt(3), ' ', y.SyncRangeAt(100), ' ', y.RangeEndAtLine(1)); "
                  "r := y.SyncRanges[0]; WriteLn(r = y[0], ' ', r.ClassName); y.Validate; y.Clear; WriteLn(y.Count); "
                  "WriteLn(r.ClassName) end"))
                    .startsWith(u"True 1 0 -1 0\nTrue TRange\n0\n!EInvalidPointer"));
    EXPECT_TRUE(s.Core().SyncEditing()->IgnoreCase());
    // AddRange reports failure by returning False, both when sync editing is disabled and when it
    // has no editor. AddCurSelection drops the selection once the range is made, hence the length
    // of 0.
    RunMemoCases(kDisplayText, QStringLiteral("var y: TSyntSyncEdit; begin y := ActiveEditor.SyncEditing; %1 end"),
             {
                 {"WriteLn(y.SyncRanges[5])", "!EListError"},
                 {"WriteLn(y[0])", "!EListError"},
                 {"y.Delete(0)", "!EListError"},
                 {"y.Enabled := False; WriteLn(y.AddRange(0, 27), ' ', y.Count)", "False 0\n"},
                 {"ActiveEditor.SelStart := 0; ActiveEditor.SelLength := 27; WriteLn(y.AddCurSelection, ' ', y.Count, ' ', "
                  "ActiveEditor.SelLength)",
                  "True 1 0\n"},
                 {"y := TSyntSyncEdit.Create(nil); WriteLn(y.AddRange(0, 5), ' ', y.Enabled); y.Free", "False True\n"},
             });
    // Made for the editor: after it closes the sync edit has no text to work on.
    MemoScript t(kDisplayText);
    t.OnStatement = [&](PascalStatementEvent&) {
        if (t.Output == u"made\n")
            delete t.Memo.data();
    };
    // Nothing raises here: without an editor AddRange answers False and RangeEndAtLine -1, and the
    // script can still free y.
    EXPECT_EQ(t.Run(QStringLiteral("var y: TSyntSyncEdit; begin y := TSyntSyncEdit.Create(ActiveEditor); WriteLn('made'); "
                                   "WriteLn(y.AddRange(0, 27), ' ', y.RangeEndAtLine(0)); y.Free end")),
              QStringLiteral("made\nFalse -1\n"));
}

TEST(MemoUnitDisplay, TextAttributesNeedAFormattingSource)
{
    // A plain text source: nothing to format, nothing changes.
    MemoScript s(kDisplayText);
    // Setting Bold has no effect and raises nothing, and turning Enabled on does not make
    // formatting possible.
    EXPECT_EQ(s.Run(QStringLiteral(
                  "var t: TecTextAttributes; begin t := TecTextAttributes.Create(ActiveEditor); t.Bold := True; "
                  "WriteLn(t.CanFormat, ' ', t.Bold, ' ', t.GetSelStyle = nil); t.Enabled := True; WriteLn(t.CanFormat); t.Free end")),
              QStringLiteral("False False True\nFalse\n"));

    MemoScript f;
    // The memo is switched to this source first and the text is set on the source's own lines,
    // which is where the script then finds it.
    auto* source = new TecEmbeddedObjects(f.Memo.data());
    f.Memo->SetTextSource(source);
    source->Lines()->SetText(kDisplayText);
    // The attributes act on the selection, so the five letters of "alpha" are selected before
    // anything is set. The style returned by GetSelStyle is the script's to free, and a call that
    // drops the result must work too.
    EXPECT_EQ(f.Run(QStringLiteral(
                  "var t: TecTextAttributes; st: TObject; begin t := TecTextAttributes.Create(ActiveEditor); "
                  "ActiveEditor.SelStart := 0; ActiveEditor.SelLength := 5; t.Bold := True; t.Size := 14; t.Charset := 238; "
                  "t.Color := 255; st := t.GetSelStyle; WriteLn(t.CanFormat, ' ', t.Bold, ' ', t.Italic, ' ', t.Size, ' ', "
                  "t.Charset, ' ', t.Color, ' ', st <> nil); st.Free; t.GetSelStyle; t.ClearSelFormat; WriteLn(t.Bold) end")),
              QStringLiteral("True True False 14 238 255 True\nFalse\n"));
    // The charset has to fit in a byte: 238 was accepted above, 300 is refused.
    EXPECT_TRUE(f.Run(QStringLiteral("var t: TecTextAttributes; begin t := TecTextAttributes.Create(ActiveEditor); t.Charset := 300 end"))
                    .startsWith(u"!EConvertError"));
    EXPECT_TRUE(f.Run(QStringLiteral("var t: TecTextAttributes; begin t := TecTextAttributes.Create(nil) end")).startsWith(u"!EInvalidCast"));
    // Detaches the source while the memo is still alive, before the fixture's destructor deletes
    // the memo.
    f.Memo->SetTextSource(nullptr);
}

}  // namespace
