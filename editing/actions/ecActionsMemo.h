#pragma once
// Two editor actions with work of their own: synchronized editing of the selection, and
// an action whose work is a handler given the editor it runs on.

#include "editing/actions/ecActionsBase.h"

#include <functional>

// Makes the selection a synchronized-editing range, or without a selection ends the range
// at the caret. Checked while it would end one.
class TecSyncEditMode : public TecBaseMemoAction {
    Q_OBJECT

public:
    Q_INVOKABLE explicit TecSyncEditMode(QObject* Owner = nullptr);

protected:
    void UpdateState(TCustomSyntaxMemo* Memo) override;
    void DoExecute() override;
};

// Runs OnExecuteTarget on the editor; optionally only on an editor that is writable or
// has a selection.
class TecSyntMemoAction : public TecBaseMemoAction {
    Q_OBJECT
    Q_PROPERTY(bool DisableOnReadOnly READ DisableOnReadOnly WRITE SetDisableOnReadOnly)
    Q_CLASSINFO("default:DisableOnReadOnly", "False")
    Q_PROPERTY(bool MustBeSelected READ MustBeSelected WRITE SetMustBeSelected)
    Q_CLASSINFO("default:MustBeSelected", "False")

public:
    using TExecuteTargetEvent = std::function<void(TAction* Sender, TCustomSyntaxMemo* Target)>;

    Q_INVOKABLE explicit TecSyntMemoAction(QObject* Owner = nullptr);

    bool DisableOnReadOnly() const { return FDisableOnReadOnly; }
    void SetDisableOnReadOnly(bool Value) { FDisableOnReadOnly = Value; }
    bool MustBeSelected() const { return FMustBeSelected; }
    void SetMustBeSelected(bool Value) { FMustBeSelected = Value; }

    TExecuteTargetEvent OnExecuteTarget;

protected:
    QObject* GetTarget(TCustomSyntaxMemo* Memo) override;
    // OnExecuteTarget only; it fires no OnExecuteOK.
    void DoExecute() override;

private:
    bool FDisableOnReadOnly = false;
    bool FMustBeSelected = false;
};
