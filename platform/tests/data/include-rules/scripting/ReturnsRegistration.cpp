// include-rules: refused
#include "scripting/ScriptHost.h"

ScriptHost* Install(ScriptHost* Host)
{
    // The registration's own result goes back to the caller of Install.
    return RegisterScriptHost(Host);
}
