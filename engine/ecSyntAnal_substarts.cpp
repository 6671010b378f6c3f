// The characters and pairs of characters sub-lexer starts can begin with.

#include "engine/ecSyntAnal_substarts.h"
#include "engine/ecSyntAnal_lexer.h"

void TSubLexerStarts::Build(const QList<TCollectionItem*>& Rules)
{
    Made(Rules);
    FBits.fill(0);
    FByFirst.fill(0);
    FBySecond.fill(0);
    // Read through the kept copy without detaching it: Fits compares it by its storage.
    const QList<TCollectionItem*>& rules = this->Rules();
    FHasPairs = rules.size() <= kMaxPairRules;
    for (qsizetype i = 0; i < rules.size(); ++i) {
        auto* rule = static_cast<TSubAnalyzerRule*>(rules.at(i));
        const quint64 bit = quint64(1) << (i % 64);
        for (char16_t c = 0; c < 256; ++c)
            if (rule->StartCanMatchAt(QStringView(&c, 1), 1)) {
                FBits[c >> 6] |= quint64(1) << (c & 63);
                if (FHasPairs)
                    FByFirst[c] |= bit;
            }
        if (!FHasPairs)
            continue;
        // An expression that tells nothing of its second character lets every one pass.
        std::array<quint64, 4> second;
        if (!rule->StartSecondLatin(second))
            second.fill(~quint64(0));
        for (int c = 0; c < 256; ++c)
            if ((second[size_t(c >> 6)] >> (c & 63)) & 1)
                FBySecond[size_t(c)] |= bit;
    }
}
