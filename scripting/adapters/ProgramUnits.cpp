#include "scripting/adapters/ProgramUnits.h"

#include "scripting/ScriptUnits.h"

TScriptAdapter& InitProgramScriptAdapter()
{
    // In unit order; the editor control, registry, dates and shell units take their places
    // between and after these as they are added.
    return InitScriptAdapter({
        RegisterLumConfigUnit,
        RegisterOknoUnit,
        RegisterDateUtilsUnit,
    });
}
