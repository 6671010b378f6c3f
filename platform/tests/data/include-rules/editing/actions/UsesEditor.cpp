#include "editing/commands/KeyMapping.h"
#include "editor/ecSyntMemo.h"
