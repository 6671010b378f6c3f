/*
 * Builds the exporter for a requested format, ties it to the memo, and offers this to the editor
 * control through one service object.
 */
#include "editing/print/ExportServices.h"

#include "editing/print/ecSyntExport.h"

std::unique_ptr<IEditorExporter> SyntExportServices::CreateExporter(TEditorExportFormat Format, TSyntMemoCore* Memo)
{
    std::unique_ptr<TPlainTextSyntExport> exporter;
    switch (Format) {
    case TEditorExportFormat::PlainText: exporter = std::make_unique<TPlainTextSyntExport>(); break;
    case TEditorExportFormat::Rtf: exporter = std::make_unique<TRTFSyntExport>(); break;
    case TEditorExportFormat::Html: exporter = std::make_unique<THTMLSyntExport>(); break;
    }
    exporter->SetSyntMemo(Memo);
    return exporter;
}

void RegisterSyntExporters()
{
    // Static, so the registered address stays valid after this function returns.
    static SyntExportServices services;
    RegisterEditorServices(&services);
}
