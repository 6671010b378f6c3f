#include "editing/actions/ecEditorClients.h"

#include "editing/search/ecFindDialog.h"
#include "editor/ecSyntMemoCore.h"

QObject* ClientOfType(const TSyntMemoCore* Memo, const QMetaObject& Class, TClientMatch Match)
{
    if (!Memo)
        return nullptr;
    for (int i = 0; i < Memo->ClientCount(); ++i) {
        QObject* client = Memo->Clients(i);
        if (!client)
            continue;
        // A find dialog lists a small go-between of its own, a child of the dialog, so the
        // editor's commands reach it; the dialog is what callers ask about.
        if (auto* dialog = qobject_cast<TSyntFindDialog*>(client->parent()); dialog && dialog->Control() == Memo)
            client = dialog;
        const QMetaObject* type = client->metaObject();
        if (Match == TClientMatch::ExactClass ? type == &Class : type->inherits(&Class))
            return client;
    }
    return nullptr;
}
