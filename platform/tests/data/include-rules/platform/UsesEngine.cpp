// include-rules: refused
#include "platform/AppServices.h"
#include "engine/ecMemoStrings.h"
