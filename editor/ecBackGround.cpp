/*
 * Paints an area as a plain colour, a gradient or an image, and reports changed settings through
 * FOnChange. The setters store the value before they call Changed, so the listener already sees
 * the new state. FillRect picks the branch for FFillStyle: gradients go on to FillGradientRect,
 * which works from its arguments alone, while the image styles draw FBitmap. IsDefault has to stay
 * in step with that switch, since it tells the owner when the plain colour is enough.
 */
#include "editor/ecBackGround.h"

#include "platform/Canvas.h"

#include <QColor>

namespace {

// The RGB bytes a colour shows as; system colours follow the palette.
struct Rgb {
    int r, g, b;
};

Rgb RgbOf(TColor Color)
{
    // Red sits in the lowest byte, so the value 0xFF8000 gives r 0, g 128 and b 255.
    const quint32 v = quint32(ResolveSystemColor(Color).Value());
    return {int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF)};
}

}  // namespace

TecBackGround::TecBackGround(TChangeEvent OnChange, QObject* parent) : TPersistent(parent), FOnChange(std::move(OnChange))
{
}

void TecBackGround::Changed()
{
    if (FOnChange)
        FOnChange(this);
}

void TecBackGround::SetBitmap(const QImage& Value)
{
    // Images are not compared, so setting the same one again still sends a notice.
    FBitmap = Value;
    Changed();
}

void TecBackGround::SetGradColor(TColor Value)
{
    if (Value == FGradColor)
        return;
    FGradColor = Value;
    Changed();
}

void TecBackGround::SetFillStyle(TFillStyle Value)
{
    if (Value == FFillStyle)
        return;
    FFillStyle = Value;
    Changed();
}

bool TecBackGround::IsDefault() const
{
    switch (FFillStyle) {
    case fstNone: return true;
    case fstHorzGradient:
    case fstVertGradient: return false;
    case fstCenter:
    case fstTile:
    case fstStretch: return FBitmap.isNull();
    }
    // Reached only by a value outside the enumeration, which counts as the plain fill.
    return true;
}

void TecBackGround::Assign(const TPersistent* Source)
{
    const auto* other = qobject_cast<const TecBackGround*>(Source);
    if (!other) {
        TPersistent::Assign(Source);
        return;
    }
    // The fields are written directly, because the setters would send a notice for each one.
    // FOnChange stays with this object.
    FGradColor = other->FGradColor;
    FBitmap = other->FBitmap;
    FFillStyle = other->FFillStyle;
    Changed();
}

void TecBackGround::FillRect(TCanvas& Canvas, const QRect& R, TColor DefColor) const
{
    const auto solid = [&] {
        const QColor color = ColorToQColor(DefColor);
        // A colour with no valid QColor leaves the area unpainted.
        if (color.isValid())
            Canvas.FillRect(R, QBrush(color));
    };
    switch (FFillStyle) {
    case fstNone: solid(); break;
    case fstHorzGradient: FillGradientRect(Canvas, R, DefColor, FGradColor, false); break;
    case fstVertGradient: FillGradientRect(Canvas, R, DefColor, FGradColor, true); break;
    case fstCenter:
        solid();
        if (!FBitmap.isNull()) {
            // Halves round toward zero, so an odd leftover goes to the right and bottom.
            const int left = (R.left() + R.left() + R.width() - FBitmap.width()) / 2;
            // With R.top() 0, a height of 10 and an image 7 high, top is 3 / 2 = 1: one row is
            // left above the image and two below.
            const int top = (R.top() + R.top() + R.height() - FBitmap.height()) / 2;
            Canvas.DrawImage(QPoint(left, top), FBitmap);
        }
        break;
    case fstTile:
        // A null image has zero width and height, so the loops below would never advance.
        if (FBitmap.isNull() || R.isEmpty())
            break;
        {
            // Tiles that start inside R but reach past it stay within R.
            const TCanvas::TClipState clip = Canvas.SaveClip();
            Canvas.IntersectClip(R);
            for (int y = R.top(); y <= R.bottom(); y += FBitmap.height())
                for (int x = R.left(); x <= R.right(); x += FBitmap.width())
                    Canvas.DrawImage(QPoint(x, y), FBitmap);
            Canvas.RestoreClip(clip);
        }
        break;
    case fstStretch:
        if (!FBitmap.isNull())
            Canvas.DrawImage(R, FBitmap);
        break;
    }
}

void FillGradientRect(TCanvas& Canvas, const QRect& R, TColor Color1, TColor Color2, bool Vertical)
{
    if (R.width() <= 0 || R.height() <= 0)
        return;
    if (const std::optional<QRect> clip = Canvas.ClipBounds(); clip && !clip->intersects(R))
        return;
    const Rgb from = RgbOf(Color1);
    const Rgb to = RgbOf(Color2);
    const int dr = to.r - from.r;
    const int dg = to.g - from.g;
    const int db = to.b - from.b;
    const int n = Vertical ? R.height() : R.width();
    // One strip along the gradient, stretched across R: the stretch is whole copies of
    // each pixel, so every row (or column) gets exactly the strip's values.
    QImage strip(Vertical ? 1 : n, Vertical ? n : 1, QImage::Format_RGB32);
    for (int i = 0; i < n; ++i) {
        // The 64-bit product keeps a very long gradient from overflowing. From 0 to 255 over n = 4
        // the channel takes 0, 63, 127 and 191, so Color2 itself is not reached.
        const QRgb pixel = qRgb(from.r + int(qint64(dr) * i / n), from.g + int(qint64(dg) * i / n),
                                from.b + int(qint64(db) * i / n));
        strip.setPixel(Vertical ? 0 : i, Vertical ? i : 0, pixel);
    }
    Canvas.DrawImage(R, strip);
}
