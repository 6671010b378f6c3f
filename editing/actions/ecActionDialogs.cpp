/*
 * Runs the print and save dialogs from settings kept in components. Execute passes the component
 * to the current ActionDialogs, whose default methods build a Qt window from the settings, run it
 * modally and write the choice back only when it was confirmed. The print path also works on the
 * process-wide printer, so what one showing leaves there is still present at the next.
 */
#include "editing/actions/ecActionDialogs.h"

#include "editing/print/ecSyntPreviewForm.h"
#include "editing/print/ecSystemPrinter.h"
#include "platform/DialogFilter.h"
#include "platform/UserPrompt.h"

#include <QApplication>
#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>

#include <algorithm>
#include <memory>

namespace {

ActionDialogs windows;
ActionDialogs* registered = nullptr;

}  // namespace

// ---- TPrintDialog ----

TPrintDialog::TPrintDialog(QObject* Owner) : TComponent(Owner) {}

bool TPrintDialog::Execute() { return ActionDlgs().ExecutePrintDialog(*this); }

// ---- TSaveDialog ----

TSaveDialog::TSaveDialog(QObject* Owner) : TComponent(Owner) {}

bool TSaveDialog::Execute() { return ActionDlgs().ExecuteSaveDialog(*this); }

// ---- the windows ----

QPrintDialog* CreatePrintWindow(const TPrintDialog& Dialog, QWidget* Parent)
{
    QPrinter& printer = ecSystemPrinter::Printer();
    auto* window = new QPrintDialog(&printer, Parent);
    // File printing is on unless disabled, while page range and selection must be asked for; with
    // empty options only file printing is offered.
    window->setOption(QAbstractPrintDialog::PrintToFile, !Dialog.Options().testFlag(poDisablePrintToFile));
    window->setOption(QAbstractPrintDialog::PrintPageRange, Dialog.Options().testFlag(poPageNums));
    window->setOption(QAbstractPrintDialog::PrintSelection, Dialog.Options().testFlag(poSelection));
    window->setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    window->setMinMax(Dialog.MinPage(), Dialog.MaxPage());
    // The printer is shared, so a range kind chosen in an earlier showing is cleared first.
    printer.setPrintRange(QPrinter::AllPages);
    // The default 0 to 0 sets no range, nor does 5 to 3; 2 to 5 does.
    if (Dialog.FromPage() >= 1 && Dialog.ToPage() >= Dialog.FromPage())
        printer.setFromTo(Dialog.FromPage(), Dialog.ToPage());
    printer.setCopyCount(std::max(1, Dialog.Copies()));
    return window;
}

QFileDialog* CreateSaveWindow(const TSaveDialog& Dialog, QWidget* Parent)
{
    auto* window = new QFileDialog(Parent, Dialog.Title(), Dialog.InitialDir());
    window->setAcceptMode(QFileDialog::AcceptSave);
    if (!Dialog.Filter().isEmpty())
        window->setNameFilters(DialogNameFilters(Dialog.Filter()));
    window->setDefaultSuffix(Dialog.DefaultExt());
    // The Qt option is the negative of ours: the default options lack ofOverwritePrompt, so an
    // existing file is then replaced without a question.
    window->setOption(QFileDialog::DontConfirmOverwrite, !Dialog.Options().testFlag(ofOverwritePrompt));
    if (!Dialog.FileName().isEmpty())
        window->selectFile(Dialog.FileName());
    return window;
}

bool ActionDialogs::ExecutePrintDialog(TPrintDialog& Dialog)
{
    // Without any printer the window still offers printing to a PDF file, so the warning
    // does not end the printout.
    if (Dialog.Options().testFlag(poWarning) && !ecSystemPrinter::PrinterExists())
        MessageDlg(QStringLiteral("Nie znaleziono żadnej drukarki. Można drukować do pliku PDF."), mtWarning, mbOK);
    // Owned here although it may have a parent, so each showing frees its window on return instead
    // of leaving it to the parent.
    const std::unique_ptr<QPrintDialog> window(CreatePrintWindow(Dialog, QApplication::activeWindow()));
    const bool confirmed = window->exec() == QDialog::Accepted;
    QPrinter& printer = ecSystemPrinter::Printer();
    // Read before the reset below, which must also run on cancel, because CreatePrintWindow has
    // already put the requested copies on the shared printer.
    const int copies = printer.copyCount();
    // The copies are printed by the caller, once each; left on the printer, the print
    // system would repeat every one of them as often again.
    printer.setCopyCount(1);
    if (!confirmed)
        return false;
    if (window->printRange() == QAbstractPrintDialog::PageRange) {
        Dialog.SetFromPage(printer.fromPage());
        Dialog.SetToPage(printer.toPage());
    } else {
        // Any other choice is reported as the full range: with MinPage 1 and MaxPage 9 the caller
        // gets 1 to 9.
        Dialog.SetFromPage(Dialog.MinPage());
        Dialog.SetToPage(Dialog.MaxPage());
    }
    Dialog.SetCopies(copies);
    return true;
}

bool ActionDialogs::ExecuteSaveDialog(TSaveDialog& Dialog)
{
    const std::unique_ptr<QFileDialog> window(CreateSaveWindow(Dialog, QApplication::activeWindow()));
    if (window->exec() != QDialog::Accepted || window->selectedFiles().isEmpty())
        return false;
    Dialog.SetFileName(window->selectedFiles().first());
    return true;
}

void ActionDialogs::ExecutePreview(TecCustomPrinter* Printer)
{
    if (Printer)
        ::ExecuteSyntPreviewForm(Printer);
}

// Looked up at every call, so a registration takes effect from the next showing.
ActionDialogs& ActionDlgs() { return registered ? *registered : windows; }

ActionDialogs* RegisterActionDialogs(ActionDialogs* Dialogs)
{
    // May be null, meaning the default windows were in use; passing it back in restores exactly
    // that state.
    ActionDialogs* previous = registered;
    registered = Dialogs;
    return previous;
}
