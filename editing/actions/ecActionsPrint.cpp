#include "editing/actions/ecActionsPrint.h"

#include "editing/actions/ecEditorClients.h"
#include "editing/print/ecSyntPrinter.h"
#include "editing/print/ecSystemPrinter.h"
#include "editor/ecSyntMemo.h"

#include <QCoreApplication>
#include <QPrinter>
#include <QScopeGuard>

#include <algorithm>
#include <memory>

namespace {

QPointer<TecSyntPrinter> sharedPrinter;

void FreeSharedPrinter() { delete sharedPrinter.data(); }

// Which printer the process prints on: another one paginates differently.
struct PrinterChoice {
    QPrinter::OutputFormat format;
    QString name;
    QString file;
    bool operator==(const PrinterChoice&) const = default;
};

PrinterChoice CurrentPrinterChoice()
{
    const QPrinter& printer = ecSystemPrinter::Printer();
    return {printer.outputFormat(), printer.printerName(), printer.outputFileName()};
}

}  // namespace

// ---- TecBasePrintAction ----

TecBasePrintAction::TecBasePrintAction(QObject* Owner) : TecCommandAction(Owner) {}

TecCustomPrinter* TecBasePrintAction::SyntPrinter() const
{
    return qobject_cast<TecCustomPrinter*>(LinkComponent());
}

TecSyntPrinter* TecBasePrintAction::SharedPrinter()
{
    if (!sharedPrinter) {
        static const bool registered = [] {
            qAddPostRoutine(FreeSharedPrinter);
            return true;
        }();
        Q_UNUSED(registered);
        sharedPrinter = new TecSyntPrinter;
    }
    return sharedPrinter;
}

TecCustomPrinter* TecBasePrintAction::GetPrinter()
{
    TecCustomPrinter* printer = SyntPrinter();
    if (OnGetPrinter) {
        const TGetPrinterEvent handler = OnGetPrinter;
        handler(this, printer);
    }
    if (!printer && FAllowCreate)
        printer = SharedPrinter();
    if (auto* editorPrinter = qobject_cast<TecSyntPrinter*>(printer); editorPrinter && SyntMemo())
        editorPrinter->SetSyntMemo(SyntMemo());
    return printer;
}

void TecBasePrintAction::DoExecute()
{
    TCustomSyntaxMemo* memo = SyntMemo();
    if (memo && ClientOfType(memo->Core(), TecSyntPrinter::staticMetaObject, TClientMatch::ClassOrDerived)) {
        // The editor's command goes to the printer it already has.
        TecCommandAction::DoExecute();
        return;
    }
    const QPointer<TecBasePrintAction> self(this);
    TecCustomPrinter* printer = GetPrinter();
    if (printer && DoPrint(printer) && self)
        ExecuteOK();
}

// ---- TecPrintAction ----

TecPrintAction::TecPrintAction(QObject* Owner) : TecBasePrintAction(Owner) { SetCommand(630); }

bool TecPrintAction::DoPrint(TecCustomPrinter* Printer)
{
    std::unique_ptr<TPrintDialog> temporary;
    TPrintDialog* dialog = FPrintDialog;
    if (!dialog) {
        temporary = std::make_unique<TPrintDialog>(this);
        temporary->SetOptions(poPageNums | poWarning);
        dialog = temporary.get();
    }
    const QPointer<TecCustomPrinter> printer(Printer);
    printer->UpdatePages();
    const int pages = printer->PageCount();
    dialog->SetMinPage(1);
    dialog->SetFromPage(1);
    dialog->SetMaxPage(pages);
    dialog->SetToPage(pages);
    const PrinterChoice before = CurrentPrinterChoice();
    if (!dialog->Execute() || !printer)
        return false;
    int toPage = dialog->ToPage();
    if (CurrentPrinterChoice() != before) {
        printer->Refresh();
        printer->UpdatePages();
        // The range was chosen from the old pagination; sheets past the new last page
        // would come out blank.
        toPage = std::min(toPage, printer->PageCount());
    }
    // Every copy in one print job: the page range once per copy asked for, times the
    // printer's own number of copies. Separate jobs would each start the output anew, and
    // a PDF file would keep only the last copy.
    const int ownCopies = printer->Copies();
    printer->SetCopies(ownCopies * std::max(1, dialog->Copies()));
    const auto restore = qScopeGuard([printer, ownCopies] {
        if (printer)
            printer->SetCopies(ownCopies);
    });
    printer->PrintPages(dialog->FromPage(), toPage, false);
    return true;
}

// ---- TecPreviewAction ----

TecPreviewAction::TecPreviewAction(QObject* Owner) : TecBasePrintAction(Owner) { SetCommand(632); }

bool TecPreviewAction::DoPrint(TecCustomPrinter* Printer)
{
    ActionDlgs().ExecutePreview(Printer);
    return true;
}

// ---- TecPageSetupAction ----

TecPageSetupAction::TecPageSetupAction(QObject* Owner) : TecBasePrintAction(Owner)
{
    SetCommand(633);
    FAllowCreate = false;
}

bool TecPageSetupAction::DoPrint(TecCustomPrinter* Printer) { return Printer->PageSetup(); }
