#include "platform/TextStyle.h"

#include "platform/Canvas.h"
#include "platform/Font.h"

#include <QColor>
#include <cstdlib>

int TTextStyle::ScaledPixelSize(int Height) const
{
    // 64-bit, as hostile stored heights times a zoom would overflow 32 bits.
    const qint64 h = std::llabs(qint64(Height));
    const qint64 scaled = (h * Zoom * PixelsPerInch + 4800) / 9600;
    return int(std::clamp<qint64>(scaled, 1, 0x7FFF));
}

void TTextStyle::SetFont(const TFont& Source)
{
    Font.setFamily(Source.Name());
    if (Source.Height() != 0)
        Font.setPixelSize(ScaledPixelSize(Source.Height()));
    const TFontStyles style = Source.Style();
    Font.setBold(style.testFlag(fsBold));
    Font.setItalic(style.testFlag(fsItalic));
    Font.setUnderline(style.testFlag(fsUnderline));
    Font.setStrikeOut(style.testFlag(fsStrikeOut));
    Charset = Source.Charset();
    FontColor = Source.Color();
}

TTextStyle TTextStyle::FromCanvas(const TCanvas& Canvas)
{
    TTextStyle s;
    s.Font = Canvas.Font();
    const QPen pen = Canvas.Pen();
    s.FontColor = pen.style() == Qt::NoPen ? clNone : QColorToColor(pen.color());
    const QBrush brush = Canvas.Brush();
    s.BgColor = brush.style() == Qt::NoBrush ? clNone : QColorToColor(brush.color());
    s.PixelsPerInch = Canvas.PixelsPerInch();
    return s;
}

void TTextStyle::ApplyTo(TCanvas& Canvas) const
{
    if (Canvas.Font() != Font)
        Canvas.SetFont(Font);
    if (FontColor != clNone) {
        QPen pen = Canvas.Pen();
        if (pen.style() == Qt::NoPen)
            pen.setStyle(Qt::SolidLine);
        pen.setColor(ColorToQColor(FontColor));
        Canvas.SetPen(pen);
    }
    Canvas.SetBrush(BgColor == clNone ? QBrush() : QBrush(ColorToQColor(BgColor)));
}
