#pragma once
// Searching the node captions of a tree view (a document's syntax tree, a command tree):
// the find window without its scope group, then the next node in tree order whose caption
// holds the text, starting after the node found last.

#include "editing/search/ecFindDialog.h"

class QTreeWidget;
class QTreeWidgetItem;

class TecFindInTreeDialog : public TBaseFindDialog {
    Q_OBJECT

public:
    explicit TecFindInTreeDialog(QObject* Parent = nullptr);
    ~TecFindInTreeDialog() override;

    // The searched tree; a weak link, empty once the tree is gone.
    QTreeWidget* Control() const;
    void SetControl(QTreeWidget* Value);

    // Shows the window and searches; true when a node was found.
    bool Execute();

    // The node found last; only compared, never used, since the tree may have dropped it.
    QTreeWidgetItem* PrevFound() const { return FPrevFound; }

protected:
    bool RunSearch(bool All, bool Backward, bool FromCaret) override;
    std::unique_ptr<QDialog> CreateDialogForm() override;
    void RepaintTarget() override;
    void FocusTarget() override;
    virtual bool NodeMatches(QTreeWidgetItem* Node);

private:
    QTreeWidgetItem* FPrevFound = nullptr;
};

// The next and the previous node of a tree in tree order (a node, then its children,
// whether shown or folded); none past either end.
QTreeWidgetItem* NextTreeNode(QTreeWidgetItem* Node);
QTreeWidgetItem* PrevTreeNode(QTreeWidgetItem* Node);
