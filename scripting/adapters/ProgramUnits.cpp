#include "scripting/adapters/ProgramUnits.h"

#include "scripting/ScriptUnits.h"

TScriptAdapter& InitProgramScriptAdapter()
{
    // In unit order; the editor control's unit takes its place between these when it is
    // added.
    return InitScriptAdapter({
        RegisterLumConfigUnit,
        RegisterOknoUnit,
        RegisterRegistryUnit,
        RegisterDateUtilsUnit,
        RegisterShellApiUnit,
    });
}
