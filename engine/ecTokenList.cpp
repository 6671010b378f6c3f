#include "engine/ecTokenList.h"

#include "platform/Exception.h"

namespace {

[[noreturn]] void ThrowIndex(int index)
{
    throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
}

}  // namespace

const TSyntToken& TTokenList::Items(int Index) const
{
    if (Index < 0 || Index >= Count())
        ThrowIndex(Index);
    return FList[size_t(Index)];
}

TSyntToken& TTokenList::Items(int Index)
{
    if (Index < 0 || Index >= Count())
        ThrowIndex(Index);
    return FList[size_t(Index)];
}

void TTokenList::Add(const TSyntToken& Token)
{
    if (!FList.empty() && Token.StartPos() < FList.back().EndPos())
        throw EListError(QStringLiteral("Token at %1 overlaps the previous token").arg(Token.StartPos()));
    FList.push_back(Token);
}

void TTokenList::Clear()
{
    FList.clear();
    FPrevIdx = 0;
}

int TTokenList::PriorAt(int APos) const
{
    const int count = Count();
    const int prev = FPrevIdx;
    // Painting and parsing ask for the same token or one of the next two far more often
    // than for anywhere else.
    if (prev >= 0 && prev < count - 1 && APos >= FList[size_t(prev)].StartPos()) {
        if (APos < FList[size_t(prev) + 1].StartPos())
            return prev;
        if (prev + 1 == count - 1 || APos < FList[size_t(prev) + 2].StartPos())
            return prev + 1;
    }
    int index = -1;
    ListBinarySearchBy(
        count,
        [&](int i) {
            const TSyntToken& t = FList[size_t(i)];
            if (APos < t.StartPos())
                return 1;
            if (APos >= t.EndPos())
                return -1;
            return 0;
        },
        index);
    FPrevIdx = index;
    return index;
}

int TTokenList::RangeAt(int APos) const
{
    const int index = PriorAt(APos);
    return index >= 0 && APos < FList[size_t(index)].EndPos() ? index : -1;
}

int TTokenList::NextAt(int APos) const
{
    int index = PriorAt(APos);
    if (index >= 0 && APos < FList[size_t(index)].EndPos())
        return index;
    ++index;
    return index < Count() ? index : -1;
}

int TTokenList::ClearFromPos(int APos, TTokenList* CopyTo)
{
    const int i = NextAt(APos);
    if (i == -1)
        return APos;
    const int result = std::min(APos, FList[size_t(i)].StartPos());
    if (CopyTo) {
        CopyTo->Clear();
        CopyTo->FList.assign(FList.begin() + i, FList.end());
    }
    FList.erase(FList.begin() + i, FList.end());
    if (FPrevIdx >= Count())
        FPrevIdx = 0;
    return result;
}
