// Logical columns: character indexes of a line against the columns they are shown in once
// tabs are expanded to the editor's tab stops.
#include "editor/ecSyntMemoCore.h"
#include "editor/ecTabList.h"
#include "engine/ecMemoStrings.h"
#include "engine/ecStrUtils_chars.h"

namespace {

// A tab may take no room only when something other than a tab or a line break stands
// before it on the same line; otherwise two tabs in a row could collapse to one.
bool ZeroTabAllowed(const QString& S, int TabIndex, bool Option)
{
    if (!Option || TabIndex == 0)
        return false;
    const QChar before = S[TabIndex - 1];
    return before != u'\t' && !IsLineBreakChar(before);
}

int TabEnd(const TTabList* Tabs, int Column, bool AllowZero)
{
    if (!Tabs)
        return Column + 1;
    return std::max(Tabs->NextTab(DisplayCol(Column), AllowZero).Value(), Column);
}

}  // namespace

int TSyntMemoCore::LinesPosToLogX(const QString& S, int X) const
{
    const bool zeroTabs = FOptionsEx.testFlag(soAllowZeroTab);
    const int n = std::min<qsizetype>(std::max(X, 0), S.size());
    int c = 0;
    for (int i = 0; i < n; ++i)
        c = S[i] == u'\t' ? TabEnd(FTabList.get(), c, ZeroTabAllowed(S, i, zeroTabs)) : c + 1;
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
        if (c > P.X)
            return {i, P.Y};
    }
    return {int(s.size()) + (P.X - c), P.Y};
}
