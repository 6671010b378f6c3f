#include "engine/ecStrUtils_chars.h"
#include "engine/ecZRegExpr_p.h"
