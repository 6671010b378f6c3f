// Unit ecSyntMemo: the editor's add-on base class and its folded ranges. A fold the script
// makes is its own until it adds it to a list; from then on the list frees it, and the
// script's value only watches it.

#include "editor/ecCollapsedRanges.h"
#include "editor/ecSyntMemoPlugin.h"
#include "scripting/adapters/ecSyntMemo_rows.h"

namespace SyntMemoScript {

namespace {

namespace T = ScriptType;

// The unnamed namespace keeps this kRange apart from the constant of the same name that stands for
// TUserRange elsewhere. The lambdas below capture nothing, yet can use it when a script calls
// them, because namespace-scope constants outlive the registration.
const QString kRange = QStringLiteral("TCollapsedRange");
const QString kRanges = QStringLiteral("TCollapsedRanges");

}  // namespace

void RegisterFolding(TScriptAdapter& a)
{
    a.AddClass(kUnit, &TSyntMemoPlugin::staticMetaObject, QStringLiteral("TSyntMemoPlugin"));

    // A plain class is registered by C++ type, script name and parent name, where the QObject
    // classes here pass their staticMetaObject. Add therefore asks for its pointer by typeid.
    a.AddPlainClass<TCollapsedRange>(kUnit, kRange, QStringLiteral("TObject"));
    a.AddGet(kRange, QStringLiteral("Create"),
             [](PascalValue& r, TScriptArgs& a) {
                 // Lines and offsets are wrapped in separate types to keep them from being mixed
                 // up. Create(5, 40, 90, 3) hands over TextLine(5), TextPos(40), TextPos(90) and
                 // the bare number 3.
                 auto* range = new TCollapsedRange(TextLine(Int(a, 0)), TextPos(Int(a, 1)), TextPos(Int(a, 2)), Int(a, 3));
                 r = a.Adapter.WrapPlain(MakeScriptPlain(range), kRange, PascalObject::Owner::Script);
             },
             4, {T::Integer, T::Integer, T::Integer, T::Integer}, T::Object);
    SM_READ_INT(kRange, TCollapsedRange, StartPos, o.StartPos().Value());
    SM_READ_INT(kRange, TCollapsedRange, EndPos, o.EndPos().Value());
    SM_READ_INT(kRange, TCollapsedRange, Line, o.Line().Value());
    SM_READ_INT(kRange, TCollapsedRange, LineCount, o.LineCount());
    SM_GET(kRange, TCollapsedRange, "ColText", T::String, PascalValue::String(o.ColText()));
    SM_GET(kRange, TCollapsedRange, "IsUser", T::Boolean, PascalValue::Boolean(o.IsUser()));

    a.AddClass(kUnit, &TCollapsedRanges::staticMetaObject, kRanges);
    a.AddGet(kRanges, QStringLiteral("Create"),
             [](PascalValue& r, TScriptArgs& a) { r = a.Adapter.WrapObject(new TCollapsedRanges, PascalObject::Owner::Script); }, 0,
             {}, T::Object);
    a.AddGet(kRanges, QStringLiteral("Clear"), [](PascalValue&, TScriptArgs& a) { SelfOf<TCollapsedRanges>(a).Clear(); }, 0, {},
             T::Any);
    // The list takes the fold: the script hands it over, so neither frees it twice, and a
    // fold some list already holds cannot join another.
    a.AddGet(kRanges, QStringLiteral("Add"),
             [](PascalValue&, TScriptArgs& a) {
                 TCollapsedRanges& list = SelfOf<TCollapsedRanges>(a);
                 TScriptObject& given = PlainValue(a.Values[0], "TCollapsedRange", u"tcollapsedrange");
                 auto* range = static_cast<TCollapsedRange*>(given.PlainPtr(typeid(TCollapsedRange)));
                 // Ownership moves before the list sees the fold. If the hand-over throws,
                 // list.Add is not reached and the list is unchanged; the other order could leave
                 // a fold that the list holds and the script still owns.
                 given.HandToProgram(range->Life().Get());
                 list.Add(range);
             },
             1, {T::Any}, T::Any);
    a.AddGet(kRanges, QStringLiteral("Delete"), [](PascalValue&, TScriptArgs& a) { SelfOf<TCollapsedRanges>(a).Delete(Int(a, 0)); },
             1, {T::Integer}, T::Any);
    a.AddGet(kRanges, QStringLiteral("GetCollapsed"),
             [](PascalValue& r, TScriptArgs& a) {
                 // GetCollapsed looks a fold up by line, while Ranges below takes an index in the
                 // list. Both answer through WrapLiving, since the list keeps the fold and may
                 // free it in Clear or Delete while the script still holds the value.
                 r = WrapLiving(a, SelfOf<TCollapsedRanges>(a).GetCollapsed(TextLine(Int(a, 0))), kRange);
             },
             1, {T::Integer}, T::Object);
    a.AddGet(kRanges, QStringLiteral("GetCollapsedIndex"),
             [](PascalValue& r, TScriptArgs& a) {
                 r = PascalValue::Integer(SelfOf<TCollapsedRanges>(a).GetCollapsedIndex(TextLine(Int(a, 0))));
             },
             1, {T::Integer}, T::Integer);
    a.AddGet(kRanges, QStringLiteral("IsLineVisible"),
             [](PascalValue& r, TScriptArgs& a) {
                 r = PascalValue::Boolean(SelfOf<TCollapsedRanges>(a).IsLineVisible(TextLine(Int(a, 0))));
             },
             1, {T::Integer}, T::Boolean);
    SM_READ_INT(kRanges, TCollapsedRanges, Count, o.Count());
    const TScriptGetter item = [](PascalValue& r, TScriptArgs& a) {
        r = WrapLiving(a, SelfOf<TCollapsedRanges>(a).Ranges(IntValue(a.Values[0])), kRange);
    };
    // One getter serves both rows, so access by the name Ranges and the nameless indexed form give
    // the same fold.
    a.AddIGet(kRanges, QStringLiteral("Ranges"), item, 1, {T::Any}, T::Object);
    a.AddIDGet(kRanges, item, 1, {T::Any}, T::Object);
}

}  // namespace SyntMemoScript
