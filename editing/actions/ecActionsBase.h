#pragma once
// The base of the editor actions: actions that work on an editor control, either a fixed
// one (SyntMemo) or, without a fixed target, whichever editor has the focus in the active
// window (the target search of platform/Action.h). Most of them run one command number of
// the key map; the others derive from TecBaseMemoAction or TecBaseCompAction and put their
// work in DoExecute and their state in UpdateState.
//
// Every reference to an object the action does not own (the editor, the link component)
// is a QPointer: freeing that object clears the reference, so an action never reaches an
// editor or dialog that went away between its update and its execution.
//
// While an action runs on the focused editor, SyntMemo holds that editor and the link
// component holds GetTarget's object (when it is not the editor itself) for the length
// of the run only; both are cleared afterwards, also when the work throws.

#include "platform/Action.h"

#include <QPointer>

class TCustomSyntaxMemo;
Q_MOC_INCLUDE("editor/ecSyntMemo.h")

class TecBaseAction : public TAction {
    Q_OBJECT

public:
    explicit TecBaseAction(QObject* Owner = nullptr);
    ~TecBaseAction() override;

    // Around the work of every run; OnExecuteOK when the work succeeded (a cancelled
    // dialog or a missing target does not fire it).
    TNotifyEvent BeforeExecute;
    TNotifyEvent AfterExecute;
    TNotifyEvent OnExecuteOK;

    // The object the action works on besides an editor (a dialog, a printer, a set...).
    QObject* LinkComponent() const { return FLinkComponent; }

    // True when the action has no fixed object to work on and so follows the focus.
    virtual bool HasNoFixedTarget() const;

protected:
    // The action's work; the base fires OnExecuteOK. Derived classes call it (or
    // ExecuteOK) once their work succeeded.
    virtual void DoExecute();
    void ExecuteOK();
    // BeforeExecute, DoExecute, AfterExecute; stops when a handler frees the action.
    void Perform();
    // Assign only a state that differs, so linked menus and buttons are not refreshed by
    // idle updates.
    void SetEnabledIfChanged(bool Value) { SetEnabled(Value); }
    void SetCheckedIfChanged(bool Value) { SetChecked(Value); }
    virtual void SetLinkComponent(QObject* Value);

private:
    QPointer<QObject> FLinkComponent;
};

// An action whose only target is its link component: enabled while it is set.
class TecBaseCompAction : public TecBaseAction {
    Q_OBJECT

public:
    explicit TecBaseCompAction(QObject* Owner = nullptr);

    bool Execute() override;
    bool Update() override;
};

// An action on an editor control: the fixed SyntMemo, or the focused editor.
class TecBaseMemoAction : public TecBaseAction {
    Q_OBJECT
    Q_PROPERTY(bool TargetFocusedRequired READ TargetFocusedRequired WRITE SetTargetFocusedRequired)
    Q_CLASSINFO("default:TargetFocusedRequired", "False")
    Q_PROPERTY(TCustomSyntaxMemo* SyntMemo READ SyntMemo WRITE SetSyntMemo)

public:
    explicit TecBaseMemoAction(QObject* Owner = nullptr);
    ~TecBaseMemoAction() override;

    // Only an editor that has the focus itself is taken as target.
    bool TargetFocusedRequired() const { return FTargetFocusedRequired; }
    void SetTargetFocusedRequired(bool Value) { FTargetFocusedRequired = Value; }
    // A fixed editor; none follows the focused one.
    TCustomSyntaxMemo* SyntMemo() const;
    void SetSyntMemo(TCustomSyntaxMemo* Value);
    // The shortcut mirrors the first key of GetSyncCommand in the editor's key map.
    bool KeyMappingSync() const { return FKeyMappingSync; }
    void SetKeyMappingSync(bool Value) { FKeyMappingSync = Value; }

    bool HasNoFixedTarget() const override;

    bool HandlesTarget(QObject* Target) override;
    void UpdateTarget(QObject* Target) override;
    void ExecuteTarget(QObject* Target) override;
    bool Execute() override;
    bool Update() override;

protected:
    // What the action works on for `Memo`, none when it does not apply; the base: the
    // editor itself.
    virtual QObject* GetTarget(TCustomSyntaxMemo* Memo);
    // Enabled, Checked, Caption, ShortCut for `Memo`; the base: enabled when GetTarget
    // yields something, then the key-map shortcut.
    virtual void UpdateState(TCustomSyntaxMemo* Memo);
    // The command number whose shortcut the action shows; -1 for none.
    virtual int GetSyncCommand() const;
    // The shortcut of GetSyncCommand in `Memo`'s key map (or the default map), when
    // KeyMappingSync is on.
    void SyncKeyMapping(TCustomSyntaxMemo* Memo);
    // Perform with the link set to GetTarget(SyntMemo) for the run, unless a link is fixed.
    void RunOnFixedTarget();

private:
    QPointer<TCustomSyntaxMemo> FSyntMemo;
    bool FTargetFocusedRequired = false;
    bool FKeyMappingSync = false;
};

// An action running one command number on the editor; enabled exactly when the editor
// can run it now.
class TecCustomCommandAction : public TecBaseMemoAction {
    Q_OBJECT
    Q_PROPERTY(bool KeyMappingSync READ KeyMappingSync WRITE SetKeyMappingSync)
    Q_CLASSINFO("default:KeyMappingSync", "False")

public:
    explicit TecCustomCommandAction(QObject* Owner = nullptr);

    int Command() const { return FCommand; }
    virtual void SetCommand(int Value);

    // Command 0 is no command: always disabled.
    bool Update() override;

protected:
    QObject* GetTarget(TCustomSyntaxMemo* Memo) override;
    void DoExecute() override;
    int GetSyncCommand() const override;

private:
    int FCommand = 0;
};

// A command action whose number is set from outside.
class TecCommandAction : public TecCustomCommandAction {
    Q_OBJECT
    Q_PROPERTY(int Command READ Command WRITE SetCommand)
    Q_CLASSINFO("default:Command", "0")

public:
    Q_INVOKABLE explicit TecCommandAction(QObject* Owner = nullptr);
};
