#pragma once
// The file browser of the folders panel's page "Katalog": a toolbar, the tree of folders and
// the list of the current folder, both views over one file-system model. Choosing a folder
// in the tree lists it; the list follows every change of the current folder back into the tree.

#include <QPointer>
#include <QWidget>

class FileListView;
class QFileSystemModel;
class QListView;
class QSortFilterProxyModel;
class QToolBar;
class QTreeView;

class FileBrowserPanel : public QWidget {
    Q_OBJECT

public:
    explicit FileBrowserPanel(QWidget* Parent = nullptr);

    QToolBar* ToolBar() const { return FToolBar; }
    QTreeView* FolderTree() const { return FTree; }
    QListView* FileList() const;
    QFileSystemModel* Model() const;

    // The folder the list shows, absolute and without a trailing "/" (the root is "/").
    QString Folder() const { return FFolder; }
    // Lists Path. A path that is no folder (any more) lists the nearest folder above it that is.
    void SetFolder(const QString& Path);
    // Reads the current folder, and every folder the tree shows, again from the disk.
    void Refresh();
    // The path of the list's selected item; empty when none is selected.
    QString SelectedPath() const;

Q_SIGNALS:
    // The model has read a folder's entries (the current one among others).
    void FolderLoaded(const QString& Path);

private:
    QToolBar* FToolBar = nullptr;
    QTreeView* FTree = nullptr;
    FileListView* FList = nullptr;
    QPointer<QFileSystemModel> FModel;
    QSortFilterProxyModel* FFolders = nullptr;
    QString FFolder;
    // Set while the tree is moved to the current folder, so the move lists nothing again.
    bool FSyncing = false;

    // Puts a new model under both views.
    void Attach(QFileSystemModel* Model);
    void TreeFolderChosen();
};
