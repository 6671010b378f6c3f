#pragma once
// Per character below U+0100, whether the start expression of any of a lexer's sub-lexer
// rules can begin with it, and which rules' starts can begin with a pair of characters.
// Every step asks every rule for a start at its position: in a mark-up text most
// characters begin none (only `<` does in HTML), and most `<` begin none either (the
// starts are `<?`, `<style` and `<script`).

#include "engine/ecSyntAnal_candidates.h"

#include <QList>
#include <array>

class TCollectionItem;

// Fits: made from this very list of sub-lexer rules and no start expression was set
// since (Drop).
class TSubLexerStarts : public TRuleCandidatesSource {
public:
    // Rules past this many are not told apart by the pairs (HasPairs).
    static constexpr int kMaxPairRules = 64;

    void Build(const QList<TCollectionItem*>& Rules);
    // C below U+0100.
    bool MayBeginWith(char16_t C) const { return (FBits[C >> 6] >> (C & 63)) & 1; }
    // Whether RulesAt answers for every rule of the list.
    bool HasPairs() const { return FHasPairs; }
    // The rules (bit i: the list's rule i) whose start may begin with C (below U+0100)
    // followed by Next (any value; what lies past U+00FF, or 0xFFFF for the text's end,
    // rules nothing out).
    quint64 RulesAt(char16_t C, char16_t Next) const
    {
        return Next < 256 ? FByFirst[C] & FBySecond[Next] : FByFirst[C];
    }

private:
    std::array<quint64, 4> FBits{};
    std::array<quint64, 256> FByFirst{};
    std::array<quint64, 256> FBySecond{};
    bool FHasPairs = false;
};
