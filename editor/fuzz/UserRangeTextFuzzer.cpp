// Reads arbitrary text (UTF-8) as a user range's text form. Reading never raises, and
// the form written from what was read reads back into the same form.

#include "editor/ecUserRanges.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    TUserRanges ranges;
    TUserRange* r = ranges.Add();
    try {
        r->SetAsString(text);
    } catch (...) {
        std::fprintf(stderr, "reading a user range's text raised\n");
        std::abort();
    }
    TUserRange* back = ranges.Add();
    back->SetAsString(r->AsString());
    if (back->AsString() != r->AsString()) {
        std::fprintf(stderr, "%s\n%s\n", qPrintable(r->AsString()), qPrintable(back->AsString()));
        std::abort();
    }
    return 0;
}
