// Compiles random text with units; nothing may crash, hang or escape as anything but a
// compile error in the checker's form.

#include "scripting/pascal/fuzz/PascalCompileInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    PascalCompileOneInput(data, size);
    return 0;
}
