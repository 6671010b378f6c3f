#include "editor/ecOleDrag.h"

#include "engine/ecStrUtils_clipboard.h"

#include <QDrag>

namespace {

const QString kTextMime = QStringLiteral("text/plain");
const QString kUtf8TextMime = QStringLiteral("text/plain;charset=utf-8");

TDragLoop& DragLoop()
{
    static TDragLoop loop;
    return loop;
}

}  // namespace

std::unique_ptr<QMimeData> MakeDragData(const QString& Text, int BlockType, const QByteArray& Rtf)
{
    auto data = std::make_unique<QMimeData>();
    data->setText(Text);
    data->setData(kBlockTypeMime, QByteArray(1, char(BlockType)));
    if (!Rtf.isEmpty())
        data->setData(kRtfMime, Rtf);
    return data;
}

bool DataObjectHasText(const QMimeData* Data)
{
    // QMimeData::hasText also answers true for a list of files, which is no text to insert.
    return Data && (Data->hasFormat(kTextMime) || Data->hasFormat(kUtf8TextMime));
}

QString GetDataObjectText(const QMimeData* Data)
{
    return DataObjectHasText(Data) ? Data->text() : QString();
}

int DataObjectBlockType(const QMimeData* Data)
{
    if (Data && Data->hasFormat(kBlockTypeMime)) {
        const QByteArray type = Data->data(kBlockTypeMime);
        if (!type.isEmpty() && (type[0] == 2 || type[0] == 3))
            return type[0];
    }
    return 3;
}

Qt::DropAction RunDragLoop(std::unique_ptr<QMimeData> Data)
{
    if (const TDragLoop& loop = DragLoop())
        return loop(std::move(Data));
    // The drag belongs to an owner of its own, not to the editor that starts it: that one may
    // be closed before the drop, and the drag must outlive its loop.
    auto* owner = new QObject;
    auto* drag = new QDrag(owner);
    drag->setMimeData(Data.release());
    const Qt::DropAction action = drag->exec(Qt::MoveAction | Qt::CopyAction, Qt::MoveAction);
    owner->deleteLater();
    return action;
}

TDragLoop SetDragLoop(TDragLoop Loop)
{
    return std::exchange(DragLoop(), std::move(Loop));
}
