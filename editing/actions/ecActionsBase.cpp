/*
 * Routes an action's execute and update requests to the object it works on. A memo action first
 * checks whether an editor or link is fixed; if not, TAction's target search offers candidates to
 * HandlesTarget and comes back through ExecuteTarget or UpdateTarget. Both ways of running meet in
 * RunOnFixedTarget, which calls Perform, and Perform calls DoExecute between the two handlers.
 * Fixed and borrowed targets share the same fields, so a borrowed one must be cleared after the
 * run or the action would stay bound to it.
 */
#include "editing/actions/ecActionsBase.h"

#include "editing/commands/CommandItems.h"
#include "editing/commands/KeyMapping.h"
#include "editor/ecSyntMemo.h"

#include <QScopeGuard>

// ---- TecBaseAction ----

TecBaseAction::TecBaseAction(QObject* Owner) : TAction(Owner) {}

TecBaseAction::~TecBaseAction() = default;

bool TecBaseAction::HasNoFixedTarget() const { return !FLinkComponent; }

void TecBaseAction::DoExecute() { ExecuteOK(); }

void TecBaseAction::ExecuteOK()
{
    if (OnExecuteOK) {
        // A copy: the handler may free the action and with it this function object.
        const TNotifyEvent handler = OnExecuteOK;
        handler(this);
    }
}

void TecBaseAction::Perform()
{
    // The handlers and the work itself may delete the action. This guarded pointer then turns
    // null, so it is checked before a member is read again.
    const QPointer<TecBaseAction> self(this);
    if (BeforeExecute) {
        const TNotifyEvent handler = BeforeExecute;
        handler(this);
        if (!self)
            return;
    }
    DoExecute();
    // AfterExecute also fires when DoExecute returned without doing anything, but not when it
    // threw.
    if (self && AfterExecute) {
        const TNotifyEvent handler = AfterExecute;
        handler(this);
    }
}

void TecBaseAction::SetLinkComponent(QObject* Value) { FLinkComponent = Value; }

// ---- TecBaseCompAction ----

TecBaseCompAction::TecBaseCompAction(QObject* Owner) : TecBaseAction(Owner) {}

bool TecBaseCompAction::Execute()
{
    Perform();
    return true;
}

bool TecBaseCompAction::Update()
{
    SetEnabledIfChanged(LinkComponent() != nullptr);
    return true;
}

// ---- TecBaseMemoAction ----

TecBaseMemoAction::TecBaseMemoAction(QObject* Owner) : TecBaseAction(Owner) {}

TecBaseMemoAction::~TecBaseMemoAction() = default;

TCustomSyntaxMemo* TecBaseMemoAction::SyntMemo() const { return FSyntMemo; }

void TecBaseMemoAction::SetSyntMemo(TCustomSyntaxMemo* Value) { FSyntMemo = Value; }

bool TecBaseMemoAction::HasNoFixedTarget() const { return !FSyntMemo && TecBaseAction::HasNoFixedTarget(); }

bool TecBaseMemoAction::HandlesTarget(QObject* Target)
{
    // During a run on a borrowed editor FSyntMemo is set, so the action refuses other targets
    // until that run ends.
    if (!HasNoFixedTarget())
        return false;
    auto* memo = qobject_cast<TCustomSyntaxMemo*>(Target);
    return memo && (!FTargetFocusedRequired || memo->hasFocus());
}

void TecBaseMemoAction::UpdateTarget(QObject* Target) { UpdateState(qobject_cast<TCustomSyntaxMemo*>(Target)); }

void TecBaseMemoAction::ExecuteTarget(QObject* Target)
{
    auto* memo = qobject_cast<TCustomSyntaxMemo*>(Target);
    // An editor already fixed wins over Target. With no editor and no link, GetTarget receives
    // null, and for the base version that means nothing runs.
    if (FSyntMemo || !memo) {
        RunOnFixedTarget();
        return;
    }
    FSyntMemo = memo;
    const QPointer<TecBaseMemoAction> self(this);
    const auto clear = qScopeGuard([self] {
        if (self)
            self->FSyntMemo = nullptr;
    });
    RunOnFixedTarget();
}

bool TecBaseMemoAction::Execute()
{
    if (HasNoFixedTarget())
        return TAction::Execute();
    RunOnFixedTarget();
    return true;
}

bool TecBaseMemoAction::Update()
{
    if (!LinkComponent() && !FSyntMemo) {
        const QPointer<TecBaseMemoAction> self(this);
        if (TAction::Update())
            return true;
        if (self)
            SetEnabledIfChanged(false);
        return false;
    }
    // With only a link fixed, UpdateState is skipped: the action is simply enabled and its
    // shortcut stays as it was.
    if (FSyntMemo)
        UpdateState(FSyntMemo);
    else
        SetEnabledIfChanged(true);
    return true;
}

QObject* TecBaseMemoAction::GetTarget(TCustomSyntaxMemo* Memo) { return Memo; }

void TecBaseMemoAction::UpdateState(TCustomSyntaxMemo* Memo)
{
    SetEnabledIfChanged(GetTarget(Memo) != nullptr);
    SyncKeyMapping(Memo);
}

int TecBaseMemoAction::GetSyncCommand() const { return -1; }

void TecBaseMemoAction::SyncKeyMapping(TCustomSyntaxMemo* Memo)
{
    if (!FKeyMappingSync)
        return;
    const int command = GetSyncCommand();
    if (command == -1)
        return;
    TSyntKeyMapping* map = Memo ? Memo->KeyMapping() : nullptr;
    if (!map)
        map = DefaultKeyMapping();
    // A command missing from the map clears the shortcut, whereas -1 above leaves it untouched.
    const TecCommandItem* item = map->CommandByID(command);
    SetShortCut(item ? item->GetMenuShortCut() : TShortCut(0));
}

void TecBaseMemoAction::RunOnFixedTarget()
{
    if (LinkComponent()) {
        Perform();
        return;
    }
    // Asked again at run time, so a command action does nothing if the editor has disabled its
    // command since the last update.
    QObject* target = GetTarget(FSyntMemo);
    if (!target)
        return;
    const QPointer<TecBaseMemoAction> self(this);
    // Installed before the link is set, so an exception from SetLinkComponent or Perform still
    // clears it.
    const auto clear = qScopeGuard([self] {
        if (self)
            self->SetLinkComponent(nullptr);
    });
    // The link only ever holds a target other than the editor itself.
    if (target != static_cast<QObject*>(FSyntMemo.data()))
        SetLinkComponent(target);
    Perform();
}

// ---- TecCustomCommandAction ----

TecCustomCommandAction::TecCustomCommandAction(QObject* Owner) : TecBaseMemoAction(Owner) {}

void TecCustomCommandAction::SetCommand(int Value) { FCommand = Value; }

bool TecCustomCommandAction::Update()
{
    // Without this early return, a fixed link would let the inherited Update enable an action that
    // has no command.
    if (FCommand == 0) {
        SetEnabledIfChanged(false);
        return true;
    }
    return TecBaseMemoAction::Update();
}

QObject* TecCustomCommandAction::GetTarget(TCustomSyntaxMemo* Memo)
{
    if (Memo && Memo->Core()->IsCommandEnabled(FCommand))
        return Memo;
    return nullptr;
}

void TecCustomCommandAction::DoExecute()
{
    // Without an editor nothing ran, and nothing is reported as done.
    TCustomSyntaxMemo* memo = SyntMemo();
    if (!memo)
        return;
    memo->Core()->ExecCommand(FCommand);
    ExecuteOK();
}

int TecCustomCommandAction::GetSyncCommand() const { return FCommand; }

// ---- TecCommandAction ----

TecCommandAction::TecCommandAction(QObject* Owner) : TecCustomCommandAction(Owner) {}
