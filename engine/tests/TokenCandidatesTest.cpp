// The token step asks only the rules whose expression can start with the character at
// the position: it must give the tokens asking every rule gives, also right after the
// rules, an expression, a modifier or a match event changed.

#include "LexerTestSupport.h"

#include <gtest/gtest.h>

namespace {

struct Found {
    TRuleCollectionItem* rule = nullptr;
    int end = -1;
    bool operator==(const Found&) const = default;
};

// The first enabled rule, in order, whose match is not empty: every rule asked.
Found AskEveryRule(TSyntAnalyzer& lexer, FakeLexerClient& client, QStringView text, int pos)
{
    for (int i = 0; i < lexer.TokenRules()->Count(); ++i) {
        TTokenRule* rule = lexer.TokenRules()->Items(i);
        if (!client.IsEnabled(rule, false))
            continue;
        if (const int length = rule->Match(text, pos); length > 0)
            return {rule, pos - 1 + length};
    }
    return {};
}

Found Step(TSyntAnalyzer& lexer, FakeLexerClient& client, QStringView text, int pos)
{
    const std::optional<TSyntToken> token = lexer.GetToken(&client, text, pos, false);
    return token ? Found{token->Rule(), token->EndPos()} : Found{};
}

TTokenRule* AddRule(TSyntAnalyzer& lexer, const QString& expression)
{
    TTokenRule* rule = lexer.TokenRules()->Add();
    rule->SetExpression(expression);
    return rule;
}

}  // namespace

TEST(TokenCandidates, EveryPositionGivesWhatAskingEveryRuleGives)
{
    // Text with capitals, Latin-1 letters and characters above U+00FF (łŁ, CJK, a
    // surrogate pair), breaks and the end of the text.
    const QString text = QStringLiteral("Ab ab_1 x= éÉ \"s\" //c\nłŁ 中 \U0001F600 (?q) END 0x1F;");
    const struct {
        const char* name;
        QStringList expressions;
    } cases[] = {
        {"case folds in both directions", {"ab", "(?-i)AB", "É", "ł"}},
        {"classes and negated classes", {"[^a-z\\s]+", "[a-f]", "\\d+", "\\W"}},
        {"empty matches and optional starts", {"x*", "\\s*=", "(?:q)?\\w+", "a?b"}},
        {"look-behind, look-ahead and anchors", {"(?<=x)=", "(?=[A-Z])\\w+", "^\\w", "$", "\\Z", "\\b\\w"}},
        {"alternatives, any character and order", {"//.*|\"[^\"]*\"", ".", "ab|Ab", "\\S+"}},
        {"back-references and groups", {"(\\w)\\1*", "(a|b)+", "(?:\\()\\?"}},
        {"invalid and unused rules among valid ones", {"(", "[z-a]", "E", "N+D"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TSyntAnalyzer lexer;
        for (const QString& e : c.expressions)
            AddRule(lexer, e);
        FakeLexerClient client(&lexer);
        for (int pos = 1; pos <= text.size() + 1; ++pos) {
            SCOPED_TRACE(pos);
            EXPECT_EQ(Step(lexer, client, text, pos), AskEveryRule(lexer, client, text, pos));
        }
    }
}

TEST(TokenCandidates, ChangesAfterAStepAreSeenByTheNext)
{
    const QString text = QStringLiteral("Ab y");
    TSyntAnalyzer lexer;
    TTokenRule* a = AddRule(lexer, QStringLiteral("a"));
    TTokenRule* word = AddRule(lexer, QStringLiteral("[b-z]+"));
    a->RegExpr()->SetModifierI(false);
    FakeLexerClient client(&lexer);
    EXPECT_EQ(Step(lexer, client, text, 1), Found{});

    // A modifier set on the expression itself.
    a->RegExpr()->SetModifierI(true);
    EXPECT_EQ(Step(lexer, client, text, 1), (Found{a, 1}));

    // A new expression.
    a->SetExpression(QStringLiteral("y"));
    EXPECT_EQ(Step(lexer, client, text, 4), (Found{a, 4}));
    EXPECT_EQ(Step(lexer, client, text, 1), Found{});

    // A match event, which may make a token where the expression cannot start.
    a->OnMatchToken = [](TTokenRule*, TLexerClient*, QStringView, int, int& length) { length = 2; };
    EXPECT_EQ(Step(lexer, client, text, 1), (Found{a, 2}));
    a->OnMatchToken = nullptr;
    EXPECT_EQ(Step(lexer, client, text, 1), Found{});

    // A rule added, and rules moved inside an update, which holds the change notice back.
    TTokenRule* capital = AddRule(lexer, QStringLiteral("(?-i)A"));
    EXPECT_EQ(Step(lexer, client, text, 1), (Found{capital, 1}));
    lexer.TokenRules()->BeginUpdate();
    word->SetIndex(2);
    EXPECT_EQ(Step(lexer, client, text, 2), (Found{word, 2}));
    lexer.TokenRules()->EndUpdate();
    delete word;
    EXPECT_EQ(Step(lexer, client, text, 4), (Found{a, 4}));
}

TEST(TokenCandidates, AnEventThatChangesTheRulesMidStepLeavesTheRestAskedInFull)
{
    // The first rule's event gives the third an expression that starts with the
    // character here, as the step passes the second: the third is asked as it is now.
    const QString text = QStringLiteral("y");
    TSyntAnalyzer lexer;
    TTokenRule* first = AddRule(lexer, QStringLiteral("q"));
    AddRule(lexer, QStringLiteral("r"));
    TTokenRule* third = AddRule(lexer, QStringLiteral("z"));
    FakeLexerClient client(&lexer);
    EXPECT_EQ(Step(lexer, client, text, 1), Found{});
    first->OnMatchToken = [&](TTokenRule*, TLexerClient*, QStringView, int, int&) {
        third->SetExpression(QStringLiteral("y"));
    };
    EXPECT_EQ(Step(lexer, client, text, 1), (Found{third, 1}));
}
