// What the editor does with the mouse: placing the caret and selecting by click, drag,
// double and triple click in the three selection modes, folding from the folded-text
// mark, dragging staples and margin lines, scrolling while a drag leaves the text and
// with the middle button, and the cursor shown over each part.

#include "editor/EditorHost.h"
#include "editor/ecGutter.h"
#include "editor/ecHorzRuler.h"
#include "editor/ecSyntMemoCore.h"
#include "editor/ecTextMargins.h"
#include "engine/ecSyntAnal.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QStyleHints>
#include <QTimer>

#include <cmath>

namespace {

// A drag of the text scrolls only while the mouse stays near the text area, so the text
// can still be dropped on something else.
constexpr int TextDragScrollBand = 30;
// A middle click and release closer than this keeps scrolling; a longer drag scrolls
// only while held.
constexpr int MiddleDragDistanceSquared = 25;

// The bounds are inclusive, matching QRect's left/right and top/bottom. By receives how far Value
// lies past the nearer bound, never negative, and 0 when inside: with bounds 0 to 99, a Value of
// 105 gives true and By = 6.
bool Outside(int Value, int Low, int High, int& By)
{
    if (Value < Low) {
        By = Low - Value;
        return true;
    }
    if (Value > High) {
        By = Value - High;
        return true;
    }
    By = 0;
    return false;
}

// The plug-ins speak Qt shapes; the editor speaks cursor ids.
TCursor CursorFromShape(Qt::CursorShape Shape, TCursor Fallback)
{
    // Reverse lookup by trial: the first id that maps to Shape wins. A shape none of these ids
    // maps to yields Fallback, so a request for it leaves the cursor as it was.
    for (TCursor id : {crArrow, crIBeam, crSizeNS, crDrag, crHSplit, crHandPoint})
        if (CursorShape(id) == Shape)
            return id;
    return Fallback;
}

}  // namespace

// ---- clicks ---------------------------------------------------------------------------------

quint32 TSyntMemoCore::MouseTicks() const
{
    // An installed clock replaces the built-in one entirely, and its value is used unchanged.
    if (MouseClock)
        return MouseClock();
    // Started once, on the first call, and shared by all editors, so only differences between two
    // readings mean anything.
    static const QElapsedTimer clock = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    // Never 0, which marks "no double click".
    return quint32(clock.elapsed()) | 1u;
}

int TSyntMemoCore::DoubleClickInterval() const
{
    if (DoubleClickTime)
        return DoubleClickTime();
    if (qGuiApp)
        return QGuiApplication::styleHints()->mouseDoubleClickInterval();
    // Milliseconds, used when no QGuiApplication exists to supply the platform's setting.
    return 400;
}

// Puts the text cursor back at once; the next MouseMove then picks the right cursor for the place
// under the mouse.
void TSyntMemoCore::StopMiddleScroll()
{
    StopAutoScroll();
    SetMouseCursor(crIBeam);
}

// Works as a chain: each stage that claims the press returns, so the order of the stages decides
// who wins. State left behind here (FDragging, FDraggedTextMargin, FDragStaple, FDragText) tells
// MouseMove, MouseUp and ScrollTimerTick which drag is running.
void TSyntMemoCore::MouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y, bool DoubleClick)
{
    FLastMousePos = QPoint(X, Y);
    // While middle-button scrolling runs, a press of any button only ends it; the press does not
    // also move the caret or start a selection.
    if (FDoScroll) {
        StopMiddleScroll();
        return;
    }
    if (Button == Qt::MiddleButton && FOptionsEx.testFlag(soMiddleAutoScroll)) {
        StartAutoScroll(QPoint(X, Y));
        SetMouseCursor(crSizeNS);
        return;
    }

    if (EditorHasWindow(FHost) && !FHost->Focused())
        FHost->SetFocus();
    IncSearchStop();
    ResetHint();
    const TCaretPos p = MouseToCaret(X, Y);

    // The ruler is tested before the gutter because it also covers the strip above it. A press
    // that hits no margin is swallowed, a draggable margin is remembered for MouseMove, and one
    // that may not be dragged falls through to the ordinary click handling below.
    if (FHorzRuler->Visible() && Y < FHorzRuler->Height()) {
        TecTextMargin* margin = TextMarginAt(X, false);
        FDraggedTextMargin = margin ? margin->Index() : -1;
        if (!margin || (margin->RulerMark() && margin->AllowDrag() && FTextMargins->AllowDrag()))
            return;
        // A click on the ruler above the gutter is no click on the gutter.
        FDraggedTextMargin = -1;
    } else if (X < FMargin.left()) {
        MouseDownInGutter(Button, Shift, X, Y, p);
        return;
    }

    // Must come before the double-click handling, which would otherwise select a word or line
    // instead of toggling the fold.
    if (Button == Qt::LeftButton && (DoubleClick || Shift.testFlag(Qt::ControlModifier)) &&
        IsOverCollapsedTextIcon(X, Y)) {
        ToggleCollapse(p.Y);
        return;
    }

    // Runs before OnMouseDown, so a token rule hears of the click even when that handler then
    // claims the press.
    FireTokenClick(Button, Shift, p);
    // A right click inside the selection leaves the caret alone; outside it, the caret moves to
    // the nearest place that SkipHidden accepts.
    if (Button == Qt::RightButton && FOptionsEx.testFlag(soRightClickMoveCaret) && !PosInSelection(p)) {
        const TCaretPos to = SkipHidden(p.X, p.Y, false);
        if (to != FCaretPos)
            SetCaretPos(to);
    }
    if (OnMouseDown) {
        bool handled = false;
        OnMouseDown(this, Button, Shift, X, Y, handled);
        if (handled)
            return;
    }

    if (Button == Qt::LeftButton) {
        const quint32 now = MouseTicks();
        // Unsigned subtraction stays right when the 32-bit tick count wraps: from 0xFFFFFFF1 to
        // 0x00000011 is 32 ticks. Widening the result to qint64 allows a plain comparison with the
        // signed interval.
        const auto sinceDouble = [&] { return qint64(quint32(now - FLastDblClick)); };
        // With an interval of 400, a double click at 1001 selects the word and a press at 1201
        // selects the line. If the next press then arrives as a double click at 1381, only 380
        // after the first, it counts as a single click. The window runs from the double click, as
        // the third click does not renew FLastDblClick.
        if (DoubleClick) {
            if (FLastDblClick == 0 || sinceDouble() >= DoubleClickInterval()) {
                FLastDblClick = now;
                if (FOptions.testFlag(soDoubleClickLine)) {
                    if (p.Y >= 0 && p.Y < LineCount())
                        SelectLine(p.Y);
                } else {
                    SetCaretPos(p);
                    SelectWord();
                }
                return;
            }
            // The fourth click of a run starts over as a single click.
            FLastDblClick = 0;
            DoubleClick = false;
        } else if (FLastDblClick != 0 && sinceDouble() < DoubleClickInterval() &&
                   !FOptions.testFlag(soDoubleClickLine)) {
            if (p.Y >= 0 && p.Y < LineCount())
                SelectLine(p.Y);
            return;
        }

        const bool ctrl = Shift.testFlag(Qt::ControlModifier);
        if (ctrl) {
            // The clicked line serves as the range until the analyzer supplies the staple's own
            // lines. Nothing is changed in the text yet; MouseUp does the indenting.
            if (TBlockStaple* staple = StapleAt(X, Y)) {
                FDragStaple.Active = true;
                FDragStaple.XPos = staple->FXPos;
                FDragStaple.FirstLine = FDragStaple.LastLine = p.Y;
                if (TClientSyntAnalyzer* analysis = SyntObj())
                    analysis->GetStapleLines(staple, FDragStaple.FirstLine, FDragStaple.LastLine);
                return;
            }
        }
        // With DragWithCtrl set, margin lines react only to Ctrl, leaving a plain press beside one
        // free to place the caret.
        if (ctrl || !FTextMargins->DragWithCtrl()) {
            TecTextMargin* margin = TextMarginAt(X, true);
            if (margin && margin->AllowDrag() && FTextMargins->AllowDrag()) {
                FDraggedTextMargin = margin->Index();
                return;
            }
            FDraggedTextMargin = -1;
        }

        // Shift is excluded because a Shift press extends the selection rather than dragging it.
        if (FOptions.testFlag(soDragText) && !Shift.testFlag(Qt::ShiftModifier) && HaveSelection() &&
            PosInSelection(p)) {
            FDragText = true;
            // Started before BeginOLEDrag, since that call does not return until the drag is over
            // and the ticks are needed meanwhile.
            FScrollTimer->start();
            // The drag runs its own loop and ends with the drop; one that never started
            // (or was given up) leaves the press to select, as any other press does.
            if (!BeginOLEDrag()) {
                FDragText = false;
                StartMouseSelection(p, Shift);
            }
        } else {
            StartMouseSelection(p, Shift);
        }
    }
    // Reached by presses of any button that no stage above claimed. The answer is ignored because
    // nothing follows it.
    OfferPlugIns(Button, Shift, X, Y);
}

// Goes from caret position to text offset, to token, to the rule that produced the token.
// Positions outside the existing lines and offsets without a token are dropped quietly.
void TSyntMemoCore::FireTokenClick(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, TCaretPos P)
{
    TClientSyntAnalyzer* analysis = SyntObj();
    if (!analysis || P.Y < 0 || P.Y >= LineCount())
        return;
    const int index = analysis->TokenAtPos(CaretPosToStrPos(P).Value());
    if (index < 0)
        return;
    // The cast gives null both for a token without a rule and for a rule of another type, so one
    // test below covers both.
    const auto* rule = dynamic_cast<const TTokenRule*>(analysis->Tags(index).Rule());
    if (rule && rule->OnMouseClick)
        rule->OnMouseClick(this, index, int(Button), int(Shift));
}

// Plug-ins are asked in list order until one takes the press; the callback then answers false to
// end the walk.
bool TSyntMemoCore::OfferPlugIns(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y)
{
    bool taken = false;
    FSyntClients.ForEach([&](const TSyntClientList::TEntry& Entry) {
        if (Entry.PlugIn && Entry.PlugIn->MouseDownHook(Button, Shift, X, Y))
            taken = true;
        return !taken;
    });
    return taken;
}

void TSyntMemoCore::StartMouseSelection(TCaretPos P, Qt::KeyboardModifiers Shift)
{
    FDragging = true;
    FScrollTimer->start();
    // Without Shift the old selection goes and the press becomes the new anchor. With Shift the
    // anchor of the earlier press stays, so the selection grows from there to P.
    if (!Shift.testFlag(Qt::ShiftModifier)) {
        ResetSelection();
        FDragPosCaret = SkipHidden(P.X, P.Y, false);
        FDragPos = CaretPosToStrPos(P).Value();
    }
    // The mode has to be set before the command is chosen, because the choice reads FSelectMode
    // and not the value returned by GetMouseSelMode.
    SetSelectMode(GetMouseSelMode(Shift));
    int command = 117;
    if (FSelectMode == msNone)
        command = 17;
    else if (FSelectMode == msColumn)
        command = 217;
    ExecCommand(command, &P);
}

TSyntSelectionMode TSyntMemoCore::GetMouseSelMode(Qt::KeyboardModifiers Shift)
{
    const bool alt = Shift.testFlag(Qt::AltModifier);
    const bool modifier = alt || Shift.testFlag(Qt::ShiftModifier) || Shift.testFlag(Qt::ControlModifier);
    // The current mode survives only a press without modifiers under soKeepSelMode. Otherwise Alt
    // gives msColumn, Ctrl+Alt gives msLine, and Shift or Ctrl alone gives msNone. The event
    // handler has the last word.
    TSyntSelectionMode mode = FSelectMode;
    if (modifier || !FOptions.testFlag(soKeepSelMode)) {
        mode = msNone;
        if (alt)
            mode = Shift.testFlag(Qt::ControlModifier) ? msLine : msColumn;
    }
    if (OnGetMouseSelMode)
        OnGetMouseSelMode(this, Shift, mode);
    return mode;
}

// ---- moves and releases ------------------------------------------------------------------------

void TSyntMemoCore::MouseMove(Qt::KeyboardModifiers Shift, int X, int Y)
{
    // Kept on every move because ScrollTimerTick reads it while the mouse rests outside the text
    // and sends no further moves.
    FLastMousePos = QPoint(X, Y);
    if (OnMouseMove)
        OnMouseMove(this, Qt::NoButton, Shift, X, Y);

    // The caret follows the mouse inside the text area, and over the parts of the gutter that
    // allow it, where the left edge of the text is used instead of X. Elsewhere target stays empty
    // and the timer moves the caret.
    if (FDragging) {
        std::optional<TCaretPos> target;
        if (TextArea().contains(X, Y))
            target = MouseToCaret(X, Y);
        else if (X < FMargin.left() && FGutter->MouseMoveCaretAt(X))
            target = MouseToCaret(FMargin.left(), Y);
        if (target) {
            const TCaretPos to = SkipHidden(target->X, target->Y, false);
            if (to != FCaretPos)
                SetCaretPos(to);
        }
        return;
    }
    if (FDraggedTextMargin >= 0) {
        // The width is kept at 1 or more because it is a divisor below. Scrolled by 10 columns of
        // 8 pixels, a mouse 37 pixels into the text gives 10 * 8 + 37 = 117 in absolute mode, or
        // 10 + round(4.625) = 15 columns.
        const int colWidth = std::max(1, DefTextExt().width());
        int pos = FTextMargins->AbsolutePos() ? ScrollPosX() * colWidth + X - FMargin.left()
                                              : ScrollPosX() + int(std::lround(double(X - FMargin.left()) / colWidth));
        pos = std::max(pos, 0);
        // The index was stored at the press, so it is checked again in case margins were removed
        // during the drag.
        if (FDraggedTextMargin < FTextMargins->Count())
            DoDragTextMargin(FTextMargins->Items(FDraggedTextMargin), pos);
        return;
    }
    if (FDragStaple.Active) {
        SetMouseCursor(crHSplit);
        return;
    }
    // Middle-button scrolling keeps its own cursor until it ends.
    if (FDragText || FDoScroll)
        return;
    SetMouseCursor(ChooseMouseCursor(Shift, X, Y));
    // Moves within FHintSense leave the hint alone; leaving that area drops it and restarts the
    // wait for a new one.
    if (!FHintSense.contains(X, Y)) {
        ResetHint();
        // A timer without a delay would fire on every pass of the event loop.
        if (FHintTimer->interval() > 0)
            FHintTimer->start();
    }
}

// Tests places in the same order as MouseDown (ruler, gutter, staple, margin line, text), so the
// cursor announces what a press there would do. Keep the two in step when changing either.
TCursor TSyntMemoCore::ChooseMouseCursor(Qt::KeyboardModifiers Shift, int X, int Y)
{
    if (FHorzRuler->Visible() && Y < FHorzRuler->Height() && FTextMargins->Count() > 0) {
        const TecTextMargin* margin = TextMarginAt(X, false);
        const bool draggable = margin && margin->RulerMark() && margin->AllowDrag() && FTextMargins->AllowDrag();
        return draggable ? crHSplit : crDefault;
    }
    if (X < FMargin.left())
        return GutterCursorAt(X, Y);
    const bool ctrl = Shift.testFlag(Qt::ControlModifier);
    if (ctrl && !FReadOnly && StapleAt(X, Y))
        return crHSplit;
    if (ctrl || !FTextMargins->DragWithCtrl())
        if (const TecTextMargin* margin = TextMarginAt(X, true);
            margin && margin->AllowDrag() && FTextMargins->AllowDrag())
            return crHSplit;
    return GetCursorAt(X, Y, Shift);
}

// Ends whatever drag is running. OnMouseUp is called first, so its handler still sees the drag
// state before it is cleared.
void TSyntMemoCore::MouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y)
{
    FLastMousePos = QPoint(X, Y);
    if (OnMouseUp)
        OnMouseUp(this, Button, Shift, X, Y);
    ResetHint();
    FDragging = false;
    FDraggedTextMargin = -1;
    FScrollTimer->stop();

    if (FDragStaple.Active) {
        // The drag is cleared before the text is edited, so nothing called from IndentLines finds
        // it still active.
        const TStapleDrag drag = std::exchange(FDragStaple, TStapleDrag{});
        const double colWidth = std::max(1, DefTextExt().width());
        // The distance from the staple's position at the press, rounded to whole columns. With the
        // text starting at 40, XPos 16, width 8 and no scrolling, releasing at 72 gives 2 and
        // releasing at 40 gives -2. The width is a double so the division keeps its fraction for
        // the rounding.
        const int columns = int(std::lround((X - FMargin.left() - drag.XPos) / colWidth + ScrollPosX()));
        if (columns != 0)
            IndentLines(drag.FirstLine, drag.LastLine, columns, 0, false);
    }
    if (Button == Qt::MiddleButton && FDoScroll) {
        // Compares squares to avoid a root: a release 3 and 4 pixels away gives 25 and stops the
        // scrolling, while 3 and 3 gives 18 and lets it run on until the next press.
        const QPoint d = QPoint(X, Y) - FDoScrollOrg;
        if (d.x() * d.x() + d.y() * d.y() >= MiddleDragDistanceSquared)
            StopMiddleScroll();
    }
}

// ---- cursors ------------------------------------------------------------------------------------

TCursor TSyntMemoCore::GetCursorAt(int X, int Y, Qt::KeyboardModifiers Shift)
{
    // Starts from the editor's own cursor. The fold mark wins over the selection, and the arrow
    // appears only where the selected text could be dragged.
    TCursor cursor = FCursor;
    if (IsOverCollapsedTextIcon(X, Y))
        cursor = crHandPoint;
    else if (HaveSelection() && FOptions.testFlag(soDragText) && !FReadOnly && PosInSelection(MouseToCaret(X, Y)))
        cursor = crArrow;
    // Every plug-in is asked, and each starts from the cursor the ones before it left, so the last
    // one to change it wins.
    FSyntClients.ForEach([&](const TSyntClientList::TEntry& Entry) {
        if (Entry.PlugIn) {
            Qt::CursorShape shape = CursorShape(cursor).value_or(Qt::ArrowCursor);
            const Qt::CursorShape before = shape;
            Entry.PlugIn->CursorHook(X, Y, Shift, shape);
            // Converting back only after a real change keeps an id that has no Qt shape of its
            // own, which was offered to the hook as an arrow.
            if (shape != before)
                cursor = CursorFromShape(shape, cursor);
        }
        return true;
    });
    return cursor;
}

void TSyntMemoCore::SetMouseCursor(TCursor C)
{
    // Moves arrive constantly, so the host is called only when the cursor differs. The id is
    // remembered even while there is no window.
    if (C == FMouseCursor)
        return;
    FMouseCursor = C;
    if (EditorHasWindow(FHost))
        FHost->SetCursor(C);
}

// ---- scrolling while dragging, cancelling, entering and leaving -------------------------------------

void TSyntMemoCore::ScrollTimerTick()
{
    // The timer stops itself once neither kind of drag is running, so a drag that ends without
    // MouseUp does not leave it ticking.
    if (!FDragText && !FDragging) {
        FScrollTimer->stop();
        return;
    }
    const QPoint at = FLastMousePos;
    const QRect area = TextArea();
    int byX = 0;
    int byY = 0;
    const bool outX = Outside(at.x(), area.left(), area.right(), byX);
    const bool outY = Outside(at.y(), area.top(), area.bottom(), byY);
    // Both distances must be under the band, even on the side that triggers the scroll: 10 pixels
    // past the right edge but 40 below the bottom does nothing. A selection drag has no such
    // limit.
    if (FDragText) {
        const bool nearX = outX && byX < TextDragScrollBand && byY < TextDragScrollBand;
        const bool nearY = outY && byY < TextDragScrollBand && byX < TextDragScrollBand;
        if (!nearX && !nearY)
            return;
    } else if (!outX && !outY) {
        return;
    }
    // The position under the mouse lies beyond the visible text, so moving the caret there on each
    // tick is what advances the view.
    const TCaretPos target = MouseToCaret(at.x(), at.y());
    SetCaretPos(SkipHidden(target.X, target.Y, false));
}

void TSyntMemoCore::DoMouseEnter()
{
    if (OnMouseEnter)
        OnMouseEnter(this);
}

void TSyntMemoCore::DoMouseLeave()
{
    // The hint goes before the handler runs, so a hint is not left showing once the mouse is gone.
    ResetHint();
    if (OnMouseLeave)
        OnMouseLeave(this);
}
