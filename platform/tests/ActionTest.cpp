// Actions: state that reaches menus and buttons only when it changes, idle updates, the
// focused control as target, failures inside handlers, and which key press wins.

#include "platform/Action.h"
#include "platform/Exception.h"
#include "platform/ExceptionReport.h"
#include "platform/Reflection.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>

namespace {

// Every test drives the idle updates with this clock.
class ActionTest : public ::testing::Test {
protected:
    qint64 now = 1'000'000;
    void SetUp() override
    {
        TActionList::SetIdleClock([this] { return now; });
    }
    void TearDown() override { TActionList::SetIdleClock({}); }
    // Something new reaches the event loop, as a key press or a finished process would.
    static void Happen()
    {
        QObject receiver;
        QEvent news(QEvent::User);
        QCoreApplication::sendEvent(&receiver, &news);
    }
    // A pass at once, whatever happened before.
    void Pass()
    {
        Happen();
        now += TActionList::IdleInterval;
        TActionList::Idle();
    }
};

// Counts QAction::changed, which every menu item and tool button showing the action hears.
struct ChangeCounter {
    int changes = 0;
    explicit ChangeCounter(TAction& action)
    {
        QObject::connect(action.Action(), &QAction::changed, [this] { ++changes; });
    }
};

// Reports of the standard exception report, instead of a message box.
struct ReportRecorder {
    QStringList reports;
    ExceptionReportHandler previous;
    ReportRecorder()
    {
        previous = SetExceptionReportHandler([this](const QString& message) { reports << message; });
    }
    ~ReportRecorder() { SetExceptionReportHandler(previous); }
};

void ShowActive(QWidget& window)
{
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
}

}  // namespace

TEST_F(ActionTest, StateReachesMenuAndToolButtonOnlyWhenItChanges)
{
    TActionList list;
    auto* action = new TAction(&list);
    action->SetCaption(QStringLiteral("&Zapisz"));
    action->SetShortCut(0x4053);
    QMenu menu;
    menu.addAction(action->Action());
    QToolButton button;
    button.setDefaultAction(action->Action());
    ChangeCounter counter(*action);

    action->SetEnabled(true);
    action->SetChecked(false);
    action->SetVisible(true);
    action->SetCaption(QStringLiteral("&Zapisz"));
    action->SetShortCut(0x4053);
    EXPECT_EQ(counter.changes, 0);

    action->SetEnabled(false);
    EXPECT_EQ(counter.changes, 1);
    EXPECT_FALSE(menu.actions().value(0)->isEnabled());
    EXPECT_FALSE(button.isEnabled());
    action->SetEnabled(false);
    EXPECT_EQ(counter.changes, 1);

    action->SetChecked(true);
    EXPECT_EQ(counter.changes, 2);
    EXPECT_TRUE(menu.actions().value(0)->isChecked());
    EXPECT_TRUE(button.isChecked());
    action->SetChecked(true);
    action->SetChecked(false);
    EXPECT_EQ(counter.changes, 3);
    EXPECT_FALSE(button.isChecked());
    EXPECT_FALSE(action->Action()->isCheckable());  // no room for a mark it never shows

    EXPECT_EQ(action->Action()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
    // Published like any component's properties, defaults included.
    EXPECT_EQ(GetPropValue(action, u"ShortCut").toInt(), 0x4053);
    EXPECT_FALSE(IsDefaultPropValue(action, *GetPropInfo(action, u"Enabled")));
    EXPECT_TRUE(IsDefaultPropValue(action, *GetPropInfo(action, u"ImageIndex")));
    action->SetHint(QStringLiteral("Zapisz|Zapisuje bieżący dokument"));
    EXPECT_EQ(action->Action()->toolTip(), QStringLiteral("Zapisz"));
    EXPECT_EQ(action->Action()->statusTip(), QStringLiteral("Zapisuje bieżący dokument"));

    // Idle passes that assign the same state again and again refresh nothing.
    action->OnUpdate = [](TAction* a) {
        a->SetEnabled(true);
        a->SetChecked(false);
    };
    const int beforePasses = counter.changes;
    Pass();
    EXPECT_EQ(counter.changes, beforePasses + 1);  // enabled again
    for (int i = 0; i < 5; ++i)
        Pass();
    EXPECT_EQ(counter.changes, beforePasses + 1);
}

TEST_F(ActionTest, IdleUpdatesAreCoalescedAndEndWhenNothingHappens)
{
    TActionList list;
    int updates = 0;
    (new TAction(&list))->OnUpdate = [&](TAction*) { ++updates; };
    Pass();
    const int passes = TActionList::UpdatePasses();
    EXPECT_EQ(updates, 1);

    // Drains in quick succession after news: one pass, and the timer for the next one armed once.
    Happen();
    for (int i = 0; i < 5; ++i)
        TActionList::Idle();
    EXPECT_EQ(TActionList::UpdatePasses(), passes);
    EXPECT_TRUE(TActionList::IdleWakePending());
    now += TActionList::IdleInterval - 1;
    TActionList::Idle();
    EXPECT_EQ(TActionList::UpdatePasses(), passes);
    now += 1;
    TActionList::Idle();
    EXPECT_EQ(TActionList::UpdatePasses(), passes + 1);
    EXPECT_FALSE(TActionList::IdleWakePending());

    // The event loop's drain after news is what calls it.
    Happen();
    now += TActionList::IdleInterval;
    Q_EMIT QAbstractEventDispatcher::instance()->aboutToBlock();
    EXPECT_EQ(TActionList::UpdatePasses(), passes + 2);
    EXPECT_EQ(updates, 3);

    // A pass that changes nothing leaves nothing behind that would wake the loop again.
    QCoreApplication::processEvents();
    EXPECT_FALSE(TActionList::IdleWakePending());

    // A focus change during a pass (an update that moves the focus) is not lost: the next
    // drain runs a pass at once.
    bool moveFocus = true;
    (new TAction(&list))->OnUpdate = [&](TAction*) {
        if (std::exchange(moveFocus, false))
            TActionList::UpdateAll();
    };
    Pass();
    const int afterMove = TActionList::UpdatePasses();
    TActionList::Idle();
    EXPECT_EQ(TActionList::UpdatePasses(), afterMove + 1);
}

// An idle program must stop passing: a drain that follows only a pass's own aftermath used to
// arm the wake-up again, and the passes ran 20 times a second for as long as the program ran.
TEST_F(ActionTest, DrainsAfterNothingNewRunNoPassAndArmNoWakeUp)
{
    TActionList list;
    auto* action = new TAction(&list);
    bool enabled = true;
    action->OnUpdate = [&](TAction* a) { a->SetEnabled(enabled); };
    // Not shown: an activated window would move the focus, and a focus change runs a pass.
    QToolButton button;
    button.setDefaultAction(action->Action());
    QCoreApplication::processEvents();
    const auto drain = [] { Q_EMIT QAbstractEventDispatcher::instance()->aboutToBlock(); };
    const auto tick = [](QTimer& timer) {
        QTimerEvent event(timer.timerId());
        QCoreApplication::sendEvent(&timer, &event);
    };
    QTimer blink;
    blink.start(3'600'000);
    TActionList::IgnoreTicksOf(&blink);
    QTimer other;
    other.start(3'600'000);

    // A pass that changes a state sets off repaints of the button that shows it.
    enabled = false;
    Pass();
    const int passes = TActionList::UpdatePasses();
    QCoreApplication::processEvents();
    drain();
    EXPECT_FALSE(TActionList::IdleWakePending());

    // Repaints and the ticks of a timer that only redraws are nothing new, even long after.
    QEvent repaint(QEvent::UpdateRequest);
    QCoreApplication::sendEvent(&button, &repaint);
    tick(blink);
    now += 10 * TActionList::IdleInterval;
    drain();
    EXPECT_EQ(TActionList::UpdatePasses(), passes);
    EXPECT_FALSE(TActionList::IdleWakePending());

    struct Case {
        const char* what;
        std::function<void()> news;
    };
    const Case cases[] = {
        {"an event", [] { Happen(); }},
        {"another timer's tick", [&] { tick(other); }},
        {"a step the filter cannot see", [] { TActionList::StateMayHaveChanged(); }},
        {"an action run by a key another filter took", [&] { action->Execute(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        now += 10 * TActionList::IdleInterval;
        const int before = TActionList::UpdatePasses();
        c.news();
        drain();  // long after the last pass: one at once
        EXPECT_EQ(TActionList::UpdatePasses(), before + 1);
        c.news();
        drain();  // too soon after it: the wake-up is armed
        EXPECT_EQ(TActionList::UpdatePasses(), before + 1);
        ASSERT_TRUE(TActionList::IdleWakePending());
        now += TActionList::IdleInterval;
        TActionList::Idle();  // what the wake-up calls
        EXPECT_EQ(TActionList::UpdatePasses(), before + 2);
        drain();
        EXPECT_FALSE(TActionList::IdleWakePending());
    }
}

TEST_F(ActionTest, ListUpdateComesFirstAndMayTakeTheAction)
{
    TActionList list;
    auto* taken = new TAction(&list);
    auto* passed = new TAction(&list);
    QStringList calls;
    list.OnUpdate = [&](TAction* a, bool& handled) {
        calls << (a == taken ? QStringLiteral("list:taken") : QStringLiteral("list:passed"));
        handled = a == taken;
    };
    taken->OnUpdate = [&](TAction*) { calls << QStringLiteral("own:taken"); };
    passed->OnUpdate = [&](TAction*) { calls << QStringLiteral("own:passed"); };
    list.UpdateActions();
    EXPECT_EQ(calls, (QStringList{"list:taken", "list:passed", "own:passed"}));

    // The list has the last word, also over an action that never asks it first (its own
    // Update decides alone) and over one that frees itself on the way.
    class Fixed : public TAction {
    public:
        using TAction::TAction;
        bool Update() override
        {
            SetEnabled(true);
            return true;
        }
    };
    auto* fixed = new Fixed(&list);
    QPointer<TAction> freed = new TAction(&list);
    freed->OnUpdate = [](TAction* self) { delete self; };
    QList<TAction*> after;
    list.OnUpdated = [&](TAction* a) {
        after << a;
        a->SetEnabled(false);
    };
    list.UpdateActions();
    EXPECT_EQ(after, (QList<TAction*>{taken, passed, fixed}));
    EXPECT_FALSE(fixed->Enabled());
    EXPECT_TRUE(freed.isNull());
}

namespace {

// Works on whichever line edit has the focus.
class LineEditAction : public TAction {
public:
    using TAction::TAction;
    bool HandlesTarget(QObject* Target) override { return qobject_cast<QLineEdit*>(Target); }
    void UpdateTarget(QObject* Target) override
    {
        SetCaption(Target->objectName());
        SetEnabled(!static_cast<QLineEdit*>(Target)->isReadOnly());
    }
    void ExecuteTarget(QObject* Target) override { static_cast<QLineEdit*>(Target)->insert(QStringLiteral("x")); }
};

}  // namespace

TEST_F(ActionTest, TargetFollowsTheFocusBetweenTwoLineEdits)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* first = new QLineEdit(&window);
    first->setObjectName(QStringLiteral("first"));
    auto* second = new QLineEdit(&window);
    second->setObjectName(QStringLiteral("second"));
    second->setReadOnly(true);
    auto* other = new QToolButton(&window);
    other->setFocusPolicy(Qt::StrongFocus);
    layout->addWidget(first);
    layout->addWidget(second);
    layout->addWidget(other);
    TActionList list;
    auto* action = new LineEditAction(&list);
    ShowActive(window);

    other->setFocus();
    const int passes = TActionList::UpdatePasses();
    first->setFocus();
    EXPECT_GT(TActionList::UpdatePasses(), passes);  // a focus change updates at once
    EXPECT_EQ(action->Caption(), QStringLiteral("first"));
    EXPECT_TRUE(action->Enabled());
    EXPECT_TRUE(action->Execute());
    EXPECT_EQ(first->text(), QStringLiteral("x"));

    second->setFocus();
    EXPECT_EQ(action->Caption(), QStringLiteral("second"));
    EXPECT_FALSE(action->Enabled());
    EXPECT_FALSE(action->Execute());  // updated first: disabled, runs nothing
    EXPECT_EQ(second->text(), QString());

    // A control that is no target: the action keeps its state and runs nothing.
    other->setFocus();
    EXPECT_FALSE(action->Update());
    EXPECT_EQ(action->Caption(), QStringLiteral("second"));

    // The target of the last update is freed before the action runs.
    second->setReadOnly(false);
    second->setFocus();
    EXPECT_TRUE(action->Enabled());
    delete second;
    action->Execute();
    EXPECT_EQ(first->text(), QStringLiteral("x"));
}

TEST_F(ActionTest, FailingUpdateIsReportedOnceAndTheOthersStillUpdate)
{
    ReportRecorder recorder;
    TActionList list;
    int before = 0;
    int after = 0;
    bool fail = true;
    (new TAction(&list))->OnUpdate = [&](TAction*) { ++before; };
    (new TAction(&list))->OnUpdate = [&](TAction*) {
        if (fail)
            throw Exception(QStringLiteral("update failed"));
    };
    (new TAction(&list))->OnUpdate = [&](TAction*) { ++after; };
    for (int i = 0; i < 3; ++i)
        Pass();
    EXPECT_EQ(before, 3);
    EXPECT_EQ(after, 3);
    EXPECT_EQ(recorder.reports, QStringList{QStringLiteral("update failed")});

    // Once it works again, a new failure is news again.
    fail = false;
    Pass();
    fail = true;
    Pass();
    Pass();
    EXPECT_EQ(recorder.reports.size(), 2);

    // The same for the list's own handler.
    TActionList failing;
    new TAction(&failing);
    failing.OnUpdate = [](TAction*, bool&) { throw std::runtime_error("list handler failed"); };
    Pass();
    Pass();
    EXPECT_EQ(recorder.reports.size(), 3);
    EXPECT_EQ(recorder.reports.last(), QStringLiteral("list handler failed"));
}

TEST_F(ActionTest, ActionsAndListsFreedAtAwkwardMoments)
{
    ReportRecorder recorder;
    // An action freed by its own handler, run from its QAction as a menu would.
    auto* list = new TActionList;
    auto* doomed = new TAction(list);
    int ran = 0;
    doomed->OnExecute = [&](TAction* a) {
        ++ran;
        delete a;
    };
    doomed->Action()->trigger();
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(list->ActionCount(), 0);

    // An action freed by its own update, and another list freed during the pass.
    auto* other = new TActionList;
    int otherUpdates = 0;
    (new TAction(other))->OnUpdate = [&](TAction*) { ++otherUpdates; };
    (new TAction(list))->OnUpdate = [&](TAction* a) {
        delete a;
        delete other;
    };
    Pass();
    EXPECT_EQ(list->ActionCount(), 0);
    EXPECT_EQ(otherUpdates, 0);

    // A list freed while the wake-up for its next pass is armed.
    Happen();
    TActionList::Idle();
    EXPECT_TRUE(TActionList::IdleWakePending());
    delete list;
    Pass();
    EXPECT_TRUE(recorder.reports.isEmpty());
}

TEST_F(ActionTest, CheckMarksOnTrigger)
{
    TActionList list;
    auto* toggle = new TAction(&list);
    toggle->SetAutoCheck(true);
    int ran = 0;
    toggle->OnExecute = [&](TAction* a) {
        ++ran;
        EXPECT_TRUE(a->Checked());  // toggled before the handler runs
    };
    toggle->Action()->trigger();
    EXPECT_TRUE(toggle->Checked());
    EXPECT_TRUE(toggle->Action()->isChecked());
    EXPECT_EQ(ran, 1);

    // A checked action without AutoCheck keeps its mark when a menu item triggers it.
    auto* fixed = new TAction(&list);
    fixed->SetChecked(true);
    fixed->OnExecute = [](TAction*) {};
    fixed->Action()->trigger();
    EXPECT_TRUE(fixed->Checked());
    EXPECT_TRUE(fixed->Action()->isChecked());

    // A disabled action does not run from code either.
    fixed->SetEnabled(false);
    EXPECT_FALSE(fixed->Execute());
}

TEST_F(ActionTest, FindConflictsReportsEnabledPairsWithOneKey)
{
    TActionList list;
    auto* save = new TAction(&list);
    save->SetShortCut(0x4053);
    auto* other = new TAction(&list);
    other->SetShortCut(0x4054);
    auto* planted = new TAction(&list);
    planted->SetShortCut(0x4053);
    const QList<TShortCutConflict> conflicts = list.FindConflicts();
    ASSERT_EQ(conflicts.size(), 1);
    EXPECT_EQ(conflicts[0].First, save);
    EXPECT_EQ(conflicts[0].Second, planted);
    EXPECT_EQ(conflicts[0].ShortCut, 0x4053);

    planted->SetEnabled(false);
    EXPECT_TRUE(list.FindConflicts().isEmpty());
    planted->SetEnabled(true);
    planted->SetVisible(false);
    EXPECT_TRUE(list.FindConflicts().isEmpty());

    TActionList second;
    (new TAction(&second))->SetShortCut(0x4054);
    EXPECT_TRUE(list.FindConflicts().isEmpty());
    EXPECT_EQ(list.FindConflicts({&second}).size(), 1);
}

namespace {

// Stands in for the editor control: takes the ShortcutOverride of Delete only and records
// every key press it gets as a shortcut value.
class FakeEditor : public QWidget {
public:
    std::vector<TShortCut> keys;
    explicit FakeEditor(QWidget* parent) : QWidget(parent) { setFocusPolicy(Qt::StrongFocus); }

protected:
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::ShortcutOverride && EditorTakesShortcutOverride(*static_cast<QKeyEvent*>(e))) {
            e->accept();
            return true;
        }
        return QWidget::event(e);
    }
    void keyPressEvent(QKeyEvent* e) override
    {
        if (const TShortCut sc = ShortCutFromKeyEvent(*e))
            keys.push_back(sc);
    }
};

struct RecordedAction {
    TAction* action;
    int runs = 0;
    RecordedAction(TActionList& list, TShortCut key)
    {
        action = new TAction(&list);
        action->SetShortCut(key);
        action->OnExecute = [this](TAction*) { ++runs; };
    }
};

}  // namespace

TEST_F(ActionTest, WhichKeyPressWins)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* search = new QLineEdit(&window);
    auto* document = new QWidget(&window);
    auto* documentLayout = new QVBoxLayout(document);
    auto* editor = new FakeEditor(document);
    documentLayout->addWidget(editor);
    layout->addWidget(search);
    layout->addWidget(document);

    TActionList windowActions(&window);
    windowActions.SetShortcutScope(&window, Qt::WindowShortcut);
    RecordedAction newFile(windowActions, 0x404E);      // Ctrl+N
    RecordedAction multiReplace(windowActions, 0x404D); // Ctrl+M, the window's
    RecordedAction remove(windowActions, 0x002E);       // Delete
    RecordedAction deleteWord(windowActions, 0x4054);   // Ctrl+T
    deleteWord.action->SetEnabled(false);

    TActionList documentMenu(document);
    documentMenu.SetShortcutScope(document, Qt::WidgetWithChildrenShortcut);
    RecordedAction documentReplace(documentMenu, 0x404D); // Ctrl+M, the document's
    new TPriorityShortcuts(editor, &documentMenu);

    ShowActive(window);
    editor->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), editor);
    // Idle passes must not re-enable what the test disabled.
    windowActions.OnUpdate = [](TAction*, bool& handled) { handled = true; };
    documentMenu.OnUpdate = [](TAction*, bool& handled) { handled = true; };

    // 2: the window's shortcut before the editor's own key.
    QTest::keyClick(editor, Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(newFile.runs, 1);
    // 4: a key whose action is disabled reaches the editor's key map; enabled, the action.
    QTest::keyClick(editor, Qt::Key_T, Qt::ControlModifier);
    EXPECT_EQ(deleteWord.runs, 0);
    deleteWord.action->SetEnabled(true);
    QTest::keyClick(editor, Qt::Key_T, Qt::ControlModifier);
    EXPECT_EQ(deleteWord.runs, 1);
    // 3: Delete stays with the editor.
    QTest::keyClick(editor, Qt::Key_Delete);
    EXPECT_EQ(remove.runs, 0);
    // 1: the document's context-menu shortcut first, not the window's.
    QTest::keyClick(editor, Qt::Key_M, Qt::ControlModifier);
    EXPECT_EQ(documentReplace.runs, 1);
    EXPECT_EQ(multiReplace.runs, 0);
    // 4: a sequence no action claims reaches the editor key by key.
    QTest::keyClick(editor, Qt::Key_K, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_B);
    EXPECT_EQ(editor->keys, (std::vector<TShortCut>{0x4054, 0x002E, 0x404B, 0x0042}));

    // Outside the document the window's Ctrl+M is the one.
    search->setFocus();
    QTest::keyClick(search, Qt::Key_M, Qt::ControlModifier);
    EXPECT_EQ(multiReplace.runs, 1);
    EXPECT_EQ(documentReplace.runs, 1);
}

// What a menu of actions looks like: captions with accelerators, shortcut texts, check
// marks and a disabled item. With TALDRIX_SCREENSHOT_DIR set the picture is saved there
// (actions-menu.png) for a look by eye.
TEST_F(ActionTest, MenuShowsCaptionsShortcutsAndStates)
{
    TActionList list;
    const struct {
        const char* caption;
        TShortCut key;
        bool enabled;
        bool checked;
    } items[] = {
        {"&Zapisz", 0x4053, true, false},
        {"Zwi\u0144 najbli\u017csz\u0105 ga\u0142\u0105\u017a", 0x40BB, true, false},
        {"Prze\u0142\u0105cz zak\u0142adk\u0119 &1", 0x6031, true, true},
        {"&Cofnij", 0x8008, false, false},
        {"Powi\u0119ksz", 0x406B, true, false},
    };
    QMenu menu;
    for (const auto& item : items) {
        auto* action = new TAction(&list);
        action->SetCaption(QString::fromUtf8(item.caption));
        action->SetShortCut(item.key);
        action->SetEnabled(item.enabled);
        action->SetChecked(item.checked);
        menu.addAction(action->Action());
    }
    const QStringList shortcuts = [&] {
        QStringList texts;
        for (QAction* a : menu.actions())
            texts << a->shortcut().toString(QKeySequence::NativeText);
        return texts;
    }();
    EXPECT_EQ(shortcuts, (QStringList{"Ctrl+S", "Ctrl+=", "Ctrl+Shift+1", "Alt+Backspace", "Ctrl+Num++"}));
    menu.adjustSize();
    const QPixmap picture = menu.grab();
    EXPECT_GT(picture.width(), 200);
    if (const QString dir = qEnvironmentVariable("TALDRIX_SCREENSHOT_DIR"); !dir.isEmpty())
        EXPECT_TRUE(picture.save(dir + QStringLiteral("/actions-menu.png")));
}
