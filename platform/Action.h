#pragma once
// Actions: commands of a window that menus, tool buttons and keys share, with the state
// they show (caption, hint, shortcut, enabled, checked, visible). A TAction owns the
// QAction that menus and tool bars take; its state is recomputed while the program is idle
// (TActionList, below), and an action without handlers of its own works on the control
// that has the focus (the target search).
//
// Which key press wins (the rule every window and the editor follow):
//  1. While the focus is inside a widget with priority shortcuts (a document's editor with
//     the actions of the document's context menu, TPriorityShortcuts), those are tried
//     first: the widget takes the ShortcutOverride and the action runs.
//  2. Then the window's action shortcuts (Qt::WindowShortcut), before the focused control
//     sees the key: Qt's shortcut map.
//  3. The editor control takes the ShortcutOverride of Delete only
//     (EditorTakesShortcutOverride), so Delete edits text even where a window action has it.
//  4. A key no enabled action claims reaches the focused control; in the editor, its key
//     map. So a window action with Ctrl+N, Ctrl+T or Ctrl+I wins over the editor's command
//     on that key while it is enabled.
// Two enabled actions with one key in one window are ambiguous to Qt and neither runs;
// TActionList::FindConflicts finds such pairs.

#include "platform/Component.h"
#include "platform/ShortCut.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <functional>

class QAction;
class QKeyEvent;
class QWidget;
class TActionList;

class TAction : public TComponent {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(QString Hint READ Hint WRITE SetHint)
    Q_PROPERTY(TShortCut ShortCut READ ShortCut WRITE SetShortCut)
    Q_CLASSINFO("default:ShortCut", "0")
    Q_PROPERTY(int ImageIndex READ ImageIndex WRITE SetImageIndex)
    Q_CLASSINFO("default:ImageIndex", "-1")
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)
    Q_CLASSINFO("default:Enabled", "True")
    Q_PROPERTY(bool Checked READ Checked WRITE SetChecked)
    Q_CLASSINFO("default:Checked", "False")
    Q_PROPERTY(bool AutoCheck READ AutoCheck WRITE SetAutoCheck)
    Q_CLASSINFO("default:AutoCheck", "False")
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)
    Q_CLASSINFO("default:Visible", "True")

public:
    using TNotifyEvent = std::function<void(TAction* Sender)>;

    // An owner that is a TActionList takes the action into its list.
    explicit TAction(QObject* Owner = nullptr);
    ~TAction() override;

    // What menus and tool bars show; owned by the action.
    QAction* Action() const { return FAction; }
    TActionList* ActionList() const { return FActionList; }
    // Moves the action into `List` (which then owns it); null takes it out of any list.
    void SetActionList(TActionList* List);

    // Every setter changes the QAction only when the value differs, so menus and buttons
    // are not refreshed by the idle updates that assign the same state again and again.
    QString Caption() const { return FCaption; }  // "&" marks the accelerator letter
    void SetCaption(const QString& Value);
    // "short|long": the short part is the tool tip, the long part the status-bar text.
    QString Hint() const { return FHint; }
    void SetHint(const QString& Value);
    TShortCut ShortCut() const { return FShortCut; }
    void SetShortCut(TShortCut Value);
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int Value) { FImageIndex = Value; }
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value);
    bool Checked() const { return FChecked; }
    void SetChecked(bool Value);
    // Execute toggles Checked first.
    bool AutoCheck() const { return FAutoCheck; }
    void SetAutoCheck(bool Value);
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value);

    TNotifyEvent OnExecute;
    TNotifyEvent OnUpdate;

    // Runs the action (a menu item, a tool button or the shortcut triggers it): updates it,
    // and when it is enabled runs OnExecute, or without one offers the focused control of
    // the active window to HandlesTarget/ExecuteTarget. True when something ran it.
    // The handler may free the action.
    virtual bool Execute();
    // Recomputes the state: the list's OnUpdate, else OnUpdate, else the target search
    // (HandlesTarget/UpdateTarget). True when one of them took it.
    virtual bool Update();
    // Whether the action works on `Target` (the focused control); none by default.
    virtual bool HandlesTarget(QObject* Target);
    virtual void UpdateTarget(QObject* Target) {}
    virtual void ExecuteTarget(QObject* Target) {}

    // Whether this action's shortcut is `ShortCut` and it may run now (enabled, visible).
    bool ClaimsShortCut(TShortCut Value) const { return Value != 0 && Value == FShortCut && FEnabled && FVisible; }

private:
    friend class TActionList;
    void Triggered();
    void ApplyCheckable();

    QAction* FAction;
    TActionList* FActionList = nullptr;
    QString FCaption;
    QString FHint;
    TShortCut FShortCut = 0;
    int FImageIndex = -1;
    bool FEnabled = true;
    bool FChecked = false;
    bool FAutoCheck = false;
    bool FVisible = true;
    // A failing update is reported once, not on every idle pass.
    bool FUpdateFaultReported = false;
};

// Two actions of one window with the same shortcut.
struct TShortCutConflict {
    TAction* First;
    TAction* Second;
    TShortCut ShortCut;
};

// A list of actions, owned by it, updated together while the program is idle: whenever
// the event queue has drained after something new happened (at most every IdleInterval ms)
// and whenever the focus moves, every action of every list gets Update(). Repaints, the
// ticks of timers that only redraw and the aftermath of a pass are nothing new.
class TActionList : public TComponent {
    Q_OBJECT

public:
    using TActionEvent = std::function<void(TAction* Action, bool& Handled)>;
    using TNotifyEvent = std::function<void(TAction* Action)>;
    static constexpr int IdleInterval = 50;

    explicit TActionList(QObject* Owner = nullptr);
    ~TActionList() override;

    int ActionCount() const { return int(FActions.size()); }
    TAction* Actions(int Index) const;  // EListError outside the list

    // Called before each action's own update; Handled true skips that.
    TActionEvent OnUpdate;
    // Called after each action's update in the list's passes, whoever made it: the owner
    // can narrow a state the action decided by rules of its own (an action with a fixed
    // target never asks OnUpdate), such as nothing running while a modal window is open.
    TNotifyEvent OnUpdated;

    // Makes the shortcuts of the list's actions (present and future) live within `Scope`:
    // the window with Qt::WindowShortcut, a document's widget with
    // Qt::WidgetWithChildrenShortcut.
    void SetShortcutScope(QWidget* Scope, Qt::ShortcutContext Context);
    // Updates every action of this list now.
    void UpdateActions();

    // Pairs of enabled, visible actions sharing a shortcut, in this list and in `Others`
    // (the other lists of the same window).
    QList<TShortCutConflict> FindConflicts(const QList<TActionList*>& Others = {}) const;

    // The idle updates of all lists. The event loop's drain and focus changes call them;
    // tests drive them with their own clock.
    static void UpdateAll();
    // A pass when IdleInterval ms passed since the last one, else one as soon as they have.
    static void Idle();
    // Something the event filter cannot see changed a state (a step run by a timer whose
    // ticks are otherwise ignored): the next drain runs a pass.
    static void StateMayHaveChanged();
    // The ticks of `Timer` change no action's state (a caret's blink, a clock that mostly
    // has nothing to do): they call for no pass.
    static void IgnoreTicksOf(QObject* Timer);
    static int UpdatePasses();
    // Whether a drain that came too soon has armed the timer for the next pass.
    static bool IdleWakePending();
    // Milliseconds from a fixed start; null: a monotonic clock.
    static void SetIdleClock(std::function<qint64()> Clock);

private:
    friend class TAction;
    void Insert(TAction* Action);
    void Remove(TAction* Action);
    bool RunListUpdate(TAction* Action);
    void UpdateOne(TAction* Action);

    QList<TAction*> FActions;
    QPointer<QWidget> FScope;
    Qt::ShortcutContext FContext = Qt::WindowShortcut;
};

// The actions whose shortcuts win while the focus is inside `Scope` (rule 1 above): the
// ShortcutOverride of their keys is taken and the key press runs the action. The actions'
// own shortcut context stays where their list puts it, for the menus that show them.
class TPriorityShortcuts : public QObject {
    Q_OBJECT

public:
    TPriorityShortcuts(QWidget* Scope, TActionList* Actions);
    ~TPriorityShortcuts() override;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    TAction* Claimer(const QKeyEvent& Key) const;

    QPointer<QWidget> FScope;
    QPointer<TActionList> FActions;
};

// The editor control's answer to a ShortcutOverride (rule 3): it takes Delete, nothing else.
bool EditorTakesShortcutOverride(const QKeyEvent& Event);
