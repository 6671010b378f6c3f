// What the places tree changes on disk: new folders, renames, moves to the trash, and the
// project's main file.

#include "workspace/mLumListView.h"

#include "platform/AppServices.h"
#include "platform/EscapeMarkup.h"
#include "platform/MessageForms.h"
#include "platform/ExceptionReport.h"
#include "platform/UserPrompt.h"
#include "workspace/PlaceNames.h"
#include "workspace/ProjectFile.h"
#include "workspace/RenameNoReplace.h"
#include "workspace/TrashFile.h"
#include "workspace/WorkspaceHost.h"

#include "storage/database/LumConfig.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QTimer>

#include <cerrno>
#include <sys/stat.h>

namespace {

// The folder a file or folder path lies in, ending with "/".
QString folderOf(const QString& path)
{
    // The ending slash goes first, or a folder would be its own parent: "/a/b/" becomes "/a/b" and
    // gives "/a/", as "/a/x.txt" does. For "/" the result is empty.
    QString p = path;
    if (p.endsWith(u'/'))
        p.chop(1);
    return p.left(p.lastIndexOf(u'/') + 1);
}

// A place has depth 0, an entry directly in it 1. The item must not be null.
int depthOf(QTreeWidgetItem* item)
{
    int depth = 0;
    for (QTreeWidgetItem* p = item->parent(); p; p = p->parent())
        ++depth;
    return depth;
}

// A link counts as there even when what it points to is gone.
bool onDisk(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

}  // namespace

// The tag is read only from actions of this menu, so a foreign action that carries the number 1 as
// its data deletes nothing; it gets -1 and falls to the default. Errors such as the EInOutError of
// CreateFolder are shown here, since an exception must not pass out of a slot into Qt's event
// loop.
void TfLumListView::PopupItemClick(QObject* Sender)
{
    auto* item = qobject_cast<QAction*>(Sender);
    const int tag = item && popupMenu->actions().contains(item) ? item->data().toInt() : -1;
    try {
        switch (tag) {
        case 0:
            AddPlaceDialog();
            break;
        case 1:
            DeleteSelected();
            break;
        case 2:
            RefreshSelected();
            break;
        case 3:
            RefreshAll();
            break;
        case 4:
            CreateFolder();
            break;
        case 5:
            OpenFiles();
            break;
        case 6:
            SetMainFile();
            break;
        default:
            break;
        }
    } catch (...) {
        ShowCurrentException();
    }
}

// With "/a/x.txt" selected the name "new" makes "/a/new"; with "/a/b/" selected it makes
// "/a/b/new". A cancelled prompt, an empty name or a place without a path ends it quietly, and a
// name NewNameError objects to is reported and nothing is made.
void TfLumListView::CreateFolder(const QString& S)
{
    QTreeWidgetItem* current = Lista->currentItem();
    TLumListNode* node = NodeOf(current && current->isSelected() ? current : Lista->selectedItems().value(0));
    if (!node)
        return;
    QString name = S;
    if (name.isEmpty() && !InputQuery(QStringLiteral("Tworzenie katalogu"), QStringLiteral("Nazwa"), name))
        return;
    if (name.isEmpty())
        return;
    if (const QString why = NewNameError(name); !why.isEmpty()) {
        ShowMarkupError(QStringLiteral("Nie można utworzyć katalogu <b>") + EscapeMarkup(name) +
                        QStringLiteral("</b>. ") + why);
        return;
    }
    TLumListNode* folder = node->StateIndex == 1 ? NodeOf(node->parent()) : node;
    const QString base = node->StateIndex == 1 ? folderOf(node->Item.fP) : node->Item.fP;
    if (base.isEmpty())
        return;
    const QString path = base + name;
    // mkdir makes one level only and fails when the name is already taken, so an existing folder
    // is reported, not reused. The process's umask narrows the 0777.
    if (::mkdir(QFile::encodeName(path).constData(), 0777) != 0)
        throw EInOutError(QStringLiteral("Nie można utworzyć katalogu ") + path + QStringLiteral(": ") +
                          qt_error_string(errno));
    // The refresh replaces the folder's children, so a selected file's node is gone after this and
    // must not be used.
    if (folder)
        RefreshNode(folder);
}

// All selected nodes must lie at one depth. Then none is an ancestor of another, and deleting one
// cannot take a second along with it. At depth 0 only the list changes and the disk is left alone;
// below that the entries go to the trash.
void TfLumListView::DeleteSelected()
{
    const QList<TLumListNode*> nodes = SelectedNodes();
    if (nodes.isEmpty())
        return;
    const int level = depthOf(nodes.first());
    for (TLumListNode* node : nodes)
        if (depthOf(node) != level) {
            App().ShowMessageError(QStringLiteral("Nie można usuwać elementów z kilku poziomów jednocześnie!"));
            return;
        }
    if (level == 0) {
        if (App().MyMessageBox(QStringLiteral("Czy na pewno chcesz usunąć wybrane miejsca z listy?"),
                               QStringLiteral("Uwaga!"), MB_YESNOCANCEL, QStringLiteral("Usuwanie miejsc z listy"),
                               true, false) == mrYes)
            qDeleteAll(nodes);
        return;
    }
    QString text;
    QString heading;
    if (nodes.size() == 1 && nodes.first()->StateIndex == 1) {
        // The caption is escaped because the message is markup and a file name may hold characters
        // such as "<".
        text = QStringLiteral("Czy na pewno chcesz usunąć plik <b>") + EscapeMarkup(nodes.first()->text(0)) +
               QStringLiteral("</b> z dysku?");
        heading = QStringLiteral("Usuwanie pliku");
    } else if (nodes.size() == 1) {
        text = QStringLiteral("Czy na pewno chcesz usunąć katalog <b>") + EscapeMarkup(nodes.first()->text(0)) +
               QStringLiteral("</b> z dysku?");
        heading = QStringLiteral("Usuwanie katalogu");
    } else {
        text = QStringLiteral("Czy na pewno chcesz usunąć wybrane pliki lub katalogi z dysku?");
        heading = QStringLiteral("Usuwanie plików i katalogów");
    }
    if (App().MyMessageBox(text, QStringLiteral("Uwaga!"), MB_YESNO, heading, true, false) != mrYes)
        return;
    // Persistent indexes follow their rows as earlier targets are removed and turn invalid if a
    // node goes meanwhile, so the loop can skip it.
    QList<QPersistentModelIndex> targets;
    for (TLumListNode* node : nodes)
        targets << QPersistentModelIndex(Lista->indexFromItem(node));
    for (const QPersistentModelIndex& at : targets) {
        TLumListNode* node = at.isValid() ? NodeOf(Lista->itemFromIndex(at)) : nullptr;
        if (!node)
            continue;
        QString path = node->Item.fP;
        // With an ending slash the system would follow a link to a folder; without it the link
        // itself is moved. The length check keeps "/" from becoming empty.
        if (path.size() > 1 && path.endsWith(u'/'))
            path.chop(1);
        // An entry already gone from the disk needs no move; only its node is removed.
        if (onDisk(path)) {
            // Only ever to the trash: a file that cannot go there stays, and so does its node.
            QString error;
            if (!MoveToTrash(path, error)) {
                ShowMarkupError(QStringLiteral("Nie udało się przenieść <b>") + EscapeMarkup(node->text(0)) +
                                QStringLiteral("</b> do kosza: ") + EscapeMarkup(error));
                // The first failure ends the run: entries before it are already in the trash,
                // those after it stay on disk and in the tree.
                return;
            }
        }
        delete node;
    }
}

// The signal comes for colours, icons and tooltips too, so only a text that differs from the
// stored Caption counts as an edit.
void TfLumListView::ListaItemChanged(QTreeWidgetItem* Item, int Column)
{
    TLumListNode* node = NodeOf(Item);
    if (FQuiet != 0 || Column != 0 || !node || node->text(0) == node->Caption)
        return;
    ListaEdited(node, node->text(0));
}

// Renaming a place changes only its caption, never the folder. For anything deeper the disk is
// changed first and the node after it, so a refused rename leaves Item.fP as it was and puts the
// old caption back. Folder "/a/b/" renamed to "c" moves "/a/b" to "/a/c" and then holds "/a/c/".
void TfLumListView::ListaEdited(TLumListNode* Node, const QString& S)
{
    if (!Node->parent()) {
        Node->Caption = S;
        return;
    }
    const QString before = Node->Caption;
    // The reason is put into the message as markup, so plain text such as the error of
    // RenameNoReplace must be escaped by the caller.
    auto refuse = [&](const QString& why) {
        SetCaption(Node, before);
        ShowMarkupError(QStringLiteral("Nie można zmienić nazwy <b>") + EscapeMarkup(before) +
                        QStringLiteral("</b> na <b>") + EscapeMarkup(S) + QStringLiteral("</b>. ") + why);
    };
    if (const QString why = NewNameError(S); !why.isEmpty())
        return refuse(why);
    const bool file = Node->StateIndex == 1;
    QString from = Node->Item.fP;
    if (!file)
        from.chop(1);
    const QString to = folderOf(Node->Item.fP) + S;
    // For a file its folder is listed again. For a folder it is the folder itself, because its
    // children still hold paths under the old name.
    QTreeWidgetItem* marked = file ? Node->parent() : Node;
    // When the entry is no longer on disk nothing is renamed and the path stays; the coming
    // refresh then drops the node.
    if (file ? onDisk(from) : QFileInfo(from).isDir()) {
        QString error;
        if (!RenameNoReplace(from, to, error))
            return refuse(EscapeMarkup(error));
        Node->Item.fP = file ? to : to + u'/';
    }
    Node->Caption = S;
    // The listing sorts the node into its new place once the edit has ended.
    FAutoRefreshItem = QPersistentModelIndex(Lista->indexFromItem(marked));
    // Refreshing at once would delete this very node while Qt is still inside its change signal,
    // so the work waits for the timer.
    TimerAutoRefresh->start();
}

// Does nothing without a project or with a folder chosen. The file's full path is stored in two
// places, the project's configuration and its HomeFile value, which have to agree.
void TfLumListView::SetMainFile()
{
    TProjectFile* project = Workspace().ProjektFile();
    QTreeWidgetItem* current = Lista->currentItem();
    TLumListNode* node = NodeOf(current && current->isSelected() ? current : Lista->selectedItems().value(0));
    if (!project || !node || node->StateIndex != 1)
        return;
    project->Config().setValue1(node->Item.fP);
    project->SetValue(ProjectKey::HomeFile, node->Item.fP);
}
