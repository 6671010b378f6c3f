/*
 * Builds the single adapter in a fixed registration sequence and freezes it, with a once-flag
 * making the first caller do the filling.
 */
#include "scripting/ScriptUnits.h"

#include "scripting/ScriptAdapter.h"
#include "scripting/units/StandardUnits.h"

#include <mutex>

void RegisterScriptUnits(TScriptAdapter& a, std::initializer_list<TScriptUnitRegistrar> programUnits)
{
    RegisterSystemUnit(a);
    RegisterSysUtilsUnit(a);
    RegisterClassesUnit(a);
    RegisterWindowsUnit(a);
    RegisterGraphicsUnit(a);
    RegisterControlUnits(a);
    RegisterDialogsUnit(a);
    RegisterMenuAndGridUnits(a);
    for (TScriptUnitRegistrar unit : programUnits)
        unit(a);
    RegisterUnsupportedUnits(a);
    a.Freeze();
}

namespace {

TScriptAdapter& Instance()
{
    // Lives until the process ends: interpreters on any thread may still hold its classes.
    static TScriptAdapter* adapter = new TScriptAdapter;
    return *adapter;
}

std::once_flag g_once;

}  // namespace

TScriptAdapter& InitScriptAdapter(std::initializer_list<TScriptUnitRegistrar> programUnits)
{
    // Callers arriving meanwhile wait; an exception leaves the flag unset, so the next call would
    // fill again.
    std::call_once(g_once, [&] { RegisterScriptUnits(Instance(), programUnits); });
    return Instance();
}

// Called before InitScriptAdapter, this settles the adapter without program units for good.
TScriptAdapter& GlobalScriptAdapter() { return InitScriptAdapter({}); }
