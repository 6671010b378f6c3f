#include "engine/ecSyntAnal_lexer.h"

#include "engine/ecSyntAnal_condplan.h"
#include "engine/ecSyntAnal_skipwalk.h"
#include "engine/ecTokenList.h"

TTagBlockCondition::TTagBlockCondition()
    : FConditions(std::make_unique<TConditionCollection>(this)), FPen(std::make_unique<TPen>())
{
    FConditions->OnChange = [this](TConditionCollection*) { Changed(false); };
    connect(FPen.get(), &TPen::Changed, this, [this] { Changed(false); });
}

TTagBlockCondition::~TTagBlockCondition()
{
    FConditions->OnChange = nullptr;
    // Deleted directly, it leaves its collection while it is still whole: the lexer's
    // notice clears the rules' references to it, which the base destructor would do on an
    // object that is no longer a rule.
    if (Collection())
        SetCollection(nullptr);
}

bool TTagBlockCondition::GetIsInvalid() const
{
    for (int i = 0; i < FConditions->Count(); ++i)
        if (FConditions->Items(i)->MaskRanAway())
            return true;
    return false;
}

bool TTagBlockCondition::FailsByTokenType(TLexerClient* Tags, int N, int LastType) const
{
    const int count = FConditions->Count();
    if (count == 0)
        return true;
    const TSingleTagCondition* first = FConditions->Items(0);
    const TTagConditionType type = first->CondType();
    if (type == tcNotEqual || first->IsTokenSetEmpty())
        return false;
    if (type == tcSkip && count > 1 && FConditions->Items(1)->CondType() != tcSkip)
        return false;
    // Asked for most rules after most tokens: read from the client's own list where it
    // has one (no virtual call).
    const TTokenList* list = Tags->DirectTokens();
    const int t = N - 1 - GetRefOffset();
    if (t < 0 || t >= N || t >= (list ? list->Count() : Tags->TagCount()))
        return true;
    if (t == N - 1)
        return !first->HasTokenType(LastType);
    return !first->HasTokenType(list ? (*list)[t].TokenType() : Tags->Tags(t).TokenType());
}

namespace {

// What a condition answers from the token's type alone, as CheckToken would: a skip
// condition with types never looks further, any other condition with types fails (or, for
// "not equal", passes) on a type it leaves out. False when the text has to be asked.
inline bool DecidedByType(const TSingleTagCondition* cond, int tokenType, bool& answer)
{
    if (cond->IsTokenSetEmpty())
        return false;
    const bool has = cond->HasTokenType(tokenType);
    if (cond->CondType() == tcSkip) {
        answer = has;
        return true;
    }
    if (has)
        return false;
    answer = cond->CondType() == tcNotEqual;
    return true;
}

// A skip condition followed by another: walks back from token t over the tokens the skip
// takes until one the next condition takes; false when a token neither takes ends the
// walk. A skip walks back over every attribute of a tag at its end, for several rules:
// most tokens there are settled by their type, without a call.
// `list`: the list `tokens` reads, when it reads one as it is.
template <typename TTokens>
Q_ALWAYS_INLINE bool SkipBack(QStringView source, const TTokens& tokens, const TTokenList* list,
                              TSingleTagCondition* skip, TSingleTagCondition* next, int& t, int& s)
{
    if (skip->TokenTypeWordCount() == 1 && next->TokenTypeWordCount() == 1 && !skip->IsTokenSetEmpty() &&
        !next->IsTokenSetEmpty()) {
        // Types 0 to 31 in both sets, as DecidedByType tests them, read once for the walk.
        return SkipBackByTypes(tokens, list, skip->TokenTypes(), next->TokenTypes(), next->CondType() == tcNotEqual,
                               [&](const TSyntToken& token) { return next->CheckToken(source, token); }, t, s);
    }
    for (; t >= 0; --t, ++s) {
        const TSyntToken& token = tokens(t);
        const int type = token.TokenType();
        bool answer = false;
        if (!DecidedByType(next, type, answer))
            answer = next->CheckToken(source, token);
        if (answer)
            return true;
        if (!DecidedByType(skip, type, answer))
            answer = skip->CheckToken(source, token);
        if (!answer)
            return false;
    }
    return true;
}

// The conditions of a rule against the first n tokens, read through `tokens` (of which
// there are `tokenCount`); see TTagBlockCondition::Check.
template <typename TTokens>
Q_ALWAYS_INLINE bool CheckConditions(const QList<TCollectionItem*>& conditions, int a, QStringView source,
                                     const TTokens& tokens, const TTokenList* list, int tokenCount, int n,
                                     int& refIdx)
{
    const auto item = [&conditions](int i) { return static_cast<TSingleTagCondition*>(conditions[i]); };
    const int count = int(conditions.size());
    int k = 0;  // skip conditions used
    int s = 0;  // tokens skipped
    for (int i = 0; i < count; ++i) {
        int t = n - 1 - a - i + k - s;
        TSingleTagCondition* cond = item(i);
        if (cond->CondType() == tcSkip && i + 1 < count && item(i + 1)->CondType() != tcSkip) {
            TSingleTagCondition* next = item(i + 1);
            if (!SkipBack(source, tokens, list, cond, next, t, s) || t < 0)
                return false;
            // The walk ended on a token the next condition takes (t < n, as a is not
            // negative): asking it again would answer the same.
            ++i;
            ++k;
            if (t >= tokenCount && next->CondType() != tcNotEqual)
                return false;
            continue;
        }
        // A token index past the newest token (a negative reference offset is larger
        // than the tokens there are) is no token at all.
        if (t < 0 || t >= n || t >= tokenCount) {
            if (cond->CondType() != tcNotEqual)
                return false;
            continue;
        }
        if (!cond->CheckToken(source, tokens(t)))
            return false;
    }
    refIdx = n + k - count - a - s;
    return count > 0;
}

}  // namespace

const TConditionPlan& TTagBlockCondition::MakeConditionPlan()
{
    FPlan = std::make_unique<TConditionPlan>(*FConditions);
    return *FPlan;
}

bool TTagBlockCondition::Check(QStringView Source, TLexerClient* Tags, int N, int& RefIdx, int From)
{
    return ConditionPlan().Check(Source, Tags, N, GetRefOffset(), RefIdx, From);
}

void TTagBlockCondition::DropConditionPlan() const { FPlan.reset(); }

bool TTagBlockCondition::CheckEachCondition(QStringView Source, TLexerClient* Tags, int N, int& RefIdx)
{
    // Asked after most tokens, by several rules: the conditions are read from the list
    // itself, which nothing here changes, and the tokens from the client's own list where
    // it has one (no virtual call per token). Asking a condition changes no token.
    const QList<TCollectionItem*>& conditions = FConditions->ItemList();
    const int a = GetRefOffset();
    if (const TTokenList* list = Tags->DirectTokens())
        return CheckConditions(
            conditions, a, Source, [list](int t) -> const TSyntToken& { return list->Items(t); }, list, list->Count(),
            N, RefIdx);
    return CheckConditions(
        conditions, a, Source, [Tags](int t) -> const TSyntToken& { return Tags->Tags(t); }, nullptr,
        Tags->TagCount(), N, RefIdx);
}

void TTagBlockCondition::SetBlockType(TTagBlockType Value)
{
    Changing();
    FBlockType = Value;
    if (Value == btTagDetect || Value == btLineBreak) {
        FBlockOffset = 0;
        FBlockEndCond = nullptr;
        FBlockEndName.clear();
    }
    Changed(false);
}

void TTagBlockCondition::SetConditionList(TConditionCollection* Value)
{
    if (Value && Value != FConditions.get()) {
        Changing();
        FConditions->Assign(Value);
    }
}

QString TTagBlockCondition::BlockEnd() const
{
    if (IsLexerLoading())
        return FBlockEndName;
    return SyntOwner() && FBlockEndCond ? FBlockEndCond->DisplayName() : QString();
}

void TTagBlockCondition::SetBlockEnd(const QString& Value)
{
    if (!SyntOwner())
        return;
    if (IsLexerLoading()) {
        FBlockEndName = Value;
    } else {
        Changing();
        FBlockEndCond = SyntCollection()->ItemByName(Value);
    }
    Changed(false);
}

TTagBlockCondition* TTagBlockCondition::BlockEndCond() const
{
    return static_cast<TTagBlockCondition*>(FBlockEndCond.data());
}

void TTagBlockCondition::SetBlockEndCond(TTagBlockCondition* Value)
{
    if (FBlockEndCond == Value)
        return;
    Changing();
    FBlockEndCond = Value;
    Changed(false);
}

void TTagBlockCondition::SetGrammaRuleName(const QString& Value)
{
    if (FGrammaRuleName == Value)
        return;
    Changing();
    FGrammaRuleName = Value;
    ResolveGrammaRule();
}

void TTagBlockCondition::ResolveGrammaRule()
{
    TSyntAnalyzer* lexer = SyntOwner();
    TParserRule* rule =
        lexer && !FGrammaRuleName.isEmpty() ? lexer->Gramma()->ParserRuleByName(FGrammaRuleName) : nullptr;
    // A rule that matches through the grammar is asked whatever the token types.
    if (lexer && bool(rule) != bool(FGrammaRule))
        lexer->ResetBlockGates();
    FGrammaRule = rule;
}

void RuleEventAssigned(TTagBlockCondition* Rule)
{
    if (TSyntAnalyzer* lexer = Rule->SyntOwner())
        lexer->ResetBlockGates();
}

QString TTagBlockCondition::TreeItemStyle() const
{
    if (IsLexerLoading())
        return FTreeItemStyle;
    return SyntOwner() && FTreeItemStyleObj ? FTreeItemStyleObj->DisplayName() : QString();
}

void TTagBlockCondition::SetTreeItemStyle(const QString& Value)
{
    TSyntAnalyzer* lexer = SyntOwner();
    if (!lexer)
        return;
    if (IsLexerLoading()) {
        FTreeItemStyle = Value;
    } else {
        Changing();
        FTreeItemStyleObj = lexer->Formats()->ItemByName(Value);
    }
    Changed(false);
}

QString TTagBlockCondition::TreeGroupStyle() const
{
    if (IsLexerLoading())
        return FTreeGroupStyle;
    return SyntOwner() && FTreeGroupStyleObj ? FTreeGroupStyleObj->DisplayName() : QString();
}

void TTagBlockCondition::SetTreeGroupStyle(const QString& Value)
{
    TSyntAnalyzer* lexer = SyntOwner();
    if (!lexer)
        return;
    if (IsLexerLoading()) {
        FTreeGroupStyle = Value;
    } else {
        Changing();
        FTreeGroupStyleObj = lexer->Formats()->ItemByName(Value);
    }
    Changed(false);
}

void TTagBlockCondition::SetTreeItemStyleObj(TSyntaxFormat* Value)
{
    if (FTreeItemStyleObj == Value)
        return;
    Changing();
    FTreeItemStyleObj = Value;
    Changed(false);
}

void TTagBlockCondition::SetTreeGroupStyleObj(TSyntaxFormat* Value)
{
    if (FTreeGroupStyleObj == Value)
        return;
    Changing();
    FTreeGroupStyleObj = Value;
    Changed(false);
}

void TTagBlockCondition::SetPen(TPen* Value)
{
    if (Value && Value != FPen.get()) {
        Changing();
        FPen->Assign(Value);
    }
}

void TTagBlockCondition::SetAutoCloseText(const QString& Value)
{
    SetField(FAutoCloseText, Value == QStringLiteral("\r\n") ? QString() : Value);
}

void TTagBlockCondition::Loaded()
{
    TRuleCollectionItem::Loaded();
    TSyntAnalyzer* lexer = SyntOwner();
    if (!lexer)
        return;
    if (!FBlockEndName.isEmpty())
        FBlockEndCond = lexer->BlockRules()->ItemByName(FBlockEndName);
    if (!FTreeItemStyle.isEmpty())
        FTreeItemStyleObj = lexer->Formats()->ItemByName(FTreeItemStyle);
    if (!FTreeGroupStyle.isEmpty())
        FTreeGroupStyleObj = lexer->Formats()->ItemByName(FTreeGroupStyle);
    FBlockEndName.clear();
    FTreeItemStyle.clear();
    FTreeGroupStyle.clear();
}

void TTagBlockCondition::AssignTo(TPersistent* Dest) const
{
    TRuleCollectionItem::AssignTo(Dest);
    auto* dest = qobject_cast<TTagBlockCondition*>(Dest);
    if (!dest)
        return;
    dest->SetBlockType(FBlockType);
    dest->SetConditionList(FConditions.get());
    dest->SetIdentIndex(FIdentIndex);
    dest->SetLinePos(FLinePos);
    dest->SetBlockOffset(FBlockOffset);
    dest->SetBlockEnd(BlockEnd());
    dest->SetEndOfTextClose(FEndOfTextClose);
    dest->SetNotCollapsed(FNotCollapsed);
    dest->SetSameIdent(FSameIdent);
    dest->SetHighlight(FHighlight);
    dest->SetInvertColors(FInvertColors);
    dest->SetDisplayInTree(FDisplayInTree);
    dest->SetNameFmt(FNameFmt);
    dest->SetGroupFmt(FGroupFmt);
    dest->SetRefToCondEnd(FRefToCondEnd);
    dest->SetDynHighlight(FDynHighlight);
    dest->SetHighlightPos(FHighlightPos);
    dest->SetDynSelectMin(FDynSelectMin);
    dest->SetCancelNextRules(FCancelNextRules);
    dest->SetDrawStaple(FDrawStaple);
    dest->SetGroupIndex(FGroupIndex);
    dest->SetCollapseFmt(FCollapseFmt);
    dest->OnBlockCheck = OnBlockCheck;
    dest->SetSelfClose(FSelfClose);
    dest->SetNoEndRule(FNoEndRule);
    dest->SetGrammaRuleName(FGrammaRuleName);
    dest->SetTokenType(FTokenType);
    dest->SetTreeItemStyle(TreeItemStyle());
    dest->SetTreeGroupStyle(TreeGroupStyle());
    dest->SetTreeItemImage(FTreeItemImage);
    dest->SetTreeGroupImage(FTreeGroupImage);
    dest->SetPen(FPen.get());
    dest->SetUseCustomPen(FUseCustomPen);
    dest->SetIgnoreAsParent(FIgnoreAsParent);
    dest->SetAutoCloseMode(FAutoCloseMode);
    dest->SetAutoCloseText(FAutoCloseText);
    dest->SetAutoCloseInternal(FAutoCloseInternal);
}

TBlockRuleCollection::TBlockRuleCollection(TComponent* SyntOwner)
    : TSyntCollection(TCollectionItemClass::Of<TTagBlockCondition>(), SyntOwner)
{
}

void TBlockRuleCollection::Notify(TCollectionItem* Item, TCollectionNotification Action)
{
    TSyntCollection::Notify(Item, Action);
    if (Action != cnAdded)
        if (auto* lexer = qobject_cast<TSyntAnalyzer*>(SyntOwner()))
            lexer->StopClientsFinishing();
}
