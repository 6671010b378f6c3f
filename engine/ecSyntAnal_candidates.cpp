// The per-character lists of token rules, the same per parser state, and the per-type
// sets of block rules.

#include "engine/ecSyntAnal_candidates.h"
#include "engine/ecSyntAnal_rules.h"

namespace {

// Parser states seen at once are few (inside or outside a tag, a comment, a string); a
// lexer that counts in its state words would make a list per value, so the lists start
// again beyond this many.
constexpr size_t kMaxStates = 16;

}  // namespace

void TTokenRuleCandidates::Build(const QList<TCollectionItem*>& Rules)
{
    FIndexes.clear();
    FStart.assign(257, 0);
    FStates.clear();
    FLast = nullptr;
    const qsizetype n = Rules.size();
    // Per rule once: whether it goes everywhere.
    std::vector<bool> everywhere(size_t(n), false);
    for (qsizetype i = 0; i < n; ++i)
        everywhere[size_t(i)] = bool(static_cast<TTokenRule*>(Rules[i])->OnMatchToken);
    for (char16_t c = 0; c < 256; ++c) {
        FStart[c] = int(FIndexes.size());
        for (qsizetype i = 0; i < n; ++i)
            if (everywhere[size_t(i)] || static_cast<TTokenRule*>(Rules[i])->RegExpr()->CanStartWith(QChar(c)))
                FIndexes.push_back(int(i));
    }
    FStart[256] = int(FIndexes.size());
    // Most steps at a "<" of mark-up turn down several rules ("<!--", "<?", "</") on
    // the next character; each of those asked cost a whole call into its expression.
    // Asked only at the characters whose list holds such a rule: at the others the test
    // would cost more than it spares.
    FSecond.assign(size_t(n), TLatinSet{});
    std::vector<bool> known(size_t(n), false);
    for (qsizetype i = 0; i < n; ++i) {
        TLatinSet& set = FSecond[size_t(i)];
        known[size_t(i)] = !everywhere[size_t(i)] && static_cast<TTokenRule*>(Rules[i])->RegExpr()->SecondLatin(set);
        if (!known[size_t(i)])
            set.fill(~quint64(0));
    }
    FSecondFirsts.fill(false);
    for (char16_t c = 0; c < 256; ++c)
        for (int k = FStart[c]; k < FStart[c + 1]; ++k)
            if (known[size_t(FIndexes[size_t(k)])])
                FSecondFirsts[c] = true;
    Made(Rules);
}

namespace {

// Token types are small numbers, but a lexer file may give a type set of any length: the
// types past this many share one set, which holds every rule that might take them.
constexpr int kMaxKeyedTypes = 1024;

}  // namespace

void TBlockRuleCandidates::TTypeSets::Make(const std::vector<TKeys>& Keys, int Words, int K)
{
    int reach = 0;  // types below this may be in a set
    for (const TKeys& keys : Keys)
        if (const TSingleTagCondition* cond = keys.Conds[size_t(K)])
            reach = std::max(reach, cond->TokenTypeWordCount() * 32);
    Types = std::min(reach, kMaxKeyedTypes);
    Bits.assign(size_t(Types + 2) * size_t(Words), 0);
    for (size_t r = 0; r < Keys.size(); ++r) {
        if (K == 0 && Keys[r].Never)
            continue;
        const TSingleTagCondition* cond = Keys[r].Conds[size_t(K)];
        const quint64 bit = quint64(1) << (r % 64);
        for (int key = 0; key < Types + 2; ++key) {
            // Key 0: no token, or a type no set holds.
            const bool in = !cond || (key > 0 && (key <= Types ? cond->HasTokenType(key - 1)
                                                               : cond->TokenTypeWordCount() * 32 > Types));
            if (in)
                Bits[size_t(key) * size_t(Words) + r / 64] |= bit;
        }
    }
}

void TBlockRuleCandidates::Build(const QList<TCollectionItem*>& Rules, const std::vector<TKeys>& Keys)
{
    FWords = int((Keys.size() + 63) / 64);
    for (int k = 0; k < kKeyedTokens; ++k)
        FTypes[size_t(k)].Make(Keys, FWords, k);
    FFirst.Bits.assign(kFirstKeys * size_t(FWords), 0);
    for (size_t r = 0; r < Keys.size(); ++r) {
        const std::array<quint64, 4>* first = Keys[r].First;
        for (int key = 0; key < kFirstKeys; ++key) {
            const int c = key & 255;
            const bool in = key == kFirstKeys - 1 ||
                            ((key < 256 ? Keys[r].OneUnit : Keys[r].Longer) &&
                             (!first || (((*first)[size_t(c) >> 6] >> (c & 63)) & 1)));
            if (in)
                FFirst.Bits[size_t(key) * size_t(FWords) + r / 64] |= quint64(1) << (r % 64);
        }
    }
    FTextKeys.Clear();
    FTextSets.Bits.assign(size_t(FWords), 0);
    for (size_t r = 0; r < Keys.size(); ++r)
        if (!Keys[r].Tags)
            FTextSets.Bits[r / 64] |= quint64(1) << (r % 64);
    const std::vector<quint64> unkeyed = FTextSets.Bits;
    for (size_t r = 0; r < Keys.size(); ++r) {
        if (!Keys[r].Tags)
            continue;
        for (const QString& tag : *Keys[r].Tags) {
            const std::u16string_view text(reinterpret_cast<const char16_t*>(tag.utf16()), size_t(tag.size()));
            const int set = FTextKeys.Add(text) + 1;
            if (size_t(set) * size_t(FWords) == FTextSets.Bits.size())
                FTextSets.Bits.insert(FTextSets.Bits.end(), unkeyed.begin(), unkeyed.end());
            FTextSets.Bits[size_t(set) * size_t(FWords) + r / 64] |= quint64(1) << (r % 64);
        }
    }
    FTagDetect.Bits.assign(size_t(FWords), 0);
    for (size_t r = 0; r < Keys.size(); ++r)
        if (Keys[r].TagDetect)
            FTagDetect.Bits[r / 64] |= quint64(1) << (r % 64);
    Made(Rules);
}

const quint64* TBlockRuleCandidates::TextSet(QStringView Text) const
{
    const int text =
        FTextKeys.Find(std::u16string_view(reinterpret_cast<const char16_t*>(Text.utf16()), size_t(Text.size())));
    return FTextSets.Set(text + 1, FWords);
}

const TTokenRuleCandidates::TStateLists& TTokenRuleCandidates::ListsOf(int State, bool OnlyGlobal)
{
    for (size_t i = 0; i < FStates.size(); ++i)
        if (FStates[i].State == State && FStates[i].OnlyGlobal == OnlyGlobal) {
            FLast = &FStates[i];
            return FStates[i];
        }
    if (FStates.size() >= kMaxStates)
        FStates.clear();
    // Per rule once: left out, kept, or kept with the client's own test still to ask.
    const qsizetype n = Rules().size();
    std::vector<int> entry(size_t(n), -1);
    for (qsizetype i = 0; i < n; ++i) {
        // Read without detaching the copy, which Fits compares by its storage.
        const auto* rule = static_cast<const TTokenRule*>(Rules().at(i));
        if (!rule->EnabledInState(State, OnlyGlobal))
            continue;
        const bool dependsOnBlocks = rule->Block() || rule->StrictParent() || rule->NotParent();
        entry[size_t(i)] = int(i) * 2 + (dependsOnBlocks ? 1 : 0);
    }
    TStateLists lists{State, OnlyGlobal, {}, {}};
    for (char16_t c = 0; c < 256; ++c) {
        lists.Start[c] = int(lists.Entries.size());
        for (int k = FStart[c]; k < FStart[c + 1]; ++k)
            if (const int e = entry[size_t(FIndexes[size_t(k)])]; e >= 0)
                lists.Entries.push_back(e);
    }
    lists.Start[256] = int(lists.Entries.size());
    FStates.push_back(std::move(lists));
    FLast = &FStates.back();
    // A walk over lists of another state, from a step inside an event, may not go on.
    Moved();
    return FStates.back();
}
