// Painting the editor's client area: the strip left of the text, every visible line with
// its separator, the focus frame of the caret line and the area below the text. The line
// walk draws the runs; this file walks the lines and keeps the canvas and its clip in
// order around them.
#include "editor/EditorHost.h"
#include "editor/ecBookmarks.h"
#include "editor/ecBackGround.h"
#include "editor/ecCollapsedRanges.h"
#include "editor/ecGutter.h"
#include "editor/ecHorzRuler.h"
#include "editor/ecTextMargins.h"
#include "editor/ecLineInfo.h"
#include "editor/ecLineLayout.h"
#include "editor/ecSyntAnimation.h"
#include "editor/ecSyntMemoCore.h"
#include "editor/ecUserRanges.h"
#include "engine/ecMemoStrings.h"
#include "engine/ecSyntAnal.h"
#include "platform/Canvas.h"
#include "platform/Pen.h"

#include <QSet>
#include <QtGlobal>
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
    explicit TPaintCell(TLineLayout& Layout) : FLayout(Layout) { FLayout.KeepDefTextExt(true); }
    ~TPaintCell() { FLayout.KeepDefTextExt(false); }
    TPaintCell(const TPaintCell&) = delete;
    TPaintCell& operator=(const TPaintCell&) = delete;

private:
    TLineLayout& FLayout;
};

}  // namespace

int TSyntMemoCore::IsLineCollapsed(int Line) const
{
    if (FDisableFolding || Line < 0 || Line >= LineCount())
        return -3;
    if (FCollapsed->GetCollapsed(TextLine(Line)))
        return 1;
    int state = -3;
    if (TClientSyntAnalyzer* analysis = SyntObj())
        state = analysis->GetLineState(Line);
    if (FUserRanges)
        state = std::max(state, FUserRanges->GetLineState(TextLine(Line)));
    return state;
}

void TSyntMemoCore::ClearGutterObjects()
{
    // What a handler added for this line belongs to nobody else.
    const QList<TCustomGutterObject*> listed = std::exchange(FLineInfos, {});
    for (TCustomGutterObject* object : listed)
        if (object && !object->Collection() && !dynamic_cast<TBookmark*>(object))
            delete object;
}

void TSyntMemoCore::DrawHorzLine(int Y, TColor Colour, const TPen* Pen)
{
    if (!FCanvas || !FHost)
        return;
    if (Pen) {
        FCanvas->SetPen(Pen->ToQPen());
    } else {
        QPen pen(ColorToQColor(Colour));
        pen.setWidth(1);
        pen.setStyle(Qt::SolidLine);
        FCanvas->SetPen(pen);
    }
    FCanvas->DrawLine(QPoint(FMargin.left(), Y), QPoint(FHost->ClientSize().width() - FMargin.right(), Y));
}

void TSyntMemoCore::Paint(const QRect& Clip)
{
    if (!FCanvas || !FHost)
        return;
    TCanvas& canvas = *FCanvas;
    const QSize client = FHost->ClientSize();
    const QRect textArea(QPoint(FMargin.left(), FMargin.top()),
                         QPoint(client.width() - FMargin.right() - 1, client.height() - FMargin.bottom() - 1));
    const int clipRight = Clip.x() + Clip.width();
    const int clipBottom = Clip.y() + Clip.height();

    BeginPaint();
    const TPaintCell keptCell(*FLayout);
    FLineNumberStyle.reset();
    canvas.Save();
    canvas.IntersectClip(Clip);

    // The strip between the gutter and the text is the text's background.
    if (!FTransparent)
        canvas.FillRect(QRect(textArea.left() - FTextMargin, textArea.top(), FTextMargin, textArea.height()),
                        QBrush(ColorToQColor(FColor)));
    const bool gutterShown = FGutter->Visible() && FGutter->Width() > 0;
    if (gutterShown && FGutter->ShowSeparator()) {
        const int x = textArea.left() - FTextMargin - 1;
        QPen pen(ColorToQColor(FGutter->SeparatorColor()));
        pen.setWidth(1);
        pen.setCapStyle(Qt::FlatCap);
        canvas.SetPen(pen);
        canvas.DrawLine(QPoint(x, textArea.top()), QPoint(x, textArea.bottom() + 1));
        pen.setColor(ColorToQColor(FColor));
        canvas.SetPen(pen);
        canvas.DrawLine(QPoint(x - 1, textArea.top()), QPoint(x - 1, textArea.bottom() + 1));
    }
    const bool gutterInClip = gutterShown && textArea.left() >= Clip.x();
    const TCanvas::TClipState outerClip = canvas.SaveClip();

    if (Clip.y() < FHorzRuler->Height())
        FHorzRuler->Paint(canvas);

    canvas.IntersectClip(textArea);
    const TCanvas::TClipState areaClip = canvas.SaveClip();
    // A picture or a gradient lies under the whole text area; the lines then draw only
    // their text over it.
    const bool plainBackground = FBackGround->IsDefault() && !FDoubleBuffered;
    if (!plainBackground)
        FBackGround->FillRect(canvas, textArea, FColor);
    const bool marginsAsOneLine = TextMarginsAsOneLine();
    try {
        const QSize cell = DefTextExt();
        const int left = textArea.left() - FLeftTopPos.X * cell.width();
        const int lineRight = client.width() - FMargin.right();
        int top = textArea.top();
        int line = -1;
        if (FUpdateCount == 0) {
            TSyntMemoStrings* lines = Lines();
            const int realCount = lines->RealCount();
            line = SkipInvisible(FLeftTopPos.Y, true);
            while (top < clipBottom) {
                if (line < 0 || line >= realCount || (line > 0 && !FMultiLine))
                    break;
                ContinueAnalysis(lines->LineIndex(line + 1) - 1);
                TLineInfo* li = GetLineInfo(line);
                if (li->Hidden()) {
                    line = SkipInvisible(line + 1, true);
                    continue;
                }
                const int firstSub =
                    line == FLeftTopPos.Y && FTopSubLine >= 1 && FTopSubLine < li->LineCount() ? FTopSubLine : 0;
                int bottom = top;
                for (int k = firstSub; k < li->LineCount(); ++k)
                    bottom += li->GetHeights(k);
                if (Clip.y() < bottom && top < bottom) {
                    const int fold =
                        PaintTextLine(line, firstSub, QRect(left, top, clipRight - left, bottom - top), areaClip);
                    if (gutterInClip) {
                        canvas.RestoreClip(outerClip);
                        canvas.IntersectClip(QRect(0, top, FGutter->Width(), bottom - top));
                        PaintGutterLine(top, bottom, line, fold);
                        canvas.RestoreClip(areaClip);
                    }
                    if (line == FCaretPos.Y && FOptions.testFlag(soDrawCurLineFocus) && FHost->Focused()) {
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
                        DrawTextMargins(line, top, std::min(bottom, textArea.bottom() + 1));
                    ClearGutterObjects();
                }
                top = bottom;
                line = SkipInvisible(line + 1, true);
            }
        }
        // Below the text: the control's colour, unless a handler paints it.
        if (plainBackground) {
            if (line < 0 || line >= LineCount() - 1)
                canvas.SetBrush(QBrush(ColorToQColor(FColor)));
            if (top < clipBottom &&
                !CustomDrawBackground(&canvas, QRect(left, top, lineRight - left, clipBottom - top), -1) &&
                !FTransparent)
                canvas.FillRect(QRect(Clip.x(), top, Clip.width(), clipBottom - top));
        }
        // The lines are past: the area below has no line of its own. Where every line's
        // piece of a margin would look the same, the whole of it is drawn now: the pieces
        // met end to end and nothing drawn after a line's piece reached its column.
        DrawTextMargins(-1, marginsAsOneLine ? textArea.top() : top, clipBottom);
        if (gutterInClip && top < clipBottom) {
            canvas.RestoreClip(outerClip);
            PaintGutterBands(-1, top, clipBottom, canvas);
        }
    } catch (const std::exception& e) {
        ReportPaintFault(QString::fromLatin1(typeid(e).name()), QString::fromUtf8(e.what()));
        ClearGutterObjects();
    } catch (...) {
        ReportPaintFault(QStringLiteral("unknown"), QStringLiteral("an exception of unknown type"));
        ClearGutterObjects();
    }
    canvas.RestoreClip(areaClip);
    // The caret animation's frame lies over everything else of the text area.
    FAnimation->PaintFrame(canvas);
    canvas.Restore();
    EndPaint();
}

int TSyntMemoCore::PaintTextLine(int Line, int FirstSubLine, const QRect& R, const std::optional<QRect>& AreaClip)
{
    TCanvas& canvas = *FCanvas;
    CollectGutterObjects(Line);
    int fold = IsLineCollapsed(Line);
    if (fold == -2 && Line == LineCount() - 1)
        fold = -1;
    TClientSyntAnalyzer* analysis = SyntObj();
    TLineBreakRange* lineBreak = analysis ? analysis->GetLineBreak(Line) : nullptr;

    // The separator above (or, for a fold that shows no label, below) the line takes a
    // pixel row the text does not paint over.
    QRect lineClip = R;
    int collapsedPos = 0;
    const int bottom = R.y() + R.height();
    if (fold == 1 && CollapsedTextOfLine(Line, collapsedPos).isEmpty()) {
        DrawHorzLine(bottom - 1, FCollapseBreakColor, nullptr);
        lineClip.setHeight(lineClip.height() - 1);
    } else if (lineBreak && lineBreak->FRule) {
        const TTagBlockCondition* rule = lineBreak->FRule;
        const TSyntaxFormat* style = rule->Style();
        if (rule->UseCustomPen()) {
            DrawHorzLine(R.y(), clNone, rule->Pen());
            lineClip.setTop(lineClip.top() + 1);
        } else if (style && style->BgColor() != clNone) {
            DrawHorzLine(R.y(), style->BgColor(), nullptr);
            lineClip.setTop(lineClip.top() + 1);
        }
    } else if (FUserRanges) {
        const TColor colour = FUserRanges->GetLineBreak(TextLine(Line));
        if (colour != clNone) {
            DrawHorzLine(R.y(), colour, nullptr);
            lineClip.setTop(lineClip.top() + 1);
        }
    }

    canvas.IntersectClip(lineClip);
    if (OnBeforeLineDraw)
        OnBeforeLineDraw(this, R, Line);
    ProcessLine(canvas, *GetLineInfo(Line), Line, ptDrawing, QRect(R.x(), R.y(), R.width(), 0), QPoint(FirstSubLine, -1));
    if (OnAfterLineDraw)
        OnAfterLineDraw(this, R, Line);
    canvas.RestoreClip(AreaClip);
    return fold;
}

bool TSyntMemoCore::TextMarginsAsOneLine() const
{
    // A handler may move or recolour a margin line by line; a dashed line starts its
    // pattern again in every piece, and where pieces meet a translucent or XOR stroke
    // would differ from a single one.
    if (OnGetRightMargin || !FCanvas || FCanvas->Composition() != TComposition::Copy)
        return false;
    for (int i = 0; i < FTextMargins->Count(); ++i) {
        const TecTextMargin* margin = FTextMargins->Items(i);
        if (!margin->Visible())
            continue;
        const QPen pen = margin->Pen()->ToQPen();
        if (pen.style() != Qt::NoPen && (pen.style() != Qt::SolidLine || pen.color().alpha() != 255))
            return false;
    }
    return true;
}

void TSyntMemoCore::DrawTextMargins(int Line, int Top, int Bottom)
{
    if (!FCanvas || Bottom <= Top)
        return;
    TCanvas& canvas = *FCanvas;
    const int cell = DefTextExt().width();
    const bool pixels = FTextMargins->AbsolutePos();
    for (int i = 0; i < FTextMargins->Count(); ++i) {
        TecTextMargin* margin = FTextMargins->Items(i);
        if (!margin->Visible())
            continue;
        int position = margin->Position();
        // The handler may move or recolour the line for this text line; the margin's own
        // pen stays as it is.
        TPen pen;
        pen.Assign(margin->Pen());
        if (OnGetRightMargin)
            OnGetRightMargin(this, Line, position, &pen);
        canvas.SetPen(pen.ToQPen());
        const int x = pixels ? FMargin.left() + position - FLeftTopPos.X * cell
                             : FMargin.left() + (position - FLeftTopPos.X) * cell;
        canvas.DrawLine(QPoint(x, Top), QPoint(x, Bottom));
    }
}
