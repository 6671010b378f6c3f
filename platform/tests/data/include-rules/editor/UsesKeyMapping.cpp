#include "editing/commands/KeyMapping.h"
