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
    placementWork.fetch_add(Steps, std::memory_order_relaxed);
}

[[noreturn]] void ThrowIndex(int index)
{
    throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
}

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
    TSortedItem* item = FList[size_t(Index)];
    FList.erase(FList.begin() + Index);
    if (FOwnObjects)
        delete item;
}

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

void TSortedList::Remove(TSortedItem* Item)
{
    const auto it = std::find(FList.begin(), FList.end(), Item);
    if (it != FList.end())
        Delete(int(it - FList.begin()));
}

void TSortedList::Clear()
{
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
    CountPlacement(quint64(FList.size() - size_t(Index)));
    FList.insert(FList.begin() + Index, std::move(Range));
}

int TRangeList::PriorAt(int APos) const
{
    const int count = Count();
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
    return index >= 0 && APos < FList[size_t(index)]->FEndPos ? index : -1;
}

int TRangeList::NextAt(int APos) const
{
    int index = PriorAt(APos);
    if (index >= 0 && APos < FList[size_t(index)]->FEndPos)
        return index;
    ++index;
    return index < Count() ? index : -1;
}

bool TRangeList::CanJoin(int Index) const
{
    const int leftEnd = FList[size_t(Index)]->FEndPos;
    const int rightStart = FList[size_t(Index) + 1]->FStartPos;
    return FUnionSiblings ? leftEnd >= rightStart : leftEnd > rightStart;
}

int TRangeList::Join(int Index)
{
    TRange& left = *FList[size_t(Index)];
    left.FEndPos = std::max(left.FEndPos, FList[size_t(Index) + 1]->FEndPos);
    FList.erase(FList.begin() + Index + 1);
    return Index;
}

int TRangeList::Add(std::unique_ptr<TRange> Range)
{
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

bool TRangeList::TryAdd(std::unique_ptr<TRange>& Range)
{
    if (FList.empty() || Range->FStartPos >= FList.back()->FEndPos) {
        FList.push_back(std::move(Range));
        return true;
    }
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

bool TRangeList::ContentChanged(int Pos, int Count)
{
    int i = PriorAt(Pos);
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

int TRangeList::ClearFromPos(int APos, TRangeList* CopyTo)
{
    const int i = NextAt(APos);
    if (i == -1)
        return APos;
    int result = APos;
    if (FList[size_t(i)]->FStartPos < APos)
        result = FList[size_t(i)]->FStartPos;
    if (CopyTo) {
        CopyTo->Clear();
        CopyTo->FList.reserve(FList.size() - size_t(i));
        for (auto it = FList.begin() + i; it != FList.end(); ++it)
            CopyTo->FList.push_back(std::move(*it));
    }
    FList.erase(FList.begin() + i, FList.end());
    return result;
}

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
    if (SplitPos <= range.FStartPos || SplitPos >= range.FEndPos)
        return false;
    std::unique_ptr<TRange> head = range.CreateLike(range.FStartPos, SplitPos);
    if (!head || typeid(*head) != typeid(range))
        throw Exception(QStringLiteral("%1 does not create ranges of its own class; it cannot be split")
                            .arg(QString::fromLatin1(typeid(range).name())));
    head->FStartPos = range.FStartPos;
    head->FEndPos = SplitPos;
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
    for (int i = LevelCount() - 1; i >= 0; --i) {
        FRangeArrays[size_t(i)]->ClearFromPos(APos, nullptr);
        if (FRangeArrays[size_t(i)]->Count() == 0)
            FRangeArrays.erase(FRangeArrays.begin() + i);
    }
}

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

int TRangeCollection::GetRangesAtRange(QList<TRange*>& List, int StartPos, int EndPos) const
{
    for (const auto& level : FRangeArrays) {
        const int first = level->NextAt(StartPos);
        if (first == -1)
            continue;
        for (int i = first; i < level->Count() && level->Items(i)->StartPos() < EndPos; ++i)
            List.append(level->Items(i));
    }
    return -1;
}

// ---------------------------------------------------------------------------------------
// TRangeCollectionBuilder
//
// A level of a collection, the ranges disjoint and ordered by start, is kept in order of
// (start, end), and a range equal in both goes after the ones already there: that is
// where TRangeList::TryAdd puts a range that ends no earlier than it starts (the range
// that contains its start or the first one after it, when it fits before that one, is the
// first range of a greater key). So a level can be kept in two parts that make the list
// when joined: a vector of the ranges up to where the adding has got (appended to at no
// cost) and an ordered tree of those further on, into which a range ahead goes in
// logarithmic time. The tree's head moves to the vector as the adding passes it.

class TRangeCollectionBuilder::TLevel {
public:
    using TKey = std::pair<int, int>;

    explicit TLevel(std::unique_ptr<TRange> First) { FDone.push_back(std::move(First)); }

    // TRangeList::TryAdd for a range whose end is not before its start.
    bool TryAdd(std::unique_ptr<TRange>& Range)
    {
        const int s = Range->FStartPos;
        const int e = Range->FEndPos;
        Settle(s);
        const TRange& last = Last();
        if (s >= last.FEndPos) {
            Append(Range);
            return true;
        }
        if (s >= last.FStartPos)
            return false;
        // The range containing s, else the first one after it: the first range ending
        // after s, since the ends rise along a level as the starts do.
        const auto doneNext = std::partition_point(FDone.begin(), FDone.end(),
                                                   [s](const std::unique_ptr<TRange>& r) { return r->FEndPos <= s; });
        if (doneNext != FDone.end()) {
            if ((*doneNext)->FStartPos < e)
                return false;
            if (doneNext != FDone.begin() && (*(doneNext - 1))->FEndPos > s)
                return false;
            InsertIntoDone(doneNext - FDone.begin(), Range);
            return true;
        }
        auto aheadNext = FAhead.upper_bound(TKey(s, INT_MAX));
        CountPlacement(quint64(std::bit_width(FAhead.size())));
        if (aheadNext != FAhead.begin() && std::prev(aheadNext)->second->FEndPos > s)
            --aheadNext;
        const TRange* before = aheadNext != FAhead.begin() ? std::prev(aheadNext)->second.get()
                               : FDone.empty()              ? nullptr
                                                            : FDone.back().get();
        if (aheadNext->second->FStartPos < e)
            return false;
        if (before && before->FEndPos > s)
            return false;
        if (aheadNext == FAhead.begin() && !FTreeOnly) {
            FDone.push_back(std::move(Range));
        } else {
            const TKey key(s, e);
            FAhead.emplace_hint(aheadNext, key, std::move(Range));
        }
        return true;
    }

    // The level in order, into the list; the level is empty then.
    void MoveTo(TRangeList& List)
    {
        List.FList = std::move(FDone);
        List.FList.reserve(List.FList.size() + FAhead.size());
        for (auto& item : FAhead)
            List.FList.push_back(std::move(item.second));
        FAhead.clear();
    }

private:
    // Past this many ranges moved back into the tree at once, the level stays a tree: an
    // order that jumps back and forth then costs a logarithmic step a range, not a move of
    // everything between.
    static constexpr size_t kTailLimit = 64;

    const TRange& Last() const { return FAhead.empty() ? *FDone.back() : *FAhead.rbegin()->second; }

    void Settle(int Pos)
    {
        if (FTreeOnly)
            return;
        while (!FAhead.empty() && FAhead.begin()->second->FStartPos <= Pos) {
            FDone.push_back(std::move(FAhead.begin()->second));
            FAhead.erase(FAhead.begin());
            CountPlacement(1);
        }
    }

    void Append(std::unique_ptr<TRange>& Range)
    {
        if (FAhead.empty() && !FTreeOnly) {
            FDone.push_back(std::move(Range));
            return;
        }
        const TKey key(Range->FStartPos, Range->FEndPos);
        FAhead.emplace_hint(FAhead.end(), key, std::move(Range));
        CountPlacement(1);
    }

    // Before FDone[Index]: the ranges from there on go to the head of the tree.
    void InsertIntoDone(ptrdiff_t Index, std::unique_ptr<TRange>& Range)
    {
        const size_t tail = FDone.size() - size_t(Index);
        if (tail > kTailLimit)
            FTreeOnly = true;
        const size_t keep = FTreeOnly ? 0 : size_t(Index);
        CountPlacement(quint64(FDone.size() - keep));
        for (size_t i = FDone.size(); i > keep; --i) {
            std::unique_ptr<TRange>& r = FDone[i - 1];
            const TKey key(r->FStartPos, r->FEndPos);
            FAhead.emplace_hint(FAhead.begin(), key, std::move(r));
        }
        FDone.resize(keep);
        if (!FTreeOnly) {
            FDone.push_back(std::move(Range));
            return;
        }
        // Equal keys go after the ranges already there, which are all before this one.
        const TKey key(Range->FStartPos, Range->FEndPos);
        const auto at = FAhead.upper_bound(key);
        CountPlacement(quint64(std::bit_width(FAhead.size())));
        FAhead.emplace_hint(at, key, std::move(Range));
    }

    std::vector<std::unique_ptr<TRange>> FDone;
    std::multimap<TKey, std::unique_ptr<TRange>> FAhead;
    bool FTreeOnly = false;
};

TRangeCollectionBuilder::TRangeCollectionBuilder() = default;
TRangeCollectionBuilder::~TRangeCollectionBuilder() = default;

void TRangeCollectionBuilder::Add(std::unique_ptr<TRange> Range)
{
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
