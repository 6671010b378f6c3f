#pragma once
// The tokens of one analysis, held by value: a large document has millions of them, and
// a heap object per token would cost more than the token itself. The look-ups are those
// of TRangeList (the tokens never overlap and are kept in text order), with the same
// search cache for painting from left to right.
//
// The tokens lie in fixed-size chunks rather than in one array. One array of a few
// million tokens is copied whole each time it grows (tens of megabytes of fresh memory
// on the user-interface thread, between two idle slices), and an edit near the start of
// the text would copy every later token into the saved list; chunks grow one at a time,
// and the tokens after an edit change lists by handing over whole chunks.

#include "engine/ecSyntAnal_rules.h"

#include <algorithm>
#include <memory>
#include <vector>

class TTokenList {
public:
    TTokenList() = default;
    TTokenList(const TTokenList&) = delete;
    TTokenList& operator=(const TTokenList&) = delete;

    int Count() const { return FCount; }
    bool IsEmpty() const { return FCount == 0; }
    // EListError outside the list. Read for every block rule asked after every token:
    // the test stays here, the error goes out of line.
    const TSyntToken& Items(int Index) const
    {
        if (Index < 0 || Index >= FCount) [[unlikely]]
            ThrowIndex(Index);
        return At(Index);
    }
    // Counts as a change (Changes): the token is handed out to be changed.
    TSyntToken& Items(int Index)
    {
        if (Index < 0 || Index >= FCount) [[unlikely]]
            ThrowIndex(Index);
        ++FChanges;
        return At(Index);
    }
    // Names the rule that classified the token. Not counted as a change: the block steps
    // read the tokens' types, places and texts, never their rules, and a tag-detecting
    // rule accepted after most tag names would otherwise send them to read it all again.
    void SetRule(int Index, TRuleCollectionItem* Rule)
    {
        if (Index < 0 || Index >= FCount) [[unlikely]]
            ThrowIndex(Index);
        At(Index).SetRule(Rule);
    }
    // Moves whenever a token is added, removed or handed out to be changed. The block
    // steps read the newest tokens once per token and again only after a rule that
    // changed them: most rules that accept open or close a range and leave the tokens
    // as they were.
    quint64 Changes() const { return FChanges; }
    const TSyntToken& operator[](int Index) const { return At(Index); }
    const TSyntToken& Last() const { return At(FCount - 1); }
    // The token at Index (inside the list) and how many tokens before it lie in the same
    // chunk: those are read back from it without a look-up each.
    const TSyntToken* RunBack(int Index, int& Before) const
    {
        const size_t p = size_t(Index) + size_t(FFront);
        Before = std::min(int(p & kChunkMask), Index);
        return &FChunks[p >> kChunkShift][p & kChunkMask];
    }

    // A run of tokens walked back over by a block rule's skip: from From down to Start + 1
    // every token's type is in Types (types 0 to 31), Passed holds those types, and token
    // Start (-1: none, the walk reached the text start) is one the set leaves out. At the
    // end of a tag several block rules walk back over its attributes from the same token
    // with the same set, each for its own question: the first that walks the whole run
    // keeps it, the next ones read it, until the list changes.
    struct TTypeRun {
        quint64 Changes = ~quint64(0);
        quint32 Types = 0;
        quint32 Passed = 0;
        int From = 0;
        int Start = 0;
    };
    const TTypeRun* KnownTypeRun(int From, quint32 Types) const
    {
        const TTypeRun& run = FTypeRun;
        return run.Changes == FChanges && run.From == From && run.Types == Types ? &run : nullptr;
    }
    void KeepTypeRun(int From, quint32 Types, int Start, quint32 Passed) const
    {
        FTypeRun = {FChanges, Types, Passed, From, Start};
    }

    // Appends; a token must not start before the end of the last one. Once a token in
    // a pass: the error and a new chunk go out of line.
    void Add(const TSyntToken& Token)
    {
        if (FCount > 0 && Token.StartPos() < Last().EndPos()) [[unlikely]]
            ThrowOverlap(Token.StartPos());
        const size_t p = size_t(FCount) + size_t(FFront);
        if (p == FChunks.size() << kChunkShift) [[unlikely]]
            AddChunk();
        FChunks[p >> kChunkShift][p & kChunkMask] = Token;
        ++FCount;
        ++FChanges;
    }
    void Clear();
    void Reserve(int Count);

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
    static constexpr int kChunkShift = 12;
    static constexpr int kChunkSize = 1 << kChunkShift;
    static constexpr int kChunkMask = kChunkSize - 1;
    using TChunk = std::unique_ptr<TSyntToken[]>;

    [[noreturn]] static void ThrowIndex(int Index);
    [[noreturn]] static void ThrowOverlap(int StartPos);
    void AddChunk();

    const TSyntToken& At(int Index) const
    {
        const size_t p = size_t(Index) + size_t(FFront);
        return FChunks[p >> kChunkShift][p & kChunkMask];
    }
    TSyntToken& At(int Index)
    {
        const size_t p = size_t(Index) + size_t(FFront);
        return FChunks[p >> kChunkShift][p & kChunkMask];
    }

    std::vector<TChunk> FChunks;
    // Slots of the first chunk before the first token: a list that took over the tail of
    // another starts where that tail started inside its chunk.
    int FFront = 0;
    int FCount = 0;
    mutable int FPrevIdx = 0;
    quint64 FChanges = 0;
    // The run KeepTypeRun was given and the change count it holds for.
    mutable TTypeRun FTypeRun;
};
