#pragma once
// Per character below U+0100, the token rules that may start a token there, in the order
// of the rule list. Most rules of a lexer cannot start with a given character; asking
// them one by one at every position cost more than the rule that matched. Per parser
// state, the same lists narrowed to the rules the state enables: most rules of a mark-up
// lexer are for inside a tag or outside one, and testing that at every position cost as
// much as the expressions that were asked.

#include <QList>
#include <array>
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
        DropStates();
    }
    // A rule's enabling changed (Enabled, AlwaysEnabled, the state masks, its parent
    // block, StrictParent, NotParent): the narrowed lists go, the others stay.
    void DropStates()
    {
        FStates.clear();
        FLast = nullptr;
        ++FSerial;
    }
    // Changes with every Build and drop, and whenever narrowed lists are made or thrown
    // away: a walk over a list returned by Of or Narrowed stops when it moved.
    unsigned Serial() const { return FSerial; }
    // Indexes into the rule list, ascending; C below U+0100.
    std::span<const int> Of(char16_t C) const
    {
        return {FIndexes.data() + FStart[C], size_t(FStart[C + 1] - FStart[C])};
    }

    // An entry of a narrowed list: the rule's index, and whether the client must still
    // be asked about it (a rule that names a parent block, or is strict or NotParent,
    // whose enabling depends on the open blocks).
    static int RuleOf(int Entry) { return Entry >> 1; }
    static bool AskClient(int Entry) { return (Entry & 1) != 0; }
    // The lists of Of without the rules that TRuleCollectionItem::EnabledInState turns
    // down in State (OnlyGlobal as the token step gets it), for a client whose enabling
    // is that test (TLexerClient::EnablingState). Needs Fits; made on first use per
    // state, a handful of states kept.
    std::span<const int> Narrowed(int State, bool OnlyGlobal, char16_t C)
    {
        const TStateLists* lists = FLast && FLast->State == State && FLast->OnlyGlobal == OnlyGlobal
                                       ? FLast
                                       : &ListsOf(State, OnlyGlobal);
        return {lists->Entries.data() + lists->Start[C], size_t(lists->Start[C + 1] - lists->Start[C])};
    }

private:
    struct TStateLists {
        int State;
        bool OnlyGlobal;
        std::vector<int> Entries;  // the lists one after another
        std::array<int, 257> Start;  // list of C: Entries[Start[C], Start[C + 1])
    };
    const TStateLists& ListsOf(int State, bool OnlyGlobal);

    QList<TCollectionItem*> FRules;
    std::vector<int> FIndexes;  // the lists one after another
    std::vector<int> FStart;  // list of C: FIndexes[FStart[C], FStart[C + 1])
    // Moved with their vector, which keeps the lists' storage.
    std::vector<TStateLists> FStates;
    const TStateLists* FLast = nullptr;  // the one asked last
    unsigned FSerial = 0;
    bool FReady = false;
};
