#include "engine/ecSyntAnal_lexer.h"

#include "engine/ecMemoStrings.h"
#include "engine/ecStrUtils.h"
#include "engine/ecSyntAnal_condplan.h"
#include "engine/ecSyntAnal_newest.h"
#include "engine/ecTokenList.h"
#include "platform/ExceptionReport.h"

namespace {

// The 1-based column of the 1-based position: from the client's text store where there
// is one, else counted back to the line start in the text itself.
int ColumnAt(TLexerClient* client, QStringView source, int pos)
{
    if (client)
        if (const TSyntMemoStrings* store = client->TextSource())
            return store->StrToCaret(pos - 1).X + 1;
    int start = std::clamp(pos - 1, 0, int(source.size()));
    int column = 1;
    while (start > 0 && source[start - 1] != u'\n' && source[start - 1] != u'\r') {
        --start;
        ++column;
    }
    return column;
}

// The token a token rule matched, of the rule's type: made for every token, where the
// constructor from any kind of rule would find out the kind by a cast each time.
Q_ALWAYS_INLINE TSyntToken TokenOf(TTokenRule* rule, int start, int end)
{
    TSyntToken token;
    token.SetRule(rule);
    token.SetStartPos(start);
    token.SetEndPos(end);
    token.SetTokenType(rule->TokenType());
    return token;
}

// A token's text as TSingleTagCondition::CheckToken cuts it from the text.
Q_ALWAYS_INLINE QStringView TokenText(const TSyntToken& token, QStringView source)
{
    const qsizetype start = std::clamp<qsizetype>(token.StartPos(), 0, source.size());
    const qsizetype end = std::clamp<qsizetype>(token.EndPos(), start, source.size());
    return source.mid(start, end - start);
}

// The types of the newest tokens (-1 for none) and the newest one's first character,
// which pick the block rules a step asks and which the rules test first: read once, and
// again after a rule that may have changed them.
// From the client's own list where it has one (DirectTokens), else through Tags.
template <typename TTokens>
Q_ALWAYS_INLINE TBlockRuleCandidates::TNewest ReadNewestOf(const TTokens& tokens, int count, QStringView source, int n)
{
    TBlockRuleCandidates::TNewest newest;
    newest.First = -1;
    for (int k = 0; k < TBlockRuleCandidates::kKeyedTokens; ++k) {
        const int t = n - 1 - k;
        if (t < 0 || t >= count) {
            newest.Types[size_t(k)] = -1;
            continue;
        }
        const TSyntToken& token = tokens(t);
        newest.Types[size_t(k)] = token.TokenType();
        if (k == 0) {
            const QStringView text = TokenText(token, source);
            if (!text.isEmpty() && text[0].unicode() < 256) {
                newest.First = text[0].unicode();
                newest.OneUnit = text.size() == 1;
            }
        }
    }
    return newest;
}

Q_NEVER_INLINE TBlockRuleCandidates::TNewest ReadNewestElsewhere(TLexerClient* client, QStringView source, int n)
{
    if (const TTokenList* list = client->DirectTokens())
        return ReadNewestOf([list](int t) -> const TSyntToken& { return (*list)[t]; }, list->Count(), source, n);
    return ReadNewestOf([client](int t) -> const TSyntToken& { return client->Tags(t); }, client->TagCount(),
                        source, n);
}

// Read at every step: mostly from the client's own list, all three in one chunk, which is
// read here; the rest goes out of line.
Q_ALWAYS_INLINE TBlockRuleCandidates::TNewest ReadNewestOnce(TLexerClient* client, QStringView source, int n)
{
    const TTokenList* list = client->DirectTokens();
    if (list && n >= TBlockRuleCandidates::kKeyedTokens && n <= list->Count()) {
        int before;
        const TSyntToken* last = list->RunBack(n - 1, before);
        if (before >= TBlockRuleCandidates::kKeyedTokens - 1)
            return ReadNewestOf([last, n](int t) -> const TSyntToken& { return last[t - (n - 1)]; }, n, source, n);
    }
    return ReadNewestElsewhere(client, source, n);
}

// The steps after one token share one reading while the token step holds the share open
// and no rule may have changed the tokens since (TGatesReread forgets it).
Q_ALWAYS_INLINE TBlockRuleCandidates::TNewest ReadNewest(TLexerClient* client, QStringView source, int n)
{
    TNewestShare* share = client->NewestShare();
    if (!share || !share->Open)
        return ReadNewestOnce(client, source, n);
    if (share->N != n) {
        share->Seen = ReadNewestOnce(client, source, n);
        share->N = n;
    }
    return share->Seen;
}

// The type of token t (not negative), -1 past the newest token; from the client's own
// list where it has one (no virtual call).
Q_ALWAYS_INLINE int TypeAt(TLexerClient* client, int t)
{
    if (const TTokenList* list = client->DirectTokens())
        return t < list->Count() ? (*list)[t].TokenType() : -1;
    return t < client->TagCount() ? client->Tags(t).TokenType() : -1;
}

// The tests of a ByType or ByTypes gate from the one at `From` on, in order, each on the
// token its offset places before the newest one.
template <typename TGate>
Q_NEVER_INLINE bool FailsTypes(const TGate& gate, int from, TLexerClient* client, int n, int lastType)
{
    for (int i = from; i < gate.TestCount; ++i) {
        const auto& test = gate.Tests[size_t(i)];
        const int t = n - 1 - test.Offset;
        if (t < 0)
            return true;
        const int type = test.Offset == 0 ? lastType : TypeAt(client, t);
        if (!test.Cond->HasTokenType(type))
            return true;
    }
    return false;
}

// The newest token's text, which most text tests of a step read: cut once, when the
// first of them asks, and again after a rule that may have changed the tokens.
struct TNewestText {
    bool Read = false;
    bool Exists = false;
    QStringView Text;
    const quint64* Rules;  // the rules its text leaves to ask, once a rule asked for them
};

void ReadNewestText(TLexerClient* client, QStringView source, int n, TNewestText& newest)
{
    newest.Read = true;
    newest.Rules = nullptr;
    if (const TTokenList* list = client->DirectTokens()) {
        newest.Exists = n > 0 && n <= list->Count();
        if (newest.Exists)
            newest.Text = TokenText((*list)[n - 1], source);
        return;
    }
    newest.Exists = n > 0 && n <= client->TagCount();
    if (newest.Exists)
        newest.Text = TokenText(client->Tags(n - 1), source);
}

// The text test of a gate: the token its offset places before the newest one is none the
// condition can take. A rule that compares the newest token with its tags (TextKey) is
// told by one look-up of the text shared by all such rules of the step.
template <typename TGate>
Q_NEVER_INLINE bool FailsText(const TGate& gate, TLexerClient* client, QStringView source, int n, TNewestText& newest)
{
    const int t = n - 1 - gate.TextOffset;
    if (gate.TextOffset == 0) {
        if (!newest.Read)
            ReadNewestText(client, source, n, newest);
        return !newest.Exists || !gate.Text.Passes(newest.Text);
    }
    if (gate.TextOffset == TGate::kNewestTags) {
        if (!newest.Read)
            ReadNewestText(client, source, n, newest);
        if (!newest.Exists)
            return true;
        if (!newest.Rules)
            newest.Rules = gate.TextSets->TextSet(newest.Text);
        const int r = gate.TextKey;
        return !((newest.Rules[r / 64] >> (r % 64)) & 1);
    }
    if (t < 0)
        return true;
    if (const TTokenList* list = client->DirectTokens())
        return t >= list->Count() || !gate.Text.Passes((*list)[t].TextIn(source));
    return t >= client->TagCount() || !gate.Text.Passes(client->Tags(t).TextIn(source));
}

// The block rule's type tests of the newest tokens (token N - 1 has type LastType), by
// its gate, then its text test. Asked for every rule the walk over the sets of the
// newest tokens' types gives: the tests of those tokens have passed.
template <typename TGate>
Q_ALWAYS_INLINE bool FailsGate(const TGate& gate, const TTagBlockCondition* rule, TLexerClient* client,
                               QStringView source, int n, int lastType, TNewestText& newest)
{
    bool fails = false;
    switch (gate.Kind) {
    case TGate::Never: return true;
    case TGate::ByType:
    case TGate::ByTypes:
        fails = gate.UnkeyedFrom < gate.TestCount && FailsTypes(gate, gate.UnkeyedFrom, client, n, lastType);
        break;
    case TGate::Dynamic: return rule->FailsByTokenType(client, n, lastType);
    default: break;
    }
    return fails || (gate.TextOffset >= 0 && FailsText(gate, client, source, n, newest));
}

}  // namespace

// After a rule was asked: its event, or what it does when it accepts, may change the
// tokens (the newest ones' types) and the rules (with them the gates and the sets of the
// rules each type leaves to ask). The walk goes on after the asked rule in the rule
// order as it is now. A rule whose conditions alone turned it down changed nothing, and
// nothing is read again.
struct TSyntAnalyzer::TGatesReread {
    TSyntAnalyzer* Lexer;
    const std::vector<TBlockGate>*& Gates;
    TLexerClient* Client;
    int N;
    QStringView Source;
    TBlockRuleCandidates::TNewest& Seen;
    TNewestText& Newest;
    TBlockRuleCandidates::TWalk& Walk;
    int Rule;
    // The walk gives only the rules that detect tags.
    bool TagDetectOnly = false;
    bool Changed = true;
    // The client's own list and its change count before the rule was asked (none when
    // the client has no list of its own), and the rule table's serial then.
    const TTokenList* Tokens = Client->DirectTokens();
    quint64 TokenChanges = Tokens ? Tokens->Changes() : 0;
    unsigned TableSerial = Lexer->FBlockCandidates.Serial();
    // Left after most rules (their conditions turned them down): the test stays where
    // the rule was asked, the reading goes out of line.
    Q_ALWAYS_INLINE ~TGatesReread()
    {
        if (Changed)
            Reread();
    }
    Q_NEVER_INLINE void Reread()
    {
        // A rule that accepted and left the tokens and the rules as they were (most open
        // or close a range): what was read holds, and the walk goes on as it is.
        if (Tokens && Tokens->Changes() == TokenChanges && Lexer->FBlockCandidates.Serial() == TableSerial &&
            Lexer->FBlockCandidates.Fits(Lexer->FBlockRules->ItemList()))
            return;
        Gates = &Lexer->BlockGates();
        if (TNewestShare* share = Client->NewestShare())
            share->N = -1;
        Seen = ReadNewest(Client, Source, N);
        Newest.Read = false;
        Walk = TBlockRuleCandidates::TWalk(Lexer->FBlockCandidates, Seen, Rule + 1, TagDetectOnly);
    }
};

namespace {

// A block rule's enabling in the client, asked for every rule a block step gets as far
// as: where the client's test is the rule's own one in its parser state, a rule that
// names no parent block and is neither strict nor NotParent is told without the call.
// NoParent: the rule names no parent block (read by the caller from the rule's own field,
// as the accessor is out of line and this is asked for nearly every rule).
Q_ALWAYS_INLINE bool BlockRuleEnabled(TLexerClient* client, const TTagBlockCondition* rule, bool onlyGlobal,
                                      bool noParent)
{
    if (const int* state = client->EnablingState())
        if (!rule->StrictParent() && !rule->NotParent() && noParent)
            return rule->EnabledInState(*state, onlyGlobal);
    return client->IsEnabled(rule, onlyGlobal);
}

bool Enabled(TLexerClient* client, const TRuleCollectionItem* rule, bool onlyGlobal)
{
    if (client)
        return client->IsEnabled(rule, onlyGlobal);
    return rule->Enabled() && (!onlyGlobal || rule->AlwaysEnabled());
}

}  // namespace

const std::vector<TSyntAnalyzer::TBlockGate>& TSyntAnalyzer::MakeBlockGates()
{
    const QList<TCollectionItem*>& rules = FBlockRules->ItemList();
    FBlockGates.assign(size_t(FBlockRules->Count()), TBlockGate());
    for (int r = 0; r < FBlockRules->Count(); ++r) {
        TTagBlockCondition* rule = FBlockRules->Items(r);
        TBlockGate& gate = FBlockGates[size_t(r)];
        gate.Rule = rule;
        // As TTagBlockCondition::FailsByTokenType decides, with what does not depend on
        // the tokens settled here.
        const TConditionCollection* conditions = rule->ConditionList();
        const int count = conditions->Count();
        if (count == 0) {
            gate.Kind = TBlockGate::Never;
            continue;
        }
        const TSingleTagCondition* first = conditions->Items(0);
        if (first->CondType() == tcSkip && count > 1 && conditions->Items(1)->CondType() != tcSkip)
            continue;
        if (rule->GetRefOffset() != 0) {
            if (first->CondType() != tcNotEqual && !first->IsTokenSetEmpty())
                gate.Kind = TBlockGate::Dynamic;
            continue;
        }
        // The conditions up to the first skip test the tokens one by one back from the
        // newest, and TTagBlockCondition::Check turns the rule down at the first that
        // fails: any of them whose type set leaves the token out decides without the
        // rest. A mask ends the walk, its answers are not to be passed over.
        for (int c = 0; c < count && gate.TestCount < TBlockGate::kMaxTypeTests; ++c) {
            const TSingleTagCondition* cond = conditions->Items(c);
            const TTagConditionType type = cond->CondType();
            if (type == tcSkip && c > 0)
                break;
            if (type != tcNotEqual && !cond->IsTokenSetEmpty())
                gate.Tests[size_t(gate.TestCount++)] = {cond, c};
            if (type == tcSkip || type == tcMask || type == tcStrictMask)
                break;
            // Asking an "equal" condition changes nothing, so turning the rule down on
            // its text before the ones ahead of it are asked answers the same.
            if (gate.TextOffset < 0 && cond->TagTextFilter(gate.Text))
                gate.TextOffset = c;
        }
        if (gate.TestCount > 0 && gate.Tests[0].Offset == 0)
            gate.Kind = TBlockGate::ByType;
        else if (gate.TestCount > 0)
            gate.Kind = TBlockGate::ByTypes;
    }
    // A rule whose type tests of the newest tokens, or whose first-character test of the
    // newest one, turn it down is left out of the sets of those types and characters;
    // one with a check event or a grammar rule is asked whatever they are (its gate is
    // not asked).
    std::vector<TBlockRuleCandidates::TKeys> keys(FBlockGates.size());
    for (size_t r = 0; r < FBlockGates.size(); ++r) {
        TBlockGate& gate = FBlockGates[r];
        keys[r].TagDetect = gate.Rule->BlockType() == btTagDetect;
        if (gate.Rule->OnBlockCheck || gate.Rule->GrammaRule())
            continue;
        keys[r].Never = gate.Kind == TBlockGate::Never;
        // A dynamic gate does not ask the text.
        if (gate.TextOffset == 0 && gate.Kind != TBlockGate::Dynamic) {
            keys[r].First = &gate.Text.First;
            keys[r].OneUnit = gate.Text.MinLength <= 1;
            keys[r].Longer = gate.Text.MaxLength > 1;
            // Tags of one character each: the sets of a text below U+0100 decide the
            // text test, the rest is left to the rule's conditions.
            const TSingleTagCondition* cond = gate.Rule->ConditionList()->Items(0);
            if (gate.Text.MaxLength == 1) {
                gate.TextOffset = -1;
                gate.FirstSettled = gate.Kind == TBlockGate::ByType && gate.Tests[0].Cond == cond &&
                                    cond->CondType() == tcEqual;
            } else if (!cond->IgnoreCase()) {
                keys[r].Tags = &cond->TagList()->Strings();
                gate.TextKey = int(r);
                gate.TextSets = &FBlockCandidates;
                gate.TextOffset = TBlockGate::kNewestTags;
                // The look-up of a text that is not empty tells exactly whether the
                // condition holds, so a rule whose gate passed need not ask it again.
                gate.FirstSettled = gate.Kind == TBlockGate::ByType && gate.Tests[0].Cond == cond &&
                                    cond->CondType() == tcEqual;
            }
        }
        if (gate.Kind == TBlockGate::ByType || gate.Kind == TBlockGate::ByTypes)
            for (; gate.UnkeyedFrom < gate.TestCount; ++gate.UnkeyedFrom) {
                const TBlockGate::TTypeTest& test = gate.Tests[size_t(gate.UnkeyedFrom)];
                if (test.Offset >= TBlockRuleCandidates::kKeyedTokens)
                    break;
                keys[r].Conds[size_t(test.Offset)] = test.Cond;
            }
        // The type test of the first condition is one the sets are keyed by.
        gate.FirstSettled = gate.FirstSettled && gate.UnkeyedFrom > 0;
    }
    FBlockCandidates.Build(rules, keys);
    return FBlockGates;
}

std::optional<TSyntToken> TSyntAnalyzer::GetToken(TLexerClient* Client, QStringView Source, int APos, bool OnlyGlobal)
{
    if (OnParseToken) {
        int length = 0;
        TTokenRule* rule = nullptr;
        OnParseToken(Client, Source, APos, length, rule);
        if (!rule)
            return std::nullopt;
        return TokenOf(rule, APos - 1, APos - 1 + length);
    }
    int column = 0;
    // Read from the list itself at every turn: a rule's event may change the rules.
    const QList<TCollectionItem*>& rules = FTokenRules->ItemList();
    // Below U+0100 only the rules that can start with the character here are asked, in
    // their order: the others would give no token. A client whose enabling is the rules'
    // own test in its parser state gets the list without the rules that state turns
    // down, and is asked only about the rules whose enabling depends on the open blocks.
    // Else, and once an event changed the rules or the state, every rule from `next` on.
    const int* candidate = nullptr;
    const int* candidatesEnd = nullptr;
    // With the candidates: the rules' second-character sets and the character after the
    // position, when there are both and it is below U+0100.
    const TTokenRuleCandidates::TLatinSet* seconds = nullptr;
    size_t secondWord = 0;
    quint64 secondBit = 0;
    unsigned serial = 0;
    const int* stateWord = Client ? Client->EnablingState() : nullptr;
    const int state = stateWord ? *stateWord : 0;
    const bool narrowed = stateWord;
    if (APos >= 1 && APos <= Source.size() && Source[APos - 1].unicode() < 256) {
        if (!FTokenCandidates.Fits(rules))
            FTokenCandidates.Build(rules);
        const char16_t c = Source[APos - 1].unicode();
        std::span<const int> list = FTokenCandidates.Of(c);
        // Many characters start no rule at all (an embedding lexer asked for its global
        // rules inside a region, mostly).
        if (list.empty())
            return std::nullopt;
        if (narrowed)
            list = FTokenCandidates.Narrowed(state, OnlyGlobal, c);
        candidate = list.data();
        candidatesEnd = candidate + list.size();
        serial = FTokenCandidates.Serial();
        seconds = FTokenCandidates.Seconds(c);
        if (seconds) {
            const char16_t second = APos < Source.size() ? Source[APos].unicode() : 256;
            if (second < 256) {
                secondWord = second >> 6;
                secondBit = quint64(1) << (second & 63);
            } else {
                seconds = nullptr;
            }
        }
    }
    qsizetype next = 0;
    for (;;) {
        TTokenRule* rule;
        bool askClient = true;
        if (candidate) {
            if (candidate == candidatesEnd)
                return std::nullopt;
            int entry = *candidate++;
            if (narrowed) {
                askClient = TTokenRuleCandidates::AskClient(entry);
                entry = TTokenRuleCandidates::RuleOf(entry);
            }
            // Its expression can start here; the next character may still turn it down.
            if (seconds && !(seconds[entry][secondWord] & secondBit))
                continue;
            next = entry;
            rule = static_cast<TTokenRule*>(rules[next++]);
            // An event may make a token anyway.
            if (!rule->OnMatchToken && rule->OutOfBudget())
                continue;
        } else {
            if (next >= rules.size())
                return std::nullopt;
            rule = static_cast<TTokenRule*>(rules[next++]);
            // Most rules cannot start with the character here: they give no token, and
            // asking them costs more than the rest of the step. A rule's event may still
            // make one.
            if (!rule->OnMatchToken && !rule->CanMatchAt(Source, APos))
                continue;
        }
        std::optional<TSyntToken> token = AskTokenRule(rule, Client, Source, APos, OnlyGlobal, column, askClient);
        if (token)
            return token;
        if (candidate && (FTokenCandidates.Serial() != serial || !FTokenCandidates.Fits(rules)))
            candidate = nullptr;
        // Only an event runs code that could move the client's state.
        if (candidate && narrowed && rule->OnMatchToken &&
            (Client->EnablingState() != stateWord || *stateWord != state))
            candidate = nullptr;
    }
}

inline std::optional<TSyntToken> TSyntAnalyzer::AskTokenRule(TTokenRule* rule, TLexerClient* Client,
                                                             QStringView Source, int APos, bool OnlyGlobal,
                                                             int& column, bool askClient)
{
    if (askClient && !Enabled(Client, rule, OnlyGlobal))
        return std::nullopt;
    if (rule->ColumnFrom() > 0 || rule->ColumnTo() > 0) {
        if (column == 0)
            column = ColumnAt(Client, Source, APos);
        if (rule->ColumnFrom() > 0 && column < rule->ColumnFrom())
            return std::nullopt;
        if (rule->ColumnTo() > 0 && column > rule->ColumnTo())
            return std::nullopt;
    }
    int length = rule->Match(Source, APos);
    if (rule->OnMatchToken)
        rule->OnMatchToken(rule, Client, Source, APos, length);
    if (length > 0) {
        if (Client && (rule->StatesRemove() != 0 || rule->StatesAdd() != 0))
            Client->ApplyStates(rule);
        return TokenOf(rule, APos - 1, APos - 1 + length);
    }
    return std::nullopt;
}

void TSyntAnalyzer::DetectTags(TLexerClient* Client, QStringView Source, bool OnlyGlobal)
{
    if (!Client)
        return;
    const int n = Client->TagCount();
    // What the step sees of the newest tokens, read again after a rule that may have
    // changed them.
    TBlockRuleCandidates::TNewest seen = ReadNewest(Client, Source, n);
    const int& lastType = seen.Types[0];
    TNewestText newest;
    // The rules come from their gates, which are looked at again only after a rule was
    // asked: nothing else runs code that could change the rules. The rules those types
    // turn down are not visited, nor are those that detect no tags.
    const std::vector<TBlockGate>* gates = &BlockGates();
    TBlockRuleCandidates::TWalk walk(FBlockCandidates, seen, 0, true);
    for (int r; (r = walk.Next()) >= 0;) {
        const TBlockGate& gate = (*gates)[size_t(r)];
        TTagBlockCondition* rule = gate.Rule;
        if (!rule->Enabled() || rule->BlockType() != btTagDetect || rule->Block() || rule->GrammaRule() ||
            (OnlyGlobal && !rule->AlwaysEnabled()))
            continue;
        if (!rule->OnBlockCheck && FailsGate(gate, rule, Client, Source, n, lastType, newest))
            continue;
        int refIdx = 0;
        bool accept = false;
        // Asking the conditions changes neither the tokens nor the rules: a rule without
        // an event they turned down leaves nothing to read again, and what an accepted one
        // sees afterwards is what it saw before.
        if (!rule->OnBlockCheck) {
            accept = rule->ConditionPlan().Check(Source, Client, n, rule->GetRefOffset(), refIdx,
                                                 gate.FirstSettled && seen.First >= 0 ? 1 : 0);
            if (!accept)
                continue;
        }
        TGatesReread reread{this, gates, Client, n, Source, seen, newest, walk, r, true};
        if (rule->OnBlockCheck) {
            accept = rule->ConditionPlan().Check(Source, Client, n, rule->GetRefOffset(), refIdx,
                                                 gate.FirstSettled && seen.First >= 0 ? 1 : 0);
            rule->OnBlockCheck(rule, Client, Source, refIdx, accept);
            if (!accept)
                continue;
        }
        const int index = rule->RefToCondEnd() ? refIdx - rule->IdentIndex()
                                               : n - rule->GetRefOffset() - rule->IdentIndex() - 1;
        if (index >= 0 && index < n)
            Client->DetectTag(rule, index);
        if (rule->CancelNextRules())
            return;
    }
}

void TSyntAnalyzer::CheckBlockRules(TLexerClient* Client, QStringView Source, bool OnlyGlobal, int N)
{
    if (!Client || !Client->IsFullAnalysis())
        return;
    if (N == -1)
        N = Client->TagCount();
    Client->SetStartSepRangeAnal(N);
    const bool separate = IsSeparateBlocks();
    // What the step sees of the newest tokens, read again after a rule that may have
    // changed them.
    TBlockRuleCandidates::TNewest seen = ReadNewest(Client, Source, N);
    const int& lastType = seen.Types[0];
    TNewestText newest;
    try {
        // As in DetectTags, the gates are looked at again only after a rule was asked.
        const std::vector<TBlockGate>* gates = &BlockGates();
        TBlockRuleCandidates::TWalk walk(FBlockCandidates, seen);
        for (int r; (r = walk.Next()) >= 0;) {
            const TBlockGate& gate = (*gates)[size_t(r)];
            TTagBlockCondition* rule = gate.Rule;
            // The tag-detection step has applied these already, token by token.
            if (separate && rule->BlockType() == btTagDetect && !rule->Block() && !rule->GrammaRule())
                continue;
            // Most rules fail on the type of the newest token: that is found out before
            // the dearer questions.
            if (!rule->GrammaRule() && !rule->OnBlockCheck &&
                FailsGate(gate, rule, Client, Source, N, lastType, newest))
                continue;
            if (!BlockRuleEnabled(Client, rule, OnlyGlobal, rule->FBlock.isNull()))
                continue;
            int refIdx = 0;
            bool accept = false;
            // As in DetectTags: the conditions alone change nothing, so what is read before
            // the rule is applied is what it saw before it was asked.
            const bool plain = !rule->GrammaRule() && !rule->OnBlockCheck;
            if (plain) {
                accept = rule->ConditionPlan().Check(Source, Client, N, rule->GetRefOffset(), refIdx,
                                                     gate.FirstSettled && seen.First >= 0 ? 1 : 0);
                if (!accept)
                    continue;
            }
            TGatesReread reread{this, gates, Client, N, Source, seen, newest, walk, r};
            if (!plain) {
                if (rule->GrammaRule()) {
                    refIdx = FGrammaParser->TestRule(N - 1, rule->GrammaRule(), Client);
                    accept = refIdx != -1;
                } else {
                    accept = rule->ConditionPlan().Check(Source, Client, N, rule->GetRefOffset(), refIdx,
                                                         gate.FirstSettled && seen.First >= 0 ? 1 : 0);
                    reread.Changed = accept;
                }
                if (rule->OnBlockCheck) {
                    reread.Changed = true;
                    rule->OnBlockCheck(rule, Client, Source, refIdx, accept);
                }
                if (!accept)
                    continue;
            }
            if (rule->StatesRemove() != 0 || rule->StatesAdd() != 0)
                Client->ApplyStates(rule);
            const int ref = rule->RefToCondEnd() ? refIdx : N - rule->GetRefOffset() - 1;
            const int ident = ref - rule->IdentIndex();
            if (ident >= 0 && ident < N) {
                switch (rule->BlockType()) {
                case btTagDetect:
                    if (!Client->DetectTag(rule, ident))
                        continue;
                    break;
                case btLineBreak:
                    if (!Client->CreateLineBreak(rule, ident))
                        continue;
                    break;
                case btRangeStart: {
                    if (rule->SelfClose())
                        Client->CloseRange(rule, ref);
                    const int start = ref - rule->BlockOffset();
                    if (start >= 0 && start < N) {
                        auto range = std::make_unique<TTextRange>(start, Client->Tags(start).StartPos());
                        range->FIdent = ident;
                        range->FRule = rule;
                        range->FCondIndex = N - 1;
                        if (rule->NoEndRule()) {
                            range->FEnd = N - rule->GetRefOffset() - 1;
                            range->FEndCondIndex = N - 1;
                            // The range covers the tokens the conditions matched; a start
                            // outside the tokens keeps the start token found above.
                            const int matchedStart = refIdx - rule->BlockOffset();
                            if (matchedStart >= 0 && matchedStart < N) {
                                range->FStart = matchedStart;
                                range->FStartPos = Client->Tags(matchedStart).StartPos();
                            }
                        }
                        Client->AddRange(std::move(range));
                    }
                    break;
                }
                case btRangeEnd:
                    if (!Client->CloseRange(rule, ref))
                        continue;
                    break;
                }
            }
            if (rule->CancelNextRules())
                return;
        }
    } catch (const std::exception& e) {
        ShowException(e);
    }
}

bool TSyntAnalyzer::OwnBlocksAreSeparate() const
{
    if (FAlwaysSyncBlockAnal)
        return false;
    for (int i = 0; i < FBlockRules->Count(); ++i)
        if (FBlockRules->Items(i)->StatesAdd() != 0 || FBlockRules->Items(i)->StatesRemove() != 0)
            return false;
    for (int i = 0; i < FSubAnalyzers->Count(); ++i)
        if (FSubAnalyzers->Items(i)->StatesAdd() != 0 || FSubAnalyzers->Items(i)->StatesRemove() != 0)
            return false;
    for (int i = 0; i < FTokenRules->Count(); ++i)
        if (FTokenRules->Items(i)->Block())
            return false;
    return true;
}

bool TSyntAnalyzer::FindSeparateBlocks()
{
    // Every lexer reachable through sub-lexer rules counts, each once: lexers may embed
    // each other, and the walk must end all the same.
    bool separate = true;
    QList<TSyntAnalyzer*> pending{this};
    QSet<const TSyntAnalyzer*> seen{this};
    while (separate && !pending.isEmpty()) {
        TSyntAnalyzer* lexer = pending.takeFirst();
        if (lexer != this && lexer->FSeparateBlocks != 0) {
            separate = lexer->FSeparateBlocks == 1;
            continue;
        }
        if (!lexer->OwnBlocksAreSeparate()) {
            separate = false;
            break;
        }
        for (int i = 0; i < lexer->FSubAnalyzers->Count(); ++i) {
            TSyntAnalyzer* sub = lexer->FSubAnalyzers->Items(i)->SyntAnalyzer();
            if (sub && !seen.contains(sub)) {
                seen.insert(sub);
                pending.append(sub);
            }
        }
    }
    FSeparateBlocks = separate ? 1 : 2;
    return separate;
}

void TSyntAnalyzer::ResetSeparateBlocks()
{
    // A cached answer covers the lexers embedded here, so the embedding lexers forget theirs too.
    QList<TSyntAnalyzer*> lexers;
    QSet<const TSyntAnalyzer*> seen;
    CollectMasters(lexers, seen);
    for (TSyntAnalyzer* lexer : lexers)
        lexer->FSeparateBlocks = 0;
}
