// The per-character lists of token rules.

#include "engine/ecSyntAnal_candidates.h"
#include "engine/ecSyntAnal_rules.h"

void TTokenRuleCandidates::Build(const QList<TCollectionItem*>& Rules)
{
    FRules = Rules;
    FIndexes.clear();
    FStart.assign(257, 0);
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
