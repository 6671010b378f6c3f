#pragma once
// The base of add-ons attached to one editor (auto-replace, multi-replace and the like):
// it registers itself as a client of that editor and lets go when either side goes.

#include "platform/Component.h"

class TSyntMemoCore;

class TSyntMemoPlugin : public TComponent {
    Q_OBJECT

public:
    explicit TSyntMemoPlugin(QObject* AOwner = nullptr);
    ~TSyntMemoPlugin() override;

    // The editor the add-on works on; none once that editor is destroyed. Descendants
    // publish it as the property SyntMemo.
    TSyntMemoCore* SyntMemo() const { return FSyntMemo.Get(); }
    // Leaves the old editor's clients, then joins the new one's.
    void SetSyntMemo(TSyntMemoCore* Value);

protected:
    TComponentRef<TSyntMemoCore> FSyntMemo;
};
