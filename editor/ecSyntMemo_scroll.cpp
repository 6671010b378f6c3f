// The widget's scroll bars and wheel, handed to the core that owns the view.
#include "editor/ecSyntMemo.h"

#include "editor/WidgetEditorHost.h"

#include <QResizeEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QWheelEvent>

namespace {

// The scroll bar codes the core numbers its actions by.
enum TScrollCode { scLineBack = 0, scLineForward = 1, scPageBack = 2, scPageForward = 3, scTrack = 5, scFirst = 6,
                   scLast = 7, scEnd = 8 };

int ScrollCode(int Action)
{
    switch (Action) {
    case QAbstractSlider::SliderSingleStepSub: return scLineBack;
    case QAbstractSlider::SliderSingleStepAdd: return scLineForward;
    case QAbstractSlider::SliderPageStepSub: return scPageBack;
    case QAbstractSlider::SliderPageStepAdd: return scPageForward;
    case QAbstractSlider::SliderToMinimum: return scFirst;
    case QAbstractSlider::SliderToMaximum: return scLast;
    default: return -1;
    }
}

}  // namespace

void TCustomSyntaxMemo::ConnectScrollBars()
{
    auto wire = [this](QScrollBar* bar, bool vertical) {
        auto send = [this, vertical](int code, int pos) {
            if (vertical)
                FCore->VScroll(code, pos);
            else
                FCore->HScroll(code, pos);
        };
        connect(bar, &QAbstractSlider::actionTriggered, this, [bar, send](int action) {
            const int code = ScrollCode(action);
            if (code < 0)
                return;
            send(code, 0);
            // The bar would apply its own step after this: it shows where the core went.
            const QSignalBlocker block(bar);
            bar->setSliderPosition(bar->value());
        });
        connect(bar, &QAbstractSlider::sliderMoved, this, [send](int value) { send(scTrack, value); });
        connect(bar, &QAbstractSlider::sliderReleased, this, [send] { send(scEnd, 0); });
    };
    wire(verticalScrollBar(), true);
    wire(horizontalScrollBar(), false);
}

void TCustomSyntaxMemo::scrollContentsBy(int, int) {}

void TCustomSyntaxMemo::wheelEvent(QWheelEvent* Event)
{
    FCore->WheelScroll(Event->angleDelta().y(), Event->pixelDelta().y());
    Event->accept();
    FCore->ResetHint();
}

void TCustomSyntaxMemo::resizeEvent(QResizeEvent* Event)
{
    QAbstractScrollArea::resizeEvent(Event);
    // Showing or hiding a scroll bar resizes the area at once, while the core may be in the
    // middle of laying lines out and holding their layouts: rebuilding them then would pull
    // them from under it. Such a resize waits for the event loop.
    if (FHost->SettingScrollBars()) {
        if (!FResizePending) {
            FResizePending = true;
            QMetaObject::invokeMethod(
                this,
                [this] {
                    FResizePending = false;
                    FCore->Resize();
                },
                Qt::QueuedConnection);
        }
        return;
    }
    FCore->Resize();
}
