/*
 * Shows the lexers of a TSyntaxManager as rows of a tree list and turns the tool bar, keys,
 * context menu, check boxes and drops into calls on that library. SetLexLib only remembers the
 * library while the dialog is hidden; showing it runs FillList, which builds the rows. A row
 * carries the address of its lexer, and LexerOfRow looks it up in the library before handing it
 * out. The view never reorders rows itself: it reports a drop, MoveSelectedTo changes the library,
 * and the list is filled again. FFilling is set while code writes to rows, so that RowChanged
 * answers only to the user.
 */
#include "editing/dialogs/ecLexerLibraryDlg.h"

#include "engine/ecSyntAnal_lexer.h"
#include "engine/ecSyntAnal_library.h"
#include "engine/ecSyntAnal_rules.h"
#include "engine/ecSyntAnal_styles.h"
#include "platform/AppServices.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace {

// What an item view puts into a drag of its own rows.
const QString kRowsFormat = QStringLiteral("application/x-qabstractitemmodeldatalist");

constexpr int kExtentionsWidth = 150;
// Shared by the four count columns: set while they are built hidden, and again by ToggleDetails
// when they are shown.
constexpr int kDetailWidth = 30;

}  // namespace

// ---- the list ----

bool TLexerListView::IsOwnDrag(const QDropEvent* Event) const
{
    // A drag started by this list has it as source; the drag manager knows no source for a
    // drag made without a pointer (the keyboard, a test), and rows of another view of this
    // program are no lexers of this library.
    const QObject* source = Event->source();
    return Event->mimeData() && Event->mimeData()->hasFormat(kRowsFormat) && (!source || source == this);
}

bool TLexerListView::CanDropOn(const QTreeWidgetItem* Row) const
{
    // The current item can stay set after the selection was cleared, so being current is not
    // enough: the row has to be selected too, or there would be no lexer to move.
    const QTreeWidgetItem* selected = currentItem();
    return Row && selected && selected->isSelected() && Row != selected;
}

void TLexerListView::dragEnterEvent(QDragEnterEvent* Event)
{
    // Only the origin of the drag is judged here. The pointer usually enters over the dragged row
    // itself, which CanDropOn refuses, and a refusal at this point would keep the later move
    // events from arriving.
    if (IsOwnDrag(Event))
        Event->accept();
    else
        Event->ignore();
}

void TLexerListView::dragMoveEvent(QDragMoveEvent* Event)
{
    if (IsOwnDrag(Event) && CanDropOn(itemAt(Event->position().toPoint()))) {
        // A copy for the view: a move would have it take the dragged row out itself.
        Event->setDropAction(Qt::CopyAction);
        Event->accept();
    } else {
        // Refuses just this spot, such as the empty area below the rows, where itemAt gives null.
        // The drag goes on and the next move is judged anew.
        Event->ignore();
    }
}

// The base class handler is not called on purpose: it would insert the dragged rows into the view,
// while the order is the library's to change.
void TLexerListView::dropEvent(QDropEvent* Event)
{
    QTreeWidgetItem* row = itemAt(Event->position().toPoint());
    if (!IsOwnDrag(Event) || !CanDropOn(row)) {
        Event->ignore();
        return;
    }
    Event->setDropAction(Qt::CopyAction);
    Event->accept();
    // Must stay the last use of the row: the connected MoveSelectedTo fills the list again, which
    // deletes the items, this one included. That is also why an index is sent and not the item.
    Q_EMIT DroppedOn(indexOfTopLevelItem(row));
}

// ---- the dialog ----

TLexerLibraryDlg::TLexerLibraryDlg(QWidget* Parent) : QDialog(Parent)
{
    setObjectName(QStringLiteral("LexerLibraryDlg"));
    setWindowTitle(QStringLiteral("Biblioteka Lexer"));
    setModal(true);
    setSizeGripEnabled(true);
    App().RegisterCreateWindow(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* header = new QWidget(this);
    header->setObjectName(QStringLiteral("Header"));
    header->setAutoFillBackground(true);
    // The band takes the palette's colours for input fields, Base and Text, instead of fixed ones,
    // so it follows a light or a dark theme.
    QPalette headerColours = header->palette();
    headerColours.setColor(QPalette::Window, headerColours.color(QPalette::Base));
    headerColours.setColor(QPalette::WindowText, headerColours.color(QPalette::Text));
    header->setPalette(headerColours);
    auto* headerLayout = new QVBoxLayout(header);
    headerLayout->setContentsMargins(12, 8, 12, 8);
    lbCaption = new QLabel(QStringLiteral("Biblioteka Lexer"), header);
    lbCaption->setObjectName(QStringLiteral("lbCaption"));
    QFont bold = lbCaption->font();
    bold.setBold(true);
    // Relative to the font in use: 10 points become 12.
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    lbCaption->setFont(bold);
    lbComment = new QLabel(QStringLiteral("Konfiguruj bibliotekę Lexer-a."), header);
    lbComment->setObjectName(QStringLiteral("lbComment"));
    headerLayout->addWidget(lbCaption);
    headerLayout->addWidget(lbComment);
    layout->addWidget(header);

    // Both builders have to run before the first FillList, because UpdateActions uses the actions
    // and SelectedRow reads the list.
    BuildToolBar();
    layout->addWidget(ToolBar1);
    BuildList();
    auto* listBox = new QVBoxLayout;
    listBox->setContentsMargins(6, 0, 6, 6);
    listBox->addWidget(lvLexers);
    layout->addLayout(listBox, 1);

    resize(560, 460);
    // Replaces the plain title set at the top by the one that names the library file.
    UpdateCaption();
}

// The library is set while the dialog is still hidden, so showEvent fills the list, and only once.
// The result of exec is dropped because there is nothing to confirm or undo afterwards: the
// changes are already in the library.
bool TLexerLibraryDlg::Execute(TSyntaxManager* Library)
{
    auto dlg = std::make_unique<TLexerLibraryDlg>();
    dlg->SetLexLib(Library);
    dlg->exec();
    return true;
}

// A hidden dialog is not filled here, since showEvent does that. The library is held in a
// QPointer, so it reads as null once the library is destroyed, and the methods that use it test
// for that.
void TLexerLibraryDlg::SetLexLib(TSyntaxManager* Library)
{
    FLexLib = Library;
    if (isVisible())
        FillList();
}

void TLexerLibraryDlg::BuildToolBar()
{
    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setToolButtonStyle(Qt::ToolButtonIconOnly);
    ToolBar1->setIconSize(QSize(20, 20));
    // The buttons show icons only, so the caption is given as the tool tip as well. The dialog is
    // both the owner of the action and the context of the connection, so a handler that captured
    // this cannot run after the dialog is gone.
    auto action = [this](const char* Name, const QString& Caption, QStyle::StandardPixmap Image, auto&& Handler) {
        auto* a = new QAction(style()->standardIcon(Image), Caption, this);
        a->setObjectName(QString::fromLatin1(Name));
        a->setToolTip(Caption);
        connect(a, &QAction::triggered, this, Handler);
        ToolBar1->addAction(a);
        return a;
    };
    acOpenLib = action("acOpenLib", QStringLiteral("Otwórz bibliotekę"), QStyle::SP_DialogOpenButton,
                       [this] { OpenLibraryClick(); });
    acSaveLib = action("acSaveLib", QStringLiteral("Zapisz bibliotekę"), QStyle::SP_DialogSaveButton,
                       [this] { SaveLibraryClick(); });
    ToolBar1->addSeparator();
    acNewLexer = action("acNewLexer", QStringLiteral("Nowy Lexer"), QStyle::SP_FileIcon, [this] { NewLexer(); });
    acLexerProps = action("acLexerProps", QStringLiteral("Właściwości Lexer"), QStyle::SP_FileDialogDetailedView,
                          [this] { LexerProperties(); });
    ToolBar1->addSeparator();
    acCopyLexer = action("acCopyLexer", QStringLiteral("Kopiuj aktualny Lexer"), QStyle::SP_FileDialogNewFolder,
                         [this] { CopyLexer(); });
    ToolBar1->addSeparator();
    acImportLexer = action("acImportLexer", QStringLiteral("Importuj Lexer"), QStyle::SP_ArrowDown,
                           [this] { ImportLexerClick(); });
    acExportLexer = action("acExportLexer", QStringLiteral("Eksportuj Lexer"), QStyle::SP_ArrowUp,
                           [this] { ExportLexerClick(); });
    ToolBar1->addSeparator();
    acDeleteLexer = action("acDeleteLexer", QStringLiteral("Usuń Lexer"), QStyle::SP_TrashIcon,
                           [this] { DeleteLexer(); });
    ToolBar1->addSeparator();
    acClear = action("acClear", QStringLiteral("Wyczyść"), QStyle::SP_DialogResetButton, [this] { ClearLibrary(); });
    ToolBar1->addSeparator();
    acClose = action("acClose", QStringLiteral("Zamknij"), QStyle::SP_DialogCloseButton, [this] { close(); });
    ToolBar1->addSeparator();
    // A button of its own rather than an action made by the helper above, because it shows its
    // text beside the icon while the bar's style is icons only. UpdateActions does not touch it;
    // RestoreLibrary makes its own checks.
    btnRestore = new QToolButton(ToolBar1);
    btnRestore->setObjectName(QStringLiteral("btnRestore"));
    btnRestore->setText(QStringLiteral("Przywróć"));
    btnRestore->setToolTip(QStringLiteral("Przywróć oryginalny Lexer"));
    btnRestore->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    btnRestore->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    connect(btnRestore, &QToolButton::clicked, this, [this] { RestoreLibrary(); });
    ToolBar1->addWidget(btnRestore);
}

void TLexerLibraryDlg::BuildList()
{
    lvLexers = new TLexerListView(this);
    lvLexers->setObjectName(QStringLiteral("lvLexers"));
    lvLexers->setRootIsDecorated(false);
    lvLexers->setUniformRowHeights(true);
    // SelectedRow takes the first selected item as the only one, so the actions and the drop
    // depend on single selection.
    lvLexers->setSelectionMode(QAbstractItemView::SingleSelection);
    lvLexers->setSelectionBehavior(QAbstractItemView::SelectRows);
    // With no editing in place, a double click is free to open the lexer's properties.
    lvLexers->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvLexers->setDragEnabled(true);
    lvLexers->setAcceptDrops(true);
    lvLexers->viewport()->setAcceptDrops(true);
    lvLexers->setDragDropMode(QAbstractItemView::DragDrop);
    lvLexers->setDefaultDropAction(Qt::CopyAction);
    lvLexers->setDropIndicatorShown(false);
    lvLexers->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Extentions"), QStringLiteral("Ns"),
                               QStringLiteral("Nt"), QStringLiteral("Nb"), QStringLiteral("SL")});
    QHeaderView* header = lvLexers->header();
    // The name column takes up the spare width instead of the last one, which is a hidden count
    // column most of the time or a narrow one.
    header->setStretchLastSection(false);
    header->setSectionResizeMode(colName, QHeaderView::Stretch);
    lvLexers->setColumnWidth(colExtentions, kExtentionsWidth);
    // These columns are shown and hidden together: DetailsShown looks at colStyles alone and takes
    // its state for all four.
    for (int column = colStyles; column <= colSubLexers; ++column) {
        lvLexers->setColumnWidth(column, kDetailWidth);
        lvLexers->setColumnHidden(column, true);
    }
    // The selected row stays marked while the focus is on the tool bar.
    QPalette colours = lvLexers->palette();
    colours.setColor(QPalette::Inactive, QPalette::Highlight, colours.color(QPalette::Active, QPalette::Highlight));
    colours.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     colours.color(QPalette::Active, QPalette::HighlightedText));
    lvLexers->setPalette(colours);
    lvLexers->installEventFilter(this);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    miShowDetails = PopupMenu1->addAction(QStringLiteral("Pokaż szczegóły"));
    miShowDetails->setObjectName(QStringLiteral("miShowDetails"));
    miShowDetails->setCheckable(true);
    connect(miShowDetails, &QAction::triggered, this, [this] { ToggleDetails(); });
    lvLexers->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(lvLexers, &QWidget::customContextMenuRequested, this, [this](const QPoint& At) {
        // The visibility of the columns is the real state and the check mark only mirrors it, so
        // it is set again each time before the menu appears.
        miShowDetails->setChecked(DetailsShown());
        PopupMenu1->popup(lvLexers->viewport()->mapToGlobal(At));
    });

    connect(lvLexers, &QTreeWidget::itemChanged, this, &TLexerLibraryDlg::RowChanged);
    connect(lvLexers, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateActions(); });
    connect(lvLexers, &QTreeWidget::itemDoubleClicked, this, [this] { LexerProperties(); });
    connect(lvLexers, &TLexerListView::DroppedOn, this, &TLexerLibraryDlg::MoveSelectedTo);
}

void TLexerLibraryDlg::showEvent(QShowEvent* Event)
{
    // A spontaneous show comes from the window system, for example when a minimised window is
    // restored; the rows are still there then and need no filling.
    if (!Event->spontaneous())
        FillList();
    QDialog::showEvent(Event);
}

void TLexerLibraryDlg::keyPressEvent(QKeyEvent* Event)
{
    App().DefaultFormKeyDown(this, Event);
    // QDialog acts on Escape and Enter itself, so a key whose handling above has already hidden
    // the dialog must not be handled a second time.
    if (isVisible())
        QDialog::keyPressEvent(Event);
}

// The dialog sees the list's key presses before the list does. Returning true ends the key there,
// so the tree view's own key handling, such as its search by typed letters, does not get it.
bool TLexerLibraryDlg::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == lvLexers && Event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(Event);
        // Keys of the numeric pad carry an extra modifier. Without dropping it, Delete on the pad
        // would fail the comparison with NoModifier, while Shift+Delete is still meant to fail it.
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
        if (key->key() == Qt::Key_K && modifiers == Qt::ControlModifier) {
            QApplication::clipboard()->setText(LexerTableRows());
            return true;
        }
        if (key->key() == Qt::Key_Delete && modifiers == Qt::NoModifier) {
            DeleteKey();
            return true;
        }
    }
    return QDialog::eventFilter(Watched, Event);
}

// ---- rows ----

TSyntAnalyzer* TLexerLibraryDlg::LexerOfRow(int Row) const
{
    // Row may be -1, which is what SelectedRow gives when nothing is selected: topLevelItem then
    // returns null and so does this method. Callers therefore test only the lexer they get.
    const QTreeWidgetItem* item = lvLexers->topLevelItem(Row);
    if (!item || !FLexLib)
        return nullptr;
    // Only a lexer still in the library: a library read from a file frees the lexers the
    // rows were filled with, and the list is filled again from what the rows carried.
    auto* lexer = reinterpret_cast<TSyntAnalyzer*>(item->data(colName, Qt::UserRole).value<quintptr>());
    // The stored number is only compared here. It is handed out as a lexer once the library is
    // known to hold it, and a row left over from an earlier load yields null.
    return FLexLib->IndexOf(lexer) >= 0 ? lexer : nullptr;
}

int TLexerLibraryDlg::SelectedRow() const
{
    const QList<QTreeWidgetItem*> selected = lvLexers->selectedItems();
    return selected.isEmpty() ? -1 : lvLexers->indexOfTopLevelItem(selected.first());
}

TSyntAnalyzer* TLexerLibraryDlg::SelectedLexer() const { return LexerOfRow(SelectedRow()); }

void TLexerLibraryDlg::ShowRow(QTreeWidgetItem* Row, TSyntAnalyzer* Lexer)
{
    // The earlier value is kept and put back instead of plain false, because calls nest. Called
    // under FillList it finds true and leaves true, so the guard lasts for the whole filling;
    // called from LexerProperties it finds false and leaves false.
    const bool filling = std::exchange(FFilling, true);
    Row->setData(colName, Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(Lexer)));
    Row->setText(colName, Lexer->LexerName());
    Row->setText(colExtentions, Lexer->Extentions());
    Row->setText(colStyles, QString::number(Lexer->Formats()->Count()));
    Row->setText(colTokenRules, QString::number(Lexer->TokenRules()->Count()));
    Row->setText(colBlockRules, QString::number(Lexer->BlockRules()->Count()));
    Row->setText(colSubLexers, QString::number(Lexer->SubAnalyzers()->Count()));
    // Rows can be dragged and checked but are no drop targets for Qt's own handling; where a drop
    // may land is decided by CanDropOn.
    Row->setFlags((Row->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsDragEnabled) & ~Qt::ItemIsDropEnabled);
    // The mark is the opposite of Internal: a checked row is a lexer that is not internal.
    // RowChanged turns it round in the same way when it stores the change.
    Row->setCheckState(colName, Lexer->Internal() ? Qt::Unchecked : Qt::Checked);
    FFilling = filling;
}

// The item has no parent yet, so the caller has to hand it to the list, which then owns it.
QTreeWidgetItem* TLexerLibraryDlg::MakeRow(TSyntAnalyzer* Lexer)
{
    auto* row = new QTreeWidgetItem;
    ShowRow(row, Lexer);
    return row;
}

void TLexerLibraryDlg::FillList()
{
    // Read before the rows are cleared, since the selection goes with them. After a load that
    // replaced the lexers LexerOfRow finds no match, so this is null and nothing is selected
    // again.
    QPointer<TSyntAnalyzer> remembered = SelectedLexer();
    FFilling = true;
    lvLexers->setUpdatesEnabled(false);
    lvLexers->clear();
    QList<QTreeWidgetItem*> rows;
    if (FLexLib)
        for (int i = 0; i < FLexLib->AnalyzerCount(); ++i)
            rows << MakeRow(FLexLib->Items(i));
    lvLexers->addTopLevelItems(rows);
    // Looked up by lexer and not by row number, so the selection follows a lexer that was moved.
    // If the library no longer has it, IndexOf gives -1 and topLevelItem null.
    if (remembered && FLexLib)
        if (QTreeWidgetItem* row = lvLexers->topLevelItem(FLexLib->IndexOf(remembered)))
            lvLexers->setCurrentItem(row);
    lvLexers->setUpdatesEnabled(true);
    FFilling = false;
    // Needed even when no row was selected again: which actions are enabled also depends on the
    // library being set and on its number of lexers.
    UpdateActions();
}

// The lexer must already be in the library, otherwise LexerOfRow would give null for the new row
// and the actions on it would do nothing. Its content should be complete too, because the row's
// texts are taken from it here.
void TLexerLibraryDlg::AppendAndSelect(TSyntAnalyzer* Lexer)
{
    QTreeWidgetItem* row = MakeRow(Lexer);
    lvLexers->addTopLevelItem(row);
    lvLexers->setCurrentItem(row);
    lvLexers->scrollToItem(row);
    UpdateActions();
}

void TLexerLibraryDlg::RowChanged(QTreeWidgetItem* Row, int Column)
{
    // The check box sits in the name column, so changes in other columns cannot concern it. The
    // flag keeps out the changes that ShowRow makes itself.
    if (FFilling || Column != colName)
        return;
    TSyntAnalyzer* lexer = LexerOfRow(lvLexers->indexOfTopLevelItem(Row));
    if (!lexer)
        return;
    // A library lexer marks the library modified itself, so the change is saved at exit.
    lexer->SetInternal(Row->checkState(colName) != Qt::Checked);
}

void TLexerLibraryDlg::UpdateActions()
{
    const bool selected = SelectedRow() >= 0;
    for (QAction* a : {acLexerProps, acCopyLexer, acExportLexer, acDeleteLexer})
        a->setEnabled(selected);
    acClear->setEnabled(FLexLib && FLexLib->AnalyzerCount() > 0);
    for (QAction* a : {acOpenLib, acSaveLib, acNewLexer, acImportLexer})
        a->setEnabled(FLexLib);
}

void TLexerLibraryDlg::UpdateCaption()
{
    setWindowTitle(QStringLiteral("Biblioteka Lexer - ") + App().SyntaxManagerFileName());
}

bool TLexerLibraryDlg::DetailsShown() const { return !lvLexers->isColumnHidden(colStyles); }

void TLexerLibraryDlg::ToggleDetails()
{
    const bool show = !DetailsShown();
    for (int column = colStyles; column <= colSubLexers; ++column) {
        lvLexers->setColumnHidden(column, !show);
        // Each showing starts from the fixed width again, whatever width the column was dragged to
        // before.
        if (show)
            lvLexers->setColumnWidth(column, kDetailWidth);
    }
    miShowDetails->setChecked(show);
}

// The row number is kept first because DeleteLexer clears the selection. With five rows and row 2
// deleted, the former row 3 now stands at 2 and is selected, so the key can be pressed repeatedly.
// After the last row was deleted there is no item at that place and nothing is selected. If the
// question is answered with no, the same row simply stays current. With nothing selected nothing
// is deleted, and the first row becomes the current one.
void TLexerLibraryDlg::DeleteKey()
{
    const int row = SelectedRow();
    DeleteLexer();
    if (QTreeWidgetItem* next = lvLexers->topLevelItem(row < 0 ? 0 : row))
        lvLexers->setCurrentItem(next);
    UpdateActions();
}
