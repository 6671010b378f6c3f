#include "engine/ecZRegExpr.h"
