#pragma once
// The grammar of a lexer: named rules in an EBNF-like notation over token texts and token
// types, which a block rule may use in place of its tag conditions. Rules are matched
// backwards: a rule matches at a token when its last item matches that token and the
// earlier items match the tokens before it. The text is kept as "Gramma.Gramma" in lexer
// files; the lexer compiles it against its token type names whenever either changes.
//
// Matching is bounded: rules nested deeper than a fixed limit, or a match taking more than
// a fixed number of steps, give no match and mark the rule so it is not tried again until
// the grammar is compiled anew (a self-recursive rule over a long token chain would
// otherwise overflow the stack or stall the analysis).

#include "platform/Persistent.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class TLexerClient;
class TParserRule;
class TParserRuleBranch;

enum TParserItemType { itTerminal, itTerminalNoCase, itTokenRule, itParserRule };

// One item of an alternative, with its repetition bounds (RepMax -1: unbounded).
class TParserRuleItem {
public:
    TParserRuleItem() = default;
    ~TParserRuleItem();
    TParserRuleItem(const TParserRuleItem&) = delete;
    TParserRuleItem& operator=(const TParserRuleItem&) = delete;

    TParserItemType ItemType() const { return FItemType; }
    QString Terminal() const { return FTerminal; }
    int TokenType() const { return FTokenType; }
    TParserRule* ParserRule() const { return FParserRule; }
    TParserRuleBranch* Branch() const { return FBranch; }
    int RepMin() const { return FRepMin; }
    int RepMax() const { return FRepMax; }
    bool IsSubRule() const { return FOwnRule; }
    bool IsValid() const;

    TParserItemType FItemType = itTerminal;
    QString FTerminal;
    int FTokenType = -1;
    TParserRule* FParserRule = nullptr;
    TParserRuleBranch* FBranch = nullptr;
    int FRepMin = 1;
    int FRepMax = 1;
    bool FOwnRule = false;
};

// One alternative: a sequence of items.
class TParserRuleBranch {
public:
    explicit TParserRuleBranch(TParserRule* ARule) : FRule(ARule) {}
    int Count() const { return int(FItems.size()); }
    TParserRuleItem* Items(int Index) const { return FItems.at(size_t(Index)).get(); }
    TParserRule* Rule() const { return FRule; }
    bool IsValid() const;

    std::vector<std::unique_ptr<TParserRuleItem>> FItems;
    TParserRule* FRule;
};

// A named rule (or a nested anonymous one: empty name, index 0) of alternatives.
class TParserRule {
public:
    int Count() const { return int(FBranches.size()); }
    TParserRuleBranch* Branches(int Index) const { return FBranches.at(size_t(Index)).get(); }
    QString Name() const { return FName; }
    int Index() const { return FIndex; }
    // False as well once a match of it ran over the nesting or step limit.
    bool IsValid() const;
    bool OverLimit() const { return FOverLimit; }

    std::vector<std::unique_ptr<TParserRuleBranch>> FBranches;
    QString FName;
    int FIndex = 0;
    bool FOverLimit = false;
};

// A node of a match. Children are kept in matching order, from the latest token back.
class TParserNode {
public:
    virtual ~TParserNode() = default;
    virtual int Count() const = 0;
    virtual TParserNode* GetNodes(int Index) const = 0;
    TParserNode* Nodes(int Index) const { return GetNodes(Index); }
    // Token indexes covered; -1 when the node covers none.
    virtual int FirstToken() const = 0;
    virtual int LastToken() const = 0;
};

class TParserTermNode : public TParserNode {
public:
    TParserTermNode(TParserRuleItem* ARule, int ATokenIndex) : FRule(ARule), FTokenIndex(ATokenIndex) {}
    int Count() const override { return 0; }
    TParserNode* GetNodes(int) const override { return nullptr; }
    int FirstToken() const override { return FTokenIndex; }
    int LastToken() const override { return FTokenIndex; }
    TParserRuleItem* Rule() const { return FRule; }

    TParserRuleItem* FRule;
    int FTokenIndex;
};

class TParserBranchNode : public TParserNode {
public:
    explicit TParserBranchNode(TParserRuleBranch* ARule) : FRule(ARule) {}
    int Count() const override { return int(FNodes.size()); }
    TParserNode* GetNodes(int Index) const override { return FNodes.at(size_t(Index)).get(); }
    // The earliest token: that of the last child covering one (a child that matched
    // only optional items covers none and does not hide its neighbours' tokens).
    int FirstToken() const override;
    int LastToken() const override;
    void Add(std::unique_ptr<TParserNode> Node) { FNodes.push_back(std::move(Node)); }
    TParserRuleBranch* Rule() const { return FRule; }

    std::vector<std::unique_ptr<TParserNode>> FNodes;
    TParserRuleBranch* FRule;
};

class TGrammaAnalyzer : public TPersistent {
    Q_OBJECT
    Q_PROPERTY(QString Gramma READ Gramma WRITE SetGramma)

public:
    // Limits of one match: rule nesting, and item matches tried.
    static constexpr int MaxNesting = 400;
    static constexpr int MaxSteps = 2000000;

    explicit TGrammaAnalyzer(QObject* parent = nullptr);
    ~TGrammaAnalyzer() override;

    QString Gramma() const { return FGramma; }
    // Signals Changed only when the text differs; does not compile.
    void SetGramma(const QString& Value);
    // Empties the rules and the text.
    void Clear();
    void Assign(const TPersistent* Source) override;

    // Builds the rules from the text against the lexer's token type names. A text that
    // cannot be read completely keeps the definitions before the one that failed.
    bool CompileGramma(const QStringList& TokenNames);
    int GrammaCount() const { return int(FGrammaRules.size()); }
    TParserRule* GrammaRules(int Index) const { return FGrammaRules.at(size_t(Index)).get(); }
    // By name, ignoring the case of ASCII letters; none for an empty name.
    TParserRule* ParserRuleByName(const QString& AName) const;
    int IndexOfRule(const TParserRule* Rule) const;
    TParserRule* Root() const { return FRoot; }
    TParserRule* SkipRule() const { return FSkipRule; }

    // Matches Rule backwards from token FromIndex of Tags; none when it does not match.
    // Raises "Circular stack" when a rule reaches itself again without taking a token.
    std::unique_ptr<TParserNode> ParseRule(int FromIndex, TParserRule* Rule, TLexerClient* Tags) const;
    // The earliest token of a match of Rule that ends at token FromIdx, or -1.
    int TestRule(int FromIdx, TParserRule* Rule, TLexerClient* Tags) const;

Q_SIGNALS:
    void Changed();

private:
    void ClearRules();

    QString FGramma;
    std::vector<std::unique_ptr<TParserRule>> FGrammaRules;
    TParserRule* FRoot = nullptr;
    TParserRule* FSkipRule = nullptr;
};
