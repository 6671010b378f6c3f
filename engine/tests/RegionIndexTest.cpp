// The region lookups against the plain readings they replace: walk the regions in order up
// to the first that starts past the position, and take the last that covers it; walk them
// from the last back to the first still open or ending past a position (or tell whether
// there is one), or starting between two positions.

#include "engine/ecRegionIndex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <utility>
#include <vector>

namespace {

using Region = std::pair<int, int>;  // start, end (-1: open)

int PlainLastCovering(const std::vector<Region>& regions, int pos)
{
    int result = -1;
    for (int i = 0; i < int(regions.size()); ++i) {
        if (regions[size_t(i)].first > pos)
            break;
        if (regions[size_t(i)].second == -1 || regions[size_t(i)].second > pos)
            result = i;
    }
    return result;
}

int PlainLastReachingPast(const std::vector<Region>& regions, int cut, int pos)
{
    for (int i = std::min(cut, int(regions.size())) - 1; i >= 0; --i)
        if (regions[size_t(i)].second == -1 || regions[size_t(i)].second > pos)
            return i;
    return -1;
}

int PlainLastStartingBetween(const std::vector<Region>& regions, int after, int before)
{
    for (int i = int(regions.size()) - 1; i >= 0; --i)
        if (regions[size_t(i)].first > after && regions[size_t(i)].first < before)
            return i;
    return -1;
}

void ExpectSameAnswers(const TRegionCoverIndex& index, const std::vector<Region>& regions, int textLength,
                       const char* after)
{
    ASSERT_EQ(index.Count(), int(regions.size()));
    for (int pos = 0; pos <= textLength + 1; ++pos)
    {
        ASSERT_EQ(index.LastCovering(pos), PlainLastCovering(regions, pos)) << "at " << pos << " after " << after;
        for (int cut : {int(regions.size()), int(regions.size()) / 2, 1})
            ASSERT_EQ(index.LastReachingPast(cut, pos), PlainLastReachingPast(regions, cut, pos))
                << "cut " << cut << " at " << pos << " after " << after;
        ASSERT_EQ(index.AnyReachingPast(pos), PlainLastReachingPast(regions, int(regions.size()), pos) >= 0)
            << "any at " << pos << " after " << after;
        for (int width : {1, 2, 9})
            ASSERT_EQ(index.LastStartingBetween(pos, pos + width), PlainLastStartingBetween(regions, pos, pos + width))
                << "between " << pos << " and " << pos + width << " after " << after;
    }
}

}  // namespace

TEST(RegionCoverIndex, NestedSiblingAndOpenRegions)
{
    // 0 [0, 20)  1 [2, 8)  2 [4, 6)  3 [10, 12)  4 [25, open)  5 [27, 30)
    const std::vector<Region> regions{{0, 20}, {2, 8}, {4, 6}, {10, 12}, {25, -1}, {27, 30}};
    TRegionCoverIndex index;
    for (auto [start, end] : regions)
        index.Append(start, end);
    const std::pair<int, int> cases[] = {{0, 0}, {3, 1}, {4, 2}, {5, 2}, {6, 1}, {8, 0}, {11, 3}, {12, 0},
                                         {20, -1}, {24, -1}, {25, 4}, {28, 5}, {30, 4}, {1000, 4}};
    for (auto [pos, expected] : cases)
        EXPECT_EQ(index.LastCovering(pos), expected) << pos;
    EXPECT_EQ(TRegionCoverIndex().LastCovering(0), -1);
}

// Families made as a parse makes them (regions opened inside open ones, closed innermost
// first, some left open), then changed at random: ends moved, regions reopened, erased
// from the end and from the middle, the whole cleared. Starts now and then step back, so
// the lookup is checked where the order of starts is not kept as well.
TEST(RegionCoverIndex, EqualsThePlainWalkOverRandomFamiliesAndChanges)
{
    for (unsigned seed = 1; seed <= 60; ++seed) {
        std::mt19937 rng(seed);
        const auto pick = [&](int n) { return int(rng() % unsigned(n)); };
        std::vector<Region> regions;
        TRegionCoverIndex index;
        int pos = 0;
        std::vector<int> open;
        const int count = 1 + pick(200);
        for (int i = 0; i < count; ++i) {
            pos += pick(4);
            while (!open.empty() && pick(3) == 0) {
                regions[size_t(open.back())].second = pos;
                index.SetEnd(open.back(), pos);
                open.pop_back();
                pos += pick(3);
            }
            const int start = pick(25) == 0 ? std::max(0, pos - pick(3)) : pos;
            regions.emplace_back(start, -1);
            index.Append(start, -1);
            open.push_back(int(regions.size()) - 1);
        }
        while (!open.empty() && pick(4) != 0) {
            pos += 1 + pick(3);
            regions[size_t(open.back())].second = pos;
            index.SetEnd(open.back(), pos);
            open.pop_back();
        }
        ExpectSameAnswers(index, regions, pos, "building");
        if (testing::Test::HasFatalFailure())
            return;

        for (int step = 0; step < 60; ++step) {
            const char* what = "";
            const int n = int(regions.size());
            switch (pick(6)) {
            case 0:
                if (n > 0) {
                    const int i = pick(n);
                    regions[size_t(i)].second = regions[size_t(i)].first + pick(40);
                    index.SetEnd(i, regions[size_t(i)].second);
                }
                what = "moving an end";
                break;
            case 1:
                if (n > 0) {
                    const int i = pick(n);
                    regions[size_t(i)].second = -1;
                    index.SetEnd(i, -1);
                }
                what = "reopening";
                break;
            case 2:
                if (n > 0) {
                    regions.pop_back();
                    index.Erase(n - 1);
                }
                what = "erasing the last";
                break;
            case 3:
                if (n > 0) {
                    const int i = pick(n);
                    regions.erase(regions.begin() + i);
                    index.Erase(i);
                }
                what = "erasing one";
                break;
            case 4: {
                const int start = (regions.empty() ? 0 : regions.back().first) + pick(5) - 1;
                const int end = pick(3) == 0 ? -1 : std::max(0, start) + pick(10);
                regions.emplace_back(std::max(0, start), end);
                index.Append(std::max(0, start), end);
                what = "appending";
                break;
            }
            default:
                if (pick(10) == 0) {
                    regions.clear();
                    index.Clear();
                }
                what = "clearing";
                break;
            }
            ExpectSameAnswers(index, regions, pos + 40, what);
            if (testing::Test::HasFatalFailure())
                return;
        }
    }
}
