#pragma once
// A block rule's conditions made once into a flat list of steps: the type set of each as
// bits, its tags as the tables of first characters and lengths (with the condition's own
// look-up behind them), and which skips pair with the condition after them. The element
// rules of mark-up are asked at the end of every tag, several of them one after the
// other; reading each condition's settings through its object at every token cost more
// than the answers. A plan answers exactly as the conditions asked one by one
// (TTagBlockCondition::CheckEachCondition); it is made again after any change of them.

#include "engine/ecSyntAnal_rules.h"

#include <array>
#include <vector>

class TTokenList;

class TConditionPlan {
public:
    // The rule's conditions as they are now.
    explicit TConditionPlan(const TConditionCollection& Conditions);

    // As TTagBlockCondition::CheckEachCondition on the first N tokens with the rule's
    // reference offset RefOffset; the conditions before `From` are known to hold on their
    // tokens (none of them may be a skip).
    bool Check(QStringView Source, TLexerClient* Tags, int N, int RefOffset, int& RefIdx, int From = 0) const;

    int Count() const { return int(FSteps.size()); }

    struct TStep {
        TSingleTagCondition* Cond = nullptr;
        TTagConditionType Type = tcEqual;
        // No type set: every type goes on to the text test.
        bool AnyType = true;
        // The set lies in its first word (types 0 to 31): tested by the bits below.
        bool NarrowTypes = true;
        quint32 Types = 0;
        // How the text is told: no tags (by the type alone), by the tables below with the
        // condition's look-up for the rest, or by the condition itself (masks, tags
        // compared by code points).
        enum TText : quint8 { NoTags, Tables, ByCondition };
        TText Text = NoTags;
        // Every tag is one unit long: the first characters answer alone below U+0100.
        bool SingleUnit = false;
        int MinLength = 0;
        int MaxLength = 0;
        std::array<quint64, 4> First{};
        // A skip followed by a condition that is no skip: the two walk back together.
        bool PairsWithNext = false;
        // Both of such a pair test types 0 to 31 only, and neither set is empty.
        bool FastPair = false;
    };

private:
    template <typename TTokens>
    bool CheckOn(QStringView source, const TTokens& tokens, const TTokenList* list, int tokenCount, int n, int a,
                 int& refIdx, int from) const;
    template <typename TTokens>
    bool SkipBack(QStringView source, const TTokens& tokens, const TTokenList* list, const TStep& skip,
                  const TStep& next, int& t, int& s) const;

    std::vector<TStep> FSteps;
};
