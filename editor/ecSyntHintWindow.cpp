/*
 * Holds the state of the editor's hint and works out its size and its drawing, leaving the
 * on-screen window to a registered surface. There are three modes: an engaged FLineInfos means a
 * preview of editor lines, otherwise a live FComplRender means formatted text, and otherwise the
 * caption is drawn as plain text. CalcHintRect must run before Paint, because it builds the
 * layouts or the renderer and stores the wrap width that Paint reads. ActivateHint then records
 * the caption and asks the surface to show the rectangle.
 */
#include "editor/ecSyntHintWindow.h"

#include "editor/EditorHost.h"
#include "editor/ecHintProps.h"
#include "editor/ecLineInfo.h"
#include "editor/ecSyntMemoCore.h"
#include "engine/ecMemoStrings.h"
#include "engine/ecSyntAnal_styles.h"
#include "platform/Canvas.h"
#include "platform/Font.h"
#include "platform/MetricsCanvas.h"

#include <QGuiApplication>
#include <algorithm>

namespace {

// Tab stops every 8 characters, as plain hints have always been laid out.
constexpr int TabWidth = 8;

// The fill is counted from the output so far, so earlier tabs are already included: "ab\tc" gets 6
// blanks and puts c at column 8, while a tab at column 8 adds a full 8. Columns are characters,
// not pixels.
QString ExpandTabs(const QString& Line)
{
    if (!Line.contains(u'\t'))
        return Line;
    QString out;
    out.reserve(Line.size() + TabWidth);
    for (const QChar c : Line) {
        if (c == u'\t')
            out.append(QString(TabWidth - out.size() % TabWidth, u' '));
        else
            out.append(c);
    }
    return out;
}

// Breaks one line into pieces no wider than MaxWidth, after blanks where it can; a word
// wider than MaxWidth alone stays whole, as it cannot be broken.
void WrapLine(TCanvas& Canvas, const QString& Line, int MaxWidth, QStringList& Out)
{
    // A limit of 0 or less means no wrapping. An empty line also leaves here as one empty piece,
    // so blank lines keep their height.
    if (MaxWidth <= 0 || Canvas.TextExtent(Line).width() <= MaxWidth) {
        Out << Line;
        return;
    }
    int start = 0;
    while (start < Line.size()) {
        int lastBreak = -1;
        int end = start;
        // Adds one word at a time, measuring from start without the blanks after the word. With
        // room for 7 equal-width characters, "aaa bbb ccc" sets lastBreak to 7 and end to 8, then
        // stops at ccc; the pieces are "aaa bbb" and "ccc", and the blank between them is dropped.
        while (end < Line.size()) {
            int next = end;
            while (next < Line.size() && Line[next] != u' ')
                ++next;
            if (Canvas.TextExtent(QStringView(Line).mid(start, next - start)).width() > MaxWidth)
                break;
            lastBreak = next;
            while (next < Line.size() && Line[next] == u' ')
                ++next;
            end = next;
        }
        if (end >= Line.size()) {
            Out << Line.mid(start);
            return;
        }
        if (lastBreak <= start) {
            // The first word alone is too wide: it goes whole on its own piece.
            int next = start;
            while (next < Line.size() && Line[next] != u' ')
                ++next;
            lastBreak = next;
            end = next;
            while (end < Line.size() && Line[end] == u' ')
                ++end;
        }
        Out << Line.mid(start, lastBreak - start);
        start = end;
    }
}

}  // namespace

TSyntHintWindow::TSyntHintWindow(TSyntMemoCore* AOwner) : FOwner(AOwner), FFont(std::make_unique<TFont>())
{
    FFont->AssignQFont(QGuiApplication::font());
}

// Defined here because the header only forward-declares the classes its unique_ptr members delete.
TSyntHintWindow::~TSyntHintWindow() = default;

void TSyntHintWindow::SetSurface(IHintWindowSurface* Value)
{
    // The old surface is hidden while the pointer to it is still held, as it is not owned. The new
    // one is not shown until the next ActivateHint.
    if (FSurface && FVisible)
        FSurface->HideWindow();
    FSurface = Value;
}

TCanvas& TSyntHintWindow::MeasureCanvas()
{
    if (FMeasureCanvas)
        return *FMeasureCanvas;
    if (FSurface)
        return FSurface->MeasureCanvas();
    // Made once with the font of that moment and then reused, so text measuring has to set the
    // current font itself, as CalcHintRect does.
    if (!FScreenCanvas)
        FScreenCanvas = std::make_unique<MetricsCanvas>(FFont->ToQFont());
    return *FScreenCanvas;
}

void TSyntHintWindow::SetLines(int First, int Last)
{
    FFirstLine = First;
    FLastLine = Last;
    // An engaged but empty vector already switches to preview mode; the layouts follow in
    // CalcHintRect.
    if (FLineInfos)
        FLineInfos->clear();
    else
        FLineInfos.emplace();
}

void TSyntHintWindow::ResetLines()
{
    FLineInfos.reset();
    FComplRender.reset();
}

QPoint TSyntHintWindow::PreviewLine(TCanvas& Canvas, TLineInfo& Info, int Line, bool Drawing, const QRect& R)
{
    // Measuring and drawing share the same options, so a drawn line matches the height reserved
    // for it.
    return FOwner->ProcessLineWithOptions(TSyntMemoPrintOptions(mpLineHighlight | mpBlockHighlight | mpBackColor),
                                          Canvas, Info, Line, Drawing ? ptDrawing : ptLineHeight, R);
}

QStringList TSyntHintWindow::WrapText(TCanvas& Canvas, const QString& Text, int MaxWidth)
{
    QStringList out;
    QString text = Text;
    // Done before the split, so that no carriage return stays at the end of a line.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    for (const QString& line : text.split(u'\n'))
        WrapLine(Canvas, ExpandTabs(line), MaxWidth, out);
    return out;
}

QRect TSyntHintWindow::CalcHintRect(int MaxWidth, const QString& AHint)
{
    if (MaxWidth <= 0) {
        const QSize client = FOwner->Host() ? FOwner->Host()->ClientSize() : QSize();
        MaxWidth = client.width() - FOwner->Margin().left() - FOwner->Margin().right();
    }
    // The 6 pixels taken here are added back in the result: a limit of 200 leaves 194 for the
    // content. Only a plain word too wide to break can push the window past the limit.
    MaxWidth -= 6;
    int right = MaxWidth;
    int bottom = 0;
    TCanvas& canvas = MeasureCanvas();
    FComplRender.reset();

    if (FLineInfos) {
        FLineInfos->clear();
        right = 0;
        const int count = FOwner->LineCount();
        for (int line = std::max(0, FFirstLine); line <= FLastLine && line < count; ++line) {
            auto info = std::make_unique<TLineInfo>();
            PreviewLine(canvas, *info, line, false, QRect(0, 0, std::max(0, MaxWidth), 0));
            right = std::max(right, std::min(info->Width(), MaxWidth));
            bottom += info->GetHeights(0);
            FLineInfos->push_back(std::move(info));
        }
    } else {
        if (FOwner->HintProps()->Formated())
            FComplRender = CreateFormattedHintRender();
        canvas.Save();
        canvas.SetFont(FFont->ToQFont());
        if (FComplRender) {
            FComplRender->SetImages(FOwner->HintProps()->Images());
            TSyntStyles* styles = FOwner->HintProps()->Styles();
            FComplRender->SetStyles(styles ? styles->Styles() : nullptr);
            FComplRender->SetFont(FFont->ToQFont());
            FComplRender->SetText(AHint);
            const QSize size = FComplRender->Measure(canvas);
            right = std::min(right, size.width());
            bottom = size.height();
        } else {
            // Plain text, also for formatted hints while no renderer is registered.
            const QStringList lines = WrapText(canvas, AHint, MaxWidth);
            int widest = 0;
            for (const QString& line : lines)
                widest = std::max(widest, canvas.TextExtent(line).width());
            right = widest;
            // Paint advances by this same height: 3 lines of 16 pixels give 48, and the window is
            // 50 high.
            bottom = int(lines.size()) * canvas.TextExtent(QString()).height();
            FWrapWidth = MaxWidth;
        }
        canvas.Restore();
    }
    // The window's frame takes a pixel on each side.
    return QRect(0, 0, right + 6, bottom + 2);
}

void TSyntHintWindow::Paint(TCanvas& Canvas, const QRect& ClientRect)
{
    QRect r = ClientRect;
    r.setLeft(r.left() + 1);
    Canvas.Save();
    Canvas.IntersectClip(ClientRect);
    int top = r.top();
    if (FLineInfos) {
        for (int i = 0; i < int(FLineInfos->size()); ++i) {
            TLineInfo& info = *(*FLineInfos)[i];
            const int h = info.GetHeights(0);
            PreviewLine(Canvas, info, FFirstLine + i, true, QRect(r.left(), top, r.width(), h));
            top += h;
        }
    } else if (FComplRender) {
        Canvas.SetBrush(QBrush(ColorToQColor(FColor)));
        Canvas.SetFont(FFont->ToQFont());
        FComplRender->Draw(Canvas, r);
    } else {
        Canvas.SetFont(FFont->ToQFont());
        Canvas.SetPen(QPen(ColorToQColor(FFont->Color())));
        const int h = Canvas.TextExtent(QString()).height();
        for (const QString& line : WrapText(Canvas, FCaption, FWrapWidth)) {
            // QRect::bottom() is the last row inside, hence the + 1. With 40 rows from 0 and
            // 16-pixel lines, tops 0, 16 and 32 are drawn, the last one clipped, and 48 stops the
            // loop.
            if (top >= r.bottom() + 1)
                break;
            Canvas.TextOut(r.left() + 1, top, line);
            top += h;
        }
    }
    Canvas.Restore();
}

void TSyntHintWindow::ActivateHint(const QRect& ScreenRect, const QString& AHint)
{
    // The state is set before ShowAt, which paints anew and may need the caption. AHint should be
    // the text last given to CalcHintRect, or the size will not fit it.
    FCaption = AHint;
    FBoundsRect = ScreenRect;
    FVisible = true;
    if (FSurface)
        FSurface->ShowAt(ScreenRect);
}

void TSyntHintWindow::Hide()
{
    if (!FVisible)
        return;
    FVisible = false;
    if (FSurface)
        FSurface->HideWindow();
}
