#include "engine/ecTokenList.h"

#include "platform/Exception.h"

#include <algorithm>

void TTokenList::ThrowIndex(int Index)
{
    throw EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
}

void TTokenList::ThrowOverlap(int StartPos)
{
    throw EListError(QStringLiteral("Token at %1 overlaps the previous token").arg(StartPos));
}

void TTokenList::AddChunk() { FChunks.push_back(std::make_unique<TSyntToken[]>(kChunkSize)); }

void TTokenList::Clear()
{
    FChunks.clear();
    FFront = 0;
    FCount = 0;
    FPrevIdx = 0;
    ++FChanges;
}

void TTokenList::Reserve(int Count)
{
    FChunks.reserve((size_t(std::max(Count, 0)) + size_t(FFront) + kChunkMask) >> kChunkShift);
}

int TTokenList::PriorAt(int APos) const
{
    const int count = FCount;
    const int prev = FPrevIdx;
    // Painting and parsing ask for the same token or one of the next two far more often
    // than for anywhere else. A walk from token to token moves the remembered one along
    // with it, and a walk past the last token (the text after an edit, painted from the
    // tokens before it until the parse catches up) is answered without a search too.
    if (prev >= 0 && prev < count && APos >= At(prev).StartPos()) {
        if (prev == count - 1 || APos < At(prev + 1).StartPos())
            return prev;
        if (prev + 1 == count - 1 || APos < At(prev + 2).StartPos()) {
            FPrevIdx = prev + 1;
            return prev + 1;
        }
    }
    int index = -1;
    ListBinarySearchBy(
        count,
        [&](int i) {
            const TSyntToken& t = At(i);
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
    return index >= 0 && APos < At(index).EndPos() ? index : -1;
}

int TTokenList::NextAt(int APos) const
{
    int index = PriorAt(APos);
    if (index >= 0 && APos < At(index).EndPos())
        return index;
    ++index;
    return index < FCount ? index : -1;
}

int TTokenList::ClearFromPos(int APos, TTokenList* CopyTo)
{
    const int i = NextAt(APos);
    if (i == -1)
        return APos;
    const int result = std::min(APos, At(i).StartPos());
    ++FChanges;
    const size_t p = size_t(i) + size_t(FFront);
    const size_t chunk = p >> kChunkShift;
    const int inChunk = int(p & kChunkMask);
    if (CopyTo) {
        // The chunks from the one holding token i on change hands; only the tokens before
        // i in that chunk are copied, into a chunk this list keeps.
        CopyTo->Clear();
        TChunk head;
        if (inChunk > 0) {
            head = std::make_unique<TSyntToken[]>(kChunkSize);
            std::copy_n(FChunks[chunk].get(), inChunk, head.get());
        }
        CopyTo->FChunks.reserve(FChunks.size() - chunk);
        std::move(FChunks.begin() + ptrdiff_t(chunk), FChunks.end(), std::back_inserter(CopyTo->FChunks));
        CopyTo->FFront = inChunk;
        CopyTo->FCount = FCount - i;
        FChunks.resize(chunk);
        if (head)
            FChunks.push_back(std::move(head));
    } else {
        FChunks.resize(inChunk > 0 ? chunk + 1 : chunk);
    }
    FCount = i;
    if (FCount == 0) {
        FChunks.clear();
        FFront = 0;
    }
    if (FPrevIdx >= FCount)
        FPrevIdx = 0;
    return result;
}
