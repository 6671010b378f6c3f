// Drag events of the control. Qt delivers the viewport's drag events to the area; the core
// decides what they do, and a drag without text is left to the parent window.

#include "editor/ecSyntMemo.h"

#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>

namespace {

// An effect of none refuses the drop, so the source keeps its text.
void Answer(QDropEvent* Event, Qt::DropAction Effect)
{
    Event->setDropAction(Effect);
    Event->setAccepted(Effect != Qt::IgnoreAction);
}

}  // namespace

void TCustomSyntaxMemo::SetUpDrop()
{
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
}

void TCustomSyntaxMemo::dragEnterEvent(QDragEnterEvent* Event)
{
    Qt::DropAction effect = Qt::IgnoreAction;
    FDragHandedOn = !FCore->OleDragEnter(Event->mimeData(), Event->modifiers(), Event->position().toPoint(), effect);
    if (FDragHandedOn) {
        // Ignored, the drag goes on to the nearest parent that takes drops.
        Event->ignore();
        return;
    }
    // Entering is accepted even with an effect of none: the moves that follow tell the
    // places apart.
    Event->setDropAction(effect);
    Event->accept();
}

void TCustomSyntaxMemo::dragMoveEvent(QDragMoveEvent* Event)
{
    if (FDragHandedOn) {
        Event->ignore();
        return;
    }
    Answer(Event, FCore->OleDragOver(Event->mimeData(), Event->modifiers(), Event->position().toPoint()));
}

void TCustomSyntaxMemo::dragLeaveEvent(QDragLeaveEvent* Event)
{
    if (!std::exchange(FDragHandedOn, false))
        FCore->OleDragLeave();
    Event->accept();
}

void TCustomSyntaxMemo::dropEvent(QDropEvent* Event)
{
    if (std::exchange(FDragHandedOn, false)) {
        Event->ignore();
        return;
    }
    Answer(Event, FCore->OleDrop(Event->mimeData(), Event->modifiers(), Event->position().toPoint()));
}
