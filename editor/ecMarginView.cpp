// The gutter's painting, line by line, and the gathering of the gutter objects of a line
// with the place of each image.
#include "editor/ecMarginView.h"

#include "editor/ecBackGround.h"
#include "editor/ecBookmarks.h"
#include "editor/ecEditModel.h"
#include "editor/ecGutter.h"
#include "editor/ecGutterLineNumbers.h"
#include "editor/ecLineInfo.h"
#include "editor/ecSyntMemoCore.h"
#include "editor/ecViewStyle.h"
#include "platform/Canvas.h"
#include "platform/ImageList.h"
#include "platform/Pen.h"

#include <QPen>

#include <algorithm>
#include <utility>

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

void TMarginView::ClearLineObjects()
{
    // What a handler added for this line belongs to nobody else.
    const QList<TCustomGutterObject*> listed = std::exchange(FLineObjects, {});
    for (TCustomGutterObject* object : listed)
        if (object && !object->Collection() && !dynamic_cast<TBookmark*>(object))
            delete object;
}

void TMarginView::CollectLineObjects(const TEditModel& Model, const TViewStyle& Style, int Line)
{
    ClearLineObjects();
    TGutter* gutter = Style.Gutter;
    TLineInfo* info = Model.LineInfo(Line);
    if (info->LineCount() > 1)
        if (TGutterObject* breakObject = gutter->LineBreakObject()) {
            breakObject->SetSubLine(-2);
            FLineObjects.append(breakObject);
        }
    TGutterObjects* objects = gutter->Objects();
    for (int i = 0; i < objects->Count(); ++i)
        if (TGutterObject* object = objects->Items(i); object->CheckLine(TextLine(Line)))
            FLineObjects.append(object);
    TBookmarks* bookmarks = Model.Bookmarks();
    for (int i = 0; i < bookmarks->Count(); ++i)
        if (TBookmark* bookmark = bookmarks->Items(i); bookmark->Line().Value() == Line)
            FLineObjects.append(bookmark);
    FOwner.DoGetGutterImage(Line);

    // Where each image goes: objects placed automatically stand side by side from the left
    // of their band, the later ones of a band to the left of the earlier ones. The line's
    // place is sought only for a line with an image: most lines have none.
    std::optional<int> lineTop;
    for (qsizetype i = 0; i < FLineObjects.size(); ++i) {
        TCustomGutterObject* object = FLineObjects[i];
        if (!object)
            continue;
        if (!HasImage(object, gutter)) {
            object->SetBounds(QRect());
            continue;
        }
        if (!lineTop)
            lineTop = Model.LineTop(Line);
        const int lineBottom = *lineTop + info->Height();
        const TImageList* images = ImagesOf(object, gutter);
        int x = gutter->GetBandBound(object->Band()).first;
        if (object->Margin() == -1) {
            x += 1;
            for (qsizetype j = i + 1; j < FLineObjects.size(); ++j) {
                const TCustomGutterObject* other = FLineObjects[j];
                if (!other || other->Band() != object->Band() || other->Margin() != -1 || !HasImage(other, gutter))
                    continue;
                if (other->SubLine() == object->SubLine() || (object->SubLine() == -2 && other->SubLine() > 0))
                    x += ImagesOf(other, gutter)->Width() + 1;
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

void TMarginView::PaintBands(TCanvas& Canvas, const TViewStyle& Style, int Line, int Top, int Bottom)
{
    const TGutter& gutter = *Style.Gutter;
    const int width = gutter.Width();
    TGutterBands* bands = gutter.Bands();
    int x = 0;
    for (int i = 0; i < bands->Count(); ++i) {
        const TGutterBand* band = bands->Items(i);
        if (band->Width() <= 0)
            continue;
        const int right = std::min(x + band->Width(), width);
        if (x >= right)
            return;
        TColor color = band->Color() == clNone ? gutter.Color() : band->Color();
        if (Line != -1)
            color = gutter.BandBackground(i, Line);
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
    Canvas.FillRect(QRect(x, Top, width - x, Bottom - Top), QBrush(ColorToQColor(gutter.Color())));
}

void TMarginView::PaintLineNumber(TCanvas& Canvas, const TEditModel& Model, const TViewStyle& Style, bool Under,
                                  int Line, int Top, int Bottom)
{
    const TLineNumbers& numbers = *Style.LineNumbers;
    if (!numbers.Visible())
        return;
    const bool painting = Model.Painting();
    TTextStyle style;
    if (painting && FLineNumberStyle) {
        style = *FLineNumberStyle;
    } else {
        style.PixelsPerInch = Canvas.PixelsPerInch();
        // Zoomed as the text beside it, and as the band was sized for it (ZoomedFont).
        style.Zoom = Style.Zoom;
        style.SetFont(*numbers.Font());
        style.BgColor = clNone;
        if (painting)
            FLineNumberStyle = style;
    }
    if (Under) {
        // Beside a fold button or an image the number steps back, or is left out.
        if (numbers.UnderColor() == clNone)
            return;
        style.FontColor = numbers.UnderColor();
    }
    const QString text = Model.LineNumberText(Line);
    if (text.isEmpty())
        return;
    Canvas.Save();
    style.ApplyTo(Canvas);
    const QSize extent = Canvas.DigitsExtent(text);
    const auto [left, right] = Style.Gutter->GetBandBound(numbers.Band());
    int x = (left + right - extent.width()) / 2;
    if (numbers.Alignment() == taLeftJustify)
        x = left + numbers.Margin();
    else if (numbers.Alignment() == taRightJustify)
        x = right - numbers.Margin() - extent.width();
    // A wrapped line has its number on its first row, beside where the line begins, not in
    // the middle of its rows; the row at Top is the first shown when the line is scrolled
    // into.
    const int rowBottom = std::min(Bottom, Top + FirstShownRowHeight(Model.LineInfo(Line), Bottom - Top));
    int y = (Top + rowBottom - extent.height()) / 2;
    if (numbers.VertAlignment() == vaTop)
        y = Top;
    else if (numbers.VertAlignment() == vaBottom)
        y = rowBottom - extent.height();
    Canvas.TextOutDigits(x, y, text);
    Canvas.Restore();
}

void TMarginView::PaintLine(TCanvas& Canvas, const TEditModel& Model, const TViewStyle& Style, int Top, int Bottom,
                            int Line, int Fold)
{
    const TGutter& gutter = *Style.Gutter;
    Canvas.Save();
    PaintBands(Canvas, Style, Line, Top, Bottom);

    bool under = Fold >= 0;
    for (const TCustomGutterObject* object : std::as_const(FLineObjects))
        if (object && object->ImageIndex() != -1)
            under = true;
    PaintLineNumber(Canvas, Model, Style, under, Line, Top, Bottom);

    for (const TCustomGutterObject* object : std::as_const(FLineObjects)) {
        if (!object)
            continue;
        const TImageList* images = ImagesOf(object, &gutter);
        const QRect bounds = object->Bounds();
        if (!images || bounds.isEmpty())
            continue;
        if (object->SubLine() == -2) {
            // Every sub-line after the first shows it: it marks the continuations of a wrapped line.
            const TLineInfo* info = Model.LineInfo(Line);
            int y = Top;
            for (int k = 0; k < info->LineCount(); ++k) {
                const int h = info->GetHeights(k);
                if (k > 0)
                    images->Draw(Canvas, bounds.left(), y + (h - images->Height()) / 2, object->ImageIndex());
                y += h;
            }
        } else {
            images->Draw(Canvas, bounds.left(), bounds.top(), object->ImageIndex());
        }
    }

    const QRect button = gutter.ExpBtnRect(Top, Bottom);
    if (Fold >= -2 && gutter.ShowCollapseLine()) {
        const QPen pen = gutter.CollapsePen()->ToQPen();
        Canvas.SetPen(pen);
        const int x = (button.left() + button.left() + button.width()) / 2;
        // The line joins the one of the line above, unless this line's button starts a fold
        // that nothing above leads into.
        const bool fromTop = Fold < 0 || (Line > 0 && Model.FoldState(Line - 1) != -3);
        Canvas.DrawLine(QPoint(x, fromTop ? Top : (Top + Bottom) / 2), QPoint(x, Bottom));
        if (Fold == -1) {
            const int y = Bottom - std::max(1, pen.width());
            Canvas.DrawLine(QPoint(x, y), QPoint(button.left() + button.width(), y));
        }
    }
    if (Fold >= 0) {
        if (gutter.HasExpandButtonImages()) {
            Canvas.DrawImage(button, gutter.ExpBtnImage(Fold == 1));
        } else {
            QPen pen(ColorToQColor(clWindowText));
            Canvas.SetPen(pen);
            Canvas.TextOut(button.left(), button.top(), Fold == 1 ? QStringLiteral("+") : QStringLiteral("-"));
        }
    }
    Canvas.Restore();
}
