// The fixed-command actions: they run their command on the focused editor, and the view
// switches show the editor's setting as their check mark.

#include "ActionsFixture.h"

#include "editing/actions/ecActionsCommands.h"
#include "editor/ecGutterLineNumbers.h"
#include "editor/ecNonPrinted.h"
#include "editor/ecSyntMemo.h"

#include <functional>
#include <memory>

namespace {

using EditorActionsCommands = ActionsFixture;

}  // namespace

// Runs view switches and edit commands through actions and checks that they reach the focused
// editor and leave the other one unchanged. A view switch has its check mark compared with the
// setting read from the editor itself, before and after Execute and again when the focus moves.
// Pass comes between a command and the check of the state it changed.
TEST_F(EditorActionsCommands, ViewSwitchesCheckedFromTheFocusedEditor)
{
    struct Case {
        const char* name;
        TecCustomCommandAction* action;
        std::function<bool(TSyntaxMemo*)> shown;
    };
    // Each lambda reads the setting from the editor, not from the action. Folding is negated
    // because the editor stores it as a disabling flag.
    const Case cases[] = {
        {"non-printed", Add<TecToggleNonPrinted>(), [](TSyntaxMemo* m) { return m->NonPrinted()->Visible(); }},
        {"word wrap", Add<TecToggleWordWrap>(), [](TSyntaxMemo* m) { return m->WordWrap(); }},
        {"folding", Add<TecToggleFolding>(), [](TSyntaxMemo* m) { return !m->DisableFolding(); }},
        {"line numbers", Add<TecToggleLineNumbersVisible>(),
         [](TSyntaxMemo* m) { return m->LineNumbers()->Visible(); }},
    };
    first->SetText(QStringLiteral("alfa\nbeta"));
    second->SetText(QStringLiteral("gamma"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Focus(first);
        // The starting value is read, not assumed; both editors are expected to begin with the
        // same one.
        const bool before = c.shown(first);
        EXPECT_TRUE(c.action->Enabled());
        EXPECT_EQ(c.action->Checked(), before);
        EXPECT_TRUE(c.action->Execute());
        EXPECT_EQ(c.shown(first), !before);
        EXPECT_EQ(c.shown(second), before);  // the other editor is left alone
        Pass();
        EXPECT_EQ(c.action->Checked(), !before);
        EXPECT_EQ(c.action->Action()->isChecked(), !before);
        // Only the focus changes here, so the mark has to follow the editor: first stays switched
        // while second still has its old setting.
        Focus(second);
        EXPECT_EQ(c.action->Checked(), before);
    }
}

TEST_F(EditorActionsCommands, EditCommandsRunOnTheFocusedEditor)
{
    auto* selectAll = Add<TecSelectAll>();
    auto* upper = Add<TecUpperCase>();
    auto* undo = Add<TecUndo>();
    auto* redo = Add<TecRedo>();
    first->SetText(QStringLiteral("alfa"));
    second->SetText(QStringLiteral("beta"));
    // SetText leaves nothing to undo, so undo starts disabled although the editor has text.
    Focus(second);
    EXPECT_FALSE(undo->Enabled());
    // Selecting everything first makes the upper-casing cover the whole word.
    EXPECT_TRUE(selectAll->Execute());
    EXPECT_TRUE(upper->Execute());
    EXPECT_EQ(second->Text(), QStringLiteral("BETA"));
    EXPECT_EQ(first->Text(), QStringLiteral("alfa"));
    Pass();
    EXPECT_TRUE(undo->Enabled());
    EXPECT_FALSE(redo->Enabled());
    EXPECT_TRUE(undo->Execute());
    EXPECT_EQ(second->Text(), QStringLiteral("beta"));
    Pass();
    EXPECT_TRUE(redo->Enabled());
    Focus(first);  // nothing to undo or redo here
    EXPECT_FALSE(undo->Enabled());
    EXPECT_FALSE(redo->Enabled());
}
