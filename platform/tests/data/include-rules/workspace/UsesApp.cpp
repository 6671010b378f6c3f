// include-rules: refused
#include "app/Glowny.h"
