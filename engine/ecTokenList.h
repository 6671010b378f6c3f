#pragma once
// The tokens of one analysis, held by value in one array: a large document has millions
// of them, and a heap object per token would cost more than the token itself. The
// look-ups are those of TRangeList (the tokens never overlap and are kept in text order),
// with the same search cache for painting from left to right.

#include "engine/ecSyntAnal_rules.h"

#include <vector>

class TTokenList {
public:
    int Count() const { return int(FList.size()); }
    bool IsEmpty() const { return FList.empty(); }
    // EListError outside the list.
    const TSyntToken& Items(int Index) const;
    TSyntToken& Items(int Index);
    const TSyntToken& operator[](int Index) const { return FList[size_t(Index)]; }
    const TSyntToken& Last() const { return FList.back(); }

    // Appends; a token must not start before the end of the last one.
    void Add(const TSyntToken& Token);
    void Clear();
    void Reserve(int Count) { FList.reserve(size_t(Count)); }

    // The last token starting at or before `APos`, -1 when none.
    int PriorAt(int APos) const;
    // The token with StartPos <= APos < EndPos, -1 when none.
    int RangeAt(int APos) const;
    // The token containing `APos`, else the first one starting after it, else -1.
    int NextAt(int APos) const;
    // Removes the token containing `APos` (or the first after it) and all later ones;
    // `CopyTo` (cleared first) receives them, else they are dropped. Returns `APos`, or
    // the start of the removed token that contained it.
    int ClearFromPos(int APos, TTokenList* CopyTo = nullptr);

private:
    std::vector<TSyntToken> FList;
    mutable int FPrevIdx = 0;
};
