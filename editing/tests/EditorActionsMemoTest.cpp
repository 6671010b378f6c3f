// Synchronized editing from an action, the action that hands the editor to a handler,
// and the formatting actions over an editor whose text can carry formatting.

#include "ActionsFixture.h"

#include "editing/actions/ecActionsFormatting.h"
#include "editing/actions/ecActionsMemo.h"
#include "editor/ecEmbObj.h"
#include "editor/ecSyncEdit.h"
#include "editor/ecSyntMemo.h"
#include "editor/ecTextAttributes.h"

namespace {

using EditorActionsMemo = ActionsFixture;

}  // namespace

TEST_F(EditorActionsMemo, SyncEditModeAddsAndEndsTheRange)
{
    auto* sync = Add<TecSyncEditMode>();
    int oks = 0;
    sync->OnExecuteOK = [&](TAction*) { ++oks; };
    first->SetText(QStringLiteral("alfa beta alfa\nbeta alfa"));
    TSyntMemoCore* core = first->Core();
    Focus(first);
    EXPECT_FALSE(sync->Enabled());  // no selection, no range

    core->SetSelection(0, 14, false);
    Pass();
    EXPECT_TRUE(sync->Enabled());
    EXPECT_FALSE(sync->Checked());
    EXPECT_TRUE(sync->Execute());
    EXPECT_EQ(core->SyncEditing()->Count(), 1);
    EXPECT_EQ(oks, 1);

    // Inside the range without a selection: checked, and running it ends the range.
    core->SetSelection(0, 0, false);
    core->SetCaretPos(TCaretPos{2, 0});
    Pass();
    EXPECT_TRUE(sync->Enabled());
    EXPECT_TRUE(sync->Checked());
    EXPECT_TRUE(sync->Execute());
    EXPECT_EQ(core->SyncEditing()->Count(), 0);
    Pass();
    EXPECT_FALSE(sync->Enabled());

    // Switched off in the editor: never enabled.
    core->SyncEditing()->SetEnabled(false);
    core->SetSelection(0, 4, false);
    Pass();
    EXPECT_FALSE(sync->Enabled());
}

TEST_F(EditorActionsMemo, SyntMemoActionHandsOverTheEditorWhenItQualifies)
{
    auto* action = Add<TecSyntMemoAction>();
    QList<TCustomSyntaxMemo*> runs;
    int oks = 0;
    action->OnExecuteTarget = [&](TAction*, TCustomSyntaxMemo* memo) { runs << memo; };
    action->OnExecuteOK = [&](TAction*) { ++oks; };
    action->SetDisableOnReadOnly(true);
    action->SetMustBeSelected(true);
    first->SetText(QStringLiteral("alfa"));
    second->SetText(QStringLiteral("beta"));
    second->SetReadOnly(true);
    first->Core()->SetSelection(0, 2, false);
    second->Core()->SetSelection(0, 2, false);

    Focus(second);  // read-only
    EXPECT_FALSE(action->Enabled());
    Focus(first);
    EXPECT_TRUE(action->Enabled());
    EXPECT_TRUE(action->Execute());
    EXPECT_EQ(runs, QList<TCustomSyntaxMemo*>({first}));
    EXPECT_EQ(oks, 0);  // the handler is all it does
    first->Core()->SetSelection(0, 0, false);
    Pass();
    EXPECT_FALSE(action->Enabled());  // nothing selected
}

TEST_F(EditorActionsMemo, FormattingActionsFollowTheSelection)
{
    TecEmbeddedObjects source;
    first->SetTextSource(&source);
    source.Lines()->SetText(QStringLiteral("alfa beta gamma"));
    auto* enable = Add<TecEnableFormattingAction>();
    auto* bold = Add<TecFormattingBold>();
    auto* italic = Add<TecFormattingItalic>();
    auto* clearSel = Add<TecFormattingClearSel>();
    TecTextAttributes* attrs = first->Core()->SelAttributes();

    // A plain editor cannot carry formatting.
    Focus(second);
    EXPECT_TRUE(enable->Enabled());
    EXPECT_FALSE(enable->Checked());
    EXPECT_FALSE(bold->Enabled());
    EXPECT_FALSE(clearSel->Enabled());

    Focus(first);
    EXPECT_TRUE(enable->Checked());
    EXPECT_TRUE(bold->Enabled());
    EXPECT_FALSE(bold->Checked());
    first->Core()->SetSelection(5, 4, false);
    EXPECT_TRUE(bold->Execute());
    EXPECT_TRUE(attrs->Bold());
    EXPECT_FALSE(attrs->Italic());
    Pass();
    EXPECT_TRUE(bold->Checked());
    EXPECT_FALSE(italic->Checked());
    first->Core()->SetSelection(0, 4, false);  // another word: not bold
    Pass();
    EXPECT_FALSE(bold->Checked());
    first->Core()->SetSelection(5, 4, false);
    EXPECT_TRUE(clearSel->Execute());
    EXPECT_FALSE(attrs->Bold());

    // Switching formatting off disables the style actions.
    EXPECT_TRUE(enable->Execute());
    EXPECT_FALSE(source.FormatEnabled());
    Pass();
    EXPECT_FALSE(enable->Checked());
    EXPECT_FALSE(bold->Enabled());
    first->SetTextSource(nullptr);
}
