// Searching the captions of a tree's nodes.

#include "editing/search/ecFindInTreeDialog.h"

#include "editing/search/ecFindTextDlg.h"
#include "platform/AppServices.h"

#include <QTreeWidget>

// Walks the tree in depth-first order without recursion: first child, else the next sibling of the
// node or of its nearest ancestor that has one. For A with children B and C, where B holds D, the
// order is A, B, D, C; from D the loop finds index 0 of 1, climbs to B at index 0 of 2, and
// returns C.
QTreeWidgetItem* NextTreeNode(QTreeWidgetItem* Node)
{
    if (!Node)
        return nullptr;
    if (Node->childCount() > 0)
        return Node->child(0);
    QTreeWidget* tree = Node->treeWidget();
    for (QTreeWidgetItem* at = Node; at;) {
        QTreeWidgetItem* parent = at->parent();
        // A parentless node outside any tree gets index -1, so the walk ends in nullptr without
        // touching a null tree.
        const int index = parent ? parent->indexOfChild(at) : (tree ? tree->indexOfTopLevelItem(at) : -1);
        const int count = parent ? parent->childCount() : (tree ? tree->topLevelItemCount() : 0);
        if (index >= 0 && index + 1 < count)
            return parent ? parent->child(index + 1) : tree->topLevelItem(index + 1);
        at = parent;
    }
    return nullptr;
}

QTreeWidgetItem* PrevTreeNode(QTreeWidgetItem* Node)
{
    if (!Node)
        return nullptr;
    QTreeWidgetItem* parent = Node->parent();
    QTreeWidget* tree = Node->treeWidget();
    const int index = parent ? parent->indexOfChild(Node) : (tree ? tree->indexOfTopLevelItem(Node) : -1);
    // A first child is preceded by its parent; a first top-level node has a null parent, which is
    // the end of the walk. Index -1 leaves here too, so tree is not null below.
    if (index <= 0)
        return parent;
    // The last node in tree order under the previous sibling.
    QTreeWidgetItem* at = parent ? parent->child(index - 1) : tree->topLevelItem(index - 1);
    while (at->childCount() > 0)
        at = at->child(at->childCount() - 1);
    return at;
}

TecFindInTreeDialog::TecFindInTreeDialog(QObject* Parent) : TBaseFindDialog(Parent) {}

TecFindInTreeDialog::~TecFindInTreeDialog() = default;

QTreeWidget* TecFindInTreeDialog::Control() const { return qobject_cast<QTreeWidget*>(FTarget.data()); }

void TecFindInTreeDialog::SetControl(QTreeWidget* Value)
{
    if (Control() == Value)
        return;
    FTarget = Value;
    // The remembered node belongs to the old tree, and its address must not be taken for a node of
    // the new one.
    FPrevFound = nullptr;
}

std::unique_ptr<QDialog> TecFindInTreeDialog::CreateDialogForm()
{
    return std::make_unique<TFindTextInTreeDlg>();
}

void TecFindInTreeDialog::RepaintTarget()
{
    if (QTreeWidget* tree = Control())
        tree->viewport()->update();
}

void TecFindInTreeDialog::FocusTarget()
{
    QTreeWidget* tree = Control();
    if (tree && !tree->hasFocus())
        tree->setFocus();
}

bool TecFindInTreeDialog::Execute()
{
    // Every result except mrCancel goes on to search, so mrAll also looks for a single node.
    if (!Control() || ShowDialog() == mrCancel)
        return false;
    return RunSearch(false, FFlags.testFlag(ftBackward), !FFlags.testFlag(ftEntireScope));
}

bool TecFindInTreeDialog::RunSearch(bool All, bool Backward, bool FromCaret)
{
    Q_UNUSED(All);
    QTreeWidget* tree = Control();
    if (!tree)
        return false;
    // Cleared here because a run that reaches no node never calls Find, and an older failure would
    // be reported instead of "not found".
    FLastFailure = TFindFailure::None;
    QTreeWidgetItem* node = nullptr;
    if (FromCaret)
        node = tree->currentItem();
    else if (tree->topLevelItemCount() > 0)
        node = tree->topLevelItem(0);
    auto step = [Backward](QTreeWidgetItem* at) { return Backward ? PrevTreeNode(at) : NextTreeNode(at); };
    // The last match is stepped over only while it is still the starting node; if the user has
    // selected another one, that node itself is tested first. The pointer is compared and not
    // dereferenced.
    if (node && node == FPrevFound)
        node = step(node);
    for (; node; node = step(node)) {
        if (NodeMatches(node)) {
            FPrevFound = node;
            tree->setCurrentItem(node);
            tree->scrollToItem(node);
            return true;
        }
        // An expression that does not compile or runs away fails on every node alike.
        if (LastFailure() != TFindFailure::None)
            break;
    }
    if (LastFailure() != TFindFailure::None)
        ReportFindFailure();
    else
        DoNotFound();
    return false;
}

bool TecFindInTreeDialog::NodeMatches(QTreeWidgetItem* Node)
{
    if (FFindText.isEmpty())
        return false;
    const QString caption = Node->text(0);
    int start = 1;
    int end = int(caption.size());
    // An empty caption has no range to search; Find would take it as the whole of nothing.
    if (end == 0)
        return false;
    if (!Find(caption, start, end, false, 0))
        return false;
    // The found event gets the node's 0-based place in tree order and the match start within the
    // caption, not two text positions. In the tree A, B, D, C a match in D reports index 2.
    int index = 0;
    for (QTreeWidgetItem* at = Control()->topLevelItem(0); at && at != Node; at = NextTreeNode(at))
        ++index;
    DoFind(index, start);
    return true;
}
