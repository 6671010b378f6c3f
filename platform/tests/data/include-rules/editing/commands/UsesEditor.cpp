// include-rules: refused
#include "editing/commands/KeyMapping.h"
#include "editor/ecSyntMemo.h"
