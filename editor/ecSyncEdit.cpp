/*
 * Keeps blocks of text in which repeated words are edited together. AddRange scans a block into a
 * TSyncRecord holding groups of equal words, and SyncPositions turns one edit position into the
 * matching places in the whole group. The stored positions are plain offsets into the editor's
 * text, so TextChanged has to hear of text edits to move them along or drop what an edit has
 * broken. GetStyleEntries reads the same ranges for painting; FActiveCoord, which UpdateActive
 * sets from the caret, decides which group gets the active style.
 */
#include "editor/ecSyncEdit.h"

#include "editor/ecSyntMemoCore.h"
#include "engine/ecMemoStrings.h"
#include "engine/ecStrUtils_chars.h"
#include "engine/ecStrUtils_text.h"
#include "engine/ecSyntAnal_styles.h"
#include "platform/Exception.h"

#include <algorithm>
#include <map>

namespace {

[[noreturn]] void ThrowNoRanges(int Index)
{
    throw EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
}

// The cast holds because the TSyncRecord constructor fills its groups with TSyncWord objects.
TSyncWord* Word(const TRangeList& Group, int Index) { return static_cast<TSyncWord*>(Group.Items(Index)); }

// Whether a deletion of APos..D leaves occurrence J of the group: it runs from inside the
// word past its end, or reaches the next occurrence. Such an edit cannot be repeated, and
// the group does not survive it.
bool DeletionLeavesWord(const TRangeList& Group, int J, int APos, int D)
{
    const TSyncWord* w = Word(Group, J);
    // For "foo" at offset 0, stored as 0..4, a deletion of 1..3 stays in the word, while 1..4
    // leaves it because 1 < 3 and 3 < 4.
    if (APos < w->EndPos() - 1 && w->EndPos() - 1 < D)
        return true;
    // A deletion starting right after the word passes the test above, so reaching the next
    // occurrence needs a test of its own.
    return J + 1 < Group.Count() && D >= Group.Items(J + 1)->StartPos();
}

// Whether a deletion at APos starts right after occurrence J's word (the position that
// counts as inside it for typing): it takes nothing of the word, so it is made once and
// leaves the occurrence as it is. Shrinking the occurrence by it would put its end before
// its start and lose the word it still holds.
bool DeletionAfterWord(const TRangeList& Group, int J, int APos)
{
    return APos >= Group.Items(J)->EndPos() - 1;
}

}  // namespace

// ---- TSyncRecord ------------------------------------------------------------------------------

TSyncRecord::TSyncRecord(int AStart, int AEnd, const QString& AText, bool IgnoreCase)
    : TRange(std::max(AStart, 0), int(std::min<qsizetype>(AEnd, AText.size())))
{
    const int n = int(AText.size());
    const QChar* t = AText.constData();
    auto isWord = [&](int i) { return ::IsWordChar(t[i]); };

    // A block that starts inside a word skips the rest of that word: in "foobar baz" with a start
    // of 3, p moves to 6 and then over the space to 7.
    int p = FStartPos;
    if (p > 0 && p <= n && isWord(p - 1))
        while (p < n && isWord(p))
            ++p;
    while (p < n && !isWord(p))
        ++p;

    // Words are kept sorted, so each occurrence finds its group by a search in order, and
    // the groups come out alphabetically.
    auto less = [IgnoreCase](const QString& a, const QString& b) { return LocaleCompareStr(a, b, IgnoreCase) < 0; };
    // Words that compare as equal share one key, so with IgnoreCase "Foo" and "foo" land in the
    // same group.
    std::map<QString, std::unique_ptr<TRangeList>, decltype(less)> words(less);
    while (p < FEndPos) {
        int e = p;
        // The scan runs to the end of the text, not of the block, so a word crossing the block's
        // end is seen whole and ends the collecting below.
        while (e < n && isWord(e))
            ++e;
        if (e > FEndPos)
            break;
        auto& group = words[AText.mid(p, e - p)];
        if (!group)
            group = std::make_unique<TRangeList>(false);
        // The extra one makes the caret position after the word count as inside: "foo" at 0 has e
        // = 3 and is stored as 0..4.
        group->Add(std::make_unique<TSyncWord>(p, e + 1));
        p = e;
        while (p < n && !isWord(p))
            ++p;
    }
    // A word found once has no other place to repeat an edit at, so its group stays behind in the
    // map and is freed with it.
    for (auto& [word, group] : words)
        if (group->Count() >= 2)
            FList.push_back(std::move(group));
}

TSyncRecord::~TSyncRecord() = default;

TRangeList* TSyncRecord::GetItem(int Index) const
{
    if (Index < 0 || Index >= Count())
        ThrowNoRanges(Index);
    return FList[size_t(Index)].get();
}

void TSyncRecord::Delete(int Index)
{
    if (Index < 0 || Index >= Count())
        ThrowNoRanges(Index);
    FList.erase(FList.begin() + Index);
}

void TSyncRecord::Shift(int Delta)
{
    FStartPos += Delta;
    FEndPos += Delta;
    // Occurrences hold offsets into the whole text, not into the block, so they have to move by
    // the same amount.
    for (const auto& group : FList)
        for (int i = 0; i < group->Count(); ++i)
            Word(*group, i)->Shift(Delta);
}

// ---- TSyntSyncEdit ----------------------------------------------------------------------------

TSyntSyncEdit::TSyntSyncEdit(TSyntMemoCore* AOwner, QObject* parent)
    : TPersistent(parent),
      FOwner(AOwner),
      FInactiveWordsStyle(std::make_unique<TSyntaxFormat>()),
      FActiveWordsStyle(std::make_unique<TSyntaxFormat>()),
      FSyncRangeStyle(std::make_unique<TSyntaxFormat>())
{
    FInactiveWordsStyle->SetFormatType(ftBackGround);
    FInactiveWordsStyle->SetBorderType(3, blSolid);
    FInactiveWordsStyle->SetBorderColor(3, clBtnFace);

    FActiveWordsStyle->SetFormatType(ftBackGround);
    for (int side = 0; side < 4; ++side) {
        FActiveWordsStyle->SetBorderType(side, blSolid);
        FActiveWordsStyle->SetBorderColor(side, clBlue);
    }

    FSyncRangeStyle->SetFormatType(ftBackGround);
    FSyncRangeStyle->SetBgColor(RGBColor(224, 255, 224));

    // Set after the defaults, so building them repaints nothing.
    for (TSyntaxFormat* style : {FInactiveWordsStyle.get(), FActiveWordsStyle.get(), FSyncRangeStyle.get()})
        style->OnChange = [this](QObject*) { Repaint(); };
}

TSyntSyncEdit::~TSyntSyncEdit()
{
    // Without an owner Repaint does nothing, so nothing that happens during teardown reaches the
    // editor.
    FOwner = nullptr;
    Clear();
}

void TSyntSyncEdit::Repaint() const
{
    // A QPointer turns null only when the QObject part of the owner is destroyed, so the time
    // before that in its destruction needs the second test.
    if (FOwner && !FOwner->IsDestroying())
        FOwner->Invalidate();
}

TSyncRecord* TSyntSyncEdit::Record(int Index) const { return static_cast<TSyncRecord*>(FSyncList->Items(Index)); }

void TSyntSyncEdit::Clear()
{
    FSyncList.reset();
    // Only X marks the state "outside every range". Nothing is repainted here; SetEnabled does
    // that itself after the call.
    FActiveCoord.setX(-1);
}

int TSyntSyncEdit::Count() const { return FSyncList ? FSyncList->Count() : 0; }

TSyncRecord* TSyntSyncEdit::SyncRanges(int Index) const
{
    if (!FSyncList)
        ThrowNoRanges(Index);
    return Record(Index);
}

void TSyntSyncEdit::Delete(int Index)
{
    if (!FSyncList)
        ThrowNoRanges(Index);
    FSyncList->Delete(Index);
    Repaint();
}

int TSyntSyncEdit::SyncRangeAt(int Pos) const { return FSyncList ? FSyncList->RangeAt(Pos) : -1; }

bool TSyntSyncEdit::AddRange(int AStart, int AEnd)
{
    if (!FEnabled || AStart >= AEnd || !FOwner)
        return false;
    // The new record is built and filtered before the existing ranges are touched, so a call that
    // returns false leaves them as they were.
    auto record = std::make_unique<TSyncRecord>(AStart, AEnd, FOwner->Lines()->Text(), FIgnoreCase);
    if (FOwner->OnCanSyncEdit) {
        // Runs from the last group down, since deleting one renumbers those after it.
        for (int i = record->Count() - 1; i >= 0; --i) {
            bool can = true;
            FOwner->OnCanSyncEdit(FOwner, record->GetItem(i), can);
            if (!can)
                record->Delete(i);
        }
    }
    if (record->Count() == 0)
        return false;
    if (!FSyncList)
        FSyncList = std::make_unique<TRangeList>(false);
    // Overlapping ranges go before the new one is added, so a text position belongs to one range
    // at most and the position searches stay unambiguous.
    FSyncList->DeleteIntersected(AStart, AEnd);
    FSyncList->Add(std::move(record));
    // Removing and adding ranges can change their indexes, so the caret's pair is looked up again.
    UpdateActive();
    return true;
}

bool TSyntSyncEdit::AddCurSelection()
{
    if (!FOwner || FOwner->SelLength() <= 0)
        return false;
    const int start = FOwner->SelStart();
    if (!AddRange(start, start + FOwner->SelLength()))
        return false;
    // The selection is given up only once the range exists; after a refusal the user still has it.
    FOwner->ResetSelection();
    Repaint();
    return true;
}

int TSyntSyncEdit::RangeStartAtLine(int Line) const
{
    if (!FSyncList || !FOwner)
        return -1;
    const int l = FOwner->CaretPosToStrPos(TCaretPos{0, Line}).Value();
    const int s = FOwner->Lines()->LineSpace(Line);
    // The first range found may begin on an earlier line and run into this one; it is passed over.
    // With l = 20 and s = 10, starts from 20 to 29 count.
    for (int i = FSyncList->NextAt(l); i >= 0 && i < FSyncList->Count(); ++i) {
        const int start = FSyncList->Items(i)->StartPos();
        if (start >= l + s)
            break;
        if (start >= l)
            return i;
    }
    return -1;
}

int TSyntSyncEdit::RangeEndAtLine(int Line) const
{
    if (!FSyncList || !FOwner)
        return -1;
    const int l = FOwner->CaretPosToStrPos(TCaretPos{0, Line}).Value();
    const int s = FOwner->Lines()->LineSpace(Line);
    // A range ending at l itself lies before the line; NextAt(l) skips it.
    for (int i = FSyncList->NextAt(l); i >= 0 && i < FSyncList->Count(); ++i) {
        // The bounds are shifted by one against those for starts, because EndPos is exclusive:
        // with l = 20 and s = 10, ends from 21 to 30 count.
        const int end = FSyncList->Items(i)->EndPos();
        if (end > l + s)
            break;
        if (end > l)
            return i;
    }
    return -1;
}

void TSyntSyncEdit::Validate()
{
    if (!FSyncList)
        return;
    for (int r = FSyncList->Count() - 1; r >= 0; --r) {
        TSyncRecord* record = Record(r);
        for (int g = record->Count() - 1; g >= 0; --g) {
            const TRangeList* group = record->GetItem(g);
            // Sizes differ for a moment while an edit is being repeated, as each TextChanged call
            // resizes one occurrence. This must therefore run only after the last repetition, or
            // it would drop a good group.
            const int size = group->Items(0)->Size();
            for (int i = 1; i < group->Count(); ++i) {
                if (group->Items(i)->Size() != size) {
                    record->Delete(g);
                    break;
                }
            }
        }
        if (record->Count() == 0)
            FSyncList->Delete(r);
    }
}

std::optional<QList<int>> TSyntSyncEdit::SyncPositions(int APos, int Count) const
{
    if (!FSyncList || Count == 0)
        return std::nullopt;
    // NextAt may give a range that lies wholly after APos, which is why the start is compared
    // before the range counts as a hit. The groups below are searched the same way.
    const int r = FSyncList->NextAt(APos);
    if (r == -1)
        return std::nullopt;
    const TSyncRecord* record = Record(r);
    if (APos < record->StartPos())
        return std::nullopt;
    // Count is negative for a deletion, so subtracting it gives the end: APos 5 with Count -3
    // removes 5..8.
    const int d = APos - Count;
    for (int g = record->Count() - 1; g >= 0; --g) {
        const TRangeList& group = *record->GetItem(g);
        const int j = group.NextAt(APos);
        if (j == -1 || APos < group.Items(j)->StartPos())
            continue;
        if (Count < 0 && (DeletionLeavesWord(group, j, APos, d) || DeletionAfterWord(group, j, APos)))
            return std::nullopt;
        // With occurrences starting at 0 and 8 and APos at 2, the offset is 2 and the result is 2
        // and 10.
        const int offset = APos - group.Items(j)->StartPos();
        QList<int> positions;
        positions.reserve(group.Count());
        for (int i = 0; i < group.Count(); ++i)
            positions << group.Items(i)->StartPos() + offset;
        return positions;
    }
    return std::nullopt;
}

void TSyntSyncEdit::TextChanged(int APos, int Count)
{
    if (!FSyncList)
        return;
    if (APos < 0) {
        Clear();
        return;
    }
    if (Count == 0)
        return;
    // Ranges that end at or before APos are untouched by the edit, so the work starts at the first
    // one that ends after it.
    int i = FSyncList->NextAt(APos);
    if (i == -1)
        return;
    const int d = APos - Count;  // the end of a deletion
    auto dropStartingBefore = [&](int end) {
        // The index stays put because each deletion brings the next range into its place.
        while (i < FSyncList->Count() && FSyncList->Items(i)->StartPos() < end)
            FSyncList->Delete(i);
    };
    TSyncRecord* record = Record(i);
    if (APos >= record->StartPos()) {
        if (Count < 0 && d > record->EndPos()) {
            // The deletion takes the end of the block away, and every block it reaches.
            dropStartingBefore(d);
        } else {
            // A deletion up to the block's end also fits here: 10..30 with 25..30 deleted becomes
            // 10..25.
            record->Grow(Count);
            for (int g = record->Count() - 1; g >= 0; --g) {
                TRangeList& group = *record->GetItem(g);
                int j = group.NextAt(APos);
                if (j == -1)
                    continue;
                TSyncWord* w = Word(group, j);
                // The second test catches a deletion that cuts off a word's start: for an
                // occurrence at 8, removing 6..9 drops the group, while removing 5..8 only shifts
                // the word to 5.
                if (Count < 0 && (DeletionLeavesWord(group, j, APos, d) || (APos < w->StartPos() && w->StartPos() < d))) {
                    record->Delete(g);
                    continue;
                }
                if (w->StartPos() <= APos) {
                    // Deleting all of "foo" shrinks 0..4 to 0..1, an empty word that still
                    // contains position 0, so text typed there next is still repeated across the
                    // group.
                    if (Count > 0 || !DeletionAfterWord(group, j, APos))
                        w->Grow(Count);
                    // The edited occurrence has been handled by its end alone; stepping past it
                    // keeps its start from being shifted below.
                    ++j;
                }
                for (; j < group.Count(); ++j)
                    Word(group, j)->Shift(Count);
            }
            // A surviving block is already up to date and must be skipped by the last loop. After
            // a removal, i already names the following block.
            if (record->Count() > 0)
                ++i;
            else
                FSyncList->Delete(i);
        }
    } else if (Count < 0 && d > record->StartPos()) {
        // A deletion from before a block into it cuts the block's start away: shifting it
        // would put the block in front of the deletion, over text it never held. The block
        // goes, with every later one the deletion reaches.
        dropStartingBefore(d);
    }
    for (; i < FSyncList->Count(); ++i)
        Record(i)->Shift(Count);
}

bool TSyntSyncEdit::UpdateActive()
{
    if (!FSyncList || !FOwner)
        return false;
    const QPoint old = FActiveCoord;
    const int pos = FOwner->CaretStrPos();
    FActiveCoord.setX(FSyncList->RangeAt(pos));
    if (FActiveCoord.x() != -1) {
        const TSyncRecord* record = Record(FActiveCoord.x());
        // Y stays -1 when the caret is in a range but in none of its groups, so no group is drawn
        // as active.
        int y = -1;
        for (int g = 0; g < record->Count() && y == -1; ++g)
            if (record->GetItem(g)->RangeAt(pos) != -1)
                y = g;
        FActiveCoord.setY(y);
    }
    return FActiveCoord != old;
}

int TSyntSyncEdit::GetStyleEntries(int APos, TStyleEntries& Entries) const
{
    if (!FSyncList)
        return -1;
    const int r = FSyncList->NextAt(APos);
    if (r == -1)
        return -1;
    const TSyncRecord* record = Record(r);
    // Nothing is styled before the range, so the caller can go straight to its start.
    if (APos < record->StartPos())
        return record->StartPos();
    Entries.Add(FSyncRangeStyle.get(), record->StartPos(), record->EndPos(), false);
    // Starts with the end of the block and is then lowered to the nearest word edge found in the
    // groups.
    int result = record->EndPos();
    for (int g = 0; g < record->Count(); ++g) {
        const TRangeList& group = *record->GetItem(g);
        int j = group.NextAt(APos);
        if (j == -1)
            continue;
        // The caret position after a word is not painted as part of it, so from there on the next
        // occurrence counts. For "foo" at 0 and 8 in a block 0..11, APos 3 gives 8 as the next
        // change and APos 1 gives 3.
        if (APos >= group.Items(j)->EndPos() - 1 && ++j >= group.Count())
            continue;
        const TRange* w = group.Items(j);
        if (APos >= w->StartPos()) {
            TSyntaxFormat* style =
                FActiveCoord == QPoint(r, g) ? FActiveWordsStyle.get() : FInactiveWordsStyle.get();
            Entries.Add(style, w->StartPos(), w->EndPos() - 1, false);
            result = std::min(result, w->EndPos() - 1);
        } else {
            result = std::min(result, w->StartPos());
        }
    }
    return result;
}

void TSyntSyncEdit::SetInactiveWordsStyle(TSyntaxFormat* Value)
{
    // The object held here stays and takes over the settings, so style pointers already handed out
    // by GetStyleEntries remain valid. Value still belongs to the caller.
    if (Value && Value != FInactiveWordsStyle.get())
        FInactiveWordsStyle->Assign(Value);
}

void TSyntSyncEdit::SetActiveWordsStyle(TSyntaxFormat* Value)
{
    if (Value && Value != FActiveWordsStyle.get())
        FActiveWordsStyle->Assign(Value);
}

void TSyntSyncEdit::SetSyncRangeStyle(TSyntaxFormat* Value)
{
    if (Value && Value != FSyncRangeStyle.get())
        FSyncRangeStyle->Assign(Value);
}

void TSyntSyncEdit::SetEnabled(bool Value)
{
    if (Value == FEnabled)
        return;
    FEnabled = Value;
    if (!Value) {
        // Enabling again does not bring the ranges back; they have to be added anew.
        Clear();
        Repaint();
    }
}

void TSyntSyncEdit::Assign(const TPersistent* Source)
{
    const auto* other = qobject_cast<const TSyntSyncEdit*>(Source);
    if (!other)
        return;
    // Ranges are offsets into one editor's text and mean nothing under other settings' owner, so
    // none are taken from the source.
    Clear();
    FInactiveWordsStyle->Assign(other->FInactiveWordsStyle.get());
    FActiveWordsStyle->Assign(other->FActiveWordsStyle.get());
    FSyncRangeStyle->Assign(other->FSyncRangeStyle.get());
    FEnabled = other->FEnabled;
}
