// Binary search, sorted lists, range lists and range collections: their boundaries and the cases callers rely on.

#include "engine/ecLists.h"

namespace {

using Span = std::pair<int, int>;

// Flattens a list to start/end pairs in list order, so one EXPECT_EQ checks the number of ranges,
// their bounds and their order together.
std::vector<Span> Spans(const TRangeList& list)
{
    std::vector<Span> out;
    for (int i = 0; i < list.Count(); ++i)
        out.emplace_back(list.Items(i)->StartPos(), list.Items(i)->EndPos());
    return out;
}

std::unique_ptr<TRange> R(int start, int end)
{
    return std::make_unique<TRange>(start, end);
}

// Goes through Add, so the list's own merge rules apply: overlapping spans would already be joined
// before a test starts.
void Fill(TRangeList& list, std::initializer_list<Span> spans)
{
    for (auto [s, e] : spans)
        list.Add(R(s, e));
}

// A range that carries a mark and counts live instances, to see which objects survive.
struct Marked : TRange {
    // Shared by all tests in this program, so a test sets it to 0 first, at a moment when no
    // Marked object is left from earlier work.
    static inline int alive = 0;
    int mark;
    Marked(int s, int e, int m = 0) : TRange(s, e), mark(m) { ++alive; }
    // Lists hold these objects as TRange, so the count stays right because the base destructor is
    // virtual and reaches this one.
    ~Marked() override { --alive; }
    // The mark is not passed on, so a range made here has mark 0. The split test uses this to tell
    // the new half from the original.
    std::unique_ptr<TRange> CreateLike(int s, int e) const override { return std::make_unique<Marked>(s, e); }
};

// Leaves CreateLike as inherited, which makes SplitRange throw for it in the split test below.
struct Unsplittable : TRange {
    using TRange::TRange;
};

struct Keyed : TSortedItem {
    int key;
    int tag;
    Keyed(int k, int t = 0) : key(k), tag(t) {}
    int GetKey() const override { return key; }
};

}  // namespace

TEST(ListsBinarySearch, FindsTheMatchOrTheLastItemBefore)
{
    const std::vector<int> keys{10, 20, 30};
    // The sign gives the item's place relative to the key: for key 25, item 20 yields -5 (before)
    // and item 30 yields 5 (after).
    auto cmp = [](const std::vector<int>& l, int i, int key) { return l[size_t(i)] - key; };
    struct Case {
        int key;
        bool found;
        int index;
    };
    for (const Case& c : {Case{25, false, 1}, Case{5, false, -1}, Case{35, false, 2}, Case{20, true, 1},
                          Case{10, true, 0}, Case{30, true, 2}}) {
        // 99 is no expected result, so a search that fails to write the index is noticed even when
        // it correctly returns false.
        int index = 99;
        EXPECT_EQ(ListBinarySearch(keys, cmp, c.key, index), c.found) << c.key;
        EXPECT_EQ(index, c.index) << c.key;
    }
    int index = 99;
    EXPECT_FALSE(ListBinarySearch(std::vector<int>{}, cmp, 7, index));
    EXPECT_EQ(index, -1);
}

TEST(ListsSortedList, KeepsKeyOrderAndFindsByKey)
{
    TSortedList list(true);
    // Handing over new objects relies on the owning mode chosen above. Duplicates are kept, so the
    // keys end up as 0, 1, 3, 5, 5, 9, 9.
    for (int key : {5, 1, 9, 5, 3, 9, 0})
        list.Add(new Keyed(key));
    ASSERT_EQ(list.Count(), 7);
    for (int i = 1; i < list.Count(); ++i)
        EXPECT_LE(list[i - 1]->GetKey(), list[i]->GetKey());

    // PriorAt accepts a missing key and gives the last item not above it, or -1 when there is
    // none. GetIndexAt and GetAt need an exact match.
    EXPECT_EQ(list.PriorAt(4), 2);   // key 3
    EXPECT_EQ(list.PriorAt(-1), -1);
    EXPECT_EQ(list.PriorAt(100), 6);
    EXPECT_EQ(list.GetIndexAt(4), -1);
    EXPECT_EQ(list.GetAt(4), nullptr);
    const int at3 = list.GetIndexAt(3);
    ASSERT_GE(at3, 0);
    EXPECT_EQ(list.GetAt(3)->GetKey(), 3);
    // Two items have key 5 and either may be found, so the key is checked and not the index.
    const int at5 = list.GetIndexAt(5);
    ASSERT_GE(at5, 0);
    EXPECT_EQ(list[at5]->GetKey(), 5);

    // An equal key goes right after an equal item, never before it.
    const int added = list.Add(new Keyed(5, 7));
    EXPECT_EQ(list[added - 1]->GetKey(), 5);

    // Remove takes the item pointer and drops key 0; Delete takes an index and drops key 1. That
    // leaves key 3 in front.
    list.Remove(list[0]);
    EXPECT_EQ(list[0]->GetKey(), 1);
    list.Delete(0);
    EXPECT_EQ(list[0]->GetKey(), 3);
    EXPECT_THROW(list.Items(list.Count()), EListError);
    EXPECT_THROW(list.Delete(-1), EListError);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.PriorAt(3), -1);
}

TEST(ListsSortedList, NonOwningListLeavesItemsAlone)
{
    // These live on the stack, so neither Delete nor the list's destructor may free them. The
    // inner block ends the list first: Delete(0) takes out a, while b is still in the list when it
    // is destroyed.
    Keyed a(1), b(2);
    {
        TSortedList list(false);
        list.Add(&b);
        list.Add(&a);
        EXPECT_EQ(list[0], &a);
        list.Delete(0);
    }
    EXPECT_EQ(a.key + b.key, 3);  // both still there (ASan would catch a free)
}

TEST(ListsRangeList, AddMergesOverlappingAndTouchingSiblings)
{
    TRangeList plain(false);
    Fill(plain, {{0, 5}, {5, 8}});
    EXPECT_EQ(Spans(plain), (std::vector<Span>{{0, 5}, {5, 8}}));

    TRangeList united(true);
    united.Add(R(0, 5));
    // Add returns the index of the range that now holds the added span. Here 5-8 is absorbed by
    // 0-5, so that is 0 and not 1.
    EXPECT_EQ(united.Add(R(5, 8)), 0);
    EXPECT_EQ(Spans(united), (std::vector<Span>{{0, 8}}));

    // The flag matters for touching ranges; real overlap merges either way. Adding 3-10 bridges
    // 0-5 and 8-12, giving 0-12.
    for (bool unionSiblings : {false, true}) {
        Marked::alive = 0;
        TRangeList list(unionSiblings);
        list.Add(std::make_unique<Marked>(0, 5, 1));
        list.Add(std::make_unique<Marked>(8, 12, 2));
        EXPECT_EQ(list.Add(std::make_unique<Marked>(3, 10, 3)), 0);
        EXPECT_EQ(Spans(list), (std::vector<Span>{{0, 12}}));
        EXPECT_EQ(static_cast<Marked*>(list[0])->mark, 1);  // the leftmost object stays
        EXPECT_EQ(Marked::alive, 1);                          // the added and the third are freed
    }
}

TEST(ListsRangeList, AddCases)
{
    struct Case {
        bool unionSiblings;
        std::vector<Span> before;
        Span added;
        // Position of the resulting range after merging, not of the span as it was passed in.
        int index;
        std::vector<Span> after;
    };
    // Adding 1-6 to 0-2 and 5-8 overlaps both, so the result runs from the smallest start, 0, to
    // the largest end, 8. Adding 2-5 to the same list merely touches: it stays separate at index
    // 1, or gives 0-8 with union on.
    const Case cases[] = {
        {false, {}, {3, 4}, 0, {{3, 4}}},
        {false, {{5, 8}}, {0, 2}, 0, {{0, 2}, {5, 8}}},
        {false, {{0, 2}, {5, 8}}, {3, 4}, 1, {{0, 2}, {3, 4}, {5, 8}}},
        {false, {{0, 2}, {5, 8}}, {2, 5}, 1, {{0, 2}, {2, 5}, {5, 8}}},
        {true, {{0, 2}, {5, 8}}, {2, 5}, 0, {{0, 8}}},
        {false, {{0, 2}, {5, 8}}, {1, 6}, 0, {{0, 8}}},
        {false, {{5, 8}}, {5, 6}, 0, {{5, 8}}},
        {false, {{5, 8}}, {4, 20}, 0, {{4, 20}}},
        {false, {{0, 2}, {4, 5}, {7, 9}}, {1, 100}, 0, {{0, 100}}},
        {false, {{0, 2}}, {2, 2}, 1, {{0, 2}, {2, 2}}},  // zero size, touching
        {true, {{0, 2}}, {2, 2}, 0, {{0, 2}}},
    };
    for (const Case& c : cases) {
        TRangeList list(c.unionSiblings);
        for (auto [s, e] : c.before)
            list.Add(R(s, e));
        EXPECT_EQ(list.Add(R(c.added.first, c.added.second)), c.index)
            << c.added.first << "-" << c.added.second << " union " << c.unionSiblings;
        EXPECT_EQ(Spans(list), c.after) << c.added.first << "-" << c.added.second;
    }
}

TEST(ListsRangeList, LookupsByPosition)
{
    TRangeList list(false);
    // The end position is outside a range: 4 belongs to 4-7 and not to 2-4, and 7 belongs to none.
    Fill(list, {{2, 4}, {4, 7}, {10, 12}});
    struct Case {
        // prior is the last range starting at or before pos, even if it has already ended. rangeAt
        // must contain pos. nextAt is the containing range or, failing that, the first one
        // starting later; for pos 7 these are 1, -1 and 2.
        int pos, prior, rangeAt, nextAt;
    };
    for (const Case& c : {Case{0, -1, -1, 0}, Case{2, 0, 0, 0}, Case{3, 0, 0, 0}, Case{4, 1, 1, 1}, Case{7, 1, -1, 2},
                          Case{9, 1, -1, 2}, Case{10, 2, 2, 2}, Case{12, 2, -1, -1}, Case{50, 2, -1, -1}}) {
        EXPECT_EQ(list.PriorAt(c.pos), c.prior) << c.pos;
        EXPECT_EQ(list.RangeAt(c.pos), c.rangeAt) << c.pos;
        EXPECT_EQ(list.NextAt(c.pos), c.nextAt) << c.pos;
    }
    // The same answers walking backwards and forwards through the cache.
    for (int pos = 60; pos >= -2; --pos) {
        // A plain scan works out the expected index without using the list's own search.
        int expected = -1;
        for (int i = 0; i < list.Count(); ++i)
            if (list[i]->StartPos() <= pos)
                expected = i;
        EXPECT_EQ(list.PriorAt(pos), expected) << pos;
    }
    TRangeList empty(true);
    EXPECT_EQ(empty.PriorAt(3), -1);
    EXPECT_EQ(empty.NextAt(3), -1);
    EXPECT_EQ(empty.RangeAt(3), -1);
}

TEST(ListsRangeList, ContentChangedDropsTouchedRangesAndShiftsLaterOnes)
{
    struct Case {
        std::vector<Span> before;
        // A positive count is an insertion at pos, a negative one a deletion. With pos 4 and count
        // -3, positions 4 to 7 are affected: 5-6 goes, 7-9 goes because it touches 7, and 12-13
        // moves to 9-10.
        int pos, count;
        // True when a range was dropped or moved, false when the list stays as it was.
        bool result;
        std::vector<Span> after;
    };
    const Case cases[] = {
        {{{0, 5}, {7, 9}}, 5, 2, true, {{9, 11}}},
        {{{0, 2}, {5, 6}, {7, 9}, {12, 13}}, 4, -3, true, {{0, 2}, {9, 10}}},
        {{{0, 2}, {5, 6}}, 8, 3, false, {{0, 2}, {5, 6}}},
        {{{0, 2}, {5, 6}}, 3, 1, true, {{0, 2}, {6, 7}}},
        {{{0, 2}, {5, 6}}, 0, 4, true, {{9, 10}}},
        {{{0, 2}, {5, 6}, {9, 12}}, 0, -12, true, {}},  // a deletion that covers everything
        {{}, 0, -5, false, {}},
        {{{3, 3}}, 3, 1, true, {}},
    };
    for (const Case& c : cases) {
        TRangeList list(false);
        for (auto [s, e] : c.before)
            list.Add(R(s, e));
        EXPECT_EQ(list.ContentChanged(c.pos, c.count), c.result) << c.pos << "," << c.count;
        EXPECT_EQ(Spans(list), c.after) << c.pos << "," << c.count;
    }
}

TEST(ListsRangeList, ClearFromPosRemovesTheTail)
{
    TRangeList list(false);
    Fill(list, {{0, 2}, {5, 8}, {9, 10}});
    // Position 6 lies inside 5-8, so that whole range goes and its start, 5, is returned. When no
    // removed range starts before the given position, the position itself comes back, as with 30.
    EXPECT_EQ(list.ClearFromPos(6), 5);
    EXPECT_EQ(Spans(list), (std::vector<Span>{{0, 2}}));
    EXPECT_EQ(list.ClearFromPos(30), 30);
    EXPECT_EQ(list.ClearFromPos(0), 0);
    EXPECT_EQ(list.Count(), 0);

    Marked::alive = 0;
    TRangeList source(false);
    source.Add(std::make_unique<Marked>(0, 2, 1));
    source.Add(std::make_unique<Marked>(4, 6, 2));
    source.Add(std::make_unique<Marked>(6, 9, 3));
    TRangeList target(true);
    target.Add(std::make_unique<Marked>(50, 60, 9));
    EXPECT_EQ(source.ClearFromPos(3, &target), 3);
    EXPECT_EQ(Spans(source), (std::vector<Span>{{0, 2}}));
    // The target unites touching siblings on Add, yet 4-6 and 6-9 arrive as two ranges: moving
    // them does not merge them.
    ASSERT_EQ(target.Count(), 2);  // cleared first, then the moved objects themselves
    EXPECT_EQ(static_cast<Marked*>(target[0])->mark, 2);
    EXPECT_EQ(static_cast<Marked*>(target[1])->mark, 3);
    // Marks 1, 2 and 3 remain; the target's earlier range, mark 9, was freed.
    EXPECT_EQ(Marked::alive, 3);
}

TEST(ListsRangeList, DeleteIntersectedAndSplit)
{
    TRangeList list(false);
    Fill(list, {{0, 2}, {4, 5}, {7, 9}});
    EXPECT_EQ(list.DeleteIntersected(3, 6), 1);
    EXPECT_EQ(Spans(list), (std::vector<Span>{{0, 2}, {7, 9}}));
    // Touching is not intersecting: 0-2 ends where the span starts and 7-9 starts where it ends,
    // so both stay.
    EXPECT_EQ(list.DeleteIntersected(2, 7), 0);
    EXPECT_EQ(list.DeleteIntersected(1, 8), 2);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.DeleteIntersected(1, 8), 0);

    Marked::alive = 0;
    TRangeList marked(false);
    marked.Add(std::make_unique<Marked>(2, 10, 4));
    // A split at either edge, 2 or 10, would leave an empty half, so it is refused with false and
    // the range is unchanged.
    EXPECT_FALSE(marked.SplitRange(0, 2));
    EXPECT_FALSE(marked.SplitRange(0, 10));
    EXPECT_TRUE(marked.SplitRange(0, 6));
    EXPECT_EQ(Spans(marked), (std::vector<Span>{{2, 6}, {6, 10}}));
    // The left half is the new object from CreateLike, and the original keeps the right half. The
    // type is checked here before the static_cast below depends on it.
    ASSERT_NE(dynamic_cast<Marked*>(marked[0]), nullptr);
    EXPECT_EQ(static_cast<Marked*>(marked[0])->mark, 0);  // only the positions are set
    EXPECT_EQ(static_cast<Marked*>(marked[1])->mark, 4);
    EXPECT_THROW(marked.SplitRange(5, 3), EListError);

    TRangeList other(false);
    other.Add(std::make_unique<Unsplittable>(0, 4));
    EXPECT_THROW(other.SplitRange(0, 2), Exception);  // would have lost the range's class
    // The failed split must leave the range whole, so the exception has to come before its bounds
    // are changed.
    EXPECT_EQ(Spans(other), (std::vector<Span>{{0, 4}}));
}

TEST(ListsRangeList, TryAddTakesOnlyRangesThatOverlapNothing)
{
    TRangeList list(false);
    Fill(list, {{2, 4}, {8, 10}});
    struct Case {
        Span span;
        bool taken;
    };
    for (const Case& c : {Case{{4, 8}, true}, Case{{0, 2}, true}, Case{{3, 5}, false}, Case{{9, 20}, false},
                          Case{{1, 3}, false}, Case{{10, 11}, true}, Case{{12, 13}, true}, Case{{5, 9}, false}}) {
        // A fresh list for each case, since a taken range would otherwise affect the cases after
        // it.
        TRangeList probe(false);
        Fill(probe, {{2, 4}, {8, 10}});
        auto r = R(c.span.first, c.span.second);
        EXPECT_EQ(probe.TryAdd(r), c.taken) << c.span.first << "-" << c.span.second;
        // The pointer is passed by reference: it is emptied when the list takes the range, and the
        // caller still owns the range after a refusal.
        EXPECT_EQ(r == nullptr, c.taken);
        if (c.taken) {
            auto spans = Spans(probe);
            EXPECT_TRUE(std::is_sorted(spans.begin(), spans.end()));
            EXPECT_EQ(spans.size(), 3u);
        }
    }
}

TEST(ListsRangeCollection, NestedRangesGoToLevels)
{
    // 2-4 overlaps 0-10 and so needs a second level; 5-7 overlaps 0-10 too but not 2-4, so it
    // shares that level.
    TRangeCollection c;
    c.Add(R(0, 10));
    c.Add(R(2, 4));
    c.Add(R(5, 7));
    ASSERT_EQ(c.LevelCount(), 2);
    EXPECT_EQ(Spans(*c.Levels(0)), (std::vector<Span>{{0, 10}}));
    EXPECT_EQ(Spans(*c.Levels(1)), (std::vector<Span>{{2, 4}, {5, 7}}));

    QList<TRange*> found;
    // The return value is the next position where the set of ranges changes, here the end of 2-4.
    // It is -1 when nothing follows.
    EXPECT_EQ(c.GetRangesAtPos(found, 3), 4);
    ASSERT_EQ(found.size(), 2);
    EXPECT_EQ(found[0]->StartPos(), 0);
    EXPECT_EQ(found[1]->StartPos(), 2);

    // Emptied before the next lookup so that the size checked afterwards belongs to that call
    // alone.
    found.clear();
    EXPECT_EQ(c.GetRangesAtPos(found, 4), 5);  // between the inner ranges: the next start
    EXPECT_EQ(found.size(), 1);
    found.clear();
    EXPECT_EQ(c.GetRangesAtPos(found, 10), -1);
    EXPECT_TRUE(found.isEmpty());

    found.clear();
    EXPECT_EQ(c.GetRangesAtRange(found, 3, 6), -1);
    EXPECT_EQ(found.size(), 3);  // 0-10, 2-4, 5-7

    c.ClearFromPos(5);
    ASSERT_EQ(c.LevelCount(), 1);  // level 0 lost 0-10 and was removed; 2-4 moved up
    EXPECT_EQ(Spans(*c.Levels(0)), (std::vector<Span>{{2, 4}}));
    c.ClearFromPos(0);
    EXPECT_EQ(c.LevelCount(), 0);
    found.clear();
    EXPECT_EQ(c.GetRangesAtPos(found, 0), -1);
    EXPECT_THROW(c.Levels(0), EListError);
}
