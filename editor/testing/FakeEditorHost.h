/*
 * Keeps window state in public fields and lets an editor core drive it through IEditorHost. A
 * setter stores its arguments first and then appends one line to `calls`, so the fields give the
 * latest state and the list gives the order in which it was reached. The const queries answer from
 * the fields and log nothing. No painting starts from here: repaint and scroll requests end as
 * text, and SetFocus only sets a flag.
 */
#pragma once
// A window for an editor core in tests: it keeps what the core sets (scroll bars, caret,
// cursor, focus) so tests read it back, and records every call in order as text
// ("InvalidateRect(0,16 80x16)"), so tests check what was asked of the window and when.
// Size, focus and the screen offset are the test's to set.

#include "editor/EditorHost.h"

#include <QStringList>
#include <map>

class FakeEditorHost : public IEditorHost {
public:
    // The two sizes are independent: changing one leaves the other as it was. The defaults differ
    // by 4 pixels each way (644 - 640, 484 - 480).
    QSize clientSize{640, 480};
    QSize controlSize{644, 484};
    bool focused = false;
    QPoint screenOffset{100, 200};  // client (0, 0) on the screen

    struct Bar {
        TScrollBarInfo info;
        bool shown = false;
        bool enabled = true;
    };
    std::map<TScrollBarKind, Bar> bars;

    struct Caret {
        bool created = false;
        TCaretShape shape;
        QPoint pos;
        int hideCount = 0;  // 1 on creation; HideCaret adds one, ShowCaret takes one
        int blinkTime = 0;
        // A count rather than a flag: hidden twice, a shown caret needs two ShowCaret calls before
        // this is true again.
        bool Visible() const { return created && hideCount == 0; }
    } caret;

    TCursor cursor = crDefault;
    QStringList calls;

    // Whether some call starting with `prefix` was made.
    bool Called(const QString& prefix) const
    {
        // A plain prefix match, so "Invalidate" is also satisfied by "InvalidateRect(...)";
        // include the opening bracket or compare whole entries to tell such calls apart.
        return std::any_of(calls.cbegin(), calls.cend(), [&](const QString& c) { return c.startsWith(prefix); });
    }

    QSize ClientSize() const override { return clientSize; }
    QSize ControlSize() const override { return controlSize; }
    bool Focused() const override { return focused; }
    void SetFocus() override
    {
        focused = true;
        calls << QStringLiteral("SetFocus");
    }

    void Invalidate() override { calls << QStringLiteral("Invalidate"); }
    void InvalidateRect(const QRect& Rect) override { calls << QStringLiteral("InvalidateRect(%1)").arg(Text(Rect)); }
    void PaintNow() override { calls << QStringLiteral("PaintNow"); }
    void ScrollArea(int Dx, int Dy, const QRect& Area) override
    {
        calls << QStringLiteral("ScrollArea(%1,%2 %3)").arg(Dx).arg(Dy).arg(Text(Area));
    }

    void SetScrollBar(TScrollBarKind Kind, const TScrollBarInfo& Info, bool Shown, bool Enabled) override
    {
        bars[Kind] = {Info, Shown, Enabled};
        // The last two markers become empty text for a bar that is shown and enabled; a hidden one
        // reads "SetScrollBar(V 0..99 page 20 pos 5 hidden)".
        calls << QStringLiteral("SetScrollBar(%1 %2..%3 page %4 pos %5%6%7)")
                     .arg(Kind == TScrollBarKind::Horizontal ? QStringLiteral("H") : QStringLiteral("V"))
                     .arg(Info.Min)
                     .arg(Info.Max)
                     .arg(Info.Page)
                     .arg(Info.Pos)
                     .arg(Shown ? QString() : QStringLiteral(" hidden"))
                     .arg(Enabled ? QString() : QStringLiteral(" disabled"));
    }
    TScrollBarInfo ScrollBar(TScrollBarKind Kind) const override
    {
        // Uses find because operator[] would insert an entry and cannot be called in a const
        // method; a kind never set reads as a default TScrollBarInfo.
        const auto it = bars.find(Kind);
        return it == bars.end() ? TScrollBarInfo{} : it->second.info;
    }
    bool ScrollBarShown(TScrollBarKind Kind) const override
    {
        const auto it = bars.find(Kind);
        return it != bars.end() && it->second.shown;
    }

    void CreateCaret(const TCaretShape& Shape) override
    {
        caret.created = true;
        caret.shape = Shape;
        // Assigned, not added: hides counted before the creation are dropped, and one ShowCaret is
        // enough to make the new caret visible.
        caret.hideCount = 1;
        calls << QStringLiteral("CreateCaret(%1 %2x%3)")
                     .arg(Shape.kind == TCaretShape::Solid  ? QStringLiteral("solid")
                          : Shape.kind == TCaretShape::Gray ? QStringLiteral("gray")
                                                            : QStringLiteral("image"))
                     .arg(Shape.size.width())
                     .arg(Shape.size.height());
    }
    void DestroyCaret() override
    {
        // The shape, position and blink time stay readable after the caret is gone.
        caret.created = false;
        caret.hideCount = 0;
        calls << QStringLiteral("DestroyCaret");
    }
    void SetCaretPos(QPoint Pos) override
    {
        caret.pos = Pos;
        calls << QStringLiteral("SetCaretPos(%1,%2)").arg(Pos.x()).arg(Pos.y());
    }
    void ShowCaret() override
    {
        // Stops at zero, so surplus shows are not saved up: after create, show, show, a single
        // hide still hides the caret.
        caret.hideCount = std::max(0, caret.hideCount - 1);
        calls << QStringLiteral("ShowCaret");
    }
    void HideCaret() override
    {
        ++caret.hideCount;
        calls << QStringLiteral("HideCaret");
    }
    void SetCaretBlinkTime(int Milliseconds) override
    {
        caret.blinkTime = Milliseconds;
        calls << QStringLiteral("SetCaretBlinkTime(%1)").arg(Milliseconds);
    }

    void SetCursor(TCursor Cursor) override
    {
        cursor = Cursor;
        calls << QStringLiteral("SetCursor(%1)").arg(Cursor);
    }

    QPoint ClientToScreen(QPoint Pos) const override { return Pos + screenOffset; }
    QPoint ScreenToClient(QPoint Pos) const override { return Pos - screenOffset; }

private:
    static QString Text(const QRect& r)
    {
        return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    }
};
