#pragma once
// The character set of a font as the stored files name it: one byte with the desktop's
// charset numbers. Fonts here cover every script through fallback, so it no longer picks
// glyphs; it still tells which code page text of that font uses and is read and written
// unchanged.

#include <QMetaType>
#include <QString>
#include <QStringView>
#include <optional>

struct TFontCharset {
    constexpr TFontCharset() = default;
    constexpr explicit TFontCharset(quint8 value) : FValue(value) {}
    constexpr quint8 Value() const { return FValue; }
    friend constexpr bool operator==(TFontCharset, TFontCharset) = default;

private:
    quint8 FValue = 1;  // DEFAULT_CHARSET
};
Q_DECLARE_METATYPE(TFontCharset)

inline constexpr TFontCharset ANSI_CHARSET{0};
inline constexpr TFontCharset DEFAULT_CHARSET{1};
inline constexpr TFontCharset SYMBOL_CHARSET{2};
inline constexpr TFontCharset MAC_CHARSET{77};
inline constexpr TFontCharset SHIFTJIS_CHARSET{128};
inline constexpr TFontCharset HANGEUL_CHARSET{129};
inline constexpr TFontCharset JOHAB_CHARSET{130};
inline constexpr TFontCharset GB2312_CHARSET{134};
inline constexpr TFontCharset CHINESEBIG5_CHARSET{136};
inline constexpr TFontCharset GREEK_CHARSET{161};
inline constexpr TFontCharset TURKISH_CHARSET{162};
inline constexpr TFontCharset VIETNAMESE_CHARSET{163};
inline constexpr TFontCharset HEBREW_CHARSET{177};
inline constexpr TFontCharset ARABIC_CHARSET{178};
inline constexpr TFontCharset BALTIC_CHARSET{186};
inline constexpr TFontCharset RUSSIAN_CHARSET{204};
inline constexpr TFontCharset THAI_CHARSET{222};
inline constexpr TFontCharset EASTEUROPE_CHARSET{238};
inline constexpr TFontCharset OEM_CHARSET{255};

struct TCharsetName {
    TFontCharset charset;
    const char* name;
};
const TCharsetName* CharsetNames(int* count);

std::optional<QString> CharsetToIdent(TFontCharset charset);
// A name of the table, compared without case.
std::optional<TFontCharset> IdentToCharset(QStringView ident);
// The name where there is one, else the number.
QString CharsetToString(TFontCharset charset);
// A name or a number from 0 to 255.
std::optional<TFontCharset> StringToCharset(QStringView text);
