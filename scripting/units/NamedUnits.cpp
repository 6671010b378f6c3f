// Units whose names scripts may list in `uses` although they register nothing here, and the
// two whose classes exist only as names: using one is refused rather than half done.

#include "scripting/ScriptAdapter.h"
#include "scripting/units/StandardUnits.h"

void RegisterControlUnits(TScriptAdapter& a)
{
    for (const char* name : {"Controls", "Buttons", "StdCtrls", "ComCtrls", "ExtCtrls", "Forms"})
        a.AddUnit(QLatin1String(name));
}

void RegisterMenuAndGridUnits(TScriptAdapter& a)
{
    a.AddUnit(QStringLiteral("Menus"));
    a.AddUnit(QStringLiteral("Grids"));
}

void RegisterUnsupportedUnits(TScriptAdapter& a)
{
    a.AddUnit(QStringLiteral("JvEditor"));
    a.AddUnsupportedClass(QStringLiteral("JvEditor"), QStringLiteral("TJvEditor"));
    a.AddUnit(QStringLiteral("JvInterpreterFm"));
    a.AddUnsupportedClass(QStringLiteral("JvInterpreterFm"), QStringLiteral("TJvInterpreterFm"));
}
