// include-rules: refused
#include "app/MainWindowServices.h"
