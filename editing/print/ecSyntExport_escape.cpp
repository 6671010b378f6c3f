// Escaping of exported text for HTML, CSS strings and RTF. The document writers escape
// straight into their byte buffers: each ASCII character is looked up in a table, stretches
// that pass unchanged are copied as they are.
#include "editing/print/ecSyntExport.h"

#include "editing/print/ExportEscapeHtml.h"

#include <array>
#include <cstring>

namespace {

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

char* PutNumber(char* d, long long N) { return std::to_chars(d, d + 24, N).ptr; }

}  // namespace

qsizetype ExportEscape::AppendHtmlUpToTab(TExportBuffer& Out, QStringView Text)
{
    return Html::AppendUpToTab(Out, Text);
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
