// Tools that work on whole lines: comments, sorting, moving, duplicating, aligning and
// tabs to blanks. Every change goes through the editing primitives.

#include "editor/ecSyntMemoCore.h"
#include "engine/ecMemoStrings.h"
#include "engine/ecStrUtils_chars.h"
#include "engine/ecStrUtils_text.h"
#include "engine/ecSyntAnal.h"
#include "engine/ecSyntAnal_analysis.h"

#include <QRegularExpression>
#include <algorithm>
#include <numeric>

namespace {

// Offset of a line's first character in the store.
int LineStart(const TSyntMemoStrings* Lines, int Line) { return Lines->LineIndex(Line) - 1; }

// The line break that ends a line in the store; empty for a last line without one.
QString OwnBreak(const TSyntMemoStrings* Lines, int Line)
{
    const int length = int(Lines->Get(Line).size());
    return Lines->GetTextStr().mid(LineStart(Lines, Line) + length, Lines->LineSpace(Line) - length);
}

// Index of the first character that is not a space character; the length when none is.
int FirstNonSpace(const QString& S)
{
    int i = 0;
    while (i < S.size() && IsSpaceChar(S[i]))
        ++i;
    return i;
}

// Replaces whole lines in two steps, so a deletion the host refused or moved never leaves
// the new lines beside the old ones; false when the old lines did not go as asked.
bool ReplaceLines(TSyntMemoCore& Core, int Pos, int Count, const QString& Text)
{
    const int length = Core.TextLength();
    Core.BeginUpdate();
    const bool deleted = Count == 0 || (Core.ReplaceText(Pos, Count, QString()) && Core.TextLength() == length - Count);
    if (deleted && !Text.isEmpty())
        Core.ReplaceText(Pos, 0, Text);
    Core.EndUpdate(true);
    return deleted;
}

QString TrimmedRight(const QString& S)
{
    int n = int(S.size());
    while (n > 0 && IsSpaceChar(S[n - 1]))
        --n;
    return S.left(n);
}

}  // namespace

QString TSyntMemoCore::StoreLineBreak() const { return Lines()->NewLineBreak(); }

int TSyntMemoCore::GetSelectedLines(int& FirstLine, int& LastLine)
{
    if (FSelectMode == msColumn && HaveSelection()) {
        FirstLine = FBlock.top();
        LastLine = FBlock.bottom();
    } else if (FSelLength > 0) {
        const TCaretPos from = StrPosToCaretPos(TextPos(FSelStart));
        const TCaretPos to = StrPosToCaretPos(TextPos(FSelStart + FSelLength));
        FirstLine = from.Y;
        // A selection ending at the start of a line does not take that line in.
        LastLine = to.X == 0 && to.Y > from.Y ? to.Y - 1 : to.Y;
    } else {
        FirstLine = LastLine = FCaretPos.Y;
    }
    LastLine = std::max(LastLine, FirstLine);
    return LastLine - FirstLine + 1;
}

// ---- comments ----------------------------------------------------------------------------

void TSyntMemoCore::LineComments(bool CommentLines, int FirstLine, int LastLine)
{
    const TClientSyntAnalyzer* analysis = SyntObj();
    if (!analysis || !analysis->Owner())
        return;
    const QString comment = analysis->Owner()->LineComment();
    if (comment.isEmpty())
        return;
    if (FirstLine == -1)
        GetSelectedLines(FirstLine, LastLine);
    else if (LastLine == -1)
        LastLine = LineCount() - 1;
    FirstLine = std::max(FirstLine, 0);
    LastLine = std::min(LastLine, LineCount() - 1);
    if (LastLine < FirstLine)
        return;
    const TCaretPos caret = FCaretPos;
    BeginUpdate();
    ResetSelection();
    for (int line = LastLine; line >= FirstLine; --line) {
        const int start = LineStart(Lines(), line);
        if (CommentLines) {
            ReplaceText(start, 0, comment);
            continue;
        }
        // Only a mark that opens the line is a line comment: the same characters after
        // some code belong to that code (a string, an address, an operator).
        const QString text = Lines()->Get(line);
        const int first = FirstNonSpace(text);
        if (QStringView(text).mid(first).startsWith(comment))
            ReplaceText(start + first, int(comment.size()), QString());
    }
    SetCaretPos(caret);
    EndUpdate(true);
}

// ---- sorting -----------------------------------------------------------------------------

void TSyntMemoCore::SortLines(bool Ascending, bool CaseSensitive, int FromLine, int ToLine, int LogXPos)
{
    if (ToLine == -1 || ToLine >= LineCount())
        ToLine = LineCount() - 1;
    // The empty line after the text's last break is no line of the text: sorted with the
    // others it would come first and leave the text without its final break.
    if (ToLine > FromLine && ToLine == LineCount() - 1 && Lines()->LineSpace(ToLine) == 0)
        --ToLine;
    if (LineCount() <= 1 || FromLine < 0 || FromLine >= LineCount() || ToLine - FromLine < 1)
        return;
    struct TSortLine {
        QString Key;
        QString Text;
        QString Break;
    };
    std::vector<TSortLine> lines;
    for (int line = FromLine; line <= ToLine; ++line) {
        const QString text = Lines()->Get(line);
        QString key = text;
        if (LogXPos != 0) {
            const int from = LogToLinesPos(TCaretPos{LogXPos, line}).X;
            key = from < text.size() ? text.mid(from) : QString();
        }
        QString lineBreak = OwnBreak(Lines(), line);
        if (lineBreak.isEmpty())
            lineBreak = StoreLineBreak();
        lines.push_back({key, text, lineBreak});
    }
    std::stable_sort(lines.begin(), lines.end(), [&](const TSortLine& A, const TSortLine& B) {
        const int order = LocaleCompareStr(A.Key, B.Key, !CaseSensitive);
        return Ascending ? order < 0 : order > 0;
    });
    // A text that ended without a line break still does: its old last line takes a break
    // among the others, and the line that now comes last goes without one.
    const bool openEnd = OwnBreak(Lines(), ToLine).isEmpty();
    QString joined;
    for (size_t i = 0; i < lines.size(); ++i) {
        joined += lines[i].Text;
        if (!openEnd || i + 1 < lines.size())
            joined += lines[i].Break;
    }
    const int start = LineStart(Lines(), FromLine);
    const int end = LineStart(Lines(), ToLine) + Lines()->LineSpace(ToLine);
    BeginUpdate();
    ResetSelection();
    SetCaretPos(TCaretPos{0, FromLine});
    ReplaceLines(*this, start, end - start, joined);
    SetCaretPos(TCaretPos{0, FromLine});
    EndUpdate(true);
}

void TSyntMemoCore::SortSelection(bool Ascending, bool CaseSensitive)
{
    int first = 0;
    int last = 0;
    GetSelectedLines(first, last);
    if (FSelectMode == msColumn) {
        const QRect block = FBlock;
        SortLines(Ascending, CaseSensitive, first, last, block.left());
        FBlock = block;
        Invalidate();
        return;
    }
    SortLines(Ascending, CaseSensitive, first, last, 0);
    const int start = LineStart(Lines(), first);
    const int end = last + 1 < LineCount() ? LineStart(Lines(), last + 1) : TextLength();
    SetSelection(start, end - start, true);
}

bool TSyntMemoCore::CanSortSelection()
{
    int first = 0;
    int last = 0;
    if (ReadOnly() || !HaveSelection() || GetSelectedLines(first, last) < 2 || last >= LineCount())
        return false;
    const int start = LineStart(Lines(), first);
    return CanDeleteText(start, LineStart(Lines(), last) + Lines()->LineSpace(last) - start);
}

// ---- moving and duplicating --------------------------------------------------------------

bool TSyntMemoCore::CanMoveSelLines(bool MoveUp)
{
    int first = 0;
    int last = 0;
    GetSelectedLines(first, last);
    const int neighbour = MoveUp ? first - 1 : last + 1;
    if (neighbour < 0 || neighbour >= LineCount())
        return false;
    return CanDeleteText(LineStart(Lines(), neighbour), Lines()->LineSpace(neighbour));
}

void TSyntMemoCore::MoveSelLines(bool MoveUp)
{
    if (!CanMoveSelLines(MoveUp))
        return;
    int first = 0;
    int last = 0;
    GetSelectedLines(first, last);
    const int neighbour = MoveUp ? first - 1 : last + 1;
    int neighbourStart = LineStart(Lines(), neighbour);
    int space = Lines()->LineSpace(neighbour);
    QString taken = Lines()->GetTextStr().mid(neighbourStart, space);
    // A text that ends without a line break keeps ending without one: the break between
    // the moved lines and the last line changes sides instead of a new one being added.
    const bool openEnd = Lines()->IsNullEnd();
    if (openEnd && MoveUp && last == LineCount() - 1) {
        const QString lineBreak = OwnBreak(Lines(), neighbour);
        taken = lineBreak + taken.left(taken.size() - lineBreak.size());
    } else if (openEnd && !MoveUp && neighbour == LineCount() - 1) {
        const QString lineBreak = OwnBreak(Lines(), last);
        neighbourStart -= int(lineBreak.size());
        space += int(lineBreak.size());
        taken += lineBreak;
    }

    const TCaretPos caret = FCaretPos;
    const bool column = FSelectMode == msColumn;
    const QRect block = FBlock;
    const int selStart = FSelStart;
    const int selLength = FSelLength;
    BeginUpdate();
    if (!ReplaceLines(*this, neighbourStart, space, QString())) {
        EndUpdate(true);
        return;
    }
    int at = 0;
    if (MoveUp) {
        // The selected lines now start one line higher; the text goes after the last.
        at = LineStart(Lines(), last - 1) + Lines()->LineSpace(last - 1);
    } else {
        at = LineStart(Lines(), first);
    }
    ReplaceText(at, 0, taken);
    SetCaretPos(SkipHidden(caret.X, caret.Y + (MoveUp ? -1 : 1), !MoveUp));
    // The selection keeps covering the same lines.
    if (column) {
        FBlock = block.translated(0, MoveUp ? -1 : 1);
        Invalidate();
    } else {
        SetSelectionRange(MoveUp ? selStart - space : selStart + int(taken.size()), selLength, true);
    }
    EndUpdate(true);
}

void TSyntMemoCore::DuplicateLine(int Line)
{
    if (Line < 0 || Line >= LineCount())
        return;
    const int start = LineStart(Lines(), Line);
    QString copy = Lines()->GetTextStr().mid(start, Lines()->LineSpace(Line));
    if (OwnBreak(Lines(), Line).isEmpty())
        copy += StoreLineBreak();
    ReplaceText(start, 0, copy);
}

// ---- aligning ----------------------------------------------------------------------------

void TSyntMemoCore::AlignTokens(int FromLine, int ToLine)
{
    TClientSyntAnalyzer* analysis = SyntObj();
    if (!analysis || ReadOnly())
        return;
    FromLine = std::max(FromLine, 0);
    ToLine = std::min(ToLine, LineCount() - 1);
    if (FromLine >= ToLine)
        return;
    analysis->AppendToPos(LineStart(Lines(), ToLine) + Lines()->LineSpace(ToLine));

    // Each line as cells: a token with the text that follows it up to the next token, the
    // blanks at the end of a cell left out. Text before the first token joins that cell.
    std::vector<std::vector<QString>> rows;
    std::vector<int> widths;
    int indent = -1;
    for (int line = FromLine; line <= ToLine; ++line) {
        const int lineStart = LineStart(Lines(), line);
        const QString text = Lines()->Get(line);
        const int lineEnd = lineStart + int(text.size());
        std::vector<int> starts;
        for (int t = analysis->NextTokenAt(lineStart); t >= 0 && t < analysis->TagCount(); ++t) {
            const TSyntToken& token = analysis->Tags(t);
            if (token.StartPos() < lineStart)
                return;  // a token running in from the line above: its lines cannot move
            if (token.StartPos() >= lineEnd)
                break;
            starts.push_back(token.StartPos() - lineStart);
        }
        std::vector<QString> cells;
        if (!starts.empty()) {
            const int first = std::min(starts.front(), FirstNonSpace(text));
            if (indent < 0)
                indent = LinesPosToLogX(text, starts.front());
            starts.front() = first;
            for (size_t n = 0; n < starts.size(); ++n) {
                const int to = n + 1 < starts.size() ? starts[n + 1] : int(text.size());
                cells.push_back(TrimmedRight(text.mid(starts[n], to - starts[n])));
                if (widths.size() <= n)
                    widths.push_back(0);
                widths[n] = std::max(widths[n], int(cells.back().size()));
            }
        }
        rows.push_back(std::move(cells));
    }
    if (indent < 0)
        return;

    QString aligned;
    for (int line = FromLine; line <= ToLine; ++line) {
        const std::vector<QString>& cells = rows[size_t(line - FromLine)];
        QString text;
        if (cells.empty()) {
            text = Lines()->Get(line);  // nothing to line up: the line stays as it is
        } else {
            text = GetIndentString(indent, false);
            for (size_t n = 0; n < cells.size(); ++n) {
                text += cells[n];
                if (n + 1 < widths.size())
                    text += QString(widths[n] + 1 - int(cells[n].size()), QLatin1Char(' '));
            }
        }
        aligned += text + OwnBreak(Lines(), line);
    }
    const int start = LineStart(Lines(), FromLine);
    const int end = LineStart(Lines(), ToLine) + Lines()->LineSpace(ToLine);
    if (Lines()->GetTextStr().mid(start, end - start) != aligned)
        ReplaceLines(*this, start, end - start, aligned);
}

void TSyntMemoCore::AlignTokensSel()
{
    int first = 0;
    int last = 0;
    if (!ReadOnly() && GetSelectedLines(first, last) > 1)
        AlignTokens(first, last);
}

void TSyntMemoCore::AlignLines(const QStringList& Tokens, bool ByFirst, int FromLine, int ToLine)
{
    FromLine = std::max(FromLine, 0);
    ToLine = std::min(ToLine, LineCount() - 1);
    if (ToLine < FromLine)
        return;
    // 1-based position of the token the line is aligned at, 0 without one.
    auto tokenPos = [&](const QString& Text) {
        int pos = 0;
        for (const QString& token : Tokens)
            if (!token.isEmpty())
                pos = std::max(pos, int(Text.indexOf(token, 0, Qt::CaseSensitive)) + 1);
        return pos;
    };
    auto columnOf = [&](int Line) {
        const QString text = Lines()->Get(Line);
        const int pos = tokenPos(text);
        return pos > 0 ? LinesPosToLogX(text, pos) : 0;
    };
    int target = columnOf(FromLine);
    if (!ByFirst)
        for (int line = FromLine + 1; line <= ToLine; ++line)
            target = std::max(target, columnOf(line));
    if (target <= 0)
        return;
    BeginUpdate();
    for (int line = FromLine; line <= ToLine; ++line) {
        const int pos = tokenPos(Lines()->Get(line));
        const int column = columnOf(line);
        if (pos > 0 && column < target)
            ReplaceText(LineStart(Lines(), line) + pos - 1, 0, QString(target - column, QLatin1Char(' ')));
    }
    EndUpdate(true);
}

void TSyntMemoCore::AlignSelectedLines(const QString& Tokens, bool ByFirst)
{
    int first = 0;
    int last = 0;
    if (GetSelectedLines(first, last) < 2)
        return;
    AlignLines(Tokens.split(QRegularExpression(QStringLiteral("\\r\\n|\\r|\\n")), Qt::SkipEmptyParts), ByFirst,
               first, last);
}

// ---- tabs --------------------------------------------------------------------------------

int TSyntMemoCore::UnTabText(int FromPos, int ToPos)
{
    FromPos = std::max(FromPos, 1);
    if (ToPos < FromPos || ToPos > TextLength())
        ToPos = TextLength();
    int replaced = 0;
    BeginUpdate();
    // From the end, so the columns of the tabs still to come are those shown now.
    for (int p = ToPos; p >= FromPos; --p) {
        if (Lines()->Chars(p) != QLatin1Char('\t'))
            continue;
        const TCaretPos at = Lines()->StrToCaret(p - 1);
        const QString line = Lines()->Get(at.Y);
        const int before = LinesPosToLogX(line, at.X);
        const int after = LinesPosToLogX(line, at.X + 1);
        // A tab standing at a tab stop may take no room; blanks in its place would push
        // what follows it one column on.
        if (ReplaceText(p - 1, 1, QString(std::max(0, after - before), QLatin1Char(' '))))
            ++replaced;
    }
    EndUpdate(true);
    return replaced;
}
