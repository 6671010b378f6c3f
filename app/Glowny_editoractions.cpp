// The main window's editor actions that document windows run through their host: the
// search for the find dialog's text and the removal of an editor's formatting ranges.
// They sit in the window's action list, so their states follow the focused editor like
// every other action's.

#include "app/Glowny.h"

#include "editing/actions/ecActionsFormatting.h"
#include "editing/actions/ecActionsSearch.h"
#include "editor/ecSyntMemo.h"
#include "platform/Action.h"

void TfGlowny::CreateEditorActions()
{
    ecSearch = new TecSearch(ActionList);
    ecSearch->setObjectName(QStringLiteral("ecSearch"));
    // The window's own find dialog: it keeps the text a caller sets just before the search
    // and works on the active document's editor (RetargetTools).
    ecSearch->SetDialog(qobject_cast<TSyntFindDialog*>(SyntFindDialog.data()));

    ecFormattingClearAll = new TecFormattingClearAll(ActionList);
    ecFormattingClearAll->setObjectName(QStringLiteral("ecFormattingClearAll"));
}

void TfGlowny::FormattingClearAll(TCustomSyntaxMemo* Edytor)
{
    if (!ecFormattingClearAll)
        return;
    if (Edytor)
        ecFormattingClearAll->ExecuteTarget(Edytor);
    else
        ecFormattingClearAll->Execute();
}
