#include "engine/ecSyntAnal_lexer.h"

#include "engine/ecMemoStrings.h"
#include "engine/ecStrUtils.h"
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

// The type of token N - 1, which the block rules test first: read once, and again after
// a rule that may have changed it.
int LastTokenType(TLexerClient* client, int n)
{
    return n > 0 && n <= client->TagCount() ? client->Tags(n - 1).TokenType() : -1;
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
        const int type = test.Offset == 0 ? lastType
                         : t < client->TagCount() ? client->Tags(t).TokenType()
                                                  : -1;
        if (!test.Cond->HasTokenType(type))
            return true;
    }
    return false;
}

// A token's text as TSingleTagCondition::CheckToken cuts it from the text.
QStringView TokenText(const TSyntToken& token, QStringView source)
{
    const qsizetype start = std::clamp<qsizetype>(token.StartPos(), 0, source.size());
    const qsizetype end = std::clamp<qsizetype>(token.EndPos(), start, source.size());
    return source.mid(start, end - start);
}

// The newest token's text, which most text tests of a step read: cut once, when the
// first of them asks, and again after a rule that may have changed the tokens.
struct TNewestText {
    bool Read = false;
    bool Exists = false;
    QStringView Text;
};

// The text test of a gate: the token its offset places before the newest one is none the
// condition can take.
template <typename TGate>
Q_NEVER_INLINE bool FailsText(const TGate& gate, TLexerClient* client, QStringView source, int n, TNewestText& newest)
{
    const int t = n - 1 - gate.TextOffset;
    if (gate.TextOffset == 0) {
        if (!newest.Read) {
            newest.Read = true;
            newest.Exists = t >= 0 && t < client->TagCount();
            if (newest.Exists)
                newest.Text = TokenText(client->Tags(t), source);
        }
        return !newest.Exists || !gate.Text.Passes(newest.Text);
    }
    if (t < 0 || t >= client->TagCount())
        return true;
    return !gate.Text.Passes(TokenText(client->Tags(t), source));
}

// The block rule's type tests of the newest tokens (token N - 1 has type LastType), by
// its gate, then its text test. Asked for every rule after every token: kept inline in
// the rule walks, as far as the test of the newest token's type.
template <typename TGate>
Q_ALWAYS_INLINE bool FailsGate(const TGate& gate, const TTagBlockCondition* rule, TLexerClient* client,
                               QStringView source, int n, int lastType, TNewestText& newest)
{
    bool fails = false;
    switch (gate.Kind) {
    case TGate::Never: return true;
    case TGate::ByType:
        fails = n <= 0 || !gate.Tests[0].Cond->HasTokenType(lastType) ||
                (gate.TestCount > 1 && FailsTypes(gate, 1, client, n, lastType));
        break;
    case TGate::ByTypes: fails = FailsTypes(gate, 0, client, n, lastType); break;
    case TGate::Dynamic: return rule->FailsByTokenType(client, n, lastType);
    default: break;
    }
    return fails || (gate.TextOffset >= 0 && FailsText(gate, client, source, n, newest));
}

}  // namespace

// After a rule was asked: its event, or what it does when it accepts, may change the
// tokens (the newest one's type) and the rules (with them the gates). A rule whose
// conditions alone turned it down changed nothing, and nothing is read again.
struct TSyntAnalyzer::TGatesReread {
    TSyntAnalyzer* Lexer;
    const std::vector<TBlockGate>*& Gates;
    TLexerClient* Client;
    int N;
    int& LastType;
    TNewestText& Newest;
    bool Changed = true;
    ~TGatesReread()
    {
        if (!Changed)
            return;
        Gates = &Lexer->BlockGates();
        LastType = LastTokenType(Client, N);
        Newest.Read = false;
    }
};

namespace {

bool Enabled(TLexerClient* client, const TRuleCollectionItem* rule, bool onlyGlobal)
{
    if (client)
        return client->IsEnabled(rule, onlyGlobal);
    return rule->Enabled() && (!onlyGlobal || rule->AlwaysEnabled());
}

}  // namespace

const std::vector<TSyntAnalyzer::TBlockGate>& TSyntAnalyzer::BlockGates()
{
    if (FBlockGatesReady && FBlockGates.size() == size_t(FBlockRules->Count()))
        return FBlockGates;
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
    FBlockGatesReady = true;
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
        return TSyntToken(rule, APos - 1, APos - 1 + length);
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
            next = entry;
            rule = static_cast<TTokenRule*>(rules[next++]);
            // Its expression can start here; an event may make a token anyway.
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
        if (Client)
            Client->ApplyStates(rule);
        return TSyntToken(rule, APos - 1, APos - 1 + length);
    }
    return std::nullopt;
}

void TSyntAnalyzer::DetectTags(TLexerClient* Client, QStringView Source, bool OnlyGlobal)
{
    if (!Client)
        return;
    const int n = Client->TagCount();
    // The newest token's type, read again after a rule that may have changed it.
    int lastType = LastTokenType(Client, n);
    TNewestText newest;
    // The rules come from their gates, which are looked at again only after a rule was
    // asked: nothing else runs code that could change the rules.
    const std::vector<TBlockGate>* gates = &BlockGates();
    for (size_t r = 0; r < gates->size(); ++r) {
        const TBlockGate& gate = (*gates)[r];
        TTagBlockCondition* rule = gate.Rule;
        if (!rule->Enabled() || rule->BlockType() != btTagDetect || rule->Block() || rule->GrammaRule() ||
            (OnlyGlobal && !rule->AlwaysEnabled()))
            continue;
        if (!rule->OnBlockCheck && FailsGate(gate, rule, Client, Source, n, lastType, newest))
            continue;
        TGatesReread reread{this, gates, Client, n, lastType, newest};
        int refIdx = 0;
        bool accept = rule->Check(Source, Client, n, refIdx);
        if (rule->OnBlockCheck)
            rule->OnBlockCheck(rule, Client, Source, refIdx, accept);
        else if (!accept)
            reread.Changed = false;
        if (!accept)
            continue;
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
    // The newest token's type, read again after a rule that may have changed it.
    int lastType = LastTokenType(Client, N);
    TNewestText newest;
    try {
        // As in DetectTags, the gates are looked at again only after a rule was asked.
        const std::vector<TBlockGate>* gates = &BlockGates();
        for (size_t r = 0; r < gates->size(); ++r) {
            const TBlockGate& gate = (*gates)[r];
            TTagBlockCondition* rule = gate.Rule;
            // The tag-detection step has applied these already, token by token.
            if (separate && rule->BlockType() == btTagDetect && !rule->Block() && !rule->GrammaRule())
                continue;
            // Most rules fail on the type of the newest token: that is found out before
            // the dearer questions.
            if (!rule->GrammaRule() && !rule->OnBlockCheck &&
                FailsGate(gate, rule, Client, Source, N, lastType, newest))
                continue;
            if (!Client->IsEnabled(rule, OnlyGlobal))
                continue;
            TGatesReread reread{this, gates, Client, N, lastType, newest};
            int refIdx = 0;
            bool accept;
            if (rule->GrammaRule()) {
                refIdx = FGrammaParser->TestRule(N - 1, rule->GrammaRule(), Client);
                accept = refIdx != -1;
            } else {
                accept = rule->Check(Source, Client, N, refIdx);
                reread.Changed = accept;
            }
            if (rule->OnBlockCheck) {
                reread.Changed = true;
                rule->OnBlockCheck(rule, Client, Source, refIdx, accept);
            }
            if (!accept)
                continue;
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

bool TSyntAnalyzer::IsSeparateBlocks()
{
    if (FSeparateBlocks != 0)
        return FSeparateBlocks == 1;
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
