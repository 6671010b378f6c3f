#pragma once
// Tables of the rules a step may have to ask, made once from the rule list: most rules
// of a lexer are turned down by what a step sees first (the character at the position,
// the parser state, the types of the newest tokens), and asking them one by one cost
// more than the rule that matched.

#include "engine/ecTagTexts.h"

#include <QList>
#include <QStringList>
#include <QStringView>
#include <QtGlobal>
#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

class TCollectionItem;
class TSingleTagCondition;

// What a table was made from: a copy of the rule list sharing its storage (any change of
// the list, even inside an update, leaves it elsewhere), and whether anything that
// decides an entry was reported changed since.
class TRuleCandidatesSource {
public:
    // The table was made from this very list and nothing was reported changed since.
    bool Fits(const QList<TCollectionItem*>& Rules) const
    {
        return FReady && Rules.constData() == FRules.constData();
    }
    // The rules, or something an entry was worked out from, changed.
    void Drop()
    {
        FReady = false;
        FRules = {};
        ++FSerial;
    }
    // Changes with every Build and Drop (and whatever else a table reports as Moved): a
    // walk over the table stops when it moved.
    unsigned Serial() const { return FSerial; }

protected:
    void Made(const QList<TCollectionItem*>& Rules)
    {
        FRules = Rules;
        FReady = true;
        ++FSerial;
    }
    void Moved() { ++FSerial; }
    // The rule list the table was made from.
    const QList<TCollectionItem*>& Rules() const { return FRules; }

private:
    QList<TCollectionItem*> FRules;
    unsigned FSerial = 0;
    bool FReady = false;
};

// Per character below U+0100, the token rules that may start a token there, in the order
// of the rule list. Per parser state, the same lists narrowed to the rules the state
// enables: most rules of a mark-up lexer are for inside a tag or outside one, and testing
// that at every position cost as much as the expressions that were asked.
class TTokenRuleCandidates : public TRuleCandidatesSource {
public:
    // A rule is in the list of every character its expression can start with, and in
    // every list when it has a match event (which may make a token where the expression
    // cannot).
    void Build(const QList<TCollectionItem*>& Rules);
    // The rules, an expression or an event changed.
    void Drop()
    {
        TRuleCandidatesSource::Drop();
        DropStates();
    }
    // A rule's enabling changed (Enabled, AlwaysEnabled, the state masks, its parent
    // block, StrictParent, NotParent): the narrowed lists go, the others stay.
    void DropStates()
    {
        FStates.clear();
        FLast = nullptr;
        Moved();
    }
    // Indexes into the rule list, ascending; C below U+0100.
    std::span<const int> Of(char16_t C) const
    {
        return {FIndexes.data() + FStart[C], size_t(FStart[C + 1] - FStart[C])};
    }

    // The second-character sets of the rules, by index, for a step at C (needs Fits;
    // null where no rule of the list of C has a set of its own). A rule whose expression
    // begins with two single-character tests (a literal such as "<!--" or "</") cannot
    // match where the character after the position, below U+0100, is not in its set;
    // every other rule, and any rule with a match event, has all bits set.
    using TLatinSet = std::array<quint64, 4>;
    const TLatinSet* Seconds(char16_t C) const
    {
        return FSecondFirsts[C] ? FSecond.data() : nullptr;
    }

    // An entry of a narrowed list: the rule's index, and whether the client must still
    // be asked about it (a rule that names a parent block, or is strict or NotParent,
    // whose enabling depends on the open blocks).
    static int RuleOf(int Entry) { return Entry >> 1; }
    static bool AskClient(int Entry) { return (Entry & 1) != 0; }
    // The lists of Of without the rules that TRuleCollectionItem::EnabledInState turns
    // down in State (OnlyGlobal as the token step gets it), for a client whose enabling
    // is that test (TLexerClient::EnablingState). Needs Fits; made on first use per
    // state, a handful of states kept. Made or thrown away, they count as Moved.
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

    std::vector<int> FIndexes;  // the lists one after another
    std::vector<int> FStart;  // list of C: FIndexes[FStart[C], FStart[C + 1])
    std::vector<TLatinSet> FSecond;  // per rule
    std::array<bool, 256> FSecondFirsts{};  // the characters whose list holds a rule with a set
    // Moved with their vector, which keeps the lists' storage.
    std::vector<TStateLists> FStates;
    const TStateLists* FLast = nullptr;  // the one asked last
};

// Per type of each of the newest tokens, and per first character of the newest one, the
// block rules not turned down by that alone, as bits in rule order: a block step asks the
// rules in every set of what it sees, in order.
class TBlockRuleCandidates : public TRuleCandidatesSource {
public:
    // The newest token and the ones before it whose types key the sets.
    static constexpr int kKeyedTokens = 3;
    // What a step sees of the newest tokens: their types (-1: no such token), and the
    // newest one's first character (-1: none, or one from U+0100 on) and whether it is
    // its only one.
    struct TNewest {
        std::array<int, kKeyedTokens> Types;
        int First;
        bool OneUnit = false;
    };
    // What turns a rule down: per keyed token (0 the newest), the condition whose type
    // set must hold its type (none: any type passes); the first characters (below
    // U+0100) the newest token's text must start with (none: any), and whether it must
    // be one unit long or longer (OneUnit, Longer: both true for any length); Never:
    // nothing passes. Tags: the texts the newest token's must equal, compared as they are
    // (none: any). TagDetect: the rule detects tags, the only kind the tag-detection step
    // asks.
    struct TKeys {
        std::array<const TSingleTagCondition*, kKeyedTokens> Conds{};
        const std::array<quint64, 4>* First = nullptr;
        bool OneUnit = true;
        bool Longer = true;
        const QStringList* Tags = nullptr;
        bool Never = false;
        bool TagDetect = false;
    };
    // Keys: one per rule of Rules, in order.
    void Build(const QList<TCollectionItem*>& Rules, const std::vector<TKeys>& Keys);
    // The rules a newest token of this text leaves to ask, as bits in rule order: its
    // text is looked up once for all rules that compare it with their tags.
    const quint64* TextSet(QStringView Text) const;

    // The rules from `From` on, in order, for what the step sees.
    // TagDetectOnly: only the rules that detect tags (the tag-detection step would pass
    // over the others one by one).
    class TWalk {
    public:
        TWalk(const TBlockRuleCandidates& Table, const TNewest& Newest, int From = 0, bool TagDetectOnly = false)
            : FWords(Table.FWords), FWord(From / 64), FMask(TagDetectOnly ? Table.FTagDetect.Bits.data() : nullptr)
        {
            // Most lexers have no more than 64 block rules: the walk is then one word,
            // made at once, and no set is looked at again.
            if (FWords == 1) {
                if (From < 64)
                    FBits = Table.OnlyWord(Newest) & (~quint64(0) << From) & (FMask ? FMask[0] : ~quint64(0));
                return;
            }
            for (int k = 0; k < kKeyedTokens; ++k)
                FSets[size_t(k)] = Table.FTypes[size_t(k)].Of(Newest.Types[size_t(k)], FWords);
            FSets[kKeyedTokens] = Table.FFirst.Set(FirstKey(Newest), FWords);
            if (FWord < FWords)
                FBits = Word(FWord) & (~quint64(0) << (From % 64));
        }
        // The next rule's index; -1 after the last.
        int Next()
        {
            while (FBits == 0) {
                if (++FWord >= FWords)
                    return -1;
                FBits = Word(FWord);
            }
            const int r = FWord * 64 + __builtin_ctzll(FBits);
            FBits &= FBits - 1;
            return r;
        }

    private:
        quint64 Word(int W) const
        {
            quint64 bits = FSets[0][W];
            for (size_t k = 1; k < FSets.size(); ++k)
                bits &= FSets[k][W];
            return FMask ? bits & FMask[W] : bits;
        }
        std::array<const quint64*, kKeyedTokens + 1> FSets;
        int FWords;
        int FWord;
        const quint64* FMask;
        quint64 FBits = 0;
    };

private:
    // Sets of FWords words, one per key.
    struct TSets {
        std::vector<quint64> Bits;
        const quint64* Set(int Key, int Words) const { return Bits.data() + size_t(Key) * size_t(Words); }
    };
    // The sets of one keyed token: -1 and types no condition holds share key 0, types
    // from the end of the keyed range on the last key.
    struct TTypeSets : TSets {
        int Types = 0;  // types 0 to Types - 1 have keys 1 to Types
        // From condition K of each rule's keys; the rules that nothing takes are left out
        // of every set of the newest token.
        void Make(const std::vector<TKeys>& Keys, int Words, int K);
        // Read for three tokens at every step, without a branch: -1 is key 0, and any
        // other negative type falls on the last key with the types past the range, whose
        // set holds every rule that might take them.
        int Key(int Type) const { return int(std::min(unsigned(Type + 1), unsigned(Types + 1))); }
        const quint64* Of(int Type, int Words) const { return Set(Key(Type), Words); }
    };
    // The whole walk when the sets are one word each.
    quint64 OnlyWord(const TNewest& Newest) const
    {
        quint64 bits = FFirst.Bits[size_t(FirstKey(Newest))];
        for (size_t k = 0; k < kKeyedTokens; ++k)
            bits &= FTypes[k].Bits[size_t(FTypes[k].Key(Newest.Types[k]))];
        return bits;
    }
    std::array<TTypeSets, kKeyedTokens> FTypes;
    // Keys 0 to 255 a text of that one character, 256 to 511 a longer one starting with
    // the character 256 below, 512 anything else.
    static constexpr int kFirstKeys = 513;
    static int FirstKey(const TNewest& Newest)
    {
        return Newest.First < 0 ? kFirstKeys - 1 : Newest.OneUnit ? Newest.First : Newest.First + 256;
    }
    TSets FFirst;
    // Per text of a tag, the rules not compared with tags and those holding the text; the
    // rules not compared with tags alone (Unkeyed) for any other text.
    TTagTexts FTextKeys;  // text i has set i + 1
    TSets FTextSets;  // set 0: the unkeyed rules
    TSets FTagDetect;  // the rules that detect tags
    int FWords = 0;
};
