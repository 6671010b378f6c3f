// The characters sub-lexer starts can begin with.

#include "engine/ecSyntAnal_substarts.h"
#include "engine/ecSyntAnal_lexer.h"

void TSubLexerStarts::Build(const QList<TCollectionItem*>& Rules)
{
    FRules = Rules;
    FBits.fill(0);
    // Read without detaching the copy, which Fits compares by its storage.
    for (qsizetype i = 0; i < FRules.size(); ++i) {
        auto* rule = static_cast<TSubAnalyzerRule*>(FRules.at(i));
        for (char16_t c = 0; c < 256; ++c)
            if (rule->StartCanMatchAt(QStringView(&c, 1), 1))
                FBits[c >> 6] |= quint64(1) << (c & 63);
    }
    FReady = true;
}
