// Unit ecSyntMemo: user ranges, bookmarks and markers. Collections a script makes for an
// editor refer to it through a watcher, so they may outlive it; an item made into a
// collection is the collection's from the start.

#include "editor/ecBookmarks.h"
#include "editor/ecMarker.h"
#include "editor/ecUserRanges.h"
#include "platform/Canvas.h"
#include "platform/Exception.h"
#include "platform/TextStyle.h"
#include "scripting/adapters/ecSyntMemo_rows.h"
#include "editor/ecSyntMemo.h"

#include <QFile>

namespace SyntMemoScript {

namespace {

namespace T = ScriptType;

const QString kRange = QStringLiteral("TUserRange");
const QString kRanges = QStringLiteral("TUserRanges");
const QString kBookmark = QStringLiteral("TBookmark");
const QString kBookmarks = QStringLiteral("TBookmarks");

// Used for ranges and bookmarks that a collection holds: dropping the script's value must not free
// them.
PascalValue Program(TScriptArgs& a, QObject* o) { return a.Adapter.WrapObject(o, PascalObject::Owner::Program); }

// A ranges file is a text file: one with NUL bytes or that is not UTF-8 is refused before
// anything is read, rather than read as no ranges at all.
void CheckTextFile(const QString& fileName)
{
    QFile file(fileName);
    // A file that cannot be opened fails here with the system's own reason, before LoadFromFile
    // builds its temporary list.
    if (!file.open(QIODevice::ReadOnly))
        throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, file.errorString()));
    // At most the first 65536 bytes are examined, so the check reads no more from a huge file than
    // from a middling one.
    const QByteArray head = file.read(1 << 16);
    QStringDecoder utf8(QStringDecoder::Utf8);
    (void)utf8.decode(head);
    // A NUL in the head refuses the file whatever its size. A UTF-8 error counts only when the
    // head is shorter than 65536 bytes, because a full head may be cut inside a multi-byte
    // character. A 200-byte file with a stray 0xFF byte is refused, while an empty file shows
    // neither sign and passes.
    if (head.contains('\0') || (utf8.hasError() && head.size() < (1 << 16)))
        throw EReadError(QStringLiteral("\"%1\" is no user ranges file").arg(fileName));
}

void RegisterUserRange(TScriptAdapter& a)
{
    a.AddClass(kUnit, &TUserRange::staticMetaObject, kRange);
    a.AddGet(kRange, QStringLiteral("Create"),
             [](PascalValue& r, TScriptArgs& a) {
                 TCollection* collection = ValueAs<TCollection>(a.Values[0], "TCollection", true);
                 // The check comes before the range is created, so a refusal leaves nothing to
                 // free. Nil passes and gives a range that stands alone.
                 if (collection && !qobject_cast<TUserRanges*>(collection))
                     WrongClass(QString::fromLatin1(collection->metaObject()->className()), "TUserRanges");
                 auto* range = new TUserRange;
                 range->SetCollection(collection);
                 // The owner follows from the collection: a range made into one is freed by it, so
                 // the script gets a Program value, while a range made with nil belongs to the
                 // script's value.
                 r = a.Adapter.WrapObject(range, collection ? PascalObject::Owner::Program : PascalObject::Owner::Script);
             },
             1, {T::Object}, T::Object);
    SM_ASSIGN(kRange, TUserRange);
    a.AddGet(kRange, QStringLiteral("SetBounds"),
             [](PascalValue&, TScriptArgs& a) { SelfOf<TUserRange>(a).SetBounds(TextPos(Int(a, 0)), TextPos(Int(a, 1))); }, 2,
             {T::Integer, T::Integer}, T::Any);
    SM_STR(kRange, TUserRange, AsString);
    SM_INT(kRange, TUserRange, Flags);
    SM_GET(kRange, TUserRange, "StartPos", T::Integer, PascalValue::Integer(o.StartPos().Value()));
    // Offsets and lines are plain integers to the script. Assigning 12 to StartPos passes
    // TextPos(12), assigning 12 to StartLine passes TextLine(12), and the getters unwrap both with
    // Value(). A new position property needs the wrapper that fits its meaning.
    SM_SET(kRange, TUserRange, "StartPos", o.SetStartPos(TextPos(IntValue(v))));
    SM_GET(kRange, TUserRange, "EndPos", T::Integer, PascalValue::Integer(o.EndPos().Value()));
    SM_SET(kRange, TUserRange, "EndPos", o.SetEndPos(TextPos(IntValue(v))));
    SM_GET(kRange, TUserRange, "StartLine", T::Integer, PascalValue::Integer(o.StartLine().Value()));
    SM_SET(kRange, TUserRange, "StartLine", o.SetStartLine(TextLine(IntValue(v))));
    SM_GET(kRange, TUserRange, "EndLine", T::Integer, PascalValue::Integer(o.EndLine().Value()));
    SM_SET(kRange, TUserRange, "EndLine", o.SetEndLine(TextLine(IntValue(v))));
    SM_STR(kRange, TUserRange, Style);
    SM_COLOR(kRange, TUserRange, LineBreakColor);
    SM_BOOL(kRange, TUserRange, Collapsable);
    SM_BOOL(kRange, TUserRange, HighlightLines);
    SM_INT(kRange, TUserRange, Tag);
    SM_STR(kRange, TUserRange, CollapseIcon);
}

void RegisterUserRangeList(TScriptAdapter& a)
{
    a.AddClass(kUnit, &TUserRanges::staticMetaObject, kRanges);
    a.AddGet(kRanges, QStringLiteral("Create"),
             [](PascalValue& r, TScriptArgs& a) {
                 auto* memo = ValueAs<TCustomSyntaxMemo>(a.Values[0], "TCustomSyntaxMemo", true);
                 // NewUserRanges is given the control itself, not its core as the gutter's
                 // constructors are, and gets null when the script passes nil.
                 r = a.Adapter.WrapObject(NewUserRanges(memo), PascalObject::Owner::Script);
             },
             1, {T::Any}, T::Object);
    a.AddGet(kRanges, QStringLiteral("Add"), [](PascalValue& r, TScriptArgs& a) { r = Program(a, SelfOf<TUserRanges>(a).Add()); },
             0, {}, T::Object);
    a.AddGet(kRanges, QStringLiteral("GetLineState"),
             [](PascalValue& r, TScriptArgs& a) {
                 r = PascalValue::Integer(SelfOf<TUserRanges>(a).GetLineState(TextLine(Int(a, 0))));
             },
             1, {T::Integer}, T::Integer);
    a.AddGet(kRanges, QStringLiteral("GetCollapsible"),
             [](PascalValue& r, TScriptArgs& a) { r = Program(a, SelfOf<TUserRanges>(a).GetCollapsible(TextLine(Int(a, 0)))); },
             1, {T::Integer}, T::Object);
    a.AddGet(kRanges, QStringLiteral("GetLineBreak"),
             [](PascalValue& r, TScriptArgs& a) {
                 r = PascalValue::Integer(SelfOf<TUserRanges>(a).GetLineBreak(TextLine(Int(a, 0))).Value());
             },
             1, {T::Integer}, T::Integer);
    // The styles over Pos laid onto the canvas's font and colours; answers how many applied.
    a.AddGet(kRanges, QStringLiteral("ApplyStyles"),
             [](PascalValue& r, TScriptArgs& a) {
                 TUserRanges& ranges = SelfOf<TUserRanges>(a);
                 TScriptObject& given = PlainValue(a.Values[0], "TCanvas", u"tcanvas");
                 // The cast relies on the typeid asked for here, so the two type names must be
                 // changed together.
                 auto* canvas = static_cast<TCanvas*>(given.PlainPtr(typeid(TCanvas)));
                 // The canvas is read into a local style, the ranges change that style, and
                 // ApplyTo alone writes back. If ApplyStyles throws, the write-back is not
                 // reached. ApplyTo runs even when no style applied, and then puts back what was
                 // read.
                 TTextStyle style = TTextStyle::FromCanvas(*canvas);
                 const int applied = ranges.ApplyStyles(style, TextPos(Int(a, 1)));
                 style.ApplyTo(*canvas);
                 r = PascalValue::Integer(applied);
             },
             2, {T::Object, T::Integer}, T::Integer);
    a.AddGet(kRanges, QStringLiteral("RangeAtPos"),
             [](PascalValue& r, TScriptArgs& a) { r = Program(a, SelfOf<TUserRanges>(a).RangeAtPos(TextPos(Int(a, 0)))); }, 1,
             {T::Integer}, T::Object);
    a.AddGet(kRanges, QStringLiteral("RangeAtSel"),
             [](PascalValue& r, TScriptArgs& a) {
                 r = Program(a, SelfOf<TUserRanges>(a).RangeAtSel(TextPos(Int(a, 0)), Int(a, 1)));
             },
             2, {T::Integer, T::Integer}, T::Object);
    a.AddGet(kRanges, QStringLiteral("SaveToFile"), [](PascalValue&, TScriptArgs& a) { SelfOf<TUserRanges>(a).SaveToFile(a.Str(0)); },
             1, {T::String}, T::Any);
    // Read whole into a list of its own first: a file that fails half-way leaves the
    // ranges as they were.
    a.AddGet(kRanges, QStringLiteral("LoadFromFile"),
             [](PascalValue&, TScriptArgs& a) {
                 TUserRanges& ranges = SelfOf<TUserRanges>(a);
                 const QString fileName = a.Str(0);
                 CheckTextFile(fileName);
                 // Made with null, the temporary list belongs to no editor, and being on the stack
                 // it is gone on every way out. The check and the load both come before Assign,
                 // the one step that changes the script's ranges, so an exception from either
                 // leaves them alone.
                 TUserRanges loaded(nullptr);
                 loaded.LoadFromFile(fileName);
                 ranges.Assign(&loaded);
             },
             1, {T::String}, T::Any);
    // No indexed setter goes with this getter, unlike for TGutterBands, so a script changes a
    // range through the range's own properties or its Assign.
    const TScriptGetter item = [](PascalValue& r, TScriptArgs& a) {
        r = Program(a, SelfOf<TUserRanges>(a).Items(IntValue(a.Values[0])));
    };
    a.AddIGet(kRanges, QStringLiteral("Items"), item, 1, {T::Any}, T::Object);
    a.AddIDGet(kRanges, item, 1, {T::Any}, T::Object);
    SM_BOOL(kRanges, TUserRanges, Active);
}

void RegisterBookmarks(TScriptAdapter& a)
{
    // No Create row is added for a bookmark. Add makes one inside its list, and the Create of
    // TCustomGutterObject builds a TBookmark when it is handed a TBookmarks collection.
    a.AddClass(kUnit, &TBookmark::staticMetaObject, kBookmark);
    SM_ASSIGN(kBookmark, TBookmark);
    SM_INT(kBookmark, TBookmark, BmIndex);
    SM_GET(kBookmark, TBookmark, "Position", T::Integer, PascalValue::Integer(o.Position().Value()));
    SM_SET(kBookmark, TBookmark, "Position", o.SetPosition(TextPos(IntValue(v))));
    SM_BOOL(kBookmark, TBookmark, Modified);
    SM_BOOL(kBookmark, TBookmark, AllowDelete);

    a.AddClass(kUnit, &TBookmarks::staticMetaObject, kBookmarks);
    a.AddGet(kBookmarks, QStringLiteral("Create"),
             [](PascalValue& r, TScriptArgs& a) {
                 auto* memo = ValueAs<TCustomSyntaxMemo>(a.Values[0], "TCustomSyntaxMemo", true);
                 // The list is the script's to free, with or without an editor, but the bookmarks
                 // that Add and Items return are Program values, since the list holds them.
                 r = a.Adapter.WrapObject(NewBookmarks(memo), PascalObject::Owner::Script);
             },
             1, {T::Any}, T::Object);
    a.AddGet(kBookmarks, QStringLiteral("Add"), [](PascalValue& r, TScriptArgs& a) { r = Program(a, SelfOf<TBookmarks>(a).Add()); },
             0, {}, T::Object);
    const TScriptGetter item = [](PascalValue& r, TScriptArgs& a) {
        r = Program(a, SelfOf<TBookmarks>(a).Items(IntValue(a.Values[0])));
    };
    a.AddIGet(kBookmarks, QStringLiteral("Items"), item, 1, {T::Any}, T::Object);
    a.AddIDGet(kBookmarks, item, 1, {T::Any}, T::Object);
}

// Scripts read a marker and change it only as a whole, by its text or from another one.
void RegisterMarker(TScriptAdapter& a)
{
    // TMarker is registered as a plain class, so CopyFrom reaches the other marker by typeid. No
    // Create row is added here.
    a.AddPlainClass<TMarker>(kUnit, kMarker, QStringLiteral("TObject"));
    a.AddGet(kMarker, QStringLiteral("CopyFrom"),
             [](PascalValue&, TScriptArgs& a) {
                 TMarker& marker = SelfOf<TMarker>(a);
                 TScriptObject& other = PlainValue(a.Values[0], "TMarker", u"tmarker");
                 // The other marker is only read from, so no ownership moves, in contrast to
                 // adding a fold to its list.
                 marker.CopyFrom(*static_cast<TMarker*>(other.PlainPtr(typeid(TMarker))));
             },
             1, {T::Any}, T::Any);
    SM_STR(kMarker, TMarker, AsString);
    // The two positions have different C++ types, one read through x() and y(), the other through
    // the fields X and Y. MakePoint gives the script the same kind of record for both.
    SM_GET(kMarker, TMarker, "ScrollPos", T::Record, MakePoint(a, o.ScrollPos().x(), o.ScrollPos().y()));
    SM_GET(kMarker, TMarker, "CaretPos", T::Record, MakePoint(a, o.CaretPos().X, o.CaretPos().Y));
    SM_READ_INT(kMarker, TMarker, Position, o.Position().Value());
}

}  // namespace

void RegisterUserRanges(TScriptAdapter& a)
{
    // Each item class is registered before its list: TUserRange before TUserRanges here, and
    // TBookmark before TBookmarks inside RegisterBookmarks. The list rows hand out those items.
    RegisterUserRange(a);
    RegisterUserRangeList(a);
    RegisterBookmarks(a);
    RegisterMarker(a);
}

}  // namespace SyntMemoScript
