// Scrolling: the one place the view moves, the caret brought into view, the scroll bars
// kept in step, their actions, the wheel and the middle-button automatic scrolling.
#include "editor/EditorHost.h"
#include "editor/ecLineInfo.h"
#include "editor/ecSyntMemoCore.h"
#include "engine/ecMemoStrings.h"
#include "engine/ecSyntAnal_clients.h"
#include "engine/ecSyntAnal_textsource.h"
#include "platform/Canvas.h"

#include <QCursor>
#include <QTimer>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace {

// Moves of up to this many lines shift the pixels already painted; farther jumps repaint.
constexpr int MaxPixelScrollLines = 20;
// Wheel turns are counted in eighths of a degree; one notch (120) scrolls three lines.
constexpr int WheelUnitsPerLine = 40;
// The mouse must leave the automatic-scroll origin by more than this before it scrolls.
constexpr int AutoScrollDeadZone = 15;

// Integer division would round towards zero: a caret 5 pixels left of the edge with columns of 8
// must give -1, not 0, or it would stay partly hidden.
int FloorDiv(int A, int B) { return int(std::floor(double(A) / B)); }
int CeilDiv(int A, int B) { return int(std::ceil(double(A) / B)); }

}  // namespace

// Stores the new top left position, moves or repaints the pixels, and tells the followers once at
// the end. Returns whether anything moved. Line and row are corrected here against the text; the
// horizontal position is taken as it comes, so SetScrollPosX and ScrollCaret cut it at zero first.
bool TSyntMemoCore::ScrollText(int XScrollPos, int YScrollPos, int YSubLine)
{
    bool moved = false;
    YScrollPos = std::max(0, YScrollPos);
    YSubLine = std::max(0, YSubLine);
    // Without a window the position still changes; just the painting is left out.
    const bool window = EditorHasWindow(FHost) && !FDestroying;

    if (XScrollPos != FLeftTopPos.X) {
        const int old = FLeftTopPos.X;
        FLeftTopPos.X = XScrollPos;
        moved = true;
        if (window) {
            if (FTransparent) {
                Invalidate();
            } else {
                QRect area = TextArea();
                if (FOptions.testFlag(soDrawCurLineFocus))
                    area.adjust(1, 0, -1, 0);
                // A view moving right shifts the pixels left: from column 3 to 5 with 8-pixel
                // columns dx is -16. The product is taken in 64 bits because a dragged bar may ask
                // for a position near INT_MAX.
                const qint64 dx = qint64(old - XScrollPos) * DefTextExt().width();
                if (std::abs(dx) >= area.width())
                    FHost->InvalidateRect(area);
                else
                    FHost->ScrollArea(int(dx), 0, area);
            }
        }
    }

    if (YScrollPos != FLeftTopPos.Y || YSubLine != FTopSubLine) {
        int line = YScrollPos;
        int sub = YSubLine;
        const int count = LineCount();
        if (!FOptions.testFlag(soScrollLastLine)) {
            // The last line stays at the bottom edge: the view never shows room below it.
            const int limit = std::max(0, FLineCount - VisibleLines());
            // The limit is a visual row, so the line and row asked for are turned into one before
            // comparing. With 100 rows and 30 visible the limit is 70, and asking for row 85 ends
            // at 70. A line past the end is handled apart, as it has no row to compare.
            if (line < count && LineToLog(line, sub) > limit)
                LogToLine(limit, line, sub);
            else if (line >= count && count > 0)
                LogToLine(limit, line, sub);
        }
        // Reached with a line past the end when the view may scroll beyond the last page: the last
        // row of the last line becomes the top. An empty text has just 0, 0.
        if (line >= count) {
            if (count == 0) {
                line = 0;
                sub = 0;
            } else {
                line = count - 1;
                sub = GetLineInfo(line)->LineCount() - 1;
            }
        } else if (count > 0) {
            sub = std::min(sub, std::max(0, GetLineInfo(line)->LineCount() - 1));
        }
        // Compared again after the corrections, which may lead back to where the view already
        // stands; then nothing is painted and no one is notified.
        if (line != FLeftTopPos.Y || sub != FTopSubLine) {
            moved = true;
            if (std::abs(line - FLeftTopPos.Y) <= MaxPixelScrollLines) {
                // Must be measured before FLeftTopPos changes, since it gives where the new top
                // line stands in the present view; the shift below is worked out from it.
                int newTop = LineTop(line, true);
                if (line < count) {
                    const TLineInfo* li = GetLineInfo(line);
                    // The rows of the wrapped line that will be above the top edge add to the
                    // distance.
                    for (int s = 0; s < sub; ++s)
                        newTop += li->GetHeights(s);
                }
                FLeftTopPos.Y = line;
                FTopSubLine = sub;
                if (window) {
                    // The automatic-scroll mark stays in place while the text moves under it, so
                    // shifting the pixels would drag the mark along; the whole view is painted
                    // again instead.
                    if (FTransparent || FDoScroll) {
                        Invalidate();
                    } else {
                        const QSize client = FHost->ClientSize();
                        const QRect area(0, FMargin.top(), client.width(),
                                         client.height() - FMargin.top() - FMargin.bottom());
                        // If the new top row now stands at 64 and the top margin is 4, the pixels
                        // move by -60, that is up. A shift as large as the area leaves no painted
                        // pixel to reuse, hence the plain repaint.
                        const int dy = FMargin.top() - newTop;
                        if (std::abs(dy) >= area.height())
                            FHost->InvalidateRect(area);
                        else
                            FHost->ScrollArea(0, dy, area);
                        InvalidateGutter();
                    }
                }
            } else {
                FLeftTopPos.Y = line;
                FTopSubLine = sub;
                if (window)
                    Invalidate();
            }
        }
    }

    if (moved) {
        // The new position is already stored at this point. That matters because UpdateScrollBars
        // may scroll back to the top and so enter ScrollText again.
        UpdateScrollBars();
        UpdateCaret();
        DoScroll();
    }
    return moved;
}

void TSyntMemoCore::SetScrollPosX(int Value)
{
    Value = std::max(0, Value);
    if (Value != FLeftTopPos.X)
        ScrollText(Value, FLeftTopPos.Y, FTopSubLine);
}

// Vertical scroll positions count visual rows, not lines of the text, so each row of a wrapped
// line is a stop of its own.
int TSyntMemoCore::ScrollPosY() { return LineToLog(FLeftTopPos.Y, FTopSubLine); }

void TSyntMemoCore::SetScrollPosY(int Value)
{
    int line = 0;
    int sub = 0;
    // The row is split into a line and a row within it; ScrollText does the correcting, so callers
    // may pass a value beyond the last row.
    LogToLine(Value, line, sub);
    ScrollText(FLeftTopPos.X, line, sub);
}

void TSyntMemoCore::SetTopLine(int Value)
{
    Value = std::clamp(Value, 0, LineCount());
    if (Value != FLeftTopPos.Y)
        SetScrollPosY(LineToLog(Value, 0));
}

void TSyntMemoCore::SetMultiLine(bool Value)
{
    if (Value == FMultiLine)
        return;
    BeginUpdate();
    FMultiLine = Value;
    FLeftTopPos.Y = 0;
    FTopSubLine = 0;
    SetCaretPos(TCaretPos{FCaretPos.X, 0});
    // The update must be closed before the bars are set, because UpdateScrollBars returns at once
    // while FUpdateCount is above zero.
    EndUpdate();
    UpdateScrollBars();
    Invalidate();
}

// ---- the caret into view --------------------------------------------------------------------

bool TSyntMemoCore::ScrollCaret(TCaretPos Cp, TScrollAlignment VertAlign, TScrollAlignment HorzAlign)
{
    // Works out the top left position that brings Cp to the wanted place and leaves the move to
    // ScrollText. The result tells whether the view moved, so false also means that the caret was
    // already in view.
    if (!EditorHasWindow(FHost) || FDestroying)
        return false;
    const int count = LineCount();
    const bool virtualPos = FOptionsEx.testFlag(soVirtualCaretPos);
    if (!virtualPos) {
        if (count == 0)
            return false;
        // Without virtual caret positions the target must be an existing line, so one below the
        // text is taken as the last line.
        Cp.Y = std::min(Cp.Y, count - 1);
    }
    Cp.Y = std::max(0, Cp.Y);
    // Unfolding changes the row count and may change where the line stands, so it has to come
    // before the measuring below.
    if (ShowLine(Cp.Y))
        CollapsedChanged();

    const QPoint at = CaretToMouse(Cp.X, Cp.Y);
    // With the margins taken off, x and y are measured from the corner of the text area; negative
    // values lie left of it or above it.
    const int x = at.x() - FMargin.left();
    const int y = at.y() - FMargin.top();
    const QRect area = TextArea();
    const int w = area.width();
    const int h = area.height();
    const int cw = std::max(1, DefTextExt().width());
    const int dlh = std::max(1, DefLineHeight());
    const int lineH = Cp.Y < count ? LineHeight(Cp) : dlh;

    int newX = FLeftTopPos.X;
    // Text wrapped at the window width has nothing to the side; text wrapped at the right margin
    // may still reach past the window.
    if (!FWordWrap || FOptions.testFlag(soBreakOnRightMargin)) {
        TScrollAlignment a = HorzAlign;
        // The nearest edge moves the view just when the caret is outside it; a caret already
        // within the width keeps newX.
        if (a == saNearestEdge)
            a = x < 0 ? saMinEdge : (x > w ? saMaxEdge : saNone);
        switch (a) {
        // Each rounding goes away from the text area, so the caret comes wholly into view. With
        // 8-pixel columns, x = -5 moves one column left, and x = 205 in a width of 200 moves one
        // column right.
        case saMinEdge: newX += FloorDiv(x, cw); break;
        case saCenter: newX += CeilDiv(x - w / 2, cw); break;
        case saMaxEdge: newX += CeilDiv(x - w, cw); break;
        default: break;
        }
        newX = std::max(0, newX);
    }

    int topLine = FLeftTopPos.Y;
    int topSub = FTopSubLine;
    TScrollAlignment v = VertAlign;
    // The whole row of the caret must fit, so the lower bound is h - lineH and not h.
    if (v == saNearestEdge)
        v = y < 0 ? saMinEdge : (y > h - lineH ? saMaxEdge : saNone);
    if (v == saMinEdge || v == saCenter || v == saMaxEdge) {
        // d is the height wanted above the caret row: none at the top edge, half of the spare room
        // for the centre, all of it at the bottom. For h = 300 and rows of 20 that is 0, 140 or
        // 280.
        int d = v == saMinEdge ? 0 : (v == saCenter ? (h - lineH) / 2 : h - lineH);
        int line = Cp.Y;
        int sub = Cp.Y < count ? GetLineInfo(Cp.Y)->SubLineForPos(LinePos(Cp.X)) : 0;
        bool found = false;
        if (Cp.Y >= count) {
            // A virtual position below the text: the rows below the last line are of the
            // default height.
            if (count > 0) {
                d -= (Cp.Y - count + 1) * dlh;
                line = count - 1;
                sub = GetLineInfo(line)->LineCount() - 1;
            } else {
                d -= Cp.Y * dlh;
                line = 0;
                sub = 0;
            }
            // The empty rows below the text already fill the wanted height, so the last row of the
            // text becomes the top without going further up.
            if (d < 1) {
                found = true;
                if (Cp == FCaretPos && !FOptionsEx.testFlag(soUnlimitedCaretPos)) {
                    const int caretLine = d / dlh + FCaretPos.Y - 1;
                    if (caretLine != FCaretPos.Y && caretLine >= 0)
                        FCaretPos.Y = caretLine;
                }
            }
        }
        if (!found) {
            const TLineInfo* li = GetLineInfo(line);
            // Goes up through the rows of the caret's own line first, taking each height from d.
            // At the top edge d starts at 0, so the caret row itself ends the search.
            for (int s = sub; s >= 0; --s) {
                d -= li->GetHeights(s);
                if (d < 1) {
                    sub = s;
                    found = true;
                    break;
                }
            }
        }
        if (!found) {
            int stopSub = 0;
            const int stop = WalkVisibleLines(
                line - 1, false,
                [&](int, TLineInfo* li) {
                    if (d >= li->Height()) {
                        d -= li->Height();
                        return false;
                    }
                    stopSub = li->LineCount() - 1;
                    // The line that no longer fits whole is taken from its last row upwards, so
                    // the view may start inside a wrapped line. With d = 30 and three rows of 20,
                    // row 2 leaves 10 and row 1 leaves -10: row 1 is the top.
                    while (stopSub > 0 && d > 0) {
                        d -= li->GetHeights(stopSub);
                        if (d < 1)
                            break;
                        --stopSub;
                    }
                    return true;
                },
                true);
            // No line stopped the walk, or there is none above: the text starts before the wanted
            // height is used up, so the view goes to its beginning.
            if (stop < 0 || line == 0) {
                line = 0;
                sub = 0;
            } else {
                line = stop;
                sub = stopSub;
            }
        }
        topLine = line;
        topSub = sub;
    }
    return ScrollText(newX, topLine, topSub);
}

// ---- scroll bars ----------------------------------------------------------------------------

void TSyntMemoCore::UpdateScrollBars()
{
    if (FUpdateCount > 0 || !EditorHasWindow(FHost) || FDestroying)
        return;
    // Laying lines out while painting changes the count; the bars (and a view they may
    // move) wait until the paint is over.
    if (FPaintDepth > 0) {
        // Only marks that the bars are due; the range must not be taken from a row count that is
        // still changing.
        FScrollBarsPending = true;
        return;
    }
    // While a thumb is dragged its range stays as it is and just the position is refreshed, so the
    // thumb does not slip from under the mouse. Wrapped text is excepted vertically and gets a new
    // range even then.
    const bool dragV = FCurScroll == ssVertical && !FWordWrap;
    const bool dragH = FCurScroll == ssHorizontal;

    // Vertical.
    if (dragV) {
        TScrollBarInfo info = FHost->ScrollBar(TScrollBarKind::Vertical);
        // The reverse of the scaling in VScroll, which multiplies the bar position by the same
        // factor; the lower bound of 1 avoids a division by zero.
        info.Pos = ScrollPosY() / std::max(1, FScrollDelit.y());
        FHost->SetScrollBar(TScrollBarKind::Vertical, info, FHost->ScrollBarShown(TScrollBarKind::Vertical), true);
    } else {
        // Whether the text needs scrolling at all is another question than whether the bar
        // shows: an editor whose owner scrolls it with bars of its own has none.
        bool needed = false;
        TScrollBarInfo info;
        if (FMultiLine && LineCount() > 0) {
            const int page = VisibleLines();
            // The maximum is the last row, not the count: 100 rows give 99. If the last line may
            // reach the top, a page of 30 adds 29, giving 128, and the thumb can then go to 128 -
            // 30 + 1 = 99.
            qint64 max = FLineCount;
            if (FOptions.testFlag(soScrollLastLine) && page > 0)
                max += page - 1;
            --max;
            info = TScrollBarInfo{0, int(std::min<qint64>(max, INT_MAX)), page, ScrollPosY()};
            // With a page of 30, 30 rows give a maximum of 29 and need no bar; 31 rows give 30 and
            // do.
            needed = max > 0 && page > 0 && max >= page;
        }
        const bool allowed = FScrollBars == ssVertical || FScrollBars == ssBoth;
        FHost->SetScrollBar(TScrollBarKind::Vertical, allowed ? info : TScrollBarInfo{}, allowed && needed, true);
        // Text that fits is shown from its first row. The call comes back here through ScrollText,
        // but with the position at 0 it ends there.
        if (!needed && ScrollPosY() > 0)
            SetScrollPosY(0);
    }

    // Horizontal.
    if (dragH) {
        TScrollBarInfo info = FHost->ScrollBar(TScrollBarKind::Horizontal);
        info.Pos = FLeftTopPos.X / std::max(1, FScrollDelit.x());
        FHost->SetScrollBar(TScrollBarKind::Horizontal, info, FHost->ScrollBarShown(TScrollBarKind::Horizontal), true);
    } else {
        bool shown = false;
        TScrollBarInfo info;
        if (FScrollBars == ssHorizontal || FScrollBars == ssBoth) {
            const int page = VisibleCols();
            info.Page = page;
            info.Pos = FLeftTopPos.X;
            if (FWordWrap) {
                // The right margin the wrapped text may be scrolled along comes with the
                // text margins; until then wrapped text has nothing to scroll sideways.
                shown = false;
            } else if (FOptions.testFlag(soVariableHorzScrollBar)) {
                const int cw = std::max(1, DefTextExt().width());
                const int widest = WidestVisibleLine();
                const int width = TextArea().width();
                // The bar also stays while the view is scrolled sideways, even if the lines have
                // become short, so there is a way back.
                shown = widest >= width - cw || FLeftTopPos.X != 0;
                if (shown) {
                    int max = (widest - width) / cw + page + 1;
                    // Keeps the present position within reach: at column 50 with a page of 40 the
                    // maximum becomes 89, and 89 - 40 + 1 is 50.
                    if (max < FLeftTopPos.X)
                        max = FLeftTopPos.X + page - 1;
                    info.Max = max;
                }
            } else {
                // The fixed range does not depend on the text, and command 322 jumps to the same
                // 800.
                info.Max = 800;
                shown = true;
            }
        }
        FHost->SetScrollBar(TScrollBarKind::Horizontal, info, shown, true);
    }
}

// The bars' codes and the commands meet here, so both scroll by the same steps. Positions may fall
// below zero: SetScrollPosX and ScrollText cut them off. Numbers not listed do nothing.
void TSyntMemoCore::ExecScrollCommand(int Command)
{
    switch (Command) {
    case 311: SetScrollPosY(ScrollPosY() - 1); break;
    case 312: SetScrollPosY(ScrollPosY() + 1); break;
    case 313: SetScrollPosX(FLeftTopPos.X - 1); break;
    case 314: SetScrollPosX(FLeftTopPos.X + 1); break;
    case 315: SetScrollPosY(ScrollPosY() - VisibleLines()); break;
    case 316: SetScrollPosY(ScrollPosY() + VisibleLines()); break;
    case 317: SetScrollPosX(FLeftTopPos.X - VisibleCols()); break;
    case 318: SetScrollPosX(FLeftTopPos.X + VisibleCols()); break;
    case 319: SetScrollPosY(0); break;
    case 320: {
        const int count = LineCount();
        // Aims at the last row of the last line; ScrollText pulls the view back to a full last
        // page unless soScrollLastLine is set. An empty text has no last line to ask for its rows.
        SetScrollPosY(count == 0 ? 0 : LineToLog(count - 1, GetLineInfo(count - 1)->LineCount() - 1));
        break;
    }
    case 321: SetScrollPosX(0); break;
    case 322: SetScrollPosX(800); break;
    default: break;
    }
}

void TSyntMemoCore::VScroll(int Code, int Pos)
{
    switch (Code) {
    case 0: ExecScrollCommand(311); break;
    case 1: ExecScrollCommand(312); break;
    case 2: ExecScrollCommand(315); break;
    case 3: ExecScrollCommand(316); break;
    case 5:
        // Must be set before scrolling, because ScrollText updates the bars and would otherwise
        // replace the range during the drag.
        FCurScroll = ssVertical;
        SetScrollPosY(int(std::min<qint64>(qint64(Pos) * FScrollDelit.y(), INT_MAX)));
        ShowScrollHint();
        break;
    case 6: ExecScrollCommand(319); break;
    case 7: ExecScrollCommand(320); break;
    case 8:
        // The drag state is cleared first, so that UpdateScrollBars sets the full range again and
        // catches up with changes made during the drag.
        FCurScroll = ssNone;
        UpdateScrollBars();
        break;
    default: break;
    }
}

void TSyntMemoCore::HScroll(int Code, int Pos)
{
    switch (Code) {
    case 0: ExecScrollCommand(313); break;
    case 1: ExecScrollCommand(314); break;
    case 2: ExecScrollCommand(317); break;
    case 3: ExecScrollCommand(318); break;
    case 4:
    case 5:
        FCurScroll = ssHorizontal;
        // The bar position is scaled in 64 bits and cut at INT_MAX, so a large factor cannot
        // overflow the int.
        SetScrollPosX(int(std::min<qint64>(qint64(Pos) * FScrollDelit.x(), INT_MAX)));
        break;
    case 6: ExecScrollCommand(321); break;
    case 7: ExecScrollCommand(322); break;
    case 8:
        FCurScroll = ssNone;
        UpdateScrollBars();
        break;
    default: break;
    }
}

void TSyntMemoCore::Resize()
{
    // A new width changes where this text wraps, so its rows are laid out again before the row
    // count is used for the limit below.
    if (FWordWrap && !FOptions.testFlag(soBreakOnRightMargin))
        ResetLineHeights(true, TextLine(0), TextLine(-1));
    if (!FOptions.testFlag(soScrollLastLine)) {
        // A taller window may show room below the last line: the top comes down again.
        const int limit = std::max(0, FLineCount - VisibleLines());
        if (ScrollPosY() > limit)
            SetScrollPosY(limit);
    }
    UpdateScrollBars();
    UpdateCaret();
}

// ScrollText calls this after a move, with the position, the bars and the caret already up to
// date: first the event, then the plug-ins among the clients, and last the text source if it is
// one too.
void TSyntMemoCore::DoScroll()
{
    if (OnScroll)
        OnScroll(this);
    FSyntClients.ForEach([](const TSyntClientList::TEntry& entry) {
        if (auto* plugIn = dynamic_cast<IecSyntMemoPlugIn2*>(entry.Object))
            plugIn->ScrolledNotice();
        return true;
    });
    if (auto* plugIn = dynamic_cast<IecSyntMemoPlugIn2*>(FTextSource.Get()))
        plugIn->ScrolledNotice();
    // The origin mark is painted over the text: it must be drawn again where it stands.
    if (FDoScroll)
        Invalidate();
}

void TSyntMemoCore::CollapsedChanged()
{
    // The rows are counted anew first; then the caret leaves a line that is now hidden, and the
    // host's event comes last, when both are settled.
    CalcLineCount(false);
    const TCaretPos to = SkipHidden(FCaretPos.X, FCaretPos.Y, false);
    if (to != FCaretPos)
        SetCaretPos(to);
    UpdateEditor();
    if (OnCollapsedChanged)
        OnCollapsedChanged(this);
}

// ---- the wheel and automatic scrolling -----------------------------------------------------

void TSyntMemoCore::WheelScroll(int AngleDelta, int PixelDelta)
{
    // Touchpads and fine wheels report small steps: they add up until a whole line is
    // reached, and what is left over waits for the next step.
    int lines = 0;
    // A pixel step is preferred when there is one, and the two kinds keep separate rests.
    if (PixelDelta != 0) {
        const int lineHeight = std::max(1, DefLineHeight());
        FWheelPixelRest += PixelDelta;
        lines = FWheelPixelRest / lineHeight;
        FWheelPixelRest -= lines * lineHeight;
    } else {
        FWheelRest += AngleDelta;
        // An angle of 30 gives no line and leaves 30; another 30 makes 60, one line with 20 left
        // over. Division towards zero does the same for turns the other way.
        lines = FWheelRest / WheelUnitsPerLine;
        FWheelRest -= lines * WheelUnitsPerLine;
    }
    if (lines != 0)
        SetScrollPosY(ScrollPosY() - lines);
}

void TSyntMemoCore::StartAutoScroll(QPoint Origin)
{
    FDoScroll = true;
    FDoScrollOrg = Origin;
    if (!FTimerScroll->isActive()) {
        // The unique connection keeps a later start from connecting the slot again, which would
        // scroll several times per tick.
        connect(FTimerScroll, &QTimer::timeout, this, &TSyntMemoCore::AutoScrollTimerTick, Qt::UniqueConnection);
        FTimerScroll->start();
    }
    Invalidate();
}

// The flag is cleared before the repaint, so the origin mark disappears; a call when no scrolling
// is active does nothing.
void TSyntMemoCore::StopAutoScroll()
{
    if (!FDoScroll)
        return;
    FDoScroll = false;
    FTimerScroll->stop();
    Invalidate();
}

void TSyntMemoCore::AutoScrollTimerTick()
{
    // The mouse is asked for its position on each tick, so the view keeps moving while the mouse
    // rests.
    if (EditorHasWindow(FHost))
        AutoScrollTick(FHost->ScreenToClient(QCursor::pos()).y());
}

void TSyntMemoCore::AutoScrollTick(int MouseY)
{
    if (!FDoScroll)
        return;
    const int dy = MouseY - FDoScrollOrg.y();
    // The speed grows with the distance from the origin: 16 pixels, the first distance past the
    // dead zone, give one row per tick and 48 give three. Above the origin dy is negative and the
    // view goes up.
    if (std::abs(dy) > AutoScrollDeadZone)
        SetScrollPosY(ScrollPosY() + dy / 16);
}

void TSyntMemoCore::DrawScrollOrigin(TCanvas* Canvas) const
{
    if (!Canvas)
        return;
    const int cx = FDoScrollOrg.x();
    const int cy = FDoScrollOrg.y();
    Canvas->Save();
    Canvas->SetPen(QPen(Qt::black));
    Canvas->SetBrush(QBrush(Qt::white));
    // 16 pixels on each side and the centre one make 33, so the circle lies evenly around the
    // origin.
    Canvas->Ellipse(QRect(cx - 16, cy - 16, 33, 33));
    Canvas->SetBrush(QBrush(Qt::black));
    Canvas->Polygon({QPoint(cx, cy - 12), QPoint(cx - 8, cy - 4), QPoint(cx + 8, cy - 4)});
    Canvas->Polygon({QPoint(cx, cy + 12), QPoint(cx - 8, cy + 4), QPoint(cx + 8, cy + 4)});
    Canvas->FillRect(QRect(cx - 1, cy - 1, 3, 3), QBrush(Qt::black));
    Canvas->Restore();
}
