/*
 * Keeps a tree of chosen folders in step with the disk, as a rule listing a folder only when it is
 * opened. AddPlace adds a top node with one child as an expand marker; opening a node runs through
 * ListaExpanding to RefreshNode, which drops the children and lists the folder anew with FillNode.
 * Menu clicks and keys both end in PopupItemClick. While the shared counter FQuiet is above zero,
 * change and expand signals are not taken for the user's doing. A refresh deletes nodes, so loops
 * over several refreshes hold persistent indexes, not pointers.
 */
#include "workspace/mLumListView.h"

#include "engine/ecSupport.h"
#include "platform/FolderPrompt.h"
#include "workspace/FolderListing.h"
#include "workspace/PlaceNames.h"
#include "workspace/WorkspaceHost.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPalette>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The wait cursor for as long as a listing runs, also when it raises.
struct WaitCursor {
    WaitCursor() { BeginWaitCursor(); }
    ~WaitCursor() { EndWaitCursor(); }
};

}  // namespace

// The Type passed to the base is what NodeOf checks before its cast. Text and Caption start equal,
// so a new node does not look like one the user has edited.
TLumListNode::TLumListNode(const QString& Caption, const QString& Path, int StateIndex)
    : QTreeWidgetItem(Type), StateIndex(StateIndex), Caption(Caption)
{
    Item.fP = Path;
    setText(0, Caption);
    setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable);
}

// Null and items of another type give null, so a climb through parent() ends by itself above a
// top-level node.
TLumListNode* TfLumListView::NodeOf(QTreeWidgetItem* Item)
{
    return Item && Item->type() == TLumListNode::Type ? static_cast<TLumListNode*>(Item) : nullptr;
}

TfLumListView::TfLumListView(QWidget* Owner) : QWidget(Owner)
{
    setObjectName(QStringLiteral("TfLumListView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Lista = new TLumListTree(this);
    Lista->setObjectName(QStringLiteral("Lista"));
    Lista->setHeaderHidden(true);
    Lista->setColumnCount(1);
    Lista->setSelectionMode(QAbstractItemView::ExtendedSelection);
    Lista->setSelectionBehavior(QAbstractItemView::SelectRows);
    Lista->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    Lista->setAnimated(false);
    Lista->setContextMenuPolicy(Qt::CustomContextMenu);
    // The selection stays as visible while the focus is in a document.
    QPalette palette = Lista->palette();
    for (QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
        palette.setColor(QPalette::Inactive, role, palette.color(QPalette::Active, role));
    Lista->setPalette(palette);
    layout->addWidget(Lista);

    popupMenu = new QMenu(this);
    popupMenu->setObjectName(QStringLiteral("popupMenu"));
    // The tag stored as the action's data is the number PopupItemClick switches on, so a tag
    // changed here must change there too.
    auto item = [this](const char* name, const QString& caption, const QKeySequence& key, int tag) {
        QAction* a = popupMenu->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        a->setShortcut(key);
        a->setData(tag);
        connect(a, &QAction::triggered, this, [this, a] { PopupItemClick(a); });
        return a;
    };
    mnOtworzPlik = item("mnOtworzPlik", QStringLiteral("Otwórz plik"), QKeySequence(Qt::CTRL | Qt::Key_O), 5);
    popupMenu->addSeparator();
    mnUsun = item("mnUsun", QStringLiteral("Usuń"), QKeySequence(Qt::Key_Delete), 1);
    mnDodajKatalog = item("mnDodajKatalog", QStringLiteral("Utwóz katalog"), QKeySequence(Qt::SHIFT | Qt::Key_Insert), 4);
    popupMenu->addSeparator();
    mnOdswiez = item("mnOdswiez", QStringLiteral("Odśwież"), QKeySequence(Qt::CTRL | Qt::Key_R), 2);
    mnOdswiezWszystko = item("mnOdswiezWszystko", QStringLiteral("Odśwież wszystko"), QKeySequence(), 3);
    popupMenu->addSeparator();
    mnDodajMiejsce = item("mnDodajMiejsce", QStringLiteral("Dodaj nowe miejsce"), QKeySequence(Qt::Key_Insert), 0);
    popupMenu->addSeparator();
    mnUstawJakoPlikGlowny = item("mnUstawJakoPlikGlowny", QStringLiteral("Ustaw jako plik główny"), QKeySequence(), 6);
    connect(popupMenu, &QMenu::aboutToShow, this, &TfLumListView::popupMenuPopup);
    // Hidden items take no keys: what the keys reach follows the selection.
    connect(Lista, &QTreeWidget::itemSelectionChanged, this, &TfLumListView::popupMenuPopup);
    Lista->installEventFilter(this);
    // Nothing is selected yet, so this hides the items that need a node. It has to come after all
    // the actions are made, because it sets their visibility.
    popupMenuPopup();

    TimerAutoRefresh = new QTimer(this);
    TimerAutoRefresh->setObjectName(QStringLiteral("TimerAutoRefresh"));
    TimerAutoRefresh->setInterval(10);
    connect(TimerAutoRefresh, &QTimer::timeout, this, &TfLumListView::TimerAutoRefreshTimer);

    // The double click opens every selected file, not just the one under the mouse. On a folder it
    // does nothing here and leaves the tree's own expanding to work.
    connect(Lista, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        if (TLumListNode* node = NodeOf(item); node && node->StateIndex == 1)
            OpenFiles();
    });
    connect(Lista, &QTreeWidget::itemExpanded, this, &TfLumListView::ListaExpanding);
    connect(Lista, &QTreeWidget::itemChanged, this, &TfLumListView::ListaItemChanged);
    connect(Lista, &QWidget::customContextMenuRequested, this, &TfLumListView::ShowPopup);
}

TfLumListView::~TfLumListView()
{
    // Nodes going with the tree are no edits.
    ++FQuiet;
}

// Qt sends a ShortcutOverride before the key press. Accepting it keeps a window shortcut from
// taking the key, which then arrives as a KeyPress and triggers the action. Ctrl+R thus passes
// here twice and refreshes once. With a folder selected the open item is hidden, so Ctrl+O is left
// to the window.
bool TfLumListView::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched != Lista || (Event->type() != QEvent::ShortcutOverride && Event->type() != QEvent::KeyPress))
        return QWidget::eventFilter(Watched, Event);
    // The menu's keys belong to the tree while it has the focus, before the window's own.
    const QKeySequence key(static_cast<QKeyEvent*>(Event)->keyCombination());
    for (QAction* a : popupMenu->actions()) {
        if (a->isSeparator() || !a->isVisible() || !a->isEnabled() || a->shortcut().isEmpty() || a->shortcut() != key)
            continue;
        Event->accept();
        if (Event->type() == QEvent::KeyPress)
            a->trigger();
        return true;
    }
    return QWidget::eventFilter(Watched, Event);
}

// Text and Caption change together, so ListaItemChanged finds no difference later either and
// starts no rename on disk.
void TfLumListView::SetCaption(TLumListNode* Node, const QString& Caption)
{
    ++FQuiet;
    Node->Caption = Caption;
    Node->setText(0, Caption);
    --FQuiet;
}

// Colour and tooltip changes also emit itemChanged, hence the quiet counter. The empty brush and
// empty tooltip take the greyed look back when the folder can be listed again.
void TfLumListView::SetAvailable(TLumListNode* Node, bool Available)
{
    ++FQuiet;
    Node->Unavailable = !Available;
    Node->setForeground(0, Available ? QBrush() : palette().brush(QPalette::Disabled, QPalette::Text));
    Node->setToolTip(0, Available ? QString() : Node->Item.fP + QStringLiteral(" — folder niedostępny"));
    --FQuiet;
}

// The path in the form PlaceFolderPath gives identifies a place, so a second call for the same
// folder only changes the caption and lists nothing. Two stored rows with one path therefore load
// as one place with the later row's caption. A place with an empty path is added but never listed.
void TfLumListView::AddPlace(const QString& C, const QString& P, bool Rcursive)
{
    const QString path = PlaceFolderPath(P);
    const QString caption = C.isEmpty() && !path.isEmpty() ? PlaceFolderName(path) : C;
    for (int i = 0; i < Lista->topLevelItemCount(); ++i) {
        TLumListNode* place = NodeOf(Lista->topLevelItem(i));
        if (place && place->Item.fP == path) {
            SetCaption(place, caption);
            return;
        }
    }
    ++FQuiet;
    auto* place = new TLumListNode(caption, path, 0);
    place->setIcon(0, FIcons.Folder());
    Lista->addTopLevelItem(place);
    --FQuiet;
    if (path.isEmpty())
        return;
    WaitCursor wait;
    if (!CanListFolder(path)) {
        SetAvailable(place, false);
        return;
    }
    if (Rcursive)
        FillNode(place, path, true);
    else
        AddExpandMarker(place, path);
}

void TfLumListView::AddPlaceDialog()
{
    const std::optional<QString> folder = ChooseFolder(QStringLiteral("Dodaj nowe miejsce"), QDir::homePath());
    if (folder && !folder->isEmpty())
        AddPlace(QString(), *folder, false);
}

// The new node belongs to N from here on. Callers raise FQuiet around this call.
TLumListNode* TfLumListView::AddChild(QTreeWidgetItem* N, const QString& Caption, const QString& Path, bool Folder)
{
    auto* node = new TLumListNode(Caption, Path, Folder ? 0 : 1);
    node->setIcon(0, Folder ? FIcons.Folder() : FIcons.File(Caption));
    N->addChild(node);
    return node;
}

// Entries are appended to what N already holds, so a node must be emptied first, as RefreshNode
// does. FQuiet is a counter because of the recursion: an inner call takes it from 2 back to 1, and
// the outer listing stays quiet.
void TfLumListView::FillNode(QTreeWidgetItem* N, const QString& P, bool Recursive)
{
    ++FQuiet;
    for (const FolderEntry& e : ListFolder(P)) {
        TLumListNode* child = AddChild(N, e.name, e.path, e.isFolder);
        if (!e.isFolder)
            continue;
        // A link may lead to a folder above: it is listed when the user opens it.
        if (Recursive && !e.isLink)
            FillNode(child, e.path, true);
        else
            AddExpandMarker(child, e.path);
    }
    --FQuiet;
}

// One real entry is enough for the tree to offer expanding: a folder of 500 files costs one child
// until it is opened, when RefreshNode replaces that child with the full list. An empty folder
// gets no child and so no arrow.
void TfLumListView::AddExpandMarker(QTreeWidgetItem* N, const QString& P)
{
    if (const std::optional<FolderEntry> first = FirstFolderEntry(P)) {
        ++FQuiet;
        AddChild(N, first->name, first->path, first->isFolder);
        --FQuiet;
    }
}

// RefreshNode expands the node again itself, which emits the same signal; without the check it
// would list the folder over and over.
void TfLumListView::ListaExpanding(QTreeWidgetItem* Item)
{
    if (FQuiet == 0)
        RefreshNode(Item);
}

// For a file the climb ends at its folder: for /a/b/x.txt the node of /a/b/ is listed. E itself
// may be deleted on the way, as a child being replaced or as a folder that is gone, so callers
// must not use it afterwards. Sub-folders come back closed, each with its marker at most.
void TfLumListView::RefreshNode(QTreeWidgetItem* E)
{
    TLumListNode* node = NodeOf(E);
    while (node && node->StateIndex != 0)
        node = NodeOf(node->parent());
    if (!node || node->Item.fP.isEmpty())
        return;
    const QString path = node->Item.fP;
    const bool place = node->parent() == nullptr;
    WaitCursor wait;
    ++FQuiet;
    // Read before the children go, because it decides at the end whether the node is opened again.
    const bool expanded = node->isExpanded();
    qDeleteAll(node->takeChildren());
    --FQuiet;
    if (!QFileInfo(path).isDir()) {
        // A place stays, greyed, for a disk that comes back; a folder inside one is gone.
        if (place)
            SetAvailable(node, false);
        else
            delete node;
        return;
    }
    // This also takes the grey off a place whose folder has come back.
    if (place)
        SetAvailable(node, CanListFolder(path));
    FillNode(node, path, false);
    if (expanded) {
        ++FQuiet;
        node->setExpanded(true);
        --FQuiet;
    }
}

void TfLumListView::RefreshSelected()
{
    QList<QPersistentModelIndex> folders;
    for (TLumListNode* node : SelectedNodes())
        if (node->StateIndex == 0)
            folders << QPersistentModelIndex(Lista->indexFromItem(node));
    // A refresh may delete nodes selected after it (a folder gone with its parent).
    for (const QPersistentModelIndex& at : folders)
        if (at.isValid())
            RefreshNode(Lista->itemFromIndex(at));
}

// Places are never deleted by RefreshNode, so the list keeps its rows and order; one whose folder
// is missing is tried again.
void TfLumListView::RefreshAll()
{
    QList<QPersistentModelIndex> places;
    for (int i = 0; i < Lista->topLevelItemCount(); ++i)
        places << QPersistentModelIndex(Lista->indexFromItem(Lista->topLevelItem(i)));
    for (const QPersistentModelIndex& at : places)
        if (at.isValid())
            RefreshNode(Lista->itemFromIndex(at));
}

QList<TLumListNode*> TfLumListView::SelectedNodes() const
{
    QList<TLumListNode*> nodes;
    for (QTreeWidgetItem* item : Lista->selectedItems())
        if (TLumListNode* node = NodeOf(item))
            nodes << node;
    return nodes;
}

// Paths are gathered before the first file is opened, so the loop does not depend on the tree.
// Selected folders are passed over.
void TfLumListView::OpenFiles()
{
    QList<QString> files;
    for (TLumListNode* node : SelectedNodes())
        if (node->StateIndex == 1)
            files << node->Item.fP;
    WorkspaceHost& host = Workspace();
    struct Lock {
        WorkspaceHost& host;
        explicit Lock(WorkspaceHost& h) : host(h) { host.MLockWindowUpdate(true); }
        ~Lock() { host.MLockWindowUpdate(false); }
    };
    {
        // The inner block ends the lock before the last window is activated, and also when opening
        // a file raises.
        Lock lock(host);
        for (const QString& file : files)
            host.SetLastOkno(host.OtworzPlik(file, -1, 0));
    }
    host.ActivateLastWindow();
}

// The current item counts only while it is selected, since a Ctrl click can leave it current but
// unselected; otherwise the first selected one is taken. CreateFolder and SetMainFile choose their
// node by the same rule, so the items shown fit the node acted on.
void TfLumListView::popupMenuPopup()
{
    QTreeWidgetItem* current = Lista->currentItem();
    TLumListNode* node = NodeOf(current && current->isSelected() ? current : Lista->selectedItems().value(0));
    const bool file = node && node->StateIndex == 1;
    mnOtworzPlik->setVisible(file);
    mnUsun->setVisible(node != nullptr);
    mnDodajKatalog->setVisible(node != nullptr);
    mnOdswiez->setVisible(node != nullptr);
    mnUstawJakoPlikGlowny->setVisible(file && fListType == QLatin1String("project"));
}

// A click on a node already selected keeps a multiple selection whole, so the menu can act on all
// of it.
void TfLumListView::ShowPopup(const QPoint& At)
{
    // A right click selects the node under it, as a left one would.
    if (QTreeWidgetItem* item = Lista->itemAt(At); item && !item->isSelected())
        Lista->setCurrentItem(item);
    popupMenu->popup(Lista->viewport()->mapToGlobal(At));
}

// Stopping first makes the repeating timer fire once per start. The item is fetched before the
// index is cleared, and the index is cleared before the refresh can delete nodes.
void TfLumListView::TimerAutoRefreshTimer()
{
    TimerAutoRefresh->stop();
    QTreeWidgetItem* item = AutoRefreshItem();
    FAutoRefreshItem = QPersistentModelIndex();
    if (item)
        RefreshNode(item);
}

// A persistent index turns invalid when its row is removed, so a node deleted while the timer ran
// gives null, not a dangling pointer.
QTreeWidgetItem* TfLumListView::AutoRefreshItem() const
{
    return FAutoRefreshItem.isValid() ? Lista->itemFromIndex(FAutoRefreshItem) : nullptr;
}
