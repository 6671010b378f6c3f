#pragma once
// The editor's hint on screen: a tool-tip window that paints what the core's hint window
// holds, placed on the screen under the point it belongs to. It also takes the hint away
// when the mouse leaves the editor's text.

#include "editor/ecSyntHintWindow.h"
#include "platform/MetricsCanvas.h"

#include <QPointer>
#include <QWidget>

class TSyntMemoCore;

class TSyntHintPopup : public QWidget, public IHintWindowSurface {
    Q_OBJECT
public:
    // Registers itself with the core's hint window; Viewport is where the mouse leaves.
    TSyntHintPopup(QWidget* Parent, QWidget* Viewport, TSyntMemoCore* Core);
    ~TSyntHintPopup() override;

    void ShowAt(const QRect& ScreenRect) override;
    void HideWindow() override;
    TCanvas& MeasureCanvas() override { return FMetrics; }
    QRect ScreenArea(QPoint ScreenPoint) const override;
    QPoint CursorPos() const override;

    // Draws the window as it looks on screen: the hint in its 1-pixel frame.
    static void PaintHint(QPainter& Painter, TSyntHintWindow& Hint, const QRect& Rect);

protected:
    void paintEvent(QPaintEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    QPointer<TSyntMemoCore> FCore;
    QWidget* FViewport;
    MetricsCanvas FMetrics;
};
