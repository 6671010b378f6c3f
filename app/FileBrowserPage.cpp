/*
 * Connects the folder panel to the main window. The constructor registers a factory for the page
 * and a handler for file-list drops; MakePanel later builds the panel and wires its buttons to
 * FolderOptionsClick and its list to ListaPlikowDblClick. Drops end in that same double-click
 * method, but queued through AfterDrop. The panel may not exist yet, or may be gone again, so the
 * methods that use it test fKatalog first.
 */
#include "app/FileBrowserPage.h"

#include "app/FileBrowserPanel.h"
#include "app/Glowny.h"
#include "app/PanelPages.h"
#include "app/ProgramFiles.h"
#include "document/FileListDrops.h"
#include "document/Okno.h"
#include "platform/AppServices.h"
#include "platform/DragSource.h"
#include "platform/ExceptionReport.h"
#include "platform/UserPrompt.h"
#include "workspace/PlaceNames.h"

#include <QAction>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QListView>
#include <QStandardPaths>
#include <QStyle>
#include <QToolBar>

namespace {

QString documentsFolder()
{
    // The system may name no documents folder or one that does not exist; the home folder then
    // takes its place.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

}  // namespace

FileBrowserPage::FileBrowserPage(TfGlowny& Window) : QObject(&Window), FWindow(Window)
{
    setObjectName(QStringLiteral("FileBrowserPage"));
    Window.PanelPageWindows().Register(QStringLiteral("pgKatalog"), [this](QWidget*) { return MakePanel(); });
    // Documents' editors reach the list through this window; the last window made answers.
    QPointer<FileBrowserPage> self(this);
    // The handler is kept outside this object, so it holds a QPointer and does nothing once the
    // page is destroyed.
    RegisterFileListDrop([self] {
        if (self)
            self->AfterDrop([page = self.data()] { page->ListaPlikowDblClick(); });
    });
}

FileBrowserPage::~FileBrowserPage() { RegisterFileListDrop({}); }

FileBrowserPage* FileBrowserPage::Of(const TfGlowny& Window) { return Window.FileBrowser(); }

FileBrowserPanel* FileBrowserPage::MakePanel()
{
    auto* panel = new FileBrowserPanel(&FWindow);
    panel->setObjectName(QStringLiteral("fKatalog"));
    QToolBar* bar = panel->ToolBar();
    // The tag is stored as the action's data and selects the case in FolderOptionsClick. A new
    // button needs a case there and a place in that method's test of known senders.
    auto button = [&](const char* name, const QString& caption, QStyle::StandardPixmap icon, int tag) {
        QAction* a = bar->addAction(FWindow.style()->standardIcon(icon), caption);
        a->setObjectName(QString::fromLatin1(name));
        a->setData(tag);
        connect(a, &QAction::triggered, this, [this, a] { FolderOptionsClick(a); });
        return a;
    };
    btnOtworzFolderNadrzedny =
        button("btnOtworzFolderNadrzedny", QStringLiteral("Folder nadrzędny"), QStyle::SP_FileDialogToParent, 1);
    btnOdswiezFolder = button("btnOdswiezFolder", QStringLiteral("Odśwież"), QStyle::SP_BrowserReload, 2);
    btnUtworzFolder = button("btnUtworzFolder", QStringLiteral("Utwórz folder"), QStyle::SP_FileDialogNewFolder, 3);
    btnFolderAktywnegoDokumentu = button("btnFolderAktywnegoDokumentu",
                                         QStringLiteral("Ustaw folder aktywnego dokumentu"),
                                         QStyle::SP_FileDialogContentsView, 4);
    fKatalog = panel;
    ListaKatalogow = panel->FolderTree();
    ListaPlikow = panel->FileList();
    connect(ListaPlikow, &QAbstractItemView::doubleClicked, this, [this] { ListaPlikowDblClick(); });
    panel->SetFolder(documentsFolder());
    return panel;
}

void FileBrowserPage::FolderOptionsClick(QObject* Sender)
{
    auto* button = qobject_cast<QAction*>(Sender);
    const bool ours = button && (button == btnOtworzFolderNadrzedny || button == btnOdswiezFolder ||
                                 button == btnUtworzFolder || button == btnFolderAktywnegoDokumentu);
    FileBrowserPanel* panel = fKatalog;
    if (!ours || !panel)
        return;
    try {
        switch (button->data().toInt()) {
        case 1:
            // The root stays where it is.
            panel->SetFolder(QFileInfo(panel->Folder()).path());
            // From "/home/user/docs" this goes to "/home/user".
            break;
        case 2:
            panel->Refresh();
            break;
        case 3: {
            QString name;
            // Cancelling and confirming an empty name both end quietly, without the failure
            // message.
            if (!InputQuery(QStringLiteral("Nowy folder"), QStringLiteral("Podaj nazwę:"), name) || name.isEmpty())
                return;
            // One name inside the current folder: "../x" or "a/b" would make folders elsewhere.
            if (!NewNameError(name).isEmpty() || !QDir(panel->Folder()).mkdir(name)) {
                // Reached for a name that NewNameError objects to and for a failed mkdir, which
                // includes a folder that already exists.
                FWindow.MyShowMessage(QStringLiteral("Nie udało się utworzyć folderu."), {}, MB_ICONINFORMATION);
                return;
            }
            panel->Refresh();
            break;
        }
        case 4:
            // With no active document window the cast gives null and the panel keeps its folder.
            if (auto* okno = qobject_cast<TfOkno*>(FWindow.ActiveOkno())) {
                const QString file = okno->fFileName;
                // A new document has no folder yet, a remote one none on this disk.
                if (!file.isEmpty() && !file.startsWith(QLatin1String("ftp://"), Qt::CaseInsensitive))
                    panel->SetFolder(QFileInfo(file).absolutePath());
            }
            break;
        default:
            break;
        }
    } catch (...) {
        ShowCurrentException();
    }
}

void FileBrowserPage::ListaPlikowDblClick()
{
    FileBrowserPanel* panel = fKatalog;
    if (!panel)
        return;
    // The path comes from the list's selection at the moment of the call, for a double click and a
    // drop alike.
    const QString path = panel->SelectedPath();
    if (path.isEmpty())
        return;
    // Folders are settled before the program test, so IsBinaryProgram is asked only about other
    // entries.
    if (QFileInfo(path).isDir()) {
        panel->SetFolder(path);
        return;
    }
    // Starting a program from a list of files is one click away from running what a
    // download left there; the list opens documents only.
    if (IsBinaryProgram(path)) {
        FWindow.ShowStatusMessage(QStringLiteral("Pliki programów nie są uruchamiane z listy plików."));
        return;
    }
    {
        // The lock is released by the destructor of unlock, so also when OtworzPlik throws. The
        // inner block ends before ActivateLastWindow, which therefore runs with this lock already
        // released.
        FWindow.MLockWindowUpdate(true);
        struct Unlock {
            TfGlowny& w;
            ~Unlock() { w.MLockWindowUpdate(false); }
        } unlock{FWindow};
        FWindow.lastOkno = FWindow.OtworzPlik(path, -1, 0);
    }
    FWindow.ActivateLastWindow();
}

bool FileBrowserPage::FormDragOver(QDragEnterEvent* Event)
{
    const DragSource source = DragSourceOf(Event->mimeData());
    if (source != DragSource::FileList && source != DragSource::PlacesList)
        return false;
    // A copy is reported whatever action was proposed, so the source list has no reason to remove
    // the dragged item as after a move.
    Event->setDropAction(Qt::CopyAction);
    Event->accept();
    return true;
}

bool FileBrowserPage::FormDragDrop(QDropEvent* Event)
{
    // Only the origin of the drag is read from the event. The file itself is taken from the list's
    // selection when the queued call runs, not from the dropped data.
    const DragSource source = DragSourceOf(Event->mimeData());
    if (source != DragSource::FileList && source != DragSource::PlacesList)
        return false;
    Event->setDropAction(Qt::CopyAction);
    Event->accept();
    if (source == DragSource::FileList)
        AfterDrop([this] { ListaPlikowDblClick(); });
    else
        AfterDrop([this] { FWindow.MyShowMessage(QStringLiteral("Not supported")); });
    return true;
}

void FileBrowserPage::AfterDrop(std::function<void()> Body)
{
    // Passing this as the context drops the queued call if the page is destroyed first, so bodies
    // may hold a plain pointer to it. Exceptions are caught inside the call because they must not
    // pass through Qt's event loop.
    QMetaObject::invokeMethod(
        this,
        [Body = std::move(Body)] {
            try {
                Body();
            } catch (...) {
                ShowCurrentException();
            }
        },
        Qt::QueuedConnection);
}

// The constructor makes Window the QObject parent, so the window deletes the browser and callers
// leave that to it.
FileBrowserPage* RegisterFileBrowserPage(TfGlowny& Window) { return new FileBrowserPage(Window); }
