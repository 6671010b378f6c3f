#pragma once
// Tables of the rules a step may have to ask, made once from the rule list: most rules
// of a lexer are turned down by what a step sees first (the character at the position,
// the type of the newest token), and asking them one by one cost more than the rule
// that matched.

#include <QList>
#include <QtGlobal>
#include <array>
#include <span>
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
    // Changes with every Build and Drop: a walk over the table stops when it moved.
    unsigned Serial() const { return FSerial; }

protected:
    void Made(const QList<TCollectionItem*>& Rules)
    {
        FRules = Rules;
        FReady = true;
        ++FSerial;
    }

private:
    QList<TCollectionItem*> FRules;
    unsigned FSerial = 0;
    bool FReady = false;
};

// Per character below U+0100, the token rules that may start a token there, in the order
// of the rule list.
class TTokenRuleCandidates : public TRuleCandidatesSource {
public:
    // A rule is in the list of every character its expression can start with, and in
    // every list when it has a match event (which may make a token where the expression
    // cannot).
    void Build(const QList<TCollectionItem*>& Rules);
    // Indexes into the rule list, ascending; C below U+0100.
    std::span<const int> Of(char16_t C) const
    {
        return {FIndexes.data() + FStart[C], size_t(FStart[C + 1] - FStart[C])};
    }

private:
    std::vector<int> FIndexes;  // the lists one after another
    std::vector<int> FStart;  // list of C: FIndexes[FStart[C], FStart[C + 1])
};

// Per type of each of the newest tokens, the block rules not turned down by that type
// alone, as bits in rule order: a block step asks the rules in every set of the types it
// sees, in order.
class TBlockRuleCandidates : public TRuleCandidatesSource {
public:
    // The newest token and the ones before it whose types key the sets.
    static constexpr int kKeyedTokens = 3;
    // The type of each keyed token: -1 when there is no such token.
    using TTypes = std::array<int, kKeyedTokens>;
    // What turns a rule down by type: per keyed token (0 the newest), the condition whose
    // type set must hold its type (none: any type passes); Never: nothing passes.
    struct TKeys {
        std::array<const TSingleTagCondition*, kKeyedTokens> Conds{};
        bool Never = false;
    };
    // Keys: one per rule of Rules, in order.
    void Build(const QList<TCollectionItem*>& Rules, const std::vector<TKeys>& Keys);

    // The rules from `From` on, in order, for the given types.
    class TWalk {
    public:
        TWalk(const TBlockRuleCandidates& Table, const TTypes& Types, int From = 0)
            : FWords(Table.FWords), FWord(From / 64)
        {
            for (int k = 0; k < kKeyedTokens; ++k)
                FSets[size_t(k)] = Table.FTables[size_t(k)].Of(Types[size_t(k)], FWords);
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
            for (int k = 1; k < kKeyedTokens; ++k)
                bits &= FSets[k][W];
            return bits;
        }
        std::array<const quint64*, kKeyedTokens> FSets;
        int FWords;
        int FWord;
        quint64 FBits = 0;
    };

private:
    // The sets of one keyed token: -1 and types no condition holds share key 0, types
    // from the end of the keyed range on the last key.
    struct TTable {
        int Types = 0;  // types 0 to Types - 1 have keys 1 to Types
        std::vector<quint64> Bits;  // (Types + 2) sets of FWords words
        // From condition K of each rule's keys; the rules that nothing takes are left out
        // of every set of the newest token.
        void Make(const std::vector<TKeys>& Keys, int Words, int K);
        const quint64* Of(int Type, int Words) const
        {
            const int key = Type < 0 ? 0 : Type < Types ? Type + 1 : Types + 1;
            return Bits.data() + size_t(key) * size_t(Words);
        }
    };
    std::array<TTable, kKeyedTokens> FTables;
    int FWords = 0;
};
