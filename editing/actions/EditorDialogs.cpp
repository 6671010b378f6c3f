/*
 * Connects the editor's dialog commands to this layer's windows: registration hands over one
 * service object, whose methods forward the go-to-line request and pass the printer to the preview
 * function held in previewForm.
 */
#include "editing/actions/EditorDialogs.h"

#include "editing/actions/ecGotoLine.h"
#include "editing/actions/ecKeyMappingEditor.h"
#include "editing/print/ecCustomPrinter.h"
#include "editing/print/ecPageSetupDlg.h"
#include "editing/print/ecSyntPreviewForm.h"
#include "editor/ecEditorServices.h"

namespace {

TSyntPreviewFormProc previewForm = nullptr;

class WidgetEditorDialogs : public EditorDialogServices {
public:
    bool ExecuteGotoLineDlg(int& Line, int& Column, int LineCount) override
    {
        // Without the leading :: the name would find this method itself and recurse without end.
        return ::ExecuteGotoLineDlg(Line, Column, LineCount);
    }

    void ExecuteSyntPreviewForm(IecPrinterClient* Printer) override
    {
        // The editor knows its printer only as a client; the preview needs the printer.
        auto* printer = dynamic_cast<TecCustomPrinter*>(Printer);
        if (printer && previewForm)
            previewForm(printer);
    }
};

}  // namespace

void RegisterEditorDialogWindows()
{
    // Static because its address is handed out and must stay valid after this function returns.
    static WidgetEditorDialogs dialogs;
    RegisterEditorDialogs(&dialogs);
    RegisterSyntPreviewForm(&::ExecuteSyntPreviewForm);
    RegisterPageSetupDialog();
    RegisterKeyMappingEditor();
}

void RegisterSyntPreviewForm(TSyntPreviewFormProc Execute) { previewForm = Execute; }
