#include "engine/ecStrUtils.h"
