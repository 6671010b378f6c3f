#include "engine/ecSyntGramma.h"

namespace {

bool SameNameAscii(QStringView a, QStringView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        char16_t x = a[i].unicode();
        char16_t y = b[i].unicode();
        if (x >= u'a' && x <= u'z')
            x = char16_t(x - 32);
        if (y >= u'a' && y <= u'z')
            y = char16_t(y - 32);
        if (x != y)
            return false;
    }
    return true;
}

}  // namespace

// ---- rules ----

TParserRuleItem::~TParserRuleItem()
{
    if (FOwnRule)
        delete FParserRule;
}

bool TParserRuleItem::IsValid() const
{
    switch (FItemType) {
    case itTerminal:
    case itTerminalNoCase:
        return !FTerminal.isEmpty();
    case itTokenRule:
        return FTokenType != -1;
    case itParserRule:
        return FParserRule != nullptr;
    }
    return false;
}

bool TParserRuleBranch::IsValid() const
{
    for (const auto& item : FItems)
        if (!item->IsValid())
            return false;
    return true;
}

bool TParserRule::IsValid() const
{
    if (FOverLimit)
        return false;
    for (const auto& branch : FBranches)
        if (!branch->IsValid())
            return false;
    return Count() > 1 || (Count() == 1 && FBranches[0]->Count() > 0);
}

int TParserBranchNode::FirstToken() const
{
    for (auto it = FNodes.rbegin(); it != FNodes.rend(); ++it)
        if (const int t = (*it)->FirstToken(); t != -1)
            return t;
    return -1;
}

int TParserBranchNode::LastToken() const
{
    for (const auto& node : FNodes)
        if (const int t = node->LastToken(); t != -1)
            return t;
    return -1;
}

// ---- the analyzer ----

TGrammaAnalyzer::TGrammaAnalyzer(QObject* parent) : TPersistent(parent) {}

TGrammaAnalyzer::~TGrammaAnalyzer() = default;

void TGrammaAnalyzer::SetGramma(const QString& Value)
{
    if (FGramma == Value)
        return;
    FGramma = Value;
    Q_EMIT Changed();
}

void TGrammaAnalyzer::ClearRules()
{
    FRoot = nullptr;
    FSkipRule = nullptr;
    FGrammaRules.clear();
}

void TGrammaAnalyzer::Clear()
{
    ClearRules();
    SetGramma(QString());
}

void TGrammaAnalyzer::Assign(const TPersistent* Source)
{
    if (auto* from = qobject_cast<const TGrammaAnalyzer*>(Source)) {
        SetGramma(from->FGramma);
        return;
    }
    TPersistent::Assign(Source);
}

TParserRule* TGrammaAnalyzer::ParserRuleByName(const QString& AName) const
{
    if (AName.isEmpty())
        return nullptr;
    for (const auto& rule : FGrammaRules)
        if (SameNameAscii(rule->FName, AName))
            return rule.get();
    return nullptr;
}

int TGrammaAnalyzer::IndexOfRule(const TParserRule* Rule) const
{
    for (size_t i = 0; i < FGrammaRules.size(); ++i)
        if (FGrammaRules[i].get() == Rule)
            return int(i);
    return -1;
}
