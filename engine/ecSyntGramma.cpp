/*
 * Answers whether compiled rules can be used, which tokens a match covers and which rule bears a
 * name, and keeps the grammar's text. A new text only raises Changed; the rules built from the
 * former one stay until they are cleared or compiled anew.
 */
#include "engine/ecSyntGramma.h"

#include "engine/ecStrUtils.h"

// ---- rules ----

TParserRuleItem::~TParserRuleItem()
{
    // Only a bracketed group belongs to its item; a rule referred to by name belongs to the
    // analyzer's list and would be freed twice.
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
    // Only the target's presence counts: following it would never end for a rule that names
    // itself.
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
    // An empty alternative is allowed only beside others: `A = "x" | ;` passes, `A = ;` does not.
    return Count() > 1 || (Count() == 1 && FBranches[0]->Count() > 0);
}

int TParserBranchNode::FirstToken() const
{
    // For children covering 7, 5 and none, the search from the back skips the -1 and gives 5.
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
    // Both point into the rule list and would dangle once it is emptied.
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
    // Of several rules with the same name the first is found.
    for (const auto& rule : FGrammaRules)
        if (SameTextAsciiNoCase(rule->FName, AName))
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
