#pragma once
// A tree of "places": folders the user chose and named, each listing its sub-folders and
// files lazily, folders first. From it files are opened in the editor and files and folders
// are created, renamed and moved to the trash; places are added and removed. The main window
// shows one as its places panel (fListType empty) and one as the project tree (fListType
// "project", where a file can be made the project's main file).
//
// The places are kept as rows of tx_lists (idn 100) of a settings file: SaveData writes them,
// LoadData reads them back. A place whose folder is missing for now (an unmounted disk) is
// kept, shown greyed as unavailable, until the user removes it.
//
// Nothing is ever deleted for good: files and folders go to the desktop's trash, and a move
// there that fails leaves the node in the tree and says why.

#include "platform/Exception.h"
#include "workspace/FileIconCache.h"

#include <QPersistentModelIndex>
#include <QString>
#include <QTreeWidget>
#include <QTreeWidgetItem>
#include <QWidget>

class QAction;
class QMenu;
class QTimer;
class TLumConfig;

// The system's refusal of a change on disk, with its reason.
TALDRIX_DECLARE_EXCEPTION(EInOutError, Exception)

// The data every node of the tree holds: the full path of its file or folder (a folder's
// ending with "/").
struct TItem {
    QString fP;
};

// A node: its caption, its TItem, and its kind (0 a place or folder, 1 a file).
class TLumListNode : public QTreeWidgetItem {
public:
    static constexpr int Type = QTreeWidgetItem::UserType + 127;
    TLumListNode(const QString& Caption, const QString& Path, int StateIndex);

    TItem Item;
    int StateIndex;  // 0 a place or folder, 1 a file
    // A place whose folder cannot be listed now; it is shown greyed and kept.
    bool Unavailable = false;
    // The caption the node had before the user's edit, to tell an edit from other changes.
    QString Caption;
};

// The tree itself, giving the frame the model positions of its nodes.
class TLumListTree : public QTreeWidget {
    Q_OBJECT
public:
    using QTreeWidget::QTreeWidget;
    using QTreeWidget::indexFromItem;
    using QTreeWidget::itemFromIndex;
};

class TfLumListView : public QWidget {
    Q_OBJECT
public:
    explicit TfLumListView(QWidget* Owner = nullptr);
    ~TfLumListView() override;

    TLumListTree* Lista = nullptr;
    QMenu* popupMenu = nullptr;
    QAction* mnOtworzPlik = nullptr;
    QAction* mnUsun = nullptr;
    QAction* mnDodajKatalog = nullptr;
    QAction* mnOdswiez = nullptr;
    QAction* mnOdswiezWszystko = nullptr;
    QAction* mnDodajMiejsce = nullptr;
    QAction* mnUstawJakoPlikGlowny = nullptr;
    // Refreshes the node renamed last, a moment after the rename.
    QTimer* TimerAutoRefresh = nullptr;
    // Empty for the places panel, "project" for the project tree.
    QString fListType;

    // Adds a place for folder P captioned C (the folder's name when empty), or gives the
    // place of that folder the caption C. With Rcursive the whole folder tree is listed at
    // once, links to folders left closed.
    void AddPlace(const QString& C, const QString& P, bool Rcursive);
    // Asks for a folder and adds it as a place.
    void AddPlaceDialog();
    // Creates the folder S (asked for when empty) beside the selected file or in the selected
    // folder. Raises EInOutError when the system refuses.
    void CreateFolder(const QString& S = {});
    // Lists the folder of E (or of its nearest folder above) again from the disk.
    void RefreshNode(QTreeWidgetItem* E);
    void RefreshSelected();
    void RefreshAll();
    void DeleteSelected();
    void OpenFiles();
    // Reads and writes the places of store a; nothing for a null store or one without a file.
    void LoadData(TLumConfig* a);
    // Writes in one transaction: a failure leaves the stored places as they were. Raises the
    // engine's error.
    void SaveData(TLumConfig* a);

    // The context menu's items by their tags (a sender that is no item of it does nothing),
    // and what shows before the menu opens.
    void PopupItemClick(QObject* Sender);
    void popupMenuPopup();
    void TimerAutoRefreshTimer();

    // The node the timer refreshes next; null when none (or when it was deleted meanwhile).
    QTreeWidgetItem* AutoRefreshItem() const;
    static TLumListNode* NodeOf(QTreeWidgetItem* Item);

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void FillNode(QTreeWidgetItem* N, const QString& P, bool Recursive);
    void AddExpandMarker(QTreeWidgetItem* N, const QString& P);
    TLumListNode* AddChild(QTreeWidgetItem* N, const QString& Caption, const QString& Path, bool Folder);
    void SetAvailable(TLumListNode* Node, bool Available);
    void ListaExpanding(QTreeWidgetItem* Item);
    void ListaItemChanged(QTreeWidgetItem* Item, int Column);
    void ListaEdited(TLumListNode* Node, const QString& S);
    void SetMainFile();
    void ShowPopup(const QPoint& At);
    QList<TLumListNode*> SelectedNodes() const;
    // A node's own caption change, not the user's edit.
    void SetCaption(TLumListNode* Node, const QString& Caption);

    FileIconCache FIcons;
    QPersistentModelIndex FAutoRefreshItem;
    int FQuiet = 0;  // caption changes of the frame's own, not edits
};
