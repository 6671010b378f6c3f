// Reads arbitrary text (UTF-8) as a marker's text form. Malformed text may raise only the
// list-index and conversion errors; text that reads writes back as text that reads into
// the same marker.

#include "editor/ecMarker.h"
#include "platform/Exception.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    TMarker m;
    try {
        m.SetAsString(text);
    } catch (const EListError&) {
        return 0;
    } catch (const EConvertError&) {
        return 0;
    }
    TMarker back;
    back.SetAsString(m.AsString());
    if (back.AsString() != m.AsString()) {
        std::fprintf(stderr, "%s\n%s\n", qPrintable(m.AsString()), qPrintable(back.AsString()));
        std::abort();
    }
    return 0;
}
