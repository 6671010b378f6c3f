// The selection: the stream span, the column block and the line mode; words and the
// word-wise caret stops.
#include "editor/ecSelection.h"
#include "editor/ecSyntMemoCore.h"
#include "engine/ecMemoStrings.h"

#include <algorithm>

void TSyntMemoCore::SetSelectionRange(int Start, int Length, bool Repaint)
{
    const TSelection span = TSelection::ClampedSpan(Start, Length, TextLength(), FOptions.testFlag(soDisableSelection));
    Start = span.Start;
    Length = span.Length;
    // An unchanged span ends here, so no repaint and no notice follow. The comparison comes after
    // the clamping: a request that is cut down to the present span counts as unchanged.
    if (Start == FSelStart && Length == FSelLength)
        return;
    const int oldLength = FSelLength;
    FSelStart = Start;
    FSelLength = Length;
    // Moving an empty selection shows nothing, so it is repainted just when there was or is
    // something selected.
    if (Repaint && (Length > 0 || oldLength > 0))
        Invalidate();
    DoSelectionChanged();
}

void TSyntMemoCore::SetSelection(int sStart, int sLength, bool DoNotMoveCaret)
{
    // The caret goes to the end of the span and the drag anchor to its start. A span that begins
    // at the caret leaves the caret there, and so does an empty one.
    if (sLength != 0 && sStart != CaretStrPos() && !DoNotMoveCaret) {
        SetCaretStrPos(sStart + sLength);
        FDragPos = sStart;
    }
    SetSelectionRange(sStart, sLength, true);
}

bool TSyntMemoCore::HaveSelection() const { return TSelection{FSelStart, FSelLength, FBlock, FSelectMode}.HasText(); }

void TSyntMemoCore::ResetSelection()
{
    // Must be read before the fields are cleared, since it decides whether listeners are told. The
    // selection mode itself stays as it was.
    const bool had = HaveSelection();
    FSelLength = 0;
    FBlock = QRect();
    FSelStart = CaretStrPos();
    FDragPos = FSelStart;
    if (had) {
        DoSelectionChanged();
        Invalidate();
    }
}

bool TSyntMemoCore::PosInSelection(int Pos) const
{
    // A column block is tested by line and column, a span by text position. Each overload passes
    // on just the mode it does not handle, so the two cannot call each other endlessly.
    if (FSelectMode == msColumn)
        return PosInSelection(StrPosToCaretPos(TextPos(Pos)));
    return TSelection{FSelStart, FSelLength, FBlock, FSelectMode}.SpanContains(Pos);
}

bool TSyntMemoCore::PosInSelection(TCaretPos P) const
{
    if (FSelectMode != msColumn)
        return PosInSelection(CaretPosToStrPos(P).Value());
    // The block is kept in shown columns, while P.X is a character index; the lambda turns the
    // block's columns into indexes for the line asked about.
    return TSelection{FSelStart, FSelLength, FBlock, FSelectMode}.BlockContains(
        P, [this](int Column, int Line) { return LogToLinesPos({Column, Line}).X; });
}

void TSyntMemoCore::SelectLines(int First, int Last)
{
    const int count = LineCount();
    if (Last >= count)
        Last = count - 1;
    // Also the way out for an empty text, where Last has just become -1; the clamp below needs
    // Last to be at least 0.
    if (Last < 0)
        return;
    First = std::clamp(First, 0, Last);
    ShowLines(First, Last);
    SetCaretPos(TCaretPos{0, First});
    // The start is read back from the caret, so the caret has to be placed first.
    const int start = CaretStrPos();
    const int end = Lines()->LineIndex(Last) - 1 + Lines()->LineSpace(Last);
    SetSelectionRange(start, end - start, true);
}

void TSyntMemoCore::SelectAll() { SetSelectionRange(0, TextLength(), true); }

QString TSyntMemoCore::SelText() const
{
    if (!HaveSelection())
        return QString();
    if (FSelectMode != msColumn)
        return Text().mid(FSelStart, FSelLength);
    QString result;
    for (int y = FBlock.top(); y <= FBlock.bottom(); ++y) {
        const QString line = Lines()->Get(y);
        // The edges are converted for each row, because tabs put the same column at different
        // characters.
        const int from = LogToLinesPos({FBlock.left(), y}).X;
        const int to = std::min<int>(int(line.size()), LogToLinesPos({FBlock.right(), y}).X);
        // A row that ends before the block adds no text, just its line break.
        if (from < line.size())
            result += line.mid(from, to - from);
        // Every row ends with a line break, so a pasted block keeps its shape.
        result += QStringLiteral("\r\n");
    }
    return result;
}

void TSyntMemoCore::LineModeWiden(int& Start, int& Length) const
{
    const TSelection lines = TSelection::WidenedToLines(*Lines(), Start, Length, FOptions.testFlag(soGreedySelect));
    Start = lines.Start;
    Length = lines.Length;
}

void TSyntMemoCore::SetSelectMode(TSyntSelectionMode Value)
{
    if (Value == msColumn && !FOptions.testFlag(soEnableBlockSel))
        return;
    if (Value == FSelectMode)
        return;
    FSelectMode = Value;
    if (Value == msColumn) {
        FSelLength = 0;
        if (FOptions.testFlag(soGreedySelect)) {
            const TCaretPos at = LinesPosToLog(FCaretPos);
            FBlock = QRect(at.X, at.Y, 1, 1);
            // A QRect of width 1 has its right edge equal to its left, but SelText takes the right
            // edge as the column after the last. At column 5 the block becomes 5 to 6, so one
            // column is selected.
            FBlock.setRight(at.X + 1);
        }
    } else if (Value == msLine) {
        // Line mode starts from an empty span at the caret and widens it; the fields are set
        // directly, and the notice below covers both modes.
        int start = CaretStrPos();
        int length = 0;
        LineModeWiden(start, length);
        FSelStart = start;
        FSelLength = length;
    }
    Invalidate();
    DoSelectionChanged();
}

void TSyntMemoCore::SetSelRect(QRect Value)
{
    if (!FOptions.testFlag(soEnableBlockSel))
        return;
    BeginUpdate();
    FBlock = TSelection::NormalisedBlock(Value);
    FSelLength = 0;
    FSelectMode = msColumn;
    EndUpdate();
    Invalidate();
    DoSelectionChanged();
}

// ---- words ------------------------------------------------------------------------------

void TSyntMemoCore::WordRangeAtPos(TCaretPos P, int& Start, int& End) const
{
    // A text without lines has no word anywhere.
    if (LineCount() == 0) {
        Start = End = 0;
        return;
    }
    const QString s = Lines()->Get(P.Y);
    const int len = int(s.size());
    if (len == 0) {
        Start = End = CaretPosToStrPos({0, P.Y}).Value();
        return;
    }
    int i = std::clamp(P.X + 1, 1, len);  // 1-based: the character after the point
    // Goes back to the start of the word, then forward to its end. In "ab cd", P.X = 3 gives 3 to
    // 5. P.X = 2, the blank, gives 0 to 2, because the word just before the point counts; with no
    // word on either side start and end are equal.
    while (i > 1 && IsWordChar(s[i - 2]))
        --i;
    const int start = i - 1;
    while (i <= len && IsWordChar(s[i - 1]))
        ++i;
    const int end = i - 1;
    Start = CaretPosToStrPos({start, P.Y}).Value();
    End = CaretPosToStrPos({end, P.Y}).Value();
}

QString TSyntMemoCore::WordAtPos(TCaretPos P) const
{
    int start = 0;
    int end = 0;
    WordRangeAtPos(P, start, end);
    return Text().mid(start, end - start);
}

void TSyntMemoCore::SelectWord()
{
    int start = 0;
    int end = 0;
    WordRangeAtPos(FCaretPos, start, end);
    if (end > start) {
        SetSelection(start, end - start, false);
        return;
    }
    if (TextLength() > 0)
        SetCaretStrPos(end + 1);
    SetSelLength(0);
}

namespace {

// Shared by PrevWord and NextWord for a position below the text; an empty text gives 0, 0.
TCaretPos EndOfLastLine(const TSyntMemoStrings* Lines)
{
    const int count = Lines->Count();
    return count == 0 ? TCaretPos{0, 0} : TCaretPos{Lines->LineLength(count - 1), count - 1};
}

}  // namespace

TCaretPos TSyntMemoCore::PrevWord(TCaretPos P) const
{
    const TSyntMemoStrings* lines = Lines();
    if (P.Y >= lines->Count())
        return EndOfLastLine(lines);
    if (P.Y < 0)
        return TCaretPos{0, 0};
    const QString s = lines->Get(P.Y);
    bool seenWord = false;
    // Skips what is not a word, then runs through the word to its first character: in "ab cd" from
    // 5 the blank at 2 ends the run and 3 is returned.
    for (int i = std::min<int>(P.X, int(s.size())) - 1; i >= 0; --i) {
        if (IsWordChar(s[i]))
            seenWord = true;
        else if (seenWord)
            return TCaretPos{i + 1, P.Y};
    }
    // The word reaches back to the start of the line, so no character before it could end the
    // loop.
    if (seenWord)
        return TCaretPos{0, P.Y};
    if (P.Y == 0)
        return TCaretPos{0, 0};
    // With no word left on this line the caret stops at the end of the line above, not at that
    // line's last word.
    return TCaretPos{lines->LineLength(P.Y - 1), P.Y - 1};
}

TCaretPos TSyntMemoCore::NextWord(TCaretPos P) const
{
    const TSyntMemoStrings* lines = Lines();
    if (P.Y >= lines->Count())
        return EndOfLastLine(lines);
    if (P.Y < 0)
        P = TCaretPos{0, 0};
    int y = P.Y;
    int from = std::max(0, P.X);
    bool passed = false;
    if (from >= lines->LineLength(y)) {
        if (y == lines->Count() - 1)
            return P;
        ++y;
        from = 0;
        // The line break separates words, so a word at the very start of the next line is accepted
        // at once.
        passed = true;
    }
    const QString s = lines->Get(y);
    // The word under the caret is skipped until something else has been passed: in "ab cd" from 0
    // the blank sets passed and 3 is returned.
    for (int i = from; i < s.size(); ++i) {
        if (!IsWordChar(s[i]))
            passed = true;
        else if (passed)
            return TCaretPos{i, y};
    }
    // No further word on this line: the stop is its end, and the next call goes on to the line
    // below.
    return TCaretPos{int(s.size()), y};
}
