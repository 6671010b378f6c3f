#pragma once
// The print actions: print with a choice of pages and copies, show the print preview, open
// the page setup. Each works with a printer: the linked one (SyntPrinter), the one
// OnGetPrinter gives, or (print and preview only) one editor printer shared by the whole
// program. An editor that already has a printer attached gets the editor's own command
// instead, which runs on that printer.

#include "editing/actions/ecActionDialogs.h"
#include "editing/actions/ecActionsBase.h"
#include "editing/print/ecCustomPrinter.h"

#include <QPointer>
#include <functional>

class TecSyntPrinter;

class TecBasePrintAction : public TecCommandAction {
    Q_OBJECT
    Q_PROPERTY(TecCustomPrinter* SyntPrinter READ SyntPrinter WRITE SetSyntPrinter)

public:
    // May replace the printer found (in and out).
    using TGetPrinterEvent = std::function<void(TecBasePrintAction* Sender, TecCustomPrinter*& Printer)>;

    explicit TecBasePrintAction(QObject* Owner = nullptr);

    TecCustomPrinter* SyntPrinter() const;
    void SetSyntPrinter(TecCustomPrinter* Value) { SetLinkComponent(Value); }

    TGetPrinterEvent OnGetPrinter;

    // The printer shared by the actions that have none of their own; freed when the
    // application object goes.
    static TecSyntPrinter* SharedPrinter();

protected:
    void DoExecute() override;
    // The printer to work with, none when there is none; an editor printer is pointed at
    // the action's editor first.
    TecCustomPrinter* GetPrinter();
    // The work on the printer; true when it was done (not cancelled).
    virtual bool DoPrint(TecCustomPrinter* Printer) = 0;

    // Whether GetPrinter falls back to the shared printer.
    bool FAllowCreate = true;
};

class TecPrintAction : public TecBasePrintAction {
    Q_OBJECT
    Q_PROPERTY(TPrintDialog* PrintDialog READ PrintDialog WRITE SetPrintDialog)

public:
    Q_INVOKABLE explicit TecPrintAction(QObject* Owner = nullptr);

    // The dialog that asks for pages and copies; without one the action makes its own for
    // each printout.
    TPrintDialog* PrintDialog() const { return FPrintDialog; }
    void SetPrintDialog(TPrintDialog* Value) { FPrintDialog = Value; }

protected:
    bool DoPrint(TecCustomPrinter* Printer) override;

private:
    QPointer<TPrintDialog> FPrintDialog;
};

class TecPreviewAction : public TecBasePrintAction {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TecPreviewAction(QObject* Owner = nullptr);

protected:
    bool DoPrint(TecCustomPrinter* Printer) override;
};

// Works only on a printer the program provides (linked, or from OnGetPrinter); it never
// makes the shared one just to set it up.
class TecPageSetupAction : public TecBasePrintAction {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TecPageSetupAction(QObject* Owner = nullptr);

protected:
    bool DoPrint(TecCustomPrinter* Printer) override;
};
