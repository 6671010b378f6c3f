/*
 * Judges a text by its control characters: a NUL anywhere settles it, otherwise their share in a
 * leading sample decides.
 */
#include "document/encoding/BinaryText.h"

#include <algorithm>

namespace {

constexpr qsizetype kSample = 65536;

bool IsTextControl(char16_t c)
{
    return c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f' || c == u'\v' || c == u'\b' || c == 0x1B;
}

}  // namespace

bool TextLooksBinary(QStringView Text)
{
    if (Text.contains(QChar(0)))
        return true;
    const QStringView sample = Text.left(kSample);
    const qsizetype controls = std::count_if(sample.begin(), sample.end(), [](QChar c) {
        const char16_t u = c.unicode();
        return (u < 0x20 && !IsTextControl(u)) || u == 0x7F;
    });
    // Of 100 characters, 10 controls still pass as text and 11 do not; empty text gives 0 > 0, so
    // false.
    return controls * 10 > sample.size();
}
