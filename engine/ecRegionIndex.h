#pragma once
// Answers "which region is in force here" for the sub-lexer regions of a document in
// logarithmic time: painting asks it once per run of every shown line, and a large text
// holds thousands of regions.

#include <climits>
#include <vector>

// Regions in list order, each a start and an end (end excluded; -1 while open, which
// covers everything from the start on). The region in force at a position is the last one
// that covers it among those before the first region starting past the position.
class TRegionCoverIndex {
public:
    int Count() const { return int(FEnds.size()); }
    void Append(int Start, int End);
    void SetEnd(int Index, int End);
    void Erase(int Index);
    void Clear();

    // The index of the region in force at Pos; -1 when none covers it.
    int LastCovering(int Pos) const;
    // The last region before Cut that is open or ends past Pos; -1 when none. The parser
    // asks at every step which regions may still be in force: walking them all would make
    // a text of thousands of regions quadratic.
    // Mostly the last region before the cut is the one still open (the parser is inside
    // it): that answer comes without a call.
    int LastReachingPast(int Cut, int Pos) const
    {
        const int last = (Cut < Count() ? Cut : Count()) - 1;
        if (last >= 0 && Reach(FEnds[size_t(last)]) > Pos)
            return last;
        return last < 0 ? -1 : LastAbove(1, 0, FLeaves, last + 1, Pos);
    }
    // Whether any region is open or ends past Pos, as LastReachingPast(Count(), Pos) >= 0.
    // Once the parser has left the last region, none does: the tree's top says so at once.
    bool AnyReachingPast(int Pos) const { return FLeaves > 0 && FTree[1] > Pos; }
    // The last region whose start lies strictly between After and Before; -1 when none.
    int LastStartingBetween(int After, int Before) const;

private:
    static int Reach(int End) { return End == -1 ? INT_MAX : End; }
    void Grow();
    void UpdateLeaf(int Index);
    int LastAbove(int Node, int Lo, int Hi, int Cut, int Pos) const;

    std::vector<int> FStarts;
    std::vector<int> FEnds;
    // The largest start among a region and all before it: where the first region starting
    // past a position lies is a binary search in it, even when the starts themselves
    // are not quite ordered.
    std::vector<int> FStartMax;
    // A max-tree over the regions' reaches (open regions reach everywhere); leaves from
    // FLeaves on, unused leaves below every position.
    std::vector<int> FTree;
    int FLeaves = 0;
};
