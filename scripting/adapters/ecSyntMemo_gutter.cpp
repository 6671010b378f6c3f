// Unit ecSyntMemo: the gutter — its objects, bands, line numbers and line-state marks. An
// image list or menu given to the gutter is linked and dropped when freed; fonts, pens,
// bands, objects and button pictures are copied, so the script keeps what it passed. A
// gutter or numbering made for an editor refers to it weakly and may outlive it.

#include "editor/ecBookmarks.h"
#include "editor/ecGutter.h"
#include "editor/ecGutterLineNumbers.h"
#include "editor/ecGutterObjects.h"
#include "editor/ecSyntMemo.h"
#include "editor/ecSyntMemoCore.h"
#include "platform/Canvas.h"
#include "platform/Font.h"
#include "platform/Pen.h"
#include "scripting/adapters/ecSyntMemo_rows.h"
#include "scripting/units/GraphicsShells.h"

namespace SyntMemoScript {

namespace {

namespace T = ScriptType;

const QString kObject = QStringLiteral("TCustomGutterObject");
const QString kObjects = QStringLiteral("TGutterObjects");
const QString kNumbers = QStringLiteral("TLineNumbers");
const QString kBand = QStringLiteral("TGutterBand");
const QString kBands = QStringLiteral("TGutterBands");
const QString kGutter = QStringLiteral("TGutter");
const QString kLineState = QStringLiteral("TLineStateDisplay");

// Wraps an object the script must not free, such as an item of a collection or the font of a
// numbering; its lifetime stays with whatever holds it on the C++ side.
PascalValue Program(TScriptArgs& a, QObject* o) { return a.Adapter.WrapObject(o, PascalObject::Owner::Program); }

TSyntMemoCore* CoreArg(TScriptArgs& a)
{
    // The final true lets nil through, and the ternary turns it into a null core, so Create(nil)
    // makes a gutter, numbering or line-state display that has no editor.
    auto* memo = ValueAs<TCustomSyntaxMemo>(a.Values[0], "TCustomSyntaxMemo", true);
    return memo ? memo->Core() : nullptr;
}

// The editor control a companion belongs to; nil once it is gone.
PascalValue OwnerMemo(TScriptArgs& a, TSyntMemoCore* core)
{
    // Scripts deal with the control and not with its core, so the core's parent is looked up.
    // qobject_cast gives null for a null parent and for a parent of another class, so neither
    // reaches the script as a wrong object.
    return Program(a, core ? qobject_cast<TCustomSyntaxMemo*>(core->parent()) : nullptr);
}

// A collection item made into a collection is of the collection's own item class (a list
// reads its items as that class); other collections are refused.
TCustomGutterObject* NewGutterObject(TCollection* collection)
{
    // Create(nil) gives a bare TCustomGutterObject. The casts below also accept classes derived
    // from the two collections, and each item is created only inside the branch that matched, so a
    // refusal has nothing to free.
    if (!collection)
        return new TCustomGutterObject;
    if (qobject_cast<TGutterObjects*>(collection))
        return new TGutterObject;
    if (qobject_cast<TBookmarks*>(collection))
        return new TBookmark;
    // No return follows, so this path relies on WrongClass throwing. Support for another
    // collection class needs its own branch above this line.
    WrongClass(QString::fromLatin1(collection->metaObject()->className()), "TGutterObjects");
}

// Joins a new item to its collection before wrapping it, then picks the owner from the same
// pointer. With Create(bands) the collection holds the item and the script gets a Program value;
// with Create(nil) the script's value owns it. Reporting Script for an item inside a collection
// would give it two owners.
template <class Item>
PascalValue MadeInto(TScriptArgs& a, Item* item, TCollection* collection)
{
    item->SetCollection(collection);
    return a.Adapter.WrapObject(item, collection ? PascalObject::Owner::Program : PascalObject::Owner::Script);
}

void RegisterObjects(TScriptAdapter& a)
{
    a.AddClass(kUnit, &TCustomGutterObject::staticMetaObject, kObject);
    a.AddGet(kObject, QStringLiteral("CreateObj"),
             [](PascalValue& r, TScriptArgs& a) {
                 // The image index is declared T::Any, so it is converted from the raw value,
                 // while the line, declared T::Integer, goes through Int. A value that does not
                 // convert fails here, before the object exists.
                 const int image = IntValue(a.Values[1]);
                 // CreateObj returns a smart pointer; release() gives up its hold, so that the
                 // script's value is the sole owner.
                 r = a.Adapter.WrapObject(TCustomGutterObject::CreateObj(TextLine(Int(a, 0)), image).release(),
                                          PascalObject::Owner::Script);
             },
             2, {T::Integer, T::Any}, T::Object);
    a.AddGet(kObject, QStringLiteral("Create"),
             [](PascalValue& r, TScriptArgs& a) {
                 TCollection* collection = ValueAs<TCollection>(a.Values[0], "TCollection", true);
                 // This one pointer decides both the item's class in NewGutterObject and its owner
                 // in MadeInto.
                 r = MadeInto(a, NewGutterObject(collection), collection);
             },
             1, {T::Object}, T::Object);
    SM_ASSIGN(kObject, TCustomGutterObject);
    SM_INT(kObject, TCustomGutterObject, ImageIndex);
    SM_GET(kObject, TCustomGutterObject, "ImageList", T::Object, Program(a, o.ImageList()));
    // Nil is allowed here and for PopupMenu, since the object only refers to its image list and
    // menu and can do without either.
    SM_SET(kObject, TCustomGutterObject, "ImageList", o.SetImageList(ValueAs<TImageList>(v, "TCustomImageList", true)));
    SM_STR(kObject, TCustomGutterObject, Hint);
    SM_INT(kObject, TCustomGutterObject, Margin);
    SM_INT(kObject, TCustomGutterObject, Band);
    SM_GET(kObject, TCustomGutterObject, "PopupMenu", T::Object, Program(a, o.PopupMenu()));
    // On the C++ side a popup menu is held as a TMenuItem; TPopupMenu is the class name given for
    // the script's side.
    SM_SET(kObject, TCustomGutterObject, "PopupMenu", o.SetPopupMenu(ValueAs<TMenuItem>(v, "TPopupMenu", true)));
    SM_COLOR(kObject, TCustomGutterObject, ForeColor);
    SM_COLOR(kObject, TCustomGutterObject, BgColor);
    SM_BOOL(kObject, TCustomGutterObject, SelInvertColors);
    SM_INT(kObject, TCustomGutterObject, Tag);
    SM_STR(kObject, TCustomGutterObject, Name);
    SM_CURSOR(kObject, TCustomGutterObject, Cursor);

    a.AddClass(kUnit, &TGutterObject::staticMetaObject, QStringLiteral("TGutterObject"));

    a.AddClass(kUnit, &TGutterObjects::staticMetaObject, kObjects);
    // Add makes the item inside the collection, so its value is a Program one from the start,
    // unlike the result of Create(nil).
    a.AddGet(kObjects, QStringLiteral("Add"), [](PascalValue& r, TScriptArgs& a) { r = Program(a, SelfOf<TGutterObjects>(a).Add()); },
             0, {}, T::Object);
    const TScriptGetter get = [](PascalValue& r, TScriptArgs& a) {
        r = Program(a, SelfOf<TGutterObjects>(a).Items(IntValue(a.Values[0])));
    };
    // Copies into the collection's own item: the collection keeps its object.
    const TScriptSetter set = [](const PascalValue& v, TScriptArgs& a) {
        TGutterObjects& objects = SelfOf<TGutterObjects>(a);
        const int i = IntValue(a.Values[0]);
        // The false refuses nil, as there would be nothing to copy from. The index is converted
        // first, so an index that is no number fails before the value is looked at.
        objects.SetItems(i, ValueAs<TGutterObject>(v, "TGutterObject", false));
    };
    // The four rows share two lambdas, so Items and the nameless indexed form cannot drift apart.
    a.AddIGet(kObjects, QStringLiteral("Items"), get, 1, {T::Any}, T::Object);
    a.AddIDGet(kObjects, get, 1, {T::Any}, T::Object);
    a.AddISet(kObjects, QStringLiteral("Items"), set, 1, {T::Any}, T::Any);
    a.AddIDSet(kObjects, set, 1, {T::Any}, T::Any);
}

void RegisterNumbers(TScriptAdapter& a)
{
    a.AddClass(kUnit, &TLineNumbers::staticMetaObject, kNumbers);
    a.AddGet(kNumbers, QStringLiteral("Create"),
             [](PascalValue& r, TScriptArgs& a) {
                 // The numbering is the script's to free even when an editor is given: the
                 // argument names the editor it refers to, not an owner.
                 r = a.Adapter.WrapObject(new TLineNumbers(CoreArg(a)), PascalObject::Owner::Script);
             },
             1, {T::Any}, T::Object);
    SM_ASSIGN(kNumbers, TLineNumbers);
    a.AddGet(kNumbers, QStringLiteral("GetNumberString"),
             [](PascalValue& r, TScriptArgs& a) { r = PascalValue::String(SelfOf<TLineNumbers>(a).GetNumberString(Int(a, 0))); },
             1, {T::Integer}, T::String);
    SM_GET(kNumbers, TLineNumbers, "Owner", T::Object, OwnerMemo(a, o.Owner()));
    SM_BOOL(kNumbers, TLineNumbers, Visible);
    SM_COLOR(kNumbers, TLineNumbers, UnderColor);
    SM_INT(kNumbers, TLineNumbers, Margin);
    SM_GET(kNumbers, TLineNumbers, "Alignment", T::Integer, PascalValue::Integer(int(o.Alignment())));
    // Enum properties travel as integers. Ordinal gets the number together with the limit 2 and
    // the type's name before the cast, since a bare C++ cast would not check that the number
    // belongs to the enum. If the enum grows, this limit has to grow with it.
    SM_SET(kNumbers, TLineNumbers, "Alignment", o.SetAlignment(TAlignment(Ordinal(v.ToInt64(), 2, "TAlignment"))));
    SM_GET(kNumbers, TLineNumbers, "VertAlignment", T::Integer, PascalValue::Integer(int(o.VertAlignment())));
    SM_SET(kNumbers, TLineNumbers, "VertAlignment",
           o.SetVertAlignment(TVertAlignment(Ordinal(v.ToInt64(), 2, "TVertAlignment"))));
    SM_GET(kNumbers, TLineNumbers, "Font", T::Object, Program(a, o.Font()));
    // The font is copied from, so nil is refused, in contrast to the image list and menu setters,
    // where nil has a meaning.
    SM_SET(kNumbers, TLineNumbers, "Font", o.SetFont(ValueAs<TFont>(v, "TFont", false)));
    SM_INT(kNumbers, TLineNumbers, Band);
    SM_INT(kNumbers, TLineNumbers, FirstLineNumber);
    SM_INT(kNumbers, TLineNumbers, NumberingStart);
    SM_INT(kNumbers, TLineNumbers, NumberingEnd);
    SM_GET(kNumbers, TLineNumbers, "NumberingStyle", T::Integer, PascalValue::Integer(int(o.NumberingStyle())));
    // Handled as Alignment is, with the limit 6 for this enum.
    SM_SET(kNumbers, TLineNumbers, "NumberingStyle",
           o.SetNumberingStyle(TLineNumberingStyle(Ordinal(v.ToInt64(), 6, "TLineNumberingStyle"))));
    SM_BOOL(kNumbers, TLineNumbers, AutoSize);
}

void RegisterBands(TScriptAdapter& a)
{
    a.AddClass(kUnit, &TGutterBand::staticMetaObject, kBand);
    a.AddGet(kBand, QStringLiteral("Create"),
             [](PascalValue& r, TScriptArgs& a) {
                 TCollection* collection = ValueAs<TCollection>(a.Values[0], "TCollection", true);
                 // The class is checked before the band is created, so a refusal leaves no unowned
                 // TGutterBand behind. Nil skips the check and gives a band that belongs to the
                 // script.
                 if (collection && !qobject_cast<TGutterBands*>(collection))
                     WrongClass(QString::fromLatin1(collection->metaObject()->className()), "TGutterBands");
                 r = MadeInto(a, new TGutterBand, collection);
             },
             1, {T::Object}, T::Object);
    SM_ASSIGN(kBand, TGutterBand);
    SM_INT(kBand, TGutterBand, Width);
    SM_COLOR(kBand, TGutterBand, Color);
    SM_COLOR(kBand, TGutterBand, LeftBound);
    SM_COLOR(kBand, TGutterBand, RightBound);
    SM_BOOL(kBand, TGutterBand, Gradient);
    SM_COLOR(kBand, TGutterBand, GradientRight);
    SM_CURSOR(kBand, TGutterBand, Cursor);
    SM_BOOL(kBand, TGutterBand, MouseMoveCaret);

    a.AddClass(kUnit, &TGutterBands::staticMetaObject, kBands);
    a.AddGet(kBands, QStringLiteral("Add"), [](PascalValue& r, TScriptArgs& a) { r = Program(a, SelfOf<TGutterBands>(a).Add()); }, 0,
             {}, T::Object);
    const TScriptGetter get = [](PascalValue& r, TScriptArgs& a) {
        r = Program(a, SelfOf<TGutterBands>(a).Items(IntValue(a.Values[0])));
    };
    const TScriptSetter set = [](const PascalValue& v, TScriptArgs& a) {
        TGutterBands& bands = SelfOf<TGutterBands>(a);
        const int i = IntValue(a.Values[0]);
        // Assigning b to Items[1] copies b into the band already at index 1. The script's b stays
        // a separate object, and changing it later does not alter the collection.
        bands.SetItems(i, ValueAs<TGutterBand>(v, "TGutterBand", false));
    };
    a.AddIGet(kBands, QStringLiteral("Items"), get, 1, {T::Any}, T::Object);
    a.AddIDGet(kBands, get, 1, {T::Any}, T::Object);
    a.AddISet(kBands, QStringLiteral("Items"), set, 1, {T::Any}, T::Any);
    a.AddIDSet(kBands, set, 1, {T::Any}, T::Any);
}

void RegisterGutterRows(TScriptAdapter& a)
{
    a.AddClass(kUnit, &TGutter::staticMetaObject, kGutter);
    // As with the numbering, the result is a Script value with or without an editor. A script that
    // makes a gutter this way has its own object, not the one an editor may already have.
    a.AddGet(kGutter, QStringLiteral("Create"),
             [](PascalValue& r, TScriptArgs& a) { r = a.Adapter.WrapObject(new TGutter(CoreArg(a)), PascalObject::Owner::Script); },
             1, {T::Any}, T::Object);
    SM_ASSIGN(kGutter, TGutter);
    a.AddGet(kGutter, QStringLiteral("BandAt"),
             [](PascalValue& r, TScriptArgs& a) { r = PascalValue::Integer(SelfOf<TGutter>(a).BandAt(Int(a, 0))); }, 1,
             {T::Integer}, T::Integer);
    a.AddGet(kGutter, QStringLiteral("MouseMoveCaretAt"),
             [](PascalValue& r, TScriptArgs& a) { r = PascalValue::Boolean(SelfOf<TGutter>(a).MouseMoveCaretAt(Int(a, 0))); }, 1,
             {T::Integer}, T::Boolean);
    SM_GET(kGutter, TGutter, "Owner", T::Object, OwnerMemo(a, o.Owner()));
    SM_BOOL(kGutter, TGutter, Visible);
    SM_INT(kGutter, TGutter, Width);
    SM_COLOR(kGutter, TGutter, Color);
    SM_GET(kGutter, TGutter, "Images", T::Object, Program(a, o.Images()));
    SM_SET(kGutter, TGutter, "Images", o.SetImages(ValueAs<TImageList>(v, "TCustomImageList", true)));
    SM_GET(kGutter, TGutter, "ExpandButtons", T::Object, ImageAsScriptBitmap(a, o.ExpandButtons()));
    // Image() is called on the result at once, so the false that refuses nil is what keeps this
    // call from a null pointer. The getter goes the other way and makes a script bitmap from the
    // gutter's image.
    SM_SET(kGutter, TGutter, "ExpandButtons", o.SetExpandButtons(ValueAs<TBitmap>(v, "TBitmap", false)->Image()));
    // Reading Bands gives the gutter's own collection, so calling Add on it changes the gutter
    // directly. Assigning Bands copies from the given collection instead, and the script keeps
    // that one. Objects works the same way.
    SM_GET(kGutter, TGutter, "Bands", T::Object, Program(a, o.Bands()));
    SM_SET(kGutter, TGutter, "Bands", o.SetBands(ValueAs<TGutterBands>(v, "TGutterBands", false)));
    SM_GET(kGutter, TGutter, "Objects", T::Object, Program(a, o.Objects()));
    SM_SET(kGutter, TGutter, "Objects", o.SetObjects(ValueAs<TGutterObjects>(v, "TGutterObjects", false)));
    SM_INT(kGutter, TGutter, ExpBtnBand);
    SM_BOOL(kGutter, TGutter, ShowSeparator);
    SM_GET(kGutter, TGutter, "CollapsePen", T::Object, Program(a, o.CollapsePen()));
    SM_SET(kGutter, TGutter, "CollapsePen", o.SetCollapsePen(ValueAs<TPen>(v, "TPen", false)));
    SM_BOOL(kGutter, TGutter, ShowCollapseLine);
    SM_BOOL(kGutter, TGutter, DoubleBufered);
    SM_GET(kGutter, TGutter, "PopupMenu", T::Object, Program(a, o.PopupMenu()));
    SM_SET(kGutter, TGutter, "PopupMenu", o.SetPopupMenu(ValueAs<TMenuItem>(v, "TPopupMenu", true)));
    SM_COLOR(kGutter, TGutter, SeparatorColor);
    SM_BOOL(kGutter, TGutter, AutoSize);
    SM_CURSOR(kGutter, TGutter, Cursor);
    SM_BOOL(kGutter, TGutter, MouseMoveCaret);
    SM_INT(kGutter, TGutter, LineBreakObj);
}

}  // namespace

// RegisterGutter does not call this, so a caller that wants the whole gutter must call both. The
// classes registered here include TGutterObjects, which the gutter's Objects property hands out.
void RegisterGutterObjects(TScriptAdapter& a) { RegisterObjects(a); }

void RegisterGutter(TScriptAdapter& a)
{
    RegisterNumbers(a);
    RegisterBands(a);
    RegisterGutterRows(a);
}

void RegisterLineState(TScriptAdapter& a)
{
    a.AddClass(kUnit, &TLineStateDisplay::staticMetaObject, kLineState);
    a.AddGet(kLineState, QStringLiteral("Create"),
             [](PascalValue& r, TScriptArgs& a) {
                 // CoreArg allows nil here too, and the display is the script's to free whether or
                 // not an editor was named. No Owner row is added for it, unlike for TGutter and
                 // TLineNumbers.
                 r = a.Adapter.WrapObject(new TLineStateDisplay(CoreArg(a)), PascalObject::Owner::Script);
             },
             1, {T::Any}, T::Object);
    SM_ASSIGN(kLineState, TLineStateDisplay);
    SM_INT(kLineState, TLineStateDisplay, Band);
    SM_COLOR(kLineState, TLineStateDisplay, UnchangedColor);
    SM_COLOR(kLineState, TLineStateDisplay, ModifiedColor);
    SM_COLOR(kLineState, TLineStateDisplay, NewColor);
    SM_COLOR(kLineState, TLineStateDisplay, SavedColor);
}

}  // namespace SyntMemoScript
