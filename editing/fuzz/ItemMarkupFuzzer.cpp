// Parses, measures and draws arbitrary bytes as one formatted list item (see
// ItemMarkupCheck.h).

#include "editing/fuzz/ItemMarkupCheck.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Items are one line of a list: a megabyte of tags says nothing more than a few
    // thousand.
    if (size > 64 * 1024)
        return 0;
    const QString fault = ItemMarkupCheck::Check(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (!fault.isEmpty()) {
        std::fprintf(stderr, "%s\n", fault.toUtf8().constData());
        std::abort();
    }
    return 0;
}
