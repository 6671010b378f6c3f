// Searching the captions of a tree: tree order over folded branches, starting after the
// node found last, the backward direction, the window, and the not-found report.

#include "SearchWindowFixture.h"

#include "editing/search/ecFindInTreeDialog.h"

#include <QPushButton>
#include <QTreeWidget>

namespace {

using F = TTextFinder;

// root
//   alpha
//     beta      (folded away)
//   gamma
// beta2
struct TreeRig {
    FakeAppServices app;
    QTreeWidget tree;
    QTreeWidgetItem* root;
    QTreeWidgetItem* alpha;
    QTreeWidgetItem* beta;
    QTreeWidgetItem* gamma;
    QTreeWidgetItem* beta2;
    TecFindInTreeDialog dialog;
    std::vector<std::pair<int, int>> found;  // (node index, match start)

    TreeRig()
    {
        root = new QTreeWidgetItem(&tree, {QStringLiteral("root")});
        alpha = new QTreeWidgetItem(root, {QStringLiteral("alpha")});
        beta = new QTreeWidgetItem(alpha, {QStringLiteral("beta")});
        gamma = new QTreeWidgetItem(root, {QStringLiteral("gamma")});
        beta2 = new QTreeWidgetItem(&tree, {QStringLiteral("xbeta2")});
        tree.collapseAll();
        dialog.SetControl(&tree);
        dialog.OnFind = [this](TBaseFindDialog*, int Index, int Start, bool&) { found.emplace_back(Index, Start); };
    }
};

TEST(TreeFind, WalksTheWholeTreeInOrderAndStartsAfterTheLastFound)
{
    TreeRig rig;
    rig.dialog.SetFindText(QStringLiteral("beta"));
    ASSERT_TRUE(rig.dialog.FindFirst());
    EXPECT_EQ(rig.tree.currentItem(), rig.beta);  // inside a folded branch
    // The node found last is selected: the next search starts after it.
    ASSERT_TRUE(rig.dialog.FindNext());
    EXPECT_EQ(rig.tree.currentItem(), rig.beta2);
    EXPECT_EQ(rig.found, (std::vector<std::pair<int, int>>{{2, 1}, {4, 2}}));
    EXPECT_FALSE(rig.dialog.FindNext());
    ASSERT_EQ(rig.app.messages.size(), 1u);
    EXPECT_EQ(rig.app.messages[0].body, QStringLiteral("Szukana fraza 'beta' nie została znaleziona."));

    // Backwards from the node found last: the one before it in tree order, into the last
    // branch of a folded sibling.
    rig.dialog.SetFindText(QStringLiteral("a"));
    rig.tree.setCurrentItem(rig.beta2);
    QList<QTreeWidgetItem*> order;
    while (rig.dialog.FindPrev())
        order << rig.tree.currentItem();
    EXPECT_EQ(order, (QList<QTreeWidgetItem*>{rig.gamma, rig.beta, rig.alpha}));
}

TEST(TreeFind, NoSelectionFindsNothingFromTheCaretAndTheWindowHidesTheScope)
{
    TreeRig rig;
    rig.dialog.SetFindText(QStringLiteral("root"));
    EXPECT_FALSE(rig.dialog.FindNext());
    EXPECT_EQ(rig.app.messages.size(), 1u);

    bool scopeShown = true;
    WhenShown<TFindTextInTreeDlg>([&](TFindTextInTreeDlg& w) {
        scopeShown = w.RadioGroup2->isVisible();
        SetSearchBoxText(w.ComboBox1, QStringLiteral("GAM"));
        w.RadioGroup3->SetItemIndex(1);
        w.Button1->click();
    });
    EXPECT_TRUE(rig.dialog.Execute());
    EXPECT_FALSE(scopeShown);
    EXPECT_EQ(rig.tree.currentItem(), rig.gamma);

    rig.dialog.SetControl(nullptr);
    EXPECT_FALSE(rig.dialog.Execute());
}

}  // namespace
