/*
 * Runs the uchardet detector over a buffer and turns the charset name it answers into a code page
 * number. Feeding the data, ending it and asking for the answer must happen in that order on one
 * detector. The name is first held against the refused codings, then the alias table, then the
 * converters' own names, and the resulting number is checked once more.
 */
#include "document/encoding/CodePageGuess.h"

#include "platform/CodePages.h"

#include <uchardet/uchardet.h>

#include <memory>

namespace {

// Lets unique_ptr free the detector on every early return.
struct DetectorCloser {
    void operator()(uchardet_t d) const { uchardet_delete(d); }
};

// Names the converters' table spells otherwise, or knows by no alias of this name.
struct NameAlias {
    const char* answer;
    int codePage;
};
constexpr NameAlias kAliases[] = {
    {"MAC-CENTRALEUROPE", 10029},
    {"MAC-CYRILLIC", 10007},
    {"X-MAC-CYRILLIC", 10007},
    {"TIS-620", 874},
    {"WINDOWS-874", 874},
    {"EUC-TW", 0},  // no Windows code page holds it
};

}  // namespace

std::optional<int> CodePageOfDetectorAnswer(const QByteArray& Name)
{
    // The comparisons below are exact and written in upper case.
    const QByteArray name = Name.trimmed().toUpper();
    if (name.isEmpty() || name == "ASCII" || name == "US-ASCII" || name.startsWith("UTF-") ||
        name.startsWith("UTF") || name.startsWith("X-ISO-10646") || name.startsWith("UCS-") ||
        name.startsWith("ISO-2022") || name.startsWith("HZ"))
        return std::nullopt;
    int codePage = 0;
    bool aliased = false;
    for (const NameAlias& a : kAliases)
        if (name == a.answer) {
            codePage = a.codePage;
            aliased = true;
        }
    // An alias settles the matter even when its number is 0, so EUC-TW skips the lookup and is
    // refused by the next check.
    if (!aliased)
        codePage = CodePageOfCharsetName(name);
    if (codePage <= CP_OEMCP || codePage == CP_UTF8 || !IsKnownCodePage(codePage))
        return std::nullopt;
    return codePage;
}

std::optional<int> GuessCodePage(const QByteArray& Bytes)
{
    if (Bytes.isEmpty())
        return std::nullopt;
    std::unique_ptr<std::remove_pointer_t<uchardet_t>, DetectorCloser> detector(uchardet_new());
    if (!detector)
        return std::nullopt;
    if (uchardet_handle_data(detector.get(), Bytes.constData(), size_t(Bytes.size())) != 0)
        return std::nullopt;
    uchardet_data_end(detector.get());
    const char* answer = uchardet_get_charset(detector.get());
    if (!answer)
        return std::nullopt;
    return CodePageOfDetectorAnswer(QByteArray(answer));
}
