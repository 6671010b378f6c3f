// Escaping of exported text for HTML, CSS strings and RTF.
#include "editing/print/ecSyntExport.h"

namespace {

// The code point starting at S[i] and how many UTF-16 units it takes; a lone surrogate
// reads as U+FFFD, since no document format can hold half a character.
char32_t CodePointAt(QStringView S, qsizetype i, int& Units)
{
    const char16_t c = S[i].unicode();
    Units = 1;
    if (QChar::isHighSurrogate(c) && i + 1 < S.size() && QChar::isLowSurrogate(S[i + 1].unicode())) {
        Units = 2;
        return QChar::surrogateToUcs4(c, S[i + 1].unicode());
    }
    if (QChar::isSurrogate(c))
        return 0xFFFD;
    return c;
}

}  // namespace

void ExportEscape::AppendHtml(QString& out, QStringView Text)
{
    // Characters that pass unchanged are copied in stretches.
    qsizetype plain = 0;
    for (qsizetype i = 0; i < Text.size();) {
        const char16_t u = Text[i].unicode();
        if (u < 256 && u != u'<' && u != u'>' && u != u'&' && u != 0) {
            ++i;
            continue;
        }
        out += Text.sliced(plain, i - plain);
        int units = 1;
        const char32_t c = CodePointAt(Text, i, units);
        i += units;
        plain = i;
        switch (c) {
        case U'<': out += QStringView(u"&lt;"); break;
        case U'>': out += QStringView(u"&gt;"); break;
        case U'&': out += QStringView(u"&amp;"); break;
        case 0: out += QStringView(u"&#65533;"); break;
        default:
            out += QStringView(u"&#");
            out += QString::number(quint32(c));
            out += u';';
        }
    }
    out += Text.sliced(plain);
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
    QString out;
    AppendRtf(out, Text);
    return out;
}

void ExportEscape::AppendRtf(QString& out, QStringView Text)
{
    // Characters that pass unchanged are copied in stretches.
    qsizetype plain = 0;
    for (qsizetype i = 0; i < Text.size(); ++i) {
        char16_t c = Text[i].unicode();
        if (c >= 32 && c < 127 && c != u'\\' && c != u'{' && c != u'}')
            continue;
        out += Text.sliced(plain, i - plain);
        plain = i + 1;
        if (QChar::isHighSurrogate(c) && i + 1 < Text.size() && QChar::isLowSurrogate(Text[i + 1].unicode())) {
            // A pair stays two units: RTF readers join them again.
        } else if (QChar::isLowSurrogate(c) && i > 0 && QChar::isHighSurrogate(Text[i - 1].unicode())) {
        } else if (QChar::isSurrogate(c)) {
            c = 0xFFFD;
        }
        switch (c) {
        case u'\\': out += QStringView(u"\\\\"); break;
        case u'{': out += QStringView(u"\\{"); break;
        case u'}': out += QStringView(u"\\}"); break;
        case u'\t': out += QStringView(u"\\tab "); break;
        default:
            if (c > 127) {
                out += QStringView(u"\\u");
                out += QString::number(int(qint16(c)));
                out += u'?';
            } else {
                static const char hex[] = "0123456789abcdef";
                const char16_t code[] = {u'\\', u'\'', char16_t(hex[c >> 4]), char16_t(hex[c & 15])};
                out += QStringView(code, 4);
            }
        }
    }
    out += Text.sliced(plain);
}
