// The characters sub-lexer starts can begin with.

#include "engine/ecSyntAnal_substarts.h"
#include "engine/ecSyntAnal_lexer.h"

void TSubLexerStarts::Build(const QList<TCollectionItem*>& Rules)
{
    Made(Rules);
    FBits.fill(0);
    // Read through the kept copy without detaching it: Fits compares it by its storage.
    const QList<TCollectionItem*>& rules = this->Rules();
    for (qsizetype i = 0; i < rules.size(); ++i) {
        auto* rule = static_cast<TSubAnalyzerRule*>(rules.at(i));
        for (char16_t c = 0; c < 256; ++c)
            if (rule->StartCanMatchAt(QStringView(&c, 1), 1))
                FBits[c >> 6] |= quint64(1) << (c & 63);
    }
}
