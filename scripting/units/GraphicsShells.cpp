/*
 * Keeps an off-screen image together with the painter and canvas that draw on it. Painting starts
 * when the canvas is first asked for and lasts until the size changes or the bitmap is destroyed.
 * A resize carries the old pixels over to the top left of a new white image.
 */
#include "scripting/units/GraphicsShells.h"

#include "platform/Exception.h"
#include "platform/PainterCanvas.h"
#include "scripting/ScriptAdapter.h"

#include <QPainter>

TBitmap::TBitmap(QObject* parent) : TPersistent(parent) {}

TBitmap::~TBitmap() { EndPainting(); }

void TBitmap::EndPainting()
{
    // The canvas goes first: it hands the painter back as it came, then the painter ends.
    FCanvas.reset();
    FPainter.reset();
}

void TBitmap::Resize(int width, int height)
{
    width = qMax(0, width);
    height = qMax(0, height);
    if (width > MaxSide || height > MaxSide)
        throw EConvertError(QStringLiteral("A bitmap of %1 x %2 pixels is too large (at most %3 a side)")
                                .arg(width)
                                .arg(height)
                                .arg(MaxSide));
    if (width == FWidth && height == FHeight)
        return;
    // FPainter points at FImage, so painting must end before the image is replaced below.
    EndPainting();
    FWidth = width;
    FHeight = height;
    // Stays null until both sides are positive: a new bitmap given only a width of 40 has no image
    // until its height is set too.
    QImage image;
    if (width > 0 && height > 0) {
        image = QImage(width, height, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        if (!FImage.isNull()) {
            QPainter copy(&image);
            copy.drawImage(0, 0, FImage);
        }
    }
    FImage = std::move(image);
}

std::shared_ptr<TCanvas> TBitmap::Canvas()
{
    if (!FCanvas) {
        // An empty bitmap has nothing to paint on: its canvas draws nowhere.
        FPainter = FImage.isNull() ? std::make_unique<QPainter>() : std::make_unique<QPainter>(&FImage);
        FCanvas = std::make_shared<PainterCanvas>(*FPainter);
    }
    return FCanvas;
}

PascalValue WrapCanvas(const TScriptAdapter& adapter, const std::shared_ptr<TCanvas>& canvas)
{
    return adapter.WrapPlain(canvas, QStringLiteral("TCanvas"), PascalObject::Owner::Program);
}
