// Reads arbitrary bytes as a formatting stream over a text of 200 characters. A stream the
// reader refuses raises EReadError and changes nothing; one it takes leaves sorted,
// non-empty ranges inside the text with a dense style table, and saves as a stream that
// loads back into the same bytes.

#include "editor/ecEmbObj.h"
#include "engine/ecMemoStrings.h"
#include "platform/Exception.h"
#include "platform/Stream.h"

#include <cstdio>
#include <cstdlib>

namespace {

void Check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "%s\n", what);
        std::abort();
    }
}

QByteArray Saved(const TecEmbeddedObjects& src)
{
    TMemoryStream out;
    src.SaveFormatting(out);
    out.Seek(0);
    return out.Read(out.Size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TecEmbeddedObjects src;
    src.Lines()->SetText(QString(200, u'x'));
    const QByteArray empty = Saved(src);
    TMemoryStream in;
    in.Write(reinterpret_cast<const char*>(data), qint64(size));
    in.Seek(0);
    try {
        src.LoadFormatting(in);
    } catch (const EReadError&) {
        Check(Saved(src) == empty, "a refused stream changed the formatting");
        return 0;
    }
    int prevEnd = 0;
    std::vector<bool> used(size_t(src.StyleCount()), false);
    for (int i = 0; i < src.RangeCount(); ++i) {
        const TFormatRange* r = src.Ranges(i);
        Check(r->StartPos() >= prevEnd && r->StartPos() < r->EndPos() && r->EndPos() <= 200, "bad range");
        Check(r->StyleIdx() >= 0 && r->StyleIdx() < src.StyleCount(), "bad style index");
        used[size_t(r->StyleIdx())] = true;
        prevEnd = r->EndPos();
    }
    for (bool u : used)
        Check(u, "unused style");
    const QByteArray saved = Saved(src);
    TecEmbeddedObjects back;
    back.Lines()->SetText(QString(200, u'x'));
    TMemoryStream again;
    again.Write(saved);
    again.Seek(0);
    back.LoadFormatting(again);
    Check(Saved(back) == saved, "a saved stream did not load back the same");
    return 0;
}
