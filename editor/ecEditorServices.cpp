/*
 * Supplies fallback services for the editor and the two switches through which another layer
 * replaces them. Callers go through EditorSvc() and EditorDialogs(), which pick the registered
 * object at each call and otherwise a static default. The default exporter service makes only
 * plain text exporters: an export call first stores text and block type, and the save calls then
 * write that stored copy. The registration pointers are plain globals without ownership or
 * locking, so a registered object has to stay alive until it is replaced.
 */
#include "editor/ecEditorServices.h"

#include "editor/ecSyntMemoCore.h"
#include "engine/ecStrUtils_clipboard.h"
#include "platform/Exception.h"

#include "platform/AtomicFileWriter.h"

namespace {

// Plain text needs no highlighting, so copying works before (and without) the editing
// layer's exporters: the text and the shape of the selection go out together, as one
// clipboard write.
class PlainTextExporter : public IEditorExporter {
public:
    explicit PlainTextExporter(TSyntMemoCore* Memo) : FMemo(Memo) {}

    // Takes a snapshot, so SaveToClipboard and SaveToFile write what was selected at this call
    // even if the selection changes in between.
    void ExportSelection() override
    {
        FText = FMemo->SelText();
        FBlockType = FMemo->SelectMode() == msColumn ? 2 : 3;
    }
    void ExportAll() override
    {
        FText = FMemo->Text();
        FBlockType = 3;
    }
    QString ExportData() const override { return FText; }
    void SaveToClipboard() override
    {
        TClipboardScope scope;
        SetClipboardText(FText, FMemo->Charset());
        SetClipboardBlockType(FBlockType);
    }
    void SaveToFile(const QString& FileName) override
    {
        QString error;
        // The writer's own error text becomes the exception message, so the caller learns why the
        // save failed.
        if (!WriteFileAtomically(FileName, FText.toUtf8(), &error))
            throw EFCreateError(error);
    }

private:
    TSyntMemoCore* FMemo;
    QString FText;
    int FBlockType = 3;
};

class QuietEditorServices : public EditorServices {
public:
    std::unique_ptr<IEditorExporter> CreateExporter(TEditorExportFormat Format, TSyntMemoCore* Memo) override
    {
        // A null result is the normal answer for RTF and HTML here, so callers must test the
        // pointer before using it.
        if (Format != TEditorExportFormat::PlainText || !Memo)
            return nullptr;
        return std::make_unique<PlainTextExporter>(Memo);
    }
};

QuietEditorServices g_quiet;
EditorServices* g_services = nullptr;

}  // namespace

EditorServices& EditorSvc() { return g_services ? *g_services : g_quiet; }

EditorServices* RegisterEditorServices(EditorServices* Services)
{
    // The result is null when the default was active; passing that null back later restores the
    // default.
    EditorServices* previous = g_services;
    g_services = Services;
    return previous;
}

bool EditorDialogServices::ExecuteGotoLineDlg(int& Line, int& Column, int LineCount)
{
    Q_UNUSED(Line)
    Q_UNUSED(Column)
    Q_UNUSED(LineCount)
    return false;
}

void EditorDialogServices::ExecuteSyntPreviewForm(IecPrinterClient* Printer) { Q_UNUSED(Printer) }

namespace {
EditorDialogServices g_defaultDialogs;
EditorDialogServices* g_dialogs = nullptr;
}  // namespace

EditorDialogServices& EditorDialogs() { return g_dialogs ? *g_dialogs : g_defaultDialogs; }

EditorDialogServices* RegisterEditorDialogs(EditorDialogServices* Services)
{
    EditorDialogServices* previous = g_dialogs;
    g_dialogs = Services;
    return previous;
}
