#pragma once
// The main window's file browser on the folders panel's page "Katalog": the page's window,
// its toolbar, the double click on its list, and drags from the program's own lists onto the
// main window and onto documents' editors. One per main window, its child.

#include <QObject>
#include <QPointer>
#include <functional>

class FileBrowserPanel;
class QAction;
class QDragEnterEvent;
class QDropEvent;
class QListView;
class QTreeView;
class TfGlowny;

class FileBrowserPage : public QObject {
    Q_OBJECT

public:
    explicit FileBrowserPage(TfGlowny& Window);
    ~FileBrowserPage() override;

    // The browser of Window; null when it has none.
    static FileBrowserPage* Of(const TfGlowny& Window);

    // Made the first time the page shows; the list starts in the documents folder.
    QPointer<FileBrowserPanel> fKatalog;
    QTreeView* ListaKatalogow = nullptr;
    QListView* ListaPlikow = nullptr;
    // The page's toolbar: "Folder nadrzędny" (tag 1), "Odśwież" (2), "Utwórz folder" (3),
    // "Ustaw folder aktywnego dokumentu" (4).
    QAction* btnOtworzFolderNadrzedny = nullptr;
    QAction* btnOdswiezFolder = nullptr;
    QAction* btnUtworzFolder = nullptr;
    QAction* btnFolderAktywnegoDokumentu = nullptr;

    // A button of that toolbar; other senders do nothing.
    void FolderOptionsClick(QObject* Sender);
    // The list's selected item: a folder is entered, a file opens as a document. A program
    // is never started from here.
    void ListaPlikowDblClick();
    // A drag over the window from the program's own lists: true when it came from one of
    // them (accepted), false for everything else (files from other programs).
    bool FormDragOver(QDragEnterEvent* Event);
    // A drop from those lists: the file list's acts as a double click on it, the places
    // list's is refused with a message. False when the drop came from neither.
    bool FormDragDrop(QDropEvent* Event);

private:
    TfGlowny& FWindow;
    FileBrowserPanel* MakePanel();
    // Runs Body after the drop that asked for it has ended: a question or a message asked
    // inside the drop would keep the drag's source waiting for its answer.
    void AfterDrop(std::function<void()> Body);
};

// Makes Window's browser and registers its page's window; the window keeps the answer.
FileBrowserPage* RegisterFileBrowserPage(TfGlowny& Window);
