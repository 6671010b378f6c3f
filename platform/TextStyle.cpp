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
    // A line's runs mostly keep the colours of the run before: a pen or brush that is
    // already there is not set again, which would copy the pen and make a new brush for
    // every run, and have the painter take both up again.
    if (FontColor != clNone) {
        const QColor colour = ColorToQColor(FontColor);
        QPen pen = Canvas.Pen();
        // Setting the colour gives the pen a plain solid brush of it: a pen drawing with
        // another brush of that colour (a pattern, a moved one) is no such pen.
        const QBrush penBrush = pen.brush();
        if (pen.style() == Qt::NoPen || penBrush.style() != Qt::SolidPattern || penBrush.color() != colour ||
            !penBrush.transform().isIdentity()) {
            if (pen.style() == Qt::NoPen)
                pen.setStyle(Qt::SolidLine);
            pen.setColor(colour);
            Canvas.SetPen(pen);
        }
    }
    const QBrush brush = Canvas.Brush();
    if (BgColor == clNone) {
        if (brush != QBrush())
            Canvas.SetBrush(QBrush());
        return;
    }
    // The solid brush of that colour, compared as QBrush compares, without making one.
    const QColor background = ColorToQColor(BgColor);
    if (brush.style() != Qt::SolidPattern || brush.color() != background || !brush.transform().isIdentity())
        Canvas.SetBrush(QBrush(background));
}
