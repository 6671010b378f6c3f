#include "app/FileListView.h"

#include "platform/DragSource.h"

#include <QDrag>
#include <QIcon>
#include <QMimeData>

FileListView::FileListView(QWidget* Parent) : QListView(Parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    // Every row has the same height: a folder of a hundred thousand files lays out at once.
    setUniformItemSizes(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
}

void FileListView::startDrag(Qt::DropActions SupportedActions)
{
    Q_UNUSED(SupportedActions);
    const QModelIndexList rows = selectedIndexes();
    if (rows.isEmpty() || !model())
        return;
    QMimeData* data = model()->mimeData(rows);
    if (!data)
        return;
    MarkDragSource(*data, DragSource::FileList);
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    const QIcon icon = rows.first().data(Qt::DecorationRole).value<QIcon>();
    if (!icon.isNull())
        drag->setPixmap(icon.pixmap(32, 32));
    // Only a copy is offered: a file manager the item is dropped on must never move the file away.
    drag->exec(Qt::CopyAction, Qt::CopyAction);
}
