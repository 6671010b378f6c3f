// The text area's painting: this file walks the lines and keeps the canvas and its clip in
// order around them; the line walk draws the runs.
#include "editor/ecEditView.h"

#include "editor/EditorHost.h"
#include "editor/ecBackGround.h"
#include "editor/ecEditModel.h"
#include "editor/ecGutter.h"
#include "editor/ecHorzRuler.h"
#include "editor/ecLineInfo.h"
#include "editor/ecMarginView.h"
#include "editor/ecSyntAnimation.h"
#include "editor/ecSyntMemoCore.h"
#include "editor/ecTextMargins.h"
#include "editor/ecUserRanges.h"
#include "editor/ecViewStyle.h"
#include "engine/ecMemoStrings.h"
#include "engine/ecSyntAnal.h"
#include "platform/Pen.h"

#include <QSet>
#include <QtGlobal>
#include <cmath>
#include <exception>
#include <typeinfo>

namespace {

// A fault while painting must not reach the window system (the paint would stop half way
// and an error box shown from here would paint again, and fail again). It is logged once
// per kind so a fault repeated on every paint does not flood the log.
void ReportPaintFault(const QString& Kind, const QString& Message)
{
    static QSet<QString> reported;
    if (reported.contains(Kind))
        return;
    reported.insert(Kind);
    qWarning("Editor painting failed (%s): %s", qPrintable(Kind), qPrintable(Message));
}

// The layout's cell kept for one paint, let go however the paint ends: the next paint
// measures it again, after whatever changed the font in between.
class TPaintCell {
public:
    explicit TPaintCell(const TEditModel& Model) : FModel(Model) { FModel.KeepCell(true); }
    ~TPaintCell() { FModel.KeepCell(false); }
    TPaintCell(const TPaintCell&) = delete;
    TPaintCell& operator=(const TPaintCell&) = delete;

private:
    const TEditModel& FModel;
};

int Scaled(int Value, int Numerator, int Denominator)
{
    return Denominator > 0 ? int(std::lround(double(Value) * Numerator / Denominator)) : Value;
}

}  // namespace

void TEditView::DrawHorzLine(TCanvas& Canvas, const TViewStyle& Style, int Y, TColor Colour, const TPen* Pen)
{
    if (Pen) {
        Canvas.SetPen(Pen->ToQPen());
    } else {
        QPen pen(ColorToQColor(Colour));
        pen.setWidth(1);
        pen.setStyle(Qt::SolidLine);
        Canvas.SetPen(pen);
    }
    Canvas.DrawLine(QPoint(Style.Margin.left(), Y), QPoint(Style.ClientSize.width() - Style.Margin.right(), Y));
}

void TEditView::Paint(TCanvas& Canvas, const TEditModel& Model, const TViewStyle& Style, const QRect& Clip)
{
    TCanvas& canvas = Canvas;
    const QSize client = Style.ClientSize;
    const QRect& margin = Style.Margin;
    const QRect textArea(QPoint(margin.left(), margin.top()),
                         QPoint(client.width() - margin.right() - 1, client.height() - margin.bottom() - 1));
    const int clipRight = Clip.x() + Clip.width();
    const int clipBottom = Clip.y() + Clip.height();
    const TGutter& gutter = *Style.Gutter;
    const QBrush colour(ColorToQColor(Style.Color));

    Model.BeginPaint();
    const TPaintCell keptCell(Model);
    FMargins.BeginPaint();
    canvas.Save();
    canvas.IntersectClip(Clip);

    // The strip between the gutter and the text is the text's background.
    if (!Style.Transparent)
        canvas.FillRect(QRect(textArea.left() - Style.TextMargin, textArea.top(), Style.TextMargin, textArea.height()),
                        colour);
    const bool gutterShown = gutter.Visible() && gutter.Width() > 0;
    if (gutterShown && gutter.ShowSeparator()) {
        const int x = textArea.left() - Style.TextMargin - 1;
        QPen pen(ColorToQColor(gutter.SeparatorColor()));
        pen.setWidth(1);
        pen.setCapStyle(Qt::FlatCap);
        canvas.SetPen(pen);
        canvas.DrawLine(QPoint(x, textArea.top()), QPoint(x, textArea.bottom() + 1));
        pen.setColor(ColorToQColor(Style.Color));
        canvas.SetPen(pen);
        canvas.DrawLine(QPoint(x - 1, textArea.top()), QPoint(x - 1, textArea.bottom() + 1));
    }
    const bool gutterInClip = gutterShown && textArea.left() >= Clip.x();
    const TCanvas::TClipState outerClip = canvas.SaveClip();

    if (Clip.y() < Style.HorzRuler->Height())
        Style.HorzRuler->Paint(canvas);

    canvas.IntersectClip(textArea);
    const TCanvas::TClipState areaClip = canvas.SaveClip();
    // A picture or a gradient lies under the whole text area; the lines then draw only
    // their text over it.
    const bool plainBackground = !Style.PictureBackground;
    if (!plainBackground)
        Style.BackGround->FillRect(canvas, textArea, Style.Color);
    const bool marginsAsOneLine = TextMarginsAsOneLine(canvas, Style);
    try {
        const QSize cell = Model.Cell();
        const TCaretPos leftTop = Model.LeftTop();
        const int left = textArea.left() - leftTop.X * cell.width();
        const int lineRight = client.width() - margin.right();
        int top = textArea.top();
        int line = -1;
        if (!Model.Updating()) {
            TSyntMemoStrings* lines = Model.Lines();
            const int realCount = lines->RealCount();
            line = Model.NextShownLine(leftTop.Y);
            while (top < clipBottom) {
                if (line < 0 || line >= realCount || (line > 0 && Style.SingleLine))
                    break;
                Model.ContinueAnalysis(lines->LineIndex(line + 1) - 1);
                TLineInfo* li = Model.LineInfo(line);
                if (li->Hidden()) {
                    line = Model.NextShownLine(line + 1);
                    continue;
                }
                // Read for every line: a handler called while a line is drawn may scroll.
                const int topLine = Model.LeftTop().Y;
                const int topSubLine = Model.TopSubLine();
                const int firstSub =
                    line == topLine && topSubLine >= 1 && topSubLine < li->LineCount() ? topSubLine : 0;
                int bottom = top;
                for (int k = firstSub; k < li->LineCount(); ++k)
                    bottom += li->GetHeights(k);
                if (Clip.y() < bottom && top < bottom) {
                    const int fold = PaintTextLine(canvas, Model, Style, line, firstSub,
                                                   QRect(left, top, clipRight - left, bottom - top), areaClip);
                    if (gutterInClip) {
                        canvas.RestoreClip(outerClip);
                        canvas.IntersectClip(QRect(0, top, gutter.Width(), bottom - top));
                        FMargins.PaintLine(canvas, Model, Style, top, bottom, line, fold);
                        canvas.RestoreClip(areaClip);
                    }
                    if (line == Model.CaretPos().Y && Style.CurrentLineFrame && FOwner.Host()->Focused()) {
                        canvas.Save();
                        QPen dotted(Qt::black);
                        dotted.setStyle(Qt::DotLine);
                        canvas.SetPen(dotted);
                        canvas.SetBrush(Qt::NoBrush);
                        canvas.Polygon({QPoint(left, top), QPoint(lineRight - 1, top), QPoint(lineRight - 1, bottom - 1),
                                        QPoint(left, bottom - 1)});
                        canvas.Restore();
                    }
                    if (!marginsAsOneLine)
                        DrawTextMargins(canvas, Model, Style, line, top, std::min(bottom, textArea.bottom() + 1));
                    FMargins.ClearLineObjects();
                }
                top = bottom;
                line = Model.NextShownLine(line + 1);
            }
        }
        // Below the text: the control's colour, unless a handler paints it.
        if (plainBackground) {
            if (line < 0 || line >= Model.LineCount() - 1)
                canvas.SetBrush(colour);
            if (top < clipBottom &&
                !FOwner.CustomDrawBackground(&canvas, QRect(left, top, lineRight - left, clipBottom - top), -1) &&
                !Style.Transparent)
                canvas.FillRect(QRect(Clip.x(), top, Clip.width(), clipBottom - top));
        }
        // The lines are past: the area below has no line of its own. Where every line's
        // piece of a margin would look the same, the whole of it is drawn now: the pieces
        // met end to end and nothing drawn after a line's piece reached its column.
        DrawTextMargins(canvas, Model, Style, -1, marginsAsOneLine ? textArea.top() : top, clipBottom);
        if (gutterInClip && top < clipBottom) {
            canvas.RestoreClip(outerClip);
            TMarginView::PaintBands(canvas, Style, -1, top, clipBottom);
        }
    } catch (const std::exception& e) {
        ReportPaintFault(QString::fromLatin1(typeid(e).name()), QString::fromUtf8(e.what()));
        FMargins.ClearLineObjects();
    } catch (...) {
        ReportPaintFault(QStringLiteral("unknown"), QStringLiteral("an exception of unknown type"));
        FMargins.ClearLineObjects();
    }
    canvas.RestoreClip(areaClip);
    // The caret animation's frame lies over everything else of the text area.
    Style.Animation->PaintFrame(canvas);
    canvas.Restore();
    Model.EndPaint();
}

int TEditView::PaintTextLine(TCanvas& Canvas, const TEditModel& Model, const TViewStyle& Style, int Line,
                             int FirstSubLine, const QRect& R, const TCanvas::TClipState& AreaClip)
{
    FMargins.CollectLineObjects(Model, Style, Line);
    int fold = Model.FoldState(Line);
    if (fold == -2 && Line == Model.LineCount() - 1)
        fold = -1;
    TClientSyntAnalyzer* analysis = Model.SyntObj();
    TLineBreakRange* lineBreak = analysis ? analysis->GetLineBreak(Line) : nullptr;

    // The separator above (or, for a fold that shows no label, below) the line takes a
    // pixel row the text does not paint over.
    QRect lineClip = R;
    int collapsedPos = 0;
    const int bottom = R.y() + R.height();
    if (fold == 1 && Model.CollapsedText(Line, collapsedPos).isEmpty()) {
        DrawHorzLine(Canvas, Style, bottom - 1, Style.CollapseBreakColor, nullptr);
        lineClip.setHeight(lineClip.height() - 1);
    } else if (lineBreak && lineBreak->FRule) {
        const TTagBlockCondition* rule = lineBreak->FRule;
        const TSyntaxFormat* style = rule->Style();
        if (rule->UseCustomPen()) {
            DrawHorzLine(Canvas, Style, R.y(), clNone, rule->Pen());
            lineClip.setTop(lineClip.top() + 1);
        } else if (style && style->BgColor() != clNone) {
            DrawHorzLine(Canvas, Style, R.y(), style->BgColor(), nullptr);
            lineClip.setTop(lineClip.top() + 1);
        }
    } else if (TUserRanges* ranges = Model.UserRanges()) {
        const TColor colour = ranges->GetLineBreak(TextLine(Line));
        if (colour != clNone) {
            DrawHorzLine(Canvas, Style, R.y(), colour, nullptr);
            lineClip.setTop(lineClip.top() + 1);
        }
    }

    Canvas.IntersectClip(lineClip);
    if (FOwner.OnBeforeLineDraw)
        FOwner.OnBeforeLineDraw(&FOwner, R, Line);
    FOwner.ProcessLine(Canvas, *Model.LineInfo(Line), Line, ptDrawing, QRect(R.x(), R.y(), R.width(), 0),
                       QPoint(FirstSubLine, -1));
    if (FOwner.OnAfterLineDraw)
        FOwner.OnAfterLineDraw(&FOwner, R, Line);
    Canvas.RestoreClip(AreaClip);
    return fold;
}

bool TEditView::TextMarginsAsOneLine(const TCanvas& Canvas, const TViewStyle& Style) const
{
    // A handler may move or recolour a margin line by line; a dashed line starts its
    // pattern again in every piece, and where pieces meet a translucent or XOR stroke
    // would differ from a single one.
    if (FOwner.OnGetRightMargin || Canvas.Composition() != TComposition::Copy)
        return false;
    const TecTextMargins& margins = *Style.TextMargins;
    for (int i = 0; i < margins.Count(); ++i) {
        const TecTextMargin* margin = margins.Items(i);
        if (!margin->Visible())
            continue;
        const QPen pen = margin->Pen()->ToQPen();
        if (pen.style() != Qt::NoPen && (pen.style() != Qt::SolidLine || pen.color().alpha() != 255))
            return false;
    }
    return true;
}

void TEditView::DrawTextMargins(TCanvas& Canvas, const TEditModel& Model, const TViewStyle& Style, int Line, int Top,
                                int Bottom)
{
    if (Bottom <= Top)
        return;
    const TecTextMargins& margins = *Style.TextMargins;
    const int cell = Model.Cell().width();
    const int scrollX = Model.LeftTop().X;
    const bool pixels = margins.AbsolutePos();
    for (int i = 0; i < margins.Count(); ++i) {
        TecTextMargin* margin = margins.Items(i);
        if (!margin->Visible())
            continue;
        int position = margin->Position();
        // The handler may move or recolour the line for this text line; the margin's own
        // pen stays as it is.
        TPen pen;
        pen.Assign(margin->Pen());
        if (FOwner.OnGetRightMargin)
            FOwner.OnGetRightMargin(&FOwner, Line, position, &pen);
        Canvas.SetPen(pen.ToQPen());
        const int x = pixels ? Style.Margin.left() + position - scrollX * cell
                             : Style.Margin.left() + (position - scrollX) * cell;
        Canvas.DrawLine(QPoint(x, Top), QPoint(x, Bottom));
    }
}

void TEditView::DrawStaple(TCanvas& Canvas, const TViewStyle& Style, int X, int Y1, int Y2, bool DrawTop,
                           bool DrawBottom, int Level, TBlockStaple* Staple)
{
    const TTagBlockCondition* rule = Staple ? Staple->FRule : nullptr;
    const TPen* pen = rule && rule->UseCustomPen() ? rule->Pen() : Style.StaplePen;
    Canvas.SetPen(pen->ToQPen());
    if (FOwner.OnBeforeDrawStaple)
        FOwner.OnBeforeDrawStaple(&FOwner, &Canvas, Staple, Level);

    int w = 10;
    int h = 1;
    int o = Style.StapleOffset;
    // A printer or preview canvas has other pixels than the screen: the staple keeps its
    // size on paper.
    if (&Canvas != Style.OwnCanvas || Style.Zoom != 100) {
        const int screen = Style.OwnCanvas ? Style.OwnCanvas->PixelsPerInch() : 96;
        const int target = Canvas.PixelsPerInch();
        w = Scaled(w, target, screen);
        h = Scaled(h, target, screen);
        o = Scaled(o, target, screen);
        QPen scaled = Canvas.Pen();
        scaled.setWidth(Scaled(std::max(1, scaled.width()), target, screen));
        Canvas.SetPen(scaled);
    }
    const int x = X - o;
    Canvas.DrawLine(QPoint(x, Y1), QPoint(x, Y2));
    if (DrawTop)
        Canvas.DrawLine(QPoint(x, Y1), QPoint(x + w, Y1));
    if (DrawBottom)
        Canvas.DrawLine(QPoint(x, Y2 - h), QPoint(x + w, Y2 - h));
}

void TEditView::DrawDefaultMark(TCanvas& Canvas, int X, int Y)
{
    const QBrush brush = Canvas.Brush();
    Canvas.SetBrush(QBrush(Qt::red));
    Canvas.SetPen(QPen(Qt::black));
    Canvas.Polygon({QPoint(X - 4, Y), QPoint(X + 4, Y), QPoint(X, Y - 4)});
    Canvas.SetBrush(brush);
}
