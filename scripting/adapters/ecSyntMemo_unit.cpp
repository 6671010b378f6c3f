// Unit ecSyntMemo: the editor control as scripts reach it. The companions the control hands
// out come first, then TCustomSyntaxMemo with its entries by topic, and last TSyntaxMemo,
// the class of every document editor, which the ancestor's entries serve. No event of the
// control is registered: a script cannot hang a handler on the editor.

#include "editor/ecMarker.h"
#include "editor/ecSyntMemo.h"
#include "engine/ecLists.h"
#include "engine/ecMemoStrings.h"
#include "engine/ecSyntAnal_analysis.h"
#include "platform/Exception.h"
#include "scripting/adapters/ProgramUnits.h"
#include "scripting/adapters/ecSyntMemo_companions.h"
#include "scripting/adapters/ecSyntMemo_support.h"

namespace SyntMemoScript {

namespace {

namespace T = ScriptType;

TSyntMemoStrings* Strings(TScriptArgs& a) { return a.PlainSelf<TSyntMemoStrings>(); }

// The line itself is read in place: a loop over the lines copies nothing but each line.
void Line(PascalValue& r, TScriptArgs& a)
{
    TSyntMemoStrings* lines = Strings(a);
    const qint64 i = a.Int(0);
    if (i < 0 || i >= lines->Count())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(i));
    r = PascalValue::String(lines->Get(int(i)));
}

}  // namespace

void RegisterStrings(TScriptAdapter& a)
{
    a.AddPlainClass<TSyntMemoStrings>(kUnit, kStrings, QStringLiteral("TObject"));
    a.AddGet(kStrings, QStringLiteral("Count"), [](PascalValue& r, TScriptArgs& a) { r = PascalValue::Integer(Strings(a)->Count()); },
             0, {}, T::Integer);
    a.AddIGet(kStrings, QStringLiteral("Strings"), Line, 1, {T::Integer}, T::String);
    a.AddIDGet(kStrings, Line, 1, {T::Integer}, T::String);
}

}  // namespace SyntMemoScript

void RegisterSyntMemoUnit(TScriptAdapter& a)
{
    using namespace SyntMemoScript;
    a.AddUnit(kUnit);
    // Companions the control hands out, in the unit's order; their own entries come with
    // their classes.
    RegisterFolding(a);
    RegisterGutterObjects(a);
    RegisterTabsAndMarks(a);
    RegisterGutter(a);
    RegisterHints(a);
    RegisterUserRanges(a);
    RegisterAnimationAndStyles(a);
    RegisterLineInfo(a);
    RegisterLineState(a);
    RegisterSyncEditing(a);
    RegisterBackGround(a);
    RegisterStateStorage(a);
    RegisterSelAttributes(a);
    RegisterRulerMarginsCaret(a);
    a.AddPlainClass<TRangeList>(kUnit, kRangeList, QStringLiteral("TObject"));
    // What a sync edit hands out for one of its ranges; scripts only hold and compare it.
    a.AddPlainClass<TRange>(kUnit, kRange, QStringLiteral("TObject"));
    // The document's analysis as SyntObj hands it out; scripts only hold and compare it.
    a.AddPlainClass<TClientSyntAnalyzer>(kUnit, kAnalysis, QStringLiteral("TObject"));
    RegisterStrings(a);

    a.AddClass(kUnit, &TCustomSyntaxMemo::staticMetaObject, kMemo);
    RegisterCreateAndText(a);
    RegisterCaret(a);
    RegisterSelection(a);
    RegisterWords(a);
    RegisterCommands(a);
    RegisterLineTools(a);
    RegisterFilesAndMarks(a);
    RegisterPainting(a);
    RegisterScrolling(a);
    RegisterFoldingEntries(a);
    RegisterAnalysisAndStyles(a);
    RegisterAttachedObjects(a);
    RegisterSettings(a);
    RegisterClients(a);

    a.AddClass(kUnit, &TSyntaxMemo::staticMetaObject, QStringLiteral("TSyntaxMemo"));
}
