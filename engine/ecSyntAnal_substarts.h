#pragma once
// Per character below U+0100, whether the start expression of any of a lexer's sub-lexer
// rules can begin with it. Every step asks every rule for a start at its position, and
// in a mark-up text most characters begin none (only `<` does in HTML).

#include <QList>
#include <array>

class TCollectionItem;

class TSubLexerStarts {
public:
    // Made from this very list of sub-lexer rules (a copy sharing its storage: any change
    // of the list, even inside an update, leaves it elsewhere), and no start expression
    // was set since.
    bool Fits(const QList<TCollectionItem*>& Rules) const
    {
        return FReady && Rules.constData() == FRules.constData();
    }
    void Build(const QList<TCollectionItem*>& Rules);
    // A start expression changed.
    void Drop()
    {
        FReady = false;
        FRules = {};
    }
    // C below U+0100.
    bool MayBeginWith(char16_t C) const { return (FBits[C >> 6] >> (C & 63)) & 1; }

private:
    QList<TCollectionItem*> FRules;
    std::array<quint64, 4> FBits{};
    bool FReady = false;
};
