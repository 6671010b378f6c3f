// The caret, the column ruler and the text margins through scripts: shape limits and the
// unsigned blink time, shapes and pens copied rather than shared, the ruler drawn onto a
// script's bitmap as the editor draws it, and canvases that cannot be drawn on refused.

#include "scripting/adapters/tests/MemoScript.h"

#include "editor/ecCaret.h"
#include "editor/ecHorzRuler.h"
#include "editor/ecSyntMemoCore.h"
#include "editor/ecTextMargins.h"
#include "platform/PainterCanvas.h"
#include "scripting/units/GraphicsShells.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace {

// Runs Pascal scripts against the caret, ruler and margin objects of an offscreen editor and
// compares the text they write, and in places reads the same values back through the C++ core. An
// error ends a script and is added to its output as "!Class: message", so an exact match also
// proves that the later statements, frees included, raised nothing. The case tables match only the
// start of the output, which leaves most error messages open. Two tests delete the editor in
// mid-run from the statement hook, to pin down which companion objects fail after that and which
// go on working.
const QString kCaretText = QStringLiteral("procedure Zażółć;\nbegin\n\tWriteLn('gęślą jaźń');\nend;\n");

// Width and Height are bounded above only: 100 passes, 101 and 250 are refused, and a width of -7
// is kept. BlinkTime holds 32 unsigned bits, so -1 reads back as 2^32 - 1 = 4294967295, while 2^32
// itself is an error rather than a wrap to 0.
TEST(MemoUnitCaret, ShapeLimitsAndBlinkTime)
{
    RunMemoCases(kCaretText, QStringLiteral("var c: TecCaretShape; begin c := TecCaretShape.Create; %1; c.Free end"),
             {
                 {"WriteLn(c.Width, ' ', c.Height, ' ', c.BlinkTime, ' ', c.Visible, ' ', c.Stretch)", "-2 100 0 True True\n"},
                 {"c.Height := 100; c.Width := -7; WriteLn(c.Height, ' ', c.Width)", "100 -7\n"},
                 {"c.Height := 101", "!Exception: Caret height should be less 100%"},
                 {"try c.Height := 101 except end; WriteLn(c.Height)", "100\n"},
                 {"c.Width := 250", "!Exception: Caret width should be less 100%"},
                 {"c.BlinkTime := -1; WriteLn(c.BlinkTime)", "4294967295\n"},
                 {"c.BlinkTime := 4294967295; WriteLn(c.BlinkTime > 0)", "True\n"},
                 {"c.BlinkTime := 4294967296", "!EPropertyError"},
                 {"c.Bitmap := nil", "!EInvalidCast"},
                 {"c.Assign(nil)", "!EConvertError"},
                 {"c.Assign(ActiveEditor)", "!EInvalidCast"},
             });
    // The script frees its own bitmap before reading c.Bitmap, so 6x9 can only come from a copy
    // held by the shape. Freeing what the property returned must succeed too, or an error would
    // follow the size.
    MemoScript s(kCaretText);
    EXPECT_EQ(s.Run(QStringLiteral(
                  "var c: TecCaretShape; b: TBitmap; begin c := TecCaretShape.Create; b := TBitmap.Create; b.Width := 6; "
                  "b.Height := 9; c.Bitmap := b; b.Free; b := c.Bitmap; WriteLn(b.Width, 'x', b.Height); b.Free; c.Free end")),
              QStringLiteral("6x9\n"));
}

TEST(MemoUnitCaret, ShapesAreCopiedIntoTheCaret)
{
    MemoScript s(kCaretText);
    // c.Width drops to 10 after the assignment, yet the caret still answers 100. Custom and
    // Overwrite compare unequal because assigning one to the other copies values between two
    // separate objects.
    EXPECT_EQ(s.Run(QStringLiteral(
                  "var c: TecCaretShape; k: TecCaret; begin c := TecCaretShape.Create; c.Width := 100; c.Color := 255; "
                  "k := ActiveEditor.Caret; k.Insert := c; c.Width := 10; c.Free; WriteLn(k.Insert.Width, ' ', k.Insert.Color); "
                  "k.Custom := k.Overwrite; k.UseCustom := True; WriteLn(k.Custom = k.Overwrite, ' ', k.Custom.Width) end")),
              QStringLiteral("100 255\nFalse 100\n"));
    EXPECT_EQ(s.Core().Caret()->Insert()->Width(), 100);
    EXPECT_TRUE(s.Core().Caret()->UseCustom());
    // Nil and a wrong class raise different errors, and Show takes a point, not a number or a text
    // that looks like one. Visible still reads True after Hide, so it is a setting and not the
    // momentary state.
    RunMemoCases(kCaretText, QStringLiteral("var k: TecCaret; begin k := ActiveEditor.Caret; %1 end"),
             {
                 {"k.Insert := nil", "!EConvertError"},
                 {"k.ReadOnly := ActiveEditor.HorzRuler", "!EInvalidCast"},
                 {"k.Show(5)", "!EScriptError"},
                 {"k.Show('3,4')", "!EScriptError"},
                 {"TecCaret.Create(nil)", "!EInvalidCast"},
                 {"k := TecCaret.Create(ActiveEditor); k.Show(Point(30, 16)); k.Update; k.Hide; WriteLn(k.Visible); k.Free", "True\n"},
             });
    // A caret made for the editor shows itself in the editor's window: it goes with it.
    MemoScript t(kCaretText);
    // The hook sees "made" in the output for the first time at the statement after that WriteLn,
    // so the editor dies between the two statements. Later calls find the QPointer null, and
    // deleting null does nothing.
    t.OnStatement = [&](PascalStatementEvent&) {
        if (t.Output == u"made\n")
            delete t.Memo.data();
    };
    EXPECT_TRUE(t.Run(QStringLiteral("var k: TecCaret; begin k := TecCaret.Create(ActiveEditor); WriteLn('made'); "
                                     "k.Show(Point(1, 1)) end"))
                    .startsWith(u"made\n!EInvalidPointer"));
}

TEST(MemoUnitCaret, MarginsAtColumns)
{
    MemoScript s(kCaretText);
    // The editor starts with one margin, so Add lands at index 1 and Create(ms) joins the list at
    // index 2. Items keep their identity (ms[1] = m), but the pen is copied: it keeps width 3
    // after p.Free. A position of -5 becomes 0.
    EXPECT_EQ(s.Run(QStringLiteral(
                  "var ms: TecTextMargins; m: TecTextMargin; p: TPen; begin ms := ActiveEditor.TextMargins; m := ms.Add; "
                  "m.Position := 80; m.RulerMark := True; m.Hint := 'Granica'; p := TPen.Create; p.Width := 3; p.Color := 255; "
                  "m.Pen := p; p.Free; WriteLn(m.Position, ' ', ms[1] = m, ' ', m.Pen.Width); "
                  "m.Position := -5; WriteLn(m.Position); m := TecTextMargin.Create(ms); m.Position := 40; "
                  "WriteLn(ms.Items[2].Position, ' ', ms[2] = m) end")),
              QStringLiteral("80 True 3\n0\n40 True\n"));
    TecTextMargins* margins = s.Core().TextMargins();
    ASSERT_EQ(margins->Count(), 3);
    EXPECT_EQ(margins->Items(1)->Pen()->Width(), 3);
    EXPECT_EQ(margins->Items(2)->Position(), 40);

    // A margin that sits in a list belongs to it, so the script may not free what Add returned. A
    // list or margin created with nil is the script's own and must be freed by it.
    RunMemoCases(kCaretText, QStringLiteral("var ms: TecTextMargins; m: TecTextMargin; begin ms := ActiveEditor.TextMargins; %1 end"),
             {
                 {"WriteLn(ms[5])", "!EListError"},
                 {"ms.Items[-1] := ms[0]", "!EListError"},
                 {"ms[0] := nil", "!EInvalidCast"},
                 // Copied into the list's own margin; the given one stays the script's.
                 {"m := TecTextMargin.Create(nil); m.Position := 12; m.Hint := 'x'; ms[0] := m; m.Position := 3; "
                  "WriteLn(ms[0].Position, ' ', ms[0].Hint, ' ', ms[0] = m); m.Free",
                  "12 x False\n"},
                 {"m := TecTextMargin.Create(ActiveEditor.Gutter.Bands)", "!EInvalidCast"},
                 {"m := ms.Add; m.Free", "!EInvalidOperation"},
                 {"ms := TecTextMargins.Create(nil); ms.Add.Position := 7; WriteLn(ms[0].Position); ms.Free",
                  "7\n"},
                 {"ms := TecTextMargins.Create(ActiveEditor)", "!EInvalidCast"},
             });
}

TEST(MemoUnitCaret, RulerDrawnOntoAScriptBitmap)
{
    MemoScript s(kCaretText);
    s.Memo->show();
    // Built by hand because Run makes an interpreter only when there is none, and the handler has
    // to be wrapped before the script starts.
    s.Interp = s.NewInterpreter();
    // Taken as a copy and captured by value below: a reference to OnGetValue would lead the new
    // handler back to itself without end.
    auto base = s.Interp->OnGetValue;
    QPointer<TBitmap> shown;
    // The script's bitmap, kept for the comparison after the script ends.
    s.Interp->OnGetValue = [&, base](const QString& name, PascalArgs& args, PascalValue& value, bool& done) {
        if (name.compare(u"Keep", Qt::CaseInsensitive) == 0 && args.Count() == 1) {
            // The static_cast relies on the script passing an adapter object; qobject_cast then
            // leaves the pointer null if that object is not a bitmap.
            shown = qobject_cast<TBitmap*>(static_cast<TScriptObject*>(args.Values[0].RawObject().get())->QObj());
            done = true;
            return;
        }
        base(name, args, value, done);
    };
    EXPECT_EQ(s.Run(QStringLiteral(
                  "var r: TecHorzRuler; b: TBitmap; begin r := ActiveEditor.HorzRuler; r.Visible := True; r.LabelInterval := 5; "
                  "r.MajorTicksColor := 255; ActiveEditor.TextMargins[0].RulerMark := True; "
                  "b := TBitmap.Create; b.Width := 480; b.Height := r.Height; r.PaintTo(b.Canvas); Keep(b); WriteLn(r.Height) end")),
              QStringLiteral("17\n"));
    // Null if Keep was never reached or if the bitmap has already been destroyed; the comparison
    // below needs it alive.
    ASSERT_FALSE(shown.isNull());
    // The editor's own drawing of its ruler on an image of the same size.
    QImage own(480, 17, QImage::Format_ARGB32_Premultiplied);
    // QImage does not initialise its pixels, so without the fill the comparison would depend on
    // leftover memory wherever the ruler does not paint.
    own.fill(Qt::white);
    {
        // The inner block ends the painter before the image is read. The same ruler object draws
        // here, so the label interval, tick colour and marks set by the script apply to both
        // images.
        QPainter painter(&own);
        PainterCanvas canvas(painter);
        s.Core().HorzRuler()->PaintTo(canvas);
    }
    // QImage treats images of different formats as unequal, so both sides are brought to one
    // format first.
    const QImage drawn = shown->Image().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(drawn, own);
    // Not blank: the ticks and numbers are there.
    int dark = 0;
    // Looks along row 10 of the 17. A coloured tick counts as well: for pure red, qGray gives 255
    // * 11 / 32 = 87, below 128.
    for (int x = 0; x < drawn.width(); ++x)
        dark += qGray(drawn.pixel(x, 10)) < 128;
    EXPECT_GT(dark, 10);

    RunMemoCases(kCaretText, QStringLiteral("var r: TecHorzRuler; b: TBitmap; begin r := ActiveEditor.HorzRuler; b := TBitmap.Create; %1; b.Free end"),
             {
                 // An empty bitmap's canvas has nothing to draw on.
                 {"r.PaintTo(b.Canvas)", "!EInvalidOperation: Canvas does not allow drawing"},
                 {"r.Paint(b.Canvas)", "!EInvalidOperation"},
                 {"r.PaintTo(nil)", "!EInvalidCast"},
                 {"r.PaintTo(b)", "!EInvalidCast"},
                 {"r.Height := 30; r.Font.Size := 13; r.BackGround.FillStyle := 1; r.BackGround.GradColor := 65280; "
                  "WriteLn(r.Height, ' ', r.BackGround.FillStyle, ' ', r.BackGround.GradColor)",
                  "30 1 65280\n"},
                 {"r.BackGround := nil", "!EConvertError"},
                 {"r.BackGround.FillStyle := 6", "!EPropertyError"},
             });
    // Made for the editor, the ruler outlives it and then measures nothing.
    MemoScript t(kCaretText);
    t.OnStatement = [&](PascalStatementEvent&) {
        if (t.Output == u"made\n")
            delete t.Memo.data();
    };
    // Unlike the caret above, the ruler must finish every call without its editor, keep its height
    // of 17 and still be freed by the script.
    EXPECT_EQ(t.Run(QStringLiteral("var r: TecHorzRuler; b: TBitmap; begin r := TecHorzRuler.Create(ActiveEditor); WriteLn('made'); "
                                   "b := TBitmap.Create; b.Width := 20; b.Height := 20; r.Visible := True; r.PaintTo(b.Canvas); "
                                   "r.Paint(b.Canvas); WriteLn(r.Height, ' ', r.Visible); r.Free; b.Free end")),
              QStringLiteral("made\n17 True\n"));
}

}  // namespace
