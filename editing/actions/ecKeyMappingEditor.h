#pragma once
// The key-map editor: the commands of a key map as a tree by category, the strokes of the
// selected command as a list, and a hot-key box whose key is added as a new stroke or
// appended to the selected one. Shown by TSyntKeyMapping::Customize on a copy of the map
// in the dialog "Customize Key Mapping"; the dialog closes only while the copy has no
// stroke twice.

#include "editing/commands/KeyMapping.h"

#include <QPointer>
#include <QWidget>

class QAction;
class QGroupBox;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class TAction;
class TActionList;
class TecFindInCmdTreeDlg;
class TecHotKey;

class TecKeyMappingEditor : public QWidget {
    Q_OBJECT

public:
    explicit TecKeyMappingEditor(QWidget* parent = nullptr);
    ~TecKeyMappingEditor() override;

    TSyntKeyMapping* KeyMapping() const { return FKeyMapping; }
    // The map to edit (not owned); rebuilds the tree.
    void SetKeyMapping(TSyntKeyMapping* Value);

    // The command whose strokes the list shows; null when a category (or nothing) is
    // selected.
    TecCommandItem* CurCommand() const { return FCurCommand; }
    // The tree node of a command; null when the command is not in the tree.
    QTreeWidgetItem* NodeOf(const TecCommandItem* Command) const;
    // The command of a node; null for a category node.
    static TecCommandItem* CommandOf(const QTreeWidgetItem* Node);

    // The close check of the hosting dialog: true when the map has no stroke twice;
    // otherwise selects the reported command and stroke, shows the message and answers
    // false.
    bool CanClose();

    QGroupBox* GroupBox1;
    QTreeWidget* TV;
    QWidget* Panel2;
    QGroupBox* GroupBox2;
    QListWidget* LB;
    QLabel* Label1;
    TecHotKey* KeyEdit;
    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* Button3;
    TActionList* ActionList1;
    TAction* NewKeyStroke;
    TAction* ExtendKeystroke;
    TAction* DeleteKeystroke;
    QMenu* PopupMenu1;
    QAction* ExpandAll1;
    QAction* CollapseAll1;
    QAction* Search1;
    QAction* SearchAgain1;
    // The command search; its tree is TV.
    TecFindInCmdTreeDlg* FFindDialog;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Rebuilds the tree, keeping the expanded categories, and selects `Select`'s node (or
    // the node of the command selected before when `Select` is null).
    void FillTree(TecCommandItem* Select);
    // Follows the tree's selection: the current command and its strokes.
    void TVChange();
    // Fills the list with the strokes of the current command and selects the one at
    // `Index` when it lies in the list (else the first).
    void RefreshList(int Index);
    void SetCurCommand(TecCommandItem* Command);
    int SelectedStroke() const;
    void UpdateActions(TAction* Action, bool& Handled);
    void AddStroke();
    void ExtendStroke();
    void DeleteStroke();

    QPointer<TSyntKeyMapping> FKeyMapping;
    QPointer<TecCommandItem> FCurCommand;
    bool FCloseQueryInstalled = false;
};

// Registers the editor as the key-map editor TSyntKeyMapping::Customize opens.
void RegisterKeyMappingEditor();
