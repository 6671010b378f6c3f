// The settings actions: which object they open the dialog for (the focused editor's, or a
// fixed one), when they are enabled, OnExecuteOK only after a confirmed dialog, and a
// fixed object freed between the idle update and the click.

#include "ActionsFixture.h"

#include "editing/commands/KeyMapping.h"
#include "editing/actions/ecActionsCustomize.h"
#include "editing/search/ecAutoReplace.h"
#include "editing/testing/FakeKeyMappingServices.h"
#include "editor/ecSyntMemo.h"
#include "editor/ecSyntTree.h"
#include "engine/ecSyntAnal_lexer.h"
#include "engine/ecSyntAnal_library.h"
#include "engine/ecSyntAnal_styles.h"
#include "engine/testing/FakeEditingServices.h"

#include <functional>
#include <memory>

namespace {

// The dialogs, answered from the test: both service fakes, seen as one.
struct Dialogs {
    FakeEditingServices editing;
    FakeKeyMappingServices keys;

    int Shown() const { return int(editing.calls.size()) + keys.calls; }
    void Answer(bool Ok)
    {
        editing.answers = {Ok};
        keys.answer = Ok;
    }
};

// What the editor-bound actions work on, each given to `first` only.
struct EditorObjects {
    TSyntAnalyzer lexer;
    TSyntKeyMapping keys;
    TSyntStyles styles;
};

struct MemoCase {
    const char* name;
    std::function<TecBaseMemoAction*(TActionList*)> make;
    // Gives the editor the object the action works on; returns what the dialog is opened
    // for (null: not visible through the fake).
    std::function<const void*(TSyntaxMemo&, EditorObjects&)> attach;
    const char* call;      // the dialog call recorded, empty for the key-map editor
    bool editorAlone;      // enabled for any editor, object or not
};

template <class T>
std::function<TecBaseMemoAction*(TActionList*)> MakeMemoAction()
{
    return [](TActionList* List) -> TecBaseMemoAction* { return new T(List); };
}

const MemoCase memoCases[] = {
    {"syntax highlighting", MakeMemoAction<TecCustomizeSyntaxHighlightingAction>(),
     [](TSyntaxMemo& m, EditorObjects& o) -> const void* {
         m.SetSyntaxAnalyzer(&o.lexer);
         return &o.lexer;
     },
     "ExecuteCustomSyntDlg", false},
    {"lexer properties", MakeMemoAction<TecCustomizeLexerPropertiesAction>(),
     [](TSyntaxMemo& m, EditorObjects& o) -> const void* {
         m.SetSyntaxAnalyzer(&o.lexer);
         return &o.lexer;
     },
     "ExecuteSyntLexerDlg", false},
    {"key mapping", MakeMemoAction<TecCustomizeKeyMappingAction>(),
     [](TSyntaxMemo& m, EditorObjects& o) -> const void* {
         m.SetKeyMapping(&o.keys);
         return nullptr;
     },
     "", false},
    {"user styles", MakeMemoAction<TecCustomizeUserStylesAction>(),
     [](TSyntaxMemo& m, EditorObjects& o) -> const void* {
         m.SetUserStyles(&o.styles);
         return o.styles.Styles();
     },
     "ExecuteStylesColEdit(AllowListOper=1)", false},
    {"editor options", MakeMemoAction<TecCustomizeEditorOptionsAction>(),
     [](TSyntaxMemo& m, EditorObjects&) -> const void* { return static_cast<QObject*>(&m); },
     "ExecuteCustSyntMemoDlg", true},
};

using EditorActionsCustomize = ActionsFixture;

}  // namespace

TEST_F(EditorActionsCustomize, EditorBoundActionsOpenTheFocusedEditorsObject)
{
    for (const MemoCase& c : memoCases) {
        SCOPED_TRACE(c.name);
        Dialogs dialogs;
        EditorObjects objects;
        TecBaseMemoAction* action = c.make(list);
        int oks = 0;
        action->OnExecuteOK = [&](TAction*) { ++oks; };
        const void* subject = c.attach(*first, objects);

        Focus(second);  // an editor without the object
        EXPECT_EQ(action->Enabled(), c.editorAlone);
        Focus(other);
        EXPECT_FALSE(action->Enabled());
        EXPECT_FALSE(action->Execute());
        EXPECT_EQ(dialogs.Shown(), 0);

        Focus(first);
        EXPECT_TRUE(action->Enabled());
        dialogs.Answer(false);
        EXPECT_TRUE(action->Execute());
        EXPECT_EQ(dialogs.Shown(), 1);
        EXPECT_EQ(oks, 0) << "a cancelled dialog is no change";

        dialogs.Answer(true);
        EXPECT_TRUE(action->Execute());
        EXPECT_EQ(dialogs.Shown(), 2);
        EXPECT_EQ(oks, 1);
        if (*c.call) {
            EXPECT_EQ(dialogs.editing.calls.last(), QString::fromLatin1(c.call));
            EXPECT_EQ(dialogs.editing.lastSubject, subject);
        }
        // The run borrowed the editor and its object; nothing is kept.
        EXPECT_EQ(action->SyntMemo(), nullptr);
        EXPECT_EQ(action->LinkComponent(), nullptr);

        delete action;
        first->SetSyntaxAnalyzer(nullptr);
        first->SetKeyMapping(nullptr);
        first->SetUserStyles(nullptr);
    }
}

TEST_F(EditorActionsCustomize, KeyMapTakesTheEditedCopyOnlyOnOk)
{
    Dialogs dialogs;
    TSyntKeyMapping keys;
    keys.AddDefaultCommands();
    first->SetKeyMapping(&keys);
    auto* action = Add<TecCustomizeKeyMappingAction>();
    dialogs.keys.edit = [](TSyntKeyMapping& copy) { copy.CommandByID(304)->KeyStrokes()->Clear(); };
    Focus(first);

    dialogs.Answer(false);
    action->Execute();
    EXPECT_NE(keys.CommandByID(304)->GetMenuShortCut(), TShortCut(0));
    dialogs.Answer(true);
    action->Execute();
    EXPECT_EQ(keys.CommandByID(304)->GetMenuShortCut(), TShortCut(0));
}

TEST_F(EditorActionsCustomize, FixedObjectIsUsedWithoutAnEditorUntilItIsFreed)
{
    Dialogs dialogs;
    auto fixedLexer = std::make_unique<TSyntAnalyzer>();
    TSyntAnalyzer editorsLexer;
    first->SetSyntaxAnalyzer(&editorsLexer);
    auto* action = Add<TecCustomizeSyntaxHighlightingAction>();
    action->SetSyntAnalyzer(fixedLexer.get());

    Focus(other);
    EXPECT_TRUE(action->Enabled()) << "the fixed lexer needs no editor";
    Focus(first);
    dialogs.Answer(true);
    EXPECT_TRUE(action->Execute());
    EXPECT_EQ(dialogs.editing.lastSubject, fixedLexer.get()) << "the fixed lexer, not the focused editor's";
    EXPECT_EQ(action->SyntAnalyzer(), fixedLexer.get());

    // Freed after the update that enabled the action: the click finds no fixed lexer and
    // falls back to the focus, where no editor is.
    Focus(other);
    EXPECT_TRUE(action->Enabled());
    fixedLexer.reset();
    EXPECT_EQ(action->SyntAnalyzer(), nullptr);
    EXPECT_FALSE(action->Execute());
    EXPECT_EQ(dialogs.Shown(), 1);
    EXPECT_FALSE(action->Enabled());
}

namespace {

int autoReplaceCalls = 0;
bool autoReplaceAnswer = false;
QObject* autoReplaceSubject = nullptr;

bool RecordCustomizeAutoReplace(QObject* AutoReplace)
{
    ++autoReplaceCalls;
    autoReplaceSubject = AutoReplace;
    return autoReplaceAnswer;
}

}  // namespace

TEST_F(EditorActionsCustomize, LibraryAndAutoReplaceActionsNeedTheirObject)
{
    Dialogs dialogs;
    const TCustomizeAutoReplace previous = RegisterCustomizeAutoReplace(RecordCustomizeAutoReplace);
    autoReplaceCalls = 0;
    Focus(first);  // an editor has no say in these

    auto library = std::make_unique<TSyntaxManager>();
    auto* lib = Add<TecCustomizeLexerLib>();
    int libOks = 0;
    lib->OnExecuteOK = [&](TAction*) { ++libOks; };
    Pass();
    EXPECT_FALSE(lib->Enabled());
    EXPECT_TRUE(lib->Execute());  // nothing to open
    EXPECT_EQ(dialogs.Shown(), 0);
    EXPECT_EQ(libOks, 0);
    lib->SetSyntaxManager(library.get());
    Pass();
    EXPECT_TRUE(lib->Enabled());
    lib->Execute();
    EXPECT_EQ(dialogs.editing.calls, QStringList{QStringLiteral("ExecuteLexerLibraryDlg")});
    EXPECT_EQ(dialogs.editing.lastSubject, library.get());
    // The library dialog edits the library itself: there is nothing left to cancel.
    EXPECT_EQ(libOks, 1);
    library.reset();
    Pass();
    EXPECT_FALSE(lib->Enabled());
    lib->Execute();
    EXPECT_EQ(dialogs.Shown(), 1);

    auto autoReplace = std::make_unique<TSyntAutoReplace>();
    auto* ar = Add<TecCustomizeAutoReplace>();
    int arOks = 0;
    ar->OnExecuteOK = [&](TAction*) { ++arOks; };
    ar->SetAutoReplace(autoReplace.get());
    Pass();
    EXPECT_TRUE(ar->Enabled());
    autoReplaceAnswer = false;
    ar->Execute();
    EXPECT_EQ(autoReplaceCalls, 1);
    EXPECT_EQ(autoReplaceSubject, autoReplace.get());
    EXPECT_EQ(arOks, 0);
    autoReplaceAnswer = true;
    ar->Execute();
    EXPECT_EQ(arOks, 1);
    autoReplace.reset();
    Pass();
    EXPECT_FALSE(ar->Enabled());
    ar->Execute();
    EXPECT_EQ(autoReplaceCalls, 2);

    RegisterCustomizeAutoReplace(previous);
}

TEST_F(EditorActionsCustomize, TreeSyncIsCheckedWhileTheTreeFollowsTheCaret)
{
    auto tree = std::make_unique<TSyntaxTreeView>();
    auto* action = Add<TecToggleSyntTreeSync>();
    int oks = 0;
    action->OnExecuteOK = [&](TAction*) { ++oks; };
    Pass();
    EXPECT_FALSE(action->Enabled());
    EXPECT_FALSE(action->Checked());

    action->SetSyntaxTree(tree.get());
    Pass();
    EXPECT_TRUE(action->Enabled());
    EXPECT_FALSE(action->Checked());
    EXPECT_TRUE(action->Execute());
    EXPECT_TRUE(tree->AutoSynchronize());
    EXPECT_EQ(oks, 1);
    Pass();
    EXPECT_TRUE(action->Checked());
    action->Execute();
    EXPECT_FALSE(tree->AutoSynchronize());
    Pass();
    EXPECT_FALSE(action->Checked());

    // Checked while the tree synchronises; a freed tree unchecks and disables.
    tree->SetAutoSynchronize(true);
    Pass();
    EXPECT_TRUE(action->Checked());
    tree.reset();
    Pass();
    EXPECT_FALSE(action->Enabled());
    EXPECT_FALSE(action->Checked());
    action->Execute();
    EXPECT_EQ(oks, 2);
}
