// Dragging the selection out of the editor.

#include "editor/ecSyntMemoCore.h"

bool TSyntMemoCore::BeginOLEDrag()
{
    return false;
}
