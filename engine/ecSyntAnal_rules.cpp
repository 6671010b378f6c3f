/*
 * Gives each rule a number in a shared table, walks the parents of text ranges, ties clients to
 * their lexer, and implements the shared rule properties and the token rules. A setter first stops
 * the clients' finishing work through Changing, then stores the value, then reports it; changes to
 * the parent block or to matching also tell the lexer that its rule lists are stale. While a lexer
 * loads, style and block references are held as names, which Loaded turns into objects.
 */
#include "engine/ecSyntAnal_lexer.h"

#include "engine/ecMemoStrings.h"
#include "engine/ecStrUtils.h"
#include "platform/ExceptionReport.h"

#include <mutex>
#include <new>

// ---- records ----

TSyntToken::TSyntToken(TRuleCollectionItem* ARule, int AStartPos, int AEndPos)
    : FStartPos(AStartPos), FEndPos(AEndPos), FRuleId(ARule ? ARule->RuleId() : 0)
{
    // The cast gives null for a null rule as well as for a block rule, so both leave the type at
    // 0.
    if (auto* rule = qobject_cast<TTokenRule*>(ARule))
        FTokenType = rule->TokenType();
}

TSyntaxFormat* TSyntToken::Style() const
{
    const TRuleCollectionItem* rule = Rule();
    return rule ? rule->Style() : nullptr;
}

// ---- rule numbers ----

namespace RuleIds {

std::atomic<TRuleCollectionItem**> Chunks[kChunkCount];

namespace {

// Guards g_free, g_next and the making of chunks; readers in RuleOf do not take it.
std::mutex g_lock;
std::vector<quint32> g_free;  // numbers given back
quint32 g_next = 1;           // the first number never taken; 0 means no rule

}  // namespace

// Reuses the number given back last before taking a new one. The high bits pick the chunk and the
// low 12 bits the slot: number 5000 is slot 904 of chunk 1 (5000 = 4096 + 904).
quint32 Take(TRuleCollectionItem* Rule)
{
    const std::lock_guard<std::mutex> lock(g_lock);
    quint32 id;
    if (!g_free.empty()) {
        id = g_free.back();
        g_free.pop_back();
    } else {
        if (g_next >= quint32(kChunkCount) << kChunkShift)
            throw std::bad_alloc();  // as many rules alive as memory could hold
        id = g_next++;
        std::atomic<TRuleCollectionItem**>& chunk = Chunks[id >> kChunkShift];
        // Relaxed is enough here, as chunks are made only under the lock. The release store pairs
        // with the acquire load in RuleOf, so a reader that sees the new chunk also sees its slots
        // zeroed.
        if (!chunk.load(std::memory_order_relaxed))
            chunk.store(new TRuleCollectionItem*[kChunkMask + 1](), std::memory_order_release);
    }
    Chunks[id >> kChunkShift].load(std::memory_order_relaxed)[id & kChunkMask] = Rule;
    return id;
}

// Clearing the slot makes RuleOf return null for tokens that still hold the number, but only until
// Take hands it out again; from then on they name the new rule.
void Give(quint32 Id)
{
    const std::lock_guard<std::mutex> lock(g_lock);
    Chunks[Id >> kChunkShift].load(std::memory_order_relaxed)[Id & kChunkMask] = nullptr;
    g_free.push_back(Id);
}

}  // namespace RuleIds

// The number of ancestors: 0 for a range without a parent.
int TTextRange::Level() const
{
    int level = 0;
    for (const TTextRange* r = FParent; r; r = r->FParent)
        ++level;
    return level;
}

// True for an ancestor at any depth; a range is not its own parent, and null gives false.
bool TTextRange::IsParent(const TTextRange* Range) const
{
    for (const TTextRange* r = FParent; r; r = r->FParent)
        if (r == Range)
            return true;
    return false;
}

// ---- clients ----

TLexerClient::TLexerClient(TSyntAnalyzer* AOwner) : FOwner(AOwner)
{
    if (FOwner)
        FOwner->RegisterClient(this);
}

TLexerClient::~TLexerClient()
{
    if (FOwner)
        FOwner->UnregisterClient(this);
}

// ---- rules ----

void SetDefaultModifiers(TecRegExpr* Expression)
{
    Expression->SetModifierI(true);
    Expression->SetModifierG(true);
    Expression->SetModifierS(false);
    Expression->SetModifierM(true);
    Expression->SetModifierX(true);
    Expression->SetModifierR(false);
}

TSyntAnalyzer* TRuleCollectionItem::SyntOwner() const
{
    const TSyntCollection* coll = SyntCollection();
    return coll ? qobject_cast<TSyntAnalyzer*>(coll->SyntOwner()) : nullptr;
}

bool TRuleCollectionItem::IsLexerLoading() const
{
    const TSyntAnalyzer* lexer = SyntOwner();
    return lexer && lexer->ComponentState().testFlag(csLoading);
}

// Must run before the field is written, because the finishing work reads rule values; outside a
// lexer there is nothing to stop.
void TRuleCollectionItem::Changing() const
{
    if (TSyntAnalyzer* lexer = SyntOwner())
        lexer->StopClientsFinishing();
}

QString TRuleCollectionItem::StyleName() const
{
    if (IsLexerLoading())
        return FStyleName;
    return SyntOwner() && FFormat ? FFormat->DisplayName() : QString();
}

void TRuleCollectionItem::SetStyleName(const QString& Value)
{
    TSyntAnalyzer* lexer = SyntOwner();
    if (!lexer)
        return;
    // Only the name is kept during loading, and Loaded looks the style up later. After loading it
    // is resolved at once and FStyleName stays unused.
    if (IsLexerLoading()) {
        FStyleName = Value;
    } else {
        Changing();
        FFormat = lexer->Formats()->ItemByName(Value);
    }
    Changed(false);
}

QString TRuleCollectionItem::BlockName() const
{
    if (IsLexerLoading())
        return FBlockName;
    return SyntOwner() && FBlock ? FBlock->DisplayName() : QString();
}

void TRuleCollectionItem::SetBlockName(const QString& Value)
{
    TSyntAnalyzer* lexer = SyntOwner();
    if (!lexer)
        return;
    if (IsLexerLoading()) {
        FBlockName = Value;
        return;
    }
    Changing();
    FBlock = lexer->BlockRules()->ItemByName(Value);
    // The parent block decides where a rule is enabled, so the lexer's lists per parser state go
    // stale with it; a style change needs no such call.
    EnablingChanged();
    Changed(false);
}

void TRuleCollectionItem::SetStyle(TSyntaxFormat* Value)
{
    if (FFormat == Value)
        return;
    Changing();
    FFormat = Value;
    Changed(false);
}

TTagBlockCondition* TRuleCollectionItem::Block() const { return static_cast<TTagBlockCondition*>(FBlock.data()); }

void TRuleCollectionItem::SetBlock(TTagBlockCondition* Value)
{
    if (FBlock == Value)
        return;
    Changing();
    FBlock = Value;
    EnablingChanged();
    Changed(false);
}

// An empty name leaves the reference as it is. The names are cleared afterwards, since from then
// on the getters ask the objects.
void TRuleCollectionItem::Loaded()
{
    TSyntAnalyzer* lexer = SyntOwner();
    if (!lexer)
        return;
    if (!FStyleName.isEmpty())
        FFormat = lexer->Formats()->ItemByName(FStyleName);
    if (!FBlockName.isEmpty()) {
        FBlock = lexer->BlockRules()->ItemByName(FBlockName);
        EnablingChanged();
    }
    FStyleName.clear();
    FBlockName.clear();
}

void TRuleCollectionItem::EnablingChanged()
{
    if (TSyntAnalyzer* lexer = SyntOwner())
        lexer->TokenRuleEnablingChanged();
}

void TRuleCollectionItem::AssignTo(TPersistent* Dest) const
{
    TSyntCollectionItem::AssignTo(Dest);
    auto* dest = qobject_cast<TRuleCollectionItem*>(Dest);
    if (!dest)
        return;
    // Copied by name, not by pointer, so that the destination finds the style and block of that
    // name in its own lexer. A destination outside a lexer ignores both.
    dest->SetStyleName(StyleName());
    dest->SetBlockName(BlockName());
    dest->SetStrictParent(FStrictParent);
    dest->SetNotParent(FNotParent);
    dest->SetAlwaysEnabled(FAlwaysEnabled);
    dest->SetStatesAbsent(FStatesAbsent);
    dest->SetStatesAdd(FStatesAdd);
    dest->SetStatesRemove(FStatesRemove);
    dest->SetStatesPresent(FStatesPresent);
}

// ---- token rules ----

void RuleEventAssigned(TTokenRule* Rule)
{
    Rule->MatchingChanged();
}

TTokenRule::TTokenRule() : FRegExpr(std::make_unique<TecRegExpr>())
{
    SetDefaultModifiers(FRegExpr.get());
    // Also changes made through RegExpr().
    FRegExpr->OnChange = [this] { MatchingChanged(); };
}

void TTokenRule::MatchingChanged()
{
    if (TSyntAnalyzer* lexer = SyntOwner())
        lexer->TokenRuleMatchingChanged();
}

TTokenRule::~TTokenRule() = default;

// The charset can only be read here: during construction the rule has no collection yet, and so no
// lexer.
void TTokenRule::AddedToCollection()
{
    TRuleCollectionItem::AddedToCollection();
    if (const TSyntAnalyzer* lexer = SyntOwner())
        FRegExpr->SetCodePage(uint(CharsetToCodePage(lexer->Charset().Value())));
}

bool TTokenRule::GetIsInvalid() const { return FBudgetExceeded || FRegExpr->IsInvalid(); }

int TTokenRule::Match(QStringView Source, int Pos)
{
    // An expression that ran out of its budget once would do so again at most positions,
    // each time costing the whole budget: it matches nothing until the rule changes.
    if (FBudgetExceeded)
        return 0;
    // An expression of a file the user imported must never stop the analysis.
    try {
        const int length = FRegExpr->MatchLength(Source, Pos);
        if (FRegExpr->BudgetExceeded())
            FBudgetExceeded = true;
        // An empty match counts as none, so a positive result always moves the caller forward.
        return length > 0 ? length : 0;
    } catch (...) {
        return 0;
    }
}

void TTokenRule::SetExpression(const QString& Value)
{
    Changing();
    // A failing expression is reported to the user and not thrown on. The budget mark is cleared
    // in either case, so Match tries the rule again.
    try {
        FRegExpr->SetExpression(Value);
    } catch (const std::exception& e) {
        ShowException(e);
    }
    FBudgetExceeded = false;
    Changed(false);
}

void TTokenRule::AssignTo(TPersistent* Dest) const
{
    TRuleCollectionItem::AssignTo(Dest);
    auto* dest = qobject_cast<TTokenRule*>(Dest);
    if (!dest)
        return;
    dest->SetTokenType(FTokenType);
    dest->SetExpression(Expression());
    // Assigning the match event copies the function alone and tells the destination's lexer, whose
    // first-character lists depend on whether a rule has an event.
    dest->OnMatchToken = OnMatchToken;
    dest->OnMouseClick = OnMouseClick;
    dest->SetColumnFrom(FColumnFrom);
    dest->SetColumnTo(FColumnTo);
}

TTokenRuleCollection::TTokenRuleCollection(TComponent* SyntOwner)
    : TSyntCollection(TCollectionItemClass::Of<TTokenRule>(), SyntOwner)
{
}

void TTokenRuleCollection::Notify(TCollectionItem* Item, TCollectionNotification Action)
{
    TSyntCollection::Notify(Item, Action);
    // Before the change notice, which an update holds back.
    if (auto* lexer = qobject_cast<TSyntAnalyzer*>(SyntOwner()))
        lexer->TokenRuleMatchingChanged();
    // For anything but an addition the finishing work is stopped, as it may still be reading the
    // rule concerned.
    if (Action != cnAdded)
        if (auto* lexer = qobject_cast<TSyntAnalyzer*>(SyntOwner()))
            lexer->StopClientsFinishing();
}
