// Loads arbitrary bytes through the coding detection into a text store, with the shipped
// character sets. The detection must leave the stream where the text starts and a coding
// and code page the store can decode; bytes it takes for UTF-8 without a mark must be
// UTF-8 that decodes and encodes back to themselves.

#include "document/encoding/CharacterSets.h"
#include "document/encoding/EncodingDetection.h"
#include "document/encoding/Utf8Check.h"
#include "platform/CodePages.h"
#include "platform/Stream.h"

#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

const TCharsetList& Charsets()
{
    static const TCharsetList list = [] {
        TCharsetList l;
        l.WczytajKodowaniaZnakow(QStringLiteral(TALDRIX_FUZZ_CHARSET_FOLDER));
        return l;
    }();
    return list;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    if (bytes.isEmpty())
        return 0;
    // The first byte chooses the lock, the rest is the file.
    const bool locked = (quint8(bytes[0]) & 1) != 0;
    const QByteArray file = bytes.mid(1);

    TSyntMemoStrings probe;
    probe.CodePage = 4242;
    TMemoryStream stream(file);
    TTextCoding coding = tcAnsi;
    DetectEncoding(Charsets(), locked, &probe, stream, coding);
    const qint64 mark = file.startsWith("\xEF\xBB\xBF") ? 3
                        : (file.startsWith("\xFF\xFE") || file.startsWith("\xFE\xFF")) ? 2
                                                                                          : 0;
    if (stream.Position() != mark)
        Fail("the stream was not left where the text starts");
    if ((mark == 0) != probe.SkipSignature)
        Fail("SkipSignature does not follow the mark");
    if (probe.CodePage != 4242 && (locked || probe.CodePage == CP_UTF8 || !IsKnownCodePage(probe.CodePage)))
        Fail("the code page was changed under the lock or to one no converter reads byte-wise");
    if (mark == 0 && coding == tcUTF8) {
        bool lossy = false;
        const QString text = Utf8ToUnicode(file, &lossy);
        if (lossy || UnicodeToUtf8(text) != file)
            Fail("bytes taken for UTF-8 do not read back as themselves");
    }

    // The whole load, as a document does it.
    TSyntMemoStrings store;
    InstallDetectEncoding(store, [locked](TSyntMemoStrings* sender, TStream& s, TTextCoding& c) {
        DetectEncoding(Charsets(), locked, sender, s, c);
    });
    TMemoryStream in(file);
    store.LoadFromStream(in);
    return 0;
}
