/*
 * Claims drags from the file list on an editor core and runs, at the drop, the handler registered
 * at that moment, so registration may come before or after the editors are connected.
 */
#include "document/FileListDrops.h"

#include "editor/ecSyntMemoCore.h"
#include "platform/DragSource.h"

namespace {

std::function<void()>& dropHandler()
{
    // Built on the first call, so registering early in the program's start finds it ready.
    static std::function<void()> handler;
    return handler;
}

}  // namespace

void RegisterFileListDrop(std::function<void()> Handler) { dropHandler() = std::move(Handler); }

void ConnectFileListDrops(TSyntMemoCore& Core)
{
    // The list's paths are no text to insert: the caret stays where it is while they pass over.
    auto accept = [](TSyntMemoCore*, const QMimeData* data, Qt::KeyboardModifiers, QPoint, Qt::DropAction& effect,
                     bool& handled) {
        if (DragSourceOf(data) != DragSource::FileList)
            return;
        effect = Qt::CopyAction;
        handled = true;
    };
    Core.OnOleDragEnter = accept;
    Core.OnOleDragOver = accept;
    Core.OnOleDrop = [](TSyntMemoCore*, const QMimeData* data, Qt::KeyboardModifiers, QPoint, Qt::DropAction& effect,
                        bool& handled) {
        if (DragSourceOf(data) != DragSource::FileList)
            return;
        effect = Qt::CopyAction;
        handled = true;
        // A copy is called, so a handler that registers another one does not destroy itself while
        // it runs.
        if (const std::function<void()> handler = dropHandler())
            handler();
    };
}
