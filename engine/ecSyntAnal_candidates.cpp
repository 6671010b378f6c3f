// The per-character lists of token rules, and the same per parser state.

#include "engine/ecSyntAnal_candidates.h"
#include "engine/ecSyntAnal_rules.h"

namespace {

// Parser states seen at once are few (inside or outside a tag, a comment, a string); a
// lexer that counts in its state words would make a list per value, so the lists start
// again beyond this many.
constexpr size_t kMaxStates = 16;

}  // namespace

void TTokenRuleCandidates::Build(const QList<TCollectionItem*>& Rules)
{
    FRules = Rules;
    FIndexes.clear();
    FStart.assign(257, 0);
    FStates.clear();
    FLast = nullptr;
    const qsizetype n = Rules.size();
    // Per rule once: whether it goes everywhere.
    std::vector<bool> everywhere(size_t(n), false);
    for (qsizetype i = 0; i < n; ++i)
        everywhere[size_t(i)] = bool(static_cast<TTokenRule*>(Rules[i])->OnMatchToken);
    for (char16_t c = 0; c < 256; ++c) {
        FStart[c] = int(FIndexes.size());
        for (qsizetype i = 0; i < n; ++i)
            if (everywhere[size_t(i)] || static_cast<TTokenRule*>(Rules[i])->RegExpr()->CanStartWith(QChar(c)))
                FIndexes.push_back(int(i));
    }
    FStart[256] = int(FIndexes.size());
    FReady = true;
    ++FSerial;
}

const TTokenRuleCandidates::TStateLists& TTokenRuleCandidates::ListsOf(int State, bool OnlyGlobal)
{
    for (size_t i = 0; i < FStates.size(); ++i)
        if (FStates[i].State == State && FStates[i].OnlyGlobal == OnlyGlobal) {
            FLast = &FStates[i];
            return FStates[i];
        }
    if (FStates.size() >= kMaxStates)
        FStates.clear();
    // Per rule once: left out, kept, or kept with the client's own test still to ask.
    const qsizetype n = FRules.size();
    std::vector<int> entry(size_t(n), -1);
    for (qsizetype i = 0; i < n; ++i) {
        // Read without detaching the copy, which Fits compares by its storage.
        const auto* rule = static_cast<const TTokenRule*>(FRules.at(i));
        if (!rule->EnabledInState(State, OnlyGlobal))
            continue;
        const bool dependsOnBlocks = rule->Block() || rule->StrictParent() || rule->NotParent();
        entry[size_t(i)] = int(i) * 2 + (dependsOnBlocks ? 1 : 0);
    }
    TStateLists lists{State, OnlyGlobal, {}, {}};
    for (char16_t c = 0; c < 256; ++c) {
        lists.Start[c] = int(lists.Entries.size());
        for (int k = FStart[c]; k < FStart[c + 1]; ++k)
            if (const int e = entry[size_t(FIndexes[size_t(k)])]; e >= 0)
                lists.Entries.push_back(e);
    }
    lists.Start[256] = int(lists.Entries.size());
    FStates.push_back(std::move(lists));
    FLast = &FStates.back();
    // A walk over lists of another state, from a step inside an event, may not go on.
    ++FSerial;
    return FStates.back();
}
