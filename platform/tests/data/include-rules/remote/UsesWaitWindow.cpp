// include-rules: refused
#include "workspace/TfCzekac.h"
