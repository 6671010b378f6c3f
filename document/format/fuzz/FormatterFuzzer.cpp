// The code formatter on any input: the first byte picks the language and the line break,
// the rest is the text. Formatting must neither crash nor hang, and a result the check
// accepts must settle: formatting it again is accepted too.

#include "document/PlainTextEditView.h"
#include "document/format/LumFormatter.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    static const char* const languages[] = {"html", "xml", "php", "css"};
    const QString language = QString::fromLatin1(languages[data[0] & 3]);
    const QString newLine = (data[0] & 4) ? QStringLiteral("\n") : QStringLiteral("\r\n");
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));

    PlainTextEditView view;
    TLumFormatter formatter(view);
    formatter.CSS().OneLine = (data[0] & 8) != 0;
    QString once;
    if (formatter.FormatText(language, text, newLine, once) != TLumFormatter::Outcome::Changed)
        return 0;
    QString twice;
    if (formatter.FormatText(language, once, newLine, twice) == TLumFormatter::Outcome::Refused)
        std::abort();
    return 0;
}
