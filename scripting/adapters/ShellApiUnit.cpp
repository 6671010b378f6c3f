// Unit ShellAPI: a script opens an address or a document, or starts a program, as the
// desktop allows it (ShellExecute.h). The window handle and the show command mean nothing
// here and are only converted.

#include "scripting/ScriptAdapter.h"
#include "scripting/adapters/ProgramUnits.h"
#include "scripting/adapters/ShellExecute.h"
#include "scripting/adapters/ShellLauncher.h"

namespace {

namespace T = ScriptType;

void ShellExecuteEntry(PascalValue& r, TScriptArgs& a)
{
    a.Values[0].ToInt64();  // the window: converted, as a number must be, then unused
    const int result = ShellExecuteFile(CurrentShellLauncher(), a.Values[1].ToString(), a.Values[2].ToString(),
                                        a.Values[3].ToString(), a.Values[4].ToString());
    r = PascalValue::Integer(result, PascalIntType::UInt64);
}

}  // namespace

void RegisterShellApiUnit(TScriptAdapter& a)
{
    const QString u = QStringLiteral("ShellAPI");
    a.AddUnit(u);
    for (const char* name : {"ShellExecute", "ShellExecuteW"})
        a.AddFunction(u, QLatin1String(name), ShellExecuteEntry, 6, {T::Any, T::Any, T::Any, T::Any, T::Any, T::Integer},
                      T::Integer);
}
