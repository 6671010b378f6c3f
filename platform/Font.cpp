/*
 * Keeps one font description and converts it to and from QFont. The stored size is FHeight alone:
 * Size and SetSize derive points from it through MulDiv and FPixelsPerInch. The attribute setters
 * return early on an equal value, so Changed goes out only for a real difference; Assign and
 * AssignQFont set several fields first and then signal once.
 */
#include "platform/Font.h"

#include <QFont>
#include <cmath>
#include <cstdlib>

namespace {

// a * b / c rounded half away from zero, the product in 64 bits; a zero divisor gives -1.
int MulDiv(int a, int b, int c)
{
    if (c == 0)
        return -1;
    const qint64 p = qint64(a) * b;
    // Adding half the divisor before dividing rounds to nearest; doubling both sides keeps that
    // half whole. For 8 * 96 / 72 this is (1536 + 72) / 144 = 11.
    const qint64 q = (std::llabs(p) * 2 + std::llabs(c)) / (std::llabs(qint64(c)) * 2);
    return int(((p < 0) != (c < 0)) ? -q : q);
}

}  // namespace

// Eight points at 96 pixels per inch give a height of -11, which Size() turns back into 8.
TFont::TFont(QObject* parent)
    : TPersistent(parent), FHeight(-MulDiv(8, 96, 72)), FName(QStringLiteral("Tahoma"))
{
}

void TFont::SetCharset(TFontCharset value)
{
    if (value == FCharset)
        return;
    FCharset = value;
    Q_EMIT Changed();
}

void TFont::SetColor(TColor value)
{
    if (value == FColor)
        return;
    FColor = value;
    Q_EMIT Changed();
}

void TFont::SetHeight(int value)
{
    if (value == FHeight)
        return;
    FHeight = value;
    Q_EMIT Changed();
}

void TFont::SetName(const QString& value)
{
    if (value == FName || value.isEmpty())
        return;
    FName = value;
    Q_EMIT Changed();
}

int TFont::Size() const { return -MulDiv(FHeight, 72, FPixelsPerInch); }

void TFont::SetSize(int points) { SetHeight(-MulDiv(points, FPixelsPerInch, 72)); }

void TFont::SetStyle(TFontStyles value)
{
    if (value == FStyle)
        return;
    FStyle = value;
    Q_EMIT Changed();
}

void TFont::SetPixelsPerInch(int value)
{
    // A new resolution leaves FHeight alone and emits nothing, yet Size() and SetSize use it from
    // then on.
    if (value > 0)
        FPixelsPerInch = value;
}

void TFont::Assign(const TPersistent* source)
{
    auto* from = qobject_cast<const TFont*>(source);
    if (!from) {
        TPersistent::Assign(source);
        return;
    }
    if (from == this)
        return;
    // Compared before copying, as afterwards the fields would be equal anyway; FPixelsPerInch is
    // copied too but does not count as a change.
    const bool same = FCharset == from->FCharset && FColor == from->FColor && FHeight == from->FHeight &&
                      FName == from->FName && FStyle == from->FStyle;
    FCharset = from->FCharset;
    FColor = from->FColor;
    FHeight = from->FHeight;
    FName = from->FName;
    FStyle = from->FStyle;
    FPixelsPerInch = from->FPixelsPerInch;
    if (!same)
        Q_EMIT Changed();
}

QFont TFont::ToQFont() const
{
    QFont f(FName);
    // A positive (cell) height is rare in stored files; it is taken as the character height.
    if (FHeight != 0)
        f.setPixelSize(std::abs(FHeight));
    f.setBold(FStyle & fsBold);
    f.setItalic(FStyle & fsItalic);
    f.setUnderline(FStyle & fsUnderline);
    f.setStrikeOut(FStyle & fsStrikeOut);
    return f;
}

void TFont::AssignQFont(const QFont& font)
{
    // A pixel size wins over a point size; with neither, the current height stays. 12 points at 96
    // give -16.
    int height = FHeight;
    if (font.pixelSize() > 0)
        height = -font.pixelSize();
    else if (font.pointSizeF() > 0)
        height = -int(std::lround(font.pointSizeF() * FPixelsPerInch / 72.0));
    TFontStyles style;
    style.setFlag(fsBold, font.bold());
    style.setFlag(fsItalic, font.italic());
    style.setFlag(fsUnderline, font.underline());
    style.setFlag(fsStrikeOut, font.strikeOut());
    const QString name = font.family().isEmpty() ? FName : font.family();
    if (height == FHeight && style == FStyle && name == FName)
        return;
    FHeight = height;
    FStyle = style;
    FName = name;
    Q_EMIT Changed();
}
