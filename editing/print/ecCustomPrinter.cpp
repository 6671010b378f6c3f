/*
 * Keeps the page settings, works out the page rectangles and runs the print job. Setters store a
 * value and call Refresh; UpdatePages recalculates the page information and the pages only while
 * FInvalid is set. PrintPages brings the pages up to date, opens the job and calls PrintPage for
 * each page of each copy. PrintPage wraps the canvas in the colour mode, draws the header and
 * footer bands and leaves the rest to PrintPageBody. Margins are held in inches whatever the
 * units, and become device pixels only when a rectangle is asked for.
 */
#include "editing/print/ecCustomPrinter.h"

#include "editing/print/ecColorModeCanvas.h"
#include "editing/print/ecSystemPrinter.h"
#include "platform/Canvas.h"
#include "platform/Color.h"
#include "platform/Exception.h"
#include "platform/PainterCanvas.h"

#include <QPageLayout>
#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <cmath>

namespace {

// How many of the unit make one inch: multiply to get from inches to the unit, divide to get back.
double UnitFactor(TPrintUnits Units)
{
    switch (Units) {
    case puMM: return 25.4;
    case puCM: return 2.54;
    case puThousandthsOfInches: return 1000.0;
    case puInch: break;
    }
    return 1.0;
}

// Inches to device pixels, halves to the even neighbour; kept inside a range any page
// arithmetic can add and subtract without overflowing.
int ToPixels(double Inches, int PixelsPerInch)
{
    const double pixels = std::nearbyint(Inches * PixelsPerInch);
    // Clamped before the cast, because converting a double outside the range of int is undefined.
    return int(std::clamp(pixels, -1e8, 1e8));
}

}  // namespace

TecCustomPrinter::TecCustomPrinter(QObject* Owner)
    : QObject(Owner),
      FFontHeader(std::make_unique<TFont>()),
      FFontFooter(std::make_unique<TFont>())
{
    // Has to come first, since the starting margins are the minimum margins found in FInfo. The
    // casts keep the fraction: 100 pixels at 600 per inch is 0.167 inch, where an integer division
    // would give 0.
    FInfo.Update(poPortrait, true);
    FMarginLeft = double(FInfo.MinMargin.Left) / FInfo.Inch.x();
    FMarginRight = double(FInfo.MinMargin.Right) / FInfo.Inch.x();
    FMarginTop = double(FInfo.MinMargin.Top) / FInfo.Inch.y();
    FMarginBottom = double(FInfo.MinMargin.Bottom) / FInfo.Inch.y();
    // The signal is connected after the name and size are set, so these first values do not call
    // Refresh. Later changes made directly on either font do.
    for (TFont* font : {FFontHeader.get(), FFontFooter.get()}) {
        font->SetName(QStringLiteral("Courier New"));
        font->SetSize(10);
        connect(font, &TFont::Changed, this, [this] { Refresh(); });
    }
}

TecCustomPrinter::~TecCustomPrinter() = default;

// ---- settings -------------------------------------------------------------------------

double TecCustomPrinter::ToUnits(double Inches) const { return Inches * UnitFactor(FUnits); }

// Stores a margin given in the current units, unless it is smaller than the printer's minimum;
// then the old one stays. With millimetres, 600 pixels per inch and a minimum of 100, 25.4 becomes
// 1 inch (600 pixels) and is taken, while 2.54 becomes 60 pixels and is dropped.
void TecCustomPrinter::SetMargin(double& Inches, double Value, int MinPixels, int PixelsPerInch)
{
    const double inches = Value / UnitFactor(FUnits);
    // Written so that NaN fails the test and is dropped.
    if (inches * PixelsPerInch >= MinPixels)
        Inches = inches;
    Refresh();
}

double TecCustomPrinter::MarginLeft() const { return ToUnits(FMarginLeft); }
double TecCustomPrinter::MarginRight() const { return ToUnits(FMarginRight); }
double TecCustomPrinter::MarginTop() const { return ToUnits(FMarginTop); }
double TecCustomPrinter::MarginBottom() const { return ToUnits(FMarginBottom); }

void TecCustomPrinter::SetMarginLeft(double Value)
{
    SetMargin(FMarginLeft, Value, FInfo.MinMargin.Left, FInfo.Inch.x());
}

void TecCustomPrinter::SetMarginRight(double Value)
{
    SetMargin(FMarginRight, Value, FInfo.MinMargin.Right, FInfo.Inch.x());
}

void TecCustomPrinter::SetMarginTop(double Value)
{
    SetMargin(FMarginTop, Value, FInfo.MinMargin.Top, FInfo.Inch.y());
}

void TecCustomPrinter::SetMarginBottom(double Value)
{
    SetMargin(FMarginBottom, Value, FInfo.MinMargin.Bottom, FInfo.Inch.y());
}

void TecCustomPrinter::SetOrientation(TPrinterOrientation Value)
{
    FOrientation = Value;
    // The printer is told as well because UpdatePages reads the orientation back from it; a value
    // stored here alone would be overwritten at the next update.
    if (ecSystemPrinter::PrinterExists())
        ecSystemPrinter::Printer().setPageOrientation(Value == poPortrait ? QPageLayout::Portrait
                                                                          : QPageLayout::Landscape);
    Refresh();
}

void TecCustomPrinter::SetFontHeader(const TFont* Value)
{
    FFontHeader->Assign(Value);
    Refresh();
}

void TecCustomPrinter::SetFontFooter(const TFont* Value)
{
    FFontFooter->Assign(Value);
    Refresh();
}

void TecCustomPrinter::SetHeader(const QString& Value)
{
    FHeader = Value;
    Refresh();
}

void TecCustomPrinter::SetFooter(const QString& Value)
{
    FFooter = Value;
    Refresh();
}

void TecCustomPrinter::SetFields(const QStringList& Value)
{
    // Kept sorted without regard to case; a line already there is not added again.
    QStringList fields;
    for (const QString& line : Value) {
        // Finds the first field not less than the line, which is both where an equal one would be
        // and where a new one keeps the order. From "b", "A", "B" the result is "A", "b": the
        // first spelling stays.
        const auto at = std::lower_bound(fields.begin(), fields.end(), line, [](const QString& A, const QString& B) {
            return A.compare(B, Qt::CaseInsensitive) < 0;
        });
        if (at != fields.end() && at->compare(line, Qt::CaseInsensitive) == 0)
            continue;
        fields.insert(at, line);
    }
    FFields = fields;
    Refresh();
}

void TecCustomPrinter::SetColorMode(TPrintColorMode Value)
{
    FColorMode = Value;
    Refresh();
}

void TecCustomPrinter::SetFirstPageHeadline(bool Value)
{
    if (FFirstPageHeadline == Value)
        return;
    FFirstPageHeadline = Value;
    Refresh();
}

// ---- operations ---------------------------------------------------------------------

void TecCustomPrinter::Print()
{
    Refresh();
    // The refresh has been done above, so PrintPages is told not to repeat it.
    PrintPages(1, PageCount(), false);
}

void TecCustomPrinter::PrintPages(int FromPage, int ToPage, bool DoRefresh)
{
    if (!ecSystemPrinter::PrinterExists())
        return;
    if (DoRefresh)
        Refresh();
    // Updates before the orientation is set below, because this may replace FOrientation with the
    // printer's own.
    UpdatePages();
    QPrinter& printer = ecSystemPrinter::Printer();
    printer.setPageOrientation(FOrientation == poPortrait ? QPageLayout::Portrait : QPageLayout::Landscape);
    printer.setDocName(FTitle);
    QPainter painter;
    if (!painter.begin(&printer))
        throw EInvalidOperation(QStringLiteral("The print job could not be started"));
    try {
        // Declared inside the try block so that it is gone before painter.end() on both ways out.
        PainterCanvas canvas(painter);
        for (int copy = 0; copy < FCopies; ++copy) {
            for (int p = FromPage; p <= ToPage; ++p) {
                FPage = p;
                PrintPage(canvas, p);
                // A new page is started only between pages, here and between copies below, so no
                // blank sheet follows the last. Two copies of pages 1 to 3 make 2 + 1 + 2 = 5
                // calls for six pages.
                if (p < ToPage)
                    printer.newPage();
            }
            if (copy < FCopies - 1)
                printer.newPage();
        }
    } catch (...) {
        // FPage holds a page number only while a job runs, so it goes back to -1 on failure as
        // well as at the normal end.
        FPage = -1;
        painter.end();
        throw;
    }
    FPage = -1;
    painter.end();
}

void TecCustomPrinter::UpdatePages()
{
    if (!FInvalid)
        return;
    // An existing printer's layout wins over the stored orientation, so a change made on the
    // printer itself is picked up here. Without a printer the stored value stands.
    if (ecSystemPrinter::PrinterExists())
        FOrientation = ecSystemPrinter::Printer().pageLayout().orientation() == QPageLayout::Landscape ? poLandscape
                                                                                                      : poPortrait;
    FInfo.Update(FOrientation, false);
    CalcPages();
    // Cleared last: if CalcPages throws, the pages still count as out of date and the next call
    // tries again.
    FInvalid = false;
}

bool TecCustomPrinter::PageSetup()
{
    const TPageSetupDialogClass dialogClass = GetSetupDialogClass();
    if (!dialogClass)
        return false;
    std::unique_ptr<IecPageSetupDialog> dialog = dialogClass();
    if (!dialog)
        return false;
    dialog->SetParams(this);
    const bool ok = dialog->ExecuteModal();
    // The dialog writes its values back only when it was accepted.
    if (ok)
        dialog->GetParams(this);
    return ok;
}

// An empty class makes PageSetup answer false without showing a dialog.
TPageSetupDialogClass TecCustomPrinter::GetSetupDialogClass() const { return {}; }

void TecCustomPrinter::Assign(const TecCustomPrinter* Source)
{
    if (!Source || Source == this)
        return;
    // Margins are in inches on both sides, so they can be copied without conversion even when the
    // units differ.
    FMarginLeft = Source->FMarginLeft;
    FMarginRight = Source->FMarginRight;
    FMarginTop = Source->FMarginTop;
    FMarginBottom = Source->FMarginBottom;
    FUnits = Source->FUnits;
    SetOrientation(Source->FOrientation);
    FFontHeader->Assign(Source->FFontHeader.get());
    FFontFooter->Assign(Source->FFontFooter.get());
    FFooter = Source->FFooter;
    FHeader = Source->FHeader;
    FFirstPageHeadline = Source->FFirstPageHeadline;
    Refresh();
}

// ---- pages ----------------------------------------------------------------------------

TPrintRect TecCustomPrinter::GetMarginRect() const
{
    // The rectangle's origin is the corner of the printable area, while margins count from the
    // paper's edge, hence the minimum margins in the sums. At 600 pixels per inch, with minimums
    // of 100 and a print width of 4760, margins of 1 inch give Left 600 - 100 = 500 and Right 4760
    // + 100 - 600 = 4260.
    TPrintRect r;
    r.Left = ToPixels(FMarginLeft, FInfo.Inch.x()) - FInfo.MinMargin.Left;
    r.Top = ToPixels(FMarginTop, FInfo.Inch.y()) - FInfo.MinMargin.Top;
    r.Right = FInfo.PrintSize.x() + FInfo.MinMargin.Right - ToPixels(FMarginRight, FInfo.Inch.x());
    r.Bottom = FInfo.PrintSize.y() + FInfo.MinMargin.Bottom - ToPixels(FMarginBottom, FInfo.Inch.y());
    return r;
}

TPrintRect TecCustomPrinter::GetBodyRect(TCanvas& Canvas, int PageNo)
{
    TPrintRect r = GetMarginRect();
    // The first page has no bands unless FFirstPageHeadline is set; PrintPage makes the same test,
    // and the two must agree.
    if (PageNo != 1 || FFirstPageHeadline) {
        const TPrintRect bands = GetHeaderFooterSize(Canvas, PageNo);
        r.Left += bands.Left;
        r.Top += bands.Top;
        r.Right -= bands.Right;
        r.Bottom -= bands.Bottom;
    }
    return r;
}

void TecCustomPrinter::DoBeforePrintPage(TCanvas& Canvas)
{
    if (OnBeforePrintPage)
        OnBeforePrintPage(this, Canvas);
}

void TecCustomPrinter::DoAfterPrintPage(TCanvas& Canvas)
{
    if (OnAfterPrintPage)
        OnAfterPrintPage(this, Canvas);
}

void TecCustomPrinter::PrintPage(TCanvas& Canvas, int PageNo)
{
    // A page outside the range paints nothing and calls neither handler.
    if (PageNo < 1 || PageNo > PageCount())
        return;
    // Everything the page sets on the canvas passes the colour mode.
    TColorModeCanvas canvas(Canvas, FColorMode);
    // Stands outside the try block, so if this handler throws, the one for after the page is not
    // called.
    DoBeforePrintPage(canvas);
    try {
        TPrintRect r = GetMarginRect();
        TPrintRect bands;
        if (PageNo != 1 || FFirstPageHeadline) {
            bands = GetHeaderFooterSize(canvas, PageNo);
            if (bands.Top > 0) {
                // The clip is put back after each band, so clipping done for the header cannot cut
                // off the footer or the body.
                const TCanvas::TClipState clip = canvas.SaveClip();
                DrawHeaderFooter(canvas, {r.Left, r.Top, r.Right, r.Top + bands.Top}, hfkHeader, PageNo);
                canvas.RestoreClip(clip);
            }
            if (bands.Bottom > 0) {
                const TCanvas::TClipState clip = canvas.SaveClip();
                DrawHeaderFooter(canvas, {r.Left, r.Bottom - bands.Bottom, r.Right, r.Bottom}, hfkFooter, PageNo);
                canvas.RestoreClip(clip);
            }
            r.Top += bands.Top;
            r.Bottom -= bands.Bottom;
        }
        // The rectangle is reduced by the top and bottom bands only; the side bands reach the body
        // through the last argument.
        PrintPageBody(canvas, PageNo, r, bands);
    } catch (...) {
        // The handler for after the page runs on failure too, before the exception goes on to
        // PrintPages, which ends the job.
        DoAfterPrintPage(canvas);
        throw;
    }
    DoAfterPrintPage(canvas);
}
