#include "scripting/adapters/ProgramUnits.h"

#include "scripting/ScriptUnits.h"

TScriptAdapter& InitProgramScriptAdapter()
{
    // In unit order; the editor control and the dates units take their places between
    // these as they are added.
    return InitScriptAdapter({
        RegisterLumConfigUnit,
        RegisterOknoUnit,
        RegisterRegistryUnit,

        RegisterShellApiUnit,
    });
}
