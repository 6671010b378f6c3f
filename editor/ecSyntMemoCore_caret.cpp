// The caret: where it may stand, what a move does to the selection, what it repaints and
// whom it tells.
#include "editor/EditorHost.h"
#include "editor/ecCollapsedRanges.h"
#include "editor/ecCaret.h"
#include "editor/ecDefaultStyles.h"
#include "editor/ecGutter.h"
#include "editor/ecGutterLineNumbers.h"
#include "editor/ecHorzRuler.h"
#include "editor/ecSyncEdit.h"
#include "editor/ecSyntMemoCore.h"
#include "engine/ecSyntAnal_textsource.h"
#include "engine/ecMemoStrings.h"
#include "engine/ecSyntAnal.h"
#include "engine/ecSyntAnal_lexer.h"

#include <algorithm>

namespace {

// What a caret move repaints, from nothing to the whole window.
enum TCaretRepaint { crNothing = 0, crLines = 1, crSpan = 2, crAll = 3 };

}  // namespace

int TSyntMemoCore::CaretStrPos() const { return CaretPosToStrPos(FCaretPos).Value(); }

void TSyntMemoCore::SetCaretStrPos(int Value) { SetCaretPos(StrPosToCaretPos(TextPos(Value))); }

int TSyntMemoCore::LineLength(int Line) const
{
    if (const TSyntTextSource* source = FTextSource.Get())
        return source->LineLength(Line);
    return Lines()->LineLength(Line);
}

bool TSyntMemoCore::CurrentLineHighlighted() const
{
    if (FOptions.testFlag(soDrawCurLineFocus))
        return true;
    if (const TClientSyntAnalyzer* analysis = SyntObj())
        if (const TSyntAnalyzer* lexer = analysis->Owner(); lexer && lexer->CurrentLine())
            return true;
    const TSyntaxFormat* own = FDefaultStyles->CurrentLine();
    return own && own->Enabled();
}

void TSyntMemoCore::SetCaretPos(TCaretPos P)
{
    const int lines = LineCount();
    P.X = std::max(0, P.X);
    P.Y = std::max(0, P.Y);
    if (!FOptionsEx.testFlag(soVirtualCaretPos)) {
        if (lines == 0)
            P = TCaretPos{0, 0};
        else if (P.Y >= lines)
            P.Y = lines - 1;
    }
    if (!FMultiLine)
        P.Y = 0;
    const bool selectionOn = !FOptions.testFlag(soDisableSelection);
    const bool extending = (FShiftDown || FDragging) && selectionOn;
    // A column block dragged past short lines keeps the caret where the mouse is.
    const bool columnExtending = FSelectMode == msColumn && !FDragText && extending;
    if (FOptions.testFlag(soKeepCaretInText) && !columnExtending) {
        FKeepedXPos = -1;
        P.X = P.Y < lines ? std::min(P.X, LineLength(P.Y)) : 0;
    }
    if (lines > 0 && P.Y < lines)
        P = SkipHidden(P.X, P.Y, true);

    if (P == FCaretPos) {
        ScrollCaret();
        if (!FDragText && !FShiftDown && !FDragging && FKeyNavigate && !FOptions.testFlag(soPersistentBlocks))
            ResetSelection();
        return;
    }

    const int newPos = CaretPosToStrPos(P).Value();
    int mode = crNothing;
    if (TClientSyntAnalyzer* analysis = SyntObj();
        analysis && analysis->SetCurPos(newPos, P.Y < lines && P.X > LineLength(P.Y)))
        mode = crAll;
    else if (P.Y != FCaretPos.Y && CurrentLineHighlighted())
        mode = crLines;

    const int oldLine = FCaretPos.Y;
    FCaretPos = P;
    ScrollCaret();

    int spanFrom = std::min(oldLine, P.Y);
    int spanTo = std::max(oldLine, P.Y);
    if (!FDragText) {
        if (extending) {
            mode = std::max(mode, int(crSpan));
            if (FSelectMode == msColumn) {
                const QRect before = FBlock;
                FSelLength = 0;
                const int lastLine = std::max(lines - 1, 0);
                const TCaretPos a = LinesPosToLog(TCaretPos{FDragPosCaret.X, std::min(FDragPosCaret.Y, lastLine)});
                const TCaretPos b = LinesPosToLog(TCaretPos{FCaretPos.X, std::min(FCaretPos.Y, lastLine)});
                FBlock = QRect(QPoint(std::min(a.X, b.X), std::min(a.Y, b.Y)), QPoint(std::max(a.X, b.X), std::max(a.Y, b.Y)));
                // QRect's right is inclusive; the block keeps Right as an exclusive column.
                FBlock.setRight(std::max(a.X, b.X) + (FOptions.testFlag(soGreedySelect) ? 1 : 0));
                spanFrom = std::min(before.top(), FBlock.top());
                spanTo = std::max(before.bottom(), FBlock.bottom());
                DoSelectionChanged();
            } else {
                int start = std::min(newPos, FDragPos);
                int length = std::abs(FDragPos - newPos);
                if (FSelectMode == msLine)
                    LineModeWiden(start, length);
                SetSelectionRange(start, length, false);
            }
        } else {
            FDragPos = newPos;
            FDragPosCaret = FCaretPos;
            if (FSelLength == 0)
                FSelStart = newPos;
            if (!FOptions.testFlag(soPersistentBlocks) && HaveSelection()) {
                ResetSelection();
                mode = crNothing;
                if (FSelectMode != msColumn)
                    FSelStart = newPos;
            }
        }
    }

    if (DoCaretPosChanged())
        mode = crAll;
    if (FSearchMarks->Count() > 0 && !FOptionsEx.testFlag(soKeepSearchMarks)) {
        ResetSearchMarks();
        mode = crNothing;
    }

    if (EditorHasWindow(FHost) && !FDestroying) {
        switch (mode) {
        case crLines:
            InvalidateLineSpan(oldLine, oldLine);
            if (P.Y != oldLine)
                InvalidateLineSpan(P.Y, P.Y);
            break;
        case crSpan: InvalidateLineSpan(spanFrom, spanTo); break;
        case crAll: Invalidate(); break;
        default:
            // The gutter's current-line number follows the caret.
            if (P.Y != oldLine && LineNumbers() && LineNumbers()->Visible())
                InvalidateGutter();
            break;
        }
    }
    UpdateCaret();
}

bool TSyntMemoCore::DoCaretPosChanged()
{
    FExternCaretChange = true;
    // Synchronized editing answers first (its active group follows the caret); then the
    // ruler's caret mark.
    bool result = FSyncEditing && FSyncEditing->UpdateActive();
    if (FHorzRuler)
        FHorzRuler->UpdateCurPos();
    FSyntClients.ForEach([&result](const TSyntClientList::TEntry& entry) {
        if (entry.Memo && entry.Memo->CaretPosChanged())
            result = true;
        return !result;
    });
    if (OnCaretPosChanged)
        OnCaretPosChanged(this);
    return result;
}

void TSyntMemoCore::ResetSearchMarks()
{
    if (FSearchMarks->Count() == 0)
        return;
    FSearchMarks->Clear();
    Invalidate();
}

void TSyntMemoCore::UpdateCaret()
{
    if (FUpdateCount > 0 || !EditorHasWindow(FHost) || FDestroying || !FCanvas)
        return;
    // The lines from the top of the window down to the caret are laid out first, so the
    // caret stands where they end; only while they are inside the window, though: a caret
    // above the window or below its bottom edge is hidden wherever it is, and laying out
    // every line between it and a view scrolled far away would be redone on every step.
    // Below the window means its line starts below the bottom edge: a line cut by the edge
    // still shows its caret.
    const int height = FHost->ClientSize().height();
    bool inWindow = FCaretPos.Y >= FLeftTopPos.Y;
    if (inWindow) {
        int y = LineTop(FLeftTopPos.Y);
        for (int line = FLeftTopPos.Y; line < FCaretPos.Y && inWindow; ++line) {
            y += LineHeight(line);
            inWindow = y < height;
        }
    }
    const QPoint at = inWindow ? CaretToMouse(FCaretPos.X, FCaretPos.Y) : QPoint();
    const bool shown = inWindow && at.y() < height && at.x() >= FMargin.left();
    if (!FCaret)
        return;
    if (shown)
        FCaret->Show(at);
    else
        FCaret->Hide();
}

void TSyntMemoCore::InvalidateGutter()
{
    if (!EditorHasWindow(FHost) || !Gutter() || !Gutter()->Visible())
        return;
    FHost->InvalidateRect(QRect(0, 0, FMargin.left(), FHost->ClientSize().height()));
}

void TSyntMemoCore::InvalidateLineSpan(int From, int To)
{
    if (!EditorHasWindow(FHost))
        return;
    const QSize client = FHost->ClientSize();
    int top = 0;
    if (From > FLeftTopPos.Y)
        top = LineTop(From);
    int bottom = client.height() - FMargin.bottom();
    const int lastShown = MouseToCaret(FMargin.left(), client.height()).Y;
    if (To < lastShown)
        bottom = LineTop(To) + std::max(LineHeight(To), DefLineHeight());
    if (top >= client.height() || bottom <= top)
        return;
    FHost->InvalidateRect(QRect(0, top, client.width(), bottom - top));
}
