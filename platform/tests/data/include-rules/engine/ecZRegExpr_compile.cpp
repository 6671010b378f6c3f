// include-rules: refused
#include "engine/ecStrUtils.h"
