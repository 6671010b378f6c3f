// Unit ecSyntMemo: the column ruler, the margin lines in the text and the caret. Fonts,
// backgrounds, pens, pictures and caret shapes given to them are copied: the script keeps
// what it passed. A ruler made for an editor refers to it weakly; a caret made for one goes
// with it, since it has nothing to show itself on without the editor's window.

#include "editor/ecBackGround.h"
#include "editor/ecCaret.h"
#include "editor/ecHorzRuler.h"
#include "editor/ecSyntMemo.h"
#include "editor/ecSyntMemoCore.h"
#include "editor/ecTextMargins.h"
#include "platform/Canvas.h"
#include "platform/Exception.h"
#include "platform/Font.h"
#include "platform/PainterCanvas.h"
#include "platform/Pen.h"
#include "scripting/adapters/ecSyntMemo_companions.h"
#include "scripting/adapters/ecSyntMemo_rows.h"
#include "scripting/units/GraphicsShells.h"

#include <QPainter>
#include <climits>

namespace SyntMemoScript {

namespace {

namespace T = ScriptType;

// Gives scripts the column ruler, the margin lines, the caret shapes and the caret by adding each
// class and its entries to a script adapter. Apart from the Create entries, a row first resolves
// the object it was called on through SelfOf, then converts the argument or the result and calls
// the editor object. New objects are wrapped as the script's, except a margin created into a list,
// while parts read out of an object go through ProgramValue. The name constants are the keys that
// tie the rows to their class, so AddClass and the rows after it must use the same one.
const QString kBackGround = QStringLiteral("TecBackGround");
const QString kRuler = QStringLiteral("TecHorzRuler");
const QString kMargin = QStringLiteral("TecTextMargin");
const QString kMargins = QStringLiteral("TecTextMargins");
const QString kShape = QStringLiteral("TecCaretShape");
const QString kCaret = QStringLiteral("TecCaret");

void RegisterRuler(TScriptAdapter& a)
{
    a.AddClass(kUnit, &TecHorzRuler::staticMetaObject, kRuler);
    a.AddGet(kRuler, QStringLiteral("Create"),
             [](PascalValue& r, TScriptArgs& a) {
                 // When MemoArg yields no editor the ruler is built without a core instead of
                 // failing, unlike the caret's Create, which goes through RequiredCore.
                 TCustomSyntaxMemo* memo = MemoArg(a, 0);
                 r = a.Adapter.WrapObject(new TecHorzRuler(memo ? memo->Core() : nullptr), PascalObject::Owner::Script);
             },
             1, {T::Any}, T::Object);
    a.AddGet(kRuler, QStringLiteral("Paint"),
             [](PascalValue&, TScriptArgs& a) {
                 // Resolved in a statement of its own, so a nil ruler raises EAccessViolation
                 // before the canvas argument is looked at.
                 TecHorzRuler& ruler = SelfOf<TecHorzRuler>(a);
                 ruler.Paint(PaintingCanvas(a.Values[0]));
             },
             1, {T::Object}, T::Any);
    a.AddGet(kRuler, QStringLiteral("PaintTo"),
             [](PascalValue&, TScriptArgs& a) {
                 TecHorzRuler& ruler = SelfOf<TecHorzRuler>(a);
                 ruler.PaintTo(PaintingCanvas(a.Values[0]));
             },
             1, {T::Object}, T::Any);
    SM_ASSIGN(kRuler, TecHorzRuler);
    // Inside the row macros `a` is the call's TScriptArgs and hides the adapter `a` of this
    // function; `o` is the resolved ruler and `v` the value written.
    SM_GET(kRuler, TecHorzRuler, "Font", T::Object, ProgramValue(a, o.Font()));
    // With nil refused by ValueAs, SetFont receives a real TFont and needs no null case for
    // scripts.
    SM_SET(kRuler, TecHorzRuler, "Font", o.SetFont(ValueAs<TFont>(v, "TFont", false)));
    // A colour is read as its integer value, and a write keeps the low 32 bits as a signed number:
    // 4278190085 (hex FF000005) and -16777211 set the same colour.
    SM_COLOR(kRuler, TecHorzRuler, Color);
    SM_GET(kRuler, TecHorzRuler, "BackGround", T::Object, ProgramValue(a, o.BackGround()));
    SM_SET(kRuler, TecHorzRuler, "BackGround", o.SetBackGround(ValueAs<TecBackGround>(v, "TecBackGround", false)));
    SM_INT(kRuler, TecHorzRuler, MinorTicksLength);
    SM_INT(kRuler, TecHorzRuler, MajorTicksLength);
    SM_INT(kRuler, TecHorzRuler, MinorTicksInterval);
    SM_INT(kRuler, TecHorzRuler, MajorTicksInterval);
    SM_COLOR(kRuler, TecHorzRuler, MinorTicksColor);
    SM_COLOR(kRuler, TecHorzRuler, MajorTicksColor);
    SM_INT(kRuler, TecHorzRuler, LabelInterval);
    SM_INT(kRuler, TecHorzRuler, Height);
    SM_COLOR(kRuler, TecHorzRuler, SeparatorColor);
    SM_BOOL(kRuler, TecHorzRuler, ShowCurrentPos);
    SM_BOOL(kRuler, TecHorzRuler, Visible);
}

void RegisterMargins(TScriptAdapter& a)
{
    a.AddClass(kUnit, &TecTextMargin::staticMetaObject, kMargin);
    // Into a margin list the margin is the list's; outside any, the script's.
    a.AddGet(kMargin, QStringLiteral("Create"),
             [](PascalValue& r, TScriptArgs& a) {
                 // Nil is let through here and means a margin outside any list.
                 TCollection* collection = ValueAs<TCollection>(a.Values[0], "TCollection", true);
                 // ValueAs has only proved some TCollection, so the list class is checked as well.
                 // This comes before the margin is allocated, so a refusal leaves nothing to free.
                 if (collection && !qobject_cast<TecTextMargins*>(collection))
                     WrongClass(QString::fromLatin1(collection->metaObject()->className()), "TecTextMargins");
                 auto* margin = new TecTextMargin;
                 margin->SetCollection(collection);
                 // The owner has to follow the collection: a listed margin marked as the script's
                 // would have two owners, and an unlisted one marked as the program's would have
                 // none.
                 r = a.Adapter.WrapObject(margin, collection ? PascalObject::Owner::Program : PascalObject::Owner::Script);
             },
             1, {T::Object}, T::Object);
    SM_ASSIGN(kMargin, TecTextMargin);
    SM_BOOL(kMargin, TecTextMargin, Visible);
    SM_GET(kMargin, TecTextMargin, "Pen", T::Object, ProgramValue(a, o.Pen()));
    SM_SET(kMargin, TecTextMargin, "Pen", o.SetPen(ValueAs<TPen>(v, "TPen", false)));
    SM_STR(kMargin, TecTextMargin, Hint);
    SM_BOOL(kMargin, TecTextMargin, AllowDrag);
    SM_INT(kMargin, TecTextMargin, Position);
    SM_BOOL(kMargin, TecTextMargin, RulerMark);

    a.AddClass(kUnit, &TecTextMargins::staticMetaObject, kMargins);
    // A list of the script's own; its owner may only be a persistent object, and an editor
    // is none, so the list refers to no editor.
    a.AddGet(kMargins, QStringLiteral("Create"),
             [](PascalValue& r, TScriptArgs& a) {
                 // Called for its check alone: nil passes, an object that is no TPersistent raises
                 // EInvalidCast, and the result is dropped.
                 ValueAs<TPersistent>(a.Values[0], "TPersistent", true);
                 r = a.Adapter.WrapObject(new TecTextMargins(nullptr), PascalObject::Owner::Script);
             },
             1, {T::Object}, T::Object);
    // The new margin stays the list's; the script gets a reference through which it can set the
    // position, pen and hint.
    a.AddGet(kMargins, QStringLiteral("Add"), [](PascalValue& r, TScriptArgs& a) { r = ProgramValue(a, SelfOf<TecTextMargins>(a).Add()); },
             0, {}, T::Object);
    // One getter serves both the named Items property and the unnamed default one registered
    // below, so the two forms of access cannot drift apart.
    const TScriptGetter get = [](PascalValue& r, TScriptArgs& a) {
        r = ProgramValue(a, SelfOf<TecTextMargins>(a).Items(IntValue(a.Values[0])));
    };
    // Copies into the list's own margin: the script keeps the one it gave.
    const TScriptSetter set = [](const PascalValue& v, TScriptArgs& a) {
        TecTextMargins& margins = SelfOf<TecTextMargins>(a);
        const int i = IntValue(a.Values[0]);
        // Nil or another class raises here, before SetItems runs, so a refused write leaves the
        // list's margin as it was.
        const TecTextMargin* given = ValueAs<TecTextMargin>(v, "TecTextMargin", false);
        margins.SetItems(i, given);
    };
    a.AddIGet(kMargins, QStringLiteral("Items"), get, 1, {T::Any}, T::Object);
    a.AddIDGet(kMargins, get, 1, {T::Any}, T::Object);
    a.AddISet(kMargins, QStringLiteral("Items"), set, 1, {T::Any}, T::Any);
    a.AddIDSet(kMargins, set, 1, {T::Any}, T::Any);
    SM_BOOL(kMargins, TecTextMargins, AbsolutePos);
    SM_BOOL(kMargins, TecTextMargins, AllowDrag);
    SM_BOOL(kMargins, TecTextMargins, DragWithCtrl);
}

// A blink time is an unsigned 32-bit number: a negative integer stands for its 32 bits.
uint BlinkTimeValue(const PascalValue& v)
{
    // Taken as 64 bits so that the range test sees the number as the script gave it; narrowed
    // first, 4294967296 would turn into 0 and pass.
    const qint64 n = v.ToInt64();
    if (n < INT_MIN || n > qint64(UINT_MAX))
        throw EConvertError(QStringLiteral("%1 is out of the range of a blink time").arg(n));
    // Values from 0 to 4294967295 stay as they are and negative ones wrap: -1 gives 4294967295 and
    // -2147483648 gives 2147483648. A number such as 5000000000 was refused above.
    return uint(quint32(n));
}

void RegisterCaretShapes(TScriptAdapter& a)
{
    a.AddClass(kUnit, &TecCaretShape::staticMetaObject, kShape);
    a.AddGet(kShape, QStringLiteral("Create"),
             [](PascalValue& r, TScriptArgs& a) { r = a.Adapter.WrapObject(new TecCaretShape, PascalObject::Owner::Script); }, 0, {},
             T::Object);
    SM_ASSIGN(kShape, TecCaretShape);
    SM_INT(kShape, TecCaretShape, Width);
    SM_INT(kShape, TecCaretShape, Height);
    // The shape deals in an image, not a TBitmap, so a read converts it to a script bitmap and a
    // write hands over the Image() of the one given.
    SM_GET(kShape, TecCaretShape, "Bitmap", T::Object, ImageAsScriptBitmap(a, o.Bitmap()));
    // The result can be dereferenced at once because ValueAs raises on nil instead of returning
    // null.
    SM_SET(kShape, TecCaretShape, "Bitmap", o.SetBitmap(ValueAs<TBitmap>(v, "TBitmap", false)->Image()));
    SM_BOOL(kShape, TecCaretShape, Stretch);
    SM_COLOR(kShape, TecCaretShape, Color);
    SM_BOOL(kShape, TecCaretShape, IsGray);
    SM_BOOL(kShape, TecCaretShape, Visible);
    // Returned as Int64 because the upper half of the unsigned range does not fit a signed 32-bit
    // integer: 4294967295 reads as that number, not as -1.
    SM_GET(kShape, TecCaretShape, "BlinkTime", T::Integer, PascalValue::Integer(qint64(o.BlinkTime()), PascalIntType::Int64));
    SM_SET(kShape, TecCaretShape, "BlinkTime", o.SetBlinkTime(BlinkTimeValue(v)));

    a.AddClass(kUnit, &TecCaret::staticMetaObject, kCaret);
    a.AddGet(kCaret, QStringLiteral("Create"),
             [](PascalValue& r, TScriptArgs& a) {
                 TSyntMemoCore* core = RequiredCore(a, 0);
                 // The script owns the caret, yet GoesWithEditor ties it to the core, so it can
                 // end by the script's hand or together with the editor.
                 r = a.Adapter.WrapObject(GoesWithEditor(new TecCaret(core), core), PascalObject::Owner::Script);
             },
             1, {T::Any}, T::Object);
    SM_ASSIGN(kCaret, TecCaret);
    a.AddGet(kCaret, QStringLiteral("Show"),
             [](PascalValue&, TScriptArgs& a) {
                 TecCaret& caret = SelfOf<TecCaret>(a);
                 caret.Show(PixelPointValue(a.Values[0]));
             },
             1, {T::Any}, T::Any);
    a.AddGet(kCaret, QStringLiteral("Hide"), [](PascalValue&, TScriptArgs& a) { SelfOf<TecCaret>(a).Hide(); }, 0, {}, T::Any);
    a.AddGet(kCaret, QStringLiteral("Update"), [](PascalValue&, TScriptArgs& a) { SelfOf<TecCaret>(a).Update(); }, 0, {}, T::Any);
    // Each of the four shape properties reads out the caret's own shape, so a script that sets
    // Width on the result changes this caret. Writing the property copies a shape in instead, and
    // later changes to the given shape have no effect here.
    SM_GET(kCaret, TecCaret, "Insert", T::Object, ProgramValue(a, o.Insert()));
    SM_SET(kCaret, TecCaret, "Insert", o.SetInsert(ValueAs<TecCaretShape>(v, "TecCaretShape", false)));
    SM_GET(kCaret, TecCaret, "Overwrite", T::Object, ProgramValue(a, o.Overwrite()));
    SM_SET(kCaret, TecCaret, "Overwrite", o.SetOverwrite(ValueAs<TecCaretShape>(v, "TecCaretShape", false)));
    SM_GET(kCaret, TecCaret, "ReadOnly", T::Object, ProgramValue(a, o.ReadOnly()));
    SM_SET(kCaret, TecCaret, "ReadOnly", o.SetReadOnly(ValueAs<TecCaretShape>(v, "TecCaretShape", false)));
    SM_GET(kCaret, TecCaret, "Custom", T::Object, ProgramValue(a, o.Custom()));
    SM_SET(kCaret, TecCaret, "Custom", o.SetCustom(ValueAs<TecCaretShape>(v, "TecCaretShape", false)));
    SM_BOOL(kCaret, TecCaret, Visible);
    SM_BOOL(kCaret, TecCaret, UseCustom);
}

}  // namespace

// The fill has no entries of its own: scripts reach its style and colours by name.
void RegisterBackGround(TScriptAdapter& a) { a.AddClass(kUnit, &TecBackGround::staticMetaObject, kBackGround); }

// The background class is not among these: RegisterBackGround adds it separately, although the
// ruler's BackGround property hands out and takes objects of that class.
void RegisterRulerMarginsCaret(TScriptAdapter& a)
{
    RegisterRuler(a);
    RegisterMargins(a);
    RegisterCaretShapes(a);
}

}  // namespace SyntMemoScript
