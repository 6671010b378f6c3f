// Moving and copying the selection, column blocks and tab conversion, on top of the
// editing primitives.
#include "editor/ecSyntMemoCore.h"
#include "engine/ecMemoStrings.h"

#include <QStringList>
#include <algorithm>

namespace {

QString Blanks(int N) { return QString(std::max(N, 0), QLatin1Char(' ')); }

}  // namespace

int TSyntMemoCore::InsertTextBlock(const QStringList& Block, TCaretPos CarPos)
{
    int result = 0;
    BeginUpdate();
    for (int i = 0; i < Block.size(); ++i) {
        const TCaretPos at{CarPos.X, CarPos.Y + i};
        QString row;
        int pos = 0;
        if (at.Y < LineCount()) {
            row = Blanks(at.X - LineLength(at.Y)) + Block[i];
            pos = CaretPosToStrPos(at).Value();
        } else {
            row = VirtualSpaceFill(at) + Block[i];
            if (Lines()->IsNullEnd())
                row += StoreLineBreak();
            pos = TextLength();
        }
        result = pos;
        if (CanInsertText(pos) && DoBeforeInsert(pos, row)) {
            DoInsertText(pos, row);
            AddUndo(toInsert, row, QString(), pos, true);
            result += int(row.size());
        }
    }
    EndUpdate(true);
    return result;
}

void TSyntMemoCore::ConvertTabs(int AStart, int AEnd)
{
    const QString& text = Lines()->GetTextStr();
    const int end = AEnd < 0 ? int(text.size()) : std::min(AEnd, int(text.size()));
    const int from = std::max(AStart, 1) - 1;  // offsets from..end
    const int firstTab = int(text.indexOf(QLatin1Char('\t'), from));
    if (firstTab < 0 || firstTab >= end)
        return;
    const int lastTab = int(text.lastIndexOf(QLatin1Char('\t'), end - 1));

    // One pass from the first tab to the last, carrying the column along: replacing the
    // tabs one by one would copy the text once per tab, which a pasted file full of tabs
    // cannot afford. Blanks take the same columns as the tabs they replace, so the columns
    // of the original text hold for the converted one.
    int column = LinesPosToLog(StrPosToCaretPos(TextPos(firstTab))).X;
    QString converted;
    converted.reserve(lastTab - firstTab + 1);
    for (int i = firstTab; i <= lastTab; ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\t')) {
            const int stop = TabStopAfter(column, i + 1);
            converted += Blanks(stop - column);
            column = stop;
        } else {
            converted += c;
            column = c == QLatin1Char('\r') || c == QLatin1Char('\n') ? 0 : column + 1;
        }
    }
    BeginUpdate();
    if (!ReplaceText(firstTab, lastTab - firstTab + 1, converted)) {
        // Protected text in between: each tab on its own, from the last so the positions
        // still to be visited stay valid.
        for (int a = lastTab + 1; a > firstTab; --a) {
            if (Lines()->Chars(a) != QLatin1Char('\t'))
                continue;
            const int c = LinesPosToLog(StrPosToCaretPos(TextPos(a - 1))).X;
            ReplaceText(a - 1, 1, Blanks(TabStopAfter(c, a) - c));
        }
    }
    EndUpdate(true);
}

void TSyntMemoCore::MoveText(TCaretPos toCaretPos, bool Copying)
{
    if (!HaveSelection() || PosInSelection(toCaretPos) || toCaretPos.Y < 0 ||
        (toCaretPos.Y >= LineCount() && !FOptionsEx.testFlag(soVirtualCaretPos)))
        return;
    if (!Copying && !CanClearSelection())
        return;
    if (!CanInsertText(CaretPosToStrPos(toCaretPos).Value()))
        return;
    TCaretPos target = toCaretPos;
    if (FOptions.testFlag(soKeepCaretInText) && target.Y < LineCount())
        target.X = std::min(target.X, LineLength(target.Y));

    BeginUpdate();
    if (FSelectMode == msColumn) {
        const QRect block = FBlock;
        if (!Copying && target.Y >= block.top() && target.Y <= block.bottom()) {
            // The block's own characters on the target line leave before the drop.
            const int l = LogToLinesPos({block.left(), target.Y}).X;
            const int r = LogToLinesPos({block.right(), target.Y}).X;
            if (target.X > r)
                target.X -= r - l;
        }
        const int top = LogToLinesPos({block.left(), block.top()}).X;
        const int width = LogToLinesPos({block.right(), block.top()}).X - top;
        QStringList rows = SelText().split(QStringLiteral("\r\n"));
        if (!rows.isEmpty() && rows.last().isEmpty())
            rows.removeLast();
        if (!Copying)
            ClearSelection();
        InsertTextBlock(rows, target);
        const int lastLine = target.Y + int(rows.size()) - 1;
        SetCaretPos({target.X + int(rows.isEmpty() ? 0 : rows.last().size()), lastLine});
        const int left = LinesPosToLog(target).X;
        const int right = LinesPosToLog({target.X + width, lastLine}).X;
        SetSelRect(QRect(QPoint(left, target.Y), QPoint(right, lastLine)));
    } else {
        const QString fill = VirtualSpaceFill(target);
        int t = CaretPosToStrPos(target).Value();
        QString text = Lines()->GetTextStr().mid(FSelStart, FSelLength);
        int selStart = FSelStart;
        int selLength = FSelLength;
        if (!Copying && DoBeforeDelete(selStart, selLength) && selLength > 0) {
            if (selStart < t)
                t -= selLength;
            text = Lines()->GetTextStr().mid(selStart, selLength);
            AddUndo(toDelete, QString(), text, selStart, true);
            DoDeleteText(selStart, selLength);
            FSelLength = 0;
        }
        text = fill + text;
        if (DoBeforeInsert(t, text)) {
            AddUndo(toInsert, text, QString(), t, true);
            DoInsertText(t, text);
            SetSelection(t + int(fill.size()), int(text.size() - fill.size()), false);
        }
    }
    EndUpdate(true);
}
