// Any text through the selecting around the caret. The first byte chooses the kind, the
// next two the caret (it may lie outside the text); the rest is UTF-8 text. Checked on
// every input: a range found is not empty and lies inside the text.

#include "document/select/SelectAround.h"

#include <QString>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3)
        return 0;
    const auto kind = SelectAroundKind(2 + data[0] % 4);
    const int caret = int(data[1] | (data[2] << 8)) - 8;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data + 3), qsizetype(size - 3));
    if (const auto range = SelectAround(text, caret, kind)) {
        if (range->start < 0 || range->length <= 0 || range->start + range->length > text.size())
            std::abort();
    }
    return 0;
}
