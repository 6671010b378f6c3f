#pragma once
// The walk back of a skip condition followed by another, when both name only token types
// 0 to 31: the conditions asked one by one and the rules' compiled plans walk alike, so
// they share this one.

#include "engine/ecTokenList.h"

#include <QtGlobal>

// From token t back over the tokens of the skip's types until one the next condition takes
// (`passes`: its test of a token of one of its types); false when a token neither takes ends
// the walk. `s` counts the tokens passed. `list`: the list `tokens` reads, when it reads one
// as it is; the element rules at the end of a tag walk back over its attributes from the
// same token with the same skip, one after the other: the first that walks the whole run
// keeps where it ended, and a rule whose next condition takes none of the types in it goes
// straight to that end.
template <typename TTokens, typename TPasses>
Q_ALWAYS_INLINE bool SkipBackByTypes(const TTokens& tokens, const TTokenList* list, quint32 skipTypes,
                                     quint32 nextTypes, bool nextNotEqual, const TPasses& passes, int& t, int& s)
{
    const auto bitOf = [](const TSyntToken& token) {
        const unsigned type = unsigned(token.TokenType());
        return type < 32 ? quint32(1) << type : 0;
    };
    if (list && !nextNotEqual && t >= 0 && t < list->Count()) {
        const TTokenList::TTypeRun* run = list->KnownTypeRun(t, skipTypes);
        if (run && !(run->Passed & nextTypes)) {
            s += t - run->Start;
            t = run->Start;
            if (t < 0)
                return true;
            const TSyntToken& token = (*list)[t];
            return (nextTypes & bitOf(token)) && passes(token);
        }
        const int from = t;
        quint32 passed = 0;
        for (; t >= 0; --t, ++s) {
            const TSyntToken& token = (*list)[t];
            const quint32 bit = bitOf(token);
            const bool ends = !(skipTypes & bit);
            if ((nextTypes & bit) && passes(token)) {
                if (ends)
                    list->KeepTypeRun(from, skipTypes, t, passed);
                return true;
            }
            if (ends) {
                list->KeepTypeRun(from, skipTypes, t, passed);
                return false;
            }
            passed |= bit;
        }
        list->KeepTypeRun(from, skipTypes, -1, passed);
        return true;
    }
    for (; t >= 0; --t, ++s) {
        const TSyntToken& token = tokens(t);
        const quint32 bit = bitOf(token);
        if ((nextTypes & bit) ? passes(token) : nextNotEqual)
            return true;
        if (!(skipTypes & bit))
            return false;
    }
    return true;
}
