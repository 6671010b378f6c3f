/*
 * Holds items sorted by key, ranges sorted by start, and overlapping ranges spread over several
 * levels of such lists. Lookups in a TRangeList go through PriorAt, and RangeAt and NextAt then
 * check whether the range found really reaches the position. A TRangeCollection offers a new range
 * to its levels in turn through TryAdd and opens another level when none takes it.
 * TRangeCollectionBuilder gathers ranges in chunked levels and hands them over as a collection in
 * Take. Two process-wide counters record placement steps and the ranges returned by span queries.
 */
#include "engine/ecLists.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <climits>
#include <typeinfo>

namespace {

std::atomic<quint64> placementWork{0};

void CountPlacement(quint64 Steps)
{
    // Relaxed order is enough, since the counter is only a sum and no other data is published
    // through it.
    placementWork.fetch_add(Steps, std::memory_order_relaxed);
}

[[noreturn]] void ThrowIndex(int index)
{
    throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
}

// Compares rather than subtracts, since a - b could overflow for keys far apart.
int CompareInt(int a, int b)
{
    return a < b ? -1 : a > b ? 1 : 0;
}

}  // namespace

quint64 RangePlacementWork()
{
    return placementWork.load(std::memory_order_relaxed);
}

// ---------------------------------------------------------------------------------------
// TSortedList

TSortedList::TSortedList(bool OwnObjects) : FOwnObjects(OwnObjects) {}

TSortedList::~TSortedList()
{
    Clear();
}

int TSortedList::Add(TSortedItem* Item)
{
    const int key = Item->GetKey();
    // Items that arrive in key order are appended without a search. An equal key goes after the
    // last one: with keys 2, 5, 5, another 5 gets index 3.
    if (FList.empty() || key >= FList.back()->GetKey()) {
        FList.push_back(Item);
        return Count() - 1;
    }
    const int index = PriorAt(key) + 1;
    FList.insert(FList.begin() + index, Item);
    return index;
}

void TSortedList::Delete(int Index)
{
    if (Index < 0 || Index >= Count())
        ThrowIndex(Index);
    // The item leaves the list before it is deleted, so its destructor can't find it there any
    // more.
    TSortedItem* item = FList[size_t(Index)];
    FList.erase(FList.begin() + Index);
    if (FOwnObjects)
        delete item;
}

// The caller owns the returned item, even when the list owns its objects.
TSortedItem* TSortedList::Extract(int Index)
{
    if (Index < 0 || Index >= Count())
        ThrowIndex(Index);
    TSortedItem* item = FList[size_t(Index)];
    FList.erase(FList.begin() + Index);
    return item;
}

std::vector<TSortedItem*> TSortedList::ExtractFrom(int Index)
{
    // Index may equal Count, which gives an empty result; Index 0 hands over the whole storage
    // without copying.
    if (Index < 0 || Index > Count())
        ThrowIndex(Index);
    std::vector<TSortedItem*> items;
    if (Index == 0)
        items.swap(FList);
    else
        items.assign(FList.begin() + Index, FList.end());
    FList.resize(size_t(Index));
    return items;
}

// Searches by address, not by key, so the right one of several items with equal keys goes. It is
// deleted if the list owns its objects; an item not in the list is ignored.
void TSortedList::Remove(TSortedItem* Item)
{
    const auto it = std::find(FList.begin(), FList.end(), Item);
    if (it != FList.end())
        Delete(int(it - FList.begin()));
}

void TSortedList::Clear()
{
    // The list is emptied first, so a destructor that looks into it meets no half-deleted items.
    std::vector<TSortedItem*> items;
    items.swap(FList);
    if (FOwnObjects)
        for (TSortedItem* item : items)
            delete item;
}

int TSortedList::PriorAt(int Pos) const
{
    int index = -1;
    ListBinarySearchBy(
        Count(), [&](int i) { return CompareInt(FList[size_t(i)]->GetKey(), Pos); }, index);
    return index;
}

int TSortedList::GetIndexAt(int Pos) const
{
    const int index = PriorAt(Pos);
    return index >= 0 && FList[size_t(index)]->GetKey() == Pos ? index : -1;
}

TSortedItem* TSortedList::GetAt(int Pos) const
{
    const int index = GetIndexAt(Pos);
    return index >= 0 ? FList[size_t(index)] : nullptr;
}

TSortedItem* TSortedList::Items(int Index) const
{
    if (Index < 0 || Index >= Count())
        ThrowIndex(Index);
    return FList[size_t(Index)];
}

// ---------------------------------------------------------------------------------------
// TRangeList

TRangeList::TRangeList(bool UnionSiblings) : FUnionSiblings(UnionSiblings) {}

TRangeList::~TRangeList() = default;

TRange* TRangeList::Items(int Index) const
{
    if (Index < 0 || Index >= Count())
        ThrowIndex(Index);
    return FList[size_t(Index)].get();
}

void TRangeList::Insert(int Index, std::unique_ptr<TRange> Range)
{
    // Counts the pointers the insertion has to shift: those from Index to the end.
    CountPlacement(quint64(FList.size() - size_t(Index)));
    FList.insert(FList.begin() + Index, std::move(Range));
}

// Gives the last range starting at or before APos, or -1. That range may end before APos, so
// callers test its end themselves.
int TRangeList::PriorAt(int APos) const
{
    const int count = Count();
    // The remembered index is only a hint: it is checked against the current ranges before use, so
    // edits to the list need not reset it. With [0,5), [10,15), [20,25) and index 0 remembered,
    // position 12 is not below 10 but is below 20, so 1 is returned without a search.
    const int prev = FPrevIdx;
    // A walk from range to range moves the remembered one along, and a walk past the
    // last range is answered without a search (as TTokenList::PriorAt).
    if (prev >= 0 && prev < count && APos >= FList[size_t(prev)]->FStartPos) {
        if (prev == count - 1 || APos < FList[size_t(prev) + 1]->FStartPos)
            return prev;
        if (prev + 1 == count - 1 || APos < FList[size_t(prev) + 2]->FStartPos) {
            FPrevIdx = prev + 1;
            return prev + 1;
        }
    }
    int index = -1;
    ListBinarySearchBy(
        count,
        [&](int i) {
            const TRange& r = *FList[size_t(i)];
            if (APos < r.FStartPos)
                return 1;
            if (APos >= r.FEndPos)
                return -1;
            return 0;
        },
        index);
    FPrevIdx = index;
    return index;
}

int TRangeList::RangeAt(int APos) const
{
    const int index = PriorAt(APos);
    // Ends are exclusive: position 5 is not in [0,5).
    return index >= 0 && APos < FList[size_t(index)]->FEndPos ? index : -1;
}

// Gives the range containing APos, else the first one after it, else -1. With [0,5) and [10,15),
// position 3 gives 0, 5 gives 1 and 15 gives -1.
int TRangeList::NextAt(int APos) const
{
    int index = PriorAt(APos);
    if (index >= 0 && APos < FList[size_t(index)]->FEndPos)
        return index;
    ++index;
    return index < Count() ? index : -1;
}

// Needs a range at Index + 1. [0,5) and [5,8) join only when siblings are united; [0,5) and [4,8)
// join either way.
bool TRangeList::CanJoin(int Index) const
{
    const int leftEnd = FList[size_t(Index)]->FEndPos;
    const int rightStart = FList[size_t(Index) + 1]->FStartPos;
    return FUnionSiblings ? leftEnd >= rightStart : leftEnd > rightStart;
}

int TRangeList::Join(int Index)
{
    TRange& left = *FList[size_t(Index)];
    // The right range may lie wholly inside the left one, hence the maximum. The left object
    // survives and the right one is destroyed, so pointers to the right one must not be kept.
    left.FEndPos = std::max(left.FEndPos, FList[size_t(Index) + 1]->FEndPos);
    FList.erase(FList.begin() + Index + 1);
    return Index;
}

// Inserts by start, then merges to the left once and to the right as often as needed. With [0,5)
// and [10,15), adding [4,11) first joins to [0,11) and then to [0,15), and the answer is 0. The
// object passed in may be destroyed by the merge; the returned index names the range that now
// covers it.
int TRangeList::Add(std::unique_ptr<TRange> Range)
{
    // Strictly less, because a range that merely touches the last one may still have to join it.
    if (FList.empty() || FList.back()->FEndPos < Range->FStartPos) {
        FList.push_back(std::move(Range));
        return Count() - 1;
    }
    const int prior = PriorAt(Range->FStartPos);
    int at = prior + 1;
    Insert(at, std::move(Range));
    if (prior != -1 && CanJoin(prior))
        at = Join(prior);
    while (at + 1 < Count() && CanJoin(at))
        at = Join(at);
    return at;
}

// Adds the range only if it overlaps none. It is moved from only on success, so after false the
// caller still owns it and can offer it to another level. With [0,5) and [10,20), [5,10) fits at
// index 1, as touching is allowed, while [4,6) is refused.
bool TRangeList::TryAdd(std::unique_ptr<TRange>& Range)
{
    if (FList.empty() || Range->FStartPos >= FList.back()->FEndPos) {
        FList.push_back(std::move(Range));
        return true;
    }
    // It starts inside the last range, so no search is needed to refuse it.
    if (Range->FStartPos >= FList.back()->FStartPos)
        return false;
    const int next = NextAt(Range->FStartPos);
    if (next == -1) {
        FList.push_back(std::move(Range));
        return true;
    }
    if (FList[size_t(next)]->FStartPos < Range->FEndPos)
        return false;
    if (next > 0 && FList[size_t(next) - 1]->FEndPos > Range->FStartPos)
        return false;
    Insert(next, std::move(Range));
    return true;
}

void TRangeList::Delete(int Index)
{
    if (Index < 0 || Index >= Count())
        ThrowIndex(Index);
    FList.erase(FList.begin() + Index);
}

void TRangeList::Clear()
{
    FList.clear();
}

// Adjusts the ranges to an edit at Pos that inserts Count characters or, when negative, deletes
// them; touched ranges are dropped, later ones shifted. With [0,4), [6,9), [12,15), [20,25), Pos 7
// and Count -5, the second range goes because it holds 7, the third because it starts at the
// deleted end 12, and the last becomes [15,20). False means no range was dropped or moved.
bool TRangeList::ContentChanged(int Pos, int Count)
{
    int i = PriorAt(Pos);
    // A range that ends exactly at Pos counts as touched. After the erase, i already names the
    // following range.
    if (i != -1 && FList[size_t(i)]->FEndPos >= Pos) {
        FList.erase(FList.begin() + i);
    } else {
        ++i;
        if (i >= this->Count())
            return false;
    }
    if (Count < 0) {
        // Ranges starting anywhere in the deleted span, its far end included, go too.
        const qint64 deletedEnd = qint64(Pos) - Count;
        auto last = FList.begin() + i;
        while (last != FList.end() && (*last)->FStartPos <= deletedEnd)
            ++last;
        FList.erase(FList.begin() + i, last);
    }
    for (auto it = FList.begin() + i; it != FList.end(); ++it) {
        (*it)->FStartPos += Count;
        (*it)->FEndPos += Count;
    }
    return true;
}

// Removes the range containing APos and all later ones. The answer is the position from which the
// list is now empty: with [0,5) and [8,12), APos 10 gives 8, the start of the range cut away.
int TRangeList::ClearFromPos(int APos, TRangeList* CopyTo)
{
    const int i = NextAt(APos);
    // With nothing to remove, CopyTo is left as it was, not cleared.
    if (i == -1)
        return APos;
    int result = APos;
    if (FList[size_t(i)]->FStartPos < APos)
        result = FList[size_t(i)]->FStartPos;
    if (CopyTo) {
        // CopyTo must be a different list, since clearing this one would invalidate i.
        CopyTo->Clear();
        CopyTo->FList.reserve(FList.size() - size_t(i));
        for (auto it = FList.begin() + i; it != FList.end(); ++it)
            CopyTo->FList.push_back(std::move(*it));
    }
    // When the ranges were moved to CopyTo, only null pointers remain here, and they must go
    // before anything reads the list.
    FList.erase(FList.begin() + i, FList.end());
    return result;
}

// The span is half-open. With [0,5), [8,12), [20,25) and the span 4 to 20, the first two go and
// the third stays.
int TRangeList::DeleteIntersected(int AStart, int AEnd)
{
    const int first = NextAt(AStart);
    if (first == -1)
        return 0;
    auto begin = FList.begin() + first;
    auto end = begin;
    while (end != FList.end() && (*end)->FStartPos < AEnd)
        ++end;
    // The first one contains AStart or starts after it, and so does every later one up to
    // `end`: all of them reach into the span.
    const int removed = int(end - begin);
    FList.erase(begin, end);
    return removed;
}

bool TRangeList::SplitRange(int RangeIdx, int SplitPos)
{
    TRange& range = *Items(RangeIdx);
    // Both parts must be non-empty, so a split at either edge is refused.
    if (SplitPos <= range.FStartPos || SplitPos >= range.FEndPos)
        return false;
    std::unique_ptr<TRange> head = range.CreateLike(range.FStartPos, SplitPos);
    // A class that doesn't override CreateLike would yield a head of another type and lose its own
    // data. The check comes before any change, so the list is intact when this throws.
    if (!head || typeid(*head) != typeid(range))
        throw Exception(QStringLiteral("%1 does not create ranges of its own class; it cannot be split")
                            .arg(QString::fromLatin1(typeid(range).name())));
    head->FStartPos = range.FStartPos;
    head->FEndPos = SplitPos;
    // The original object becomes the tail, so pointers to it now mean the second part. [10,20)
    // split at 14 leaves [10,14) at RangeIdx and [14,20) right after it.
    range.FStartPos = SplitPos;
    Insert(RangeIdx, std::move(head));
    return true;
}

// ---------------------------------------------------------------------------------------
// TRangeCollection

TRangeCollection::TRangeCollection() = default;
TRangeCollection::~TRangeCollection() = default;

void TRangeCollection::Clear()
{
    FRangeArrays.clear();
}

TRangeList* TRangeCollection::Levels(int Index) const
{
    if (Index < 0 || Index >= LevelCount())
        ThrowIndex(Index);
    return FRangeArrays[size_t(Index)].get();
}

// The first level with room takes the range. After [0,10), [2,5) needs a second level, while
// [12,15) goes back to the first.
void TRangeCollection::Add(std::unique_ptr<TRange> Range)
{
    for (const auto& level : FRangeArrays)
        if (level->TryAdd(Range))
            return;
    auto level = std::make_unique<TRangeList>(false);
    level->Add(std::move(Range));
    FRangeArrays.push_back(std::move(level));
}

void TRangeCollection::ClearFromPos(int APos)
{
    // Goes backwards, so erasing an emptied level doesn't shift one still to be visited.
    for (int i = LevelCount() - 1; i >= 0; --i) {
        FRangeArrays[size_t(i)]->ClearFromPos(APos, nullptr);
        if (FRangeArrays[size_t(i)]->Count() == 0)
            FRangeArrays.erase(FRangeArrays.begin() + i);
    }
}

// Appends the ranges containing Pos and returns the next position where that set can change, or -1
// when nothing follows. With levels [0,10) and [2,5), [7,9), Pos 3 gives both first ranges and 5;
// Pos 5 gives only [0,10) and 7. The pointers stay owned by the levels.
int TRangeCollection::GetRangesAtPos(QList<TRange*>& List, int Pos) const
{
    int result = -1;
    auto consider = [&](int pos) {
        if (result == -1 || pos < result)
            result = pos;
    };
    for (const auto& level : FRangeArrays) {
        const int i = level->NextAt(Pos);
        if (i == -1)
            continue;
        TRange* r = level->Items(i);
        if (r->StartPos() <= Pos) {
            List.append(r);
            consider(r->EndPos());
        } else {
            consider(r->StartPos());
        }
    }
    return result;
}

// Results come only through List, as the return value is -1 in every case. They are grouped by
// level, so they are not sorted by start overall.
int TRangeCollection::GetRangesAtRange(QList<TRange*>& List, int StartPos, int EndPos) const
{
    // List may already hold entries from the caller, which must not be counted as visits.
    const qsizetype before = List.size();
    for (const auto& level : FRangeArrays) {
        const int first = level->NextAt(StartPos);
        if (first == -1)
            continue;
        for (int i = first; i < level->Count() && level->Items(i)->StartPos() < EndPos; ++i)
            List.append(level->Items(i));
    }
    CountRangeQueryVisits(quint64(List.size() - before));
    return -1;
}

namespace {
std::atomic<quint64> rangeQueryVisits{0};
}

quint64 RangeQueryVisits() { return rangeQueryVisits.load(std::memory_order_relaxed); }

void CountRangeQueryVisits(quint64 Count)
{
    if (Count > 0)
        rangeQueryVisits.fetch_add(Count, std::memory_order_relaxed);
}

// ---------------------------------------------------------------------------------------
// TRangeCollectionBuilder
//
// A level of a collection is kept in chunks of a few dozen ranges each, in list order: the
// adding appends to the last chunk at no cost, and a range that goes before others (a
// block's inner ranges before its closing token's, taken ahead) is found by bisection over
// the chunks and shifts at most one chunk's tail, a chunk that fills splitting in halves.
// A range costs a pointer and its share of a chunk, where a node of an ordered tree would
// weigh several times that; a line of megabytes brings millions of ranges.

class TRangeCollectionBuilder::TLevel {
public:
    // A level starts with one range, so TryAdd can read the last chunk without testing for an
    // empty level.
    explicit TLevel(std::unique_ptr<TRange> First) { Append(First); }

    // TRangeList::TryAdd for a range whose end is not before its start.
    bool TryAdd(std::unique_ptr<TRange>& Range)
    {
        const int s = Range->FStartPos;
        const int e = Range->FEndPos;
        const TRange& last = *FChunks.back()->back();
        if (s >= last.FEndPos) {
            Append(Range);
            return true;
        }
        if (s >= last.FStartPos)
            return false;
        // The range containing s, else the first one after it: the first range ending
        // after s, since the ends rise along a level as the starts do. The last range ends
        // after s, so there is one.
        const auto chunk = std::partition_point(FChunks.begin(), FChunks.end(),
                                                [s](const std::unique_ptr<TChunk>& c) { return c->back()->FEndPos <= s; });
        const auto next = std::partition_point((*chunk)->begin(), (*chunk)->end(),
                                               [s](const std::unique_ptr<TRange>& r) { return r->FEndPos <= s; });
        // An estimate of the bisection steps: with 5 chunks it adds 3 + 6 = 9.
        CountPlacement(quint64(std::bit_width(FChunks.size()) + std::bit_width(size_t(kChunk))));
        if ((*next)->FStartPos < e)
            return false;
        // At the start of a chunk the neighbour to the left is the last range of the chunk before.
        const TRange* before = next != (*chunk)->begin() ? std::prev(next)->get()
                               : chunk != FChunks.begin() ? (*std::prev(chunk))->back().get()
                                                          : nullptr;
        if (before && before->FEndPos > s)
            return false;
        Insert(size_t(chunk - FChunks.begin()), size_t(next - (*chunk)->begin()), Range);
        return true;
    }

    // The level in order, into the list; the level is empty then.
    void MoveTo(TRangeList& List)
    {
        // Counted first, so the list allocates its storage once.
        size_t count = 0;
        for (const auto& chunk : FChunks)
            count += chunk->size();
        List.FList.clear();
        List.FList.reserve(count);
        // Each chunk goes as soon as it is moved: the level and the list are not held whole
        // at once.
        for (auto& chunk : FChunks) {
            for (auto& range : *chunk)
                List.FList.push_back(std::move(range));
            chunk.reset();
        }
        // TryAdd reads the last chunk, so the level can't take ranges after this.
        FChunks.clear();
    }

private:
    static constexpr size_t kChunk = 32;
    using TChunk = std::vector<std::unique_ptr<TRange>>;

    void Append(std::unique_ptr<TRange>& Range)
    {
        if (FChunks.empty() || FChunks.back()->size() >= kChunk) {
            FChunks.push_back(std::make_unique<TChunk>());
            FChunks.back()->reserve(kChunk);
        }
        FChunks.back()->push_back(std::move(Range));
    }

    // Before the range at At of chunk Chunk.
    void Insert(size_t Chunk, size_t At, std::unique_ptr<TRange>& Range)
    {
        TChunk* target = FChunks[Chunk].get();
        if (target->size() >= kChunk) {
            // Full: its second half becomes a chunk of its own after it.
            auto right = std::make_unique<TChunk>();
            right->reserve(kChunk);
            const size_t half = kChunk / 2;
            for (size_t i = half; i < target->size(); ++i)
                right->push_back(std::move((*target)[i]));
            target->resize(half);
            CountPlacement(quint64(kChunk - half + FChunks.size() - Chunk - 1));
            FChunks.insert(FChunks.begin() + ptrdiff_t(Chunk) + 1, std::move(right));
            // At equal to half stays in the left chunk, at its end. At 20 becomes 4 in the right
            // chunk.
            if (At > half) {
                At -= half;
                target = FChunks[Chunk + 1].get();
            }
        }
        CountPlacement(quint64(target->size() - At));
        target->insert(target->begin() + ptrdiff_t(At), std::move(Range));
    }

    // In list order, none empty.
    std::vector<std::unique_ptr<TChunk>> FChunks;
};

TRangeCollectionBuilder::TRangeCollectionBuilder() = default;
TRangeCollectionBuilder::~TRangeCollectionBuilder() = default;

void TRangeCollectionBuilder::Add(std::unique_ptr<TRange> Range)
{
    // A range ending before its start would break the rising order of ends that the bisection
    // needs. What was gathered so far becomes a plain collection, and all further ranges go there
    // until Take.
    if (!FPlain && Range->FEndPos < Range->FStartPos)
        FPlain = Take();
    if (FPlain) {
        FPlain->Add(std::move(Range));
        return;
    }
    for (const auto& level : FLevels)
        if (level->TryAdd(Range))
            return;
    FLevels.push_back(std::make_unique<TLevel>(std::move(Range)));
}

std::unique_ptr<TRangeCollection> TRangeCollectionBuilder::Take()
{
    // Moving out leaves FPlain null, so the builder starts again with chunked levels.
    if (FPlain)
        return std::move(FPlain);
    auto collection = std::make_unique<TRangeCollection>();
    collection->FRangeArrays.reserve(FLevels.size());
    for (const auto& level : FLevels) {
        auto list = std::make_unique<TRangeList>(false);
        level->MoveTo(*list);
        collection->FRangeArrays.push_back(std::move(list));
    }
    FLevels.clear();
    return collection;
}
