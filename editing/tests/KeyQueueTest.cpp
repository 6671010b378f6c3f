// The key queue: time-out from an injected clock, size limit, settings.

#include "editing/commands/KeyQueue.h"
#include "platform/Exception.h"

namespace {

struct ManualClock {
    quint32 now = 0;
    TTickSource Source()
    {
        // The function captures this clock's address, so later changes to the time are seen at
        // once, and the clock must outlive the queue. The tests declare it before the queue for
        // that reason.
        return [this] { return now; };
    }
};

// Index 0 is the newest key, so expected lists below run from the last key added back to the
// oldest.
std::vector<TShortCut> KeysOf(const TKeyQueue& q)
{
    std::vector<TShortCut> keys;
    for (int i = 0; i < q.Count(); ++i)
        keys.push_back(q.Keys(i));
    return keys;
}

}  // namespace

TEST(KeyQueue, KeysExpireOnlyAfterMoreThanMaxInterval)
{
    ManualClock clock;
    TKeyQueue q;
    q.SetTickSource(clock.Source());
    clock.now = 5000;
    q.Add(0x404B);
    clock.now = 6000;  // exactly MaxInterval later: still one sequence
    q.Add(0x0042);
    EXPECT_EQ(KeysOf(q), (std::vector<TShortCut>{0x0042, 0x404B}));
    clock.now = 7001;  // one millisecond too late: a new sequence starts with this key
    q.Add(0x004B);
    EXPECT_EQ(KeysOf(q), (std::vector<TShortCut>{0x004B}));
}

TEST(KeyQueue, AWrapOfTheClockIsAShortPause)
{
    ManualClock clock;
    TKeyQueue q;
    q.SetTickSource(clock.Source());
    clock.now = 0xFFFFFF00u;
    q.Add(0x404B);
    // In unsigned 32-bit arithmetic 0x10 - 0xFFFFFF00 is 0x110. A comparison of the plain values
    // would see the clock run backwards.
    clock.now = 0x00000010u;  // 272 ms later, across the wrap
    q.Add(0x0042);
    EXPECT_EQ(q.Count(), 2);
    clock.now = 0x00000010u + 1001;
    q.Add(0x0043);
    EXPECT_EQ(q.Count(), 1);
}

TEST(KeyQueue, SizeLimitDropsTheOldestKeys)
{
    ManualClock clock;
    TKeyQueue q;
    q.SetTickSource(clock.Source());
    for (TShortCut k : {1, 2, 3, 4, 5})
        q.Add(k);
    // The limit is 3 unless set, so adding 4 and 5 pushed out 1 and 2.
    EXPECT_EQ(KeysOf(q), (std::vector<TShortCut>{5, 4, 3}));
    q.SetMaxQueueSize(2);  // trims at once
    EXPECT_EQ(KeysOf(q), (std::vector<TShortCut>{5, 4}));
    q.SetMaxQueueSize(1);
    q.Add(6);
    EXPECT_EQ(KeysOf(q), (std::vector<TShortCut>{6}));
    // One key is held now, so 0 is the only valid index.
    EXPECT_THROW(q.Keys(1), EListError);
    EXPECT_THROW(q.Keys(-1), EListError);
}

TEST(KeyQueue, MaxIntervalZeroKeepsKeysUntilTheSizeLimit)
{
    ManualClock clock;
    TKeyQueue q;
    q.SetTickSource(clock.Source());
    q.SetMaxInterval(0);
    q.Add(1);
    // An hour passes between keys, yet none expires: an interval of 0 turns the time-out off. Only
    // the fourth key pushes out the first, by size.
    clock.now += 3'600'000;
    q.Add(2);
    clock.now += 3'600'000;
    q.Add(3);
    q.Add(4);
    EXPECT_EQ(KeysOf(q), (std::vector<TShortCut>{4, 3, 2}));
}

TEST(KeyQueue, MaxQueueSizeBelowOneIsRefused)
{
    TKeyQueue q;
    for (int bad : {0, -1, std::numeric_limits<int>::min()}) {
        // The message is checked as well as the exception, hence the explicit catch; a call that
        // does not throw is reported by the line after it.
        try {
            q.SetMaxQueueSize(bad);
            ADD_FAILURE() << bad;
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("MaxQueueSize should be greater 1"));
        }
    }
    // The refused values left the initial limit in place.
    EXPECT_EQ(q.MaxQueueSize(), 3);
}

TEST(KeyQueue, AssignCopiesSettingsNotKeys)
{
    TKeyQueue from;
    from.SetMaxInterval(250);
    from.SetMaxQueueSize(5);
    from.Add(1);
    TKeyQueue to;
    to.Add(7);
    to.Add(8);
    to.Assign(&from);
    EXPECT_EQ(to.MaxInterval(), 250u);
    EXPECT_EQ(to.MaxQueueSize(), 5);
    // The target keeps its own two keys and does not receive key 1 from the source.
    EXPECT_EQ(KeysOf(to), (std::vector<TShortCut>{8, 7}));
}
