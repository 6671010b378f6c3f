/*
 * Breaks the text of an attached editor into pages and paints them, with the editor's ProcessLine
 * doing both the measuring and the drawing. CalcPages walks the lines and leaves two results, the
 * page starts in FPages and the line layouts in FLineInfos; PrintPageBody reads both, so it
 * depends on a pagination that matches the present text and settings. To keep them matched, the
 * setters, changes of the number font and edits of the text go through Refresh, and PageCount
 * calls UpdatePages before it counts. While painting, FCurLine carries the current line to
 * DrawHeaderFooter for the number band.
 */
#include "editing/print/ecSyntPrinter.h"

#include "editing/print/ecSystemPrinter.h"
#include "editor/ecCollapsedRanges.h"
#include "editor/ecLineInfo.h"
#include "editor/ecSyntMemo.h"
#include "engine/ecSupport.h"
#include "engine/ecSyntAnal_analysis.h"
#include "platform/Canvas.h"
#include "platform/MetricsCanvas.h"

#include <QImage>
#include <QPrinter>

namespace {

TPageSetupDialogClass& SetupDialogClass()
{
    // Built on the first call, so a registration made during static initialization of another
    // source file finds it ready whatever the initialization order.
    static TPageSetupDialogClass dialogClass;
    return dialogClass;
}

// Stands in for the printer while paginating without one: text is measured at the
// resolution of the default sheet.
QImage MeasuringImage(int PixelsPerInch)
{
    QImage image(1, 1, QImage::Format_RGB32);
    // An inch is 0.0254 m and the added 0.5 rounds to nearest: 96 dots per inch give 3779.5,
    // stored as 3780.
    const int dotsPerMeter = int(PixelsPerInch / 0.0254 + 0.5);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    return image;
}

}  // namespace

TecSyntPrinter::TecSyntPrinter(QObject* Owner) : TecCustomPrinter(Owner), FFontLineNumders(std::make_unique<TFont>())
{
    FFontLineNumders->SetName(QStringLiteral("Courier New"));
    FFontLineNumders->SetSize(8);
    // FontLineNumders() hands out the font itself, so it can be edited without passing through
    // SetFontLineNumders; this connection catches those edits. It is made after the defaults are
    // set, so they do not trigger it.
    connect(FFontLineNumders.get(), &TFont::Changed, this, [this] { Refresh(); });
}

// Detaching takes this object off the editor's client list, which would otherwise keep a pointer
// to a destroyed printer.
TecSyntPrinter::~TecSyntPrinter() { SetSyntMemo(nullptr); }

void TecSyntPrinter::RegisterSetupDialogClass(TPageSetupDialogClass DialogClass)
{
    SetupDialogClass() = std::move(DialogClass);
}

TPageSetupDialogClass TecSyntPrinter::GetSetupDialogClass() const { return SetupDialogClass(); }

// ---- settings -------------------------------------------------------------------------

void TecSyntPrinter::SetSyntMemo(TCustomSyntaxMemo* Value)
{
    if (FSyntMemo == Value)
        return;
    if (FSyntMemo) {
        FSyntMemo->Core()->RemoveClient(this);
        // Without this, the death of an editor no longer printed would still invalidate the pages
        // of the new one.
        disconnect(FSyntMemo, &QObject::destroyed, this, nullptr);
    }
    FSyntMemo = Value;
    if (FSyntMemo) {
        // As a client the printer is found by the editor's print commands and told of
        // every text change.
        FSyntMemo->Core()->AddClient(this);
        // Qt clears QPointers before it emits destroyed, so FSyntMemo is already null here and the
        // next pagination finds no editor.
        connect(FSyntMemo, &QObject::destroyed, this, [this] { Refresh(); });
    }
    Refresh();
}

TCustomSyntaxMemo* TecSyntPrinter::SyntMemo() const { return FSyntMemo.data(); }

QObject* TecSyntPrinter::SyntMemoObject() const { return FSyntMemo.data(); }

// The cast yields null for an object that is not an editor control, so passing one detaches the
// current editor.
void TecSyntPrinter::SetSyntMemoObject(QObject* Value) { SetSyntMemo(qobject_cast<TCustomSyntaxMemo*>(Value)); }

void TecSyntPrinter::SetOptions(TSyntMemoPrintOptions Value)
{
    FOptions = Value;
    Refresh();
}

void TecSyntPrinter::SetFontLineNumders(const TFont* Value)
{
    FFontLineNumders->Assign(Value);
    Refresh();
}

void TecSyntPrinter::SetLineNumbersPos(TLineNumbersPos Value)
{
    FLineNumbersPos = Value;
    Refresh();
}

void TecSyntPrinter::SetPrintSelection(bool Value)
{
    if (FPrintSelection == Value)
        return;
    FPrintSelection = Value;
    Refresh();
}

void TecSyntPrinter::SetPrintStartPos(int Value)
{
    if (FPrintStartPos == Value)
        return;
    FPrintStartPos = Value;
    Refresh();
}

void TecSyntPrinter::SetPrintEndPos(int Value)
{
    if (FPrintEndPos == Value)
        return;
    FPrintEndPos = Value;
    Refresh();
}

int TecSyntPrinter::PageCount()
{
    UpdatePages();
    return int(FPages.size());
}

bool TecSyntPrinter::PageSetup() { return TecCustomPrinter::PageSetup(); }

void TecSyntPrinter::Assign(const TecCustomPrinter* Source)
{
    TecCustomPrinter::Assign(Source);
    // The attached editor, the start and end positions and OnForceNewPage are not copied here; a
    // source of another printer class gives only what the base class takes.
    if (const auto* source = qobject_cast<const TecSyntPrinter*>(Source); source && source != this) {
        FOptions = source->FOptions;
        SetColorMode(source->ColorMode());
        FFontLineNumders->Assign(source->FFontLineNumders.get());
        FLineNumbersPos = source->FLineNumbersPos;
        FPrintSelection = source->FPrintSelection;
        Refresh();
    }
}

void TecSyntPrinter::TextChanged(TSyntMemoStrings* Sender, int Pos, int Count, int LineChange)
{
    Q_UNUSED(Sender)
    Q_UNUSED(Pos)
    Q_UNUSED(Count)
    Q_UNUSED(LineChange)
    // The page breaks and the kept line layouts describe the old text: printing them
    // would cut pages in the wrong places or paint lines that are gone.
    Refresh();
}

// ---- line numbers ---------------------------------------------------------------------

bool TecSyntPrinter::NumbersLeft(int PageNo) const
{
    // With lnpOddLeft page 1 has its numbers on the left and page 2 on the right; lnpOddRight is
    // the mirror image. The result is also false for lnpNone, so callers must rule that out first.
    const bool odd = PageNo % 2 != 0;
    return FLineNumbersPos == lnpLeft || (FLineNumbersPos == lnpOddLeft && odd) ||
           (FLineNumbersPos == lnpOddRight && !odd);
}

TPrintRect TecSyntPrinter::GetHeaderFooterSize(TCanvas& Canvas, int PageNo)
{
    TPrintRect r = TecCustomPrinter::GetHeaderFooterSize(Canvas, PageNo);
    if (FLineNumbersPos != lnpNone) {
        SelectFont(Canvas, *FFontLineNumders);
        // The band is six digits wide whatever the line count, so the text width does not shift as
        // the numbers grow. The font has to be selected before measuring.
        const int width = Canvas.TextExtent(u"000000").width();
        if (NumbersLeft(PageNo))
            r.Left = width;
        else
            r.Right = width;
    }
    return r;
}

void TecSyntPrinter::DrawHeaderFooter(TCanvas& Canvas, const TPrintRect& Rect, THeaderFooterKind Kind, int PageNo)
{
    TecCustomPrinter::DrawHeaderFooter(Canvas, Rect, Kind, PageNo);
    if (FLineNumbersPos == lnpNone || (Kind != hfkLeftLineNumbers && Kind != hfkRightLineNumbers))
        return;
    const bool left = NumbersLeft(PageNo);
    // PrintPageBody asks for both side bands when both have a width; only the side that
    // NumbersLeft picks for this page gets the number.
    if ((Kind == hfkLeftLineNumbers) != left)
        return;
    SelectFont(Canvas, *FFontLineNumders);
    // FCurLine is 0-based and is set by PrintPageBody just before the call. Rect spans all the
    // sub-lines drawn for the line, so a wrapped line has its number halfway down: from 100 to 160
    // with digits 20 high, it is drawn at 120.
    const QString number = QString::number(FCurLine + 1);
    const QSize extent = Canvas.TextExtent(number);
    const int x = left ? Rect.Left : Rect.Right - extent.width();
    Canvas.TextOut(x, (Rect.Top + Rect.Bottom - extent.height()) / 2, number);
}

// ---- pagination -----------------------------------------------------------------------

bool TecSyntPrinter::LineInRange(int Line, int& FromPos, int& ToPos) const
{
    // Both limits at 0 mean the whole line; a ToPos of 0 stands for no right limit.
    FromPos = 0;
    ToPos = 0;
    TSyntMemoCore* memo = FSyntMemo->Core();
    int a = 0;
    int b = 0;
    // The selection takes precedence: the start and end positions are looked at only when it is
    // off.
    if (FPrintSelection) {
        if (memo->SelectMode() == msColumn) {
            const QRect block = memo->SelRect();
            if (Line < block.top() || Line > block.bottom())
                return false;
            // The block's edges are converted separately for each line, since the same column need
            // not be the same character offset on another line.
            FromPos = memo->LogToLinesPos({block.left(), Line}).X;
            ToPos = memo->LogToLinesPos({block.right(), Line}).X;
            return true;
        }
        a = memo->SelStart();
        b = memo->SelStart() + memo->SelLength();
    } else if (FPrintStartPos > 0 || FPrintEndPos > 0) {
        a = FPrintStartPos;
        b = FPrintEndPos >= FPrintStartPos ? FPrintEndPos : memo->TextLength();
    } else {
        return true;
    }
    const TSyntMemoStrings* lines = memo->Lines();
    const int s = lines->LineIndex(Line) - 1;
    const int l = lines->LineLength(Line);
    // A line that starts exactly at b is out, while one that ends exactly at a is still in. For a
    // range from 12 to 25, a line at 10 of length 8 gets FromPos 2 and no right limit, and a line
    // at 20 of length 10 gets ToPos 5. As s is below b here, a ToPos set below is at least 1.
    if (s + l < a || s >= b)
        return false;
    if (a > s)
        FromPos = a - s;
    if (b < s + l)
        ToPos = b - s;
    return true;
}

void TecSyntPrinter::ClearLayouts() { FLineInfos.clear(); }

void TecSyntPrinter::CalcPages()
{
    // Cleared ahead of the editor check, so with no editor attached the page count is 0.
    FPages.clear();
    BeginWaitCursor();
    struct EndWait {
        ~EndWait() { EndWaitCursor(); }
    } endWait;
    // Text is measured on the printer, or without one at the resolution of the default
    // sheet, so that it breaks where it will be printed.
    const QImage image = MeasuringImage(PrinterInfo().Inch.x());
    const QPaintDevice* device = ecSystemPrinter::PrinterExists() ? static_cast<const QPaintDevice*>(
                                                                        &ecSystemPrinter::Printer())
                                                                  : &image;
    MetricsCanvas canvas(QFont(), device);
    if (!FSyntMemo)
        return;
    TSyntMemoCore* memo = FSyntMemo->Core();
    TPrintRect q = GetBodyRect(canvas, 1);
    ClearLayouts();
    const int lineCount = memo->LineCount();
    // Entries start out null and stay so for lines that are folded away, out of range or hidden;
    // PrintPageBody skips them by that.
    FLineInfos.resize(size_t(std::max(0, lineCount)));
    FPages.push_back({0, 0});
    int y = q.Top;
    // The options are held by the editor, so PrintPageBody sets them again; measuring and drawing
    // under different options would disagree on the line breaks.
    memo->SetPrintOptions(FOptions);
    for (int i = 0; i < lineCount; ++i) {
        if (FOptions.testFlag(mpHideCollapsed) && !memo->Collapsed()->IsLineVisible(TextLine(i)))
            continue;
        int fromPos = 0;
        int toPos = 0;
        if (!LineInRange(i, fromPos, toPos))
            continue;
        auto info = std::make_unique<TLineInfo>();
        memo->ProcessLine(canvas, *info, i, ptLineHeight, q.ToQRect(), QPoint(0, 0), fromPos, toPos);
        if (info->Hidden())
            continue;
        // The reference is taken before the move and stays valid after it, because the layout
        // itself remains on the heap, now owned by FLineInfos.
        const TLineInfo& li = *info;
        FLineInfos[size_t(i)] = std::move(info);
        if (OnForceNewPage) {
            bool force = false;
            OnForceNewPage(this, q, i, li.Height(), y, force);
            if (force) {
                // The whole line goes to the new page, however tall it is.
                q = GetBodyRect(canvas, int(FPages.size()) + 1);
                y = q.Top + li.Height();
                FPages.push_back({i, 0});
                continue;
            }
        }
        for (int j = 0; j < li.LineCount(); ++j) {
            const int h = li.GetHeights(j);
            // A sub-line that ends exactly at the bottom still fits. With a body from 100 to 1000,
            // y at 980 and a height of 30, the sum 1010 is too far, so sub-line j opens a new page
            // and y becomes 130. A sub-line taller than a page is placed once like the others, so
            // the loop still ends.
            if (y + h > q.Bottom) {
                // The body is asked for anew because it can differ by page; the size plus one is
                // the number of the page about to be added.
                q = GetBodyRect(canvas, int(FPages.size()) + 1);
                y = q.Top + h;
                FPages.push_back({i, j});
            } else {
                y += h;
            }
        }
    }
}

// ---- painting -------------------------------------------------------------------------

void TecSyntPrinter::PrintPageBody(TCanvas& Canvas, int PageNo, const TPrintRect& BodyRect, const TPrintRect& Bands)
{
    if (!FSyntMemo || PageNo < 1 || PageNo > int(FPages.size()))
        return;
    TSyntMemoCore* memo = FSyntMemo->Core();
    const auto resetStaples = [&] {
        if (FOptions.testFlag(mpBlockStaples) && memo->SyntObj())
            memo->SyntObj()->ResetStaples();
    };
    resetStaples();
    memo->SetPrintOptions(FOptions);

    const TPrintRect& r = BodyRect;
    // Page 1 without a headline shows no numbers, yet the text rectangle below still gives up the
    // band widths.
    const bool numbers = (PageNo != 1 || FirstPageHeadline()) && (Bands.Left > 0 || Bands.Right > 0);
    TPrintRect t = r;
    t.Left += Bands.Left;
    t.Right -= Bands.Right;

    const TPageBreak first = FPages[size_t(PageNo - 1)];
    const bool hasNext = PageNo < int(FPages.size());
    const TPageBreak next = hasNext ? FPages[size_t(PageNo)] : TPageBreak{};
    int last = memo->LineCount() - 1;
    if (hasNext)
        last = next.SubLine != 0 ? next.Line : next.Line - 1;
    // Keeps the index inside the stored layouts should the editor hold more lines than were
    // paginated.
    last = std::min(last, int(FLineInfos.size()) - 1);

    const TCanvas::TClipState pageClip = Canvas.SaveClip();
    int y = r.Top;
    for (int i = first.Line; i <= last; ++i) {
        TLineInfo* li = FLineInfos[size_t(i)].get();
        if (!li)
            continue;
        const int lastSub = hasNext && i == next.Line && next.SubLine > 0 ? next.SubLine - 1 : li->LineCount() - 1;
        const int firstSub = i == first.Line ? first.SubLine : 0;
        int bottom = y;
        for (int j = firstSub; j <= lastSub; ++j)
            bottom += li->GetHeights(j);
        if (numbers) {
            FCurLine = i;
            if (t.Left - r.Left > 0) {
                DrawHeaderFooter(Canvas, {r.Left, y, t.Left, bottom}, hfkLeftLineNumbers, PageNo);
                Canvas.RestoreClip(pageClip);
            }
            if (r.Right - t.Right > 0) {
                DrawHeaderFooter(Canvas, {t.Right, y, r.Right, bottom}, hfkRightLineNumbers, PageNo);
                Canvas.RestoreClip(pageClip);
            }
        }
        // Needed even without numbers, as drawing the previous line may have left a narrower clip.
        Canvas.RestoreClip(pageClip);
        int fromPos = 0;
        int toPos = 0;
        // The answer can be ignored, since lines out of range have no layout and were skipped
        // above; just the limits are wanted.
        LineInRange(i, fromPos, toPos);
        // Here the point carries the first and last sub-line to draw.
        memo->ProcessLine(Canvas, *li, i, ptDrawing, QRect(t.Left, y, t.Right - t.Left, bottom - y),
                          QPoint(firstSub, lastSub), fromPos, toPos);
        y = bottom;
    }
    Canvas.RestoreClip(pageClip);
    Canvas.SetBrush(QBrush(Qt::NoBrush));
    // Stays at the top of the body when the page draws no line.
    FPosAfterLines = y;
    resetStaples();
}
