#pragma once
// Per character below U+0100, the token rules that may start a token there, in the order
// of the rule list. Most rules of a lexer cannot start with a given character; asking
// them one by one at every position cost more than the rule that matched.

#include <QList>
#include <span>
#include <vector>

class TCollectionItem;

class TTokenRuleCandidates {
public:
    // The lists were made from this very list of token rules (a copy sharing its
    // storage: any change of the list, even inside an update, leaves it elsewhere) and
    // nothing that decides a match was reported changed since.
    bool Fits(const QList<TCollectionItem*>& Rules) const
    {
        return FReady && Rules.constData() == FRules.constData();
    }
    // A rule is in the list of every character its expression can start with, and in
    // every list when it has a match event (which may make a token where the expression
    // cannot).
    void Build(const QList<TCollectionItem*>& Rules);
    // The rules, an expression or an event changed.
    void Drop()
    {
        FReady = false;
        FRules = {};
        ++FSerial;
    }
    // Changes with every Build and Drop: a walk over a list returned by Of stops when it
    // moved.
    unsigned Serial() const { return FSerial; }
    // Indexes into the rule list, ascending; C below U+0100.
    std::span<const int> Of(char16_t C) const
    {
        return {FIndexes.data() + FStart[C], size_t(FStart[C + 1] - FStart[C])};
    }

private:
    QList<TCollectionItem*> FRules;
    std::vector<int> FIndexes;  // the lists one after another
    std::vector<int> FStart;  // list of C: FIndexes[FStart[C], FStart[C + 1])
    unsigned FSerial = 0;
    bool FReady = false;
};
