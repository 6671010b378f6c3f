// Reads arbitrary bytes as the one message of a hand-over connection. A message taken
// must be a text that travels back to exactly the bytes it came in.

#include "platform/SingleInstance.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QString text;
    if (DecodeInstanceMessage(bytes, text) != InstanceMessageStatus::Complete)
        return 0;
    if (text.isEmpty() || text.toUtf8().size() > MaxInstanceMessage || EncodeInstanceMessage(text) != bytes) {
        std::fprintf(stderr, "a message taken does not travel back unchanged\n");
        std::abort();
    }
    return 0;
}
