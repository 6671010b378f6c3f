// Plain-text and regular-expression search over the store's text (1-based indexes).

#include "engine/ecMemoStrings.h"
#include "engine/ecStrUtils.h"
#include "engine/ecZRegExpr.h"

namespace {

// Whole words: no word character may continue the text on either side of the match,
// unless the match itself ends with a non-word character.
bool WordEdgesHold(const QString& Text, int X, int N)
{
    const int tl = int(Text.size());
    if (X > 1 && X <= tl && IsWordChar(Text[X - 2]) && IsWordChar(Text[X - 1]))
        return false;
    const int e = X + N;
    if (e <= tl && IsWordChar(Text[e - 1]))
        return e - 1 >= 1 && !IsWordChar(Text[e - 2]);
    return true;
}

bool SameSpan(const QString& Text, int StrtPos, const QString& FindText, bool CaseSensitive)
{
    const qsizetype n = FindText.size();
    if (StrtPos < 1 || StrtPos - 1 + n > Text.size())
        return false;
    const QStringView span = QStringView(Text).mid(StrtPos - 1, n);
    // Simple case folding: one character for one, and equal exactly when the user would
    // call the two texts the same letters; no collation at each position.
    return span.compare(FindText, CaseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive) == 0;
}

}  // namespace

bool TSyntMemoStrings::MatchAtPos(int StrtPos, const QString& FindText, bool CaseSensitive) const
{
    return SameSpan(FText, StrtPos, FindText, CaseSensitive);
}

bool TSyntMemoStrings::Find(int& StrtPos, int& EndPos, const QString& FindText, int Flags) const
{
    const int tl = TextLength();
    const int startArg = StrtPos;  // an empty match never counts where the search starts
    if (EndPos < 1 || EndPos > tl)
        EndPos = tl;
    if (StrtPos < 1)
        StrtPos = 1;
    else if (StrtPos > tl)
        return false;

    const bool back = Flags & sfBackward;
    const bool words = Flags & sfWholeWords;
    const bool matchCase = Flags & sfMatchCase;
    const int first = StrtPos;
    const int last = EndPos;

    if (Flags & sfRegExpr) {
        TecRegExpr re;
        re.SetExpression(FindText);
        // The match-case option counts for expressions too; an inline (?i) still wins.
        if (matchCase)
            re.SetModifierI(false);
        const int step = back ? -1 : 1;
        for (int x = back ? last : first; back ? x >= first : x <= last; x += step) {
            int p = x;
            if (!re.Match(FText, p)) {
                // A pattern that runs out of its budget here would do so at every
                // position: give up rather than stall the editor.
                if (re.BudgetExceeded())
                    return false;
                continue;
            }
            const int n = p - x;
            if (n < 1 && (back ? x >= last : x <= startArg))
                continue;
            if (words && !WordEdgesHold(FText, x, n))
                continue;
            StrtPos = x;
            EndPos = x + n;
            return true;
        }
        return false;
    }

    const int n = int(FindText.size());
    if (EndPos - StrtPos + 1 < n)
        return false;
    const int lastStart = n >= 2 ? EndPos - n + 1 : EndPos;
    if (n == 0) {
        // Every position matches the empty text; the start position itself does not count.
        for (int x = back ? lastStart : first; back ? x >= first : x <= lastStart; x += back ? -1 : 1) {
            if (back ? x >= last : x <= startArg)
                continue;
            if (words && !WordEdgesHold(FText, x, 0))
                continue;
            StrtPos = EndPos = x;
            return true;
        }
        return false;
    }
    const Qt::CaseSensitivity cs = matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const QStringView text(FText);
    // Occurrences from the fast substring search, in the order the candidates are tried.
    qsizetype i = back ? text.lastIndexOf(FindText, lastStart - 1, cs) : text.indexOf(FindText, first - 1, cs);
    while (i >= 0) {
        const int x = int(i) + 1;
        if (back ? x < first : x > lastStart)
            break;
        if (!words || WordEdgesHold(FText, x, n)) {
            StrtPos = x;
            EndPos = x + n;
            return true;
        }
        if (back) {
            if (i == 0)
                break;
            i = text.lastIndexOf(FindText, i - 1, cs);
        } else {
            i = text.indexOf(FindText, i + 1, cs);
        }
    }
    return false;
}
