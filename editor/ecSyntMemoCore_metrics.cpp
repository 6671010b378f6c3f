// Line metrics of the editor core: the layout list and its visual-line sums, the walk over
// shown lines, visual line numbers, caret and pixel conversions, the heights of lines and
// the settings that change them, and the choice of the monospaced cell layout.
//
// The layout list holds one entry per text line; the visual-line index mirrors it (and the
// folds) so that the answers that would otherwise walk from line 0 come from sums. Every
// change to an entry goes through SyncLineValue, every change to the folds is seen through
// the collapsed ranges' revision.
#include "editor/EditorHost.h"
#include "editor/ecCollapsedRanges.h"
#include "editor/ecDefaultStyles.h"
#include "editor/ecEmbObj.h"
#include "editor/ecLineInfo.h"
#include "editor/ecLineLayout.h"
#include "editor/ecSyncEdit.h"
#include "editor/ecSyntMemoCore.h"
#include "editor/ecVisualLineIndex.h"
#include "engine/ecMemoStrings.h"
#include "engine/ecSyntAnal.h"
#include "engine/ecSyntAnal_lexer.h"
#include "engine/ecSyntAnal_rules.h"
#include "platform/Canvas.h"
#include "platform/Font.h"
#include "platform/TextStyle.h"

#include <QScopeGuard>
#include <QSet>
#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <tuple>

namespace {

int ClampInt(qint64 v) { return int(std::clamp<qint64>(v, INT_MIN, INT_MAX)); }

// From this length on a line is laid out only as far as the view reaches into it, plus
// at least this many characters: a few screens to scroll along before the next part is
// laid out.
constexpr int LongLineFrom = 4096;
constexpr qint64 LongLineMargin = 1024;

// How far into Line (a line index) its layout has to reach now: the whole line, but for a
// long unwrapped line only what the view and the caret reach into it, with a margin
// (TLineInfo::LaidOutTo).
int LayoutReach(const TSyntMemoCore& Core, int Line, int Length)
{
    // Shorter lines are laid out whole: their layout costs less than working out a part.
    // A wrapped line needs every break for its row count, and a line not aligned left
    // its whole width for where it starts; an embedded object counts as a column of its
    // own, which the columns of the view below do not, so a line holding one is laid out
    // whole (the program opens every document through such a source, mostly without any).
    if (Length < LongLineFrom || Core.WordWrap() || Core.Alignment() != taLeftJustify)
        return Length;
    if (const auto* objects = qobject_cast<TecEmbeddedObjects*>(Core.TextSource());
        objects && objects->Count() > 0 && !objects->ObjectsAtLine(Line).empty())
        return Length;
    // Columns are never fewer than the characters before them, so the columns shown are
    // a reach in characters that is never short (hidden text aside, which takes no room:
    // the margin covers what little of it there usually is).
    const qint64 columns = std::max(Core.VisibleCols(), 1);
    qint64 shown = qint64(std::max(0, Core.ScrollPosX())) + columns + 1;
    if (Line == Core.CaretPos().Y)
        shown = std::max<qint64>(shown, qint64(Core.CaretPos().X) + 1);
    const qint64 reach = shown + std::max<qint64>(LongLineMargin, 2 * columns);
    return reach >= Length ? Length : int(reach);
}

}  // namespace

// ---- the layout list and its sums ------------------------------------------------------

TLineInfo* TSyntMemoCore::LineDesc(int Line) const
{
    return FLinesDesc.Get(Line);
}

bool TSyntMemoCore::FoldHidden(int Line) const
{
    return !FDisableFolding && !FCollapsed->IsLineVisible(TextLine(Line));
}

void TSyntMemoCore::SyncLineValue(int Line)
{
    TVisualLineIndex::TLineValue value;
    const TLineInfo* li = LineDesc(Line);
    if (FoldHidden(Line) || (li && li->Hidden()))
        value = TVisualLineIndex::TLineValue{0, 0, false};
    else if (li)
        value = TVisualLineIndex::TLineValue{li->LineCount(), li->Height(), false};
    FVisualLines->Set(Line, value);
}

void TSyntMemoCore::ResizeLinesDesc(int Count)
{
    const int old = FLinesDesc.Count();
    if (Count == old)
        return;
    FLinesDesc.Resize(Count);
    if (Count > old)
        FVisualLines->Insert(old, Count - old);
    else
        FVisualLines->Erase(Count, old - Count);
    // Lines that came or went may lie in folds: look at the folds again.
    FFoldRevision = -1;
}

void TSyntMemoCore::SyncVisualLines()
{
    const int count = LineCount();
    if (FLinesDesc.Count() != count)
        ResizeLinesDesc(count);
    if (FFoldRevision == FCollapsed->Revision())
        return;
    std::vector<std::pair<int, int>> now;
    if (!FDisableFolding) {
        const TRangeList& hidden = FCollapsed->HiddenLines();
        for (int i = 0; i < hidden.Count(); ++i)
            now.emplace_back(hidden.Items(i)->StartPos(), hidden.Items(i)->EndPos());
    }
    // Lines that were folded and lines that are folded now: every other line kept its value.
    for (const auto* list : {&FFoldSnapshot, &now})
        for (auto [from, to] : *list)
            for (int line = std::max(0, from); line < std::min(to, count); ++line)
                SyncLineValue(line);
    FFoldSnapshot = std::move(now);
    FFoldRevision = FCollapsed->Revision();
    const int total = ClampInt(FVisualLines->TotalSubLines());
    if (total != FLineCount) {
        FLineCount = total;
        UpdateScrollBars();
    }
}

void TSyntMemoCore::ResetLineHeights(bool Clear, TextLine From, TextLine To)
{
    const int count = LineCount();
    if (FLinesDesc.Count() != count) {
        ResizeLinesDesc(count);
        if (!Clear)
            CalcLineCount(false);
    }
    const int last = To.Value() < 0 || To.Value() >= count ? count - 1 : To.Value();
    const int first = std::max(0, From.Value());
    if (Clear && first == 0 && last == count - 1) {
        // The whole list: drop the layouts there are and start the sums afresh rather than
        // one line at a time.
        FLinesDesc.DropAll();
        FVisualLines->Reset(count);
        FFoldSnapshot.clear();
        FFoldRevision = -1;
    } else {
        for (const auto& [line, li] : FLinesDesc.Laid(first, last)) {
            if (Clear) {
                FLinesDesc.Drop(line);
                SyncLineValue(line);
            } else {
                li->SetInvalid(true);
            }
        }
    }
    if (Clear)
        CalcLineCount(false);
}

void TSyntMemoCore::AdjustLineList(TCaretPos P, int N)
{
    const int size = FLinesDesc.Count();
    const int y = std::clamp(P.Y, 0, std::max(0, size - 1));
    // Where the fold intervals seen so far moved with the lines.
    std::function<int(int)> moved = [](int line) { return line; };
    if (N < 0) {
        const int start = std::min(P.X > 0 ? y + 1 : y, size);
        const int k = std::min(-N, size - start);
        if (k > 0) {
            FLinesDesc.Erase(start, k);
            FVisualLines->Erase(start, k);
        }
        moved = [start, k](int line) { return line >= start + k ? line - k : (line >= start ? start : line); };
    } else if (N > 0) {
        const int at = std::min(y + 1, size);
        FLinesDesc.Insert(at, N);
        FVisualLines->Insert(at, N);
        moved = [at, N](int line) { return line >= at ? line + N : line; };
    }
    for (auto& [from, to] : FFoldSnapshot) {
        from = moved(from);
        to = moved(to);
    }
    if (TLineInfo* li = LineDesc(y)) {
        li->SetInvalid(true);
        FLinesDesc.Drop(y);
        SyncLineValue(y);
    }
    FFoldRevision = -1;
    SyncVisualLines();
    const int total = ClampInt(FVisualLines->TotalSubLines());
    if (total != FLineCount) {
        FLineCount = total;
        UpdateScrollBars();
    }
}

// ---- laying out one line ----------------------------------------------------------------

void TSyntMemoCore::ContinueAnalysis(int Pos)
{
    if (TClientSyntAnalyzer* analysis = SyntObj())
        analysis->TryAppend(Pos);
    // Asked for every line painted or measured: the formatters were found when their
    // clients were listed. Read by index, as the list stands at each step, so a client
    // that leaves while a formatter prepares is neither asked nor read after it went.
    const std::vector<TSyntClientList::TEntry>& entries = FSyntClients.Entries();
    for (size_t i = 0; i < entries.size(); ++i)
        if (IecExternalFormatter* formatter = entries[i].Formatter)
            formatter->AnalyzeTo(Pos);
}

TLineInfo* TSyntMemoCore::GetLineInfo(int Line)
{
    const int count = LineCount();
    if (Line < 0 || Line >= count) {
        FDefaultLineDesc->SetHeights(0, DefTextExt().height());
        return FDefaultLineDesc.get();
    }
    if (FLinesDesc.Count() < count) {
        ResizeLinesDesc(count);
        CalcLineCount(false);
    }
    SyncVisualLines();
    TLineInfo* li = FLinesDesc.Get(Line);
    const int length = Lines()->LineLength(Line);
    const int needed = FCanvas ? LayoutReach(*this, Line, length) : length;
    if (li && !li->Invalid() && (li->LaidOutWhole() || li->LaidOutTo() >= needed))
        return li;
    // A part that grows grows by a quarter at least: scrolling along a long line lays it
    // out a few times per doubling of the reach, not once for every step. It is laid out
    // on from the last stop of the part before, not from the line's start again.
    int reach = needed;
    const bool grows = li && !li->Invalid() && !li->LaidOutWhole();
    if (grows && reach < length)
        reach = int(std::min<qint64>(length, std::max<qint64>(reach, qint64(li->LaidOutTo()) * 5 / 4)));
    if (!li)
        li = FLinesDesc.Make(Line);
    const int before = FVisualLines->Get(Line).SubLines;

    bool resumable = grows;
    const auto layOut = [&](int upTo) {
        const int lineStart = Lines()->LineIndex(Line) - 1;
        const int laidOut = resumable ? li->LaidOutTo() : 0;
        if (upTo >= length)
            ContinueAnalysis(Line + 1 < count ? Lines()->LineIndex(Line + 1) - 1 : TextLength());
        else
            ContinueAnalysis(lineStart + upTo);
        if (FCanvas) {
            const int left = FMargin.left() - FLeftTopPos.X * DefTextExt().width();
            int right = 0;
            if (FHost)
                right = LayoutWidth(FHost);
            ProcessLine(*FCanvas, *li, Line, ptLineHeight, QRect(left, 0, right - left, 0), QPoint(laidOut, 0), 0,
                        upTo >= length ? 0 : upTo);
        }
        li->SetLaidOutTo(upTo >= length ? TLineInfo::WholeLine : upTo);
        resumable = true;
    };
    layOut(reach);
    // Whether a line is hidden as a whole is known only from all of it.
    if (!li->LaidOutWhole() && li->HiddenByStyle())
        layOut(length);
    li->SetInvalid(false);
    if (OnAfterCalcLineInfo)
        OnAfterCalcLineInfo(this, li, Line);

    SyncLineValue(Line);
    const int after = FVisualLines->Get(Line).SubLines;
    if (after != before) {
        FLineCount += after - before;
        UpdateScrollBars();
    }
    if (Line == FCaretPos.Y)
        MoveCaretOutOfHidden();
    return li;
}

void TSyntMemoCore::MoveCaretOutOfHidden()
{
    // Moving the caret repaints and may scroll: never from inside a paint.
    if (FPaintDepth > 0) {
        FCaretMovePending = true;
        return;
    }
    const TCaretPos to = SkipHidden(FCaretPos.X, FCaretPos.Y, false);
    if (to != FCaretPos)
        SetCaretPos(to);
}

void TSyntMemoCore::EndPaint()
{
    if (FPaintDepth > 0)
        --FPaintDepth;
    if (FPaintDepth == 0 && FCaretMovePending) {
        FCaretMovePending = false;
        MoveCaretOutOfHidden();
    }
    if (FPaintDepth == 0 && FScrollBarsPending) {
        FScrollBarsPending = false;
        UpdateScrollBars();
    }
}

// ---- the walk over shown lines and visual line numbers ---------------------------------------

int TSyntMemoCore::WalkVisibleLines(int StartLine, bool Forward, const TVisibleLineVisitor& Visit, bool Exact)
{
    const int count = LineCount();
    if (StartLine < 0 || StartLine >= count)
        return 0;
    const TRangeList* hidden = FDisableFolding ? nullptr : &FCollapsed->HiddenLines();
    int line = StartLine;
    while (line >= 0 && line < count) {
        if (hidden) {
            const int r = hidden->RangeAt(line);
            if (r >= 0) {
                const TRange* range = hidden->Items(r);
                line = Forward ? range->EndPos() : range->StartPos() - 1;
                continue;
            }
        }
        TLineInfo* li = Exact ? GetLineInfo(line) : LineDesc(line);
        if (!(li && li->Hidden()) && Visit(line, li))
            return line;
        line += Forward ? 1 : -1;
    }
    return Forward ? count : -1;
}

int TSyntMemoCore::CalcLineCount(bool Exact)
{
    SyncVisualLines();
    if (Exact)
        WalkVisibleLines(0, true, [](int, TLineInfo*) { return false; }, true);
    const int total = ClampInt(FVisualLines->TotalSubLines());
    if (total != FLineCount) {
        FLineCount = total;
        UpdateScrollBars();
    }
    return total;
}

int TSyntMemoCore::LineToLog(int Line, int SubLine)
{
    SyncVisualLines();
    const TLineInfo* li = LineDesc(Line);
    if (SubLine >= (li ? li->LineCount() : 1))
        SubLine = 0;
    // Lines before Line; a start past the text counts nothing.
    const int start = Line - 1;
    const qint64 before = start < 0 || start >= LineCount() ? 0 : FVisualLines->SubLinesBefore(Line);
    return ClampInt(before + SubLine);
}

void TSyntMemoCore::LogToLine(int LogLine, int& Line, int& SubLine)
{
    SyncVisualLines();
    std::tie(Line, SubLine) = FVisualLines->Find(std::max(0, LogLine));
}

// ---- nearest shown position --------------------------------------------------------------

int TSyntMemoCore::SkipInvisible(int Line, bool Grow)
{
    // A line outside the text has no neighbour to look for: it stays, and the caller keeps
    // it in the text (a walk from there would answer line 0).
    if (Line < 0 || Line >= LineCount())
        return Line;
    const int found = WalkVisibleLines(Line, Grow, [](int, TLineInfo*) { return true; }, true);
    if ((Grow && found < Line) || (!Grow && found > Line))
        return Line;
    return found;
}

TCaretPos TSyntMemoCore::SkipHidden(int X, int Line, bool Grow)
{
    const int count = LineCount();
    Line = SkipInvisible(Line, Grow);
    if (Line >= count) {
        if (FOptionsEx.testFlag(soVirtualCaretPos))
            return TCaretPos{X, Line};
        Line = count - 1;
    }
    if (Line < 0)
        Line = 0;
    if (FCollapseStyle != csLineSeparator && !FDisableFolding) {
        int pos = 0;
        if (!CollapsedTextOfLine(Line, pos).isEmpty()) {
            const int labelColumn = pos - (Lines()->LineIndex(Line) - 1) + 1;
            if (labelColumn < X) {
                if (Grow) {
                    const TCollapsedRange* range = FCollapsed->GetCollapsed(TextLine(Line));
                    X = 0;
                    Line = std::min(count - 1, Line + (range ? range->LineCount() : 1));
                } else {
                    X = labelColumn;
                }
            }
        }
    }
    const int length = Lines()->LineLength(Line);
    if (X > 0 && X < length) {
        const int lineStart = Lines()->LineIndex(Line) - 1;
        // A long line may be analysed only as far as it was shown: the styles that hide
        // text are known from the analysis of the text up to the caret.
        ContinueAnalysis(lineStart + X + 1);
        auto hiddenAt = [&](int x) {
            TLineLayout& layout = Layout();
            TTextStyle style;
            layout.ResetCanvasStyle(style, lineStart + x);
            TStyleEntries list;
            GetStyleList(lineStart + x, list, slAll, true);
            layout.ApplyStyleEntries(style, list, false, false);
            layout.ApplyStyleEntries(style, list, true, false);
            return layout.HiddenStyle();
        };
        if (Grow) {
            while (X < length && hiddenAt(X))
                ++X;
        } else {
            while (X > 0 && hiddenAt(X))
                --X;
        }
    }
    return TCaretPos{X, Line};
}

// ---- heights ------------------------------------------------------------------------------

int TSyntMemoCore::LineHeight(int Line)
{
    if (FoldHidden(Line) || !EditorHasWindow(FHost))
        return 0;
    return GetLineInfo(Line)->Height();
}

int TSyntMemoCore::LineHeight(TCaretPos cp)
{
    if (FoldHidden(cp.Y) || !EditorHasWindow(FHost))
        return 0;
    TLineInfo* li = GetLineInfo(cp.Y);
    return li->GetHeights(li->SubLineForPos(LinePos(cp.X)));
}

int TSyntMemoCore::SingleLineHeight(int Line)
{
    if (TextLength() == 0)
        return DefTextExt().height();
    if (!EditorHasWindow(FHost))
        return 0;
    return GetLineInfo(Line)->GetHeights(0);
}

int TSyntMemoCore::DefLineHeight() const
{
    // As a row is laid out: spacing below zero leaves it no lower than its text.
    const int text = DefTextExt().height();
    return std::max(text, text + FLineSpacing + FLineSpacingBefore + FLineSpacingAfter);
}

int TSyntMemoCore::LineTop(int Line, bool Exact)
{
    SyncVisualLines();
    const int top = FLeftTopPos.Y;
    int y = FMargin.top();
    if (FTopSubLine > 0 && top >= 0 && top < LineCount()) {
        const TLineInfo* li = GetLineInfo(top);
        for (int s = 0; s < FTopSubLine && s < li->LineCount(); ++s)
            y -= li->GetHeights(s);
    }
    if (Line == top)
        return y;
    const int count = LineCount();
    const int from = std::clamp(std::min(Line, top), 0, count);
    const int to = std::clamp(std::max(Line, top), 0, count);
    if (Exact)
        for (int line = from; line < to; ++line)
            if (!FoldHidden(line))
                GetLineInfo(line);
    const qint64 span = FVisualLines->HeightBetween(from, to, DefTextExt().height());
    return ClampInt(Line < top ? y - span : y + span);
}

// ---- caret and pixels ----------------------------------------------------------------------

QPoint TSyntMemoCore::CaretToMouse(int cX, int cY)
{
    const int count = LineCount();
    const int colWidth = DefTextExt().width();
    if (FOptionsEx.testFlag(soVirtualCaretPos) && cY >= count) {
        const int y = LineTop(cY) + (cY - count) * DefLineHeight();
        return QPoint((cX - FLeftTopPos.X) * colWidth + FMargin.left(), y);
    }
    QPoint at;
    if (FCanvas && cY >= 0 && cY < count) {
        TLineInfo* li = GetLineInfo(cY);
        const int left = FMargin.left() - FLeftTopPos.X * colWidth;
        at = ProcessLine(*FCanvas, *li, cY, ptTextToMouse, QRect(left, 0, LayoutWidth(FHost) - left, 0), QPoint(cX, 0));
    }
    const int x = at.x() == 0 ? FMargin.left() : at.x();
    return QPoint(x, LineTop(cY) + at.y());
}

int TSyntMemoCore::LineAtPos(int& Y)
{
    const int count = LineCount();
    const int top = FLeftTopPos.Y;
    const int defHeight = DefTextExt().height();
    int rest = Y - LineTop(top);
    if (rest < 0) {
        if (top <= 0) {
            Y = 0;
            return 0;
        }
        rest = -rest;
        int stopHeight = 0;
        // A point on a line's top edge belongs to that line, so the walk passes a line only
        // while more than its height is left.
        const int line = WalkVisibleLines(
            top - 1, false,
            [&](int, TLineInfo* li) {
                const int h = li ? li->Height() : defHeight;
                if (rest > h) {
                    rest -= h;
                    return false;
                }
                stopHeight = h;
                return true;
            },
            true);
        if (line < 0) {
            Y = defHeight - rest;
            return -1;
        }
        Y = stopHeight - rest;
        return line;
    }
    int line = WalkVisibleLines(
        top, true,
        [&](int, TLineInfo* li) {
            const int h = li ? li->Height() : defHeight;
            if (rest >= h) {
                rest -= h;
                return false;
            }
            return true;
        },
        true);
    if (top < 0 || top >= count)
        line = count;
    Y = rest;
    // Below the text every default line height is one more virtual line.
    if (FOptionsEx.testFlag(soVirtualCaretPos) && line >= count) {
        const int dlh = DefLineHeight();
        if (dlh > 0 && rest > dlh) {
            line += rest / dlh;
            Y = rest % dlh;
        }
    }
    return line;
}

TCaretPos TSyntMemoCore::MouseToCaret(int X, int Y)
{
    int offset = Y;
    const int line = LineAtPos(offset);
    if (line < 0)
        return TCaretPos{0, 0};
    const int count = LineCount();
    const int colWidth = DefTextExt().width();
    if (line < count) {
        if (!FCanvas)
            return TCaretPos{0, line};
        TLineInfo* li = GetLineInfo(line);
        const int left = FMargin.left() - FLeftTopPos.X * colWidth;
        const QPoint r =
            ProcessLine(*FCanvas, *li, line, ptMouseToText, QRect(left, 0, LayoutWidth(FHost) - left, 0), QPoint(X, offset));
        return TCaretPos{r.x(), line};
    }
    if (FOptionsEx.testFlag(soVirtualCaretPos))
        return TCaretPos{(X - FMargin.left()) / std::max(1, colWidth) + FLeftTopPos.X, line};
    return StrPosToCaretPos(TextPos(TextLength()));
}

bool TSyntMemoCore::IsOverCollapsedTextIcon(int X, int Y)
{
    if (FCollapseStyle == csLineSeparator || !FCanvas)
        return false;
    int offset = Y;
    const int line = LineAtPos(offset);
    if (line < 0 || line >= LineCount())
        return false;
    TLineInfo* li = GetLineInfo(line);
    const int left = FMargin.left() - FLeftTopPos.X * DefTextExt().width();
    return ProcessLine(*FCanvas, *li, line, ptTestOverCollapsed, QRect(left, 0, LayoutWidth(FHost) - left, 0),
                       QPoint(X, offset))
               .x() > 0;
}

int TSyntMemoCore::TokenAtPos(QPoint Pos)
{
    TClientSyntAnalyzer* analysis = SyntObj();
    if (!TextArea().contains(Pos) || !analysis || analysis->TagCount() == 0)
        return -1;
    const TCaretPos cp = MouseToCaret(Pos.x(), Pos.y());
    return analysis->TokenAtPos(CaretPosToStrPos(cp).Value());
}

// ---- sizes of the view -----------------------------------------------------------------------

QRect TSyntMemoCore::TextArea() const
{
    const QSize client = FHost ? FHost->ClientSize() : QSize();
    return QRect(QPoint(FMargin.left(), FMargin.top()),
                 QPoint(client.width() - FMargin.right() - 1, client.height() - FMargin.bottom() - 1));
}

int TSyntMemoCore::VisibleCols() const
{
    const int colWidth = DefTextExt().width();
    if (colWidth == 0)
        return 0;
    return std::max(0, TextArea().width() / colWidth);
}

int TSyntMemoCore::VisibleLines()
{
    int height = 0;
    if (FHost)
        height = FHost->ClientSize().height() > 0 ? FHost->ClientSize().height() : FHost->ControlSize().height();
    height -= FMargin.top() + FMargin.bottom();
    int lines = 0;
    WalkVisibleLines(
        FLeftTopPos.Y, true,
        [&](int, TLineInfo* li) {
            for (int s = li->LineCount() - 1; s >= 0; --s) {
                const int h = li->GetHeights(s);
                if (h > height)
                    return true;
                height -= h;
                ++lines;
            }
            return false;
        },
        true);
    const int defHeight = DefTextExt().height();
    // A part row counts when it is at least half a row; exact halves go to the even count.
    return lines + (defHeight > 0 ? int(std::lrint(double(height) / defHeight)) : 0);
}

int TSyntMemoCore::WidestVisibleLine()
{
    int height = (FHost ? FHost->ControlSize().height() : 0) - FMargin.top() - FMargin.bottom();
    int widest = 0;
    WalkVisibleLines(
        FLeftTopPos.Y, true,
        [&](int, TLineInfo* li) {
            height -= li->Height();
            widest = std::max(widest, li->Width());
            return height <= 0;
        },
        true);
    return widest;
}

// ---- unfolding and repainting ---------------------------------------------------------------

bool TSyntMemoCore::ShowLines(int FirstLine, int LastLine)
{
    if (FDisableFolding)
        return false;
    if (LastLine == -1)
        LastLine = LineCount() - 1;
    bool removed = false;
    for (int i = FCollapsed->Count() - 1; i >= 0; --i) {
        const TCollapsedRange* range = FCollapsed->Ranges(i);
        const int first = range->Line().Value();
        const qint64 end = qint64(first) + range->LineCount();
        if (first < LastLine && end > FirstLine) {
            ResetLineHeights(true, TextLine(first), TextLine(ClampInt(end)));
            FCollapsed->Delete(i);
            removed = true;
        }
    }
    if (!removed)
        return false;
    CalcLineCount(false);
    UpdateScrollBars();
    return true;
}

void TSyntMemoCore::InvalidateLines(int sLine, int eLine, bool UpdateHeights)
{
    if (UpdateHeights)
        ResetLineHeights(false, TextLine(sLine), TextLine(eLine));
    if (!EditorHasWindow(FHost))
        return;
    const QSize client = FHost->ClientSize();
    const int top = LineTop(sLine);
    if (top < client.height())
        FHost->InvalidateRect(QRect(QPoint(FMargin.left(), top),
                                    QPoint(client.width() - FMargin.right() - 1, client.height() - FMargin.bottom() - 1)));
}

void TSyntMemoCore::InvalidateTextRange(int StartPos, int EndPos, bool UpdateHeights)
{
    if (StartPos == EndPos)
        return;
    const int a = StrPosToCaretPos(TextPos(StartPos)).Y;
    const int b = StrPosToCaretPos(TextPos(EndPos)).Y;
    InvalidateLines(std::min(a, b), std::max(a, b), UpdateHeights);
}

// ---- the monospaced cell layout --------------------------------------------------------------

namespace {

// Whether every style a run may be drawn in keeps the control font's cell.
class TMonoStyleCheck {
public:
    explicit TMonoStyleCheck(const TFont& Font) : FFont(Font) {}

    bool Style(const TSyntaxFormat* S) const
    {
        if (!S || !S->Enabled() || S->FormatType() != ftCustomFont)
            return true;
        const TFont* f = S->Font();
        return f->Size() == FFont.Size() && f->Name() == FFont.Name();
    }

    bool Collection(const TStylesCollection* C) const
    {
        if (!C)
            return true;
        for (int i = 0; i < C->Count(); ++i)
            if (!Style(C->Items(i)))
                return false;
        return true;
    }

    // The lexer and, through its enabled sub-lexer rules, every lexer it uses; each once.
    bool Lexer(const TSyntAnalyzer* L)
    {
        if (!L || FVisited.contains(L))
            return true;
        FVisited.insert(L);
        if (!Style(L->MarkedBlock()) || !Style(L->SearchMatch()) || !Style(L->CurrentLine()) || !Style(L->DefStyle()))
            return false;
        if (const TTokenRuleCollection* rules = L->TokenRules())
            for (int i = 0; i < rules->Count(); ++i)
                if (rules->Items(i)->Enabled() && !Style(rules->Items(i)->Style()))
                    return false;
        if (const TBlockRuleCollection* rules = L->BlockRules())
            for (int i = 0; i < rules->Count(); ++i)
                if (rules->Items(i)->Enabled() && !Style(rules->Items(i)->Style()))
                    return false;
        if (const TSubAnalyzerRules* rules = L->SubAnalyzers())
            for (int i = 0; i < rules->Count(); ++i) {
                const TSubAnalyzerRule* rule = rules->Items(i);
                if (!rule->Enabled())
                    continue;
                if (!Style(rule->Style()) || !Lexer(rule->SyntAnalyzer()))
                    return false;
            }
        return true;
    }

private:
    const TFont& FFont;
    QSet<const TSyntAnalyzer*> FVisited;
};

// The cell every printable ASCII character measures on Canvas in each font a run of Base
// may take where styles keep its face and size (bold or not, italic or not; a line under
// or through the text takes no room), when they all measure alike and the widths of
// characters side by side add up; empty otherwise. Every ordered pair of the characters
// is measured side by side, so a pair set closer or wider apart shows. Where it holds, the
// x of a place on a line of such characters follows from its column, measured or not.
QSize MeasuredCellOf(TCanvas& Canvas, const QFont& Base)
{
    QString single;
    for (char16_t c = 0x20; c < 0x7F; ++c)
        single += QChar(c);
    QString pairs;
    pairs.reserve(single.size() * single.size() * 2);
    for (QChar a : single)
        for (QChar b : single) {
            pairs += a;
            pairs += b;
        }
    QSize cell;
    Canvas.Save();
    const auto restore = qScopeGuard([&Canvas] { Canvas.Restore(); });
    for (const bool bold : {false, true})
        for (const bool italic : {false, true}) {
            QFont font = Base;
            font.setBold(bold);
            font.setItalic(italic);
            Canvas.SetFont(font);
            if (cell.isEmpty())
                cell = Canvas.TextExtent(u"W");
            if (cell.width() <= 0 || cell.height() <= 0)
                return QSize();
            // A font of fractional advances shows already in the short line; most fonts
            // are such, and the long one is measured only for the fonts left.
            if (Canvas.TextExtent(single) != QSize(int(single.size()) * cell.width(), cell.height()))
                return QSize();
            for (QChar c : single)
                if (Canvas.TextExtent(QStringView(&c, 1)) != cell)
                    return QSize();
            if (Canvas.TextExtent(pairs) != QSize(int(pairs.size()) * cell.width(), cell.height()))
                return QSize();
        }
    return cell;
}

}  // namespace

bool TSyntMemoCore::StylesKeepFont()
{
    TMonoStyleCheck check(*FFont);
    const TDefaultStyles* d = FDefaultStyles.get();
    const TSyntSyncEdit* sync = FSyncEditing.get();
    bool keep = check.Style(sync->InactiveWordsStyle()) && check.Style(sync->ActiveWordsStyle()) &&
                check.Style(sync->SyncRangeStyle()) && check.Style(d->SearchMark()) && check.Style(d->SelectioMark()) &&
                check.Style(d->CurrentLine()) && check.Style(d->CollapseMark()) &&
                check.Collection(FUserStyles.Get() ? FUserStyles.Get()->Styles() : nullptr);
    if (keep)
        if (TClientSyntAnalyzer* analysis = SyntObj())
            keep = check.Lexer(analysis->Owner());
    return keep;
}

void TSyntMemoCore::CheckMeasuredCell()
{
    FMeasuredCell = QSize();
    // The cell layout draws over a selection in the editor's font whatever the override
    // asks; measured runs take the override's font.
    if (!FCanvas || FMonoFont || !TMonoStyleCheck(*FFont).Style(FSelectionStyleOverride) || !StylesKeepFont())
        return;
    // As the walks make the editor's font: the resolution and the zoom of its own canvas.
    TTextStyle style;
    style.PixelsPerInch = FCanvas->PixelsPerInch();
    style.Zoom = FZoom;
    style.SetFont(*FFont);
    if (!FMeasuredCellOf || FMeasuredCellOf->canvas != FCanvas || FMeasuredCellOf->font != style.Font)
        FMeasuredCellOf = MeasuredCellKey{FCanvas, style.Font, MeasuredCellOf(*FCanvas, style.Font)};
    FMeasuredCell = FMeasuredCellOf->cell;
}

void TSyntMemoCore::CheckMonoFont()
{
    if (!FCanvas)
        return;
    const auto measured = qScopeGuard([this] { CheckMeasuredCell(); });
    bool mono = false;
    if (FMonoFontMode != mfVariable && FZoom == 100) {
        TTextStyle style;
        style.PixelsPerInch = FCanvas->PixelsPerInch();
        style.SetFont(*FFont);
        FCanvas->Save();
        FCanvas->SetFont(style.Font);
        // A font whose narrow and wide letters differ is of variable pitch.
        const int narrow = FCanvas->TextExtent(u"i").width();
        const bool fixedPitch = narrow > 0 && narrow == FCanvas->TextExtent(u"W").width() &&
                                narrow == FCanvas->TextExtent(u".").width();
        const QSize cell = FCanvas->TextExtent(u"W");
        FCanvas->Restore();
        if (!fixedPitch) {
            mono = false;
        } else if (FMonoFontMode == mfFixed) {
            mono = true;
        } else {
            mono = StylesKeepFont();
        }
        if (mono && !FMonoFont)
            FDefExt = cell;
    }
    if (mono == FMonoFont)
        return;
    FMonoFont = mono;
    ResetLineHeights(false, TextLine(0), TextLine(-1));
}

void TSyntMemoCore::FontChanged()
{
    FMonoFont = false;
    CheckMonoFont();
    ResetLineHeights(false, TextLine(0), TextLine(-1));
    Invalidate();
}

// ---- settings that change line heights ------------------------------------------------------

void TSyntMemoCore::SetWordWrap(bool Value)
{
    if (Value == FWordWrap)
        return;
    FWordWrap = Value;
    // Wrapped lines fit the window: nothing is left to the left of the view.
    if (Value)
        FLeftTopPos.X = 0;
    UpdateEditor();
    ScrollCaret();
}

void TSyntMemoCore::SetLineSpacing(int Value)
{
    if (Value == FLineSpacing)
        return;
    FLineSpacing = Value;
    ResetLineHeights(false, TextLine(0), TextLine(-1));
    Invalidate();
}

void TSyntMemoCore::SetLineSpacingBefore(int Value)
{
    if (Value == FLineSpacingBefore)
        return;
    FLineSpacingBefore = Value;
    ResetLineHeights(false, TextLine(0), TextLine(-1));
    Invalidate();
}

void TSyntMemoCore::SetLineSpacingAfter(int Value)
{
    if (Value == FLineSpacingAfter)
        return;
    FLineSpacingAfter = Value;
    ResetLineHeights(false, TextLine(0), TextLine(-1));
    Invalidate();
}

void TSyntMemoCore::SetOptionsEx(TSyntaxMemoOptionsEx Value)
{
    if (Value == FOptionsEx)
        return;
    FOptionsEx = Value;
    ResetLineHeights(false, TextLine(0), TextLine(-1));
    Invalidate();
}

void TSyntMemoCore::SetDisableFolding(bool Value)
{
    if (Value == FDisableFolding)
        return;
    BeginUpdate();
    FDisableFolding = Value;
    FFoldRevision = -1;
    if (FCollapsed->Count() > 0)
        ResetLineHeights(true, TextLine(0), TextLine(-1));
    // Folds that come back may cover the caret: it goes to the line that holds them.
    if (!Value) {
        const TCaretPos to = SkipHidden(FCaretPos.X, FCaretPos.Y, false);
        if (to != FCaretPos)
            SetCaretPos(to);
    }
    EndUpdate();
    Invalidate();
}

void TSyntMemoCore::SetMonoFontMode(TMonoFontMode Value)
{
    FMonoFontMode = Value;
    CheckMonoFont();
}

void TSyntMemoCore::SetZoom(int Value)
{
    if (Value < 11 || Value > 999 || Value == FZoom)
        return;
    FZoom = Value;
    CheckMonoFont();
    // The line numbers grow and shrink with the text.
    UpdateLineNumbersWidth();
    UpdateEditor();
    if (TClientSyntAnalyzer* analysis = SyntObj())
        analysis->ResetStaples();
    if (OnZoom)
        OnZoom(this);
}

void TSyntMemoCore::SetCharset(int Value)
{
    Lines()->CharSet = Value;
    FFont->SetCharset(TFontCharset(quint8(Value)));
    ResetLineHeights(false, TextLine(0), TextLine(-1));
    CheckMonoFont();
    Invalidate();
}
