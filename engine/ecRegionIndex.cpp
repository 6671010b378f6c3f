/*
 * Keeps parallel arrays of starts, running maxima and ends beside a binary max-tree held in one
 * vector: node n has children 2n and 2n+1, and region i has leaf FLeaves + i. Edits change the
 * arrays first, then repair the tree along one leaf-to-root path or rebuild it, because queries
 * trust both. A position query cuts the list by binary search in the maxima, then descends the
 * tree for the last region reaching past the position.
 */
#include "engine/ecRegionIndex.h"

#include <algorithm>
#include <climits>

void TRegionCoverIndex::Append(int Start, int End)
{
    FStarts.push_back(Start);
    FStartMax.push_back(FStartMax.empty() ? Start : std::max(Start, FStartMax.back()));
    FEnds.push_back(End);
    if (Count() > FLeaves)
        Grow();
    else
        UpdateLeaf(Count() - 1);
}

void TRegionCoverIndex::SetEnd(int Index, int End)
{
    FEnds[size_t(Index)] = End;
    UpdateLeaf(Index);
}

void TRegionCoverIndex::Erase(int Index)
{
    if (Index == Count() - 1) {
        FEnds.pop_back();
        FStarts.pop_back();
        FStartMax.pop_back();
        FTree[size_t(FLeaves + Index)] = INT_MIN;
        for (int node = (FLeaves + Index) / 2; node >= 1; node /= 2)
            FTree[size_t(node)] = std::max(FTree[size_t(2 * node)], FTree[size_t(2 * node + 1)]);
        return;
    }
    // The erased start may have been the running maximum of the later regions: it is
    // made again from the erased place on, and so is the tree.
    FEnds.erase(FEnds.begin() + Index);
    FStarts.erase(FStarts.begin() + Index);
    FStartMax.pop_back();
    for (int i = Index; i < Count(); ++i)
        FStartMax[size_t(i)] = i == 0 ? FStarts[size_t(i)] : std::max(FStarts[size_t(i)], FStartMax[size_t(i - 1)]);
    // Later regions have moved down one leaf, so a single path cannot repair the tree; the leaf
    // count never shrinks here.
    Grow();
}

void TRegionCoverIndex::Clear()
{
    FEnds.clear();
    FStarts.clear();
    FStartMax.clear();
    FTree.clear();
    // Zero leaves keep AnyReachingPast from reading the top of an emptied tree.
    FLeaves = 0;
}

void TRegionCoverIndex::Grow()
{
    int leaves = std::max(FLeaves, 16);
    while (leaves < Count())
        leaves *= 2;
    FLeaves = leaves;
    FTree.assign(size_t(2 * leaves), INT_MIN);
    for (int i = 0; i < Count(); ++i)
        FTree[size_t(leaves + i)] = Reach(FEnds[size_t(i)]);
    for (int node = leaves - 1; node >= 1; --node)
        FTree[size_t(node)] = std::max(FTree[size_t(2 * node)], FTree[size_t(2 * node + 1)]);
}

void TRegionCoverIndex::UpdateLeaf(int Index)
{
    int node = FLeaves + Index;
    FTree[size_t(node)] = Reach(FEnds[size_t(Index)]);
    for (node /= 2; node >= 1; node /= 2)
        FTree[size_t(node)] = std::max(FTree[size_t(2 * node)], FTree[size_t(2 * node + 1)]);
}

int TRegionCoverIndex::LastAbove(int Node, int Lo, int Hi, int Cut, int Pos) const
{
    if (Lo >= Cut || FTree[size_t(Node)] <= Pos)
        return -1;
    if (Hi - Lo == 1)
        return Lo;
    const int mid = (Lo + Hi) / 2;
    // The right half goes first so that the highest index wins.
    const int right = LastAbove(2 * Node + 1, mid, Hi, Cut, Pos);
    return right >= 0 ? right : LastAbove(2 * Node, Lo, mid, Cut, Pos);
}

int TRegionCoverIndex::LastCovering(int Pos) const
{
    // Starts 5, 20, 12 have maxima 5, 20, 20: position 12 gives cut 1, leaving out the third
    // region although it starts there.
    const int cut = int(std::upper_bound(FStartMax.begin(), FStartMax.end(), Pos) - FStartMax.begin());
    if (cut == 0)
        return -1;
    return LastAbove(1, 0, FLeaves, cut, Pos);
}

int TRegionCoverIndex::LastStartingBetween(int After, int Before) const
{
    // No region at or before i starts past After once the running maximum stops there.
    for (int i = Count() - 1; i >= 0 && FStartMax[size_t(i)] > After; --i)
        if (FStarts[size_t(i)] > After && FStarts[size_t(i)] < Before)
            return i;
    return -1;
}
