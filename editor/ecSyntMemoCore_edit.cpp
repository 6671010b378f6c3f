// The editing primitives: every change the editor makes to its text passes here, so
// protection, the host's veto, synchronized ranges and the undo record are handled once.
#include "editor/ecEmbObj.h"
#include "editor/ecSyncEdit.h"
#include "editor/ecSyntMemoCore.h"
#include "engine/ecMemoStrings.h"
#include "engine/ecSyntAnal.h"
#include "engine/ecSyntAnal_lexer.h"

#include <algorithm>

namespace {

bool IsLineBreak(QChar C) { return C == QLatin1Char('\r') || C == QLatin1Char('\n'); }

// Whether offset Pos lies between the CR and the LF of one line break.
bool InsideCrLf(const QString& Text, int Pos)
{
    return Pos > 0 && Pos < Text.size() && Text[Pos - 1] == QLatin1Char('\r') && Text[Pos] == QLatin1Char('\n');
}

}  // namespace

// ---- updates ---------------------------------------------------------------------------

void TSyntMemoCore::BeginUpdate()
{
    if (FUpdateCount++ == 0)
        Lines()->BeginUndoGroup();
}

void TSyntMemoCore::EndUpdate(bool doRefresh)
{
    if (FUpdateCount <= 0)
        return;
    if (--FUpdateCount > 0)
        return;
    Lines()->EndUndoGroup();
    if (!doRefresh)
        return;
    // Edits that were not repeated in every occurrence (an undo, a change from outside)
    // break the word groups they touched.
    FSyncEditing->Validate();
    // The text change itself already dropped the layouts it touched; what is left is the
    // view around them. Relaying every line here would make one typed key cost the whole
    // file.
    UpdateScrollBars();
    UpdateCaret();
    Invalidate();
}

// ---- protection ------------------------------------------------------------------------

bool TSyntMemoCore::StylesReadOnly(const TStyleEntries& List) const
{
    bool readOnly = false;
    if (const TClientSyntAnalyzer* analysis = SyntObj())
        if (const TSyntAnalyzer* lexer = analysis->Owner())
            if (const TSyntaxFormat* def = lexer->DefStyle(); def && def->FormatFlags().testFlag(ffReadOnly))
                readOnly = def->ReadOnly();
    // Later styles lie over earlier ones, so the last one with an opinion decides. A
    // switched-off style (the current-line style is listed on the caret line even when it
    // is not shown) has none: it must not make protected text on that line writable.
    for (int i = 0; i < List.Count(); ++i)
        if (const TSyntaxFormat* style = List.Items(i)->Style();
            style && style->Enabled() && style->FormatFlags().testFlag(ffReadOnly))
            readOnly = style->ReadOnly();
    return readOnly;
}

bool TSyntMemoCore::CanDeleteText(int Pos, int Count)
{
    if (ReadOnly())
        return false;
    if (Count == 0)
        return true;
    bool allow = true;
    if (!FOptionsEx.testFlag(soNoReadOnly)) {
        const int end = Pos + Count;
        int p = Pos;
        int previousNext = -1;
        while (p < end) {
            TStyleEntries list;
            const int next = GetStyleList(p, list, 55, false);
            if (StylesReadOnly(list)) {
                allow = false;
                break;
            }
            // A style source that cannot say where its run ends would walk forever.
            if (next == previousNext || next <= p)
                break;
            previousNext = next;
            p = next;
        }
    }
    if (OnCanDelete)
        OnCanDelete(this, Pos, Count, allow);
    return allow;
}

bool TSyntMemoCore::CanClearSelection()
{
    if (!HaveSelection())
        return false;
    // Column rows are protected one by one when they are deleted.
    if (FSelectMode == msColumn)
        return true;
    return CanDeleteText(FSelStart, FSelLength);
}

// ---- the host's veto and the plain changes ---------------------------------------------

bool TSyntMemoCore::DoBeforeInsert(int& Pos, QString& S)
{
    bool accept = CanInsertText(Pos);
    if (OnBeforeInsert)
        OnBeforeInsert(this, Pos, S, accept);
    // A handler may move the span anywhere. The record must name the place the text store
    // really inserts at, so the store's own adjustments are made here first: inside the
    // text, and never between CR and LF.
    Pos = std::clamp(Pos, 0, TextLength());
    if (InsideCrLf(Lines()->GetTextStr(), Pos))
        ++Pos;
    return accept;
}

bool TSyntMemoCore::DoBeforeDelete(int& Pos, int& Count)
{
    bool accept = CanDeleteText(Pos, Count);
    if (OnBeforeDelete)
        OnBeforeDelete(this, Pos, Count, accept);
    // Whatever span the handler chose, a line break goes whole: a lone CR left in front
    // of an LF would make the pair again and the undo of the deletion put its text after
    // the break.
    const QString& text = Lines()->GetTextStr();
    Pos = std::clamp(Pos, 0, TextLength());
    Count = std::clamp(Count, 0, TextLength() - Pos);
    if (Count > 0 && InsideCrLf(text, Pos + Count))
        ++Count;
    if (Count > 0 && InsideCrLf(text, Pos)) {
        --Pos;
        ++Count;
    }
    return accept;
}

void TSyntMemoCore::DoInsertText(int Pos, const QString& S)
{
    FExternCaretChange = false;
    Lines()->InsertTxt(S, Pos);
}

void TSyntMemoCore::DoDeleteText(int Pos, int Count)
{
    FExternCaretChange = false;
    Lines()->DeleteTxt(Pos, Count);
}

void TSyntMemoCore::AddUndo(TTextOperation Operation, const QString& InsText, const QString& DelText, int Position,
                            bool CaretChanged)
{
    Lines()->AddUndo(Operation, InsText, DelText, Position, CaretChanged);
}

// ---- the primitives --------------------------------------------------------------------

QString TSyntMemoCore::VirtualSpaceFill(TCaretPos P) const
{
    const int lines = std::max(LineCount(), 1);
    if (P.Y < lines) {
        const int length = LineLength(P.Y);
        return P.X <= length ? QString() : QString(P.X - length, QLatin1Char(' '));
    }
    return StoreLineBreak().repeated(P.Y - lines + 1) + QString(std::max(P.X, 0), QLatin1Char(' '));
}

void TSyntMemoCore::InsertText(const QString& S)
{
    if ((HaveSelection() && !CanClearSelection()) || !CanInsertText(CaretStrPos()))
        return;
    QString text = S;
    if (!FMultiLine)
        for (QChar& c : text)
            if (IsLineBreak(c))
                c = QLatin1Char(' ');

    BeginUpdate();
    if (HaveSelection() && FOptions.testFlag(soOverwriteBlocks))
        ClearSelection();
    const bool oneBreak = text == QLatin1String("\r\n") || text == QLatin1String("\n") || text == QLatin1String("\r");
    if (oneBreak && FCaretPos.Y >= LineCount() && FOptionsEx.testFlag(soVirtualCaretPos)) {
        // Below the text a line break only moves the caret: virtual lines need no text.
        SetCaretPos(TCaretPos{0, FCaretPos.Y + 1});
        EndUpdate(true);
        return;
    }
    // The fill and the text are one insertion: the host and synchronized editing are
    // asked about the whole, one record undoes both, and a refusal leaves no stray blanks.
    if (!oneBreak)
        text.prepend(VirtualSpaceFill(FCaretPos));
    int pos = CaretStrPos();
    // The flag tells whether someone placed the caret during this edit; a move made
    // before it started must not keep the caret from following the text.
    FExternCaretChange = false;
    if (!SyncEditChange(pos, 0, text) && DoBeforeInsert(pos, text)) {
        AddUndo(toInsert, text, QString(), pos, true);
        DoInsertText(pos, text);
    }
    pos += int(text.size());
    if (!FExternCaretChange)
        SetCaretStrPos(pos);
    EndUpdate(true);
}

void TSyntMemoCore::DeleteText(int Count)
{
    // An embedded object at the caret (Delete) or just left of it (Backspace) goes alone.
    if (auto* objects = qobject_cast<TecEmbeddedObjects*>(FTextSource.Get()); objects && (Count == 1 || Count == -1)) {
        const TCaretPos at{Count == 1 ? FCaretPos.X : FCaretPos.X - 1, FCaretPos.Y};
        const int index = at.X >= 0 ? objects->ObjectAtCaret(at) : -1;
        if (index >= 0) {
            BeginUpdate();
            objects->Delete(index);
            ResetLineHeights(true, TextLine(FCaretPos.Y), TextLine(FCaretPos.Y));
            if (Count == -1)
                SetCaretPos(at);
            EndUpdate(true);
            return;
        }
    }
    int pos = CaretStrPos();
    int count = Count;
    if (Count < 0) {
        if (pos == 0)
            return;
        count = std::min(-Count, pos);
        pos -= count;
    }
    count = std::min(count, TextLength() - pos);
    if (count <= 0 || !CanDeleteText(pos, count))
        return;

    BeginUpdate();
    // A line break is one unit for the user: a span never ends or starts inside CR LF.
    const QString& text = Lines()->GetTextStr();
    if (InsideCrLf(text, pos + count))
        ++count;
    if (InsideCrLf(text, pos)) {
        --pos;
        ++count;
    }
    FExternCaretChange = false;
    if (!SyncEditChange(pos, -count, QString()) && DoBeforeDelete(pos, count) && count > 0) {
        AddUndo(toDelete, QString(), Lines()->GetTextStr().mid(pos, count), pos, Count <= 0);
        DoDeleteText(pos, count);
    }
    if (!FExternCaretChange)
        SetCaretStrPos(pos);
    EndUpdate(true);
}

bool TSyntMemoCore::ReplaceText(int Pos, int Count, const QString& RepStr)
{
    if (!CanDeleteText(Pos, Count))
        return false;
    BeginUpdate();
    if (!SyncEditChange(Pos, -Count, RepStr)) {
        // The record describes what the host let happen, not what was asked: a refused or
        // moved deletion must not make undo put back text that was never taken away.
        QString deleted;
        int deletedAt = Pos;
        int count = Count;
        if (count > 0 && DoBeforeDelete(deletedAt, count) && count > 0) {
            deleted = Lines()->GetTextStr().mid(deletedAt, count);
            DoDeleteText(deletedAt, count);
            Pos = deletedAt;
        }
        QString inserted = RepStr;
        int insertedAt = Pos;
        const bool insert = !inserted.isEmpty() && DoBeforeInsert(insertedAt, inserted) && !inserted.isEmpty();
        if (insert)
            DoInsertText(insertedAt, inserted);
        if (insert && insertedAt == deletedAt) {
            AddUndo(toInsert, inserted, deleted, insertedAt, true);
        } else {
            if (!deleted.isEmpty())
                AddUndo(toDelete, QString(), deleted, deletedAt, true);
            if (insert)
                AddUndo(toInsert, inserted, QString(), insertedAt, true);
        }
    }
    EndUpdate(true);
    return true;
}

void TSyntMemoCore::SetSelText(const QString& Value)
{
    InsertText(Value);
    SetSelectionRange(CaretStrPos() - int(Value.size()), int(Value.size()), true);
}
