// Unit ecSyntMemo: the layout of one line and a saved editor state. A line layout the
// editor keeps is watched through its own token, so a script holding one after the line was
// laid out again or removed gets an error, not freed memory.

#include "editor/ecBookmarks.h"
#include "editor/ecCollapsedRanges.h"
#include "editor/ecLineInfo.h"
#include "editor/ecMarker.h"
#include "editor/ecMemoStateStorage.h"
#include "editor/ecUserRanges.h"
#include "platform/Exception.h"
#include "scripting/adapters/ecSyntMemo_rows.h"
#include "scripting/units/ClassesList.h"

#include <climits>

namespace SyntMemoScript {

namespace {

namespace T = ScriptType;

// Gives scripts two classes: the layout of one line, with its sub-line heights, widths and word
// breaks, and a storage for an editor's caret, selection, scroll position, bookmarks, folds, user
// ranges and markers. Line layouts are registered as plain objects and the storage through its
// meta-object, but the rows of both reach their object through SelfOf. Indexes into a layout are
// either checked against its sub-lines or clamped to the int range, depending on the row. Objects
// written to the storage are copied into it, so it goes on owning its parts and the script goes on
// owning what it gave.
const QString kLineInfo = QStringLiteral("TLineInfo");
const QString kStorage = QStringLiteral("TecMemoStateStorage");

// Shared by the hand-written rows; the macro rows call SelfOf themselves, so both report a bad
// object in the same way.
TLineInfo& Info(TScriptArgs& a) { return SelfOf<TLineInfo>(a); }

// Sizes exist for the line's sub-lines only: an index past them would lengthen the lists
// to whatever a script asks for.
int SubLineIndex(const TLineInfo& info, const PascalValue& index)
{
    const qint64 i = index.ToInt64();
    if (i < 0 || i >= info.LineCount())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(i));
    return int(i);
}

int ReadIndex(const PascalValue& index)
{
    // Saturates instead of wrapping: 4294967297 becomes 2147483647, where a plain cast would give
    // 1 and quietly name a real entry. Nothing is refused here, so the layout's own method decides
    // what an index outside the line means.
    return int(std::clamp<qint64>(index.ToInt64(), INT_MIN, INT_MAX));
}

void RegisterLineInfoRows(TScriptAdapter& a)
{
    a.AddPlainClass<TLineInfo>(kUnit, kLineInfo, QStringLiteral("TObject"));
    a.AddGet(kLineInfo, QStringLiteral("Create"),
             [](PascalValue& r, TScriptArgs& a) {
                 // A layout made here is the script's to free, in contrast to one that the editor
                 // keeps and merely lends out.
                 r = a.Adapter.WrapPlain(MakeScriptPlain(new TLineInfo), kLineInfo, PascalObject::Owner::Script);
             },
             0, {}, T::Object);
    a.AddGet(kLineInfo, QStringLiteral("AddWordBreak"), [](PascalValue&, TScriptArgs& a) { Info(a).AddWordBreak(LinePos(Int(a, 0))); },
             1, {T::Integer}, T::Any);
    a.AddGet(kLineInfo, QStringLiteral("SubLineForPos"),
             [](PascalValue& r, TScriptArgs& a) { r = PascalValue::Integer(Info(a).SubLineForPos(LinePos(Int(a, 0)))); }, 1,
             {T::Integer}, T::Integer);
    a.AddGet(kLineInfo, QStringLiteral("Clear"), [](PascalValue&, TScriptArgs& a) { Info(a).Clear(); }, 0, {}, T::Any);
    // Height, LineCount and Width have read rows only; scripts change a layout through the indexed
    // entries, AddWordBreak, Clear and Hidden.
    SM_READ_INT(kLineInfo, TLineInfo, Height, o.Height());
    SM_READ_INT(kLineInfo, TLineInfo, LineCount, o.LineCount());
    a.AddIGet(kLineInfo, QStringLiteral("Heights"),
              [](PascalValue& r, TScriptArgs& a) { r = PascalValue::Integer(Info(a).GetHeights(ReadIndex(a.Values[0]))); }, 1,
              {T::Any}, T::Integer);
    a.AddISet(kLineInfo, QStringLiteral("Heights"),
              [](const PascalValue& v, TScriptArgs& a) {
                  TLineInfo& info = Info(a);
                  // The index is checked before the value is converted, so a bad index is the
                  // error reported when both are wrong, and SetHeights never sees an index past
                  // the sub-lines.
                  const int i = SubLineIndex(info, a.Values[0]);
                  info.SetHeights(i, IntValue(v));
              },
              1, {T::Any}, T::Any);
    a.AddIGet(kLineInfo, QStringLiteral("Widths"),
              [](PascalValue& r, TScriptArgs& a) { r = PascalValue::Integer(Info(a).GetWidths(ReadIndex(a.Values[0]))); }, 1,
              {T::Any}, T::Integer);
    a.AddISet(kLineInfo, QStringLiteral("Widths"),
              [](const PascalValue& v, TScriptArgs& a) {
                  TLineInfo& info = Info(a);
                  // Same bound as for Heights: one width belongs to one sub-line.
                  const int i = SubLineIndex(info, a.Values[0]);
                  info.SetWidths(i, IntValue(v));
              },
              1, {T::Any}, T::Any);
    a.AddIGet(kLineInfo, QStringLiteral("WordBreaks"),
              [](PascalValue& r, TScriptArgs& a) {
                  // A word break is a LinePos, not a bare integer, so it is unwrapped for the
                  // script here and wrapped again in the write below.
                  r = PascalValue::Integer(Info(a).GetWordBreak(ReadIndex(a.Values[0])).Value());
              },
              1, {T::Any}, T::Integer);
    a.AddISet(kLineInfo, QStringLiteral("WordBreaks"),
              [](const PascalValue& v, TScriptArgs& a) {
                  TLineInfo& info = Info(a);
                  info.SetWordBreak(ReadIndex(a.Values[0]), LinePos(IntValue(v)));
              },
              1, {T::Any}, T::Any);
    SM_BOOL(kLineInfo, TLineInfo, Hidden);
    SM_READ_INT(kLineInfo, TLineInfo, Width, o.Width());
}

// The storage is a QObject, so SelfOf takes its QObject branch and a nil storage raises
// EAccessViolation.
TecMemoStateStorage& Storage(TScriptArgs& a) { return SelfOf<TecMemoStateStorage>(a); }

// The storage keeps its own bookmarks, folds, user ranges and markers: a write copies the
// script's object into them and the script keeps what it passed, so nothing is freed twice
// and nothing replaced is left behind.
template <class C, C* (TecMemoStateStorage::*Own)() const>
void CopyInto(const PascalValue& v, TScriptArgs& a, const char* needed)
{
    TecMemoStateStorage& storage = Storage(a);
    C* given = ValueAs<C>(v, needed, false);
    // The getter is a template argument, so one body serves bookmarks, folds and user ranges, and
    // the target is always the part this storage holds now.
    C* own = (storage.*Own)();
    // A script may write back what it just read, as in S.Bookmarks := S.Bookmarks, and then both
    // pointers are the same. Copying is skipped because an Assign that clears its target first
    // would lose the contents.
    if (given != own)
        own->Assign(given);
}

void RegisterStorageRows(TScriptAdapter& a)
{
    a.AddClass(kUnit, &TecMemoStateStorage::staticMetaObject, kStorage);
    a.AddGet(kStorage, QStringLiteral("Create"),
             [](PascalValue& r, TScriptArgs& a) {
                 // Nil is allowed and creates a storage without an owner component.
                 TComponent* owner = ValueAs<TComponent>(a.Values[0], "TComponent", true);
                 r = a.Adapter.WrapObject(new TecMemoStateStorage(owner), PascalObject::Owner::Script);
             },
             1, {T::Object}, T::Object);
    SM_ASSIGN(kStorage, TecMemoStateStorage);
    // Wrapped as the program's because the storage keeps its bookmarks; the script only borrows
    // them and must not free them.
    SM_GET(kStorage, TecMemoStateStorage, "Bookmarks", T::Object,
           a.Adapter.WrapObject(o.Bookmarks(), PascalObject::Owner::Program));
    a.AddSet(kStorage, QStringLiteral("Bookmarks"),
             [](const PascalValue& v, TScriptArgs& a) {
                 CopyInto<TBookmarks, &TecMemoStateStorage::Bookmarks>(v, a, "TBookmarks");
             },
             0, {}, T::Any);
    SM_GET(kStorage, TecMemoStateStorage, "CaretPos", T::Record, MakePoint(a, o.CaretPos().X, o.CaretPos().Y));
    // CaretPos has members X and Y and takes PointValue, while ScrollPos and SelRange are points
    // with x() and y() and take PixelPointValue.
    SM_SET(kStorage, TecMemoStateStorage, "CaretPos", o.SetCaretPos(PointValue(v)));
    SM_GET(kStorage, TecMemoStateStorage, "ColRanges", T::Object,
           a.Adapter.WrapObject(o.ColRanges(), PascalObject::Owner::Program));
    a.AddSet(kStorage, QStringLiteral("ColRanges"),
             [](const PascalValue& v, TScriptArgs& a) {
                 CopyInto<TCollapsedRanges, &TecMemoStateStorage::ColRanges>(v, a, "TCollapsedRanges");
             },
             0, {}, T::Any);
    SM_BOOL(kStorage, TecMemoStateStorage, DisableFolding);
    // The markers as a fresh list the script owns, each watched; a write copies the markers
    // of the list given.
    a.AddGet(kStorage, QStringLiteral("Markers"),
             [](PascalValue& r, TScriptArgs& a) {
                 TecMemoStateStorage& storage = Storage(a);
                 auto list = std::make_shared<TScriptList>();
                 // The list is new on each read but its entries refer to the storage's own
                 // markers. Adding or removing entries leaves the storage alone until the list is
                 // written back, while changing a marker through its entry reaches the stored one.
                 for (const auto& marker : storage.Markers())
                     list->Items.push_back(WrapLiving(a, marker.get(), kMarker));
                 r = a.Adapter.WrapPlain(std::move(list), QStringLiteral("TList"), PascalObject::Owner::Script);
             },
             0, {}, T::Object);
    a.AddSet(kStorage, QStringLiteral("Markers"),
             [](const PascalValue& v, TScriptArgs& a) {
                 TecMemoStateStorage& storage = Storage(a);
                 TScriptObject& given = PlainValue(v, "TList", u"tlist");
                 // PlainValue has already raised for nil or another class, so the pointer is used
                 // without a further test.
                 const auto* list = static_cast<const TScriptList*>(given.PlainPtr(typeid(TScriptList)));
                 // All copies are made before the storage is touched. If the third of five items
                 // is nil or no marker, the exception frees the two copies made so far and the
                 // stored markers stay. It also lets a script write back a list read from this
                 // same storage, whose entries must still be alive while they are copied.
                 std::vector<std::unique_ptr<TMarker>> copies;
                 for (const PascalValue& item : list->Items) {
                     TScriptObject& marker = PlainValue(item, "TMarker", u"tmarker");
                     auto copy = std::make_unique<TMarker>();
                     copy->CopyFrom(*static_cast<TMarker*>(marker.PlainPtr(typeid(TMarker))));
                     copies.push_back(std::move(copy));
                 }
                 // Ownership of the copies moves to the storage here; the script's list and its
                 // markers are left as they were.
                 storage.SetMarkers(std::move(copies));
             },
             0, {}, T::Any);
    SM_BOOL(kStorage, TecMemoStateStorage, Modified);
    SM_BOOL(kStorage, TecMemoStateStorage, ReplaceMode);
    SM_GET(kStorage, TecMemoStateStorage, "ScrollPos", T::Record, MakePoint(a, o.ScrollPos().x(), o.ScrollPos().y()));
    SM_SET(kStorage, TecMemoStateStorage, "ScrollPos", o.SetScrollPos(PixelPointValue(v)));
    SM_GET(kStorage, TecMemoStateStorage, "SelBlock", T::Record, MakeRect(a, o.SelBlock()));
    SM_SET(kStorage, TecMemoStateStorage, "SelBlock", o.SetSelBlock(RectValue(v)));
    SM_GET(kStorage, TecMemoStateStorage, "SelMode", T::Integer, PascalValue::Integer(int(o.SelMode())));
    // The number passes through Ordinal before the cast, because the cast alone would turn any
    // integer into a selection mode.
    SM_SET(kStorage, TecMemoStateStorage, "SelMode",
           o.SetSelMode(TSyntSelectionMode(Ordinal(v.ToInt64(), 3, "TSyntSelectionMode"))));
    SM_GET(kStorage, TecMemoStateStorage, "SelRange", T::Record, MakePoint(a, o.SelRange().x(), o.SelRange().y()));
    SM_SET(kStorage, TecMemoStateStorage, "SelRange", o.SetSelRange(PixelPointValue(v)));
    SM_GET(kStorage, TecMemoStateStorage, "UserRanges", T::Object,
           a.Adapter.WrapObject(o.UserRanges(), PascalObject::Owner::Program));
    a.AddSet(kStorage, QStringLiteral("UserRanges"),
             [](const PascalValue& v, TScriptArgs& a) {
                 CopyInto<TUserRanges, &TecMemoStateStorage::UserRanges>(v, a, "TUserRanges");
             },
             0, {}, T::Any);
    SM_BOOL(kStorage, TecMemoStateStorage, WordWrap);
}

}  // namespace

// The row functions sit in the unnamed namespace, so this function and the next are what other
// units can call; neither depends on the other having run.
void RegisterLineInfo(TScriptAdapter& a) { RegisterLineInfoRows(a); }
void RegisterStateStorage(TScriptAdapter& a) { RegisterStorageRows(a); }

}  // namespace SyntMemoScript
