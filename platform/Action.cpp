#include "platform/Action.h"

#include "platform/Exception.h"
#include "platform/ExceptionReport.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <optional>

namespace {

// The idle updates shared by all lists.
struct IdleUpdates {
    QList<TActionList*> lists;
    std::function<qint64()> clock;
    std::optional<qint64> lastPass;
    int passes = 0;
    bool running = false;
    bool again = false;
    // Whether anything that may change an action's state happened since the last pass:
    // a drain that follows only the pass's own aftermath (repaints, its wake-up timer) asks
    // for no further pass, so an idle program stops passing instead of re-arming itself.
    bool news = true;
    QPointer<QObject> hooks;  // lives with the application; holds the connections
    QPointer<QTimer> wake;
};

IdleUpdates& IdleState()
{
    static IdleUpdates idle;
    return idle;
}

qint64 Now()
{
    if (IdleState().clock)
        return IdleState().clock();
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

const char* const QuietTimerProperty = "actionsIgnoreTicks";

// Tells the events that may change an action's state from those that cannot: repaints, the
// ticks of timers that only redraw, and whatever the pass itself sets off while it runs.
class NewsWatch : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        IdleUpdates& idle = IdleState();
        if (idle.news || idle.running)
            return false;
        switch (Event->type()) {
        case QEvent::Paint:
        case QEvent::UpdateRequest:
        case QEvent::UpdateLater:
            return false;
        case QEvent::Timer:
            if (Watched == idle.wake || Watched->property(QuietTimerProperty).toBool())
                return false;
            break;
        default:
            break;
        }
        idle.news = true;
        return false;
    }
};

// Listens to the event loop's drain and to focus changes, once there is an application.
void HookIdleUpdates()
{
    IdleUpdates& idle = IdleState();
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (idle.hooks || !app)
        return;
    auto* hooks = new NewsWatch(app);
    idle.hooks = hooks;
    app->installEventFilter(hooks);
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(app->thread()))
        QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, hooks, [] { TActionList::Idle(); });
    QObject::connect(app, &QApplication::focusChanged, hooks, [] { TActionList::UpdateAll(); });
    // Drains that come too soon after a pass arm this timer, so the last change before a
    // quiet spell is never left without its pass.
    auto* wake = new QTimer(hooks);
    wake->setSingleShot(true);
    QObject::connect(wake, &QTimer::timeout, hooks, [] { TActionList::Idle(); });
    idle.wake = wake;
}

QString ShortHint(const QString& hint)
{
    const qsizetype bar = hint.indexOf(u'|');
    return bar < 0 ? hint : hint.left(bar);
}

QString LongHint(const QString& hint)
{
    const qsizetype bar = hint.indexOf(u'|');
    return bar < 0 ? hint : hint.mid(bar + 1);
}

}  // namespace

// ---- TAction ----

TAction::TAction(QObject* Owner) : TComponent(Owner), FAction(new QAction(this))
{
    QObject::connect(FAction, &QAction::triggered, this, [this] { Triggered(); });
    if (auto* list = qobject_cast<TActionList*>(Owner))
        list->Insert(this);
}

TAction::~TAction()
{
    if (FActionList)
        FActionList->Remove(this);
}

void TAction::SetActionList(TActionList* List)
{
    if (List == FActionList)
        return;
    if (FActionList)
        FActionList->Remove(this);
    if (List) {
        setParent(List);
        List->Insert(this);
    }
}

void TAction::SetCaption(const QString& Value)
{
    if (Value == FCaption)
        return;
    FCaption = Value;
    FAction->setText(Value);
}

void TAction::SetHint(const QString& Value)
{
    if (Value == FHint)
        return;
    FHint = Value;
    FAction->setToolTip(ShortHint(Value));
    FAction->setStatusTip(LongHint(Value));
}

void TAction::SetShortCut(TShortCut Value)
{
    if (Value == FShortCut)
        return;
    FShortCut = Value;
    FAction->setShortcut(ToKeySequence(Value));
}

void TAction::SetEnabled(bool Value)
{
    if (Value == FEnabled)
        return;
    FEnabled = Value;
    FAction->setEnabled(Value);
}

void TAction::SetChecked(bool Value)
{
    if (Value == FChecked)
        return;
    FChecked = Value;
    ApplyCheckable();
}

void TAction::SetAutoCheck(bool Value)
{
    if (Value == FAutoCheck)
        return;
    FAutoCheck = Value;
    ApplyCheckable();
}

void TAction::SetVisible(bool Value)
{
    if (Value == FVisible)
        return;
    FVisible = Value;
    FAction->setVisible(Value);
}

// A menu item reserves room for a check mark only when the action can be checked, so the
// QAction is checkable only while it is checked or checks itself. The switch is silent;
// the change of the mark itself is what menus and buttons hear about.
void TAction::ApplyCheckable()
{
    const bool checkable = FAutoCheck || FChecked;
    if (checkable && !FAction->isCheckable()) {
        const QSignalBlocker quiet(FAction);
        FAction->setCheckable(true);
    }
    FAction->setChecked(FChecked);
    if (!checkable && FAction->isCheckable()) {
        const QSignalBlocker quiet(FAction);
        FAction->setCheckable(false);
    }
}

bool TAction::HandlesTarget(QObject*) { return false; }

bool TAction::Update()
{
    QPointer<TAction> self(this);
    if (FActionList && FActionList->RunListUpdate(this))
        return true;
    if (!self)
        return true;
    if (OnUpdate) {
        // A copy: the handler may free the action and with it this function object.
        const TNotifyEvent handler = OnUpdate;
        handler(this);
        return true;
    }
    const QPointer<QWidget> target = QApplication::focusWidget();
    if (target && HandlesTarget(target) && target) {
        UpdateTarget(target);
        return true;
    }
    return false;
}

bool TAction::Execute()
{
    // A key a filter took before the news watch saw it may run an action: what it did is news.
    IdleState().news = true;
    QPointer<TAction> self(this);
    Update();
    if (!self || !FEnabled)
        return false;
    if (FAutoCheck)
        SetChecked(!FChecked);
    if (OnExecute) {
        const TNotifyEvent handler = OnExecute;
        handler(this);
        return true;
    }
    // The control that had the focus when the state was computed may be gone by now.
    const QPointer<QWidget> target = QApplication::focusWidget();
    if (target && HandlesTarget(target) && target) {
        ExecuteTarget(target);
        return true;
    }
    return false;
}

void TAction::Triggered()
{
    // Qt toggles a checkable action before it reports the trigger; whether and how the
    // check mark changes is Execute's decision.
    if (FAction->isCheckable() && FAction->isChecked() != FChecked)
        FAction->setChecked(FChecked);
    try {
        Execute();
    } catch (...) {
        ShowCurrentException();
    }
}

// ---- TActionList ----

TActionList::TActionList(QObject* Owner) : TComponent(Owner)
{
    HookIdleUpdates();
    IdleState().lists.append(this);
}

TActionList::~TActionList()
{
    IdleState().lists.removeOne(this);
    // The actions are freed after this body, with the list's children; they must not come
    // back to a list that is gone.
    for (TAction* action : std::as_const(FActions)) {
        action->FActionList = nullptr;
        if (FScope)
            FScope->removeAction(action->Action());
    }
    FActions.clear();
}

TAction* TActionList::Actions(int Index) const
{
    if (Index < 0 || Index >= ActionCount())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
    return FActions[Index];
}

void TActionList::Insert(TAction* Action)
{
    FActions.append(Action);
    Action->FActionList = this;
    Action->Action()->setShortcutContext(FContext);
    if (FScope)
        FScope->addAction(Action->Action());
}

void TActionList::Remove(TAction* Action)
{
    FActions.removeOne(Action);
    Action->FActionList = nullptr;
    if (FScope)
        FScope->removeAction(Action->Action());
}

void TActionList::SetShortcutScope(QWidget* Scope, Qt::ShortcutContext Context)
{
    for (TAction* action : std::as_const(FActions)) {
        if (FScope)
            FScope->removeAction(action->Action());
        action->Action()->setShortcutContext(Context);
        if (Scope)
            Scope->addAction(action->Action());
    }
    FScope = Scope;
    FContext = Context;
}

bool TActionList::RunListUpdate(TAction* Action)
{
    if (!OnUpdate)
        return false;
    bool handled = false;
    const TActionEvent handler = OnUpdate;
    handler(Action, handled);
    return handled;
}

void TActionList::UpdateOne(TAction* Action)
{
    QPointer<TAction> action(Action);
    const QPointer<TActionList> self(this);
    try {
        Action->Update();
        if (action && self && OnUpdated) {
            const TNotifyEvent handler = OnUpdated;
            handler(action);
        }
        if (action)
            action->FUpdateFaultReported = false;
    } catch (...) {
        // Reported once: the next idle pass would raise it again, 20 times a second.
        if (action && !action->FUpdateFaultReported) {
            action->FUpdateFaultReported = true;
            ShowCurrentException();
        }
    }
}

void TActionList::UpdateActions()
{
    QPointer<TActionList> self(this);
    const QList<QPointer<TAction>> actions(FActions.begin(), FActions.end());
    for (const QPointer<TAction>& action : actions) {
        if (!self)
            return;
        if (action && action->FActionList == this)
            UpdateOne(action);
    }
}

QList<TShortCutConflict> TActionList::FindConflicts(const QList<TActionList*>& Others) const
{
    QList<TAction*> all = FActions;
    for (const TActionList* other : Others)
        if (other && other != this)
            all += other->FActions;
    QList<TShortCutConflict> conflicts;
    for (qsizetype i = 0; i < all.size(); ++i)
        for (qsizetype j = i + 1; j < all.size(); ++j)
            if (all[i]->ClaimsShortCut(all[i]->ShortCut()) && all[j]->ClaimsShortCut(all[i]->ShortCut()))
                conflicts.append({all[i], all[j], all[i]->ShortCut()});
    return conflicts;
}

void TActionList::UpdateAll()
{
    IdleUpdates& idle = IdleState();
    // An update that moves the focus asks for a pass from inside this one: the next drain
    // runs it.
    if (idle.running) {
        idle.again = true;
        return;
    }
    idle.running = true;
    idle.news = false;
    idle.lastPass = Now();
    ++idle.passes;
    if (idle.wake)
        idle.wake->stop();
    const QList<QPointer<TActionList>> lists(idle.lists.begin(), idle.lists.end());
    for (const QPointer<TActionList>& list : lists)
        if (list)
            list->UpdateActions();
    idle.running = false;
    if (idle.again) {
        idle.again = false;
        idle.news = true;
        idle.lastPass.reset();
    }
}

void TActionList::Idle()
{
    IdleUpdates& idle = IdleState();
    if (idle.running || !idle.news)
        return;
    const qint64 now = Now();
    const qint64 since = idle.lastPass ? now - *idle.lastPass : IdleInterval;
    if (since >= IdleInterval || since < 0) {
        UpdateAll();
        return;
    }
    if (idle.wake && !idle.wake->isActive())
        idle.wake->start(int(IdleInterval - since));
}

void TActionList::StateMayHaveChanged() { IdleState().news = true; }

void TActionList::IgnoreTicksOf(QObject* Timer)
{
    if (!Timer)
        return;
    // Marking a timer is no news: the property's change event would count as some.
    const bool news = IdleState().news;
    Timer->setProperty(QuietTimerProperty, true);
    IdleState().news = news;
}

int TActionList::UpdatePasses() { return IdleState().passes; }

bool TActionList::IdleWakePending() { return IdleState().wake && IdleState().wake->isActive(); }

void TActionList::SetIdleClock(std::function<qint64()> Clock)
{
    IdleState().clock = std::move(Clock);
    IdleState().lastPass.reset();
    IdleState().news = true;
}

// ---- TPriorityShortcuts ----

TPriorityShortcuts::TPriorityShortcuts(QWidget* Scope, TActionList* Actions)
    : QObject(Scope), FScope(Scope), FActions(Actions)
{
    // Before any widget's own handling: the focused control must not see these keys.
    qApp->installEventFilter(this);
}

TPriorityShortcuts::~TPriorityShortcuts()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

TAction* TPriorityShortcuts::Claimer(const QKeyEvent& Key) const
{
    if (!FActions)
        return nullptr;
    const TShortCut sc = ShortCutFromKeyEvent(Key);
    if (sc == 0)
        return nullptr;
    for (int i = 0; i < FActions->ActionCount(); ++i)
        if (FActions->Actions(i)->ClaimsShortCut(sc))
            return FActions->Actions(i);
    return nullptr;
}

bool TPriorityShortcuts::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Event->type() != QEvent::ShortcutOverride && Event->type() != QEvent::KeyPress)
        return false;
    auto* widget = qobject_cast<QWidget*>(Watched);
    if (!widget || !FScope || (widget != FScope && !FScope->isAncestorOf(widget)))
        return false;
    const QPointer<TAction> action = Claimer(*static_cast<QKeyEvent*>(Event));
    if (!action)
        return false;
    Event->accept();
    if (Event->type() == QEvent::KeyPress) {
        try {
            action->Execute();
        } catch (...) {
            ShowCurrentException();
        }
    }
    return true;
}

bool EditorTakesShortcutOverride(const QKeyEvent& Event)
{
    const Qt::KeyboardModifiers mods =
        Event.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    return Event.key() == Qt::Key_Delete && mods == Qt::NoModifier;
}
