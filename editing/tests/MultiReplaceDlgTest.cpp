// The set editor (tree, pages, actions, drops, preview, files) and the selection window,
// on the offscreen platform.

#include "editing/search/ecMultiReplace.h"
#include "editing/search/ecMultiReplaceDlg.h"
#include "editing/search/ecMultiReplacePreview.h"
#include "editing/search/ecMultiReplaceSelectDlg.h"
#include "editor/ecSyntMemo.h"
#include "editor/ecSyntMemoCore.h"
#include "engine/ecMemoStrings.h"
#include "platform/testing/FakeAppServices.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// Drives the set editor and the selection window through their widgets and checks each step on two
// sides: what the widgets show and what the underlying set holds. DlgRig fills the set reached
// through dlg.Comp() and then calls FillTree, because a change made straight in the set reaches
// the tree only after a refill. Tests then select nodes, type or trigger actions and compare tree
// and set. SelectRig works the other way round: it owns the set and the editor and hands the
// window pointers to them. In both rigs FakeAppServices queues the answers to questions and
// records the messages, so answers must be set before the action that asks.
TecReplaceItem* AddItem(TecReplaceItems* items, const char* find, const char* replace,
                        TecReplaceFlags flags = rfRegularExpr | rfReplaceTemplate)
{
    TecReplaceItem* item = items->Add();
    item->SetFindText(QString::fromUtf8(find));
    item->SetReplaceText(QString::fromUtf8(replace));
    item->SetFlags(flags);
    return item;
}

// Two groups: "A" with items a1 (sub-item s1) and a2, and "B" with item b1.
struct DlgRig {
    // Declared before dlg, so the fake services exist when the dialog is constructed and are still
    // there when it is destroyed.
    FakeAppServices app;
    TMultiReplaceDlg dlg;

    DlgRig()
    {
        TecReplaceGroup* a = dlg.Comp()->Items()->Add();
        a->SetDisplayName(QStringLiteral("A"));
        // The empty flags replace AddItem's default of expression plus template, so a1, a2 and b1
        // are searched as plain text.
        TecReplaceItem* a1 = AddItem(a->Items(), "a1", "x", {});
        // rfNoReplace is the only flag here, so s1 is not an expression either; the option box
        // test relies on both facts.
        AddItem(a1->SubItems(), "s1", "y", rfNoReplace);
        AddItem(a->Items(), "a2", "z", {});
        TecReplaceGroup* b = dlg.Comp()->Items()->Add();
        b->SetDisplayName(QStringLiteral("B"));
        AddItem(b->Items(), "b1", "w", {});
        dlg.FillTree();
    }
    QTreeWidgetItem* Top(int i) const { return dlg.TV->topLevelItem(i); }
    void Select(QTreeWidgetItem* node) { dlg.TV->setCurrentItem(node); }
    // Looks the group up by its present position on every call: after a move or a delete the same
    // index may mean another group.
    TecReplaceItems* ItemsOf(int group) const { return dlg.Comp()->Items()->Items(group)->Items(); }
};

TEST(MultiReplaceDlg, TreeMirrorsTheSetAndPagesFollowTheSelection)
{
    DlgRig rig;
    ASSERT_EQ(rig.dlg.TV->topLevelItemCount(), 2);
    EXPECT_EQ(rig.Top(0)->text(0), QStringLiteral("A"));
    ASSERT_EQ(rig.Top(0)->childCount(), 2);
    EXPECT_EQ(rig.Top(0)->child(0)->child(0)->text(0), QStringLiteral("s1"));
    // The dialog is not shown in these tests, so isVisible would be false for every child widget;
    // isHidden reports only whether the widget itself was hidden.
    EXPECT_TRUE(rig.dlg.Pages->isHidden());

    rig.Select(rig.Top(0));
    EXPECT_FALSE(rig.dlg.Pages->isHidden());
    EXPECT_EQ(rig.dlg.Pages->currentWidget(), rig.dlg.TabGroup);
    // setText emits textChanged but not textEdited, so the page has to pass on changes made by
    // code as well as typed ones. One edit must reach both the tree caption and the set.
    rig.dlg.Edit2->setText(QStringLiteral("Nowa nazwa"));
    EXPECT_EQ(rig.Top(0)->text(0), QStringLiteral("Nowa nazwa"));
    EXPECT_EQ(rig.dlg.Comp()->Items()->Items(0)->DisplayName(), QStringLiteral("Nowa nazwa"));
    // Digits are not picked out of mixed text: "x12" gives 0, while "12" gives 12.
    rig.dlg.Edit4->setText(QStringLiteral("x12"));
    EXPECT_EQ(rig.dlg.Comp()->Items()->Items(0)->GroupIndex(), 0);
    rig.dlg.Edit4->setText(QStringLiteral("12"));
    EXPECT_EQ(rig.dlg.Comp()->Items()->Items(0)->GroupIndex(), 12);
    // The position in the combo box decides the target, so the order of its entries has to stay in
    // step with the targets: entry 3 is mrtSelLines.
    rig.dlg.ComboBox1->setCurrentIndex(3);
    EXPECT_EQ(rig.dlg.Comp()->Items()->Items(0)->Target(), mrtSelLines);

    rig.Select(rig.Top(0)->child(1));
    EXPECT_EQ(rig.dlg.Pages->currentWidget(), rig.dlg.TabItem);
    // The find text doubles as the item's caption in the tree, so both must follow the memo.
    rig.dlg.SyntaxMemo4->SetText(QStringLiteral("a+b"));
    EXPECT_EQ(rig.Top(0)->child(1)->text(0), QStringLiteral("a+b"));
    EXPECT_EQ(rig.ItemsOf(0)->Items(1)->FindText(), QStringLiteral("a+b"));
    rig.dlg.Edit1->setText(QStringLiteral("zz"));
    EXPECT_EQ(rig.ItemsOf(0)->Items(1)->PassNumber(), 0);
    // Negative numbers are valid input, since an item with a negative pass is kept in the set but
    // does not run.
    rig.dlg.Edit1->setText(QStringLiteral("-2"));
    EXPECT_EQ(rig.ItemsOf(0)->Items(1)->PassNumber(), -2);
    // Filling the page from another node writes nothing back.
    rig.Select(rig.Top(1));
    // Before this selection the group page still held "Nowa nazwa" and entry 3 from group A. If
    // filling the page wrote back, B would end up with that name or with mrtSelLines instead of
    // its own values.
    EXPECT_EQ(rig.dlg.Comp()->Items()->Items(1)->DisplayName(), QStringLiteral("B"));
    EXPECT_EQ(rig.dlg.Comp()->Items()->Items(1)->Target(), mrtTextOrSel);
}

TEST(MultiReplaceDlg, OptionBoxesFollowTheItemShown)
{
    DlgRig rig;
    rig.Select(rig.Top(0)->child(0)->child(0));  // s1: No replace
    EXPECT_TRUE(rig.dlg.CheckBox1->isChecked());
    // CheckBox3 depends on rfRegularExpr: it is off for s1, which lacks the flag, and comes on
    // below once CheckBox2 has set the flag on a2.
    EXPECT_FALSE(rig.dlg.CheckBox3->isEnabled());
    rig.Select(rig.Top(0)->child(1));  // a2: plain
    EXPECT_FALSE(rig.dlg.CheckBox1->isChecked());
    rig.dlg.CheckBox2->click();
    // Compared as a whole set of flags, so the click may add rfRegularExpr and nothing else.
    EXPECT_EQ(rig.ItemsOf(0)->Items(1)->Flags(), TecReplaceFlags(rfRegularExpr));
    EXPECT_TRUE(rig.dlg.CheckBox3->isEnabled());

    // The editor warns about an item that keeps matching its own replacement.
    rig.dlg.SyntaxMemo4->SetText(QStringLiteral("a"));
    // "a" replaced by "aa" is harmless while the scan goes on after the replacement, so no warning
    // yet. It appears only after CheckBox5 is switched on as well.
    rig.dlg.SyntaxMemo3->SetText(QStringLiteral("aa"));
    EXPECT_TRUE(rig.dlg.SelfMatchWarning->isHidden());
    rig.dlg.CheckBox5->click();
    EXPECT_FALSE(rig.dlg.SelfMatchWarning->isHidden());
}

TEST(MultiReplaceDlg, MovesAreOfferedOnlyWhereThereIsRoom)
{
    DlgRig rig;
    rig.Select(rig.Top(0));
    EXPECT_FALSE(rig.dlg.actMoveUp->isEnabled());
    EXPECT_TRUE(rig.dlg.actMoveDown->isEnabled());
    rig.Select(rig.Top(0)->child(1));
    EXPECT_TRUE(rig.dlg.actMoveUp->isEnabled());
    // a2 is the last of A's items. Group B follows in the tree, but moves stay within one list, so
    // there is no way down.
    EXPECT_FALSE(rig.dlg.actMoveDown->isEnabled());

    rig.dlg.actMoveUp->trigger();
    EXPECT_EQ(rig.ItemsOf(0)->Items(0)->FindText(), QStringLiteral("a2"));
    EXPECT_EQ(rig.Top(0)->child(0)->text(0), QStringLiteral("a2"));
    // The selection goes with the moved node, so triggering the action again would act on the same
    // item.
    EXPECT_EQ(rig.dlg.TV->currentItem(), rig.Top(0)->child(0));

    rig.Select(rig.Top(1));
    rig.dlg.actMoveUp->trigger();
    EXPECT_EQ(rig.dlg.Comp()->Items()->Items(0)->DisplayName(), QStringLiteral("B"));
    EXPECT_EQ(rig.Top(0)->text(0), QStringLiteral("B"));
}

TEST(MultiReplaceDlg, AddAndDeleteNodes)
{
    DlgRig rig;
    // Nothing is selected yet, so there is no node that could take a child.
    EXPECT_FALSE(rig.dlg.AddChild->isEnabled());
    rig.dlg.AddGroup->trigger();
    ASSERT_EQ(rig.dlg.Comp()->Items()->Count(), 3);
    EXPECT_EQ(rig.Top(2)->text(0), QStringLiteral("Nowa grupa"));
    EXPECT_EQ(rig.dlg.TV->currentItem(), rig.Top(2));
    // The new group became the current node, which is why the child lands in it; the child then
    // becomes current in its turn.
    rig.dlg.AddChild->trigger();
    EXPECT_EQ(rig.ItemsOf(2)->Count(), 1);
    EXPECT_EQ(rig.dlg.TV->currentItem(), rig.Top(2)->child(0));

    rig.Select(rig.Top(0)->child(0));
    // The question is asked and answered inside trigger(), so the answer has to be waiting. With
    // mrNo both items stay.
    rig.app.answers = {mrNo};
    rig.dlg.DeleteNode->trigger();
    EXPECT_EQ(rig.ItemsOf(0)->Count(), 2);
    ASSERT_EQ(rig.app.messages.size(), 1u);
    EXPECT_EQ(rig.app.messages[0].body, QStringLiteral("Na pewno chcesz usunąć aktualny element?"));
    rig.app.answers = {mrYes};
    rig.dlg.DeleteNode->trigger();
    EXPECT_EQ(rig.ItemsOf(0)->Count(), 1);
    EXPECT_EQ(rig.Top(0)->childCount(), 1);

    rig.Select(rig.Top(1));
    rig.app.answers = {mrYes};
    rig.dlg.DeleteNode->trigger();
    // Messages pile up over the whole test, so the latest is read with back(). Groups are asked
    // about with their own wording.
    EXPECT_EQ(rig.app.messages.back().body, QStringLiteral("Na pewno chcesz usunąć aktualną grupę?"));
    // Three groups less B leaves A and the one added above.
    EXPECT_EQ(rig.dlg.Comp()->Items()->Count(), 2);
    EXPECT_EQ(rig.dlg.TV->topLevelItemCount(), 2);
}

TEST(MultiReplaceDlg, SubItemsNestNoDeeperThanSetsMay)
{
    DlgRig rig;
    QTreeWidgetItem* node = rig.Top(1);
    rig.Select(node);
    // Every AddChild selects the item it made, so each round goes one level deeper: the first item
    // lands beside b1 in the group, the second inside the first, and so on to the limit.
    for (int level = 1; level <= MultiReplaceMaxDepth; ++level)
        rig.dlg.AddChild->trigger();
    EXPECT_TRUE(rig.app.messages.empty());
    // One level too many is refused with a message, and Depth below shows that the set did not
    // grow.
    rig.dlg.AddChild->trigger();
    EXPECT_EQ(rig.app.messages.size(), 1u);
    EXPECT_EQ(rig.ItemsOf(1)->Depth(), MultiReplaceMaxDepth);
}

TEST(MultiReplaceDlg, DropsCopyOrMoveAndRefuseTheirOwnInside)
{
    {
        DlgRig rig;  // onto a group, Ctrl held: copied, the source stays
        // The last argument is the Ctrl state: true copies, false moves. Each block has its own
        // rig because a successful drop changes the set.
        ASSERT_TRUE(rig.dlg.DropNode(rig.Top(0)->child(0), rig.Top(1), true));
        ASSERT_EQ(rig.ItemsOf(1)->Count(), 2);
        EXPECT_EQ(rig.ItemsOf(1)->Items(1)->FindText(), QStringLiteral("a1"));
        // The copy brings its sub-items along, in the set and in the tree.
        EXPECT_EQ(rig.ItemsOf(1)->Items(1)->SubItems()->Count(), 1);
        EXPECT_EQ(rig.Top(1)->child(1)->child(0)->text(0), QStringLiteral("s1"));
        EXPECT_EQ(rig.ItemsOf(0)->Count(), 2);
        EXPECT_EQ(rig.dlg.TV->currentItem(), rig.Top(1)->child(1));
    }
    {
        DlgRig rig;  // onto an item, no Ctrl: moved into its sub-items
        ASSERT_TRUE(rig.dlg.DropNode(rig.Top(0)->child(1), rig.Top(1)->child(0), false));
        EXPECT_EQ(rig.ItemsOf(0)->Count(), 1);
        EXPECT_EQ(rig.Top(0)->childCount(), 1);
        // A drop on an item goes into that item's sub-items, not beside it in the group.
        ASSERT_EQ(rig.ItemsOf(1)->Items(0)->SubItems()->Count(), 1);
        EXPECT_EQ(rig.ItemsOf(1)->Items(0)->SubItems()->Items(0)->FindText(), QStringLiteral("a2"));
    }
    {
        DlgRig rig;  // refused: a group, onto itself, onto its own sub-item
        EXPECT_FALSE(rig.dlg.DropNode(rig.Top(0), rig.Top(1), false));
        EXPECT_FALSE(rig.dlg.DropNode(rig.Top(0)->child(0), rig.Top(0)->child(0), false));
        // Moving a1 into s1 would take the target away together with the source, since s1 lives
        // inside a1.
        EXPECT_FALSE(rig.dlg.DropNode(rig.Top(0)->child(0), rig.Top(0)->child(0)->child(0), false));
        // The counts show that the refused drops removed nothing from the source.
        EXPECT_EQ(rig.ItemsOf(0)->Count(), 2);
        EXPECT_EQ(rig.ItemsOf(0)->Items(0)->SubItems()->Count(), 1);
    }
}

TEST(MultiReplaceDlg, PreviewRunsTheWholeTopLevelGroup)
{
    DlgRig rig;
    rig.dlg.ShowPreview();
    TMultiReplacePreview* preview = rig.dlg.PreviewForm();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->windowTitle(), QStringLiteral("Multi-Replace Preview "));
    preview->SrcMemo->SetText(QStringLiteral("a1 a2 b1"));
    rig.dlg.UpdatePreview();  // nothing selected: nothing happens
    EXPECT_EQ(preview->DstMemo->Text(), QString());
    rig.Select(rig.Top(0)->child(0)->child(0));
    preview->UpdateButton->click();
    // The selected node is s1, yet the whole of group A runs: a1 becomes x and a2 becomes z. b1
    // stays because its item belongs to group B.
    EXPECT_EQ(preview->DstMemo->Text(), QStringLiteral("x z b1"));
    rig.dlg.ShowPreview();
    // A second call brings back the same window instead of creating another.
    EXPECT_EQ(rig.dlg.PreviewForm(), preview);
}

TEST(MultiReplaceDlg, FilesAndCustomizeWorkOnTheCopy)
{
    DlgRig rig;
    QTemporaryDir dir;
    const QString good = dir.filePath(QStringLiteral("good.mrt"));
    rig.dlg.SaveFile(good);
    rig.dlg.Comp()->Items()->Clear();
    rig.dlg.FillTree();
    // The tree was emptied just above and the test does not refill it, so LoadFile itself must
    // rebuild it from the file.
    rig.dlg.LoadFile(good);
    EXPECT_EQ(rig.dlg.TV->topLevelItemCount(), 2);

    const QString bad = dir.filePath(QStringLiteral("bad.mrt"));
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The text breaks off inside the Items list.
    f.write("object X: TecMultiReplace\r\n  Items = <\r\n");
    // Closing flushes the buffered bytes; without it LoadFile might find an empty file.
    f.close();
    rig.dlg.LoadFile(bad);
    EXPECT_EQ(rig.app.messages.size(), 1u);
    EXPECT_EQ(rig.dlg.TV->topLevelItemCount(), 2);
}

// ---- the selection window ----

struct SelectRig {
    FakeAppServices app;
    // The editor and the set come before dlg, which receives pointers to them, so they are
    // destroyed after it.
    TSyntMemoCore editor;
    TecMultiReplace set;
    TMultiReplaceSelectDlg dlg;

    SelectRig()
    {
        editor.SetText(QStringLiteral("abc abc"));
        // Every group gets the same plain item, b to B, so the enabling rules alone decide which
        // groups are listed.
        auto group = [&](const char* name, const char* category, TMultiReplaceTarget target, const char* check) {
            TecReplaceGroup* g = set.Items()->Add();
            g->SetDisplayName(QString::fromUtf8(name));
            g->SetCategory(QString::fromUtf8(category));
            g->SetTarget(target);
            g->SetCheckStart(QString::fromUtf8(check));
            g->SetNotes({QStringLiteral("notes of ") + QString::fromUtf8(name)});
            AddItem(g->Items(), "b", "B", {});
        };
        // Zeta is added before Alfa so that a sorted list can be told from one in order of
        // insertion.
        group("Zeta", "Tekst", mrtOnlyText, "");
        group("Alfa", "Tekst", mrtOnlyText, "");
        group("Needs a selection", "Tekst", mrtOnlySel, "");
        // The text at the caret begins with "a", so this check fails while the one of Html
        // succeeds.
        group("Needs an x", "Kod", mrtOnlyText, "x");
        group("Html", "HTML", mrtOnlyText, "a");
        dlg.SetMultiReplace(&set);
        dlg.SetSyntaxMemo(&editor);
        // The enabling tests look at the selection and the caret, so both are put in a known
        // state: no selection, caret at 0.
        editor.ResetSelection();
        editor.SetCaretStrPos(0);
    }
    QStringList Entries(QComboBox* box) const
    {
        QStringList out;
        for (int i = 0; i < box->count(); ++i)
            out << box->itemText(i);
        return out;
    }
};

TEST(MultiReplaceSelectDlg, ListsEnabledGroupsByCategory)
{
    SelectRig rig;
    rig.dlg.FillCategories();
    // "Kod" is missing because its only group is disabled; a category is listed only when it has a
    // group that can run.
    EXPECT_EQ(rig.Entries(rig.dlg.CategorieComboBox), (QStringList{QStringLiteral("HTML"), QStringLiteral("Tekst")}));
    EXPECT_EQ(rig.dlg.CategorieComboBox->currentText(), QStringLiteral("HTML"));
    EXPECT_EQ(rig.Entries(rig.dlg.MultiReplaceComboBox), QStringList{QStringLiteral("Html")});
    EXPECT_EQ(rig.dlg.HintMemo->Text(), QStringLiteral("notes of Html"));

    // Another category refills the groups and the notes.
    rig.dlg.CategorieComboBox->setCurrentIndex(1);
    EXPECT_EQ(rig.Entries(rig.dlg.MultiReplaceComboBox), (QStringList{QStringLiteral("Alfa"), QStringLiteral("Zeta")}));
    EXPECT_EQ(rig.dlg.HintMemo->Text(), QStringLiteral("notes of Alfa"));
    rig.dlg.MultiReplaceComboBox->setCurrentIndex(1);
    EXPECT_EQ(rig.dlg.HintMemo->Text(), QStringLiteral("notes of Zeta"));
    EXPECT_EQ(rig.dlg.CurrentReplaceGroup()->DisplayName(), QStringLiteral("Zeta"));

    rig.dlg.ExecuteButton->click();
    EXPECT_EQ(rig.dlg.result(), QDialog::Accepted);
    // Zeta ran over the whole text, so both b's were replaced.
    EXPECT_EQ(rig.editor.Lines()->GetTextStr(), QStringLiteral("aBc aBc"));
}

TEST(MultiReplaceSelectDlg, NothingEnabledLeavesEmptyLists)
{
    SelectRig rig;
    // A read-only editor disables every group, whatever its target or check. It is set before
    // FillCategories, which builds the lists from the state it finds.
    rig.editor.SetReadOnly(true);
    rig.dlg.FillCategories();
    EXPECT_EQ(rig.dlg.CategorieComboBox->count(), 0);
    EXPECT_FALSE(rig.dlg.CategorieComboBox->isEnabled());
    EXPECT_FALSE(rig.dlg.ExecuteButton->isEnabled());
    EXPECT_EQ(rig.dlg.CurrentReplaceGroup(), nullptr);
    EXPECT_EQ(rig.dlg.HintMemo->Text(), QString());
}

}  // namespace
