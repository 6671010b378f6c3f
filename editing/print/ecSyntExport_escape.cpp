// Escaping of exported text for HTML, CSS strings and RTF. The document writers escape
// straight into their byte buffers: each ASCII character is looked up in a table, stretches
// that pass unchanged are copied as they are.
#include "editing/print/ecSyntExport.h"

#include <array>
#include <cstring>

namespace {

// ASCII characters element content takes as they are: all but NUL, the tab (which ends a
// stretch) and "<", ">", "&".
constexpr std::array<bool, 128> HtmlPlain()
{
    std::array<bool, 128> t{};
    for (int c = 1; c < 128; ++c)
        t[size_t(c)] = c != '\t' && c != '<' && c != '>' && c != '&';
    return t;
}
constexpr auto kHtmlPlain = HtmlPlain();

// ASCII characters RTF takes as they are: the printable ones but "\", "{" and "}".
constexpr std::array<bool, 128> RtfPlain()
{
    std::array<bool, 128> t{};
    for (int c = 32; c < 127; ++c)
        t[c] = c != '\\' && c != '{' && c != '}';
    return t;
}
constexpr auto kRtfPlain = RtfPlain();

char* PutText(char* d, const char* Text)
{
    while (*Text)
        *d++ = *Text++;
    return d;
}

// An entity of known length, copied whole.
template <size_t N>
char* PutEntity(char* d, const char (&Entity)[N])
{
    std::memcpy(d, Entity, N - 1);
    return d + N - 1;
}

char* PutNumber(char* d, long long N) { return std::to_chars(d, d + 24, N).ptr; }

}  // namespace

qsizetype ExportEscape::AppendHtmlUpToTab(TExportBuffer& Out, QStringView Text)
{
    // Worst case per UTF-16 unit: "&#65533;" (8 bytes); a pair's reference is shorter than two.
    char* d = Out.Room(Text.size() * 8);
    const char16_t* const begin = Text.utf16();
    const char16_t* s = begin;
    const char16_t* const end = s + Text.size();
    while (s < end) {
        const char16_t u = *s++;
        if (u < 128) {
            if (kHtmlPlain[u]) {
                *d++ = char(u);
                continue;
            }
            if (u == u'\t') {
                --s;
                break;
            }
            switch (u) {
            case u'<': d = PutEntity(d, "&lt;"); break;
            case u'>': d = PutEntity(d, "&gt;"); break;
            case u'&': d = PutEntity(d, "&amp;"); break;
            default: d = PutEntity(d, "&#65533;");
            }
        } else if (u < 256) {
            *d++ = char(0xC0 | (u >> 6));
            *d++ = char(0x80 | (u & 0x3F));
        } else {
            // One reference per code point; a lone surrogate is U+FFFD, since no document
            // can hold half a character.
            char32_t c = u;
            if (QChar::isHighSurrogate(u) && s < end && QChar::isLowSurrogate(*s))
                c = QChar::surrogateToUcs4(u, *s++);
            else if (QChar::isSurrogate(u))
                c = 0xFFFD;
            *d++ = '&';
            *d++ = '#';
            d = PutNumber(d, c);
            *d++ = ';';
        }
    }
    Out.Commit(d);
    return s - begin;
}

QString ExportEscape::CssString(QStringView Text)
{
    QString out;
    for (QChar ch : Text) {
        const char16_t c = ch.unicode();
        // Quotes and backslashes would end the string; "<" could end the style element;
        // line breaks and other controls are not allowed inside a string.
        if (c == u'"' || c == u'\\' || c == u'<' || c == u'>' || c < 32 || c == 127)
            out += QStringLiteral("\\%1 ").arg(int(c), 0, 16);
        else
            out += ch;
    }
    return out;
}

QString ExportEscape::Rtf(QStringView Text)
{
    TExportBuffer out;
    AppendRtf(out, Text);
    return QString::fromLatin1(out.View());
}

void ExportEscape::AppendRtf(TExportBuffer& Out, QStringView Text)
{
    // Worst case per UTF-16 unit: "\u-32768?" (9 bytes).
    char* d = Out.Room(Text.size() * 9);
    const char16_t* const begin = Text.utf16();
    const char16_t* const end = begin + Text.size();
    for (const char16_t* s = begin; s < end; ++s) {
        char16_t c = *s;
        if (c < 128 && kRtfPlain[c]) {
            *d++ = char(c);
            continue;
        }
        if (QChar::isHighSurrogate(c) && s + 1 < end && QChar::isLowSurrogate(s[1])) {
            // A pair stays two units: RTF readers join them again.
        } else if (QChar::isLowSurrogate(c) && s > begin && QChar::isHighSurrogate(s[-1])) {
        } else if (QChar::isSurrogate(c)) {
            c = 0xFFFD;
        }
        switch (c) {
        case u'\\': d = PutText(d, "\\\\"); break;
        case u'{': d = PutText(d, "\\{"); break;
        case u'}': d = PutText(d, "\\}"); break;
        case u'\t': d = PutText(d, "\\tab "); break;
        default:
            if (c > 127) {
                d = PutText(d, "\\u");
                d = PutNumber(d, qint16(c));
                *d++ = '?';
            } else {
                static const char hex[] = "0123456789abcdef";
                *d++ = '\\';
                *d++ = '\'';
                *d++ = hex[c >> 4];
                *d++ = hex[c & 15];
            }
        }
    }
    Out.Commit(d);
}
