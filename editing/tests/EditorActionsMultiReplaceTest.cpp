// The multi-replace actions: one group of a set shown and run as a menu item (its name,
// notes and shortcut, an index outside the groups, a freed set), the set editor and the
// selection window on the focused editor.

#include "ActionsFixture.h"
#include "WhenShown.h"

#include "editing/actions/ecActionsMultiReplace.h"
#include "editing/search/ecMultiReplace.h"
#include "editing/search/ecMultiReplaceDlg.h"
#include "editing/search/ecMultiReplaceSelectDlg.h"
#include "editor/ecSyntMemo.h"
#include "platform/ShortCut.h"

#include <QTimer>
#include <functional>
#include <memory>

namespace {

TecReplaceGroup* AddGroup(TecMultiReplace& Set, const char* Name, const char* Find, const char* Replace)
{
    TecReplaceGroup* group = Set.Items()->Add();
    group->SetDisplayName(QString::fromUtf8(Name));
    group->SetCategory(QStringLiteral("Tekst"));
    TecReplaceItem* item = group->Items()->Add();
    item->SetFindText(QString::fromUtf8(Find));
    item->SetReplaceText(QString::fromUtf8(Replace));
    item->SetFlags({});
    return group;
}

// Two groups: "Małe na duże" (Ctrl+U, two lines of notes) needs a selection; "Kropki"
// works on the whole text.
struct EditorActionsMultiReplace : ActionsFixture {
    std::unique_ptr<TecMultiReplace> set = std::make_unique<TecMultiReplace>();

    void SetUp() override
    {
        ActionsFixture::SetUp();
        TecReplaceGroup* upper = AddGroup(*set, "Małe na duże", "a", "A");
        upper->SetTarget(mrtOnlySel);
        upper->SetShortCut(TextToShortCut(QStringLiteral("Ctrl+U")));
        upper->SetNotes({QStringLiteral("Zamienia a na A"), QStringLiteral("w zaznaczeniu")});
        AddGroup(*set, "Kropki", ",", ".");
        first->SetText(QStringLiteral("a,b,a"));
        second->SetText(QStringLiteral("a,b,a"));
    }
    void TearDown() override
    {
        set.reset();
        ActionsFixture::TearDown();
    }
};

}  // namespace

TEST_F(EditorActionsMultiReplace, IndexOutsideTheGroupsShowsNothingAndIsDisabled)
{
    auto* item = Add<TecMultiReplaceItemAction>();
    EXPECT_EQ(item->ItemIndex(), -1);
    const int outside[] = {-1, 2, 100};
    for (int index : outside) {
        SCOPED_TRACE(index);
        item->SetMultiReplace(set.get());
        item->SetItemIndex(0);  // something to clear
        ASSERT_FALSE(item->Caption().isEmpty());
        item->SetItemIndex(index);
        EXPECT_EQ(item->Caption(), QString());
        EXPECT_EQ(item->Hint(), QString());
        EXPECT_EQ(item->ShortCut(), TShortCut(0));
        Focus(first);
        EXPECT_FALSE(item->Enabled());
        EXPECT_FALSE(item->Execute());
        EXPECT_EQ(first->Text(), QStringLiteral("a,b,a"));
    }
    // The right index without a set is no group either.
    item->SetMultiReplace(nullptr);
    item->SetItemIndex(1);
    EXPECT_EQ(item->Caption(), QString());
    Pass();
    EXPECT_FALSE(item->Enabled());
}

TEST_F(EditorActionsMultiReplace, ValidIndexShowsAndRunsItsGroup)
{
    auto* item = Add<TecMultiReplaceItemAction>();
    int oks = 0;
    item->OnExecuteOK = [&](TAction*) { ++oks; };
    // The index may come before the set: either assignment refreshes the item.
    item->SetItemIndex(0);
    EXPECT_EQ(item->Caption(), QString());
    item->SetMultiReplace(set.get());
    EXPECT_EQ(item->Caption(), QStringLiteral("Małe na duże"));
    EXPECT_EQ(item->ShortCut(), TextToShortCut(QStringLiteral("Ctrl+U")));
    EXPECT_EQ(item->Hint(), QStringLiteral("Zamienia a na A\nw zaznaczeniu"));

    // Enabled as the group is for the focused editor: this one needs a selection.
    Focus(first);
    EXPECT_FALSE(item->Enabled());
    first->Core()->SetSelection(0, 3, false);
    Pass();
    EXPECT_TRUE(item->Enabled());
    EXPECT_TRUE(item->Execute());
    EXPECT_EQ(first->Text(), QStringLiteral("A,b,a"));
    EXPECT_EQ(second->Text(), QStringLiteral("a,b,a"));
    EXPECT_EQ(oks, 0) << "a group run reports nothing";

    item->SetItemIndex(1);
    EXPECT_EQ(item->Caption(), QStringLiteral("Kropki"));
    EXPECT_EQ(item->ShortCut(), TShortCut(0));
    EXPECT_EQ(item->Hint(), QString());
    Focus(second);
    EXPECT_TRUE(item->Execute());
    EXPECT_EQ(second->Text(), QStringLiteral("a.b.a"));

    // A set freed under the menu takes its group with it.
    item->SetItemIndex(0);
    set.reset();
    EXPECT_EQ(item->Caption(), QString());
    EXPECT_EQ(item->ShortCut(), TShortCut(0));
    Pass();
    EXPECT_FALSE(item->Enabled());
    EXPECT_FALSE(item->Execute());
}

TEST_F(EditorActionsMultiReplace, SetEditorReportsOnlyAConfirmedEdit)
{
    auto* customize = Add<TecMultiReplaceCustomizeAction>();
    int oks = 0;
    customize->OnExecuteOK = [&](TAction*) { ++oks; };
    Focus(first);
    EXPECT_FALSE(customize->Enabled()) << "no set";
    customize->SetMultiReplace(set.get());
    Pass();
    EXPECT_TRUE(customize->Enabled());
    Focus(other);
    EXPECT_FALSE(customize->Enabled()) << "no editor";

    // A window takes the focus and leaves the test's window inactive: the runs below keep
    // to a fixed editor.
    customize->SetSyntMemo(first);
    WhenShown<TMultiReplaceDlg>([](TMultiReplaceDlg& dlg) {
        dlg.Comp()->Items()->Clear();
        dlg.FillTree();
        dlg.reject();
    });
    EXPECT_TRUE(customize->Execute());
    EXPECT_EQ(set->Items()->Count(), 2);
    EXPECT_EQ(oks, 0);

    WhenShown<TMultiReplaceDlg>([](TMultiReplaceDlg& dlg) {
        dlg.Comp()->Items()->Delete(0);
        dlg.FillTree();
        dlg.accept();
    });
    EXPECT_TRUE(customize->Execute());
    ASSERT_EQ(set->Items()->Count(), 1);
    EXPECT_EQ(set->Items()->Items(0)->GetDisplayName(), QStringLiteral("Kropki"));
    EXPECT_EQ(oks, 1);
}

TEST_F(EditorActionsMultiReplace, SelectionWindowRunsTheChosenGroupOnTheEditor)
{
    auto* select = Add<TecMultiReplaceSelectExecuteAction>();
    int oks = 0;
    select->OnExecuteOK = [&](TAction*) { ++oks; };
    Focus(second);
    EXPECT_FALSE(select->Enabled()) << "no set";
    select->SetMultiReplace(set.get());
    Pass();
    EXPECT_TRUE(select->Enabled());

    // A window takes the focus and leaves the test's window inactive: the runs below keep
    // to a fixed editor.
    select->SetSyntMemo(second);
    WhenShown<TMultiReplaceSelectDlg>([](TMultiReplaceSelectDlg& dlg) { dlg.reject(); });
    EXPECT_TRUE(select->Execute());
    EXPECT_EQ(oks, 0);
    EXPECT_EQ(second->Text(), QStringLiteral("a,b,a"));

    // Without a selection only "Kropki" is offered.
    WhenShown<TMultiReplaceSelectDlg>([this](TMultiReplaceSelectDlg& dlg) {
        EXPECT_EQ(dlg.SyntaxMemo(), second->Core());
        dlg.ExecuteClick();
    });
    EXPECT_TRUE(select->Execute());
    EXPECT_EQ(second->Text(), QStringLiteral("a.b.a"));
    EXPECT_EQ(first->Text(), QStringLiteral("a,b,a"));
    EXPECT_EQ(oks, 1);
}
