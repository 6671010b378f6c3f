// Painting the gutter beside each text line: its bands (with the line-state colour), the
// line number, the images of the line's gutter objects, the fold line and the fold button;
// and gathering those objects, with the place of each image, before the line is painted.
#include "editor/ecBackGround.h"
#include "editor/ecBookmarks.h"
#include "editor/ecGutter.h"
#include "editor/ecGutterLineNumbers.h"
#include "editor/ecLineInfo.h"
#include "editor/ecSyntMemoCore.h"
#include "platform/Canvas.h"
#include "platform/ImageList.h"
#include "platform/Pen.h"
#include "platform/TextStyle.h"

#include <QPen>

#include <algorithm>
#include <optional>

namespace {

// The height of the first of a line's rows that the Shown pixels of it begin with: rows
// scrolled away above the top take the first part of the line's height.
int FirstShownRowHeight(const TLineInfo* Info, int Shown)
{
    if (!Info || Info->LineCount() <= 1)
        return Shown;
    int skipped = -Shown;
    for (int k = 0; k < Info->LineCount(); ++k)
        skipped += Info->GetHeights(k);
    for (int k = 0; k < Info->LineCount(); ++k) {
        const int h = Info->GetHeights(k);
        if (skipped < h)
            return h - std::max(0, skipped);
        skipped -= h;
    }
    return Shown;
}

TImageList* ImagesOf(const TCustomGutterObject* Object, const TGutter* Gutter)
{
    return Object->ImageList() ? Object->ImageList() : Gutter->Images();
}

bool HasImage(const TCustomGutterObject* Object, const TGutter* Gutter)
{
    const TImageList* images = ImagesOf(Object, Gutter);
    return images && Object->ImageIndex() >= 0 && Object->ImageIndex() < images->Count();
}

void VerticalLine(TCanvas& Canvas, TColor Color, int X, int Top, int Bottom)
{
    QPen pen(ColorToQColor(Color));
    pen.setWidth(1);
    pen.setCapStyle(Qt::FlatCap);
    Canvas.SetPen(pen);
    Canvas.DrawLine(QPoint(X, Top), QPoint(X, Bottom));
}

}  // namespace

void TSyntMemoCore::CollectGutterObjects(int Line)
{
    ClearGutterObjects();
    TLineInfo* info = GetLineInfo(Line);
    if (info->LineCount() > 1)
        if (TGutterObject* breakObject = FGutter->LineBreakObject()) {
            breakObject->SetSubLine(-2);
            FLineInfos.append(breakObject);
        }
    TGutterObjects* objects = FGutter->Objects();
    for (int i = 0; i < objects->Count(); ++i)
        if (TGutterObject* object = objects->Items(i); object->CheckLine(TextLine(Line)))
            FLineInfos.append(object);
    for (int i = 0; i < FBookmarks->Count(); ++i)
        if (TBookmark* bookmark = FBookmarks->Items(i); bookmark->Line().Value() == Line)
            FLineInfos.append(bookmark);
    DoGetGutterImage(Line);

    // Where each image goes: objects placed automatically stand side by side from the left
    // of their band, the later ones of a band to the left of the earlier ones. The line's
    // place is sought only for a line with an image: most lines have none.
    std::optional<int> lineTop;
    for (qsizetype i = 0; i < FLineInfos.size(); ++i) {
        TCustomGutterObject* object = FLineInfos[i];
        if (!object)
            continue;
        if (!HasImage(object, FGutter.get())) {
            object->SetBounds(QRect());
            continue;
        }
        if (!lineTop)
            lineTop = LineTop(Line);
        const int lineBottom = *lineTop + info->Height();
        const TImageList* images = ImagesOf(object, FGutter.get());
        int x = FGutter->GetBandBound(object->Band()).first;
        if (object->Margin() == -1) {
            x += 1;
            for (qsizetype j = i + 1; j < FLineInfos.size(); ++j) {
                const TCustomGutterObject* other = FLineInfos[j];
                if (!other || other->Band() != object->Band() || other->Margin() != -1 || !HasImage(other, FGutter.get()))
                    continue;
                if (other->SubLine() == object->SubLine() || (object->SubLine() == -2 && other->SubLine() > 0))
                    x += ImagesOf(other, FGutter.get())->Width() + 1;
            }
        } else {
            x += object->Margin();
        }
        int spanTop = *lineTop;
        int spanBottom = lineBottom;
        if (object->SubLine() >= 0 && object->SubLine() < info->LineCount()) {
            for (int k = 0; k < object->SubLine(); ++k)
                spanTop += info->GetHeights(k);
            spanBottom = spanTop + info->GetHeights(object->SubLine());
        }
        object->SetBounds(QRect(x, (spanTop + spanBottom - images->Height()) / 2, images->Width(), images->Height()));
    }
}

void TSyntMemoCore::PaintGutterBands(int Line, int Top, int Bottom, TCanvas& Canvas)
{
    const int width = FGutter->Width();
    TGutterBands* bands = FGutter->Bands();
    int x = 0;
    for (int i = 0; i < bands->Count(); ++i) {
        const TGutterBand* band = bands->Items(i);
        if (band->Width() <= 0)
            continue;
        const int right = std::min(x + band->Width(), width);
        if (x >= right)
            return;
        TColor color = band->Color() == clNone ? FGutter->Color() : band->Color();
        if (Line != -1)
            color = FGutter->BandBackground(i, Line);
        const QRect area(x, Top, right - x, Bottom - Top);
        if (band->Gradient())
            FillGradientRect(Canvas, area, color, band->GradientRight(), false);
        else
            Canvas.FillRect(area, QBrush(ColorToQColor(color)));
        if (band->LeftBound() != clNone)
            VerticalLine(Canvas, band->LeftBound(), x, Top, Bottom);
        if (band->RightBound() != clNone)
            VerticalLine(Canvas, band->RightBound(), right - 1, Top, Bottom);
        x += band->Width();
        if (x >= width)
            return;
    }
    Canvas.FillRect(QRect(x, Top, width - x, Bottom - Top), QBrush(ColorToQColor(FGutter->Color())));
}

void TSyntMemoCore::PaintLineNumber(bool Under, int Line, int Top, int Bottom)
{
    if (!FLineNumbers->Visible() || !FCanvas)
        return;
    TCanvas& canvas = *FCanvas;
    TTextStyle style;
    if (FPaintDepth > 0 && FLineNumberStyle) {
        style = *FLineNumberStyle;
    } else {
        style.PixelsPerInch = canvas.PixelsPerInch();
        // Zoomed as the text beside it, and as the band was sized for it (ZoomedFont).
        style.Zoom = FZoom;
        style.SetFont(*FLineNumbers->Font());
        style.BgColor = clNone;
        if (FPaintDepth > 0)
            FLineNumberStyle = style;
    }
    if (Under) {
        // Beside a fold button or an image the number steps back, or is left out.
        if (FLineNumbers->UnderColor() == clNone)
            return;
        style.FontColor = FLineNumbers->UnderColor();
    }
    const QString text = GetLineNumberStr(Line);
    if (text.isEmpty())
        return;
    canvas.Save();
    style.ApplyTo(canvas);
    const QSize extent = canvas.DigitsExtent(text);
    const auto [left, right] = FGutter->GetBandBound(FLineNumbers->Band());
    int x = (left + right - extent.width()) / 2;
    if (FLineNumbers->Alignment() == taLeftJustify)
        x = left + FLineNumbers->Margin();
    else if (FLineNumbers->Alignment() == taRightJustify)
        x = right - FLineNumbers->Margin() - extent.width();
    // A wrapped line has its number on its first row, beside where the line begins, not in
    // the middle of its rows; the row at Top is the first shown when the line is scrolled
    // into.
    const int rowBottom = std::min(Bottom, Top + FirstShownRowHeight(GetLineInfo(Line), Bottom - Top));
    int y = (Top + rowBottom - extent.height()) / 2;
    if (FLineNumbers->VertAlignment() == vaTop)
        y = Top;
    else if (FLineNumbers->VertAlignment() == vaBottom)
        y = rowBottom - extent.height();
    canvas.TextOutDigits(x, y, text);
    canvas.Restore();
}

void TSyntMemoCore::PaintGutterLine(int Top, int Bottom, int Line, int Fold)
{
    if (!FCanvas)
        return;
    TCanvas& canvas = *FCanvas;
    canvas.Save();
    PaintGutterBands(Line, Top, Bottom, canvas);

    bool under = Fold >= 0;
    for (const TCustomGutterObject* object : std::as_const(FLineInfos))
        if (object && object->ImageIndex() != -1)
            under = true;
    PaintLineNumber(under, Line, Top, Bottom);

    for (const TCustomGutterObject* object : std::as_const(FLineInfos)) {
        if (!object)
            continue;
        const TImageList* images = ImagesOf(object, FGutter.get());
        const QRect bounds = object->Bounds();
        if (!images || bounds.isEmpty())
            continue;
        if (object->SubLine() == -2) {
            // Every sub-line after the first shows it: it marks the continuations of a wrapped line.
            const TLineInfo* info = GetLineInfo(Line);
            int y = Top;
            for (int k = 0; k < info->LineCount(); ++k) {
                const int h = info->GetHeights(k);
                if (k > 0)
                    images->Draw(canvas, bounds.left(), y + (h - images->Height()) / 2, object->ImageIndex());
                y += h;
            }
        } else {
            images->Draw(canvas, bounds.left(), bounds.top(), object->ImageIndex());
        }
    }

    const QRect button = FGutter->ExpBtnRect(Top, Bottom);
    if (Fold >= -2 && FGutter->ShowCollapseLine()) {
        const QPen pen = FGutter->CollapsePen()->ToQPen();
        canvas.SetPen(pen);
        const int x = (button.left() + button.left() + button.width()) / 2;
        // The line joins the one of the line above, unless this line's button starts a fold
        // that nothing above leads into.
        const bool fromTop = Fold < 0 || (Line > 0 && IsLineCollapsed(Line - 1) != -3);
        canvas.DrawLine(QPoint(x, fromTop ? Top : (Top + Bottom) / 2), QPoint(x, Bottom));
        if (Fold == -1) {
            const int y = Bottom - std::max(1, pen.width());
            canvas.DrawLine(QPoint(x, y), QPoint(button.left() + button.width(), y));
        }
    }
    if (Fold >= 0) {
        if (FGutter->HasExpandButtonImages()) {
            canvas.DrawImage(button, FGutter->ExpBtnImage(Fold == 1));
        } else {
            QPen pen(ColorToQColor(clWindowText));
            canvas.SetPen(pen);
            canvas.TextOut(button.left(), button.top(), Fold == 1 ? QStringLiteral("+") : QStringLiteral("-"));
        }
    }
    canvas.Restore();
}
