// Reads arbitrary bytes as a multi-replace set file and runs its groups (see
// MultiReplaceSetCheck.h).

#include "editing/fuzz/MultiReplaceSetCheck.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString fault =
        MultiReplaceSetCheck::Check(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (!fault.isEmpty()) {
        std::fprintf(stderr, "%s\n", fault.toUtf8().constData());
        std::abort();
    }
    return 0;
}
