#include "engine/ecSyntAnal_lexer.h"

namespace {

// The length of an anchored forward match, 0 for none and for any failure; a match that
// ran out of its step budget marks `exceeded`, and a marked expression is not tried again
// (it would cost the whole budget at most positions) until it is set anew.
int MatchOf(TecRegExpr& expression, QStringView source, int pos, bool& exceeded)
{
    if (exceeded)
        return 0;
    try {
        const int length = expression.MatchLength(source, pos);
        if (expression.BudgetExceeded())
            exceeded = true;
        return length > 0 ? length : 0;
    } catch (...) {
        return 0;
    }
}

}  // namespace

// ---- TSubAnalyzerRule ----

TSubAnalyzerRule::TSubAnalyzerRule()
    : FStartRegExpr(std::make_unique<TecRegExpr>()), FEndRegExpr(std::make_unique<TecRegExpr>())
{
    SetDefaultModifiers(FStartRegExpr.get());
    SetDefaultModifiers(FEndRegExpr.get());
}

TSubAnalyzerRule::~TSubAnalyzerRule()
{
    // Deleted directly, it leaves its collection while it is still whole: the
    // collection's notice takes its sub-lexer's master list entry with it, which the base
    // destructor would do on an object whose members are already gone.
    if (Collection())
        SetCollection(nullptr);
}

bool TSubAnalyzerRule::GetIsInvalid() const
{
    return FStartBudgetExceeded || FEndBudgetExceeded || FStartRegExpr->IsInvalid() || FEndRegExpr->IsInvalid();
}

int TSubAnalyzerRule::MatchStart(QStringView Source, int Pos)
{
    return MatchOf(*FStartRegExpr, Source, Pos, FStartBudgetExceeded);
}

int TSubAnalyzerRule::MatchEnd(QStringView Source, int Pos)
{
    if (FEndBudgetExceeded || EndFailsInRun(Source, Pos))
        return 0;
    return MatchOf(*FEndRegExpr, Source, Pos, FEndBudgetExceeded);
}

bool TSubAnalyzerRule::EndFailsInRun(QStringView Source, int Pos)
{
    // An end expression such as "\s*\?>" is asked at every blank inside its region; the
    // run is read here, and the expression runs only where its second test may take a
    // character of the run or the one after it. Long runs, characters past U+00FF and
    // the text's end are left to the expression.
    static constexpr int kMaxRun = 256;
    if (FEndRunKnown == 0)
        FEndRunKnown = FEndRegExpr->LeadingRunLatin(FEndRun, FEndNext) ? 2 : 1;
    if (FEndRunKnown != 2)
        return false;
    const auto in = [](const std::array<quint64, 4>& set, char16_t c) { return (set[c >> 6] >> (c & 63)) & 1; };
    const int length = int(std::min<qsizetype>(Source.size(), Pos - 1 + kMaxRun));
    int p = Pos;
    for (; p <= length; ++p) {
        const char16_t c = Source[p - 1].unicode();
        if (c >= 256 || !in(FEndRun, c))
            break;
        if (in(FEndNext, c))
            return false;
    }
    if (p == Pos || p > length)
        return false;
    const char16_t after = Source[p - 1].unicode();
    return after < 256 && !in(FEndNext, after);
}

void TSubAnalyzerRule::SetStartExpression(const QString& Value)
{
    Changing();
    FStartRegExpr->SetExpression(Value);
    FStartBudgetExceeded = false;
    if (TSyntAnalyzer* lexer = SyntOwner())
        lexer->SubLexerStartsChanged();
    Changed(false);
}

void TSubAnalyzerRule::SetEndExpression(const QString& Value)
{
    Changing();
    FEndRegExpr->SetExpression(Value);
    FEndBudgetExceeded = false;
    FEndRunKnown = 0;
    Changed(false);
}

void TSubAnalyzerRule::SetFromTextBegin(bool Value)
{
    Changing();
    FFromTextBegin = Value;
    Changed(false);
}

void TSubAnalyzerRule::SetToTextEnd(bool Value)
{
    Changing();
    FToTextEnd = Value;
    Changed(false);
}

void TSubAnalyzerRule::SetIncludeBounds(bool Value)
{
    Changing();
    FIncludeBounds = Value;
    Changed(false);
}

bool TSubAnalyzerRule::OtherRuleUses(const TSyntAnalyzer* Lexer) const
{
    const TCollection* coll = Collection();
    if (!coll)
        return false;
    for (const TCollectionItem* item : coll->ItemList())
        if (item != this && static_cast<const TSubAnalyzerRule*>(item)->FSyntAnalyzer.data() == Lexer)
            return true;
    return false;
}

void TSubAnalyzerRule::SetSyntAnalyzer(TSyntAnalyzer* Value)
{
    if (Value == SyntAnalyzer())
        return;
    TSyntAnalyzer* owner = SyntOwner();
    if (Value && Value == owner)
        return;
    Changing();
    if (TSyntAnalyzer* old = SyntAnalyzer(); old && owner && !OtherRuleUses(old))
        old->RemoveMasterLexer(owner);
    FSyntAnalyzer = Value;
    if (Value && owner && !OtherRuleUses(Value))
        Value->AddMasterLexer(owner);
    Changed(false);
}

void TSubAnalyzerRule::DropSubLexer()
{
    TSyntAnalyzer* owner = SyntOwner();
    if (TSyntAnalyzer* old = SyntAnalyzer(); old && owner && !OtherRuleUses(old))
        old->RemoveMasterLexer(owner);
    FSyntAnalyzer = nullptr;
}

void TSubAnalyzerRule::AssignTo(TPersistent* Dest) const
{
    TRuleCollectionItem::AssignTo(Dest);
    auto* dest = qobject_cast<TSubAnalyzerRule*>(Dest);
    if (!dest)
        return;
    dest->SetStartExpression(StartExpression());
    dest->SetEndExpression(EndExpression());
    dest->SetSyntAnalyzer(SyntAnalyzer());
    dest->SetFromTextBegin(FFromTextBegin);
    dest->SetToTextEnd(FToTextEnd);
    dest->SetIncludeBounds(FIncludeBounds);
}

TSubAnalyzerRules::TSubAnalyzerRules(TComponent* SyntOwner)
    : TSyntCollection(TCollectionItemClass::Of<TSubAnalyzerRule>(), SyntOwner)
{
}

void TSubAnalyzerRules::Notify(TCollectionItem* Item, TCollectionNotification Action)
{
    TSyntCollection::Notify(Item, Action);
    if (Action == cnAdded)
        return;
    if (auto* lexer = qobject_cast<TSyntAnalyzer*>(SyntOwner()))
        lexer->StopClientsFinishing();
    // A rule that leaves takes its place in the sub-lexer's master list with it; otherwise
    // the sub-lexer would keep restarting a lexer that no longer embeds it.
    static_cast<TSubAnalyzerRule*>(Item)->DropSubLexer();
}

// ---- code templates ----

TCodeTemplate::TCodeTemplate() : FCode(std::make_unique<TStringList>())
{
    connect(FCode.get(), &TStringList::Changed, this, [this] { Changed(false); });
}

TCodeTemplate::~TCodeTemplate() = default;

void TCodeTemplate::SetName(const QString& Value)
{
    if (FName == Value)
        return;
    FName = Value;
    Changed(false);
}

void TCodeTemplate::SetDescription(const QString& Value)
{
    if (FDescription == Value)
        return;
    FDescription = Value;
    Changed(false);
}

void TCodeTemplate::SetCode(TStringList* Value)
{
    if (Value && Value != FCode.get())
        FCode->Assign(Value);
}

void TCodeTemplate::SetAdvanced(bool Value)
{
    if (FAdvanced == Value)
        return;
    FAdvanced = Value;
    Changed(false);
}

void TCodeTemplate::AssignTo(TPersistent* Dest) const
{
    auto* dest = qobject_cast<TCodeTemplate*>(Dest);
    if (!dest) {
        TCollectionItem::AssignTo(Dest);
        return;
    }
    dest->SetName(FName);
    dest->SetDescription(FDescription);
    dest->SetAdvanced(FAdvanced);
    dest->SetCode(FCode.get());
}

TCodeTemplates::TCodeTemplates(QObject* Owner) : TCollection(TCollectionItemClass::Of<TCodeTemplate>(), Owner) {}

TCodeTemplate* TCodeTemplates::FindTemplate(const QString& Name) const
{
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->Name().compare(Name, Qt::CaseInsensitive) == 0)
            return Items(i);
    return nullptr;
}
