#include "engine/ecSyntGramma.h"

void TGrammaAnalyzer::SetGramma(const QString& Value)
{
    if (FGramma == Value)
        return;
    FGramma = Value;
    Q_EMIT Changed();
}

void TGrammaAnalyzer::Assign(const TPersistent* Source)
{
    if (auto* from = qobject_cast<const TGrammaAnalyzer*>(Source)) {
        SetGramma(from->FGramma);
        return;
    }
    TPersistent::Assign(Source);
}

void TGrammaAnalyzer::CompileGramma(const QStringList&) {}

TParserRule* TGrammaAnalyzer::ParserRuleByName(const QString&) const { return nullptr; }

int TGrammaAnalyzer::TestRule(int, TParserRule*, TLexerClient*) const { return -1; }
