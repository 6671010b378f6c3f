// User-range actions: a property switch makes a range of the selection, switches the
// property of the range at the caret, and the delete action frees it.

#include "ActionsFixture.h"

#include "editing/actions/ecActionsUserRanges.h"
#include "editor/ecSyntMemo.h"
#include "editor/ecUserRanges.h"

#include <functional>

namespace {

using EditorActionsUserRanges = ActionsFixture;

}  // namespace

// The switch has two paths, chosen by the editor's state: with a selection it creates a range that
// already carries the property, and with only the caret inside a range it flips the property on
// that range.
TEST_F(EditorActionsUserRanges, PropertySwitchCreatesARangeFromTheSelection)
{
    // The lambda reads the property straight off the range, so a case checks the range itself as
    // well as the action's Checked() state.
    struct Case {
        const char* name;
        TecUserRangeBaseProp* action;
        std::function<bool(const TUserRange*)> has;
    };
    const Case cases[] = {
        {"collapsable", Add<TecUserRangeCollapsable>(), [](const TUserRange* r) { return r->Collapsable(); }},
        {"top line", Add<TecUserRangeTopLine>(),
         [](const TUserRange* r) { return r->LineBreaks().testFlag(ecUserRangeTypes::lbTop); }},
        {"bottom line", Add<TecUserRangeBottomLine>(),
         [](const TUserRange* r) { return r->LineBreaks().testFlag(ecUserRangeTypes::lbBottom); }},
        {"line highlight", Add<TecUserRangeLineHighlight>(),
         [](const TUserRange* r) { return r->HighlightLines(); }},
    };
    first->SetText(QStringLiteral("jeden\ndwa\ntrzy\ncztery"));
    TSyntMemoCore* core = first->Core();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one editor and each ends with its range still present and the caret
        // inside it, so the ranges, selection and caret are all reset first.
        core->UserRanges()->Clear();
        core->SetSelection(0, 0, false);
        core->SetCaretPos(TCaretPos{0, 0});
        Focus(first);
        EXPECT_FALSE(c.action->Enabled());  // no range, nothing selected
        EXPECT_FALSE(c.action->Execute());
        EXPECT_EQ(core->UserRanges()->Count(), 0);

        // "jeden" and its line break take offsets 0 to 5, so the selection starts at 6; 3 + 1 + 4
        // characters put its end at 14, which is exclusive.
        core->SetSelection(6, 8, false);  // "dwa\ntrzy"
        Pass();
        EXPECT_TRUE(c.action->Enabled());
        EXPECT_FALSE(c.action->Checked());
        EXPECT_TRUE(c.action->Execute());
        // Stops the test before Items(0) is read from an empty list.
        ASSERT_EQ(core->UserRanges()->Count(), 1);
        const TUserRange* range = core->UserRanges()->Items(0);
        EXPECT_EQ(range->StartPos().Value(), 6);
        EXPECT_EQ(range->EndPos().Value(), 14);
        EXPECT_TRUE(c.has(range));
        Pass();
        EXPECT_TRUE(c.action->Checked());

        // At the caret inside the range, without a selection: switched off again.
        core->SetSelection(0, 0, false);
        core->SetCaretPos(TCaretPos{1, 1});
        Pass();
        EXPECT_TRUE(c.action->Enabled());
        EXPECT_TRUE(c.action->Checked());
        EXPECT_TRUE(c.action->Execute());
        // The pointer taken after the first run is read again here: switching the property off
        // must leave the same range in place, hence the count of 1 below.
        EXPECT_FALSE(c.has(range));
        EXPECT_EQ(core->UserRanges()->Count(), 1);
        Pass();
        EXPECT_FALSE(c.action->Checked());
    }
}

TEST_F(EditorActionsUserRanges, WithoutAllowCreateASelectionIsNotEnough)
{
    auto* action = Add<TecUserRangeCollapsable>();
    action->SetAllowCreate(false);
    first->SetText(QStringLiteral("jeden dwa"));
    // The same kind of selection enables the action in the test above, so only AllowCreate makes
    // the difference here.
    first->Core()->SetSelection(0, 5, false);
    Focus(first);
    EXPECT_FALSE(action->Enabled());
    EXPECT_FALSE(action->Execute());
    EXPECT_EQ(first->Core()->UserRanges()->Count(), 0);
}

TEST_F(EditorActionsUserRanges, DeleteFreesTheRangeAtTheCaret)
{
    auto* remove = Add<TecUserRangeDelete>();
    int oks = 0;
    remove->OnExecuteOK = [&](TAction*) { ++oks; };
    first->SetText(QStringLiteral("jeden dwa trzy"));
    TSyntMemoCore* core = first->Core();
    core->SetSelection(6, 3, false);
    // Covers "dwa", offsets 6 to 9, and is made through the editor so that the test doesn't depend
    // on the switch actions.
    ASSERT_NE(core->CreateUserRange(true, QString(), TLineBreakBound()), nullptr);
    // With the selection dropped, only the caret position can decide whether the action is
    // enabled.
    core->SetSelection(0, 0, false);
    core->SetCaretPos(TCaretPos{0, 0});
    Focus(first);
    EXPECT_FALSE(remove->Enabled());  // the caret is outside the range
    core->SetCaretPos(TCaretPos{7, 0});
    Pass();
    EXPECT_TRUE(remove->Enabled());
    Focus(second);
    EXPECT_FALSE(remove->Enabled());  // the other editor has none
    Focus(first);
    EXPECT_TRUE(remove->Execute());
    EXPECT_EQ(core->UserRanges()->Count(), 0);
    EXPECT_EQ(oks, 1);
    Pass();
    // The caret hasn't moved from column 7; the action is disabled because the range is gone.
    EXPECT_FALSE(remove->Enabled());
}
