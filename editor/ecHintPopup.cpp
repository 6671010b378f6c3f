/*
 * Puts the core's hint window on screen in a frameless tool-tip widget that does not ask for the
 * focus. The constructor registers the widget as the hint window's surface, through which it is
 * shown, hidden and asked for metrics and screen area. Painting goes the other way: paintEvent has
 * the same hint window draw its content.
 */
#include "editor/ecHintPopup.h"

#include "editor/ecSyntMemoCore.h"
#include "platform/Font.h"
#include "platform/PainterCanvas.h"

#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QToolTip>

TSyntHintPopup::TSyntHintPopup(QWidget* Parent, QWidget* Viewport, TSyntMemoCore* Core)
    : QWidget(Parent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus), FCore(Core),
      FViewport(Viewport), FMetrics(QToolTip::font(), this)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    TSyntHintWindow* hint = Core->HintWindow();
    hint->Font()->AssignQFont(QToolTip::font());
    hint->SetSurface(this);
    if (FViewport)
        FViewport->installEventFilter(this);
}

TSyntHintPopup::~TSyntHintPopup()
{
    // The core may have gone first, which leaves FCore null; otherwise its hint window must let go
    // of this surface.
    if (FCore)
        FCore->HintWindow()->SetSurface(nullptr);
}

void TSyntHintPopup::ShowAt(const QRect& ScreenRect)
{
    setGeometry(ScreenRect);
    show();
    // A window already shown at the same place gets no repaint from the two calls above, though
    // the hint's content may be new.
    update();
}

void TSyntHintPopup::HideWindow() { hide(); }

QRect TSyntHintPopup::ScreenArea(QPoint ScreenPoint) const
{
    QScreen* screen = QGuiApplication::screenAt(ScreenPoint);
    if (!screen)
        screen = this->screen();
    return screen ? screen->availableGeometry() : QRect();
}

QPoint TSyntHintPopup::CursorPos() const { return QCursor::pos(); }

void TSyntHintPopup::PaintHint(QPainter& Painter, TSyntHintWindow& Hint, const QRect& Rect)
{
    Painter.save();
    Painter.fillRect(Rect, ColorToQColor(Hint.Color()));
    {
        PainterCanvas canvas(Painter);
        Hint.Paint(canvas, Rect.adjusted(1, 1, -1, -1));
    }
    Painter.setPen(Qt::black);
    Painter.setBrush(Qt::NoBrush);
    // A 1-pixel pen reaches one pixel past the given width and height, so a 100 by 20 window
    // passes 99 by 19.
    Painter.drawRect(Rect.adjusted(0, 0, -1, -1));
    Painter.restore();
}

void TSyntHintPopup::paintEvent(QPaintEvent*)
{
    if (!FCore)
        return;
    QPainter painter(this);
    PaintHint(painter, *FCore->HintWindow(), rect());
}

bool TSyntHintPopup::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == FViewport && Event->type() == QEvent::Leave && FCore)
        FCore->ResetHint();
    return false;
}
