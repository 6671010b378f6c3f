/*
 * Lets the user change which keys trigger the commands of a key map. FillTree turns the map into a
 * two-level tree, and a change of the tree's current node runs through TVChange to SetCurCommand,
 * which refills the stroke list and updates the actions. The three stroke actions write directly
 * into the current command's strokes and then call RefreshList, so the list shows what the map
 * holds. Duplicate strokes are looked for when the hosting dialog is about to close, through
 * CanClose. At the end a small service object puts the editor into a dialog for the key-map code.
 */
#include "editing/actions/ecKeyMappingEditor.h"

#include "editing/commands/KeyMapping.h"
#include "editing/commands/KeyMappingServices.h"
#include "editing/actions/ecFindInCmdTreeDlg.h"
#include "editing/actions/ecHotKey.h"
#include "platform/Action.h"
#include "platform/AppServices.h"
#include "platform/ExceptionReport.h"
#include "platform/WidgetSupport.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMap>
#include <QMenu>
#include <QPushButton>
#include <QSet>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr int kFrameWidth = 539;
constexpr int kFrameHeight = 233;
constexpr int kPanelWidth = 189;
constexpr int kTreeIndent = 19;

// A category node holds its place among the categories (-1, -2, ...): numbers that
// survive a rebuild, so the same categories come back expanded.
constexpr int kCategoryRole = Qt::UserRole;
// A command node holds its item.
constexpr int kCommandRole = Qt::UserRole + 1;
// Function keys have consecutive virtual key codes, so F1 + 2 is F3.
constexpr quint8 kF3 = VirtualKey::F1 + 2;

// Makes a button that mirrors an action: caption and enabled state are copied now and again
// whenever the QAction reports a change, and a click runs Execute. The caption is read here, so it
// must be set on the action before this call.
QPushButton* ActionButton(TAction* action, QWidget* parent)
{
    auto* button = new QPushButton(action->Caption(), parent);
    QAction* qaction = action->Action();
    button->setEnabled(qaction->isEnabled());
    QObject::connect(qaction, &QAction::changed, button, [button, qaction] {
        button->setEnabled(qaction->isEnabled());
        button->setText(qaction->text());
    });
    QObject::connect(button, &QPushButton::clicked, action, [action] { action->Execute(); });
    return button;
}

QAction* MenuAction(QMenu* menu, const QString& caption, TShortCut key, QWidget* scope)
{
    QAction* action = menu->addAction(caption);
    action->setShortcut(ToKeySequence(key));
    // The keys work while the tree has the focus; the menu only shows them.
    action->setShortcutContext(Qt::WidgetShortcut);
    // A widget-scoped shortcut fires only for a widget that owns the action, so being in the menu
    // is not enough; the action is added to the tree as well.
    scope->addAction(action);
    return action;
}

}  // namespace

TecKeyMappingEditor::TecKeyMappingEditor(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ecKeyMappingEditor"));
    resize(kFrameWidth, kFrameHeight);

    GroupBox1 = new QGroupBox(QStringLiteral("Commands"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    TV = new QTreeWidget(GroupBox1);
    TV->setObjectName(QStringLiteral("TV"));
    TV->setHeaderHidden(true);
    TV->setIndentation(kTreeIndent);
    TV->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TV->setDragEnabled(false);
    TV->setDragDropMode(QAbstractItemView::NoDragDrop);
    TV->setSelectionMode(QAbstractItemView::SingleSelection);
    TV->setContextMenuPolicy(Qt::CustomContextMenu);
    auto* treeLayout = new QVBoxLayout(GroupBox1);
    treeLayout->setContentsMargins(6, 4, 6, 6);
    treeLayout->addWidget(TV);

    Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFixedWidth(kPanelWidth);
    GroupBox2 = new QGroupBox(QStringLiteral("Keystrokes"), Panel2);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    LB = new QListWidget(GroupBox2);
    LB->setObjectName(QStringLiteral("LB"));
    Label1 = new QLabel(QStringLiteral("&Hotkey"), GroupBox2);
    Label1->setObjectName(QStringLiteral("Label1"));
    KeyEdit = new TecHotKey(GroupBox2);
    KeyEdit->setObjectName(QStringLiteral("KeyEdit"));
    Label1->setBuddy(KeyEdit);

    ActionList1 = new TActionList(this);
    ActionList1->setObjectName(QStringLiteral("ActionList1"));
    NewKeyStroke = new TAction(ActionList1);
    NewKeyStroke->setObjectName(QStringLiteral("NewKeyStroke"));
    NewKeyStroke->SetCaption(QStringLiteral("&Add as new keystroke"));
    NewKeyStroke->OnExecute = [this](TAction*) { AddStroke(); };
    ExtendKeystroke = new TAction(ActionList1);
    ExtendKeystroke->setObjectName(QStringLiteral("ExtendKeystroke"));
    ExtendKeystroke->SetCaption(QStringLiteral("&Extend current keystroke"));
    ExtendKeystroke->OnExecute = [this](TAction*) { ExtendStroke(); };
    DeleteKeystroke = new TAction(ActionList1);
    DeleteKeystroke->setObjectName(QStringLiteral("DeleteKeystroke"));
    DeleteKeystroke->SetCaption(QStringLiteral("&Delete keystroke"));
    DeleteKeystroke->OnExecute = [this](TAction*) { DeleteStroke(); };
    // The update handler reads KeyEdit, LB and FCurCommand, so the two controls have to exist
    // before the first UpdateActions call.
    ActionList1->OnUpdate = [this](TAction* action, bool& handled) { UpdateActions(action, handled); };

    Button1 = ActionButton(NewKeyStroke, GroupBox2);
    Button2 = ActionButton(ExtendKeystroke, GroupBox2);
    Button3 = ActionButton(DeleteKeystroke, GroupBox2);

    auto* strokesLayout = new QVBoxLayout(GroupBox2);
    strokesLayout->setContentsMargins(6, 4, 6, 6);
    strokesLayout->setSpacing(3);
    strokesLayout->addWidget(LB, 1);
    strokesLayout->addWidget(Label1);
    strokesLayout->addWidget(KeyEdit);
    strokesLayout->addWidget(Button1);
    strokesLayout->addWidget(Button2);
    strokesLayout->addWidget(Button3);
    auto* panelLayout = new QVBoxLayout(Panel2);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->addWidget(GroupBox2);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    layout->addWidget(GroupBox1, 1);
    layout->addWidget(Panel2);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    ExpandAll1 = MenuAction(PopupMenu1, QStringLiteral("&Expand All"), MakeShortCut(VirtualKey::Right, scCtrl), TV);
    CollapseAll1 = MenuAction(PopupMenu1, QStringLiteral("&Collapse All"), MakeShortCut(VirtualKey::Left, scCtrl), TV);
    PopupMenu1->addSeparator();
    Search1 = MenuAction(PopupMenu1, QStringLiteral("Search ..."), MakeShortCut('F', scCtrl), TV);
    SearchAgain1 = MenuAction(PopupMenu1, QStringLiteral("Search Again"), MakeShortCut(kF3), TV);
    FFindDialog = new TecFindInCmdTreeDlg(this);
    FFindDialog->setObjectName(QStringLiteral("FFindDialog"));
    FFindDialog->SetControl(TV);
    connect(Search1, &QAction::triggered, this, [this] { FFindDialog->Execute(); });
    connect(SearchAgain1, &QAction::triggered, this, [this] {
        // Before the first search there is no text to repeat, so F3 then opens the options window
        // just as Ctrl+F does.
        if (FFindDialog->FindText().isEmpty())
            FFindDialog->Execute();
        else
            FFindDialog->SearchAgain();
    });
    connect(ExpandAll1, &QAction::triggered, TV, &QTreeWidget::expandAll);
    connect(CollapseAll1, &QAction::triggered, TV, &QTreeWidget::collapseAll);
    // A scroll area reports the menu position relative to its viewport, not to its frame, so the
    // viewport has to do the mapping.
    connect(TV, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(TV->viewport()->mapToGlobal(at)); });

    connect(TV, &QTreeWidget::currentItemChanged, this, [this] { TVChange(); });
    // Gives the empty editor its starting state: list and key box disabled, no key held, actions
    // updated. It touches LB, KeyEdit and ActionList1 and therefore comes after all of them.
    SetCurCommand(nullptr);
}

TecKeyMappingEditor::~TecKeyMappingEditor() = default;

// Null is allowed and gives an empty tree. A current command that belongs to the former map finds
// no node in the new one, so the selection and the stroke list end up empty.
void TecKeyMappingEditor::SetKeyMapping(TSyntKeyMapping* Value)
{
    FKeyMapping = Value;
    FillTree(nullptr);
}

TecCommandItem* TecKeyMappingEditor::CommandOf(const QTreeWidgetItem* Node)
{
    if (!Node)
        return nullptr;
    // A category node has no data under this role, so the cast yields null for it. Command nodes
    // hold a plain pointer that does not notice when its item is freed; the tree must be rebuilt
    // before a node of a freed command is asked.
    return qobject_cast<TecCommandItem*>(Node->data(0, kCommandRole).value<QObject*>());
}

// Searches by pointer identity through both levels of the tree. Commands that are not customizable
// get no node, so null is a normal answer even for a command of the current map.
QTreeWidgetItem* TecKeyMappingEditor::NodeOf(const TecCommandItem* Command) const
{
    if (!Command)
        return nullptr;
    for (int c = 0; c < TV->topLevelItemCount(); ++c) {
        QTreeWidgetItem* category = TV->topLevelItem(c);
        for (int i = 0; i < category->childCount(); ++i)
            if (CommandOf(category->child(i)) == Command)
                return category->child(i);
    }
    return nullptr;
}

void TecKeyMappingEditor::FillTree(TecCommandItem* Select)
{
    QSet<int> expanded;
    // The expanded categories must be collected before the tree is cleared, since their state goes
    // with the nodes.
    for (int c = 0; c < TV->topLevelItemCount(); ++c)
        if (TV->topLevelItem(c)->isExpanded())
            expanded.insert(TV->topLevelItem(c)->data(0, kCategoryRole).toInt());
    if (!Select)
        Select = FCurCommand;

    // The rebuild must not run the selection handling for every node it takes away.
    const QSignalBlocker blocker(TV);
    TV->setUpdatesEnabled(false);
    TV->clear();
    const QIcon categoryIcon = style()->standardIcon(QStyle::SP_DirIcon);
    const QIcon commandIcon = style()->standardIcon(QStyle::SP_FileIcon);
    auto commandNode = [&](TecCommandItem* item) {
        auto* node = new QTreeWidgetItem(QStringList{item->GetDisplayName()});
        node->setIcon(0, commandIcon);
        node->setData(0, kCommandRole, QVariant::fromValue<QObject*>(item));
        return node;
    };
    auto categoryNode = [&](const QString& text) {
        auto* node = new QTreeWidgetItem(QStringList{text});
        node->setIcon(0, categoryIcon);
        // The count is taken before the node is added, so the first category gets -1, the second
        // -2 and so on.
        node->setData(0, kCategoryRole, -(TV->topLevelItemCount() + 1));
        TV->addTopLevelItem(node);
        return node;
    };

    // Categories compare without case: "Editing" and "editing" are one node, named as
    // first met.
    QMap<QString, QTreeWidgetItem*> categories;
    // These nodes wait without a parent until all commands have been read, so that "[No Category]"
    // becomes the last category whatever the order of the items.
    QList<QTreeWidgetItem*> uncategorized;
    QTreeWidgetItem* selected = nullptr;
    if (FKeyMapping) {
        for (TCollectionItem* entry : FKeyMapping->Items()->ItemList()) {
            auto* item = static_cast<TecCommandItem*>(entry);
            if (!item->Customizable())
                continue;
            QTreeWidgetItem* node = commandNode(item);
            if (item == Select)
                selected = node;
            if (item->Category().isEmpty()) {
                uncategorized.append(node);
                continue;
            }
            const QString key = item->Category().toCaseFolded();
            // The reference points into the map: a new key starts as null, and assigning the fresh
            // node below stores it for the next command of the same category.
            QTreeWidgetItem*& category = categories[key];
            if (!category)
                category = categoryNode(item->Category());
            category->addChild(node);
        }
    }
    if (!uncategorized.isEmpty())
        categoryNode(QStringLiteral("[No Category]"))->addChildren(uncategorized);

    for (int c = 0; c < TV->topLevelItemCount(); ++c)
        if (expanded.contains(TV->topLevelItem(c)->data(0, kCategoryRole).toInt()))
            TV->topLevelItem(c)->setExpanded(true);
    if (selected)
        TV->setCurrentItem(selected);
    TV->setUpdatesEnabled(true);
    if (selected)
        TV->scrollToItem(selected);
    // The blocker is still in force, so the tree has not reported the new current node. Without
    // this call FCurCommand and the stroke list would stay as they were before the rebuild.
    TVChange();
}

void TecKeyMappingEditor::TVChange()
{
    QTreeWidgetItem* node = TV->currentItem();
    // Only command nodes have a parent; a category, or no node at all, leaves the editor without a
    // current command.
    SetCurCommand(node && node->parent() ? CommandOf(node) : nullptr);
}

void TecKeyMappingEditor::SetCurCommand(TecCommandItem* Command)
{
    // Set first, because RefreshList and the action update below both read FCurCommand.
    FCurCommand = Command;
    const bool enabled = Command != nullptr;
    SetEditEnabled(LB, enabled);
    SetEditEnabled(KeyEdit, enabled);
    if (!enabled) {
        LB->clear();
        // The emptied box holds no key either: nothing invisible can be added later.
        KeyEdit->SetHotKey(0);
    }
    RefreshList(0);
    ActionList1->UpdateActions();
}

// Rebuilds the list from the command instead of patching single rows, so row numbers always equal
// stroke indexes when it returns. An index past the end falls back to row 0: deleting the last of
// three strokes passes 2 to a list of two rows, and the first becomes current.
void TecKeyMappingEditor::RefreshList(int Index)
{
    LB->clear();
    if (!FCurCommand)
        return;
    const TKeyStrokes* strokes = FCurCommand->KeyStrokes();
    for (int i = 0; i < strokes->Count(); ++i)
        LB->addItem(strokes->Items(i)->AsString());
    if (Index > 0 && Index < LB->count())
        LB->setCurrentRow(Index);
    else if (LB->count() > 0)
        LB->setCurrentRow(0);
}

int TecKeyMappingEditor::SelectedStroke() const
{
    const int row = LB->currentRow();
    // The current row can be unselected, so both are tested; -1 tells callers that there is no
    // stroke to work on.
    return row >= 0 && row < LB->count() && LB->item(row)->isSelected() ? row : -1;
}

// Adding needs a command and a key, extending needs a selected stroke as well, and deleting needs
// a command and a stroke but no key. Other actions return early with Handled untouched. The
// methods that do the work repeat these tests, so they do not depend on the enabled state being up
// to date.
void TecKeyMappingEditor::UpdateActions(TAction* Action, bool& Handled)
{
    const bool current = FCurCommand != nullptr;
    const bool hasKey = KeyEdit->HotKey() != 0;
    const bool hasStroke = SelectedStroke() >= 0;
    if (Action == NewKeyStroke)
        Action->SetEnabled(current && hasKey);
    else if (Action == ExtendKeystroke)
        Action->SetEnabled(current && hasKey && hasStroke);
    else if (Action == DeleteKeystroke)
        Action->SetEnabled(current && hasStroke);
    else
        return;
    Handled = true;
}

void TecKeyMappingEditor::AddStroke()
{
    if (!FCurCommand || KeyEdit->HotKey() == 0)
        return;
    TKeyStrokes* strokes = FCurCommand->KeyStrokes();
    // Creates a stroke of one key. Nothing here compares it with existing strokes; a clash comes
    // up in CanClose.
    strokes->Add()->KeyDefs()->Add()->SetShortCut(KeyEdit->HotKey());
    RefreshList(strokes->Count() - 1);
}

void TecKeyMappingEditor::ExtendStroke()
{
    const int index = SelectedStroke();
    if (!FCurCommand || KeyEdit->HotKey() == 0 || index < 0)
        return;
    // The key goes to the end of the sequence: a stroke Ctrl+K with Ctrl+B in the box becomes
    // Ctrl+K followed by Ctrl+B.
    FCurCommand->KeyStrokes()->Items(index)->KeyDefs()->Add()->SetShortCut(KeyEdit->HotKey());
    RefreshList(index);
}

void TecKeyMappingEditor::DeleteStroke()
{
    const int index = SelectedStroke();
    if (!FCurCommand || index < 0)
        return;
    FCurCommand->KeyStrokes()->Delete(index);
    // The following stroke has moved up to the same index, so the selection passes to it.
    RefreshList(index);
}

bool TecKeyMappingEditor::CanClose()
{
    if (!FKeyMapping)
        return true;
    try {
        FKeyMapping->Validate();
        return true;
    } catch (const EDuplicateKeyStroke& e) {
        if (QTreeWidgetItem* node = NodeOf(e.Command())) {
            // Changing the current node fills LB with the strokes of the reported command through
            // TVChange. Only after that does the stroke index refer to the right list, which is
            // why the row is chosen last. If the command has no node, just the message appears.
            TV->setCurrentItem(node);
            TV->scrollToItem(node);
            if (e.KeyStrokeIdx() >= 0 && e.KeyStrokeIdx() < LB->count())
                LB->setCurrentRow(e.KeyStrokeIdx());
        }
        ShowException(e);
        return false;
    }
}

void TecKeyMappingEditor::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The dialog exists once the frame is shown on it; only then is there a close to check.
    if (!FCloseQueryInstalled)
        FCloseQueryInstalled = SetControlDialogCloseQuery(window(), [this] { return CanClose(); });
}

// ---- the key-map editor of TSyntKeyMapping::Customize ----

namespace {

// Connects the key-map code to this editor. Edits go straight into the map passed in, so after
// false that map may still hold changes, and the caller has to discard it.
class KeyMappingEditorService : public KeyMappingServices {
public:
    bool EditKeyMapping(TSyntKeyMapping* Copy) override
    {
        auto* editor = new TecKeyMappingEditor;
        editor->SetKeyMapping(Copy);
        // The dialog frees the editor with itself.
        return ShowControlInDialog(editor, QStringLiteral("Customize Key Mapping"), 0, false) == mrOk;
    }
};

}  // namespace

void RegisterKeyMappingEditor()
{
    // Registration hands on the object's address, so the object is static and outlives this
    // function.
    static KeyMappingEditorService service;
    RegisterKeyMappingServices(&service);
}
