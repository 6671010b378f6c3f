/*
 * Lets a line be dragged within the list but leaves the actual move to the owner. The drag
 * handlers turn away drags from other sources, and dropEvent passes the position to DropAt, which
 * reports the two rows through OnMove. dragMoveEvent and DropAt ask the same AcceptsDropAt, so
 * what the cursor promises is what the drop does.
 */
#include "editing/dialogs/ecConditionListBox.h"

#include <QDragMoveEvent>
#include <QDropEvent>

TConditionListBox::TConditionListBox(QWidget* Parent) : QListWidget(Parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
    setUniformItemSizes(true);
}

bool TConditionListBox::AcceptsDropAt(QPoint Pos) const
{
    const int selected = currentRow();
    if (count() == 0 || selected < 0)
        return false;
    const QModelIndex target = indexAt(Pos);
    return !target.isValid() || target.row() != selected;
}

bool TConditionListBox::DropAt(QPoint Pos)
{
    if (!AcceptsDropAt(Pos))
        return false;
    const QModelIndex target = indexAt(Pos);
    // Without a handler the drop still counts as accepted, but nothing moves.
    if (OnMove)
        OnMove(currentRow(), target.isValid() ? target.row() : -1);
    return true;
}

void TConditionListBox::dragEnterEvent(QDragEnterEvent* Event)
{
    if (Event->source() == this)
        Event->acceptProposedAction();
    else
        Event->ignore();
}

void TConditionListBox::dragMoveEvent(QDragMoveEvent* Event)
{
    // The view draws the drop indicator; whether the drop may happen is ours to say.
    QListWidget::dragMoveEvent(Event);
    if (Event->source() == this && AcceptsDropAt(Event->position().toPoint()))
        Event->acceptProposedAction();
    else
        Event->ignore();
}

void TConditionListBox::dropEvent(QDropEvent* Event)
{
    if (Event->source() != this) {
        Event->ignore();
        return;
    }
    // The dialog moves the condition and refills the list; the view moves nothing itself.
    Event->setDropAction(Qt::IgnoreAction);
    // A drag that ends as a move makes the view delete the dragged row. accept keeps the action
    // set above, while acceptProposedAction would bring the move back.
    Event->accept();
    DropAt(Event->position().toPoint());
    // The base dropEvent, which would end the auto-scrolling, is not called here.
    stopAutoScroll();
}
