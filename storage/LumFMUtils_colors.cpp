// Colour routines of the utility class.

#include "storage/LumFMUtils.h"
#include "storage/LumInlineUtils.h"

#include <QColor>

// TColor keeps red in its low byte, so red is read first here. The TAlphaColor overload below
// reads blue from that byte, so a value of one layout passed to the other comes out with red and
// blue swapped.
void TLumFMUtils::ColorToRGB(TColor Color, quint8& R, quint8& G, quint8& B)
{
    const quint32 c = static_cast<quint32>(Color.Value());
    R = c & 0xFF;
    G = (c >> 8) & 0xFF;
    B = (c >> 16) & 0xFF;
}

void TLumFMUtils::ColorToRGB(TAlphaColor Color, quint8& A, quint8& R, quint8& G, quint8& B)
{
    B = Color & 0xFF;
    G = (Color >> 8) & 0xFF;
    R = (Color >> 16) & 0xFF;
    A = (Color >> 24) & 0xFF;
}

TColor TLumFMUtils::RGBToColor(quint8 R, quint8 G, quint8 B) { return RGBColor(R, G, B); }

TLumFMUtils::TAlphaColor TLumFMUtils::RGBToColor(quint8 A, quint8 R, quint8 G, quint8 B)
{
    // The cast matters for alpha alone: a byte promotes to a signed int, and 128 or more shifted
    // by 24 would run into its sign bit.
    return B | (G << 8) | (R << 16) | (static_cast<quint32>(A) << 24);
}

TColor TLumFMUtils::ChangeColor(TColor Kolor, int Skok) { return ColorAddClamp(Kolor, Skok); }

// Alpha is masked off before the shift, so a clamped channel can't disturb it, and is put back
// unchanged afterwards.
TLumFMUtils::TAlphaColor TLumFMUtils::ChangeAlphaColor(TAlphaColor Kolor, int Skok)
{
    // The channels shift as in ColorAddClamp (the byte order does not matter to it); alpha stays.
    const TColor rgb = ColorAddClamp(TColor(static_cast<qint32>(Kolor & 0x00FFFFFFu)), Skok);
    return (Kolor & 0xFF000000u) | static_cast<quint32>(rgb.Value());
}

QString TLumFMUtils::IntToRGBColor(TColor C) { return ColorToHtml(C); }

TLumFMUtils::TAlphaColor TLumFMUtils::StrToColor(const QString& S)
{
    QString s = S.toLower();
    // Caught before the keyword lookup, which would give a different orange. The replacement runs
    // through the hex branch below and yields 0x00FF8000.
    if (s == u"orange" || s == u"clorange")
        s = QStringLiteral("$0080ff");
    if (s.isEmpty())
        return 0xFF0000FFu;
    if (s.startsWith(u'#') || s.startsWith(u'$')) {
        // The length check comes first because the loop indexes up to the seventh character.
        bool ok = s.size() >= 7;
        TAlphaColor color = 0;
        for (int pair = 0; ok && pair < 3; ++pair) {
            const uint byte = s.mid(1 + 2 * pair, 2).toUInt(&ok, 16);
            // toUInt accepts a leading sign or blank, so "+f" would otherwise pass as a hex pair.
            const QChar first = s[1 + 2 * pair];
            ok = ok && first != u'+' && first != u'-' && !first.isSpace();
            // The first pair lands in the low byte, which TAlphaColor reads as blue, and alpha
            // stays 0. Keywords further down come back with the alpha QColor gives them.
            color |= byte << (8 * pair);
        }
        if (!ok)
            throw EConvertError(QStringLiteral("'%1' is not a valid colour value").arg(S));
        return color;
    }
    qint64 number = 0;
    if (TryStrToInt64(s, number))
        return static_cast<TAlphaColor>(static_cast<quint64>(number) & 0xFFFFFFFFu);
    // The SVG 1.1 / CSS 3 keywords, as the toolkit knows them.
    const QString name = s.startsWith(QLatin1String("cl")) ? s.mid(2) : s;
    // Letters only, because QColor also takes "#" notations, and "cl#fff" would otherwise get
    // through once its prefix is cut.
    const bool letters = !name.isEmpty() && std::all_of(name.begin(), name.end(), [](QChar c) {
        return c >= u'a' && c <= u'z';
    });
    if (letters && QColor::isValidColorName(name))
        return QColor::fromString(name).rgba();
    throw EConvertError(QStringLiteral("'%1' is not a valid colour value").arg(S));
}
