// Running editor commands: the entry points every key stroke, menu item and script goes
// through.

#include "editor/ecSyntMemoCore.h"

void TSyntMemoCore::ExecCommand(int Command, void* Data)
{
    if (!IsCommandEnabled(Command, Data))
        return;
}

bool TSyntMemoCore::IsCommandEnabled(int Command, void* Data)
{
    (void)Command;
    (void)Data;
    return false;
}
