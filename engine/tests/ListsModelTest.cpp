// Random operation sequences on TRangeList and TRangeCollection, checked step by step
// against a naive model: plain vectors searched linearly, following the same rules.
// Positions stay small so starts and ends collide often.

#include "engine/ecLists.h"

#include <QRandomGenerator>
#include <optional>

namespace {

// The id tells which object survived a merge or a move, which positions alone cannot show. The
// downcasts in these tests rely on every range put into a list being a Tagged.
struct Tagged : TRange {
    int id;
    Tagged(int s, int e, int i) : TRange(s, e), id(i) {}
};

// A plain copy of a Tagged. The defaulted comparison lets whole vectors be compared, ids included.
struct Item {
    int start, end, id;
    bool operator==(const Item&) const = default;
};

std::vector<Item> Snapshot(const TRangeList& list)
{
    std::vector<Item> out;
    for (int i = 0; i < list.Count(); ++i) {
        const auto* r = static_cast<const Tagged*>(list.Items(i));
        out.push_back({r->StartPos(), r->EndPos(), r->id});
    }
    return out;
}

// Writes each item as start-end#id, so a range from 3 to 5 with id 7 reads "3-5#7".
std::string Show(const std::vector<Item>& items)
{
    std::string s;
    for (const Item& i : items)
        s += std::to_string(i.start) + "-" + std::to_string(i.end) + "#" + std::to_string(i.id) + " ";
    return s;
}

// The naive list.
struct ModelList {
    bool unionSiblings;
    std::vector<Item> items;

    // Returns the index of the last item with start <= pos, or -1 if there is none. Items are kept
    // sorted by start, so inserting just after it puts a new range behind those with an equal
    // start.
    int LastStartingAtOrBefore(int pos) const
    {
        int found = -1;
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i].start <= pos)
                found = int(i);
        return found;
    }
    // Finds the item that contains pos or, failing that, the first one after it. With 2-4 and 6-9,
    // position 3 gives 0, position 4 gives 1 because ends are exclusive, and position 9 gives -1.
    int NextAt(int pos) const
    {
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i].start > pos || pos < items[i].end)
                return int(i);
        return -1;
    }
    // Touching ranges such as 2-4 and 4-6 join only in a uniting list; otherwise a real overlap is
    // needed.
    bool Joins(const Item& left, const Item& right) const
    {
        return unionSiblings ? left.end >= right.start : left.end > right.start;
    }
    int Add(Item r)
    {
        const int at = LastStartingAtOrBefore(r.start) + 1;
        items.insert(items.begin() + at, r);
        // Merge neighbours left to right until no pair joins; the left object survives.
        int result = at;
        // The index stays put after a merge, because the widened item may now reach the next one.
        // In a uniting list with 1-3 and 6-8, adding 3-6 first gives 1-6, then 1-8, and the
        // returned index is 0.
        for (size_t i = 0; i + 1 < items.size();) {
            if (Joins(items[i], items[i + 1])) {
                // The right item may end inside the left one, hence the larger of the two ends.
                items[i].end = std::max(items[i].end, items[i + 1].end);
                items.erase(items.begin() + i + 1);
                // The new range was swallowed by a neighbour to its left, so the survivor's index
                // is the one to return.
                if (int(i) < result)
                    result = int(i);
            } else {
                ++i;
            }
        }
        return result;
    }
    // Touching does not count as overlap, but an empty item strictly inside r does: 5-5 overlaps
    // 3-8.
    bool Overlaps(const Item& r) const
    {
        for (const Item& i : items)
            if (i.start < r.end && r.start < i.end)
                return true;
        return false;
    }
    // Unlike Add, this never merges: a range that overlaps something is refused and the list stays
    // as it was.
    bool TryAdd(Item r)
    {
        if (Overlaps(r))
            return false;
        items.insert(items.begin() + (LastStartingAtOrBefore(r.start) + 1), r);
        return true;
    }
    // Models an edit at pos that inserts count characters or, when count is negative, removes
    // them. Returns false only if no item was dropped and none lies after pos.
    bool ContentChanged(int pos, int count)
    {
        int i = LastStartingAtOrBefore(pos);
        // The last item starting at or before pos is dropped even if it merely ends at pos. After
        // the erase i already names the following item; in the other branch it has to be stepped
        // on, which also turns -1 into 0.
        if (i != -1 && items[size_t(i)].end >= pos) {
            items.erase(items.begin() + i);
        } else if (++i >= int(items.size())) {
            return false;
        }
        std::vector<Item> kept(items.begin(), items.begin() + i);
        for (size_t k = size_t(i); k < items.size(); ++k) {
            Item it = items[k];
            // With pos 10 and count -3, items starting up to 13 are dropped, and 14-16 moves to
            // 11-13.
            if (count < 0 && it.start <= pos - count)
                continue;
            it.start += count;
            it.end += count;
            kept.push_back(it);
        }
        items = kept;
        return true;
    }
    // Drops the item containing pos and everything after it, and returns where the cleared part
    // begins. With 2-8, position 5 returns 2; if there is nothing to drop, pos comes back
    // unchanged.
    int ClearFromPos(int pos)
    {
        const int i = NextAt(pos);
        if (i == -1)
            return pos;
        const int result = std::min(pos, items[size_t(i)].start);
        items.erase(items.begin() + i, items.end());
        return result;
    }
};

// Neighbours may touch but not overlap, and in a uniting list they must leave a gap, since
// touching ones would have been merged.
void CheckInvariant(const TRangeList& list)
{
    for (int i = 0; i + 1 < list.Count(); ++i) {
        ASSERT_LE(list[i]->EndPos(), list[i + 1]->StartPos());
        if (list.UnionSiblings()) {
            ASSERT_LT(list[i]->EndPos(), list[i + 1]->StartPos());
        }
    }
}

}  // namespace

TEST(ListsModel, RangeListFollowsTheModel)
{
    // The seed fixes the whole sequence and is printed on failure, so a failing run can be
    // repeated. Even seeds test uniting lists, odd seeds the others.
    for (int seed = 1; seed <= 60; ++seed) {
        QRandomGenerator rng{quint32(seed)};
        const bool unionSiblings = seed % 2 == 0;
        TRangeList list(unionSiblings);
        ModelList model{unionSiblings, {}};
        int nextId = 0;
        for (int step = 0; step < 400; ++step) {
            const int op = int(rng.bounded(100));
            const int a = int(rng.bounded(60));
            std::string what;
            // Shares out the operations by percentage. In uniting lists the TryAdd share, 45 to
            // 59, falls through to ContentChanged.
            if (op < 45) {
                const int size = int(rng.bounded(8));  // zero-size ranges too
                what = "Add " + std::to_string(a) + "+" + std::to_string(size);
                const int id = nextId++;
                const int index = list.Add(std::make_unique<Tagged>(a, a + size, id));
                const int expected = model.Add({a, a + size, id});
                ASSERT_EQ(index, expected) << what << " seed " << seed;
            } else if (op < 60 && !unionSiblings) {  // levels of a collection, which never unite
                const int size = 1 + int(rng.bounded(6));
                what = "TryAdd " + std::to_string(a) + "+" + std::to_string(size);
                const int id = nextId++;
                std::unique_ptr<TRange> r = std::make_unique<Tagged>(a, a + size, id);
                const bool taken = list.TryAdd(r);
                ASSERT_EQ(taken, model.TryAdd({a, a + size, id})) << what << " seed " << seed;
                // TryAdd empties the pointer when it takes the range and leaves it with the caller
                // when it refuses.
                ASSERT_EQ(r == nullptr, taken);
            } else if (op < 85) {
                int count = int(rng.bounded(13)) - 6;
                // Keeps a deletion within the first 60 positions: at a = 58, a count of -6 becomes
                // -2.
                if (count < 0)
                    count = -std::min(-count, 60 - a);
                what = "ContentChanged " + std::to_string(a) + "," + std::to_string(count);
                ASSERT_EQ(list.ContentChanged(a, count), model.ContentChanged(a, count)) << what << " seed " << seed;
            } else if (op < 92) {
                what = "ClearFromPos " + std::to_string(a);
                ASSERT_EQ(list.ClearFromPos(a), model.ClearFromPos(a)) << what << " seed " << seed;
            } else {
                // Lookups at every position, in an order that exercises the cache.
                what = "lookups";
                for (int pos = -1; pos < 70; ++pos) {
                    ASSERT_EQ(list.PriorAt(pos), model.LastStartingAtOrBefore(pos)) << pos << " seed " << seed;
                    ASSERT_EQ(list.NextAt(pos), model.NextAt(pos)) << pos << " seed " << seed;
                }
            }
            ASSERT_EQ(Snapshot(list), model.items)
                << "after " << what << " seed " << seed << "\nlist  " << Show(Snapshot(list)) << "\nmodel "
                << Show(model.items);
            CheckInvariant(list);
        }
    }
}

TEST(ListsModel, RangeCollectionFollowsTheModel)
{
    for (int seed = 1; seed <= 60; ++seed) {
        QRandomGenerator rng{quint32(1000 + seed)};
        TRangeCollection collection;
        std::vector<ModelList> levels;
        int nextId = 0;
        for (int step = 0; step < 300; ++step) {
            const int op = int(rng.bounded(100));
            const int a = int(rng.bounded(50));
            if (op < 60) {
                const int size = 1 + int(rng.bounded(15));
                const int id = nextId++;
                collection.Add(std::make_unique<Tagged>(a, a + size, id));
                bool placed = false;
                // The first level with room takes the range, otherwise a new level is opened.
                // Adding 1-5, 3-8 and 5-9 puts the first and third on level 0 and the second on
                // level 1.
                for (ModelList& level : levels)
                    if ((placed = level.TryAdd({a, a + size, id})))
                        break;
                if (!placed) {
                    levels.push_back(ModelList{false, {}});
                    levels.back().items.push_back({a, a + size, id});
                }
            } else if (op < 70) {
                collection.ClearFromPos(a);
                // Goes backwards so that erasing an emptied level does not shift the ones still to
                // be visited.
                for (int i = int(levels.size()) - 1; i >= 0; --i) {
                    levels[size_t(i)].ClearFromPos(a);
                    if (levels[size_t(i)].items.empty())
                        levels.erase(levels.begin() + i);
                }
            }
            ASSERT_EQ(collection.LevelCount(), int(levels.size())) << "seed " << seed << " step " << step;
            for (int i = 0; i < collection.LevelCount(); ++i)
                ASSERT_EQ(Snapshot(*collection.Levels(i)), levels[size_t(i)].items) << "seed " << seed;

            const int pos = int(rng.bounded(70)) - 2;
            QList<TRange*> found;
            const int next = collection.GetRangesAtPos(found, pos);
            std::vector<int> expectedIds;
            // The nearest position after pos where the set of ranges found can change: an end of a
            // range found or a start still ahead. With 2-6 and 4-9 on two levels, position 3 finds
            // the first and gives 4. When nothing is left ahead it stays empty, which stands for
            // -1.
            std::optional<int> expectedNext;
            for (const ModelList& level : levels) {
                for (const Item& it : level.items) {
                    if (it.start <= pos && pos < it.end) {
                        expectedIds.push_back(it.id);
                        expectedNext = std::min(expectedNext.value_or(it.end), it.end);
                        // Ranges on one level do not overlap, so the first that contains pos, or
                        // starts after it, settles that level.
                        break;
                    }
                    if (it.start > pos) {
                        expectedNext = std::min(expectedNext.value_or(it.start), it.start);
                        break;
                    }
                }
            }
            std::vector<int> ids;
            for (TRange* r : found)
                ids.push_back(static_cast<Tagged*>(r)->id);
            ASSERT_EQ(ids, expectedIds) << "pos " << pos << " seed " << seed;
            ASSERT_EQ(next, expectedNext.value_or(-1)) << "pos " << pos << " seed " << seed;

            // The ranges meeting a stretch, level by level, listed and visited alike.
            const int end = pos + int(rng.bounded(20));
            std::vector<int> spanIds;
            for (const ModelList& level : levels)
                for (const Item& it : level.items)
                    if (it.end > pos && it.start < end)
                        spanIds.push_back(it.id);
            QList<TRange*> listed;
            collection.GetRangesAtRange(listed, pos, end);
            std::vector<int> listedIds;
            for (TRange* r : listed)
                listedIds.push_back(static_cast<Tagged*>(r)->id);
            std::vector<int> visitedIds;
            collection.ForEachRangeAtRange(pos, end, [&](TRange* r) { visitedIds.push_back(static_cast<Tagged*>(r)->id); });
            ASSERT_EQ(listedIds, spanIds) << "stretch " << pos << ".." << end << " seed " << seed;
            ASSERT_EQ(visitedIds, spanIds) << "stretch " << pos << ".." << end << " seed " << seed;
        }
    }
}

TEST(ListsModel, CollectionBuilderPlacesEveryRangeAsTheCollectionDoes)
{
    // The orders the analysis gives and the ones it should not: starts rising with ranges
    // well ahead (a closing brace's), falling, jumping back and forth across more ranges
    // than a level moves at once, and at random, with empty ranges and the odd range that
    // ends before it starts.
    enum Order { rising, falling, jumping, random };
    for (Order order : {rising, falling, jumping, random}) {
        for (int seed = 1; seed <= 25; ++seed) {
            // The order is below 7, so seed * 7 + order differs for each pair and no two runs
            // share a random sequence.
            QRandomGenerator rng{quint32(2000 + seed * 7 + order)};
            TRangeCollection expected;
            TRangeCollectionBuilder builder;
            int cursor = order == falling ? 4000 : 0;
            for (int id = 0; id < 600; ++id) {
                int start = 0;
                int size = int(rng.bounded(6));
                switch (order) {
                case rising:
                    cursor += int(rng.bounded(4));
                    // About one range in five starts up to 299 positions ahead of the cursor, so
                    // the ones that follow have to be placed before it.
                    start = rng.bounded(5) == 0 ? cursor + int(rng.bounded(300)) : cursor;
                    break;
                case falling:
                    cursor -= int(rng.bounded(8));
                    start = cursor;
                    break;
                case jumping:
                    // Odd ids climb from 2000 and even ids descend: 2000, 2003, 1994, 2009 and so
                    // on, with jumps that grow wider each time.
                    start = id % 2 ? 2000 + id * 3 : 2000 - id * 3;
                    break;
                case random:
                    start = int(rng.bounded(400));
                    // Replaces the size drawn above with one of up to 19, so that ranges within
                    // 400 positions overlap often and need many levels.
                    size = int(rng.bounded(20));
                    break;
                }
                // In every fifth seed a single range, number 300 + seed, ends two positions before
                // it starts; both sides must place it alike.
                const int end = seed % 5 == 0 && id == 300 + seed ? start - 2 : start + size;
                expected.Add(std::make_unique<Tagged>(start, end, id));
                builder.Add(std::make_unique<Tagged>(start, end, id));
            }
            const std::unique_ptr<TRangeCollection> built = builder.Take();
            ASSERT_EQ(built->LevelCount(), expected.LevelCount()) << "order " << order << " seed " << seed;
            for (int i = 0; i < expected.LevelCount(); ++i)
                ASSERT_EQ(Snapshot(*built->Levels(i)), Snapshot(*expected.Levels(i)))
                    << "order " << order << " seed " << seed << " level " << i;
            // Take hands over the built collection and leaves the builder empty, so a second call
            // gives a collection without levels, not a null pointer.
            EXPECT_EQ(builder.Take()->LevelCount(), 0);
        }
    }
}
