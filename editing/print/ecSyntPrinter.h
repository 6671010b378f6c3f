#pragma once
// The printer of an editor's highlighted text: pagination of the editor's lines (word
// wrap, folded lines, selection or character ranges, forced page breaks), the painting
// of each page's lines through the editor's own line walk, and line numbers in a band
// beside the text.
//
// Attached to an editor it is one of the editor's clients: the editor's print commands
// find it there, and every change of the editor's text marks the pagination invalid.

#include "editing/print/ecCustomPrinter.h"
#include "editor/ecEditorServices.h"
#include "editor/ecSyntMemoTypes.h"
#include "engine/ecSyntAnal_clients.h"

#include <QPointer>
#include <memory>
#include <vector>

class TCustomSyntaxMemo;
class TLineInfo;

enum TLineNumbersPos { lnpNone, lnpLeft, lnpRight, lnpOddLeft, lnpOddRight };

// Where a page starts: the 0-based text line and the sub-line of it (non-zero when a
// wrapped line goes on from the page before).
struct TPageBreak {
    int Line = 0;
    int SubLine = 0;
    friend bool operator==(const TPageBreak&, const TPageBreak&) = default;
};

class TecSyntPrinter;
// Lets the owner start a new page before Line; LineTop is where it would start.
using TForceNewPageEvent = std::function<void(TecSyntPrinter* Sender, const TPrintRect& PrintRect, int Line,
                                              int LineHeight, int LineTop, bool& ForceNewPage)>;

class TecSyntPrinter : public TecCustomPrinter, public IecPrinterClient, public IecTextClient {
    Q_OBJECT
    // The main window hands the active document's editor (or none) over by this name.
    Q_PROPERTY(QObject* SyntMemo READ SyntMemoObject WRITE SetSyntMemoObject)

public:
    static constexpr TSyntMemoPrintOptions DefaultOptions{mpWordWrap | mpBlockHighlight | mpBackColor};

    explicit TecSyntPrinter(QObject* Owner = nullptr);
    ~TecSyntPrinter() override;

    TCustomSyntaxMemo* SyntMemo() const;
    void SetSyntMemo(TCustomSyntaxMemo* Value);
    QObject* SyntMemoObject() const;
    void SetSyntMemoObject(QObject* Value);
    TSyntMemoPrintOptions Options() const { return FOptions; }
    void SetOptions(TSyntMemoPrintOptions Value);
    TFont* FontLineNumders() const { return FFontLineNumders.get(); }
    void SetFontLineNumders(const TFont* Value);
    TLineNumbersPos LineNumbersPos() const { return FLineNumbersPos; }
    void SetLineNumbersPos(TLineNumbersPos Value);
    bool PrintSelection() const { return FPrintSelection; }
    void SetPrintSelection(bool Value) override;
    // A character range to print when either is positive (an end before the start means
    // to the end of the text).
    int PrintStartPos() const { return FPrintStartPos; }
    void SetPrintStartPos(int Value);
    int PrintEndPos() const { return FPrintEndPos; }
    void SetPrintEndPos(int Value);
    // Below the last line the latest page painting drew (for OnAfterPrintPage).
    int PosAfterLines() const { return FPosAfterLines; }

    TForceNewPageEvent OnForceNewPage;

    // Paginates first when needed.
    int PageCount() override;
    // Where each page starts, as of the last pagination.
    const std::vector<TPageBreak>& PageBreaks() const { return FPages; }

    void Print() override { TecCustomPrinter::Print(); }
    bool PageSetup() override;
    void Assign(const TecCustomPrinter* Source) override;

    // The editor's text changed: the pages no longer match it.
    void TextChanged(TSyntMemoStrings* Sender, int Pos, int Count, int LineChange) override;

    // The dialog PageSetup of an editor printer opens; registered by the page-setup
    // dialog's code at start-up (none until then: PageSetup answers false).
    static void RegisterSetupDialogClass(TPageSetupDialogClass DialogClass);

protected:
    void PrintPageBody(TCanvas& Canvas, int PageNo, const TPrintRect& BodyRect, const TPrintRect& Bands) override;
    void CalcPages() override;
    void DrawHeaderFooter(TCanvas& Canvas, const TPrintRect& Rect, THeaderFooterKind Kind, int PageNo) override;
    TPrintRect GetHeaderFooterSize(TCanvas& Canvas, int PageNo) override;
    TPageSetupDialogClass GetSetupDialogClass() const override;

private:
    // Whether line Line takes part in the printout, and its column limits.
    bool LineInRange(int Line, int& FromPos, int& ToPos) const;
    bool NumbersLeft(int PageNo) const;
    void ClearLayouts();

    QPointer<TCustomSyntaxMemo> FSyntMemo;
    TSyntMemoPrintOptions FOptions = DefaultOptions;
    std::unique_ptr<TFont> FFontLineNumders;
    TLineNumbersPos FLineNumbersPos = lnpNone;
    bool FPrintSelection = false;
    int FPrintStartPos = 0;
    int FPrintEndPos = 0;
    int FPosAfterLines = 0;
    std::vector<TPageBreak> FPages;
    // One per text line of the last pagination; null for lines not printed.
    std::vector<std::unique_ptr<TLineInfo>> FLineInfos;
    int FCurLine = -1;  // whose number the line-number band shows
};
