/*
 * Translates between charset numbers and their names through one table, searched from the front.
 * CharsetToString and StringToCharset are a pair: what the first writes, name or plain number, the
 * second reads back as the same charset.
 */
#include "platform/FontCharset.h"

#include <iterator>

namespace {

// Builds the value and its text from one token, so the name always matches the constant's
// spelling.
#define NAMED(c) {c, #c}
const TCharsetName kNames[] = {
    NAMED(ANSI_CHARSET),     NAMED(DEFAULT_CHARSET),     NAMED(SYMBOL_CHARSET),  NAMED(MAC_CHARSET),
    NAMED(SHIFTJIS_CHARSET), NAMED(HANGEUL_CHARSET),     NAMED(JOHAB_CHARSET),   NAMED(GB2312_CHARSET),
    NAMED(CHINESEBIG5_CHARSET), NAMED(GREEK_CHARSET),    NAMED(TURKISH_CHARSET), NAMED(VIETNAMESE_CHARSET),
    NAMED(HEBREW_CHARSET),   NAMED(ARABIC_CHARSET),      NAMED(BALTIC_CHARSET),  NAMED(RUSSIAN_CHARSET),
    NAMED(THAI_CHARSET),     NAMED(EASTEUROPE_CHARSET),  NAMED(OEM_CHARSET),
};
#undef NAMED

}  // namespace

const TCharsetName* CharsetNames(int* count)
{
    if (count)
        *count = int(std::size(kNames));
    return kNames;
}

std::optional<QString> CharsetToIdent(TFontCharset charset)
{
    for (const TCharsetName& n : kNames)
        if (n.charset == charset)
            return QString::fromLatin1(n.name);
    return std::nullopt;
}

std::optional<TFontCharset> IdentToCharset(QStringView ident)
{
    for (const TCharsetName& n : kNames)
        if (ident.compare(QLatin1StringView(n.name), Qt::CaseInsensitive) == 0)
            return n.charset;
    return std::nullopt;
}

QString CharsetToString(TFontCharset charset)
{
    if (auto name = CharsetToIdent(charset))
        return *name;
    return QString::number(charset.Value());
}

std::optional<TFontCharset> StringToCharset(QStringView text)
{
    text = text.trimmed();
    if (auto c = IdentToCharset(text))
        return c;
    // No name matched, so a decimal number is tried: "200" gives an unnamed charset 200, while
    // "256" and "-1" give nullopt.
    bool ok = false;
    const int v = text.toInt(&ok, 10);
    if (!ok || v < 0 || v > 255)
        return std::nullopt;
    return TFontCharset(quint8(v));
}
