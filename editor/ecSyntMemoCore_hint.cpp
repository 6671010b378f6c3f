// The hint that explains what lies under the resting mouse.

#include "editor/ecSyntMemoCore.h"

void TSyntMemoCore::ResetHint() {}

void TSyntMemoCore::ShowMouseHint(QPoint) {}
