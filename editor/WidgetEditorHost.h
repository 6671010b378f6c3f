#pragma once
// The window of an editor core when it is a widget: a QAbstractScrollArea whose viewport
// the core paints. Invalidation, scrolling and the cursor go to the viewport, the scroll
// bars are the area's own, and the caret is drawn here, blinking, over what the core
// painted: the viewport's paint handler calls PaintCaret last.

#include "editor/EditorHost.h"

#include <QObject>
#include <QTimer>

class QAbstractScrollArea;
class QPainter;
class QScrollBar;

class WidgetEditorHost : public QObject, public IEditorHost {
    Q_OBJECT

public:
    // The area must outlive the host (it is usually the host's parent).
    explicit WidgetEditorHost(QAbstractScrollArea* Area);

    // Draws the caret, when it shows and is in its "on" phase, by XOR over the painting.
    void PaintCaret(QPainter& Painter) const;
    // The blink step the timer takes: switches the caret between on and off.
    void ToggleBlink();
    bool CaretOn() const { return CaretShows() && FBlinkOn; }
    int BlinkInterval() const { return FBlink.interval(); }

    QSize ClientSize() const override;
    QSize ControlSize() const override;
    bool Focused() const override;
    void SetFocus() override;
    void Invalidate() override;
    void InvalidateRect(const QRect& Rect) override;
    void PaintNow() override;
    void ScrollArea(int Dx, int Dy, const QRect& Area) override;
    void SetScrollBar(TScrollBarKind Bar, const TScrollBarInfo& Info, bool Shown, bool Enabled) override;
    TScrollBarInfo ScrollBar(TScrollBarKind Bar) const override;
    bool ScrollBarShown(TScrollBarKind Bar) const override;
    void CreateCaret(const TCaretShape& Shape) override;
    void DestroyCaret() override;
    void SetCaretPos(QPoint Pos) override;
    void ShowCaret() override;
    void HideCaret() override;
    void SetCaretBlinkTime(int Milliseconds) override;
    void SetCursor(TCursor Cursor) override;
    QPoint ClientToScreen(QPoint Pos) const override;
    QPoint ScreenToClient(QPoint Pos) const override;
    bool AcceptsDrops() const override;

    // True while a scroll bar is being shown or hidden: the area resizes itself inside that
    // call, while the editor may be half-way through laying lines out.
    bool SettingScrollBars() const { return FSettingBars > 0; }

private:
    QScrollBar* Bar(TScrollBarKind Kind) const;
    bool CaretShows() const { return FCaretCreated && FCaretHideCount == 0; }
    QRect CaretRect() const { return QRect(FCaretPos, FCaretShape.size); }
    void CaretChanged();

    QAbstractScrollArea* FArea;
    TScrollBarInfo FInfo[2];
    bool FCaretCreated = false;
    TCaretShape FCaretShape;
    QPoint FCaretPos;
    int FCaretHideCount = 0;
    int FSettingBars = 0;
    bool FBlinkOn = true;
    QTimer FBlink;
};
