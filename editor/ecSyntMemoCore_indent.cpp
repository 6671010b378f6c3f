// Whole-line and span transformations: indenting, letter case and trailing blanks. They
// change the text through the editing primitives, so protection holds and one undo step
// takes each of them back.

#include "editor/ecSyntMemoCore.h"
#include "editor/ecTabList.h"
#include "editor/ecTrailingBlanks.h"
#include "engine/ecMemoStrings.h"
#include "engine/ecStrUtils_chars.h"

#include <algorithm>

namespace {

// Index of the first character that is not a space character; 0 when there is none, so a
// line of blanks counts as unindented.
int FirstLetter(const QString& S)
{
    for (int i = 0; i < S.size(); ++i)
        if (!IsSpaceChar(S[i]))
            return i;
    return 0;
}

// The part of a line an indent command works on, and its indent.
struct TIndentPart {
    bool Skip = true;
    int X = 0;       // character index where the part starts
    int Leading = 0; // its leading space characters
    int Indent = 0;  // their width
};

}  // namespace

void TSyntMemoCore::IndentLines(int sl, int el, int Count, int XPos, bool BreakAlign)
{
    if (sl < 0 || sl >= LineCount() || el >= LineCount() || el < sl || Count == 0)
        return;
    auto partOf = [&](int Line) {
        TIndentPart part;
        const QString line = Lines()->Get(Line);
        // XPos is a logical column: with tabs before it the character index differs.
        part.X = LogToLinesPos(TCaretPos{XPos, Line}).X;
        if (part.X >= line.size())
            return part;
        const QString p = line.mid(part.X);
        part.Leading = FirstLetter(p);
        if (part.Leading >= p.size())
            return part;
        part.Skip = false;
        part.Indent = XPos != 0 ? part.Leading : LinesPosToLogX(p, part.Leading);
        return part;
    };

    if (Count < 0 && !BreakAlign) {
        // Every line keeps its place relative to the others: the least indented line
        // limits the step, and an unindented line leaves nothing to take away.
        for (int i = sl; i <= el; ++i) {
            const TIndentPart part = partOf(i);
            if (part.Skip)
                continue;
            if (part.Indent == 0)
                return;
            if (part.Indent < -Count)
                Count = -part.Indent;
        }
    }

    TCaretPos caret = FCaretPos;
    const bool column = FSelectMode == msColumn;
    const QRect block = FBlock;
    TCaretPos selFrom = StrPosToCaretPos(TextPos(FSelStart));
    TCaretPos selTo = StrPosToCaretPos(TextPos(FSelStart + FSelLength));

    BeginUpdate();
    for (int i = sl; i <= el; ++i) {
        const TIndentPart part = partOf(i);
        if (part.Skip)
            continue;
        const QString indent = GetIndentString(std::max(0, Count + part.Indent), XPos > 0);
        if (!ReplaceText(CaretPosToStrPos(TCaretPos{part.X, i}).Value(), part.Leading, indent))
            continue;
        if (column)
            continue;
        const int shift = int(indent.size()) - part.Leading;
        for (TCaretPos* point : {&caret, &selFrom, &selTo})
            if (point->Y == i)
                point->X = std::max(0, point->X + shift);
    }
    SetCaretPos(caret);
    if (column) {
        FBlock = block;
    } else {
        const int from = CaretPosToStrPos(selFrom).Value();
        SetSelectionRange(from, CaretPosToStrPos(selTo).Value() - from, true);
    }
    EndUpdate(true);
}

void TSyntMemoCore::ShiftSelection(int Count, bool BreakAlign)
{
    if (ReadOnly())
        return;
    int first = 0;
    int last = 0;
    GetSelectedLines(first, last);
    IndentLines(first, last, Count, FSelectMode == msColumn ? FBlock.left() : 0, BreakAlign);
}

QString TSyntMemoCore::GetIndentString(int Len, bool OnlySpaces)
{
    Len = std::max(0, Len);
    if (!FOptions.testFlag(soOptimalFill) || OnlySpaces || FTabMode == tmSpaces)
        return QString(Len, QLatin1Char(' '));
    QString out;
    int column = 0;
    while (true) {
        const int next = FTabList->NextTab(DisplayCol(column), false).Value();
        if (next <= column || next > Len)
            break;
        out += QLatin1Char('\t');
        column = next;
    }
    return out + QString(Len - column, QLatin1Char(' '));
}

int TSyntMemoCore::StringIndent(const QString& S)
{
    for (int i = 0; i < S.size(); ++i)
        if (S[i] != QLatin1Char(' ') && S[i] != QLatin1Char('\t'))
            return LinesPosToLogX(S, i);
    return -1;
}

bool TSyntMemoCore::ChangeCase(int Pos, int Count, TChangeCase Oper)
{
    const QString& text = Lines()->GetTextStr();
    Pos = std::clamp(Pos, 0, int(text.size()));
    Count = std::clamp(Count, 0, int(text.size()) - Pos);
    if (Count == 0 || Oper == ccNone)
        return false;
    const QString read = text.mid(Pos, Count);
    QString s = read;
    for (int i = 0; i < s.size(); ++i) {
        const QChar c = read[i];
        switch (Oper) {
        case ccUpper: s[i] = UpCaseChar(c); break;
        case ccLower: s[i] = LowCaseChar(c); break;
        case ccToggle: s[i] = UpCaseChar(c) == c ? LowCaseChar(c) : UpCaseChar(c); break;
        case ccTitle: {
            if (!IsAlphaChar(c))
                break;
            // The word may have started before the span: the text decides, not the span.
            const int at = Pos + i;
            const bool inWord = at > 0 && IsAlphaChar(text[at - 1]);
            s[i] = inWord ? LowCaseChar(c) : UpCaseChar(c);
            break;
        }
        default: break;
        }
    }
    if (s == read)
        return false;
    return ReplaceText(Pos, Count, s);
}

void TSyntMemoCore::SelChangeCase(TChangeCase Oper)
{
    const TCaretPos caret = FCaretPos;
    const int selStart = FSelStart;
    const int selLength = FSelLength;
    const QRect block = FBlock;
    BeginUpdate();
    if (FSelectMode == msColumn && HaveSelection()) {
        // Each change may reset the block; the rows come from the one taken before.
        for (int y = block.top(); y <= block.bottom() && y < LineCount(); ++y) {
            const int from = LogToLinesPos(TCaretPos{block.left(), y}).X;
            const int to = std::min(LineLength(y), LogToLinesPos(TCaretPos{block.right(), y}).X);
            if (to > from)
                ChangeCase(CaretPosToStrPos(TCaretPos{from, y}).Value(), to - from, Oper);
        }
    } else if (HaveSelection()) {
        ChangeCase(FSelStart, FSelLength, Oper);
    } else {
        ChangeCase(CaretStrPos(), 1, Oper);
    }
    // Re-casing keeps every length, so the old points still name the same text.
    SetCaretPos(caret);
    if (FSelectMode == msColumn)
        FBlock = block;
    else
        SetSelectionRange(selStart, selLength, true);
    EndUpdate(true);
}

void TSyntMemoCore::RemoveTrailingBlanks(bool WithUndo)
{
    StripTrailingBlanks(*this, LinesWithTrailingBlanks(*Lines(), false), WithUndo);
}
