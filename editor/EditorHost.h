#pragma once
// The window around an editor core. The core never names a widget: it reports to this
// interface, which the scroll-area widget implements (editor/WidgetEditorHost.h) and tests
// replace with a recording fake (editor/testing/FakeEditorHost.h). A core without a host
// works headless: it keeps its state, and whatever would need the window is skipped
// (EditorHasWindow is false).
//
// Coordinates are pixels of the client area (the part the editor paints, without frame
// and scroll bars), (0, 0) at its top-left corner.

#include "platform/Color.h"
#include "platform/Cursors.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>

enum class TScrollBarKind { Horizontal, Vertical };

// A scroll bar as the editor sets it: positions Min..Max, of which Page are visible at
// once, so the top or left position runs from Min to Max - Page + 1.
struct TScrollBarInfo {
    int Min = 0;
    int Max = 0;
    int Page = 0;
    int Pos = 0;
    friend bool operator==(const TScrollBarInfo&, const TScrollBarInfo&) = default;
};

// The caret's look: a solid block, a grey one, or an image laid over the text with XOR
// (a colour caret is an image of its colour XOR the background).
struct TCaretShape {
    enum Kind { Solid, Gray, Image };
    Kind kind = Solid;
    QSize size;
    QImage image;  // Image: size pixels
    friend bool operator==(const TCaretShape& a, const TCaretShape& b)
    {
        return a.kind == b.kind && a.size == b.size && a.image == b.image;
    }
};

class IEditorHost {
public:
    virtual ~IEditorHost() = default;

    // --- size and focus
    // The client area; and the whole control, frame included.
    virtual QSize ClientSize() const = 0;
    virtual QSize ControlSize() const = 0;
    virtual bool Focused() const = 0;
    virtual void SetFocus() = 0;

    // --- painting
    virtual void Invalidate() = 0;
    virtual void InvalidateRect(const QRect& Rect) = 0;
    // Paints what is invalid now rather than when events are next processed.
    virtual void PaintNow() = 0;
    // Moves what is painted in `Area` by (Dx, Dy) and invalidates what that uncovers.
    virtual void ScrollArea(int Dx, int Dy, const QRect& Area) = 0;

    // --- scroll bars
    // Shown: the bar is there; Enabled false: shown but not usable (a range that does not
    // scroll when the editor asks to disable rather than hide).
    virtual void SetScrollBar(TScrollBarKind Bar, const TScrollBarInfo& Info, bool Shown, bool Enabled) = 0;
    virtual TScrollBarInfo ScrollBar(TScrollBarKind Bar) const = 0;
    virtual bool ScrollBarShown(TScrollBarKind Bar) const = 0;

    // --- caret (drawn by the host over what the editor paints, blinking)
    // A new caret replaces the old one and starts hidden. HideCaret calls nest: the caret
    // shows once every HideCaret (and the start) is matched by a ShowCaret.
    virtual void CreateCaret(const TCaretShape& Shape) = 0;
    virtual void DestroyCaret() = 0;
    virtual void SetCaretPos(QPoint Pos) = 0;
    virtual void ShowCaret() = 0;
    virtual void HideCaret() = 0;
    // Milliseconds between the caret's on and off; 0 restores the desktop's own.
    virtual void SetCaretBlinkTime(int Milliseconds) = 0;

    // --- mouse cursor
    virtual void SetCursor(TCursor Cursor) = 0;

    // --- screen
    virtual QPoint ClientToScreen(QPoint Pos) const = 0;
    virtual QPoint ScreenToClient(QPoint Pos) const = 0;

    // --- dragging text
    // Whether the window takes drops: a drag of the selection starts only from one that
    // does, since its own text could not take the drag back.
    virtual bool AcceptsDrops() const { return false; }
};

// Whether the editor can reach a window: false only for a core without a host.
inline bool EditorHasWindow(const IEditorHost* Host)
{
    return Host != nullptr;
}

// The width the lines are laid out to: the client's, or the control's while the client has
// none yet (a window not shown); 0 without a host.
inline int LayoutWidth(const IEditorHost* Host)
{
    if (!Host)
        return 0;
    return Host->ClientSize().width() > 0 ? Host->ClientSize().width() : Host->ControlSize().width();
}
