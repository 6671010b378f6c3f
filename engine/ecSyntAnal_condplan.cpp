/*
 * Matches a rule's conditions against tokens, walking backwards from token N - 1 - RefOffset. The
 * constructor copies each condition into a step; Check chooses how tokens are read and hands over
 * to CheckOn, which gives each step one token, except that a skip paired with the step after it
 * goes to SkipBack and may pass over none or many. TConditionPlanToken::Passes answers for a
 * single token, by type first and by text after. The steps keep pointers to the conditions, so
 * these must stay alive while the plan is used.
 */
#include "engine/ecSyntAnal_condplan.h"
#include "engine/ecSyntAnal_skipwalk.h"

#include "engine/ecTokenList.h"

TConditionPlan::TConditionPlan(const TConditionCollection& Conditions)
{
    const int count = Conditions.Count();
    FSteps.resize(size_t(count));
    for (int i = 0; i < count; ++i) {
        TSingleTagCondition* cond = Conditions.Items(i);
        TStep& step = FSteps[size_t(i)];
        step.Cond = cond;
        step.Type = cond->CondType();
        step.AnyType = cond->IsTokenSetEmpty();
        step.NarrowTypes = cond->TokenTypeWordCount() == 1;
        step.Types = cond->TokenTypes();
        // Tested ahead of the mask types, so a mask without tags is answered by its type alone and
        // never reaches CheckMasks.
        if (cond->FTagList->Strings().isEmpty()) {
            step.Text = TStep::NoTags;
        } else if (step.Type == tcMask || step.Type == tcStrictMask) {
            step.Text = TStep::ByCondition;
        } else {
            if (!cond->FTagFirstReady)
                cond->MakeTagTables();
            // A list whose tags are compared by code points has no table.
            step.Text = cond->FTagsHashable && !cond->FTagSet.IsEmpty() ? TStep::Tables : TStep::ByCondition;
            step.SingleUnit = cond->FTagsSingleUnit;
            step.MinLength = cond->FTagSet.MinLength();
            step.MaxLength = cond->FTagSet.MaxLength();
            step.First = cond->FTagFirst;
        }
    }
    // A second pass, since pairing reads the type of the step after. Of two skips in a row only
    // the later can pair; the earlier, like a skip at the end, takes exactly one token in CheckOn.
    for (int i = 0; i + 1 < count; ++i) {
        TStep& step = FSteps[size_t(i)];
        const TStep& next = FSteps[size_t(i + 1)];
        step.PairsWithNext = step.Type == tcSkip && next.Type != tcSkip;
        step.FastPair = step.PairsWithNext && step.NarrowTypes && next.NarrowTypes && !step.AnyType && !next.AnyType;
    }
}

namespace {

using TStep = TConditionPlan::TStep;

Q_ALWAYS_INLINE bool HasType(const TStep& step, int type)
{
    // The cast turns a negative type into a large number, so one comparison keeps the shift within
    // 0 to 31.
    if (step.NarrowTypes)
        return unsigned(type) < 32 && ((step.Types >> type) & 1u);
    return step.Cond->HasTokenType(type);
}

// What a condition answers from the token's type alone: a skip with types never looks
// further, any other condition with types fails (or, for "not equal", passes) on a type
// it leaves out. False when the text has to be asked.
Q_ALWAYS_INLINE bool DecidedByType(const TStep& step, int tokenType, bool& answer)
{
    if (step.AnyType)
        return false;
    const bool has = HasType(step, tokenType);
    if (step.Type == tcSkip) {
        answer = has;
        return true;
    }
    if (has)
        return false;
    answer = step.Type == tcNotEqual;
    return true;
}

}  // namespace

// The condition's answer for one token, as TSingleTagCondition::CheckToken gives it.
struct TConditionPlanToken {
    static Q_ALWAYS_INLINE bool HasTag(const TStep& step, QStringView text)
    {
        if (text.isEmpty())
            return false;
        const char16_t c = text[0].unicode();
        // One bit for each character below 256: 'a' (97) is bit 33 of word 1. Higher characters
        // have no bit and go on to the length test and the look-up.
        if (c < 256 && !((step.First[c >> 6] >> (c & 63)) & 1))
            return false;
        if (text.size() < step.MinLength || text.size() > step.MaxLength)
            return false;
        // The length test has left only texts of one unit here, and the table has already found
        // that unit.
        if (step.SingleUnit && c < 256)
            return true;
        return step.Cond->HasFoldedTag(text);
    }

    static Q_ALWAYS_INLINE bool Passes(const TStep& step, QStringView source, const TSyntToken& token)
    {
        bool result = false;
        if (!step.AnyType) {
            result = HasType(step, token.TokenType());
            if (step.Type == tcSkip)
                return result;
            if (!result)
                return step.Type == tcNotEqual;
        }
        switch (step.Text) {
        case TStep::NoTags: return step.Type != tcNotEqual;
        case TStep::Tables: {
            const bool has = HasTag(step, token.TextIn(source));
            return step.Type == tcNotEqual ? !has : has;
        }
        case TStep::ByCondition: break;
        }
        if (step.Type == tcMask || step.Type == tcStrictMask)
            return step.Cond->CheckMasks(token.TextIn(source), result);
        return step.Cond->CheckToken(source, token);
    }
};

template <typename TTokens>
Q_ALWAYS_INLINE bool TConditionPlan::SkipBack(QStringView source, const TTokens& tokens, const TTokenList* list,
                                              const TStep& skip, const TStep& next, int& t, int& s) const
{
    using T = TConditionPlanToken;
    if (skip.FastPair) {
        return SkipBackByTypes(tokens, list, skip.Types, next.Types, next.Type == tcNotEqual,
                               [&](const TSyntToken& token) { return T::Passes(next, source, token); }, t, s);
    }
    // The next condition is asked before the skip, so the walk stops at the nearest token it
    // takes, even one the skip would take too. t and s move together, which keeps the caller's
    // index formula true.
    for (; t >= 0; --t, ++s) {
        const TSyntToken& token = tokens(t);
        const int type = token.TokenType();
        bool answer = false;
        if (!DecidedByType(next, type, answer))
            answer = T::Passes(next, source, token);
        if (answer)
            return true;
        if (!DecidedByType(skip, type, answer))
            answer = T::Passes(skip, source, token);
        if (!answer)
            return false;
    }
    // Running out of tokens also gives true, with t below 0; CheckOn tells this from a match by
    // testing t.
    return true;
}

template <typename TTokens>
Q_ALWAYS_INLINE bool TConditionPlan::CheckOn(QStringView source, const TTokens& tokens, const TTokenList* list,
                                             int tokenCount, int n, int a, int& refIdx, int from) const
{
    const int count = int(FSteps.size());
    int k = 0;  // skip conditions used
    int s = 0;  // tokens skipped
    for (int i = from; i < count; ++i) {
        // Each step goes one token further back; k gives back the place a paired skip holds in i,
        // and s adds the tokens passed over. With n 10, a 0 and a skip at step 0 passing tokens 9
        // and 8, its partner matches 7; then i is 2, k 1, s 2 and t is 6.
        int t = n - 1 - a - i + k - s;
        const TStep& step = FSteps[size_t(i)];
        if (step.PairsWithNext) {
            const TStep& next = FSteps[size_t(i + 1)];
            if (!SkipBack(source, tokens, list, step, next, t, s) || t < 0)
                return false;
            // The walk ended on a token the next condition takes (t < n, as a is not
            // negative): asking it again would answer the same.
            ++i;
            ++k;
            if (t >= tokenCount && next.Type != tcNotEqual)
                return false;
            continue;
        }
        // A token index past the newest token (a negative reference offset is larger
        // than the tokens there are) is no token at all.
        if (t < 0 || t >= n || t >= tokenCount) {
            if (step.Type != tcNotEqual)
                return false;
            continue;
        }
        if (!TConditionPlanToken::Passes(step, source, tokens(t)))
            return false;
    }
    // The index the last step stood on: with three steps in that example, 10 + 1 - 3 - 0 - 2 = 6.
    refIdx = n + k - count - a - s;
    // A plan without steps matches nothing.
    return count > 0;
}

bool TConditionPlan::Check(QStringView Source, TLexerClient* Tags, int N, int RefOffset, int& RefIdx, int From) const
{
    if (const TTokenList* list = Tags->DirectTokens())
        return CheckOn(
            Source, [list](int t) -> const TSyntToken& { return list->Items(t); }, list, list->Count(), N, RefOffset,
            RefIdx, From);
    return CheckOn(
        Source, [Tags](int t) -> const TSyntToken& { return Tags->Tags(t); }, nullptr, Tags->TagCount(), N,
        RefOffset, RefIdx, From);
}
