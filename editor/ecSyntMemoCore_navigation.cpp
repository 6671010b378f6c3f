// The navigation commands (1 to 299): caret moves by character, word, line, page and
// document, plain or extending a stream or column selection, the smart caret of wrapped
// lines and the column kept across a run of vertical moves.

#include "editor/ecLineInfo.h"
#include "editor/ecSyntMemoCore.h"
#include "engine/ecMemoStrings.h"
#include "engine/ecStrUtils_chars.h"

#include <algorithm>

namespace {

bool IsBlankChar(QChar C) { return IsSpaceChar(C) && !IsLineBreakChar(C); }

}  // namespace

void TSyntMemoCore::ExecNavigation(int Command, void* Data)
{
    // The remainder picks the move and the range picks the selection: 4, 104 and 204 all make move
    // 4, first plain, then extending a stream selection, then a column one.
    const int base = Command % 100;
    if (Command <= 100) {
        if (FOptions.testFlag(soKeepSelMode)) {
            // A mode chosen by its command keeps extending until it is switched off.
            FShiftDown = FSelectMode != msNone;
        } else {
            SetSelectMode(msNone);
            FShiftDown = false;
        }
    } else if (Command <= 200) {
        if (FSelectMode == msNone || FSelectMode == msColumn)
            SetSelectMode(msNormal);
        FShiftDown = true;
    } else {
        SetSelectMode(msColumn);
        FShiftDown = true;
    }
    // Move 17 takes its target from Data, so it is not flagged as key navigation.
    FKeyNavigate = base != 17;

    // The move may raise (a host's handler, a layout); the caret setter's flags must not
    // outlive it, or the next click would extend a selection.
    int keptColumn = -1;
    struct Epilogue {
        TSyntMemoCore* core;
        int& kept;
        ~Epilogue()
        {
            core->FShiftDown = false;
            core->FKeyNavigate = false;
            // The end of this move is what VerticalStartPoint compares the caret with next time.
            // The kept column is written after the caret setter has run, so it overrides whatever
            // the setter left there; -1 means the move had none to keep.
            core->FColPos = core->FCaretPos;
            if (kept >= 0)
                core->FKeepedXPos = kept;
        }
    } epilogue{this, keptColumn};

    // Tests Command, not base, so the extending forms such as 103 or 207 always take the ordinary
    // moves.
    const bool smartNumber = Command == 3 || Command == 4 || Command == 7 || Command == 8 || Command == 18 ||
                             Command == 19;
    if (smartNumber && FOptions.testFlag(soSmartCaret) && SmartCaretMove(base))
        return;
    RunNavigationBase(base, Data, keptColumn);
}

// Grow is true for moves towards the end of the text and gives SkipHidden its direction. A line
// outside the text has nothing hidden to skip and goes to the setter as it is.
void TSyntMemoCore::MoveCaretTo(int X, int Line, bool Grow)
{
    if (Line >= 0 && Line < LineCount())
        SetCaretPos(SkipHidden(X, Line, Grow));
    else
        SetCaretPos(TCaretPos{X, Line});
}

// Gives the point a vertical move starts from, which need not be the caret, and in KeptColumn the
// column to remember for the next one, or -1 for none.
TCaretPos TSyntMemoCore::VerticalStartPoint(int& KeptColumn)
{
    KeptColumn = -1;
    TCaretPos point = FCaretPos;
    if (FOptions.testFlag(soFixedColumnMove) && FCaretPos.Y == FColPos.Y && FCaretPos.X >= FColPos.X)
        point = FColPos;
    if (!FOptions.testFlag(soKeepCaretInText))
        return point;
    // Past the first wrap break the caret itself is the start, and no column is kept.
    if (FWordWrap && point.Y < LineCount()) {
        TLineInfo* info = GetLineInfo(point.Y);
        if (info->WordBreakCount() > 0 && point.X >= info->GetWordBreak(0).Value())
            return point;
    }
    // The first move of a run notes the caret's visual column, say 40. While that is kept, a caret
    // that landed on column 10 of a shorter line still starts from 40, and 40 is passed on again.
    if (FKeepedXPos == -1) {
        KeptColumn = LinesPosToLog(point).X;
        return point;
    }
    KeptColumn = FKeepedXPos;
    return LogToLinesPos(TCaretPos{FKeepedXPos, point.Y});
}

// Returns false when the line has no wrap breaks, and the caller then makes the ordinary move.
bool TSyntMemoCore::SmartCaretMove(int Base)
{
    if (Base == 3 || Base == 4) {
        int unused = -1;
        const TCaretPos start = VerticalStartPoint(unused);
        const int height = LineHeight(start);
        const QPoint at = CaretToMouse(start.X, start.Y);
        // Aims at the middle of the neighbouring row: with a height of 20 and the caret's top at
        // 100, up gives 90 and down gives 130.
        const int y = Base == 3 ? at.y() - height / 2 : at.y() + height + height / 2;
        SetCaretPos(MouseToCaret(at.x() + 2, y));
        return true;
    }
    const int line = FCaretPos.Y;
    if (!FWordWrap || line >= LineCount())
        return false;
    TLineInfo* info = GetLineInfo(line);
    const int breaks = info->WordBreakCount();
    if (breaks == 0)
        return false;
    int sub = 0;
    // Finds the wrapped row holding the caret. With breaks at 10 and 20, caret 12 gives sub 1 and
    // the row 10 to 19; caret 25 gives sub 2 and 20 to the line's end. The end stops one short of
    // a break because a caret on the break belongs to the next row.
    for (int i = breaks - 1; i >= 0; --i)
        if (info->GetWordBreak(i).Value() <= FCaretPos.X) {
            sub = i + 1;
            break;
        }
    const int first = sub == 0 ? 0 : info->GetWordBreak(sub - 1).Value();
    const int last = sub < breaks ? info->GetWordBreak(sub).Value() - 1 : LineLength(line);
    SetCaretPos(TCaretPos{Base == 7 || Base == 18 ? first : last, line});
    return true;
}

void TSyntMemoCore::RunNavigationBase(int Base, void* Data, int& KeptColumn)
{
    const bool keepInText = FOptions.testFlag(soKeepCaretInText);
    const int x = FCaretPos.X;
    const int y = FCaretPos.Y;
    switch (Base) {
    case 1:
        if (x > 0 || !keepInText)
            MoveCaretTo(x - 1, y, false);
        else
            MoveCaretTo(LineLength(y - 1), y - 1, false);
        break;
    case 2:
        if (keepInText && x >= LineLength(y)) {
            if (y + 1 < LineCount())
                MoveCaretTo(0, y + 1, true);
        } else {
            MoveCaretTo(x + 1, y, true);
        }
        break;
    case 3:
    case 4: {
        const TCaretPos start = VerticalStartPoint(KeptColumn);
        // The column crosses over in visual form and is turned back for the target line, so the
        // character index may differ between the two lines.
        const int visual = LinesPosToLog(start).X;
        int target = start.Y + (Base == 3 ? -1 : 1);
        // The inner max keeps the bounds in order for an empty text, where LineCount() - 1 is -1
        // and clamp would be undefined.
        if (!FOptionsEx.testFlag(soVirtualCaretPos))
            target = std::clamp(target, 0, std::max(LineCount() - 1, 0));
        MoveCaretTo(LogToLinesPos(TCaretPos{visual, target}).X, target, Base == 4);
        break;
    }
    case 5: {
        const TCaretPos p = PrevWord(FCaretPos);
        MoveCaretTo(p.X, p.Y, false);
        break;
    }
    case 6: {
        const TCaretPos p = NextWord(FCaretPos);
        MoveCaretTo(p.X, p.Y, true);
        break;
    }
    case 7: MoveCaretTo(0, y, false); break;
    case 8: MoveCaretTo(LineLength(y), y, true); break;
    case 9:
    case 10: {
        const int before = ScrollPosY();
        const QPoint at = CaretToMouse(x, y);
        const int page = VisibleLines();
        SetScrollPosY(Base == 9 ? before - page : before + page);
        // If the view could not scroll, the caret itself moves by a page; otherwise it is set
        // again at the screen point it had before.
        if (ScrollPosY() == before)
            MoveCaretTo(x, Base == 9 ? y - page : y + page, Base == 10);
        else
            SetCaretPos(MouseToCaret(at.x(), at.y()));
        break;
    }
    case 11: MoveCaretTo(x + VisibleCols(), y, true); break;
    case 12: MoveCaretTo(std::max(0, x - VisibleCols()), y, false); break;
    case 13: MoveCaretTo(x, TopLine(), false); break;
    case 14: MoveCaretTo(x, TopLine() + VisibleLines() - 1, true); break;
    case 15: SetCaretPos(TCaretPos{0, 0}); break;
    case 16: SetCaretStrPos(TextLength()); break;
    case 17:
        if (Data)
            SetCaretPos(*static_cast<const TCaretPos*>(Data));
        break;
    case 18:
        if (y < LineCount()) {
            const QString s = Lines()->Get(y);
            int first = 0;
            while (first < s.size() && IsBlankChar(s[first]))
                ++first;
            if (first == s.size())
                first = 0;
            // Toggles between the first non-blank and column 0: with four leading blanks, x = 6
            // goes to 4, and x = 4 or 2 goes to 0.
            if (first >= x)
                first = 0;
            MoveCaretTo(first, y, false);
        }
        break;
    case 19:
        if (y < LineCount()) {
            const QString s = Lines()->Get(y);
            int last = int(s.size());
            while (last > 0 && IsBlankChar(s[last - 1]))
                --last;
            // The mirror of move 18: for "abc" plus two blanks, x = 1 goes to 3, 3 goes to 5, and
            // 5 back to 3.
            if (last == x)
                last = int(s.size());
            MoveCaretTo(last, y, true);
        }
        break;
    case 20:
        // Like move 1, but goes to the previous line's end from column 0 whatever
        // soKeepCaretInText says.
        if (x > 0)
            MoveCaretTo(x - 1, y, false);
        else
            MoveCaretTo(LineLength(y - 1), y - 1, false);
        break;
    default: break;  // numbers without a move of their own
    }
}
