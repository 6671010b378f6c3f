#include "editor/ecCollapsedRanges.h"

#include <algorithm>
#include <limits>

TCollapsedRange::TCollapsedRange(TextLine ALine, TextPos APos, TextPos AEnd, int ALineCount)
    : FLine(ALine), FPos(APos), FEnd(AEnd), FLineCount(ALineCount), FValid(true)
{
}

void TCollapsedRange::CopyFrom(const TCollapsedRange& Range)
{
    FLine = Range.FLine;
    FPos = Range.FPos;
    FEnd = Range.FEnd;
    FLineCount = Range.FLineCount;
    FValid = Range.FValid;
    FUser = Range.FUser;
    FColText = Range.FColText;
}

TCollapsedRanges::TCollapsedRanges(QObject* parent) : TPersistent(parent), FList(true), FDiaps(true) {}

TCollapsedRanges::~TCollapsedRanges() = default;

void TCollapsedRanges::AddHidden(const TCollapsedRange& Range)
{
    // A fold of one line (or a corrupt negative count) hides nothing; an empty interval
    // would only sit in the list.
    ++FRevision;
    const qint64 end = qint64(Range.FLine.Value()) + Range.FLineCount;
    if (Range.FLineCount > 1 && end <= std::numeric_limits<int>::max())
        FDiaps.Add(std::make_unique<TRange>(Range.FLine.Value() + 1, int(end)));
}

void TCollapsedRanges::RebuildHidden()
{
    ++FRevision;
    FDiaps.Clear();
    for (int i = 0; i < FList.Count(); ++i)
        AddHidden(*Ranges(i));
}

void TCollapsedRanges::Add(TCollapsedRange* Range)
{
    FList.Add(Range);
    AddHidden(*Range);
}

void TCollapsedRanges::Clear()
{
    FList.Clear();
    FDiaps.Clear();
    ++FRevision;
}

void TCollapsedRanges::Delete(int Index)
{
    FList.Delete(Index);
    RebuildHidden();
}

int TCollapsedRanges::DeleteStartingIn(TextPos From, TextPos To)
{
    int removed = 0;
    for (int i = FList.Count() - 1; i >= 0; --i)
        if (Ranges(i)->FPos >= From && Ranges(i)->FPos < To) {
            FList.Delete(i);
            ++removed;
        }
    if (removed > 0)
        RebuildHidden();
    return removed;
}

void TCollapsedRanges::Rebind(std::vector<TRebinding> Changes)
{
    if (Changes.empty())
        return;
    std::sort(Changes.begin(), Changes.end(),
              [](const TRebinding& a, const TRebinding& b) { return a.Index > b.Index; });
    bool moved = false;
    for (const TRebinding& change : Changes) {
        if (change.LineCount <= 0) {
            FList.Delete(change.Index);
            continue;
        }
        TCollapsedRange* range = Ranges(change.Index);
        moved = moved || range->FLine != change.Line;
        range->FLine = change.Line;
        range->FEnd = change.End;
        range->FLineCount = change.LineCount;
        range->FValid = true;
    }
    if (moved) {
        // New first lines may break the line order: the folds go back in sorted.
        std::vector<TSortedItem*> all = FList.ExtractFrom(0);
        std::stable_sort(all.begin(), all.end(),
                         [](const TSortedItem* a, const TSortedItem* b) { return a->GetKey() < b->GetKey(); });
        for (TSortedItem* item : all)
            FList.Add(item);
    }
    RebuildHidden();
}

TCollapsedRange* TCollapsedRanges::GetCollapsed(TextLine aLine) const
{
    return static_cast<TCollapsedRange*>(FList.GetAt(aLine.Value()));
}

int TCollapsedRanges::GetCollapsedIndex(TextLine aLine) const
{
    return FList.GetIndexAt(aLine.Value());
}

bool TCollapsedRanges::TextChanged(TextPos Pos, int Count, int LineChange)
{
    bool changed = false;
    // Compared in 64 bits: Pos - Count of a large deletion leaves the 32-bit range.
    const qint64 deletedEnd = qint64(Pos.Value()) - Count;
    for (int i = FList.Count() - 1; i >= 0; --i) {
        TCollapsedRange* r = Ranges(i);
        if (r->FEnd < Pos)
            continue;
        r->FValid = false;
        if (r->FPos < Pos || r->FPos.Value() < deletedEnd) {
            FList.Delete(i);
            changed = true;
        } else {
            // The change lies wholly before the fold, so its end moves as far as its
            // start. Left behind, the end of a fold that is never checked again (a user's
            // fold) would fall before its start, and later changes inside the fold would
            // pass it by and leave its line out of step with the text.
            r->FPos += Count;
            r->FEnd += Count;
            r->FLine += LineChange;
        }
        if (LineChange != 0)
            changed = true;
    }
    if (changed)
        RebuildHidden();
    return changed;
}

void TCollapsedRanges::Assign(const TPersistent* Source)
{
    auto* from = qobject_cast<const TCollapsedRanges*>(Source);
    if (!from) {
        TPersistent::Assign(Source);
        return;
    }
    if (from == this)
        return;
    Clear();
    for (int i = 0; i < from->Count(); ++i) {
        auto* copy = new TCollapsedRange;
        copy->CopyFrom(*from->Ranges(i));
        Add(copy);
    }
}
