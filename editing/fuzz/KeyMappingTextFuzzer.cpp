// Reads arbitrary bytes as key-map texts (see KeyMappingTextCheck.h).

#include "editing/fuzz/KeyMappingTextCheck.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString fault =
        KeyMappingTextCheck::Check(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    // Aborting is what makes libFuzzer record the input as a crash; the message goes to stderr
    // first because nothing runs after abort.
    if (!fault.isEmpty()) {
        std::fprintf(stderr, "%s\n", fault.toUtf8().constData());
        std::abort();
    }
    return 0;
}
