// The gutter through scripts: its objects and bands indexed and copied into, line numbers,
// cursors and ordinals cut as the unit does, linked menus dropped when freed, and gutters
// made for an editor kept after it closed.

#include "scripting/adapters/tests/MemoScript.h"

#include "editor/ecCollapsedRanges.h"
#include "editor/ecGutter.h"
#include "editor/ecGutterLineNumbers.h"
#include "platform/MenuItem.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// Scripts change the gutter, its objects, bands, line numbers and line state colours, and the
// tests compare what the scripts print; some then read the settings through Core() to show that
// the control itself changed. Each body in a case table runs on a fresh control, and only the
// start of its output is compared, so exception messages stay open. One test adds a name for a
// menu of its own, and another deletes the control in mid-script. The text has twelve lines named
// from 1, while line indexes count from 0, so index 11 is 'l12'.
const QString kGutterText = QStringLiteral("l1\nl2\nl3\nl4\nl5\nl6\nl7\nl8\nl9\nl10\nl11\nl12\n");

TEST(MemoUnitGutter, ObjectsAreIndexedAndCopiedInto)
{
    // Writing g.Objects[0] := k copies k's values into the object already there: o still equals
    // g.Objects[0] and now shows 'kopia' and 7. The later change of k.Hint to 'inna' does not
    // reach o. SubLine was not written and prints -1.
    MemoScript s(kGutterText);
    EXPECT_EQ(s.Run(QStringLiteral(
                  "var g: TGutter; o, k: TGutterObject; begin g := ActiveEditor.Gutter; o := g.Objects.Add; "
                  "o.Line := 4; o.ImageIndex := 2; o.Hint := 'Błąd kompilacji'; o.Band := 1; o.Tag := 9; o.Name := 'err'; "
                  "WriteLn(g.Objects.Items[0] = g.Objects[0], ' ', g.Objects[0] = o, ' ', o.Line, ' ', o.SubLine, ' ', o.Hint); "
                  "k := g.Objects.Add; k.Hint := 'kopia'; k.ImageIndex := 7; g.Objects[0] := k; k.Hint := 'inna'; "
                  "WriteLn(g.Objects[0] = o, ' ', g.Objects[0] = k, ' ', o.Hint, ' ', o.ImageIndex); "
                  "WriteLn(o.Hint) end")),
              QStringLiteral("True True 4 -1 Błąd kompilacji\nTrue False kopia 7\nkopia\n"));
    // A write by index needs an object at that index: with one object, index 1 raises instead of
    // growing the list. The collection decides the class, so TCustomGutterObject.Create(g.Objects)
    // gives a TGutterObject. In CreateObj(5, '3') the text is converted to the number 3. The '!E'
    // for a band written into the objects leaves the exception class open.
    const struct {
        const char* body;
        const char* result;
    } cases[] = {
        {"WriteLn(g.Objects[0])", "!EListError"},
        {"g.Objects.Add; g.Objects[1] := g.Objects[0]", "!EListError"},
        {"g.Objects.Add; g.Objects[0] := TCustomGutterObject.CreateObj(1, 1)", "!EInvalidCast"},
        {"g.Objects.Add; g.Objects[0] := nil", "!EInvalidCast"},
        {"g.Objects.Add; g.Objects[0] := g.Bands[0]", "!E"},
        {"g.Objects.Add.Free", "!EInvalidOperation"},
        // Into a collection: the collection's; outside any: the script's, freed once.
        {"o := TCustomGutterObject.Create(g.Objects); WriteLn(o.ClassName, ' ', g.Objects[0] = o); o.Free",
         "TGutterObject True\n!EInvalidOperation"},
        {"o := TCustomGutterObject.CreateObj(5, -1); WriteLn(o.ImageIndex, ' ', o.Band); o.Free; WriteLn('freed')", "-1 -1\nfreed\n"},
        {"o := TCustomGutterObject.CreateObj(5, '3'); WriteLn(o.ImageIndex)", "3\n"},
        {"o := TCustomGutterObject.Create(TUserRanges.Create(nil))", "!EInvalidCast"},
        {"o := TGutterBand.Create(g.Objects)", "!EInvalidCast"},
        {"TGutterBand.Create(g.Bands).Free", "!EInvalidOperation"},
    };
    for (const auto& c : cases) {
        MemoScript t(kGutterText);
        const QString out = t.Run(QStringLiteral("var g: TGutter; o: TCustomGutterObject; begin g := ActiveEditor.Gutter; %1 end")
                                      .arg(QString::fromUtf8(c.body)));
        EXPECT_TRUE(out.startsWith(QString::fromUtf8(c.result))) << c.body << ": " << out.toStdString();
    }
}

// Published: a number outside the property's type or enumeration is refused whole, with
// nothing changed.
TEST(MemoUnitGutter, CursorsAndOrdinalsOutsideTheirTypeRaise)
{
    // Cursor has a signed 16-bit range: -32768 is taken, 32768 is refused. 262 is 256 + 6 and is
    // refused as it stands, not kept as its low byte 6. The expected '20' is two values printed
    // without a space, Alignment 2 and VertAlignment 0.
    const struct {
        const char* body;
        const char* result;
    } cases[] = {
        {"g.Cursor := -21; WriteLn(g.Cursor)", "-21\n"},
        {"g.Cursor := 70000", "!EPropertyError"},
        {"g.Cursor := -32768; WriteLn(g.Cursor)", "-32768\n"},
        {"g.Bands.Add.Cursor := 32768", "!EPropertyError"},
        {"n.NumberingStyle := 1; WriteLn(n.NumberingStyle)", "1\n"},
        {"n.NumberingStyle := 9", "!EPropertyError"},
        {"n.NumberingStyle := 262", "!EPropertyError"},
        {"n.Alignment := 2; n.VertAlignment := 0; WriteLn(n.Alignment, n.VertAlignment)", "20\n"},
        {"n.Alignment := 3", "!EPropertyError"},
        {"n.VertAlignment := -1", "!EPropertyError"},
    };
    for (const auto& c : cases) {
        MemoScript s(kGutterText);
        const QString out =
            s.Run(QStringLiteral("var g: TGutter; n: TLineNumbers; begin g := ActiveEditor.Gutter; n := ActiveEditor.LineNumbers; %1 end")
                      .arg(QString::fromUtf8(c.body)));
        EXPECT_TRUE(out.startsWith(QString::fromUtf8(c.result))) << c.body << ": " << out.toStdString();
    }
    // An unknown cursor number is only a number: the gutter shows the default cursor.
    MemoScript s(kGutterText);
    // The first write is accepted and the second ends the script. Here the whole message is
    // compared, with the refused value and the property's name.
    EXPECT_EQ(s.Run(QStringLiteral("ActiveEditor.Gutter.Cursor := 4464; ActiveEditor.Gutter.Cursor := 70000;")),
              QStringLiteral("!EPropertyError: Invalid value '70000' for property Cursor"));
    // The number accepted before the failed write is still in place.
    EXPECT_EQ(s.Core().Gutter()->Cursor(), 4464);
}

TEST(MemoUnitGutter, LineNumbersDrawnAsScriptsRead)
{
    // NumberingStart and NumberingEnd count lines from 1, while GetNumberString takes an index
    // from 0. With 3 and 10, index 2 is the third line and gets the first number, 1; index 9 is
    // the tenth line and gets 8; indexes 1 and 10 fall outside and give an empty string. With both
    // at -1 the limits are off, and index 0 shows FirstLineNumber, now 0.
    MemoScript s(kGutterText);
    EXPECT_EQ(s.Run(QStringLiteral(
                  "var n: TLineNumbers; begin n := ActiveEditor.LineNumbers; WriteLn(n.GetNumberString(0), ',', "
                  "n.GetNumberString(11)); n.NumberingStart := 3; n.NumberingEnd := 10; WriteLn('[', n.GetNumberString(1), '][', "
                  "n.GetNumberString(2), '][', n.GetNumberString(9), '][', n.GetNumberString(10), ']'); n.FirstLineNumber := 0; "
                  "n.NumberingStart := -1; n.NumberingEnd := -1; WriteLn(n.GetNumberString(0)); n.Font.Size := 14; "
                  "WriteLn(n.Owner = ActiveEditor, ' ', ActiveEditor.Gutter.Owner = ActiveEditor) end")),
              QStringLiteral("1,12\n[][1][8][]\n0\nTrue True\n"));
    // The size was set on the object that n.Font handed out, without writing Font itself, and it
    // reached the control's own font.
    EXPECT_EQ(s.Core().LineNumbers()->Font()->Size(), 14);
}

TEST(MemoUnitGutter, WritesLinkOrCopy)
{
    // h, the pen and the font are each freed before the last read of what was written from them,
    // so a property that held on to the script's object would show here. g.Bands = h.Bands is
    // False because the values match but the objects are two.
    MemoScript s(kGutterText);
    // Copied: the script keeps and frees its own; the gutter keeps its values.
    EXPECT_EQ(s.Run(QStringLiteral(
                  "var g, h: TGutter; f: TFont; p: TPen; n: TLineNumbers; begin g := ActiveEditor.Gutter; "
                  "h := TGutter.Create(nil); h.Bands.Add.Width := 17; h.Bands.Add.Width := 5; h.Objects.Add.Hint := 'x'; "
                  "g.Bands := h.Bands; g.Objects := h.Objects; WriteLn(g.Bands[0].Width, ' ', "
                  "g.Bands = h.Bands, ' ', g.Objects[0].Hint); h.Free; WriteLn(g.Bands[1].Width); "
                  "p := TPen.Create; p.Width := 3; g.CollapsePen := p; p.Free; WriteLn(g.CollapsePen.Width); "
                  "n := TLineNumbers.Create(nil); f := TFont.Create; f.Size := 21; n.Font := f; f.Free; WriteLn(n.Font.Size); "
                  "g.Bands[0] := g.Bands[1]; WriteLn(g.Bands[0].Width); n.Free end")),
              QStringLiteral("17 False x\n5\n3\n21\n5\n"));
    // The two bands are those copied from h; writing band 1 into band 0 changed a width and added
    // nothing.
    EXPECT_EQ(s.Core().Gutter()->Bands()->Count(), 2);
    // Linked properties differ from copied ones: Images and PopupMenu accept nil and then read as
    // nil. For the others the exception depends on the property, as nil raises EConvertError for
    // Bands, CollapsePen and Font but EInvalidCast for ExpandButtons.
    const struct {
        const char* body;
        const char* result;
    } cases[] = {
        // The owned objects are copied into: nil is nothing to copy.
        {"g.Bands := nil", "!EConvertError"},
        {"g.Objects := g.Bands", "!EInvalidCast"},
        {"g.CollapsePen := nil", "!EConvertError"},
        {"g.ExpandButtons := nil", "!EInvalidCast"},
        {"ActiveEditor.LineNumbers.Font := nil", "!EConvertError"},
        {"g.Images := nil; g.PopupMenu := nil; WriteLn(g.Images = nil, g.PopupMenu = nil)", "TrueTrue\n"},
        {"g.Objects.Add.ImageList := ActiveEditor", "!EInvalidCast"},
    };
    for (const auto& c : cases) {
        MemoScript t(kGutterText);
        const QString out = t.Run(QStringLiteral("var g: TGutter; begin g := ActiveEditor.Gutter; %1 end").arg(QString::fromUtf8(c.body)));
        EXPECT_TRUE(out.startsWith(QString::fromUtf8(c.result))) << c.body << ": " << out.toStdString();
    }
}

TEST(MemoUnitGutter, LinkedMenusAreDroppedWhenFreed)
{
    MemoScript s(kGutterText);
    // The menu belongs to the test, which deletes it between the two scripts; wrapping it with
    // Owner::Program below leaves it out of the script's ownership.
    auto* menu = new TMenuItem;
    s.Interp = s.NewInterpreter();
    auto base = s.Interp->OnGetValue;
    // The handler keeps a reference to the menu variable, which dangles after the delete below, so
    // the second script must not name Menu. base is copied because the other names still go
    // through it.
    s.Interp->OnGetValue = [&, base](const QString& name, PascalArgs& args, PascalValue& value, bool& done) {
        if (name.compare(u"Menu", Qt::CaseInsensitive) == 0) {
            value = InitProgramScriptAdapter().WrapObject(menu, PascalObject::Owner::Program);
            done = true;
            return;
        }
        base(name, args, value, done);
    };
    // o is in no collection, and the menu written to it is not kept: its PopupMenu reads nil,
    // which is the third True.
    EXPECT_EQ(s.Run(QStringLiteral("var o: TCustomGutterObject; begin ActiveEditor.Gutter.PopupMenu := Menu; "
                                   "ActiveEditor.Gutter.Objects.Add.PopupMenu := Menu; o := TCustomGutterObject.CreateObj(1, 0); "
                                   "o.PopupMenu := Menu; WriteLn(ActiveEditor.Gutter.PopupMenu = Menu, "
                                   "ActiveEditor.Gutter.Objects[0].PopupMenu = Menu, o.PopupMenu = nil); o.Free end")),
              QStringLiteral("TrueTrueTrue\n"));
    // This delete alone must clear the links in the gutter and in its object, since nothing writes
    // nil to them before the next script reads them.
    delete menu;
    EXPECT_EQ(s.Run(QStringLiteral("WriteLn(ActiveEditor.Gutter.PopupMenu = nil, ActiveEditor.Gutter.Objects[0].PopupMenu = nil);")),
              QStringLiteral("TrueTrue\n"));
}

TEST(MemoUnitGutter, GuttersMadeForAnEditorOutliveIt)
{
    MemoScript s(kGutterText);
    // Once the output is exactly 'made' the control is deleted, between making the three objects
    // and using them. If the condition holds again, Memo is already null and the delete does
    // nothing.
    s.OnStatement = [&](PascalStatementEvent&) {
        if (s.Output == u"made\n")
            delete s.Memo.data();
    };
    // The gutter and the line numbers were made with the editor as owner, yet Owner reads nil once
    // it is gone. Their properties can still be written and read back, as can those of the line
    // state display. In style 1 index 4, the fifth line, gives '-' instead of its number.
    EXPECT_EQ(s.Run(QStringLiteral(
                  "var g: TGutter; n: TLineNumbers; d: TLineStateDisplay; begin g := TGutter.Create(ActiveEditor); "
                  "n := TLineNumbers.Create(ActiveEditor); d := TLineStateDisplay.Create(ActiveEditor); WriteLn('made'); "
                  "WriteLn(g.Owner = nil, n.Owner = nil); g.Visible := False; g.Width := 40; g.Bands.Add.Width := 3; "
                  "n.NumberingStyle := 1; n.AutoSize := True; n.Visible := False; d.NewColor := 255; d.Band := 1; "
                  "WriteLn(g.Width, ' ', n.GetNumberString(4), ' ', d.NewColor, ' ', g.BandAt(1)); g.Free; n.Free; d.Free end")),
              QStringLiteral("made\nTrueTrue\n40 - 255 0\n"));
    // Shows that the hook did delete the control, so the script ended without it.
    EXPECT_TRUE(s.Memo.isNull());
}

TEST(MemoUnitGutter, LineStateColours)
{
    // e is made without an editor and takes the band and colours from Assign. NewColor is not
    // written on either display, so 32768 is a starting value and not one set by the script.
    MemoScript s(kGutterText);
    EXPECT_EQ(s.Run(QStringLiteral(
                  "var d, e: TLineStateDisplay; begin d := ActiveEditor.LineStateDisplay; d.Band := 0; d.ModifiedColor := 65280; "
                  "d.SavedColor := 12; d.UnchangedColor := 13; e := TLineStateDisplay.Create(nil); e.Assign(d); "
                  "WriteLn(e.Band, ' ', e.ModifiedColor, ' ', e.SavedColor, ' ', e.UnchangedColor, ' ', e.NewColor); e.Free end")),
              QStringLiteral("0 65280 12 13 32768\n"));
}

}  // namespace

namespace {

// The script the editor picture runs: a band of its own, an image with a hint on line 5,
// numbering in the every-tenth style and a user range folded.
TEST(MemoUnitGutter, PictureScriptRuns)
{
    QFile file(QStringLiteral(TALDRIX_MEMO_TEST_DATA "/memo-gutter.pas"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    MemoScript s;
    s.Interp = s.NewInterpreter();
    s.Interp->SetSource(QString::fromUtf8(file.readAll()));
    // The interpreter is run directly and not through the Run of MemoScript, which hands
    // exceptions back as text; here one would reach EXPECT_NO_THROW. The source has to be set
    // first.
    EXPECT_NO_THROW(s.Interp->Run());
    EXPECT_TRUE(s.Output.startsWith(u"Band=")) << s.Output.toStdString();
    TSyntMemoCore& core = s.Core();
    // This has to be an ASSERT, because the lines below use Items(0) and must not run on an empty
    // list.
    ASSERT_EQ(core.Gutter()->Objects()->Count(), 1);
    EXPECT_EQ(core.Gutter()->Objects()->Items(0)->Line().Value(), 4);
    EXPECT_EQ(core.Gutter()->Objects()->Items(0)->Hint(), QStringLiteral("Suma zaczyna się od zera"));
    EXPECT_EQ(core.LineNumbers()->NumberingStyle(), lsBDS);
    EXPECT_EQ(core.Collapsed()->Count(), 1);
    // Index 8 is the ninth line. It must lie below the first line of the fold, as that one stays
    // visible.
    EXPECT_FALSE(core.Collapsed()->IsLineVisible(TextLine(8)));
}

}  // namespace
