/*
 * Passes the program's own unit registration functions, in their fixed order, to the shared
 * initialiser and returns its adapter.
 */
#include "scripting/adapters/ProgramUnits.h"

#include "scripting/ScriptUnits.h"

TScriptAdapter& InitProgramScriptAdapter()
{
    // In unit order.
    return InitScriptAdapter({
        RegisterLumConfigUnit,
        RegisterSyntMemoUnit,
        RegisterOknoUnit,
        RegisterRegistryUnit,
        RegisterDateUtilsUnit,
        RegisterShellApiUnit,
    });
}
