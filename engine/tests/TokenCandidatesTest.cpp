// The token step asks only the rules whose expression can start with the character at
// the position, and of those, for a client that enables rules by its parser state, only
// the ones that state enables: it must give the tokens asking every rule gives, also
// right after the rules, an expression, a modifier, a match event or a rule's enabling
// changed.

#include "LexerTestSupport.h"

#include <gtest/gtest.h>

namespace {

struct Found {
    TRuleCollectionItem* rule = nullptr;
    int end = -1;
    bool operator==(const Found&) const = default;
};

// The first enabled rule, in order, whose match is not empty: every rule asked.
Found AskEveryTokenRule(TSyntAnalyzer& lexer, FakeLexerClient& client, QStringView text, int pos,
                   bool onlyGlobal = false)
{
    for (int i = 0; i < lexer.TokenRules()->Count(); ++i) {
        TTokenRule* rule = lexer.TokenRules()->Items(i);
        if (!client.IsEnabled(rule, onlyGlobal))
            continue;
        if (const int length = rule->Match(text, pos); length > 0)
            return {rule, pos - 1 + length};
    }
    return {};
}

Found TokenStep(TSyntAnalyzer& lexer, FakeLexerClient& client, QStringView text, int pos, bool onlyGlobal = false)
{
    const std::optional<TSyntToken> token = lexer.GetToken(&client, text, pos, onlyGlobal);
    return token ? Found{token->Rule(), token->EndPos()} : Found{};
}

TTokenRule* AddTokenRule(TSyntAnalyzer& lexer, const QString& expression)
{
    TTokenRule* rule = lexer.TokenRules()->Add();
    rule->SetExpression(expression);
    return rule;
}

// At every position of Text, a lexer of the given rules steps to what asking every rule
// gives, for a client enabling rules by its state and, where asked, for one that does not.
void ExpectEveryPositionAgrees(const QStringList& expressions, const QString& text,
                               std::initializer_list<bool> byStates)
{
    TSyntAnalyzer lexer;
    for (const QString& e : expressions)
        AddTokenRule(lexer, e);
    FakeLexerClient client(&lexer);
    for (const bool byState : byStates) {
        client.EnableByState(byState);
        for (int pos = 1; pos <= text.size() + 1; ++pos) {
            SCOPED_TRACE(testing::Message() << "by state " << byState << ", pos " << pos);
            EXPECT_EQ(TokenStep(lexer, client, text, pos), AskEveryTokenRule(lexer, client, text, pos));
        }
    }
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
        ExpectEveryPositionAgrees(c.expressions, text, {true});
    }
}

TEST(TokenCandidates, RulesTurnedDownByTheNextCharacterGiveWhatAskingEveryRuleGives)
{
    // Mark-up where several rules start with "<" and differ from the next character on,
    // which may be a capital, a Latin-1 letter, one above U+00FF, a break or the end.
    const QString text = QStringLiteral("<!-- c --> </a> <?x?> <ab <\n<\u0141 <\u0142 <\u00E9 <\u00C9 <!x <");
    const struct {
        const char* name;
        QStringList expressions;
    } cases[] = {
        {"literals and a look-ahead after the second", {"<!--", "</(?=[a-z])", "<\\?", "<(?=\\w)", "<"}},
        {"case folds and letters above U+00FF", {"<\u00E9", "(?-i)<\u00C9", "<\u0141", "(?-i)<\u0141", "<A", "."}},
        {"sets, breaks and optional seconds", {"<[^!/?]", "<\\s", "<\\z", "<.", "<!?", "<!{1,2}", "<"}},
        {"alternatives and groups after the first", {"<(!|/)", "<!--|<!x", "(<)!", "<\\?(x)", "[<>]"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectEveryPositionAgrees(c.expressions, text, {false, true});
    }
}

TEST(TokenCandidates, ChangesOfWhatTheNextCharacterDecidesAreSeenByTheNextStep)
{
    const QString text = QStringLiteral("<A");
    TSyntAnalyzer lexer;
    TTokenRule* tag = AddTokenRule(lexer, QStringLiteral("<a"));
    TTokenRule* any = AddTokenRule(lexer, QStringLiteral("<"));
    tag->RegExpr()->SetModifierI(false);
    FakeLexerClient client(&lexer);
    EXPECT_EQ(TokenStep(lexer, client, text, 1), (Found{any, 1}));

    // The case setting.
    tag->RegExpr()->SetModifierI(true);
    EXPECT_EQ(TokenStep(lexer, client, text, 1), (Found{tag, 2}));

    // A new expression, then a match event where the expression cannot match.
    tag->SetExpression(QStringLiteral("<!"));
    EXPECT_EQ(TokenStep(lexer, client, text, 1), (Found{any, 1}));
    tag->OnMatchToken = [](TTokenRule*, TLexerClient*, QStringView, int, int& length) { length = 2; };
    EXPECT_EQ(TokenStep(lexer, client, text, 1), (Found{tag, 2}));
    tag->OnMatchToken = nullptr;

    // Rules moved inside an update, and one removed.
    TTokenRule* second = AddTokenRule(lexer, QStringLiteral("<A"));
    lexer.TokenRules()->BeginUpdate();
    second->SetIndex(0);
    EXPECT_EQ(TokenStep(lexer, client, text, 1), (Found{second, 2}));
    lexer.TokenRules()->EndUpdate();
    delete second;
    EXPECT_EQ(TokenStep(lexer, client, text, 1), (Found{any, 1}));

    // A budget so small that the run, not the next character, decides: the rule runs out
    // of it here, as it does when asked on its own.
    TSyntAnalyzer alone;
    TTokenRule* twin = AddTokenRule(alone, QStringLiteral("<!"));
    twin->RegExpr()->SetStepLimit(1);
    EXPECT_EQ(twin->Match(text, 1), 0);
    ASSERT_TRUE(twin->OutOfBudget());
    tag->RegExpr()->SetStepLimit(1);
    EXPECT_EQ(TokenStep(lexer, client, text, 1), (Found{any, 1}));
    EXPECT_TRUE(tag->OutOfBudget());
}

TEST(TokenCandidates, ChangesAfterAStepAreSeenByTheNext)
{
    const QString text = QStringLiteral("Ab y");
    TSyntAnalyzer lexer;
    TTokenRule* a = AddTokenRule(lexer, QStringLiteral("a"));
    TTokenRule* word = AddTokenRule(lexer, QStringLiteral("[b-z]+"));
    a->RegExpr()->SetModifierI(false);
    FakeLexerClient client(&lexer);
    EXPECT_EQ(TokenStep(lexer, client, text, 1), Found{});

    // A modifier set on the expression itself.
    a->RegExpr()->SetModifierI(true);
    EXPECT_EQ(TokenStep(lexer, client, text, 1), (Found{a, 1}));

    // A new expression.
    a->SetExpression(QStringLiteral("y"));
    EXPECT_EQ(TokenStep(lexer, client, text, 4), (Found{a, 4}));
    EXPECT_EQ(TokenStep(lexer, client, text, 1), Found{});

    // A match event, which may make a token where the expression cannot start.
    a->OnMatchToken = [](TTokenRule*, TLexerClient*, QStringView, int, int& length) { length = 2; };
    EXPECT_EQ(TokenStep(lexer, client, text, 1), (Found{a, 2}));
    a->OnMatchToken = nullptr;
    EXPECT_EQ(TokenStep(lexer, client, text, 1), Found{});

    // A rule added, and rules moved inside an update, which holds the change notice back.
    TTokenRule* capital = AddTokenRule(lexer, QStringLiteral("(?-i)A"));
    EXPECT_EQ(TokenStep(lexer, client, text, 1), (Found{capital, 1}));
    lexer.TokenRules()->BeginUpdate();
    word->SetIndex(2);
    EXPECT_EQ(TokenStep(lexer, client, text, 2), (Found{word, 2}));
    lexer.TokenRules()->EndUpdate();
    delete word;
    EXPECT_EQ(TokenStep(lexer, client, text, 4), (Found{a, 4}));
}

TEST(TokenCandidates, AnEventThatChangesTheRulesMidStepLeavesTheRestAskedInFull)
{
    // The first rule's event gives the third an expression that starts with the
    // character here, as the step passes the second: the third is asked as it is now.
    const QString text = QStringLiteral("y");
    TSyntAnalyzer lexer;
    TTokenRule* first = AddTokenRule(lexer, QStringLiteral("q"));
    AddTokenRule(lexer, QStringLiteral("r"));
    TTokenRule* third = AddTokenRule(lexer, QStringLiteral("z"));
    FakeLexerClient client(&lexer);
    EXPECT_EQ(TokenStep(lexer, client, text, 1), Found{});
    first->OnMatchToken = [&](TTokenRule*, TLexerClient*, QStringView, int, int&) {
        third->SetExpression(QStringLiteral("y"));
    };
    EXPECT_EQ(TokenStep(lexer, client, text, 1), (Found{third, 1}));
}

namespace {

// Rules that differ only in how they are enabled, all able to match "ab" at the start:
// the first one enabled there wins.
struct StateRules {
    TSyntAnalyzer lexer;
    TTagBlockCondition* block = lexer.BlockRules()->Add();
    TTokenRule* child = AddTokenRule(lexer, QStringLiteral("a."));  // inside the block only, state 8 absent
    TTokenRule* outside = AddTokenRule(lexer, QStringLiteral("a"));  // outside the block only, state 2 present
    TTokenRule* inTag = AddTokenRule(lexer, QStringLiteral("a"));  // state 1 present
    TTokenRule* notInTag = AddTokenRule(lexer, QStringLiteral("ab"));  // state 1 absent
    TTokenRule* both = AddTokenRule(lexer, QStringLiteral("[a-c]+"));  // states 2 and 4 present
    TTokenRule* global = AddTokenRule(lexer, QStringLiteral("\\w"));  // always enabled, state 4 absent
    TTokenRule* strict = AddTokenRule(lexer, QStringLiteral("a"));  // strict, no parent
    TTokenRule* off = AddTokenRule(lexer, QStringLiteral("a"));  // disabled
    TTokenRule* any = AddTokenRule(lexer, QStringLiteral("."));

    StateRules()
    {
        inTag->SetStatesPresent(1);
        notInTag->SetStatesAbsent(1);
        both->SetStatesPresent(6);
        global->SetAlwaysEnabled(true);
        global->SetStatesAbsent(4);
        child->SetBlock(block);
        child->SetStatesAbsent(8);
        outside->SetBlock(block);
        outside->SetNotParent(true);
        outside->SetStatesPresent(2);
        strict->SetStrictParent(true);
        off->SetEnabled(false);
    }
};

}  // namespace

TEST(TokenCandidates, ParserStatesGiveWhatAskingEveryRuleGives)
{
    const QString text = QStringLiteral("ab c\x00E9\x0142");
    StateRules r;
    FakeLexerClient client(&r.lexer);
    for (const bool byState : {true, false})
        for (const bool inBlock : {false, true})
            // Beyond the number of states whose lists are kept at once, and back.
            for (int state = 0; state < 40; ++state)
                for (const bool onlyGlobal : {false, true})
                    for (int pos = 1; pos <= text.size() + 1; ++pos) {
                        SCOPED_TRACE(testing::Message() << "by state " << byState << ", in block " << inBlock
                                                        << ", state " << state << ", only global " << onlyGlobal
                                                        << ", pos " << pos);
                        client.EnableByState(byState);
                        client.openRules = inBlock ? std::vector{r.block} : std::vector<TTagBlockCondition*>{};
                        client.state = state % 20;
                        EXPECT_EQ(TokenStep(r.lexer, client, text, pos, onlyGlobal),
                                  AskEveryTokenRule(r.lexer, client, text, pos, onlyGlobal));
                    }
}

TEST(TokenCandidates, EnablingChangedAfterAStepIsSeenByTheNext)
{
    const QString text = QStringLiteral("ab");
    const struct {
        const char* name;
        std::function<void(StateRules&)> change;
    } cases[] = {
        {"Enabled on", [](StateRules& r) { r.off->SetEnabled(true); }},
        {"Enabled off", [](StateRules& r) { r.notInTag->SetEnabled(false); }},
        {"AlwaysEnabled off", [](StateRules& r) { r.global->SetAlwaysEnabled(false); }},
        {"AlwaysEnabled on", [](StateRules& r) { r.inTag->SetAlwaysEnabled(true); }},
        {"StatesPresent", [](StateRules& r) { r.inTag->SetStatesPresent(0); }},
        {"StatesAbsent", [](StateRules& r) { r.notInTag->SetStatesAbsent(2); }},
        {"parent block set", [](StateRules& r) { r.notInTag->SetBlock(r.block); }},
        {"parent block by name", [](StateRules& r) {
             r.block->SetDisplayName(QStringLiteral("tag"));
             r.notInTag->SetBlockName(QStringLiteral("tag"));
         }},
        {"parent block cleared", [](StateRules& r) { r.child->SetBlock(nullptr); }},
        {"parent block deleted", [](StateRules& r) { delete r.block; }},
        {"StrictParent", [](StateRules& r) { r.notInTag->SetStrictParent(true); }},
        {"NotParent", [](StateRules& r) { r.notInTag->SetNotParent(true); }},
        {"StrictParent off", [](StateRules& r) { r.strict->SetStrictParent(false); }},
        {"inside an update", [](StateRules& r) {
             r.lexer.TokenRules()->BeginUpdate();
             r.notInTag->SetEnabled(false);
             r.inTag->SetStatesPresent(0);
         }},
    };
    for (const auto& c : cases)
        for (const int state : {0, 1, 6, 9}) {
            SCOPED_TRACE(testing::Message() << c.name << ", state " << state);
            StateRules r;
            FakeLexerClient client(&r.lexer);
            // Lists for this state and another one made before the change.
            client.state = state ^ 1;
            TokenStep(r.lexer, client, text, 1);
            client.state = state;
            TokenStep(r.lexer, client, text, 1);
            c.change(r);
            for (const bool inBlock : {false, true}) {
                client.openRules = inBlock && r.lexer.BlockRules()->Count() > 0
                                       ? std::vector{r.lexer.BlockRules()->Items(0)}
                                       : std::vector<TTagBlockCondition*>{};
                for (const bool onlyGlobal : {false, true})
                    EXPECT_EQ(TokenStep(r.lexer, client, text, 1, onlyGlobal),
                              AskEveryTokenRule(r.lexer, client, text, 1, onlyGlobal));
            }
        }
}

TEST(TokenCandidates, AnEventThatChangesTheStateOrEnablingMidStepIsSeenByTheRestOfIt)
{
    const QString text = QStringLiteral("ab");
    {
        // The first rule's event enters state 1, which enables a rule the lists of state
        // 0 left out.
        StateRules r;
        FakeLexerClient client(&r.lexer);
        TTokenRule* first = r.lexer.TokenRules()->Add();
        first->SetExpression(QStringLiteral("q"));
        first->SetIndex(0);
        r.notInTag->SetEnabled(false);
        EXPECT_EQ(TokenStep(r.lexer, client, text, 1), (Found{r.global, 1}));
        first->OnMatchToken = [](TTokenRule*, TLexerClient* c, QStringView, int, int&) {
            static_cast<FakeLexerClient*>(c)->state = 1;
        };
        client.state = 0;
        EXPECT_EQ(TokenStep(r.lexer, client, text, 1), (Found{r.inTag, 1}));
    }
    {
        // The first rule's event turns off the rule the lists hold as the match.
        StateRules r;
        FakeLexerClient client(&r.lexer);
        TTokenRule* first = r.lexer.TokenRules()->Add();
        first->SetExpression(QStringLiteral("q"));
        first->SetIndex(0);
        EXPECT_EQ(TokenStep(r.lexer, client, text, 1), (Found{r.notInTag, 2}));
        first->OnMatchToken = [&](TTokenRule*, TLexerClient*, QStringView, int, int&) {
            r.notInTag->SetEnabled(false);
        };
        EXPECT_EQ(TokenStep(r.lexer, client, text, 1), (Found{r.global, 1}));
    }
}
