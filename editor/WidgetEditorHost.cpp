#include "editor/WidgetEditorHost.h"

#include "editor/QuietScrollBar.h"
#include "editor/ecCaret.h"
#include "platform/Action.h"
#include "platform/PainterCanvas.h"

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QApplication>
#include <QGuiApplication>
#include <QInputMethod>
#include <QPainter>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyleHints>

namespace {

int DesktopBlinkInterval()
{
    // The desktop gives a whole on-off cycle; 0 or less means a caret that does not blink.
    const int cycle = QGuiApplication::styleHints()->cursorFlashTime();
    return cycle > 0 ? cycle / 2 : 0;
}

}  // namespace

WidgetEditorHost::WidgetEditorHost(QAbstractScrollArea* Area) : QObject(Area), FArea(Area)
{
    FBlink.setInterval(DesktopBlinkInterval());
    connect(&FBlink, &QTimer::timeout, this, &WidgetEditorHost::ToggleBlink);
    // A blink only redraws the caret: an idle window with a caret must not update its
    // actions' states twice a second for it.
    TActionList::IgnoreTicksOf(&FBlink);
}

QScrollBar* WidgetEditorHost::Bar(TScrollBarKind Kind) const
{
    return Kind == TScrollBarKind::Horizontal ? FArea->horizontalScrollBar() : FArea->verticalScrollBar();
}

QSize WidgetEditorHost::ClientSize() const { return FArea->viewport()->size(); }
QSize WidgetEditorHost::ControlSize() const { return FArea->size(); }
bool WidgetEditorHost::Focused() const { return FArea->hasFocus() || FArea->viewport()->hasFocus(); }
void WidgetEditorHost::SetFocus()
{
    // Keys go to the focus of the active window only: after a dialog the editor's window
    // may not be active again (the desktop decides when), and the editor would show no
    // caret or selection and miss what is typed. A window that a modal dialog blocks stays
    // as it is.
    QWidget* window = FArea->window();
    if (!window->isActiveWindow() && !QApplication::activeModalWidget() && window->isVisible())
        window->activateWindow();
    FArea->setFocus(Qt::OtherFocusReason);
}
void WidgetEditorHost::Invalidate() { FArea->viewport()->update(); }
void WidgetEditorHost::InvalidateRect(const QRect& Rect) { FArea->viewport()->update(Rect); }
void WidgetEditorHost::PaintNow() { FArea->viewport()->repaint(); }
void WidgetEditorHost::ScrollArea(int Dx, int Dy, const QRect& Area) { FArea->viewport()->scroll(Dx, Dy, Area); }

void WidgetEditorHost::SetScrollBar(TScrollBarKind Kind, const TScrollBarInfo& Info, bool Shown, bool Enabled)
{
    FInfo[int(Kind)] = Info;
    QScrollBar* bar = Bar(Kind);
    // The editor set it: the bar must not report this back as a user's scroll.
    const QSignalBlocker block(bar);
    // The bar's range counts the positions the first visible one can take.
    const int page = std::max(Info.Page, 0);
    const qint64 last = std::max<qint64>(Info.Min, qint64(Info.Max) - std::max(page, 1) + 1);
    if (auto* quiet = dynamic_cast<QuietScrollBar*>(bar)) {
        quiet->SetAll(Info.Min, int(last), std::max(page, 1), Info.Pos);
    } else {
        bar->setRange(Info.Min, int(last));
        bar->setPageStep(std::max(page, 1));
        bar->setValue(Info.Pos);
    }
    bar->setEnabled(Enabled);
    const Qt::ScrollBarPolicy policy = Shown ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
    const bool horizontal = Kind == TScrollBarKind::Horizontal;
    // Setting a policy lays the bars out again and repaints them, even when it is the same
    // one: the editor sets its bars after every key, which would cost two bar paints a key.
    if ((horizontal ? FArea->horizontalScrollBarPolicy() : FArea->verticalScrollBarPolicy()) == policy)
        return;
    ++FSettingBars;
    const auto done = qScopeGuard([this] { --FSettingBars; });
    if (horizontal)
        FArea->setHorizontalScrollBarPolicy(policy);
    else
        FArea->setVerticalScrollBarPolicy(policy);
}

TScrollBarInfo WidgetEditorHost::ScrollBar(TScrollBarKind Kind) const
{
    TScrollBarInfo info = FInfo[int(Kind)];
    info.Pos = Bar(Kind)->value();  // the user may have moved it since
    return info;
}

bool WidgetEditorHost::ScrollBarShown(TScrollBarKind Kind) const
{
    const Qt::ScrollBarPolicy policy = Kind == TScrollBarKind::Horizontal ? FArea->horizontalScrollBarPolicy()
                                                                          : FArea->verticalScrollBarPolicy();
    return policy == Qt::ScrollBarAlwaysOn;
}

void WidgetEditorHost::CaretChanged()
{
    FBlinkOn = true;
    if (CaretShows() && FBlink.interval() > 0)
        FBlink.start();
    else
        FBlink.stop();
    InvalidateRect(CaretRect());
}

void WidgetEditorHost::CreateCaret(const TCaretShape& Shape)
{
    if (FCaretCreated)
        InvalidateRect(CaretRect());
    FCaretCreated = true;
    FCaretShape = Shape;
    FCaretHideCount = 1;
    CaretChanged();
}

void WidgetEditorHost::DestroyCaret()
{
    if (!FCaretCreated)
        return;
    InvalidateRect(CaretRect());
    FCaretCreated = false;
    FCaretHideCount = 0;
    FBlink.stop();
}

void WidgetEditorHost::SetCaretPos(QPoint Pos)
{
    if (Pos == FCaretPos)
        return;
    InvalidateRect(CaretRect());
    FCaretPos = Pos;
    CaretChanged();
    // An input method's candidate list and a screen reader follow the caret.
    if (FArea->hasFocus())
        QGuiApplication::inputMethod()->update(Qt::ImCursorRectangle);
    if (QAccessible::isActive())
        if (QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(FArea))
            if (QAccessibleTextInterface* text = accessible->textInterface()) {
                QAccessibleTextCursorEvent moved(FArea, text->cursorPosition());
                QAccessible::updateAccessibility(&moved);
            }
}

void WidgetEditorHost::ShowCaret()
{
    if (FCaretHideCount > 0)
        --FCaretHideCount;
    CaretChanged();
}

void WidgetEditorHost::HideCaret()
{
    ++FCaretHideCount;
    CaretChanged();
}

void WidgetEditorHost::SetCaretBlinkTime(int Milliseconds)
{
    // This caret only: the desktop's setting stays as the user has it.
    FBlink.setInterval(Milliseconds > 0 ? Milliseconds : DesktopBlinkInterval());
    CaretChanged();
}

void WidgetEditorHost::ToggleBlink()
{
    FBlinkOn = !FBlinkOn;
    InvalidateRect(CaretRect());
}

void WidgetEditorHost::PaintCaret(QPainter& Painter) const
{
    if (!CaretOn() || FCaretShape.size.isEmpty())
        return;
    PainterCanvas canvas(Painter);
    PaintCaretShape(canvas, FCaretPos, FCaretShape);
}

void WidgetEditorHost::SetCursor(TCursor Cursor)
{
    if (const std::optional<Qt::CursorShape> shape = CursorShape(Cursor))
        FArea->viewport()->setCursor(*shape);
    else
        FArea->viewport()->unsetCursor();
}

QPoint WidgetEditorHost::ClientToScreen(QPoint Pos) const { return FArea->viewport()->mapToGlobal(Pos); }
QPoint WidgetEditorHost::ScreenToClient(QPoint Pos) const { return FArea->viewport()->mapFromGlobal(Pos); }

// The viewport is what drops land on.
bool WidgetEditorHost::AcceptsDrops() const { return FArea->viewport()->acceptDrops(); }
