#pragma once
// Containers for everything the editor core attaches to character offsets: tokens,
// folding and staple ranges, collapsed ranges, embedded objects, synchronized-edit
// ranges. A list kept in order of a position key (TSortedList), a list of
// non-overlapping spans with merging and edit shifting (TRangeList), and a stack of such
// lists for spans that nest (TRangeCollection). Positions are character offsets, 32-bit
// signed. None of them locks: the analysis worker guards the lists it shares, and even a
// read of a TRangeList moves its search cache.

#include "platform/Exception.h"

#include <QList>
#include <QtGlobal>
#include <map>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

// Steps spent placing ranges in their lists, summed over the process: elements a list
// shifts to make room, and what a TRangeCollectionBuilder shifts within its chunks or
// bisects over. Read by tests, which tell a placement that shifts a list's tail for every
// range (the square of the count) from one that does not.
quint64 RangePlacementWork();

// Bisection over the indexes 0..Count-1; `Compare(I)` is negative when item I lies before
// the key, 0 when it matches, positive when it lies after. True with `Index` at the
// matching item the bisection meets first; else false with `Index` at the last item
// before the key (-1 when none).
template <typename Compare>
bool ListBinarySearchBy(int Count, Compare&& compare, int& Index)
{
    int low = 0;
    int high = Count - 1;
    while (low <= high) {
        const int mid = low + (high - low) / 2;
        const int c = compare(mid);
        if (c < 0) {
            low = mid + 1;
        } else if (c > 0) {
            high = mid - 1;
        } else {
            Index = mid;
            return true;
        }
    }
    Index = high;
    return false;
}

// The same over a list: `Compare(List, I, Key)`. The list gives its size by Count() or size().
template <typename List, typename Key, typename Compare>
bool ListBinarySearch(const List& L, Compare&& Cmp, const Key& K, int& Index)
{
    int count;
    if constexpr (requires { L.Count(); })
        count = int(L.Count());
    else
        count = int(L.size());
    return ListBinarySearchBy(count, [&](int i) { return Cmp(L, i, K); }, Index);
}

// The base of everything a TSortedList holds.
class TSortedItem {
public:
    virtual ~TSortedItem() = default;
    virtual int GetKey() const = 0;
};

// A span of offsets StartPos (included) to EndPos (excluded). Nothing checks that
// StartPos <= EndPos; the callers keep it.
class TRange : public TSortedItem {
public:
    TRange(int AStartPos, int AEndPos) : FStartPos(AStartPos), FEndPos(AEndPos) {}

    int GetKey() const override { return FStartPos; }
    int StartPos() const { return FStartPos; }
    int EndPos() const { return FEndPos; }
    int Size() const { return FEndPos - FStartPos; }

    // A new range of this object's own class with only the two positions set, for
    // TRangeList::SplitRange. Every descendant whose ranges may be split overrides it;
    // the split refuses a result of another class rather than cut a range's kind.
    virtual std::unique_ptr<TRange> CreateLike(int AStartPos, int AEndPos) const
    {
        return std::make_unique<TRange>(AStartPos, AEndPos);
    }

protected:
    int FStartPos;
    int FEndPos;

    friend class TRangeList;
    friend class TRangeCollectionBuilder;
};

// Items in non-decreasing key order; owning (frees what it removes) or only referring.
class TSortedList {
public:
    explicit TSortedList(bool OwnObjects);
    ~TSortedList();
    TSortedList(const TSortedList&) = delete;
    TSortedList& operator=(const TSortedList&) = delete;

    // Appends when the key is not below the last key, else inserts right after PriorAt(key).
    // An owning list takes ownership of `Item`. Returns the item's index.
    int Add(TSortedItem* Item);
    void Delete(int Index);
    // Takes an item out without freeing it; the caller owns it then (when the list did).
    TSortedItem* Extract(int Index);
    // Takes out the items from Index on in one piece, in list order; the caller owns them
    // then (when the list did). From 0 the list's own storage is handed over.
    std::vector<TSortedItem*> ExtractFrom(int Index);
    void Remove(TSortedItem* Item);  // the first occurrence
    void Clear();

    // An item whose key equals `Pos`, else the last item with a key below it, else -1.
    int PriorAt(int Pos) const;
    int GetIndexAt(int Pos) const;        // -1 when no item has the key `Pos`
    TSortedItem* GetAt(int Pos) const;  // nullptr when no item has the key `Pos`

    int Count() const { return int(FList.size()); }
    TSortedItem* Items(int Index) const;  // EListError outside the list
    TSortedItem* operator[](int Index) const { return Items(Index); }
    bool OwnsObjects() const { return FOwnObjects; }

private:
    std::vector<TSortedItem*> FList;
    bool FOwnObjects;
};

// Non-overlapping ranges sorted by start (each ends at or before the next one starts);
// owns its ranges. With UnionSiblings, touching ranges merge as overlapping ones do.
class TRangeList {
public:
    explicit TRangeList(bool UnionSiblings);
    virtual ~TRangeList();
    TRangeList(const TRangeList&) = delete;
    TRangeList& operator=(const TRangeList&) = delete;

    // Inserts in order and merges it with the ranges it overlaps (or touches); returns the
    // index of the range that covers the added span then. A merged range keeps the
    // object of the leftmost range; the others are freed, the added one too.
    virtual int Add(std::unique_ptr<TRange> Range);
    // Inserts only when the range overlaps none of the list (then takes it and answers
    // true); otherwise `Range` stays with the caller.
    bool TryAdd(std::unique_ptr<TRange>& Range);
    void Delete(int Index);
    virtual void Clear();

    // The last range starting at or before `APos`, -1 when none.
    int PriorAt(int APos) const;
    // The range with StartPos <= APos < EndPos, -1 when none.
    int RangeAt(int APos) const;
    // The range containing `APos`, else the first range starting after it, else -1.
    int NextAt(int APos) const;

    // Follows an edit of `Count` characters at `Pos` (negative: a deletion): the range at
    // `Pos` (or ending there) and ranges starting within the deleted span are dropped,
    // later ones move. False when no range lies at or after `Pos`.
    bool ContentChanged(int Pos, int Count);
    // Removes the range containing `APos` (or the first after it) and all later ones;
    // `CopyTo` (cleared first) receives them, else they are freed. Returns `APos`, or
    // the start of the removed range that contained it.
    virtual int ClearFromPos(int APos, TRangeList* CopyTo = nullptr);
    // Removes every range with EndPos > AStart and StartPos < AEnd; returns how many.
    int DeleteIntersected(int AStart, int AEnd);
    // When start < SplitPos < end: a range of the same class covering start..SplitPos is
    // inserted before it and the range now starts at SplitPos. True then.
    bool SplitRange(int RangeIdx, int SplitPos);

    int Count() const { return int(FList.size()); }
    TRange* Items(int Index) const;  // EListError outside the list
    TRange* operator[](int Index) const { return Items(Index); }
    bool UnionSiblings() const { return FUnionSiblings; }

protected:
    // Merges range I with range I+1 (I keeps its object, with the larger end); returns I.
    virtual int Join(int Index);
    bool CanJoin(int Index) const;  // range Index with range Index+1

private:
    void Insert(int Index, std::unique_ptr<TRange> Range);

    std::vector<std::unique_ptr<TRange>> FList;
    bool FUnionSiblings;
    // The last answer of the binary search: sequential scans through the text find their
    // range here or one or two further on without searching.
    mutable int FPrevIdx = 0;

    friend class TRangeCollectionBuilder;
};

// Ranges that may nest: a stack of TRangeLists (without UnionSiblings); a range lives on
// the first level where it overlapped nothing when it was added.
// Ranges the stretch queries of TRangeCollection visited, summed over the process. Read
// by tests, which tell a query of a line's edges from one of every range on it.
quint64 RangeQueryVisits();
void CountRangeQueryVisits(quint64 Count);

class TRangeCollection {
public:
    TRangeCollection();
    ~TRangeCollection();
    TRangeCollection(const TRangeCollection&) = delete;
    TRangeCollection& operator=(const TRangeCollection&) = delete;

    void Clear();
    void Add(std::unique_ptr<TRange> Range);
    // ClearFromPos on every level; levels left empty are removed.
    void ClearFromPos(int APos);
    // Appends every range containing `Pos` (at most one per level, in level order) and
    // returns the next offset after `Pos` where this answer can change: the least of the
    // found ranges' ends and of the starts of the next ranges on levels without a range at
    // `Pos`; -1 when no level has a range at or after `Pos`.
    int GetRangesAtPos(QList<TRange*>& List, int Pos) const;
    // Appends, level by level, every range from NextAt(StartPos) on that starts before
    // `EndPos`. Returns -1.
    int GetRangesAtRange(QList<TRange*>& List, int StartPos, int EndPos) const;
    // Visit(TRange*) for the ranges GetRangesAtRange appends, in the same order, without
    // a list: a line of megabytes holds a million ranges, and a layout asks once per line.
    template <class Visit>
    void ForEachRangeAtRange(int StartPos, int EndPos, Visit&& Visitor) const
    {
        quint64 visited = 0;
        for (const auto& level : FRangeArrays) {
            const int first = level->NextAt(StartPos);
            if (first == -1)
                continue;
            for (int i = first; i < level->Count(); ++i) {
                TRange* r = level->Items(i);
                if (r->StartPos() >= EndPos)
                    break;
                ++visited;
                Visitor(r);
            }
        }
        CountRangeQueryVisits(visited);
    }
    // Visit(TRange*) for the ranges of GetRangesAtRange that reach out of the stretch
    // [StartPos, EndPos): on each level, in level order, the range that contains StartPos
    // and starts before it, then the last range starting in the stretch (the only one of
    // the level that may end at EndPos or later). Those inside are not visited: a line's
    // fold and staple questions are about its edges, and a line of megabytes holds a
    // million ranges between them.
    template <class Visit>
    void ForEachEdgeRange(int StartPos, int EndPos, Visit&& Visitor) const
    {
        quint64 visited = 0;
        for (const auto& level : FRangeArrays) {
            const int first = level->NextAt(StartPos);
            if (first == -1)
                continue;
            TRange* r = level->Items(first);
            if (r->StartPos() >= EndPos)
                continue;
            if (r->StartPos() < StartPos) {
                ++visited;
                Visitor(r);
            }
            const int last = level->PriorAt(EndPos - 1);
            if (last >= first && level->Items(last)->StartPos() >= StartPos) {
                ++visited;
                Visitor(level->Items(last));
            }
        }
        CountRangeQueryVisits(visited);
    }

    int LevelCount() const { return int(FRangeArrays.size()); }
    TRangeList* Levels(int Index) const;  // EListError outside

private:
    std::vector<std::unique_ptr<TRangeList>> FRangeArrays;

    friend class TRangeCollectionBuilder;
};

// Builds a TRangeCollection from ranges given one by one in any order: every range lands
// on the level and at the place TRangeCollection::Add gives it, so the collection is the
// same, but a range that goes before others already on its level costs a bisection and a
// shift of a few dozen at most instead of shifting all of them. The analysis adds its ranges in the order they
// start, with the closing token's range of each block well ahead of the ranges inside;
// a line of megabytes holds millions of them, under thousands of open blocks.
class TRangeCollectionBuilder {
public:
    TRangeCollectionBuilder();
    ~TRangeCollectionBuilder();
    TRangeCollectionBuilder(const TRangeCollectionBuilder&) = delete;
    TRangeCollectionBuilder& operator=(const TRangeCollectionBuilder&) = delete;

    void Add(std::unique_ptr<TRange> Range);
    // The collection built so far; the builder starts empty again.
    std::unique_ptr<TRangeCollection> Take();

private:
    class TLevel;
    std::vector<std::unique_ptr<TLevel>> FLevels;
    // A range that ends before it starts breaks the order a level's search relies on; from
    // the first one on, the ranges go to a plain collection, which places them exactly as
    // it always did.
    std::unique_ptr<TRangeCollection> FPlain;
};
