/*
 * Holds equally sized images cut from strips and hands them to a canvas by index. Width and Height
 * decide what Add accepts and where it cuts, so they are set before filling. AddMasked only clears
 * pixels and leaves checking and cutting to Add. Changed is emitted after the list has reached its
 * new state, so a receiver can read it at once.
 */
#include "platform/ImageList.h"

#include "platform/Canvas.h"
#include "platform/Exception.h"

TImageList::TImageList(QObject* owner) : TComponent(owner) {}

void TImageList::SetWidth(int Value)
{
    if (Value < 1)
        throw EInvalidOperation(QStringLiteral("Invalid image list width %1").arg(Value));
    if (Value == FWidth)
        return;
    FWidth = Value;
    FImages.clear();
    Q_EMIT Changed();
}

void TImageList::SetHeight(int Value)
{
    if (Value < 1)
        throw EInvalidOperation(QStringLiteral("Invalid image list height %1").arg(Value));
    if (Value == FHeight)
        return;
    FHeight = Value;
    FImages.clear();
    Q_EMIT Changed();
}

int TImageList::Add(const QImage& Image)
{
    // Checked before the list is touched. With 16 x 16 images a 48 x 16 strip passes and a 40 x 16
    // one raises, as 40 % 16 is 8.
    if (Image.isNull() || Image.height() != FHeight || Image.width() % FWidth != 0)
        throw EInvalidOperation(QStringLiteral("An image of %1 x %2 pixels does not fit a list of %3 x %4 images")
                                    .arg(Image.width())
                                    .arg(Image.height())
                                    .arg(FWidth)
                                    .arg(FHeight));
    const int first = Count();
    const QImage strip = Image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int x = 0; x < strip.width(); x += FWidth)
        FImages.push_back(strip.copy(x, 0, FWidth, FHeight));
    Q_EMIT Changed();
    return first;
}

int TImageList::AddMasked(const QImage& Image, TColor MaskColor)
{
    // Unpremultiplied 32-bit pixels keep the plain colour of translucent pixels and let each be
    // compared as one QRgb.
    QImage masked = Image.convertToFormat(QImage::Format_ARGB32);
    const QRgb mask = ColorToQColor(MaskColor).rgb() & 0xFFFFFF;
    for (int y = 0; y < masked.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(masked.scanLine(y));
        // Alpha is left out of the comparison; a match becomes fully transparent black.
        for (int x = 0; x < masked.width(); ++x)
            if ((line[x] & 0xFFFFFF) == mask)
                line[x] = 0;
    }
    return Add(masked);
}

void TImageList::Delete(int Index)
{
    if (Index < 0 || Index >= Count())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
    FImages.erase(FImages.begin() + Index);
    Q_EMIT Changed();
}

void TImageList::Clear()
{
    if (FImages.empty())
        return;
    FImages.clear();
    Q_EMIT Changed();
}

QImage TImageList::Image(int Index) const
{
    if (Index < 0 || Index >= Count())
        return {};
    return FImages[size_t(Index)];
}

void TImageList::Draw(TCanvas& Canvas, int X, int Y, int Index) const
{
    if (Index < 0 || Index >= Count())
        return;
    Canvas.DrawImage(QPoint(X, Y), FImages[size_t(Index)]);
}
