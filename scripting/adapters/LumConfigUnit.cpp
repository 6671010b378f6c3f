// Unit LumConfig: scripts read and write settings as text and may open a store file of their
// own. The program's store (host name Config) is only watched: once the program drops it, a
// script's use raises instead of reaching a freed store, and a script cannot free it.

#include "scripting/ScriptAdapter.h"
#include "scripting/ScriptObject.h"
#include "scripting/pascal/PascalErrors.h"
#include "scripting/adapters/ProgramUnits.h"
#include "storage/database/LumConfig.h"
#include "storage/database/LumDatabase.h"

namespace {

namespace T = ScriptType;

TLumConfig& Store(TScriptArgs& a)
{
    TLumConfig* store = a.PlainSelf<TLumConfig>();
    if (!store)
        PascalRaise(u"EAccessViolation", QStringLiteral("The settings store is nil"));
    return *store;
}

}  // namespace

void RegisterLumConfigUnit(TScriptAdapter& a)
{
    const QString u = QStringLiteral("LumConfig");
    const QString c = QStringLiteral("TLumConfig");
    a.AddUnit(u);
    a.AddPlainClass<TLumConfig>(u, c, QStringLiteral("TObject"));
    // No database unit exists: the database is handed out under the root class, for the host
    // routines that take one, and dies with its store.
    a.AddGet(c, QStringLiteral("LumDB"),
             [](PascalValue& r, TScriptArgs& a) {
                 TLumDatabase* db = Store(a).LumDB();
                 std::shared_ptr<void> keeper = a.Obj ? a.Obj->PlainKeeper() : nullptr;
                 if (!db || !keeper) {
                     r = PascalValue::Nil();
                     return;
                 }
                 std::shared_ptr<void> part(keeper, db);
                 r = PascalValue::Object(std::make_shared<TScriptObject>(
                     a.Adapter.Class(u"tobject"), &typeid(TLumDatabase), db, nullptr, std::weak_ptr<void>(part),
                     PascalObject::Owner::Program));
             },
             0, {}, T::Object);
    a.AddGet(c, QStringLiteral("SetValue"),
             [](PascalValue&, TScriptArgs& a) { Store(a).SetValue(a.Str(0), a.Str(1), a.Str(2)); }, 3,
             {T::String, T::String, T::String}, T::Any);
    a.AddGet(c, QStringLiteral("GetValue"),
             [](PascalValue& r, TScriptArgs& a) { r = PascalValue::String(Store(a).GetValue(a.Str(0), a.Str(1), a.Str(2))); },
             3, {T::String, T::String, T::String}, T::String);
    a.AddGet(c, QStringLiteral("Create"),
             [](PascalValue& r, TScriptArgs& a) {
                 r = a.Adapter.WrapPlain(std::make_shared<TLumConfig>(a.Str(0), true), QStringLiteral("TLumConfig"),
                                         PascalObject::Owner::Script);
             },
             1, {T::String}, T::Object);
}
