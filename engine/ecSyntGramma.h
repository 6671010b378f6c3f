#pragma once
// The grammar of a lexer: a text of named rules over token types that a block rule may use
// in place of its tag conditions. This holds the text, which lexer files keep as
// "Gramma.Gramma", and the three calls the lexer makes; compiling the notation and
// matching rules against tokens belong to the grammar analyzer built on it, so until then
// no rule resolves and nothing matches.

#include "platform/Persistent.h"

#include <QString>
#include <QStringList>

class TLexerClient;
class TParserRule;

class TGrammaAnalyzer : public TPersistent {
    Q_OBJECT
    Q_PROPERTY(QString Gramma READ Gramma WRITE SetGramma)

public:
    explicit TGrammaAnalyzer(QObject* parent = nullptr) : TPersistent(parent) {}

    QString Gramma() const { return FGramma; }
    // Signals Changed only when the text differs.
    void SetGramma(const QString& Value);
    void Clear() { SetGramma(QString()); }
    void Assign(const TPersistent* Source) override;

    // Compiles the text against the lexer's token type names.
    void CompileGramma(const QStringList& TokenTypeNames);
    // The rule of that name, or none.
    TParserRule* ParserRuleByName(const QString& Name) const;
    // The index of the earliest token of a match of `Rule` that ends at token `FromIdx`
    // of `Tags`, or -1.
    int TestRule(int FromIdx, TParserRule* Rule, TLexerClient* Tags) const;

Q_SIGNALS:
    void Changed();

private:
    QString FGramma;
};
