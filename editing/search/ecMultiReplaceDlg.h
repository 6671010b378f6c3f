#pragma once
// The editor of a multi-replace set: a tree of groups, their items and sub-items, a page
// of fields for the selected node, loading and saving set files, and the preview window.
// It works on its own copy of the set (Comp); nothing reaches the caller's set unless the
// window closes with OK.

#include "editing/search/ecMultiReplacePreview.h"

#include <QDialog>
#include <QPointer>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;
class TCustomSyntaxMemo;
class TecMultiReplace;
class TecReplaceGroup;
class TecReplaceItem;
class TecReplaceItems;

class TMultiReplaceDlg : public QDialog {
    Q_OBJECT

public:
    explicit TMultiReplaceDlg(QWidget* Parent = nullptr);
    ~TMultiReplaceDlg() override;

    // The copy being edited.
    TecMultiReplace* Comp() const { return FComp; }
    // Rebuilds the tree from Comp.
    void FillTree();

    // The node's group (top level) or item; the group a node belongs to.
    static TecReplaceGroup* NodeGroup(const QTreeWidgetItem* Node);
    static TecReplaceItem* NodeItem(const QTreeWidgetItem* Node);
    static TecReplaceGroup* TopGroup(const QTreeWidgetItem* Node);

    // The tree actions and the file actions past their file windows.
    void AddGroupExecute();
    void AddChildExecute();
    void DeleteNodeExecute();
    void MoveNode(int Delta);
    // Reads the file into Comp (errors are reported, the tree shows what Comp then holds).
    void LoadFile(const QString& FileName);
    // Writes Comp; errors are reported.
    void SaveFile(const QString& FileName);
    // Drops the item of Source onto Target: copied there, and with Copy false taken away
    // from where it was. Refused (false) for a group, onto itself or one of its own
    // sub-items, or when the copy would nest deeper than sets may.
    bool DropNode(QTreeWidgetItem* Source, QTreeWidgetItem* Target, bool Copy);
    // Makes and places the preview window the first time, then shows it.
    void ShowPreview();
    TMultiReplacePreview* PreviewForm() const { return FPreviewForm; }
    // Transforms the preview's source by the selected node's top-level group.
    void UpdatePreview();

    // The controls (tests and the screenshot tool reach them).
    QTreeWidget* TV = nullptr;
    QStackedWidget* Pages = nullptr;
    QWidget* TabGroup = nullptr;
    QWidget* TabItem = nullptr;
    QLineEdit* Edit2 = nullptr;
    QComboBox* Edit3 = nullptr;
    QLineEdit* HotKey1 = nullptr;
    QLineEdit* Edit4 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    TCustomSyntaxMemo* SyntaxMemo1 = nullptr;
    TCustomSyntaxMemo* SyntaxMemo2 = nullptr;
    TCustomSyntaxMemo* SyntaxMemo3 = nullptr;
    TCustomSyntaxMemo* SyntaxMemo4 = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QCheckBox* CheckBox2 = nullptr;
    QCheckBox* CheckBox3 = nullptr;
    QCheckBox* CheckBox4 = nullptr;
    QCheckBox* CheckBox5 = nullptr;
    QCheckBox* CheckBox6 = nullptr;
    QLineEdit* Edit1 = nullptr;
    // Shown while the item's replacement is matched by the item itself again.
    QLabel* SelfMatchWarning = nullptr;
    QAction* actLoad = nullptr;
    QAction* actSave = nullptr;
    QAction* actMoveUp = nullptr;
    QAction* actMoveDown = nullptr;
    QAction* AddGroup = nullptr;
    QAction* AddChild = nullptr;
    QAction* DeleteNode = nullptr;
    QPushButton* PreviewButton = nullptr;

protected:
    void keyPressEvent(QKeyEvent* Event) override;

private:
    void BuildWindow();
    QWidget* BuildGroupPage();
    QWidget* BuildItemPage();
    QTreeWidgetItem* AddNode(QTreeWidgetItem* Parent, QObject* Data, const QString& Caption);
    void AddItemNodes(QTreeWidgetItem* Parent, TecReplaceItems* Items, int Level);
    void NodeSelected();
    void FillGroupPage(TecReplaceGroup* Group);
    void FillItemPage(TecReplaceItem* Item);
    void GroupChanged();
    void FlagsClicked();
    void ItemOptionsShown(TecReplaceItem* Item);
    void UpdateActions();
    void FillCategories();
    void LoadExecute();
    void SaveExecute();

    TecMultiReplace* FComp;
    bool FSelfChange = false;
    QPointer<TMultiReplacePreview> FPreviewForm;
};
