// include-rules: refused
#include "engine/ecSyntAnal.h"
