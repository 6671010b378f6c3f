/*
 * Writes a colour as document text and reads one back from typed hex digits. The lexer name alone
 * picks the form: the LaTeX command for "latex" in any case, the HTML code otherwise.
 * PaletteReplacement builds on PaletteInsertionText and fits the result to the selected text.
 */
#include "workspace/PaletteInsertion.h"

#include "platform/FixedFormats.h"
#include "storage/LumInlineUtils.h"

namespace {

bool IsLatex(const QString& LexerName) { return LexerName.compare(QLatin1String("latex"), Qt::CaseInsensitive) == 0; }

QString Fraction(int Byte) { return FormatFixed(Byte / 255.0, 2); }

}  // namespace

QString PaletteInsertionText(TColor Color, const QString& LexerName)
{
    if (!IsLatex(LexerName))
        return ColorToHtml(Color);
    // Red is the lowest byte, then green, then blue. A green byte of 128 is divided by 255 and
    // written as 0.50.
    const quint32 value = quint32(Color.Value());
    return QStringLiteral("\\textcolor[rgb]{%1,%2,%3}")
        .arg(Fraction(int(value & 0xFF)), Fraction(int(value >> 8 & 0xFF)), Fraction(int(value >> 16 & 0xFF)));
}

TPaletteReplacement PaletteReplacement(const QString& Selection, TColor Color, const QString& LexerName)
{
    const QString text = PaletteInsertionText(Color, LexerName);
    // With nothing selected the text ends in "{}", and the caret goes between the braces.
    if (IsLatex(LexerName))
        return {text + u'{' + Selection + u'}', Selection.isEmpty()};
    if (Selection.isEmpty() || Selection.startsWith(u'#'))
        return {text, false};
    return {text.mid(1), false};
}

std::optional<TColor> PaletteHexColor(const QString& Text)
{
    QString digits = Text.toLower();
    if (digits.size() != 6 && digits.size() != 7)
        return std::nullopt;
    if (digits.size() == 7)
        digits.remove(0, 1);
    int rgb[3];
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        const QString pair = digits.mid(2 * i, 2);
        // toInt would take a sign or blanks; only the sixteen digits may stand here.
        for (QChar c : pair)
            if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f')))
                return std::nullopt;
        rgb[i] = pair.toInt(&ok, 16);
    }
    return RGBColor(rgb[0], rgb[1], rgb[2]);
}
