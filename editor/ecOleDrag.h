#pragma once
// The data a text drag carries, and the drag loop that carries it. A drag holds the text
// as Unicode ("text/plain"), its shape as one byte under kBlockTypeMime (2 for a column
// block, 3 for a stream selection) and, when asked for, the RTF of the selection under
// kRtfMime; the data is complete when the drag starts, so a drop never needs the source
// editor (nor the clipboard).

#include <QByteArray>
#include <QMimeData>
#include <QString>
#include <functional>
#include <memory>

// The data of a drag; `Rtf` empty leaves the RTF form out.
std::unique_ptr<QMimeData> MakeDragData(const QString& Text, int BlockType, const QByteArray& Rtf = {});

// Whether the data holds text an editor can take (files or pictures alone do not).
bool DataObjectHasText(const QMimeData* Data);
// The text of the data, read as Unicode; "" when it holds no text.
QString GetDataObjectText(const QMimeData* Data);
// The block type the data carries: its byte 2 or 3, else 3 (a stream of text).
int DataObjectBlockType(const QMimeData* Data);

// Runs a drag of `Data`, which may be moved or copied; answers what the drop did
// (Qt::IgnoreAction when nothing took it). The loop returns once the drag ended.
using TDragLoop = std::function<Qt::DropAction(std::unique_ptr<QMimeData> Data)>;
Qt::DropAction RunDragLoop(std::unique_ptr<QMimeData> Data);
// Replaces the system's drag loop (tests drive drops themselves); an empty loop puts the
// system's back. Answers the loop replaced.
TDragLoop SetDragLoop(TDragLoop Loop);
