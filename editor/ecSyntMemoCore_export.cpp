// Copying and exporting the text through the exporters the editing layer registers.
#include "editor/ecEditorServices.h"
#include "editor/ecSyntMemoCore.h"

namespace {

// Output goes through an exporter requested from the editor services by format. File exports fill
// it with the whole text, while copying fills it with the selection and saves to the clipboard;
// filling comes before saving. When no exporter is supplied, the call ends silently with nothing
// written.
void ExportAllToFile(TSyntMemoCore* Memo, TEditorExportFormat Format, const QString& FileName)
{
    std::unique_ptr<IEditorExporter> exporter = EditorSvc().CreateExporter(Format, Memo);
    if (!exporter)
        return;
    exporter->ExportAll();
    exporter->SaveToFile(FileName);
}

}  // namespace

void TSyntMemoCore::CopyToClipboard()
{
    const bool column = FSelectMode == msColumn;
    // A column block counts as selected with either width or height, so one from column 4 to 4
    // over two rows passes; a plain selection needs a length above zero.
    const bool selected = column ? FBlock.left() < FBlock.right() || FBlock.top() < FBlock.bottom() : FSelLength > 0;
    if (!selected)
        return;
    std::unique_ptr<IEditorExporter> exporter;
    if (FOptions.testFlag(soCopyAsRTF))
        exporter = EditorSvc().CreateExporter(TEditorExportFormat::Rtf, this);
    // Without an RTF exporter the copy still carries the text.
    if (!exporter)
        exporter = EditorSvc().CreateExporter(TEditorExportFormat::PlainText, this);
    if (!exporter)
        return;
    exporter->ExportSelection();
    exporter->SaveToClipboard();
}

void TSyntMemoCore::ExportToHTML(const QString& FileName) { ExportAllToFile(this, TEditorExportFormat::Html, FileName); }

void TSyntMemoCore::ExportToRtf(const QString& FileName) { ExportAllToFile(this, TEditorExportFormat::Rtf, FileName); }
