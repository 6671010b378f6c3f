// The editor actions' base: which editor an action works on (the focused one, a fixed
// one), when it is enabled, its shortcut taken from the key map, state assigned only when
// it changes, and references that never outlive what they point at.

#include "ActionsFixture.h"

#include "editing/commands/CommandItems.h"
#include "editing/commands/KeyMapping.h"
#include "editing/actions/ecActionsBase.h"
#include "editing/actions/ecActionsBookmarks.h"
#include "editing/actions/ecActionsCommands.h"
#include "editing/actions/ecActionsUserRanges.h"
#include "editor/ecSyntMemo.h"
#include "platform/ShortCut.h"

#include <QSignalSpy>
#include <memory>
#include <stdexcept>

namespace {

using EditorActionsBase = ActionsFixture;

// Records the editor and link each run sees; throws on demand.
class ProbeAction : public TecBaseMemoAction {
public:
    using TecBaseMemoAction::TecBaseMemoAction;
    QObject* target = nullptr;  // GetTarget's answer for any editor; null: the editor itself
    bool useEditor = true;
    bool fail = false;
    QList<TCustomSyntaxMemo*> memos;
    QList<QObject*> links;
    using TecBaseMemoAction::RunOnFixedTarget;
    using TecBaseMemoAction::SetLinkComponent;

protected:
    QObject* GetTarget(TCustomSyntaxMemo* Memo) override
    {
        if (!Memo)
            return nullptr;
        return target ? target : (useEditor ? Memo : nullptr);
    }
    void DoExecute() override
    {
        memos << SyntMemo();
        links << LinkComponent();
        if (fail)
            throw std::runtime_error("work failed");
        TecBaseMemoAction::DoExecute();
    }
};

TShortCut CtrlZ() { return TShortCut(0x405A); }

}  // namespace

TEST_F(EditorActionsBase, CommandActionFollowsTheFocusedEditor)
{
    auto* copy = Add<TecCommandAction>();
    copy->SetCommand(301);
    first->SetText(QStringLiteral("alfa beta"));
    second->SetText(QStringLiteral("gamma"));
    first->Core()->SetSelection(0, 4, false);

    Focus(first);
    EXPECT_TRUE(copy->Enabled());
    Focus(second);  // no selection there: the editor cannot copy
    EXPECT_FALSE(copy->Enabled());
    second->Core()->SetSelection(0, 5, false);
    Pass();
    EXPECT_TRUE(copy->Enabled());
    Focus(other);  // no editor has the focus
    EXPECT_FALSE(copy->Enabled());
    EXPECT_FALSE(copy->Execute());

    // Running it works on the focused editor and leaves no editor behind.
    auto* cut = Add<TecCommandAction>();
    cut->SetCommand(302);
    int oks = 0;
    cut->OnExecuteOK = [&](TAction*) { ++oks; };
    Focus(second);
    EXPECT_TRUE(cut->Execute());
    EXPECT_EQ(second->Text(), QString());
    EXPECT_EQ(first->Text(), QStringLiteral("alfa beta"));
    EXPECT_EQ(oks, 1);
    EXPECT_EQ(cut->SyntMemo(), nullptr);
    EXPECT_EQ(cut->LinkComponent(), nullptr);
}

TEST_F(EditorActionsBase, FixedEditorIgnoresTheFocus)
{
    auto* selectAll = Add<TecCommandAction>();
    selectAll->SetCommand(306);
    selectAll->SetSyntMemo(second);
    second->SetText(QStringLiteral("tekst"));
    Focus(first);
    EXPECT_TRUE(selectAll->Enabled());
    EXPECT_TRUE(selectAll->Execute());
    EXPECT_EQ(second->Core()->SelLength(), 5);
    EXPECT_EQ(first->Core()->SelLength(), 0);
    EXPECT_EQ(selectAll->SyntMemo(), second);  // set from outside: kept

    // Only the focused editor itself, when that is required.
    auto* focused = Add<TecCommandAction>();
    focused->SetCommand(306);
    focused->SetTargetFocusedRequired(true);
    first->SetText(QStringLiteral("x"));
    Focus(first);
    EXPECT_TRUE(focused->HandlesTarget(first));
    EXPECT_FALSE(focused->HandlesTarget(second));
    EXPECT_FALSE(focused->HandlesTarget(other));
}

TEST_F(EditorActionsBase, CommandZeroIsAlwaysDisabled)
{
    auto* action = Add<TecCommandAction>();
    EXPECT_EQ(action->Command(), 0);
    first->SetText(QStringLiteral("x"));
    Focus(first);
    EXPECT_FALSE(action->Enabled());
    action->SetSyntMemo(first);
    Pass();
    EXPECT_FALSE(action->Enabled());
}

TEST_F(EditorActionsBase, IdleUpdatesRefreshMenusOnlyOnChange)
{
    // Actions that set enabled, checked, caption and shortcut on every update.
    auto* undo = Add<TecUndo>();
    undo->SetKeyMappingSync(true);
    auto* go = Add<TecBookmarkGotoAction>();
    go->SetBookmarkNr(3);
    go->SetKeyMappingSync(true);
    auto* wrap = Add<TecToggleWordWrap>();
    auto* range = Add<TecUserRangeCollapsable>();
    auto* probe = Add<ProbeAction>();
    first->SetText(QStringLiteral("alfa\nbeta\ngamma"));
    first->Core()->SetBookmark(3, 6);
    first->SetWordWrap(true);
    first->Core()->SetSelection(0, 4, false);
    first->Core()->CreateUserRange(true, QString(), TLineBreakBound());
    Focus(first);
    Pass();
    EXPECT_EQ(go->Caption(), QStringLiteral("Goto Bookmark &3 (L:2)"));
    EXPECT_TRUE(wrap->Checked());
    EXPECT_TRUE(range->Checked());
    const QList<TAction*> actions{undo, go, wrap, range, probe};
    QList<std::shared_ptr<QSignalSpy>> spies;
    for (TAction* a : actions)
        spies << std::make_shared<QSignalSpy>(a->Action(), &QAction::changed);
    for (int i = 0; i < 6; ++i)
        Pass();
    for (int i = 0; i < actions.size(); ++i)
        EXPECT_EQ(spies[i]->count(), 0) << actions[i]->metaObject()->className();

    // A change of state is heard once, however many passes follow.
    first->Core()->SetSelection(0, 0, false);
    first->Core()->SetSelText(QStringLiteral("abc"));
    for (int i = 0; i < 4; ++i)
        Pass();
    EXPECT_TRUE(undo->Enabled());
    EXPECT_EQ(spies[0]->count(), 1);
}

TEST_F(EditorActionsBase, ShortcutFollowsTheKeyMap)
{
    auto* undo = Add<TecCommandAction>();
    undo->SetCommand(304);
    Focus(first);
    EXPECT_EQ(undo->ShortCut(), TShortCut(0));  // without the sync the shortcut is the action's own
    undo->SetKeyMappingSync(true);
    Pass();
    EXPECT_EQ(undo->ShortCut(), CtrlZ());  // the default map

    // The editor's own map, whose 304 strokes are cleared.
    auto* map = new TSyntKeyMapping;
    map->AddDefaultCommands();
    first->SetKeyMapping(map);
    Pass();
    EXPECT_EQ(undo->ShortCut(), CtrlZ());
    map->CommandByID(304)->KeyStrokes()->Clear();
    Pass();
    EXPECT_EQ(undo->ShortCut(), TShortCut(0));

    // A map without the command gives no shortcut either; once the map is freed the
    // default one counts again.
    map->CommandByID(304)->SetCommand(9999);
    Pass();
    EXPECT_EQ(undo->ShortCut(), TShortCut(0));
    delete map;
    Pass();
    EXPECT_EQ(undo->ShortCut(), CtrlZ());
}

TEST_F(EditorActionsBase, FreedEditorBetweenUpdateAndExecuteDoesNothing)
{
    int oks = 0;
    auto* action = Add<TecCommandAction>();
    action->SetCommand(306);
    action->OnExecuteOK = [&](TAction*) { ++oks; };
    auto* memo = new TSyntaxMemo(window.get());
    memo->SetText(QStringLiteral("abc"));
    action->SetSyntMemo(memo);
    Pass();
    EXPECT_TRUE(action->Enabled());
    delete memo;
    EXPECT_EQ(action->SyntMemo(), nullptr);
    Focus(other);
    EXPECT_FALSE(action->Execute());
    EXPECT_EQ(oks, 0);

    // The same with a linked object.
    auto* probe = Add<ProbeAction>();
    auto* link = new QObject;
    probe->SetLinkComponent(link);
    Pass();
    EXPECT_TRUE(probe->Enabled());  // a link alone enables
    delete link;
    EXPECT_EQ(probe->LinkComponent(), nullptr);
    EXPECT_FALSE(probe->Execute());
    EXPECT_TRUE(probe->memos.isEmpty());
}

TEST_F(EditorActionsBase, TemporaryEditorAndLinkAreClearedAfterTheRun)
{
    auto* probe = Add<ProbeAction>();
    QObject range;
    struct Case {
        const char* name;
        QObject* target;
        bool fail;
    };
    for (const Case& c : {Case{"editor itself", nullptr, false}, Case{"other object", &range, false},
                          Case{"editor itself, failing", nullptr, true}, Case{"other object, failing", &range, true}}) {
        SCOPED_TRACE(c.name);
        probe->memos.clear();
        probe->links.clear();
        probe->target = c.target;
        probe->fail = c.fail;
        Focus(first);
        if (c.fail)
            EXPECT_THROW(probe->Execute(), std::runtime_error);
        else
            EXPECT_TRUE(probe->Execute());
        ASSERT_EQ(probe->memos.size(), 1);
        EXPECT_EQ(probe->memos[0], first);
        // The link holds only a target other than the editor.
        EXPECT_EQ(probe->links[0], c.target);
        EXPECT_EQ(probe->SyntMemo(), nullptr);
        EXPECT_EQ(probe->LinkComponent(), nullptr);
        EXPECT_TRUE(probe->HasNoFixedTarget());
    }

    // No target for the editor: nothing runs.
    probe->target = nullptr;
    probe->useEditor = false;
    probe->fail = false;
    probe->memos.clear();
    probe->SetSyntMemo(first);
    probe->RunOnFixedTarget();
    EXPECT_TRUE(probe->memos.isEmpty());
}

TEST_F(EditorActionsBase, HooksRunAroundTheWork)
{
    QStringList calls;
    auto* probe = Add<ProbeAction>();
    probe->BeforeExecute = [&](TAction*) { calls << "before"; };
    probe->OnExecuteOK = [&](TAction*) { calls << "ok"; };
    probe->AfterExecute = [&](TAction*) { calls << "after"; };
    Focus(first);
    EXPECT_TRUE(probe->Execute());
    EXPECT_EQ(calls, QStringList({"before", "ok", "after"}));

    // A hook that frees the action ends the run quietly.
    calls.clear();
    probe->BeforeExecute = [&](TAction* a) {
        calls << "before";
        delete a;
    };
    probe->Execute();
    EXPECT_EQ(calls, QStringList({"before"}));
}
