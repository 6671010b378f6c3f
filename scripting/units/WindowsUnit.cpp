// Windows: the constants scripts pass to the registry, shell and message routines. Registry
// roots are 64-bit handle values, as the registry adapter expects them.

#include "scripting/ScriptAdapter.h"
#include "scripting/units/StandardUnits.h"

// Adds the unit first, then one constant for each row of two static tables. The roots have a table
// of their own because they are registered with a different integer type.
void RegisterWindowsUnit(TScriptAdapter& a)
{
    const QString u = QStringLiteral("Windows");
    a.AddUnit(u);
    struct Named {
        const char* name;
        qint64 value;
    };
    static const Named kRoots[] = {
        {"HKEY_CLASSES_ROOT", 0x80000000}, {"HKEY_CURRENT_USER", 0x80000001},  {"HKEY_LOCAL_MACHINE", 0x80000002},
        {"HKEY_USERS", 0x80000003},        {"HKEY_PERFORMANCE_DATA", 0x80000004}, {"HKEY_CURRENT_CONFIG", 0x80000005},
        {"HKEY_DYN_DATA", 0x80000006},
    };
    // The type is given explicitly because 0x80000000 is 2147483648, one above the largest signed
    // 32-bit value; held in a qint64 and tagged UInt64 it stays positive.
    for (const Named& n : kRoots)
        a.AddConst(u, QLatin1String(n.name), PascalValue::Integer(n.value, PascalIntType::UInt64));
    // Some names share a value, such as SW_SHOWNORMAL and SW_NORMAL with 1, so a value does not
    // lead back to one name. Button sets and icons use separate bits and combine: MB_YESNO with
    // MB_ICONQUESTION is 0x24.
    static const Named kInts[] = {
        {"SW_HIDE", 0},           {"SW_SHOWNORMAL", 1},     {"SW_NORMAL", 1},          {"SW_SHOWMINIMIZED", 2},
        {"SW_SHOWMAXIMIZED", 3},  {"SW_MAXIMIZE", 3},       {"SW_SHOWNOACTIVATE", 4},  {"SW_SHOW", 5},
        {"SW_MINIMIZE", 6},       {"SW_SHOWMINNOACTIVE", 7}, {"SW_SHOWNA", 8},         {"SW_RESTORE", 9},
        {"SW_SHOWDEFAULT", 10},   {"MB_OK", 0},             {"MB_OKCANCEL", 1},        {"MB_ABORTRETRYIGNORE", 2},
        {"MB_YESNOCANCEL", 3},    {"MB_YESNO", 4},          {"MB_RETRYCANCEL", 5},     {"MB_ICONHAND", 0x10},
        {"MB_ICONSTOP", 0x10},    {"MB_ICONERROR", 0x10},   {"MB_ICONQUESTION", 0x20}, {"MB_ICONEXCLAMATION", 0x30},
        {"MB_ICONWARNING", 0x30}, {"MB_ICONASTERISK", 0x40}, {"MB_ICONINFORMATION", 0x40},
    };
    for (const Named& n : kInts)
        a.AddConst(u, QLatin1String(n.name), PascalValue::Integer(n.value));
}
