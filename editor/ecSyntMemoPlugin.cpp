/*
 * Keeps an add-on registered with at most one editor at a time.
 */
#include "editor/ecSyntMemoPlugin.h"

#include "editor/ecSyntMemoCore.h"

TSyntMemoPlugin::TSyntMemoPlugin(QObject* AOwner) : TComponent(AOwner) {}

TSyntMemoPlugin::~TSyntMemoPlugin()
{
    Destroying();
    // Null unregisters from the current editor and joins none.
    SetSyntMemo(nullptr);
}

void TSyntMemoPlugin::SetSyntMemo(TSyntMemoCore* Value)
{
    if (Value == FSyntMemo.Get())
        return;
    // Empty when the old editor is already destroyed.
    if (TSyntMemoCore* old = FSyntMemo.Get())
        old->RemoveClient(this);
    FSyntMemo = Value;
    if (Value)
        Value->AddClient(this);
}
