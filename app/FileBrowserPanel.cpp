#include "app/FileBrowserPanel.h"

#include "app/FileListView.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QSortFilterProxyModel>
#include <QSplitter>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// The tree shows folders only; the list beside it shows what they hold.
class FoldersOnly : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

protected:
    bool filterAcceptsRow(int Row, const QModelIndex& Parent) const override
    {
        const auto* files = static_cast<const QFileSystemModel*>(sourceModel());
        return files->isDir(files->index(Row, 0, Parent));
    }
};

QString parentOf(const QString& path)
{
    // The root is its own parent.
    return QFileInfo(path).path();
}

}  // namespace

FileBrowserPanel::FileBrowserPanel(QWidget* Parent) : QWidget(Parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    FToolBar = new QToolBar(this);
    FToolBar->setObjectName(QStringLiteral("tbKatalog"));
    FToolBar->setIconSize(QSize(16, 16));
    layout->addWidget(FToolBar);

    auto* split = new QSplitter(Qt::Vertical, this);
    FTree = new QTreeView(split);
    FTree->setObjectName(QStringLiteral("ListaKatalogow"));
    FTree->setHeaderHidden(true);
    FTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FTree->setSelectionMode(QAbstractItemView::SingleSelection);
    FList = new FileListView(split);
    FList->setObjectName(QStringLiteral("ListaPlikow"));
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 2);
    layout->addWidget(split, 1);

    FFolders = new FoldersOnly(this);
    FFolders->setDynamicSortFilter(true);
    // The tree keeps its folders in name order whatever order the disk gave them in.
    FFolders->setSortCaseSensitivity(Qt::CaseInsensitive);
    FFolders->setSortLocaleAware(true);
    FFolders->sort(0, Qt::AscendingOrder);
    Attach(new QFileSystemModel(this));
}

QListView* FileBrowserPanel::FileList() const { return FList; }

QFileSystemModel* FileBrowserPanel::Model() const { return FModel; }

void FileBrowserPanel::Attach(QFileSystemModel* Model)
{
    QPointer<QFileSystemModel> old = FModel;
    FModel = Model;
    // Hidden files stay out of sight as on the desktop; pipes, sockets and devices are listed,
    // so that what the folder holds is what the list shows.
    Model->setFilter(QDir::AllDirs | QDir::Files | QDir::System | QDir::NoDotAndDotDot);
    Model->setReadOnly(true);
    connect(Model, &QFileSystemModel::directoryLoaded, this, &FileBrowserPanel::FolderLoaded);
    FFolders->setSourceModel(Model);
    if (FTree->model() != FFolders) {
        FTree->setModel(FFolders);
        connect(FTree->selectionModel(), &QItemSelectionModel::currentChanged, this,
                &FileBrowserPanel::TreeFolderChosen);
    }
    // Only the names: sizes, kinds and dates have no room in a side panel.
    for (int column = 1; column < FFolders->columnCount(); ++column)
        FTree->hideColumn(column);
    QItemSelectionModel* oldSelection = FList->selectionModel();
    FList->setModel(Model);
    if (oldSelection)
        oldSelection->deleteLater();
    Model->sort(0, Qt::AscendingOrder);
    if (old)
        old->deleteLater();
}

void FileBrowserPanel::SetFolder(const QString& Path)
{
    QString folder = QDir::cleanPath(QFileInfo(Path.isEmpty() ? QDir::homePath() : Path).absoluteFilePath());
    while (!QFileInfo(folder).isDir() && folder != parentOf(folder))
        folder = parentOf(folder);
    FFolder = folder;
    FModel->setRootPath(folder);
    // The tree shows every folder beside the way down, as when the user opened each in turn.
    for (QString up = folder;; up = parentOf(up)) {
        const QModelIndex above = FModel->index(up);
        if (above.isValid() && FModel->canFetchMore(above))
            FModel->fetchMore(above);
        if (up == parentOf(up))
            break;
    }
    const QModelIndex index = FModel->index(folder);
    FList->setRootIndex(index);
    FList->setCurrentIndex(QModelIndex());
    FList->clearSelection();
    FSyncing = true;
    const QModelIndex inTree = FFolders->mapFromSource(index);
    FTree->setCurrentIndex(inTree);
    FTree->scrollTo(inTree);
    FSyncing = false;
}

void FileBrowserPanel::Refresh()
{
    // The model keeps what it read of a folder for as long as it lives; a new one reads again.
    const QString folder = FFolder;
    Attach(new QFileSystemModel(this));
    SetFolder(folder);
}

QString FileBrowserPanel::SelectedPath() const
{
    const QModelIndex current = FList->currentIndex();
    if (!current.isValid() || !FList->selectionModel()->isSelected(current))
        return {};
    return FModel->filePath(current);
}

void FileBrowserPanel::TreeFolderChosen()
{
    if (FSyncing)
        return;
    const QModelIndex current = FFolders->mapToSource(FTree->currentIndex());
    if (current.isValid())
        SetFolder(FModel->filePath(current));
}
