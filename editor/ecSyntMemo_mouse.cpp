// The mouse of the editor control: Qt's events become the core's presses, moves and
// releases in client pixels, with the double clicks counted here; gutter menus pop up.
#include "editor/ecSyntMemo.h"
#include "platform/ExceptionReport.h"
#include "platform/MenuItem.h"
#include "platform/MenuItemWidget.h"

#include <QApplication>
#include <QMouseEvent>
#include <QStyleHints>

void TCustomSyntaxMemo::SetUpMouse()
{
    // Moves without a button decide the cursor and the hints.
    viewport()->setMouseTracking(true);
    FClickClock.start();
    FCore->ShowPopupMenu = [this](TMenuItem* Menu, QPoint ScreenPos) {
        auto* menu = new QMenu(this);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        new TMenuItemBinding(Menu, menu);
        menu->popup(ScreenPos);
        FPressShowedMenu = true;
    };
}

qint64 TCustomSyntaxMemo::ClickTicks() const
{
    return FCore->MouseClock ? qint64(FCore->MouseClock()) : FClickClock.elapsed();
}

bool TCustomSyntaxMemo::CountClick(Qt::MouseButton Button, QPoint At)
{
    const qint64 now = ClickTicks();
    const int interval =
        FCore->DoubleClickTime ? FCore->DoubleClickTime() : QGuiApplication::styleHints()->mouseDoubleClickInterval();
    // A double click is two presses of one button, close in time and place; the press
    // after it starts a new count, so a third click is a single click again.
    const bool isDouble = FLastPressValid && !FLastPressWasDouble && Button == FLastPressButton &&
                          now - FLastPressTicks < interval &&
                          (At - FLastPressPos).manhattanLength() <= QApplication::startDragDistance();
    FLastPressValid = true;
    FLastPressTicks = now;
    FLastPressPos = At;
    FLastPressButton = Button;
    FLastPressWasDouble = isDouble;
    return isDouble;
}

void TCustomSyntaxMemo::mousePressEvent(QMouseEvent* Event)
{
    Event->accept();
    FPressShowedMenu = false;
    const QPoint at = Event->position().toPoint();
    const bool isDouble = CountClick(Event->button(), at);
    try {
        FCore->MouseDown(Event->button(), Event->modifiers(), at.x(), at.y(), isDouble);
    } catch (...) {
        ShowCurrentException();
    }
}

void TCustomSyntaxMemo::mouseDoubleClickEvent(QMouseEvent* Event)
{
    // Its press came before it and was counted there.
    Event->accept();
}

void TCustomSyntaxMemo::mouseMoveEvent(QMouseEvent* Event)
{
    Event->accept();
    const QPoint at = Event->position().toPoint();
    try {
        // A release the window never saw (the mouse was let go while another window had
        // it) must not leave a selection growing under a free mouse.
        if (FCore->Dragging() && !Event->buttons().testFlag(Qt::LeftButton))
            FCore->MouseUp(Qt::LeftButton, Event->modifiers(), at.x(), at.y());
        FCore->MouseMove(Event->modifiers(), at.x(), at.y());
    } catch (...) {
        ShowCurrentException();
    }
}

void TCustomSyntaxMemo::mouseReleaseEvent(QMouseEvent* Event)
{
    Event->accept();
    const QPoint at = Event->position().toPoint();
    try {
        FCore->MouseUp(Event->button(), Event->modifiers(), at.x(), at.y());
    } catch (...) {
        ShowCurrentException();
    }
}

void TCustomSyntaxMemo::enterEvent(QEnterEvent* Event)
{
    QAbstractScrollArea::enterEvent(Event);
    FCore->DoMouseEnter();
}

void TCustomSyntaxMemo::leaveEvent(QEvent* Event)
{
    FCore->DoMouseLeave();
    QAbstractScrollArea::leaveEvent(Event);
}
