/*
 * Edits a collection through a list whose entries stand for its items, with buttons to add,
 * delete, move, disable and import, and a field for the name. List operations change the
 * collection and the entries in step while FFilling mutes the list's row signal, then call
 * SelectionChanged once. That method enables or disables the surrounding page, shows the item's
 * name and state and raises OnChange; OnChangeOrder follows when items were added, removed, moved
 * or imported. Entries find their items by ID through ItemOfRow, which the drawing delegate uses
 * as well.
 */
#include "editing/dialogs/ecSyntColFrame.h"

#include "editing/dialogs/FieldColors.h"
#include "editing/dialogs/ListButtonIcons.h"
#include "editing/dialogs/ecImportRules.h"
#include "engine/ecSyntAnal_lexer.h"
#include "platform/Color.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QApplication>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// An entry keeps its item's ID rather than its position, so entries can be moved without renewing
// their data.
constexpr int kItemIdRole = Qt::UserRole;

// Draws an entry in the colour of its item's state: a switched-off item in silver, an item
// that cannot work (an expression that does not compile) in red, so both stand out in a
// long list without opening them.
class TEntryDelegate : public QStyledItemDelegate {
public:
    TEntryDelegate(TSyntColFrame* Frame, QObject* Parent) : QStyledItemDelegate(Parent), FFrame(Frame) {}

    // The disabled state is tested first, so an item both disabled and invalid is drawn silver.
    // These two colours also apply to a selected entry; the highlighted text colour is used only
    // for an ordinary one.
    void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override
    {
        const bool selected = Option.state.testFlag(QStyle::State_Selected);
        const QPalette& palette = Option.palette;
        Painter->save();
        Painter->fillRect(Option.rect, selected ? palette.highlight() : palette.base());
        const TSyntCollectionItem* item = FFrame->ItemOfRow(Index.row());
        QColor color;
        if (item && !item->Enabled())
            color = ColorToQColor(clSilver);
        else if (item && item->IsInvalid())
            color = ColorToQColor(clRed);
        else
            color = selected ? palette.color(QPalette::HighlightedText) : palette.color(QPalette::Text);
        Painter->setPen(color);
        Painter->setFont(Option.font);
        Painter->drawText(Option.rect.adjusted(1, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                          Index.data(Qt::DisplayRole).toString());
        // Pen and font are restored before the focus frame is drawn, and before the next entry
        // uses the same painter.
        Painter->restore();
        if (Option.state.testFlag(QStyle::State_HasFocus)) {
            QStyleOptionFocusRect focus;
            focus.rect = Option.rect;
            focus.state = Option.state;
            focus.backgroundColor = selected ? palette.color(QPalette::Highlight) : palette.color(QPalette::Base);
            const QWidget* widget = Option.widget;
            (widget ? widget->style() : QApplication::style())
                ->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, Painter, widget);
        }
    }

private:
    TSyntColFrame* FFrame;
};

QToolButton* AddButton(QWidget* Bar, QHBoxLayout* Layout, const char* Name, TListButton Glyph, const QString& Hint)
{
    auto* button = new QToolButton(Bar);
    button->setObjectName(QString::fromLatin1(Name));
    button->setAutoRaise(true);
    button->setIcon(ListButtonIcon(Glyph));
    button->setIconSize(QSize(16, 16));
    button->setToolTip(Hint);
    button->setAccessibleName(Hint);
    // Without focus of its own, a clicked button leaves the keyboard where it was. The button
    // shows only an icon, so the hint also serves as its accessible name.
    button->setFocusPolicy(Qt::NoFocus);
    Layout->addWidget(button);
    return button;
}

// Controls whose inside is their own business: the page enabling switches them as a whole.
bool IsLeafControl(const QWidget* Control)
{
    return IsInputField(Control) || qobject_cast<const QAbstractButton*>(Control) ||
           qobject_cast<const QAbstractSlider*>(Control);
}

// Walks down the widget tree from Container and switches the controls it meets. Skip, windows and
// controls tagged KeepEnabledTag are passed over together with their children, which is how a
// dialog's closing buttons stay usable.
void EnableControls(QWidget* Container, const QWidget* Skip, bool Enabled)
{
    for (QObject* child : Container->children()) {
        auto* control = qobject_cast<QWidget*>(child);
        if (!control || control == Skip || control->isWindow() ||
            control->property("Tag").toInt() == TSyntColFrame::KeepEnabledTag)
            continue;
        control->setEnabled(Enabled);
        if (IsInputField(control))
            SetFieldColor(control, Enabled, QColorToColor(Container->palette().color(QPalette::Window)));
        // Group boxes, panels and the like are entered, so that input fields nested in them get
        // their colour too.
        if (!IsLeafControl(control))
            EnableControls(control, Skip, Enabled);
    }
}

}  // namespace

// ---- the list ----

TSyntColList::TSyntColList(TSyntColFrame* Frame) : QListWidget(Frame), FFrame(Frame)
{
    setDragEnabled(true);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
    setItemDelegate(new TEntryDelegate(Frame, this));
    setUniformItemSizes(true);
}

// Only drags that began in this list are taken: entries carry item IDs, which mean something only
// within their own collection.
void TSyntColList::dragEnterEvent(QDragEnterEvent* Event)
{
    if (Event->source() == this)
        Event->acceptProposedAction();
    else
        Event->ignore();
}

void TSyntColList::dragMoveEvent(QDragMoveEvent* Event)
{
    if (Event->source() == this)
        Event->acceptProposedAction();
    else
        Event->ignore();
}

// After a completed move action Qt's item view removes the dragged entry from its source list.
// Reporting an ignored action prevents that, so the entry moved by DropAt is not lost.
void TSyntColList::dropEvent(QDropEvent* Event)
{
    if (Event->source() != this) {
        Event->ignore();
        return;
    }
    // The frame moves the item in the collection and the entry with it; the list moves
    // nothing itself.
    Event->setDropAction(Qt::IgnoreAction);
    Event->accept();
    FFrame->DropAt(Event->position().toPoint());
}

// ---- the frame ----

TSyntColFrame::TSyntColFrame(QWidget* Parent) : QWidget(Parent)
{
    setObjectName(QStringLiteral("SyntColFrame"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(3);

    ButtonBar = new QWidget(this);
    ButtonBar->setObjectName(QStringLiteral("ButtonBar"));
    auto* bar = new QHBoxLayout(ButtonBar);
    bar->setContentsMargins(0, 0, 0, 0);
    bar->setSpacing(1);
    tbNew = AddButton(ButtonBar, bar, "tbNew", TListButton::New, QStringLiteral("New item"));
    tbDelete = AddButton(ButtonBar, bar, "tbDelete", TListButton::Delete, QStringLiteral("Delete item"));
    tbDeleteAll = AddButton(ButtonBar, bar, "tbDeleteAll", TListButton::DeleteAll, QStringLiteral("Delete all items"));
    tbMoveUp = AddButton(ButtonBar, bar, "tbMoveUp", TListButton::MoveUp, QStringLiteral("Move Up"));
    tbMoveDown = AddButton(ButtonBar, bar, "tbMoveDown", TListButton::MoveDown, QStringLiteral("Move Down"));
    tbDisable = AddButton(ButtonBar, bar, "tbDisable", TListButton::Disable, QStringLiteral("Disable"));
    // The button stays down while the current item is disabled.
    tbDisable->setCheckable(true);
    tbImport = AddButton(ButtonBar, bar, "tbImport", TListButton::Import, QStringLiteral("Import items"));
    bar->addStretch(1);
    layout->addWidget(ButtonBar);

    ListBox = new TSyntColList(this);
    ListBox->setObjectName(QStringLiteral("ListBox"));
    layout->addWidget(ListBox, 1);

    edName = new QLineEdit(this);
    edName->setObjectName(QStringLiteral("edName"));
    // The filter sees Enter and Escape before the field does.
    edName->installEventFilter(this);
    layout->addWidget(edName);

    connect(tbNew, &QToolButton::clicked, this, &TSyntColFrame::NewItem);
    connect(tbDelete, &QToolButton::clicked, this, &TSyntColFrame::DeleteItem);
    connect(tbDeleteAll, &QToolButton::clicked, this, &TSyntColFrame::DeleteAllItems);
    connect(tbMoveUp, &QToolButton::clicked, this, &TSyntColFrame::MoveUp);
    connect(tbMoveDown, &QToolButton::clicked, this, &TSyntColFrame::MoveDown);
    connect(tbDisable, &QToolButton::clicked, this, &TSyntColFrame::ToggleDisabled);
    connect(tbImport, &QToolButton::clicked, this, &TSyntColFrame::ImportItems);
    // FFilling is set while entries and items are out of step; the code that sets it calls
    // SelectionChanged itself when done.
    connect(ListBox, &QListWidget::currentRowChanged, this, [this] {
        if (!FFilling)
            SelectionChanged();
    });
    // Leaving the field after a change (Enter is taken by the event filter).
    connect(edName, &QLineEdit::editingFinished, this, [this] {
        // CommitName clears the modified flag, so leaving the field after Enter does not store the
        // name a second time.
        if (edName->isModified())
            CommitName();
    });
    UpdateButtons();
}

TSyntColFrame::~TSyntColFrame() = default;

void TSyntColFrame::SetCollection(TSyntCollection* Value)
{
    FCollection = Value;
    FillList(false);
}

// Gives null for row -1, a row past the end or a frame without a collection, so callers can pass
// the list's current row unchecked.
TSyntCollectionItem* TSyntColFrame::ItemOfRow(int Row) const
{
    const QListWidgetItem* entry = Row >= 0 ? ListBox->item(Row) : nullptr;
    if (!entry || !FCollection)
        return nullptr;
    // The cast relies on the collection holding TSyntCollectionItem objects only.
    return static_cast<TSyntCollectionItem*>(FCollection->FindItemID(entry->data(kItemIdRole).toInt()));
}

TSyntCollectionItem* TSyntColFrame::Current() const { return ItemOfRow(ListBox->currentRow()); }

// Asks isHidden rather than isVisible, because isVisible is also false while the dialog around the
// frame has not been shown yet.
bool TSyntColFrame::AllowListEdit() const { return !ButtonBar->isHidden(); }

void TSyntColFrame::SetAllowListEdit(bool Value)
{
    ButtonBar->setVisible(Value);
    edName->setVisible(Value);
}

// Creating the entry with the list as its parent appends it. Its text is a copy of the name, so
// CommitName has to renew it after a rename.
void TSyntColFrame::AddEntry(TSyntCollectionItem* Item)
{
    auto* entry = new QListWidgetItem(Item->DisplayName(), ListBox);
    entry->setData(kItemIdRole, Item->ID());
}

// Clearing and filling would report several row changes; FFilling holds them back and one
// SelectionChanged follows. With SelectLast and three items row 2 becomes current, otherwise row
// 0.
void TSyntColFrame::FillList(bool SelectLast)
{
    {
        FFilling = true;
        ListBox->setUpdatesEnabled(false);
        ListBox->clear();
        edName->clear();
        if (FCollection)
            for (int i = 0; i < FCollection->Count(); ++i)
                AddEntry(FCollection->Items(i));
        if (ListBox->count() > 0)
            ListBox->setCurrentRow(SelectLast ? ListBox->count() - 1 : 0);
        ListBox->setUpdatesEnabled(true);
        FFilling = false;
    }
    // Without a collection OnChange is not raised and the page's enabling stays as it was.
    if (!FCollection) {
        UpdateButtons();
        return;
    }
    SelectionChanged();
}

// The page is enabled before OnChange is raised, so a handler that disables single controls for
// the new item has the last word.
void TSyntColFrame::SelectionChanged()
{
    TSyntCollectionItem* item = Current();
    EnableParent(item != nullptr);
    if (FCollection) {
        const QListWidgetItem* entry = ListBox->currentItem();
        edName->setText(entry ? entry->text() : QString());
        // Setting the checked state from code does not emit clicked, so this does not run
        // ToggleDisabled.
        tbDisable->setChecked(item && !item->Enabled());
        edName->setModified(false);
        Notify(OnChange);
    }
    UpdateButtons();
}

void TSyntColFrame::UpdateButtons()
{
    const bool list = FCollection;
    const int row = ListBox->currentRow();
    const bool selected = list && row >= 0;
    // With three entries, row 0 allows only Move Down, row 1 both directions and row 2 only Move
    // Up.
    tbMoveDown->setEnabled(list && row < ListBox->count() - 1);
    tbMoveUp->setEnabled(list && row > 0);
    tbNew->setEnabled(list);
    tbDeleteAll->setEnabled(list && ListBox->count() > 0);
    tbDisable->setEnabled(list);
    tbDelete->setEnabled(selected);
    edName->setEnabled(selected);
    SetFieldColor(edName, selected, clBtnFace);
    tbImport->setEnabled(true);
}

// Works only when the state changes. Moving from one item to another therefore does not switch
// controls back on that an OnChange handler turned off.
void TSyntColFrame::EnableParent(bool Enabled)
{
    if (Enabled == FParentEnabled)
        return;
    if (QWidget* page = parentWidget())
        EnableControls(page, this, Enabled);
    FParentEnabled = Enabled;
}

void TSyntColFrame::Notify(const TNotifyEvent& Event)
{
    if (Event)
        Event(this);
}

// To is the final position. With A, B, C, D, moving row 1 to row 3 takes B out and inserts it at 3
// of the remaining three, giving A, C, D, B. Targets outside the list or equal to From change
// nothing.
void TSyntColFrame::MoveItem(int From, int To)
{
    const int count = ListBox->count();
    TSyntCollectionItem* item = ItemOfRow(From);
    if (!item || From == To || To < 0 || To >= count)
        return;
    item->SetIndex(To);
    // Taking the entry out makes another row current for a moment; that must not reach the
    // OnChange handler.
    FFilling = true;
    QListWidgetItem* entry = ListBox->takeItem(From);
    ListBox->insertItem(To, entry);
    ListBox->setCurrentRow(To);
    FFilling = false;
    SelectionChanged();
    Notify(OnChangeOrder);
}

// On the first row the target is -1, which MoveItem refuses.
void TSyntColFrame::MoveUp() { MoveItem(ListBox->currentRow(), ListBox->currentRow() - 1); }

void TSyntColFrame::MoveDown() { MoveItem(ListBox->currentRow(), ListBox->currentRow() + 1); }

// The dragged entry is taken to be the current one. A drop on the empty space below the entries
// has no target and moves nothing.
void TSyntColFrame::DropAt(QPoint Pos)
{
    const QModelIndex target = ListBox->indexAt(Pos);
    if (target.isValid())
        MoveItem(ListBox->currentRow(), target.row());
}

void TSyntColFrame::NewItem()
{
    if (!FCollection)
        return;
    // The entry goes to the end of the list, which matches the collection as long as Add appends.
    auto* item = static_cast<TSyntCollectionItem*>(FCollection->Add());
    FFilling = true;
    AddEntry(item);
    ListBox->setCurrentRow(ListBox->count() - 1);
    FFilling = false;
    SelectionChanged();
    Notify(OnChangeOrder);
}

void TSyntColFrame::DeleteItem()
{
    TSyntCollectionItem* item = Current();
    if (!item)
        return;
    const int row = ListBox->currentRow();
    FFilling = true;
    // The item is gone after this call, so its row was noted beforehand and only the list is used
    // from here on.
    FCollection->Delete(item->Index());
    // takeItem hands ownership of the entry to the caller, so it must be deleted here.
    delete ListBox->takeItem(row);
    // The entry that moved up into the gap becomes current. Deleting row 2 of three leaves two, so
    // row 1 is chosen; deleting the only entry gives -1, no selection.
    ListBox->setCurrentRow(row < ListBox->count() ? row : ListBox->count() - 1);
    FFilling = false;
    SelectionChanged();
    Notify(OnChangeOrder);
}

void TSyntColFrame::DeleteAllItems()
{
    if (!FCollection)
        return;
    FFilling = true;
    FCollection->Clear();
    ListBox->clear();
    FFilling = false;
    // With no item left this disables the page, empties the name field and tells the OnChange
    // handler.
    SelectionChanged();
    Notify(OnChangeOrder);
}

void TSyntColFrame::ToggleDisabled()
{
    TSyntCollectionItem* item = Current();
    if (!item) {
        // Nothing to switch: the button does not stay down for nothing.
        tbDisable->setChecked(false);
        return;
    }
    // clicked arrives after the button has flipped, so a button that is now down means the item is
    // to be disabled.
    item->SetEnabled(!tbDisable->isChecked());
    // The entry's text has not changed, so the list must be told to repaint for the delegate to
    // show the new colour.
    ListBox->viewport()->update();
    Notify(OnChange);
}

// Reached by Enter and by leaving a changed field. The field, the list entry and the item must end
// up with the same text.
void TSyntColFrame::CommitName()
{
    TSyntCollectionItem* item = Current();
    if (!item)
        return;
    item->SetDisplayName(edName->text());
    // The collection may have refused the name (another item has it): what it kept shows.
    edName->setText(item->DisplayName());
    ListBox->currentItem()->setText(item->DisplayName());
    edName->setModified(false);
    Notify(OnChangeName);
}

void TSyntColFrame::ImportItems()
{
    // The dialog is made on first use and kept, so it remembers its lexer between imports.
    if (!FImportDlg)
        FImportDlg = new TImportRules(this);
    QObject* lexOwner = FImportDlg->LexOwner();
    // Looks outward for the nearest lexer editor window and takes the owner of its lexer. Without
    // such a window, or with no lexer in it, the dialog keeps the owner it has.
    for (const QWidget* w = this; w; w = w->parentWidget())
        if (const auto* editor = dynamic_cast<const TLexerEditorWindow*>(w)) {
            if (const TSyntAnalyzer* lexer = editor->EditedLexer())
                lexOwner = lexer->Owner();
            break;
        }
    // The lexer list is made again only for another target or another source of lexers, so
    // that a later import starts from the lexer shown the last time.
    if (lexOwner != FImportDlg->LexOwner() || FCollection != FImportDlg->Collection()) {
        FImportDlg->SetLexOwner(lexOwner);
        FImportDlg->SetCollection(FCollection);
    }
    if (FImportDlg->exec() != QDialog::Accepted)
        return;
    // The import changed the collection behind the list's back, so the entries are built anew,
    // with the last one selected.
    FillList(true);
    Notify(OnChangeOrder);
}

bool TSyntColFrame::eventFilter(QObject* Watched, QEvent* Event)
{
    // Testing for a current item here lets the cases below use Current() without checking it.
    if (Watched != edName || Event->type() != QEvent::KeyPress || !Current())
        return QWidget::eventFilter(Watched, Event);
    switch (static_cast<QKeyEvent*>(Event)->key()) {
    // Escape brings back the stored name. The key is consumed, so it does not also close the
    // dialog around the frame.
    case Qt::Key_Escape:
        edName->setText(Current()->DisplayName());
        edName->setModified(false);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter confirms the name only: it does not go on to the dialog's default button.
        CommitName();
        return true;
    default:
        return QWidget::eventFilter(Watched, Event);
    }
}
