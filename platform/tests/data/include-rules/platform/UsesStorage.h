// include-rules: refused
#include "storage/database/LumConfig.h"
