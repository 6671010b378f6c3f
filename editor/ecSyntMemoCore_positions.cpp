// Logical columns: character indexes of a line against the columns they are shown in once
// tabs are expanded to the editor's tab stops.
#include "editor/ecSyntMemoCore.h"
#include "editor/ecLineInfo.h"
#include "editor/ecTabList.h"
#include "engine/ecMemoStrings.h"
#include "engine/ecStrUtils_chars.h"

namespace {

// A tab may take no room only when something other than a tab or a line break stands
// before it on the same line; otherwise two tabs in a row could collapse to one.
bool ZeroTabAllowed(const QString& S, int TabIndex, bool Option)
{
    // The first character of a line has nothing before it, so a tab there takes room whatever the
    // option says; the test also keeps S[TabIndex - 1] in range.
    if (!Option || TabIndex == 0)
        return false;
    const QChar before = S[TabIndex - 1];
    return before != u'\t' && !IsLineBreakChar(before);
}

int TabEnd(const TTabList* Tabs, int Column, bool AllowZero)
{
    // Without a tab list a tab counts as one column, like any other character.
    if (!Tabs)
        return Column + 1;
    // The result never lies before Column, so the width ExpandTabs takes from it cannot turn
    // negative.
    return std::max(Tabs->NextTab(DisplayCol(Column), AllowZero).Value(), Column);
}

}  // namespace

// Walks from the start of the line, because the width of a tab depends on the column it begins in.
// If the stop after column 1 is 4, "a" TAB "b" with X = 2 gives 1, then 4.
int TSyntMemoCore::LinesPosToLogX(const QString& S, int X) const
{
    const bool zeroTabs = FOptionsEx.testFlag(soAllowZeroTab);
    const int n = std::min<qsizetype>(std::max(X, 0), S.size());
    int c = 0;
    for (int i = 0; i < n; ++i)
        c = S[i] == u'\t' ? TabEnd(FTabList.get(), c, ZeroTabAllowed(S, i, zeroTabs)) : c + 1;
    // Positions past the end of the line count one column each: with size 3 and X = 5, two columns
    // are added.
    if (X > S.size())
        c += X - int(S.size());
    return c;
}

TCaretPos TSyntMemoCore::LogToLinesPos(TCaretPos P) const
{
    if (P.Y < 0 || P.Y >= LineCount())
        return P;
    const QString s = Lines()->Get(P.Y);
    const bool zeroTabs = FOptionsEx.testFlag(soAllowZeroTab);
    int c = 0;
    for (int i = 0; i < s.size(); ++i) {
        c = s[i] == u'\t' ? TabEnd(FTabList.get(), c, ZeroTabAllowed(s, i, zeroTabs)) : c + 1;
        // The first character that ends beyond P.X holds the column, so a column inside a tab
        // gives the tab itself. For "a" TAB "b" with the tab ending at 4, columns 1 to 3 all give
        // index 1. A tab of no width does not move c and is passed over.
        if (c > P.X)
            return {i, P.Y};
    }
    return {int(s.size()) + (P.X - c), P.Y};
}

TCaretPos TSyntMemoCore::LinesPosToLog(TCaretPos P) const
{
    if (P.Y < 0 || P.Y >= LineCount())
        return P;
    return {LinesPosToLogX(Lines()->Get(P.Y), P.X), P.Y};
}

bool TSyntMemoCore::ZeroTabAllowedAfter(QChar C) { return C != u'\t' && !IsLineBreakChar(C); }

int TSyntMemoCore::TabStopAfter(int Column, int TabPos) const
{
    // TabPos counts from 1, so TabPos - 1 is the character before the tab, and the first character
    // of the text has none.
    const bool allowZero =
        FOptionsEx.testFlag(soAllowZeroTab) && TabPos > 1 && ZeroTabAllowedAfter(Lines()->Chars(TabPos - 1));
    return TabEnd(FTabList.get(), Column, allowZero);
}

void TSyntMemoCore::ExpandTabs(QString& S, int TextPos, int Column) const
{
    QString out;
    out.reserve(S.size());
    int column = Column;
    for (int i = 0; i < S.size(); ++i) {
        if (S[i] == u'\t') {
            // The character before the tab is looked up in the stored text, not in S, so a piece
            // that starts in the middle of a line expands as the whole line would.
            const int stop = TabStopAfter(column, TextPos + i + 1);
            out += QString(stop - column, u' ');
            column = stop;
        } else {
            out += S[i];
            ++column;
        }
    }
    S = out;
}

// ---- visual lines ------------------------------------------------------------------------

namespace {

int SubLineStart(const TLineInfo* Info, int SubLine)
{
    // Break k is where row k + 1 begins; row 0 has no break of its own.
    return SubLine > 0 ? Info->GetWordBreak(SubLine - 1).Value() : 0;
}

}  // namespace

TCaretPos TSyntMemoCore::CaretToVisual(TCaretPos P)
{
    const TLineInfo* li = GetLineInfo(P.Y);
    const int n = li->LineCount();
    int k = 0;
    // A position exactly on a break belongs to the row after it: with breaks 10 and 20, X = 10
    // becomes column 0 of row 1.
    while (k < n - 1 && li->GetWordBreak(k).Value() <= P.X)
        ++k;
    return {P.X - SubLineStart(li, k), LineToLog(P.Y, 0) + k};
}

TCaretPos TSyntMemoCore::VisualToCaret(TCaretPos V)
{
    int line = 0;
    int sub = 0;
    LogToLine(V.Y, line, sub);
    return {V.X + SubLineStart(GetLineInfo(line), sub), line};
}

void TSyntMemoCore::VisualLineBounds(int V, int& Start, int& End)
{
    int line = 0;
    int sub = 0;
    LogToLine(V, line, sub);
    // A row past the text gives an empty range at its end.
    if (line >= LineCount()) {
        Start = End = TextLength();
        return;
    }
    const TLineInfo* li = GetLineInfo(line);
    const int start = SubLineStart(li, sub);
    const int end = std::max(start, sub + 1 < li->LineCount() ? li->GetWordBreak(sub).Value() : LineLength(line));
    // LineIndex counts from 1, while the bounds returned here are offsets from 0.
    const int lineStart = Lines()->LineIndex(line) - 1;
    Start = lineStart + start;
    End = lineStart + end;
}

int TSyntMemoCore::VisualLineIndex(int V)
{
    if (V == -1)
        V = CaretToVisual(FCaretPos).Y;
    if (LineCount() == 0 || V < 0 || V >= FLineCount)
        return -1;
    return CaretPosToStrPos(VisualToCaret({0, V})).Value();
}

int TSyntMemoCore::VisualLineFromChar(int Pos)
{
    const TCaretPos p = Pos == -1 ? FCaretPos : StrPosToCaretPos(TextPos(Pos));
    return CaretToVisual(p).Y;
}

int TSyntMemoCore::VisualLineLength(int Pos)
{
    int start = 0;
    int end = 0;
    // For -1 the result is the unselected characters on the rows the selection touches: from the
    // start of its first row to the end of its last, less the selection. Rows spanning 0 to 30
    // with 12 selected give 18.
    if (Pos == -1) {
        int ignored = 0;
        VisualLineBounds(VisualLineFromChar(FSelStart + FSelLength), ignored, end);
        VisualLineBounds(VisualLineFromChar(FSelStart), start, ignored);
        return end - start - FSelLength;
    }
    if (Pos < 0 || Pos >= TextLength())
        return 0;
    VisualLineBounds(VisualLineFromChar(Pos), start, end);
    return end - start;
}
