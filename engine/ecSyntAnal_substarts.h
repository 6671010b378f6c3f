#pragma once
// Per character below U+0100, whether the start expression of any of a lexer's sub-lexer
// rules can begin with it. Every step asks every rule for a start at its position, and
// in a mark-up text most characters begin none (only `<` does in HTML).

#include "engine/ecSyntAnal_candidates.h"

#include <QList>
#include <array>

class TCollectionItem;

// Fits: made from this very list of sub-lexer rules and no start expression was set
// since (Drop).
class TSubLexerStarts : public TRuleCandidatesSource {
public:
    void Build(const QList<TCollectionItem*>& Rules);
    // C below U+0100.
    bool MayBeginWith(char16_t C) const { return (FBits[C >> 6] >> (C & 63)) & 1; }

private:
    std::array<quint64, 4> FBits{};
};
