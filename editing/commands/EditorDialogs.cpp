/*
 * Offers this layer's go-to-line dialog to the editor control through a stateless adapter, static
 * so that the registered address outlives the registering call.
 */
#include "editing/commands/EditorDialogs.h"

#include "editing/commands/ecGotoLine.h"
#include "editor/ecEditorServices.h"

namespace {

class WidgetEditorDialogs : public EditorDialogServices {
public:
    bool ExecuteGotoLineDlg(int& Line, int& Column, int LineCount) override
    {
        return ::ExecuteGotoLineDlg(Line, Column, LineCount);
    }
};

}  // namespace

void RegisterEditorDialogWindows()
{
    static WidgetEditorDialogs dialogs;
    RegisterEditorDialogs(&dialogs);
}
