#pragma once
// The printing base: margins in a chosen unit, orientation, header and footer with
// fields, colour mode, copies, the page loop over the system printer and the page-setup
// hook. What a page body holds, and so how many pages there are, is the subclass's.
//
// Pagination is rebuilt lazily: a setting change or Refresh marks it invalid, UpdatePages
// rebuilds it once (re-reading the printer's metrics).

#include "editing/print/ecPrinterInfo.h"
#include "platform/Font.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class TCanvas;
class TecCustomPrinter;
class IecPageSetupDialog;

enum TPrintUnits { puMM, puCM, puInch, puThousandthsOfInches };
enum TPrintColorMode { cmRGB, cmGrayScale, cmBlackWhite };
// The bands GetHeaderFooterSize sizes and DrawHeaderFooter paints.
enum THeaderFooterKind { hfkHeader, hfkFooter, hfkLeftLineNumbers, hfkRightLineNumbers };

using TPrintPageEvent = std::function<void(TecCustomPrinter* Sender, TCanvas& Canvas)>;
using TGetFieldEvent = std::function<void(TecCustomPrinter* Sender, const QString& FieldName, QString& FieldValue)>;
// Makes the page-setup dialog; none means the printer has no dialog.
using TPageSetupDialogClass = std::function<std::unique_ptr<IecPageSetupDialog>()>;

class TecCustomPrinter : public QObject {
    Q_OBJECT

public:
    explicit TecCustomPrinter(QObject* Owner = nullptr);
    ~TecCustomPrinter() override;

    // ---- settings
    TPrintUnits Units() const { return FUnits; }
    void SetUnits(TPrintUnits Value) { FUnits = Value; }
    // In Units. A value smaller than the printer's minimal margin on that side is dropped
    // without a message; the pagination is marked invalid either way.
    double MarginLeft() const;
    void SetMarginLeft(double Value);
    double MarginRight() const;
    void SetMarginRight(double Value);
    double MarginTop() const;
    void SetMarginTop(double Value);
    double MarginBottom() const;
    void SetMarginBottom(double Value);
    TPrinterOrientation Orientation() const { return FOrientation; }
    void SetOrientation(TPrinterOrientation Value);
    QString Title() const { return FTitle; }
    void SetTitle(const QString& Value) { FTitle = Value; }
    // Copied on writing; a change of the font itself also marks the pagination invalid.
    TFont* FontHeader() const { return FFontHeader.get(); }
    void SetFontHeader(const TFont* Value);
    TFont* FontFooter() const { return FFontFooter.get(); }
    void SetFontFooter(const TFont* Value);
    // Lines separated by line breaks; each line's parts are separated by tabs (left,
    // centre, right) and may hold fields "#name#".
    QString Header() const { return FHeader; }
    void SetHeader(const QString& Value);
    QString Footer() const { return FFooter; }
    void SetFooter(const QString& Value);
    // "name=value" lines, sorted, a name once; names compared without regard to case.
    QStringList Fields() const { return FFields; }
    void SetFields(const QStringList& Value);
    TPrintColorMode ColorMode() const { return FColorMode; }
    void SetColorMode(TPrintColorMode Value);
    bool FirstPageHeadline() const { return FFirstPageHeadline; }
    void SetFirstPageHeadline(bool Value);
    int Copies() const { return FCopies; }
    void SetCopies(int Value) { FCopies = Value; }

    TPrintPageEvent OnBeforePrintPage;
    TPrintPageEvent OnAfterPrintPage;
    TGetFieldEvent OnGetField;

    // The number of pages of the current pagination.
    virtual int PageCount() = 0;
    // The page PrintPages is printing, -1 otherwise.
    int Page() const { return FPage; }
    // The metrics pagination and preview use.
    const TecPrinterInfo& PrinterInfo() const { return FInfo; }

    // ---- operations
    // Re-paginates, then prints every page.
    void Print();
    // Prints FromPage..ToPage, Copies times in one job (uncollated); nothing without a
    // printer. DoRefresh re-paginates first.
    void PrintPages(int FromPage, int ToPage, bool DoRefresh);
    // Rebuilds the pagination when it is invalid.
    void UpdatePages();
    // Marks the pagination invalid.
    void Refresh() { FInvalid = true; }
    bool PagesInvalid() const { return FInvalid; }
    // The page-setup dialog; true when it was closed with OK (and the settings taken).
    virtual bool PageSetup();
    // Margins, units, orientation, fonts, header, footer and FirstPageHeadline of another
    // printer; then re-paginates.
    virtual void Assign(const TecCustomPrinter* Source);

    // Paints page PageNo (1-based) on Canvas in printable-area coordinates; nothing for a
    // page outside 1..PageCount. The preview draws its pages with it.
    virtual void PrintPage(TCanvas& Canvas, int PageNo);

    // ---- geometry, for the preview and the subclasses
    // The area inside the margins, in printable-area coordinates.
    TPrintRect GetMarginRect() const;
    // The margin rectangle less the bands of that page.
    TPrintRect GetBodyRect(TCanvas& Canvas, int PageNo);

    // Expands the fields of one band line, pairing "#" from the right.
    virtual void ReplaceFields(QString& Text, int PageNo);

protected:
    virtual void PrintPageBody(TCanvas& Canvas, int PageNo, const TPrintRect& BodyRect, const TPrintRect& Bands) = 0;
    virtual void CalcPages() = 0;
    virtual void DrawHeaderFooter(TCanvas& Canvas, const TPrintRect& Rect, THeaderFooterKind Kind, int PageNo);
    // Top: header height, Bottom: footer height, Left and Right: line-number band widths.
    virtual TPrintRect GetHeaderFooterSize(TCanvas& Canvas, int PageNo);
    virtual TPageSetupDialogClass GetSetupDialogClass() const;
    // Around every page: the colour-mode treatment and the page events.
    virtual void DoBeforePrintPage(TCanvas& Canvas);
    virtual void DoAfterPrintPage(TCanvas& Canvas);

    // The font for Canvas at its resolution, in the font's colour.
    static void SelectFont(TCanvas& Canvas, const TFont& Font);

private:
    void SetMargin(double& Inches, double Value, int MinPixels, int PixelsPerInch);
    double ToUnits(double Inches) const;
    void DrawBandLine(TCanvas& Canvas, const TPrintRect& Rect, const QString& Line, int Y, int PageNo);

    TecPrinterInfo FInfo;
    TPrintUnits FUnits = puInch;
    double FMarginLeft;
    double FMarginRight;
    double FMarginTop;
    double FMarginBottom;
    TPrinterOrientation FOrientation = poPortrait;
    QString FTitle;
    std::unique_ptr<TFont> FFontHeader;
    std::unique_ptr<TFont> FFontFooter;
    QString FHeader;
    QString FFooter;
    QStringList FFields;
    TPrintColorMode FColorMode = cmRGB;
    bool FFirstPageHeadline = true;
    int FCopies = 1;
    int FPage = -1;
    bool FInvalid = false;
};

// A page-setup dialog: takes a printer's settings, edits them modally and gives them
// back on OK.
class IecPageSetupDialog {
public:
    virtual ~IecPageSetupDialog() = default;
    virtual void SetParams(TecCustomPrinter* Printer) = 0;
    virtual void GetParams(TecCustomPrinter* Printer) = 0;
    // Shows the dialog modally; true when closed with OK.
    virtual bool ExecuteModal() = 0;
};
