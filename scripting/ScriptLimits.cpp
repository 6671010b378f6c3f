/*
 * Overlays the interpreter's default limits with those stored values that are zero or more.
 */
#include "scripting/ScriptLimits.h"

#include "platform/Registry.h"

PascalLimits ProgramScriptLimits(const Registry& Store)
{
    PascalLimits limits;
    const qint32 steps = Store.ReadInteger(kScriptsRegistryKey, QStringLiteral("MaxSteps"), -1);
    if (steps >= 0)
        limits.MaxSteps = steps;
    const qint32 megabytes = Store.ReadInteger(kScriptsRegistryKey, QStringLiteral("MaxMemoryMB"), -1);
    // Widened before the shift: 4096 MB becomes 4,294,967,296 bytes, past 32 bits.
    if (megabytes >= 0)
        limits.MaxMemoryBytes = qint64(megabytes) << 20;
    return limits;
}
