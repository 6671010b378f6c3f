#include "editor/ecWindowCanvas.h"

#include <algorithm>

TWindowCanvas::TWindowCanvas(const QPaintDevice* Device) : FMetrics(QFont(), Device) {}

void TWindowCanvas::Attach(TCanvas* Target)
{
    FTarget = Target;
    FFontExtents = SIZE_MAX;
    if (!Target)
        return;
    // A window moved to a screen of another resolution measures anew.
    const int ppi = Target->PixelsPerInch();
    if (ppi != FExtentPixelsPerInch) {
        FExtents.clear();
        FExtentPixelsPerInch = ppi;
    }
}

TWindowCanvas::TExtentCache& TWindowCanvas::ExtentCacheFor(const QFont& Font) const
{
    ++FExtentUse;
    // The font of the last look-up first: a run of text is measured piece by piece.
    if (FLastExtents < FExtents.size() && FExtents[FLastExtents].Font == Font) {
        FExtents[FLastExtents].LastUse = FExtentUse;
        return FExtents[FLastExtents];
    }
    for (size_t i = 0; i < FExtents.size(); ++i)
        if (TExtentCache& cache = FExtents[i]; cache.Font == Font) {
            // Equal fonts made apart compare field by field; holding the caller's copy
            // makes its next look-up a pointer compare.
            cache.Font = Font;
            cache.LastUse = FExtentUse;
            FLastExtents = i;
            return cache;
        }
    if (FExtents.size() < kCachedFonts) {
        FExtents.push_back({Font, {}, FExtentUse});
        FLastExtents = FExtents.size() - 1;
        return FExtents.back();
    }
    const auto oldest = std::min_element(FExtents.begin(), FExtents.end(),
                                         [](const TExtentCache& a, const TExtentCache& b) { return a.LastUse < b.LastUse; });
    *oldest = {Font, {}, FExtentUse};
    FLastExtents = size_t(oldest - FExtents.begin());
    return *oldest;
}

QSize TWindowCanvas::TextExtent(QStringView Text) const
{
    TCanvas& current = Current();
    if (Text.size() > kCachedTextLength)
        return current.TextExtent(Text);
    TExtentCache* found;
    if (!FTarget && FFontExtents < FExtents.size()) {
        found = &FExtents[FFontExtents];
        found->LastUse = ++FExtentUse;
    } else {
        found = &ExtentCacheFor(current.Font());
        if (!FTarget)
            FFontExtents = size_t(found - FExtents.data());
    }
    TExtentCache& cache = *found;
    // Looked up under a key that borrows the caller's characters: most texts are found,
    // and only the few that are not are copied into the cache.
    const QString borrowed = QString::fromRawData(Text.data(), Text.size());
    if (const auto it = cache.Extents.constFind(borrowed); it != cache.Extents.cend())
        return *it;
    if (cache.Extents.size() >= kCachedTexts)
        cache.Extents.clear();
    const QSize extent = current.TextExtent(Text);
    cache.Extents.insert(Text.toString(), extent);
    return extent;
}

// Outside a paint there is nothing to draw on: drawing is dropped, measuring still works.
void TWindowCanvas::TextOut(int X, int Y, const QString& Text)
{
    if (FTarget)
        FTarget->TextOut(X, Y, Text);
}

void TWindowCanvas::FillRect(const QRect& Rect, const QBrush& Brush)
{
    if (FTarget)
        FTarget->FillRect(Rect, Brush);
}

void TWindowCanvas::DrawLine(QPoint From, QPoint To)
{
    if (FTarget)
        FTarget->DrawLine(From, To);
}

void TWindowCanvas::Polygon(const QList<QPoint>& Points)
{
    if (FTarget)
        FTarget->Polygon(Points);
}

void TWindowCanvas::Ellipse(const QRect& Rect)
{
    if (FTarget)
        FTarget->Ellipse(Rect);
}

void TWindowCanvas::RoundRect(const QRect& Rect, int CornerWidth, int CornerHeight)
{
    if (FTarget)
        FTarget->RoundRect(Rect, CornerWidth, CornerHeight);
}

void TWindowCanvas::DrawImage(const QRect& Target, const QImage& Image, const QRect& Source)
{
    if (FTarget)
        FTarget->DrawImage(Target, Image, Source);
}
