/*
 * Keeps the ranges found in an editor's text in step with edits and hands them over for drawing.
 * Two records describe the work left: FCheckPos, up to which the text has been scanned, and
 * FToCheck, the stretches before it that an edit made stale. TextChanged moves both the results
 * and FCheckPos, then restarts the timer; the timer runs Analyze, which passes the open stretches
 * to CheckRange. GetStyleList later reads FRanges while the editor paints. Analyze can let
 * messages through in the middle of a pass, so edits, a change of editor or even destruction may
 * happen inside it.
 */
#include "editing/highlight/ecHighlighter.h"

#include "editor/ecSyntMemoCore.h"
#include "engine/ecMemoStrings.h"
#include "engine/ecSupport.h"
#include "engine/ecSyntAnal_styles.h"

#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>

TCustomHighlighter::TCustomHighlighter(QObject* AOwner)
    : TComponent(AOwner),
      FStyle(std::make_unique<TSyntaxFormat>()),
      FTimer(new QTimer(this)),
      FRanges(std::make_unique<TRangeList>(false)),
      FToCheck(std::make_unique<TRangeList>(true))
{
    // The timer repeats by itself; TimerTick stops it, which makes each request a single pass.
    FTimer->setInterval(200);
    FTimer->setSingleShot(false);
    connect(FTimer, &QTimer::timeout, this, &TCustomHighlighter::TimerTick);
    // Results describe the text of one editor: they go with it.
    FEditor.SetOnRemove([this] {
        FCheckPos = 0;
        FToCheck->Clear();
        FRanges->Clear();
    });
}

TCustomHighlighter::~TCustomHighlighter()
{
    // A pass pumping messages for this object must stop without touching it again.
    SafeProcessMessagesRemove(this);
    Destroying();
    // The editor calls its clients back, so it must drop this one before the object is gone.
    if (TSyntMemoCore* editor = FEditor.Get())
        editor->RemoveClient(this);
}

void TCustomHighlighter::SetStyle(const TSyntaxFormat* Value)
{
    if (Value)
        FStyle->Assign(Value);
}

void TCustomHighlighter::SetEditor(TSyntMemoCore* Value)
{
    if (Value == FEditor.Get())
        return;
    // Runs while FEditor is still the old editor, so that one is repainted without the ranges.
    Clear();
    if (TSyntMemoCore* old = FEditor.Get())
        old->RemoveClient(this);
    FEditor = Value;
    if (Value) {
        Value->AddClient(this);
        if (FAutoRun)
            RunAnalysis();
    }
}

// Switching off drops the results, and a timer still running then finds Analyze refusing to work.
// Switching on scans from the start of the text, since Clear has reset FCheckPos.
void TCustomHighlighter::SetActive(bool Value)
{
    if (FActive == Value)
        return;
    FActive = Value;
    if (!Value)
        Clear();
    else if (FAutoRun)
        RunAnalysis();
}

// Affects drawing only: the ranges stay and are kept up to date, so switching back on needs no
// scan.
void TCustomHighlighter::SetHighlighting(bool Value)
{
    if (FHighlighting == Value)
        return;
    FHighlighting = Value;
    Repaint();
}

void TCustomHighlighter::Repaint() const
{
    if (TSyntMemoCore* editor = FEditor.Get())
        editor->Invalidate();
}

void TCustomHighlighter::TimerTick()
{
    FTimer->stop();
    Analyze(true);
}

// Stopping first restarts the countdown, so a burst of edits leads to one pass after the last of
// them.
void TCustomHighlighter::RunAnalysis()
{
    FTimer->stop();
    FTimer->start();
}

void TCustomHighlighter::Clear()
{
    FCheckPos = 0;
    FToCheck->Clear();
    FRanges->Clear();
    Repaint();
}

// Count is positive for inserted and negative for deleted characters, and the editor's text
// already contains the edit.
void TCustomHighlighter::TextChanged(TSyntMemoStrings* Sender, int Pos, int Count, int LineChange)
{
    Q_UNUSED(Sender) Q_UNUSED(LineChange)
    if (!FActive || Pos < 0) {
        Clear();
    } else {
        FRanges->ContentChanged(Pos, Count);
        if (TSyntMemoCore* editor = FEditor.Get()) {
            // Text behind the scan point moved with the edit; the scan point moves with it,
            // so text a deletion pulled back is not skipped.
            if (Pos < FCheckPos)
                FCheckPos = std::max(Pos, FCheckPos + Count);
            const QString& text = editor->Lines()->GetTextStr();
            const int len = int(text.size());
            int start = std::clamp(Pos, 0, len);
            // A deletion leaves an empty stretch at Pos, which the loops below widen to the word
            // around it.
            int end = std::clamp(Count > 0 ? Pos + Count : Pos, start, len);
            // Whole words and links: an edit inside one changes what it is.
            while (start > 0 && !text.at(start - 1).isSpace())
                --start;
            while (end < len && !text.at(end).isSpace())
                ++end;
            // An edit at or after the scan point needs no note, since the scan has yet to get
            // there. One wholly before it is queued; one that reaches it pulls the scan point back
            // instead.
            if (start < FCheckPos) {
                if (end < FCheckPos) {
                    // A deletion amid blanks changed no word: nothing to scan again.
                    if (end > start)
                        FToCheck->Add(std::make_unique<TRange>(start, end));
                }
                else
                    FCheckPos = start;
            }
        }
    }
    if (FAutoRun)
        RunAnalysis();
}

void TCustomHighlighter::Analyze(bool BackGround)
{
    // FChecking keeps a timer or call that arrives while messages are pumped from starting a
    // second pass inside the first.
    if (FChecking || !FActive || !FEditor)
        return;
    FChecking = true;
    QElapsedTimer sincePump;
    sincePump.start();
    for (;;) {
        TSyntMemoCore* editor = FEditor.Get();
        if (!editor)
            break;
        // Read again after every step: edits arriving meanwhile change text and state.
        const QString& text = editor->Lines()->GetTextStr();
        const int len = int(text.size());
        // Edited stretches go before the rest of the text.
        if (FToCheck->Count() > 0) {
            // The text may have become shorter since the stretch was queued.
            const int start = std::min(FToCheck->Items(0)->StartPos(), len);
            const int end = std::min(FToCheck->Items(0)->EndPos(), len);
            FToCheck->Delete(0);
            if (end - start > FProcessDelta && BackGround) {
                // With a step of 200, the stretch 0 to 500 is scanned as positions 1 to 200, and
                // 200 to 500 is queued again. A match running over the step moves next further on;
                // the outer max makes sure that each step advances.
                const int next = std::max(CheckRange(text, start + 1, start + FProcessDelta + 1), start + 1);
                if (next < end)
                    FToCheck->Add(std::make_unique<TRange>(next, end));
            } else if (end > start) {
                CheckRange(text, start + 1, end + 1);
            }
        } else if (FCheckPos < len) {
            const int stepEnd = std::min(FCheckPos + FProcessDelta, len);
            // Taking at least stepEnd means the loop ends whatever CheckRange returns.
            FCheckPos = std::max(CheckRange(text, FCheckPos + 1, stepEnd + 1), stepEnd);
        } else {
            break;
        }
        if (BackGround && sincePump.elapsed() >= FPumpInterval) {
            const quint8 pumped = SafeProcessMessages(this);
            if (pumped == 2)
                return;  // destroyed meanwhile
            // The pass is given up, but FCheckPos and FToCheck keep what is left for the next one.
            if (pumped == 1) {
                FChecking = false;
                return;
            }
            sincePump.restart();
        }
    }
    FChecking = false;
    Repaint();
}

// For a range from 10 to 15, asking at 3 adds nothing and returns 10; asking at 10 adds the span
// and returns 15.
int TCustomHighlighter::GetStyleList(int CurPos, TStyleEntries& List)
{
    if (!FHighlighting)
        return -1;
    const int index = FRanges->NextAt(CurPos);
    if (index < 0)
        return -1;
    const TRange* range = FRanges->Items(index);
    if (range->StartPos() > CurPos)
        return range->StartPos();
    TSyntaxFormat* style = FStyle.get();
    const auto* hlt = dynamic_cast<const THltRange*>(range);
    // An index outside the collection, or no collection at all, falls back to the highlighter's
    // own style.
    if (hlt && hlt->FStyleIdx >= 0 && FStyles && hlt->FStyleIdx < FStyles->Styles()->Count())
        style = FStyles->Styles()->Items(hlt->FStyleIdx);
    List.Add(style, range->StartPos(), range->EndPos());
    return range->EndPos();
}

THltRange* TCustomHighlighter::HltRangeObjAt(int Pos) const
{
    const int index = FRanges->RangeAt(Pos);
    return index < 0 ? nullptr : dynamic_cast<THltRange*>(FRanges->Items(index));
}

QString TCustomHighlighter::HltRangeAt(int Pos) const
{
    const THltRange* range = HltRangeObjAt(Pos);
    TSyntMemoCore* editor = FEditor.Get();
    if (!range || !editor)
        return {};
    const QString& text = editor->Lines()->GetTextStr();
    // The bounds may lie beyond a text that has become shorter.
    if (range->EndPos() > text.size())
        return {};
    return text.mid(range->StartPos(), range->Size());
}

std::pair<int, int> TCustomHighlighter::HltRangeBndAt(int Pos) const
{
    const THltRange* range = HltRangeObjAt(Pos);
    return range ? std::pair(range->StartPos(), range->EndPos()) : std::pair(0, 0);
}

void TCustomHighlighter::AddHltRange(int AStart, int AEnd, int AStyleIdx)
{
    if (AStart != AEnd)
        FRanges->Add(std::make_unique<THltRange>(AStart, AEnd, AStyleIdx));
}

bool TCustomHighlighter::HandleMouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y)
{
    Q_UNUSED(Button) Q_UNUSED(Shift) Q_UNUSED(X) Q_UNUSED(Y)
    return false;
}

bool TCustomHighlighter::MouseToCaret(int X, int Y, TCaretPos& Pos) const
{
    // The editor core does not map window points to caret points yet; without that no
    // range can be found under the pointer.
    Q_UNUSED(X) Q_UNUSED(Y) Q_UNUSED(Pos)
    return false;
}

void TCustomHighlighter::CursorHook(int X, int Y, Qt::KeyboardModifiers Shift, Qt::CursorShape& Cursor)
{
    TCaretPos pos;
    // MouseToCaret fails in this class, so the cursor changes only where a descendant overrides
    // it.
    if (Shift.testFlag(Qt::ControlModifier) && FActive && FEditor && MouseToCaret(X, Y, pos))
        CursorAtCaret(pos, Shift, Cursor);
}

void TCustomHighlighter::CursorAtCaret(TCaretPos Pos, Qt::KeyboardModifiers Shift, Qt::CursorShape& Cursor) const
{
    TSyntMemoCore* editor = FEditor.Get();
    // Checked again because this method is public and can be called without CursorHook.
    if (!Shift.testFlag(Qt::ControlModifier) || !FActive || !editor)
        return;
    const TSyntMemoStrings* lines = editor->Lines();
    if (Pos.Y < 0 || Pos.Y >= lines->Count() || Pos.X < 0 || Pos.X >= lines->LineLength(Pos.Y))
        return;
    if (HltRangeObjAt(editor->CaretPosToStrPos(Pos).Value()))
        Cursor = Qt::PointingHandCursor;
}
