/*
 * Saves the editor's text through an exporter made by the subclass. The base DoExecute fixes the
 * order: create and set up the exporter, ask for a file name, write, then report success. A format
 * adds just its exporter class and, in its constructor, the default extension and file filter.
 */
#include "editing/actions/ecActionsExport.h"

#include "editor/ecSyntMemo.h"

#include <memory>

// ---- TecBaseExportAction ----

TecBaseExportAction::TecBaseExportAction(QObject* Owner) : TecBaseMemoAction(Owner) {}

void TecBaseExportAction::DoExecute()
{
    TCustomSyntaxMemo* memo = SyntMemo();
    if (!memo)
        return;
    // The action is also the exporter's owner. Deleting a QObject early removes it from its
    // parent, so it is not freed twice.
    const std::unique_ptr<TPlainTextSyntExport> exporter(CreateExporter());
    // Case formatting applies only to formatted exporters; an exporter of another kind skips the
    // setting.
    if (auto* formatted = qobject_cast<TBaseFormattedExport*>(exporter.get()))
        formatted->SetUseCaseFormatting(FUseCaseFormatting);
    const auto dialog = std::make_unique<TSaveDialog>(this);
    dialog->SetDefaultExt(FDefaultExt);
    dialog->SetFilter(FFilter);
    dialog->SetInitialDir(FInitialDir);
    dialog->SetOptions(FOptions);
    dialog->SetOptionsEx(FOptionsEx);
    exporter->SetExportType(FExportType);
    exporter->SetSyntMemo(memo->Core());
    if (!dialog->Execute())
        return;
    // Written beside the chosen file and renamed over it: a failed write raises and leaves
    // any file of that name as it was.
    exporter->SaveToFile(dialog->FileName());
    ExecuteOK();
}

// ---- TecExportRTFAction ----

TecExportRTFAction::TecExportRTFAction(QObject* Owner) : TecBaseExportAction(Owner)
{
    SetDefaultExt(QStringLiteral(".RTF"));
    SetFilter(QStringLiteral("Rich text files (*.rtf)|*.rtf|All files (*.*)|*.*"));
}

TPlainTextSyntExport* TecExportRTFAction::CreateExporter() { return new TRTFSyntExport(this); }

// ---- TecExportHTMLAction ----

TecExportHTMLAction::TecExportHTMLAction(QObject* Owner) : TecBaseExportAction(Owner)
{
    SetDefaultExt(QStringLiteral(".HTML"));
    // A bar separates each label from its patterns, and a semicolon joins patterns under one
    // label.
    SetFilter(QStringLiteral("HTML files (*.htm, *.html)|*.htm;*.html|All files (*.*)|*.*"));
}

TPlainTextSyntExport* TecExportHTMLAction::CreateExporter() { return new THTMLSyntExport(this); }
