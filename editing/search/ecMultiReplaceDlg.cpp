/*
 * Builds the set editor window, where the user changes a private copy of a multi-replace set. A
 * tree shows groups at the top with items and sub-items below them, and each node carries a plain
 * pointer to the group or item it stands for. Making a node current fills one of two pages from
 * that object, and edits on the page are written straight back to it, with FSelfChange held while
 * a page is being filled so that filling is not taken for editing. Tree actions and drops change
 * the set and the tree together, so that both keep the same order and nesting. Customize copies
 * the caller's set in before the tree is filled and copies it back on OK.
 */
#include "editing/search/ecMultiReplaceDlg.h"

#include "editor/ecEditsRes.h"
#include "editing/search/ecMultiReplace.h"
#include "editing/search/ecMultiReplacePreview.h"
#include "editor/ecEdits.h"
#include "editor/ecGutter.h"
#include "editor/ecGutterLineNumbers.h"
#include "editor/ecSyntMemo.h"
#include "editor/ecSyntMemoCore.h"
#include "platform/AppServices.h"
#include "platform/ButtonRow.h"
#include "platform/DialogFilter.h"
#include "platform/Exception.h"
#include "platform/ShortCut.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QStackedWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const QString FileFilter = QStringLiteral("Multi-Replace Configuration (*.mrt)|*.mrt");
constexpr int NodeRole = Qt::UserRole;

// Answers null for a null node, so callers can pass the tree's current item unchecked. Whether the
// object is a group or an item is settled later by qobject_cast in NodeGroup and NodeItem.
QObject* NodeObject(const QTreeWidgetItem* Node)
{
    return Node ? Node->data(0, NodeRole).value<QObject*>() : nullptr;
}

// The level of a node: 0 for a group, 1 for its items, 2 for their sub-items ...
int NodeLevel(const QTreeWidgetItem* Node)
{
    // Counts the steps up to the top of the tree, so an item inside an item of a group gives 2.
    // Node is dereferenced at once and must not be null.
    int level = 0;
    for (const QTreeWidgetItem* p = Node->parent(); p; p = p->parent())
        ++level;
    return level;
}

// The shortcut box: a key pressed with its modifiers becomes the shortcut; Backspace or
// Delete alone clears it.
class HotKeyEdit : public QLineEdit {
public:
    // Read-only, so typed characters never enter the text; the box just shows the name of the
    // stored key.
    explicit HotKeyEdit(QWidget* Parent) : QLineEdit(Parent) { setReadOnly(true); }

    TShortCut ShortCut() const { return FShortCut; }
    // Sets key and text without calling OnChange, which lets FillGroupPage load a group without
    // writing to it. Keys pressed by the user go through Set instead, which does report.
    void SetShortCut(TShortCut Value)
    {
        FShortCut = Value;
        setText(Value ? ShortCutToText(Value) : QStringLiteral("Brak"));
    }
    std::function<void()> OnChange;

protected:
    void keyPressEvent(QKeyEvent* Event) override
    {
        // The test for no modifiers leaves combinations such as Ctrl+Delete to be recorded as
        // shortcuts further down.
        if ((Event->key() == Qt::Key_Backspace || Event->key() == Qt::Key_Delete) &&
            Event->modifiers() == Qt::NoModifier) {
            Set(0);
            return;
        }
        // These keys are passed on to the window so that focus movement, OK and Cancel keep
        // working while the box has the focus; they can't be recorded here, with or without
        // modifiers.
        if (Event->key() == Qt::Key_Tab || Event->key() == Qt::Key_Backtab || Event->key() == Qt::Key_Escape ||
            Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter) {
            Event->ignore();
            return;
        }
        // A key event that yields 0 is no complete shortcut and leaves the stored one in place.
        if (const TShortCut key = ShortCutFromKeyEvent(*Event))
            Set(key);
    }

private:
    void Set(TShortCut Value)
    {
        SetShortCut(Value);
        if (OnChange)
            OnChange();
    }
    TShortCut FShortCut = 0;
};

// The category box fills its list from the set each time it opens.
class CategoryCombo : public QComboBox {
public:
    using QComboBox::QComboBox;
    std::function<void()> OnDropDown;

protected:
    // The callback has to run before the base call, since the popup shows the entries the list
    // holds at that moment.
    void showPopup() override
    {
        if (OnDropDown)
            OnDropDown();
        QComboBox::showPopup();
    }
};

// The tree drags item nodes only, within itself; the dialog decides what a drop does.
class SetTree : public QTreeWidget {
public:
    explicit SetTree(QWidget* Parent) : QTreeWidget(Parent)
    {
        setHeaderHidden(true);
        setSelectionBehavior(QAbstractItemView::SelectRows);
        setEditTriggers(QAbstractItemView::NoEditTriggers);
        setDragEnabled(true);
        setAcceptDrops(true);
        setDropIndicatorShown(true);
        setDragDropMode(QAbstractItemView::DragDrop);
    }
    std::function<bool(QTreeWidgetItem* Source, QTreeWidgetItem* Target, bool Copy)> OnDrop;

protected:
    // Opens the node under the pointer so that its children can be reached during the drag. The
    // drop is offered as a copy with Ctrl held and as a move without it, and CanDrop decides here
    // just as it does in dropEvent, so the cursor tells the truth about the outcome.
    void dragMoveEvent(QDragMoveEvent* Event) override
    {
        QTreeWidgetItem* target = itemAt(Event->position().toPoint());
        if (target)
            target->setExpanded(true);
        if (FromHere(Event) && CanDrop(currentItem(), target)) {
            Event->setDropAction(Event->modifiers().testFlag(Qt::ControlModifier) ? Qt::CopyAction : Qt::MoveAction);
            Event->accept();
        } else {
            Event->ignore();
        }
    }
    // Qt's item view removes the dragged rows itself once a drag ends as a move. Reporting
    // IgnoreAction prevents that second removal, because OnDrop deletes the source node on its
    // own.
    void dropEvent(QDropEvent* Event) override
    {
        QTreeWidgetItem* target = itemAt(Event->position().toPoint());
        QTreeWidgetItem* source = currentItem();
        // The tree never moves nodes itself: the dialog has rebuilt them when it took the drop.
        Event->setDropAction(Qt::IgnoreAction);
        Event->accept();
        if (FromHere(Event) && CanDrop(source, target) && OnDrop)
            OnDrop(source, target, Event->modifiers().testFlag(Qt::ControlModifier));
    }

private:
    bool FromHere(const QDropEvent* Event) const { return Event->source() == this; }
    // An item node onto another node that is not inside it.
    static bool CanDrop(const QTreeWidgetItem* Source, const QTreeWidgetItem* Target)
    {
        // A source without a parent is a group, and groups can't be dropped anywhere.
        if (!Source || !Target || !Source->parent() || Source == Target)
            return false;
        // Climbs from the target to the top of the tree. If B is a sub-item of A, dragging A onto
        // B meets A on the way up and is refused.
        for (const QTreeWidgetItem* p = Target->parent(); p; p = p->parent())
            if (p == Source)
                return false;
        return true;
    }
};

// The buddy link makes the caption's & key move the focus to the editor under the bar. The colours
// are read from the active palette group and set for all groups, so the bar looks the same when
// the window is inactive. Without the auto-filled background the Window colour would not be
// painted.
QLabel* SectionBar(const QString& Caption, QWidget* Buddy, QWidget* Parent)
{
    auto* bar = new QLabel(Caption, Parent);
    bar->setBuddy(Buddy);
    bar->setAutoFillBackground(true);
    QPalette palette = bar->palette();
    palette.setColor(QPalette::Window, palette.color(QPalette::Active, QPalette::Highlight));
    palette.setColor(QPalette::WindowText, palette.color(QPalette::Active, QPalette::HighlightedText));
    bar->setPalette(palette);
    bar->setContentsMargins(4, 2, 4, 2);
    return bar;
}

TCustomSyntaxMemo* ExpressionEdit(const char* Name, QWidget* Parent)
{
    auto* edit = new TSyntaxEdit(Parent);
    edit->setObjectName(QString::fromLatin1(Name));
    return edit;
}

// Whether the item, tried at the start of its own replacement, matches there again: a
// scan that keeps its position would then never end.
bool MatchesOwnReplacement(const TecReplaceItem* Item)
{
    // Without rfKeepPosition the scan moves past each replacement and can't meet it again at the
    // same place, so there is nothing to warn about.
    if (!Item->Flags().testFlag(rfKeepPosition) || Item->FindText().isEmpty())
        return false;
    // The trial runs on a copy in a temporary list, which leaves the edited item alone and frees
    // the copy on return. The sub-items are cleared so that the text tried is the replacement as
    // typed, not a reworked one.
    TecReplaceItems probe;
    TecReplaceItem* copy = probe.Add();
    copy->Assign(Item);
    copy->SubItems()->Clear();
    // The item is tried on its own replacement at position 1. Finding "a" and replacing it with
    // "ab" tries "a" on "ab", which matches, so the answer is true. Template references are not
    // expanded here: the text tried is the template itself.
    QString text = Item->Flags().testFlag(rfNoReplace) ? QString() : Item->ReplaceText();
    int pos = 1;
    try {
        // A stop counts as a match, which also keeps the exception from escaping into the change
        // handlers that call this.
        return copy->DoReplace(text, pos);
    } catch (const EMultiReplaceStopped&) {
        return true;
    }
}

}  // namespace

// FComp is the dialog's own working set. Every edit lands there at once, so Cancel needs no undo:
// the caller's set has not been touched.
TMultiReplaceDlg::TMultiReplaceDlg(QWidget* Parent) : QDialog(Parent), FComp(new TecMultiReplace(this))
{
    FComp->setObjectName(QStringLiteral("Comp"));
    BuildWindow();
    App().RegisterCreateWindow(this);
}

TMultiReplaceDlg::~TMultiReplaceDlg() = default;

void TMultiReplaceDlg::BuildWindow()
{
    setObjectName(QStringLiteral("MultiReplaceDlg"));
    setWindowTitle(QStringLiteral("Narzędzie Multi-Replace"));
    setSizeGripEnabled(true);
    resize(720, 500);
    auto* layout = new QVBoxLayout(this);

    auto* header = new QLabel(
        QStringLiteral("<b>Narzędzie Multi-Replace</b><br>Konfiguruj mechanizm inteligentnego zastępowania Multi-Replace."),
        this);
    layout->addWidget(header);

    auto* bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Creates an action and stores it through the reference to the member pointer, so the members
    // are valid once the toolbar is built and can be connected and enabled below.
    auto action = [&](QAction*& target, const char* name, const QString& caption, const QString& tip) {
        target = bar->addAction(caption);
        target->setObjectName(QString::fromLatin1(name));
        if (!tip.isEmpty())
            target->setToolTip(tip);
    };
    action(actLoad, "actLoad", QStringLiteral("Otwórz"), QStringLiteral("Load Multi-Replace Definition ..."));
    actLoad->setStatusTip(QStringLiteral("Otwórz definicje"));
    action(actSave, "actSave", QStringLiteral("Zapisz"), QStringLiteral("Save Multi-Replace Definition ..."));
    actSave->setStatusTip(QStringLiteral("Zapisz definicje"));
    bar->addSeparator();
    action(actMoveUp, "actMoveUp", QStringLiteral("Przesuń do góry"), QStringLiteral("Move Node Up"));
    action(actMoveDown, "actMoveDown", QStringLiteral("Przesuń do dołu"), QStringLiteral("Move Node Down"));
    bar->addSeparator();
    action(AddGroup, "AddGroup", QStringLiteral("Dodaj grupę"), QString());
    action(AddChild, "AddChild", QStringLiteral("Dodaj element"), QString());
    bar->addSeparator();
    action(DeleteNode, "DeleteNode", QStringLiteral("Usuń element"), QString());
    layout->addWidget(bar);

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    auto* tree = new SetTree(splitter);
    tree->setObjectName(QStringLiteral("TV"));
    tree->OnDrop = [this](QTreeWidgetItem* s, QTreeWidgetItem* t, bool copy) { return DropNode(s, t, copy); };
    // TV has to be set before the pages are built, because their change handlers ask it for the
    // current node.
    TV = tree;
    Pages = new QStackedWidget(splitter);
    TabGroup = BuildGroupPage();
    TabItem = BuildItemPage();
    Pages->addWidget(TabGroup);
    Pages->addWidget(TabItem);
    // No node is current yet, so there is nothing to edit; NodeSelected shows the pages when one
    // is.
    Pages->setVisible(false);
    splitter->addWidget(TV);
    splitter->addWidget(Pages);
    splitter->setStretchFactor(0, 2);
    splitter->setStretchFactor(1, 3);
    layout->addWidget(splitter, 1);

    PreviewButton = new QPushButton(QStringLiteral("Podgląd >>"), this);
    PreviewButton->setObjectName(QStringLiteral("PreviewButton"));
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
    // Fills ok and cancel through the pointers passed in, so the connections to them must come
    // after this call.
    QHBoxLayout* bottom = MakeButtonRow(this, TRowEnter::First,
                                        {{&ok, QStringLiteral("OK"), QStringLiteral("OkButton")},
                                         {&cancel, QStringLiteral("&Anuluj"), QStringLiteral("CancelButton")}});
    bottom->insertWidget(0, PreviewButton);
    layout->addLayout(bottom);

    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(PreviewButton, &QPushButton::clicked, this, [this] { ShowPreview(); });
    connect(actLoad, &QAction::triggered, this, [this] { LoadExecute(); });
    connect(actSave, &QAction::triggered, this, [this] { SaveExecute(); });
    connect(actMoveUp, &QAction::triggered, this, [this] { MoveNode(-1); });
    connect(actMoveDown, &QAction::triggered, this, [this] { MoveNode(1); });
    connect(AddGroup, &QAction::triggered, this, [this] { AddGroupExecute(); });
    connect(AddChild, &QAction::triggered, this, [this] { AddChildExecute(); });
    connect(DeleteNode, &QAction::triggered, this, [this] { DeleteNodeExecute(); });
    // Every change of the current node, by the user or by setCurrentItem in the actions below,
    // refills the page through this one connection.
    connect(TV, &QTreeWidget::currentItemChanged, this, [this] { NodeSelected(); });
    UpdateActions();
}

// The page is made without a parent; the stacked widget takes it over when BuildWindow adds it.
QWidget* TMultiReplaceDlg::BuildGroupPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TabGroup"));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(4, 0, 0, 0);
    auto* form = new QFormLayout;

    Edit2 = new QLineEdit(page);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2->setToolTip(QStringLiteral("Represents the name of the item for display purposes. "));
    auto* category = new CategoryCombo(page);
    category->OnDropDown = [this] { FillCategories(); };
    Edit3 = category;
    Edit3->setObjectName(QStringLiteral("Edit3"));
    Edit3->setEditable(true);
    Edit3->setInsertPolicy(QComboBox::NoInsert);
    Edit3->setToolTip(QStringLiteral(
        "Specifies a text string that identifies the category of the object in ReplaceGroups collection. "));
    auto* hotKey = new HotKeyEdit(page);
    hotKey->OnChange = [this] { GroupChanged(); };
    HotKey1 = hotKey;
    HotKey1->setObjectName(QStringLiteral("HotKey1"));
    HotKey1->setToolTip(QStringLiteral("Specifies a shortcut for the current replace group. "));
    Edit4 = new QLineEdit(page);
    Edit4->setObjectName(QStringLiteral("Edit4"));
    Edit4->setToolTip(QStringLiteral("Stores an integer value as part of a multi replace group. "));
    ComboBox1 = new QComboBox(page);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    // The order must follow TMultiReplaceTarget, because the index is cast to and from the enum.
    // "Selected lines" is index 3, which is mrtSelLines.
    ComboBox1->addItems({QStringLiteral("Selection or text"), QStringLiteral("Only whole text"),
                         QStringLiteral("Only selection"), QStringLiteral("Selected lines")});
    ComboBox1->setToolTip(QStringLiteral("Specifies the target for the replacement group."));

    auto row = [&](const QString& caption, QWidget* field) {
        auto* label = new QLabel(caption, page);
        label->setBuddy(field);
        form->addRow(label, field);
    };
    row(QStringLiteral("&Nazwa:"), Edit2);
    row(QStringLiteral("&Kategoria:"), Edit3);
    row(QStringLiteral("&Skrót:"), HotKey1);
    row(QStringLiteral("&Grupa:"), Edit4);
    row(QStringLiteral("&Cel:"), ComboBox1);
    layout->addLayout(form);

    SyntaxMemo1 = ExpressionEdit("SyntaxMemo1", page);
    SyntaxMemo1->SetSyntaxAnalyzer(GetSyntaxEditsRes()->Lex_RegExpressions());
    layout->addWidget(SectionBar(QStringLiteral("&Active condition"), SyntaxMemo1, page));
    layout->addWidget(SyntaxMemo1);
    SyntaxMemo2 = new TSyntaxMemo(page);
    SyntaxMemo2->setObjectName(QStringLiteral("SyntaxMemo2"));
    // Notes are prose: wrapped, without a gutter.
    SyntaxMemo2->SetWordWrap(true);
    SyntaxMemo2->Gutter()->SetVisible(false);
    SyntaxMemo2->LineNumbers()->SetVisible(false);
    layout->addWidget(SectionBar(QStringLiteral("&Notes"), SyntaxMemo2, page));
    layout->addWidget(SyntaxMemo2, 1);

    // Connected after the fields are set up, so filling the target list above does not count as an
    // edit. All fields lead to GroupChanged, which stores the whole page at once.
    connect(Edit2, &QLineEdit::textChanged, this, [this] { GroupChanged(); });
    connect(Edit3, &QComboBox::editTextChanged, this, [this] { GroupChanged(); });
    connect(Edit4, &QLineEdit::textChanged, this, [this] { GroupChanged(); });
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this] { GroupChanged(); });
    SyntaxMemo1->Core()->OnChange = [this](TSyntMemoCore*) { GroupChanged(); };
    SyntaxMemo2->Core()->OnChange = [this](TSyntMemoCore*) { GroupChanged(); };
    return page;
}

QWidget* TMultiReplaceDlg::BuildItemPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TabItem"));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(4, 0, 0, 0);

    SyntaxMemo4 = ExpressionEdit("SyntaxMemo4", page);
    layout->addWidget(SectionBar(QStringLiteral("&Find text"), SyntaxMemo4, page));
    layout->addWidget(SyntaxMemo4);
    SyntaxMemo3 = ExpressionEdit("SyntaxMemo3", page);
    layout->addWidget(SectionBar(QStringLiteral("&Replace text"), SyntaxMemo3, page));
    layout->addWidget(SyntaxMemo3);
    SelfMatchWarning = new QLabel(
        QStringLiteral("Uwaga: element dopasowuje własne zastąpienie, a pozycja jest zachowywana – "
                       "zastępowanie zostanie przerwane."),
        page);
    SelfMatchWarning->setObjectName(QStringLiteral("SelfMatchWarning"));
    SelfMatchWarning->setWordWrap(true);
    SelfMatchWarning->setStyleSheet(QStringLiteral("color: #b00000;"));
    SelfMatchWarning->setVisible(false);
    layout->addWidget(SelfMatchWarning);

    auto* options = new QGroupBox(QStringLiteral("Options"), page);
    auto* grid = new QGridLayout(options);
    auto box = [&](QCheckBox*& target, const char* name, const QString& caption, const QString& tip, int r, int c) {
        target = new QCheckBox(caption, options);
        target->setObjectName(QString::fromLatin1(name));
        if (!tip.isEmpty())
            target->setToolTip(tip);
        grid->addWidget(target, r, c);
        // Uses clicked rather than toggled: setChecked in FillItemPage then doesn't trigger it,
        // and a box reports only when the user works it.
        connect(target, &QCheckBox::clicked, this, [this] { FlagsClicked(); });
    };
    box(CheckBox2, "CheckBox2", QStringLiteral("R&egular expression"),
        QStringLiteral("Specifies whether regular expression is assigned. "), 0, 0);
    box(CheckBox3, "CheckBox3", QStringLiteral("Re&place with template"),
        QStringLiteral("Specifies whether the string is replaced with template. "), 1, 0);
    box(CheckBox4, "CheckBox4", QStringLiteral("Case &sensitive"),
        QStringLiteral("Specifies whether case is considered while replace. "), 2, 0);
    box(CheckBox5, "CheckBox5", QStringLiteral("&Keep current position"),
        QStringLiteral("Specifies whether position is kept after replacement. "), 0, 1);
    box(CheckBox6, "CheckBox6", QStringLiteral("&Word breaks at bounds"),
        QStringLiteral("Specifies whether parts of text bounded with non-word symbols are replaces. "), 1, 1);
    box(CheckBox1, "CheckBox1", QStringLiteral("No replace"), QString(), 2, 1);
    layout->addWidget(options);

    auto* passRow = new QHBoxLayout;
    Edit1 = new QLineEdit(page);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setToolTip(QStringLiteral("Specifies the number of a pass when the item should be replaced. "));
    Edit1->setMaximumWidth(90);
    auto* passLabel = new QLabel(QStringLiteral("&Pass Number"), page);
    passLabel->setBuddy(Edit1);
    passRow->addWidget(passLabel);
    passRow->addWidget(Edit1);
    passRow->addStretch(1);
    layout->addLayout(passRow);
    layout->addStretch(1);

    // Each of the item handlers stops when a page is being filled or when the current node is a
    // group or missing. The item itself is looked up anew each time, so no handler holds a pointer
    // that a deletion could leave dangling.
    SyntaxMemo4->Core()->OnChange = [this](TSyntMemoCore*) {
        TecReplaceItem* item = NodeItem(TV->currentItem());
        if (FSelfChange || !item)
            return;
        item->SetFindText(SyntaxMemo4->Text());
        TV->currentItem()->setText(0, item->FindText());
        ItemOptionsShown(item);
    };
    SyntaxMemo3->Core()->OnChange = [this](TSyntMemoCore*) {
        TecReplaceItem* item = NodeItem(TV->currentItem());
        if (FSelfChange || !item)
            return;
        item->SetReplaceText(SyntaxMemo3->Text());
        ItemOptionsShown(item);
    };
    connect(Edit1, &QLineEdit::textChanged, this, [this] {
        TecReplaceItem* item = NodeItem(TV->currentItem());
        if (FSelfChange || !item)
            return;
        bool ok = false;
        // Text that is no whole number, such as "" or "2x", stores pass 0, the property's default.
        // The text in the box is left as typed.
        const int pass = Edit1->text().trimmed().toInt(&ok);
        item->SetPassNumber(ok ? pass : 0);
    });
    return page;
}

// ---- the tree ----

TecReplaceGroup* TMultiReplaceDlg::NodeGroup(const QTreeWidgetItem* Node)
{
    return qobject_cast<TecReplaceGroup*>(NodeObject(Node));
}

TecReplaceItem* TMultiReplaceDlg::NodeItem(const QTreeWidgetItem* Node)
{
    return qobject_cast<TecReplaceItem*>(NodeObject(Node));
}

TecReplaceGroup* TMultiReplaceDlg::TopGroup(const QTreeWidgetItem* Node)
{
    // Climbs to the top node, which stands for a group, so a sub-item at any level leads to the
    // group it runs in. No node gives no group.
    if (!Node)
        return nullptr;
    while (Node->parent())
        Node = Node->parent();
    return NodeGroup(Node);
}

// Adds the node at the end of its parent, or of the tree when Parent is null. The node refers to
// Data without owning it, so the code that deletes an object has to delete its node as well.
QTreeWidgetItem* TMultiReplaceDlg::AddNode(QTreeWidgetItem* Parent, QObject* Data, const QString& Caption)
{
    auto* node = Parent ? new QTreeWidgetItem(Parent) : new QTreeWidgetItem(TV);
    node->setText(0, Caption);
    node->setData(0, NodeRole, QVariant::fromValue(Data));
    // Any node can take a drop, but only nodes with a parent can be dragged, which keeps groups at
    // the top level.
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDropEnabled;
    if (Parent)
        flags |= Qt::ItemIsDragEnabled;
    node->setFlags(flags);
    node->setIcon(0, style()->standardIcon(Parent ? QStyle::SP_FileIcon : QStyle::SP_DirIcon));
    return node;
}

void TMultiReplaceDlg::AddItemNodes(QTreeWidgetItem* Parent, TecReplaceItems* Items, int Level)
{
    // Deeper items cannot run (the run refuses them); the tree stops where sets must.
    if (Level > MultiReplaceMaxDepth)
        return;
    // Level is the level of the nodes made here: 1 for a group's items, so nodes of level 32 are
    // still shown and level 33 is left out. Nodes are added in list order, which MoveNode relies
    // on when it uses a node's index as the index in the collection.
    for (int i = 0; i < Items->Count(); ++i) {
        TecReplaceItem* item = Items->Items(i);
        QTreeWidgetItem* node = AddNode(Parent, item, item->FindText());
        AddItemNodes(node, item->SubItems(), Level + 1);
    }
}

// Rebuilds all nodes from the working set. It has to run after anything that replaces the set's
// groups, since the old nodes point at the old objects.
void TMultiReplaceDlg::FillTree()
{
    TV->setUpdatesEnabled(false);
    TV->clear();
    TecReplaceGroups* groups = FComp->Items();
    for (int i = 0; i < groups->Count(); ++i) {
        TecReplaceGroup* group = groups->Items(i);
        QTreeWidgetItem* node = AddNode(nullptr, group, group->GetDisplayName());
        AddItemNodes(node, group->Items(), 1);
    }
    TV->setUpdatesEnabled(true);
    // Called directly, so that the pages are hidden and the actions disabled when no node is
    // current after the rebuild, whether or not the tree signalled a change.
    NodeSelected();
}

void TMultiReplaceDlg::NodeSelected()
{
    QTreeWidgetItem* node = TV->currentItem();
    // Without a node both casts below give null and the hidden pages keep their old contents; the
    // handlers find no object to write to.
    Pages->setVisible(node != nullptr);
    if (TecReplaceGroup* group = NodeGroup(node)) {
        Pages->setCurrentWidget(TabGroup);
        FillGroupPage(group);
    } else if (TecReplaceItem* item = NodeItem(node)) {
        Pages->setCurrentWidget(TabItem);
        FillItemPage(item);
    }
    UpdateActions();
}

void TMultiReplaceDlg::FillGroupPage(TecReplaceGroup* Group)
{
    // Setting a field fires its change signal while the other fields still show the previous
    // group, and the tree's current node is already the new one. Without this flag GroupChanged
    // would store the previous group's category, target and notes in the new group as soon as the
    // name is set.
    FSelfChange = true;
    Edit2->setText(Group->Name());
    Edit3->setEditText(Group->Category());
    Edit4->setText(QString::number(Group->GroupIndex()));
    ComboBox1->setCurrentIndex(int(Group->Target()));
    // The cast holds because BuildGroupPage creates HotKey1 as a HotKeyEdit.
    static_cast<HotKeyEdit*>(HotKey1)->SetShortCut(Group->ShortCut());
    SyntaxMemo1->SetText(Group->CheckStart());
    SyntaxMemo2->SetLinesStrings(Group->Notes());
    FSelfChange = false;
}

void TMultiReplaceDlg::FillItemPage(TecReplaceItem* Item)
{
    // Keeps the two editors and the pass field from writing back while they are loaded. The check
    // boxes don't need it, as they respond to clicks alone.
    FSelfChange = true;
    SyntaxMemo4->SetText(Item->FindText());
    SyntaxMemo3->SetText(Item->ReplaceText());
    const TecReplaceFlags flags = Item->Flags();
    CheckBox2->setChecked(flags.testFlag(rfRegularExpr));
    CheckBox3->setChecked(flags.testFlag(rfReplaceTemplate));
    CheckBox4->setChecked(flags.testFlag(rfCaseSensitive));
    CheckBox5->setChecked(flags.testFlag(rfKeepPosition));
    CheckBox6->setChecked(flags.testFlag(rfWordBreakBound));
    CheckBox1->setChecked(flags.testFlag(rfNoReplace));
    Edit1->setText(QString::number(Item->PassNumber()));
    ItemOptionsShown(Item);
    FSelfChange = false;
}

// Brings the page in line with the item's flags and texts; called after loading and after each
// edit that can affect them. Template colouring needs both the expression and the template flag.
void TMultiReplaceDlg::ItemOptionsShown(TecReplaceItem* Item)
{
    const TecReplaceFlags flags = Item->Flags();
    const bool regExpr = flags.testFlag(rfRegularExpr);
    SyntaxMemo4->SetSyntaxAnalyzer(regExpr ? GetSyntaxEditsRes()->Lex_RegExpressions() : nullptr);
    SyntaxMemo3->SetSyntaxAnalyzer(regExpr && flags.testFlag(rfReplaceTemplate)
                                       ? GetSyntaxEditsRes()->Lex_SubstituteTempl()
                                       : nullptr);
    // Disabling leaves the check mark as it is, and FlagsClicked reads it even then. Turning the
    // expression off and on again therefore keeps the template choice.
    CheckBox3->setEnabled(regExpr);
    SelfMatchWarning->setVisible(MatchesOwnReplacement(Item));
}

// Stores every field of the page, whichever one changed, so all of them must hold the current
// group's values by then. FillGroupPage sees to that.
void TMultiReplaceDlg::GroupChanged()
{
    TecReplaceGroup* group = NodeGroup(TV->currentItem());
    if (FSelfChange || !group)
        return;
    group->SetDisplayName(Edit2->text());
    group->SetCategory(Edit3->currentText());
    group->SetShortCut(static_cast<HotKeyEdit*>(HotKey1)->ShortCut());
    bool ok = false;
    // An empty or non-numeric entry stores index 0.
    const int index = Edit4->text().trimmed().toInt(&ok);
    group->SetGroupIndex(ok ? index : 0);
    // A combo box without a choice reports -1, which becomes 0, mrtTextOrSel, instead of a value
    // outside the enum.
    group->SetTarget(TMultiReplaceTarget(std::max(0, ComboBox1->currentIndex())));
    group->SetCheckStart(SyntaxMemo1->Text());
    QStringList notes;
    for (int i = 0; i < SyntaxMemo2->Core()->LineCount(); ++i)
        notes << SyntaxMemo2->Core()->Lines()->Get(i);
    // A text without any line is no note.
    if (notes.size() == 1 && notes[0].isEmpty())
        notes.clear();
    group->SetNotes(notes);
    // The caption is taken from GetDisplayName, while the edit box is filled from Name, the name
    // as stored.
    TV->currentItem()->setText(0, group->GetDisplayName());
}

void TMultiReplaceDlg::FlagsClicked()
{
    TecReplaceItem* item = NodeItem(TV->currentItem());
    if (FSelfChange || !item)
        return;
    // The set is built from nothing, which works because the six boxes cover all six flags. A flag
    // added to the enum without a box here would be lost at the first click.
    TecReplaceFlags flags;
    flags.setFlag(rfRegularExpr, CheckBox2->isChecked());
    flags.setFlag(rfReplaceTemplate, CheckBox3->isChecked());
    flags.setFlag(rfCaseSensitive, CheckBox4->isChecked());
    flags.setFlag(rfKeepPosition, CheckBox5->isChecked());
    flags.setFlag(rfWordBreakBound, CheckBox6->isChecked());
    flags.setFlag(rfNoReplace, CheckBox1->isChecked());
    item->SetFlags(flags);
    ItemOptionsShown(item);
}

void TMultiReplaceDlg::UpdateActions()
{
    QTreeWidgetItem* node = TV->currentItem();
    // With no node, index -1 and count 0 keep both moves disabled. For the last of three siblings
    // index is 2: up is allowed, down is not, as 2 < 2 fails.
    int index = -1;
    int count = 0;
    if (node) {
        QTreeWidgetItem* parent = node->parent();
        index = parent ? parent->indexOfChild(node) : TV->indexOfTopLevelItem(node);
        count = parent ? parent->childCount() : TV->topLevelItemCount();
    }
    actMoveUp->setEnabled(node && index > 0);
    actMoveDown->setEnabled(node && index < count - 1);
    AddChild->setEnabled(node != nullptr);
    DeleteNode->setEnabled(node != nullptr);
}

// Lists each category once, in the order the groups first use it.
void TMultiReplaceDlg::FillCategories()
{
    const QString current = Edit3->currentText();
    QStringList categories;
    TecReplaceGroups* groups = FComp->Items();
    for (int i = 0; i < groups->Count(); ++i)
        if (!categories.contains(groups->Items(i)->Category()))
            categories << groups->Items(i)->Category();
    // Clearing the list also empties the edit text, and that signal would wipe the group's
    // category. The former flag value is put back instead of false, so a call made while a page is
    // being filled does not end that protection early.
    const bool self = FSelfChange;
    FSelfChange = true;
    Edit3->clear();
    Edit3->addItems(categories);
    Edit3->setEditText(current);
    FSelfChange = self;
}

// ---- tree actions ----

void TMultiReplaceDlg::AddGroupExecute()
{
    TecReplaceGroup* group = FComp->Items()->Add();
    group->SetDisplayName(QStringLiteral("Nowa grupa"));
    // Making the new node current fills the group page through NodeSelected, so the name must be
    // set before.
    TV->setCurrentItem(AddNode(nullptr, group, group->GetDisplayName()));
}

void TMultiReplaceDlg::AddChildExecute()
{
    QTreeWidgetItem* node = TV->currentItem();
    if (!node)
        return;
    // A new item sits one level below the current node. Under a group that is 0 + 1 = 1; under an
    // item of level 32 it would be 33 and is refused, as a run would refuse it.
    if (NodeLevel(node) + 1 > MultiReplaceMaxDepth) {
        App().ShowMessageError(
            QStringLiteral("Elementy można zagnieżdżać najwyżej na %1 poziomach.").arg(MultiReplaceMaxDepth));
        return;
    }
    TecReplaceItems* items = nullptr;
    if (TecReplaceGroup* group = NodeGroup(node))
        items = group->Items();
    else if (TecReplaceItem* item = NodeItem(node))
        items = item->SubItems();
    if (!items)
        return;
    TecReplaceItem* added = items->Add();
    node->setExpanded(true);
    TV->setCurrentItem(AddNode(node, added, QString()));
}

void TMultiReplaceDlg::DeleteNodeExecute()
{
    QTreeWidgetItem* node = TV->currentItem();
    if (!node)
        return;
    const bool group = node->parent() == nullptr;
    const QString question = group ? QStringLiteral("Na pewno chcesz usunąć aktualną grupę?")
                                   : QStringLiteral("Na pewno chcesz usunąć aktualny element?");
    if (App().MyMessageBox(question, windowTitle(), MB_YESNO | MB_ICONQUESTION) != mrYes)
        return;
    // The object is read first, as it can't be reached once the node is gone. The node goes before
    // the object because deleting it can make another node current and refill a page; at that
    // point every remaining node still points at a live object. Sub-items go with the item that
    // owns them.
    QObject* data = NodeObject(node);
    delete node;
    delete data;  // a collection item deleted leaves its collection
    // Settles pages and actions for the remaining tree, including the case where the last node was
    // removed.
    NodeSelected();
}

void TMultiReplaceDlg::MoveNode(int Delta)
{
    QTreeWidgetItem* node = TV->currentItem();
    auto* data = qobject_cast<TCollectionItem*>(NodeObject(node));
    if (!node || !data)
        return;
    QTreeWidgetItem* parent = node->parent();
    const int index = parent ? parent->indexOfChild(node) : TV->indexOfTopLevelItem(node);
    const int count = parent ? parent->childCount() : TV->topLevelItemCount();
    const int to = index + Delta;
    if (to < 0 || to >= count)
        return;
    // The collection and the tree are moved by the same amount, so a node's index stays the index
    // of its object. The order matters beyond the display, since it is the order stored in the
    // set.
    data->SetIndex(to);
    // A node taken out of the tree loses its expanded state, so it is kept and set again after the
    // insertion.
    const bool expanded = node->isExpanded();
    if (parent) {
        // The target index counts without the node that was taken out, which suits both
        // directions: moving B down in A, B, C takes index 1 out, leaves A, C and inserts at 2,
        // giving A, C, B.
        parent->takeChild(index);
        parent->insertChild(to, node);
    } else {
        TV->takeTopLevelItem(index);
        TV->insertTopLevelItem(to, node);
    }
    node->setExpanded(expanded);
    // Taking the node out can leave another one current, so the moved node is selected again and
    // repeated moves stay on it.
    TV->setCurrentItem(node);
    UpdateActions();
}

bool TMultiReplaceDlg::DropNode(QTreeWidgetItem* Source, QTreeWidgetItem* Target, bool Copy)
{
    TecReplaceItem* dragged = NodeItem(Source);
    if (!dragged || !Target || Source == Target)
        return false;
    // Onto one of its own sub-items the move would free the very list it drops into.
    for (const QTreeWidgetItem* p = Target->parent(); p; p = p->parent())
        if (p == Source)
            return false;
    // Counts the deepest level the dropped branch would reach. A target at level 30 puts the item
    // at 31; with two levels of sub-items it would reach 33 and is refused, with one it reaches 32
    // and passes.
    if (NodeLevel(Target) + 1 + dragged->SubDepth() > MultiReplaceMaxDepth) {
        App().ShowMessageError(
            QStringLiteral("Elementy można zagnieżdżać najwyżej na %1 poziomach.").arg(MultiReplaceMaxDepth));
        return false;
    }
    TecReplaceItems* into = nullptr;
    if (TecReplaceGroup* group = NodeGroup(Target))
        into = group->Items();
    else if (TecReplaceItem* item = NodeItem(Target))
        into = item->SubItems();
    if (!into)
        return false;

    // A move is a copy followed by deleting the original, so both cases share this path and the
    // result lands at the end of the target's list. Dropping an item onto its own parent thus
    // moves it to the end.
    TecReplaceItem* copy = into->Add();
    copy->Assign(dragged);
    QTreeWidgetItem* node = AddNode(Target, copy, copy->FindText());
    AddItemNodes(node, copy->SubItems(), NodeLevel(node) + 1);
    if (!Copy) {
        // Comes after Assign, which reads the original. The node is deleted before its object, as
        // in DeleteNodeExecute. Target stays valid because the check above ruled out targets
        // inside Source.
        delete Source;
        delete dragged;
    }
    Target->setExpanded(true);
    TV->setCurrentItem(node);
    return true;
}

// ---- files ----

void TMultiReplaceDlg::LoadFile(const QString& FileName)
{
    // A failed load has already been reported and leaves the groups in place, so the tree is
    // rebuilt either way. A successful one affects the working set; the caller's set follows on
    // OK.
    FComp->LoadFromFile(FileName);
    FillTree();
}

void TMultiReplaceDlg::SaveFile(const QString& FileName)
{
    // Writes the working set, including edits not yet confirmed with OK. A failed save is shown to
    // the user and the dialog stays open with its edits.
    try {
        FComp->SaveToFile(FileName);
    } catch (const Exception& e) {
        App().ShowMessageError(e.Message());
    }
}

void TMultiReplaceDlg::LoadExecute()
{
    // Qt expects name filters joined by ";;", and returns an empty name when the user cancels.
    const QString name = QFileDialog::getOpenFileName(this, QString(), QString(), DialogNameFilters(FileFilter).join(QStringLiteral(";;")));
    if (!name.isEmpty())
        LoadFile(name);
}

void TMultiReplaceDlg::SaveExecute()
{
    QFileDialog dialog(this);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters(DialogNameFilters(FileFilter));
    // Added by Qt when the name typed has no extension, so "rules" is saved as "rules.mrt".
    dialog.setDefaultSuffix(QStringLiteral("mrt"));
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        SaveFile(dialog.selectedFiles().first());
}

// ---- preview ----

void TMultiReplaceDlg::ShowPreview()
{
    // Placement happens once, when the preview is first opened; later calls bring the same window
    // back where the user left it, with its texts.
    if (!FPreviewForm) {
        FPreviewForm = new TMultiReplacePreview(this);
        connect(FPreviewForm->UpdateButton, &QPushButton::clicked, this, [this] { UpdatePreview(); });
        // A maximized window can't be placed beside another, so it is restored before its frame is
        // measured.
        if (isMaximized())
            showNormal();
        const QRect frame = frameGeometry();
        // Shifts the dialog left by half its width and puts the preview at its right edge, so the
        // pair is centred where the dialog stood. A frame at 600 with width 800 moves to 200 and
        // ends at 999; the preview starts at 1000.
        move(frame.left() - frame.width() / 2, frame.top());
        FPreviewForm->resize(width(), height());
        FPreviewForm->move(frameGeometry().right() + 1, frameGeometry().top());
        const int half = (FPreviewForm->width() - FPreviewForm->Splitter->handleWidth()) / 2;
        FPreviewForm->Splitter->setSizes({half, half});
    }
    FPreviewForm->show();
    FPreviewForm->raise();
}

void TMultiReplaceDlg::UpdatePreview()
{
    // The whole group is run even when one of its items is current, since items work on each
    // other's results.
    TecReplaceGroup* group = TopGroup(TV->currentItem());
    if (!group || !FPreviewForm)
        return;
    // Works on a copy of the source text, so the preview can be repeated after each change to the
    // set. When the run stops, the previous result stays in the lower memo's place and the message
    // tells why.
    QString text = FPreviewForm->SrcMemo->Text();
    try {
        group->Transform(text);
    } catch (const EMultiReplaceStopped& e) {
        App().ShowMessageError(e.Message());
        return;
    }
    FPreviewForm->DstMemo->SetText(text);
}

void TMultiReplaceDlg::keyPressEvent(QKeyEvent* Event)
{
    App().DefaultFormKeyDown(this, Event);
    if (!isVisible())
        return;  // the key closed the window
    QDialog::keyPressEvent(Event);
}

bool TecMultiReplace::Customize()
{
    // The dialog lives just for this call and works on its own set. Assign must come before
    // FillTree, whose nodes point at the copied groups; on Cancel the copy is dropped and this set
    // is unchanged.
    TMultiReplaceDlg dialog;
    dialog.Comp()->Assign(this);
    dialog.FillTree();
    if (dialog.exec() != QDialog::Accepted)
        return false;
    Assign(dialog.Comp());
    return true;
}
