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

QString ExportEscape::Html(QStringView Text)
{
    QString out;
    out.reserve(Text.size() + Text.size() / 8);
    for (qsizetype i = 0; i < Text.size();) {
        int units = 1;
        const char32_t c = CodePointAt(Text, i, units);
        i += units;
        switch (c) {
        case U'<': out += QLatin1String("&lt;"); break;
        case U'>': out += QLatin1String("&gt;"); break;
        case U'&': out += QLatin1String("&amp;"); break;
        case 0: out += QLatin1String("&#65533;"); break;
        default:
            if (c >= 256) {
                out += QLatin1String("&#");
                out += QString::number(quint32(c));
                out += u';';
            } else {
                out += QChar(char16_t(c));
            }
        }
    }
    return out;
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
    out.reserve(Text.size() + Text.size() / 8);
    for (qsizetype i = 0; i < Text.size(); ++i) {
        char16_t c = Text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < Text.size() && QChar::isLowSurrogate(Text[i + 1].unicode())) {
            // A pair stays two units: RTF readers join them again.
        } else if (QChar::isLowSurrogate(c) && i > 0 && QChar::isHighSurrogate(Text[i - 1].unicode())) {
        } else if (QChar::isSurrogate(c)) {
            c = 0xFFFD;
        }
        switch (c) {
        case u'\\': out += QLatin1String("\\\\"); break;
        case u'{': out += QLatin1String("\\{"); break;
        case u'}': out += QLatin1String("\\}"); break;
        case u'\t': out += QLatin1String("\\tab "); break;
        default:
            if (c > 127) {
                out += QLatin1String("\\u");
                out += QString::number(int(qint16(c)));
                out += u'?';
            } else if (c < 32 || c == 127) {
                out += QStringLiteral("\\'%1").arg(int(c), 2, 16, QLatin1Char('0'));
            } else {
                out += QChar(c);
            }
        }
    }
    return out;
}
