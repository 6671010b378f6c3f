// include-rules: refused
#include "editing/actions/ecActionsBase.h"
