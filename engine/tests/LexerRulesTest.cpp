#include "LexerTestSupport.h"

#include "engine/ecTokenList.h"

#include <random>
#include <tuple>

#include <gtest/gtest.h>

namespace {

// A token over the whole of `text` with a type.
TSyntToken Token(const QString& text, int type)
{
    TSyntToken t(nullptr, 0, int(text.size()));
    t.SetTokenType(type);
    return t;
}

}  // namespace

// ---- tag conditions ----

TEST(LexerTagConditions, TokenTypesTagsAndCaseDecideTogether)
{
    struct Case {
        const char* what;
        std::function<void(TSingleTagCondition&)> setup;
        QString text;
        int type;
        bool accepted;
    };
    const auto types4 = [](TSingleTagCondition& c) { c.ToggleTokenType(4); };
    const auto types4Not = [](TSingleTagCondition& c) {
        c.ToggleTokenType(4);
        c.SetCondType(tcNotEqual);
    };
    const auto notEqual = [](TSingleTagCondition& c) { c.SetCondType(tcNotEqual); };
    const auto notEnd = [](TSingleTagCondition& c) {
        c.SetCondType(tcNotEqual);
        c.SetTags({QStringLiteral("end")});
    };
    const auto strict = [](TSingleTagCondition& c) {
        c.SetCondType(tcStrictMask);
        c.SetTags({QStringLiteral("ab")});
    };
    const auto mask = [](TSingleTagCondition& c) {
        c.SetCondType(tcMask);
        c.SetTags({QStringLiteral("ab")});
    };
    const auto begin = [](TSingleTagCondition& c) { c.SetTags({QStringLiteral("Begin")}); };
    const auto beginNoCase = [](TSingleTagCondition& c) {
        c.SetTags({QStringLiteral("Begin")});
        c.SetIgnoreCase(true);
    };
    const auto keywordOf2 = [](TSingleTagCondition& c) {
        c.ToggleTokenType(2);
        c.SetTags({QStringLiteral("begin end")});
    };
    const std::vector<Case> cases = {
        {"type set {4}, no tags: type 4", types4, "x", 4, true},
        {"type set {4}, no tags: type 5", types4, "x", 5, false},
        {"not equal {4}: type 5", types4Not, "x", 5, true},
        {"not equal {4}: type 4", types4Not, "x", 4, false},
        {"not equal, nothing set", notEqual, "anything", 0, false},
        {"not equal end: other", notEnd, "begin", 0, true},
        {"not equal end: end", notEnd, "end", 0, false},
        {"strict mask ab: abc", strict, "abc", 0, false},
        {"strict mask ab: ab", strict, "AB", 0, true},
        {"mask ab: abc", mask, "abc", 0, true},
        {"mask ab: xab", mask, "xab", 0, false},
        {"tag Begin: BEGIN", begin, "BEGIN", 0, false},
        {"tag Begin ignoring case: BEGIN", beginNoCase, "BEGIN", 0, true},
        {"type and tag: both", keywordOf2, "end", 2, true},
        {"type and tag: wrong type", keywordOf2, "end", 3, false},
        {"type and tag: wrong word", keywordOf2, "else", 2, false},
    };
    for (const Case& c : cases) {
        TSingleTagCondition cond;
        c.setup(cond);
        EXPECT_EQ(cond.CheckToken(c.text, Token(c.text, c.type)), c.accepted) << c.what;
    }
}

TEST(LexerTagConditions, TagLookupAgreesWithTheComparisonOfTexts)
{
    // Tags whose case folds to characters outside Latin-1 (µ to μ, K to the Kelvin sign's
    // k, ſ to s, final sigma), a tag with surrogates, and a text longer than any key;
    // tags of one unit each, told apart by their first character alone (also the Kelvin
    // sign and ſ, whose folds lie in Latin-1, and a sigma, whose do not).
    const QString longWord(80, u'w');
    const QStringList tagSets[] = {
        {QStringLiteral("μs Straße kelvin ſtop ΣΑΣ DIV"), longWord},
        {QStringLiteral("div span"), QString::fromUtf16(u"\U0001D400bc")},
        {QString::fromUtf16(u"> < ſ \u212A Σ =")},
    };
    const QStringList texts = {
        QStringLiteral("µs"), QStringLiteral("MΜS"), QStringLiteral("STRASSE"), QStringLiteral("straße"),
        QString::fromUtf16(u"\u212Aelvin"), QStringLiteral("Kelvin"), QStringLiteral("stop"), QStringLiteral("STOP"),
        QStringLiteral("σας"), QStringLiteral("σασ"), QStringLiteral("div"), QStringLiteral("Div"),
        QStringLiteral("SPAN"), QString::fromUtf16(u"\U0001D400BC"), longWord.toUpper(), longWord, QStringLiteral("x"),
        QString(), QStringLiteral(">"), QStringLiteral(">="), QStringLiteral("<"), QStringLiteral("S"),
        QStringLiteral("s"), QStringLiteral("k"), QStringLiteral("K"), QString::fromUtf16(u"\u212A"),
        QStringLiteral("σ"), QStringLiteral("ς"),
    };
    for (const QStringList& tags : tagSets)
        for (const bool ignoreCase : {false, true}) {
            TSingleTagCondition cond;
            cond.SetTags(tags);
            cond.SetIgnoreCase(ignoreCase);
            for (const QString& text : texts) {
                const Qt::CaseSensitivity cs = ignoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive;
                const bool expected = std::any_of(cond.TagList()->Strings().begin(), cond.TagList()->Strings().end(),
                                                  [&](const QString& tag) { return tag.compare(text, cs) == 0; });
                EXPECT_EQ(cond.CheckToken(text, Token(text, 0)), expected)
                    << text.toStdString() << " in " << tags.join(u' ').toStdString() << " ignoring case " << ignoreCase;
            }
        }

    // The lookup follows a change of the list, of its lines as a file sets them and of
    // the case setting, made after it was asked.
    TSingleTagCondition cond;
    const auto has = [&cond](const QString& text) { return cond.CheckToken(text, Token(text, 0)); };
    cond.SetTags({QStringLiteral("alpha")});
    EXPECT_TRUE(has(QStringLiteral("alpha")));
    cond.SetTags({QStringLiteral("beta")});
    EXPECT_FALSE(has(QStringLiteral("alpha")));
    EXPECT_TRUE(has(QStringLiteral("beta")));
    cond.SetTags({QStringLiteral(">")});
    EXPECT_TRUE(has(QStringLiteral(">")));
    cond.TagList()->SetStrings({QStringLiteral(">= B")});
    EXPECT_FALSE(has(QStringLiteral(">")));
    EXPECT_TRUE(has(QStringLiteral(">=")));
    EXPECT_FALSE(has(QStringLiteral("b")));
    cond.SetIgnoreCase(true);
    EXPECT_TRUE(has(QStringLiteral("b")));
    cond.SetIgnoreCase(false);
    EXPECT_FALSE(has(QStringLiteral("b")));
}

// A mask condition keeps its answer per text; the kept answers are dropped when there
// are too many and when the masks change, and what is answered stays the masks' answer.
TEST(LexerTagConditions, KeptMaskAnswersFollowTheMasks)
{
    TSingleTagCondition cond;
    cond.SetCondType(tcStrictMask);
    cond.SetTags({QStringLiteral("[a-z]+7")});
    const auto has = [&cond](const QString& text) { return cond.CheckToken(text, Token(text, 0)); };
    // More words than are kept, asked twice: the second round meets kept and dropped ones.
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < 5000; ++i) {
            const QString word = QStringLiteral("w") + QString::number(i);
            ASSERT_EQ(has(word), word.endsWith(u'7') && word.size() == 2) << word.toStdString();
        }
    EXPECT_TRUE(has(QStringLiteral("abc7")));
    cond.SetTags({QStringLiteral("[a-z]+8")});
    EXPECT_FALSE(has(QStringLiteral("abc7")));
    EXPECT_TRUE(has(QStringLiteral("abc8")));
}

TEST(LexerTagConditions, SkipAnswersByTokenTypeAlone)
{
    TSingleTagCondition cond;
    cond.SetCondType(tcSkip);
    cond.ToggleTokenType(1);
    cond.SetTags({QStringLiteral("never")});
    EXPECT_TRUE(cond.CheckToken(u"x", Token(QStringLiteral("x"), 1)));
    EXPECT_FALSE(cond.CheckToken(u"x", Token(QStringLiteral("x"), 2)));
}

TEST(LexerTagConditions, TagListSplitsAtBlanksSortsAndDropsDuplicates)
{
    TSingleTagCondition cond;
    TStringList given;
    given.SetStrings({QStringLiteral("if then else"), QStringLiteral("  if\tfi ")});
    cond.SetTagList(&given);
    EXPECT_EQ(cond.TagList()->Strings(),
              (QStringList{QStringLiteral("else"), QStringLiteral("fi"), QStringLiteral("if"), QStringLiteral("then")}));

    // A file sets the lines directly; they take the same shape.
    cond.TagList()->SetStrings({QStringLiteral("b a"), QStringLiteral("B")});
    EXPECT_EQ(cond.TagList()->Strings(), (QStringList{QStringLiteral("B"), QStringLiteral("a"), QStringLiteral("b")}));
    cond.SetIgnoreCase(true);
    EXPECT_EQ(cond.TagList()->Strings(), (QStringList{QStringLiteral("a"), QStringLiteral("B")}));
}

TEST(LexerTagConditions, TokenTypeSetTextAndToggling)
{
    TSingleTagCondition cond;
    cond.ToggleTokenType(0);
    cond.ToggleTokenType(33);
    EXPECT_EQ(cond.TokenTypesEx(), QStringLiteral("0000000200000001"));
    EXPECT_TRUE(cond.IsTokenTypesExStored());

    TSingleTagCondition back;
    back.SetTokenTypesEx(QStringLiteral("0000000200000001"));
    EXPECT_TRUE(back.HasTokenType(0));
    EXPECT_TRUE(back.HasTokenType(33));
    EXPECT_FALSE(back.HasTokenType(1));
    EXPECT_FALSE(back.IsSingleTokenType());

    back.SetTokenTypesEx(QStringLiteral("12"));
    EXPECT_EQ(back.TokenTypeWordCount(), 1);
    EXPECT_TRUE(back.IsTokenSetEmpty());

    TSingleTagCondition three;
    for (int t : {0, 32, 33})
        three.ToggleTokenType(t);
    three.ToggleTokenType(32);
    EXPECT_EQ(three.TokenTypeWordCount(), 2);
    EXPECT_TRUE(three.HasTokenType(0) && three.HasTokenType(33) && !three.HasTokenType(32));
    three.ToggleTokenType(33);
    EXPECT_EQ(three.TokenTypeWordCount(), 1);
    EXPECT_EQ(three.TokenTypes(), 1u);
    EXPECT_TRUE(three.IsSingleTokenType());
}

TEST(LexerTagConditions, MalformedTokenTypeTextReadsWhatItCan)
{
    struct Case {
        QString text;
        QString expected;
    };
    const std::vector<Case> cases = {
        {QStringLiteral("zzzz0001"), QStringLiteral("00000001")},            // a non-hex group counts as 0
        {QStringLiteral("xy0000000200000001"), QStringLiteral("0000000200000001")},  // a partial group is ignored
        {QStringLiteral("-1230000"), QStringLiteral("00000000")},
        {QString(), QStringLiteral("00000000")},
    };
    for (const Case& c : cases) {
        TSingleTagCondition cond;
        cond.SetTokenTypesEx(c.text);
        EXPECT_EQ(cond.TokenTypesEx(), c.expected) << c.text.toStdString();
    }
}

TEST(LexerTagConditions, MaskThatDoesNotCompileEndsTheScan)
{
    TSingleTagCondition first;
    first.SetCondType(tcMask);
    first.ToggleTokenType(3);
    first.SetTags({QStringLiteral("(")});  // before the first tag: the type decides
    EXPECT_TRUE(first.CheckToken(u"abc", Token(QStringLiteral("abc"), 3)));

    TSingleTagCondition later;
    later.SetCondType(tcMask);
    later.SetTags({QStringLiteral("[") , QStringLiteral("z"), QStringLiteral("a")});
    // Sorted: "[", "a", "z" — the broken first tag ends it before "a" is tried.
    EXPECT_FALSE(later.CheckToken(u"abc", Token(QStringLiteral("abc"), 0)));
}

// ---- token rules ----

TEST(LexerTokenRules, ColumnLimitsAndInvalidExpressions)
{
    TSyntAnalyzer lexer;
    TTokenRule* first = lexer.TokenRules()->Add();
    first->SetExpression(QStringLiteral("\\w+"));
    first->SetColumnFrom(1);
    first->SetColumnTo(1);
    FakeLexerClient client(&lexer);
    const QString text = QStringLiteral("ab cd\r\nef");
    EXPECT_TRUE(lexer.GetToken(&client, text, 1, false).has_value());
    EXPECT_FALSE(lexer.GetToken(&client, text, 4, false).has_value());
    const auto next = lexer.GetToken(&client, text, 8, false);
    ASSERT_TRUE(next.has_value());
    EXPECT_EQ(next->StartPos(), 7);
    EXPECT_EQ(next->EndPos(), 9);

    TTokenRule* broken = lexer.TokenRules()->Add();
    broken->SetExpression(QStringLiteral("(ab"));
    EXPECT_TRUE(broken->IsInvalid());
    EXPECT_EQ(broken->Match(text, 1), 0);
    EXPECT_FALSE(first->IsInvalid());
}

TEST(LexerTokenRules, PatternOverItsBudgetMatchesNothingAndIsMarkedInvalid)
{
    TSyntAnalyzer lexer;
    TTokenRule* rule = lexer.TokenRules()->Add();
    rule->SetExpression(QStringLiteral("a*b"));
    rule->RegExpr()->SetStepLimit(5);
    const QString text = QString(100, u'a') + u'b';
    EXPECT_EQ(rule->Match(text, 1), 0);
    EXPECT_TRUE(rule->RegExpr()->BudgetExceeded());
    EXPECT_TRUE(rule->IsInvalid());
    rule->SetExpression(QStringLiteral("a+"));
    EXPECT_FALSE(rule->IsInvalid());
}

// An expression that ran out of its budget on a run of "x" would cost the whole budget
// again at every later position of the run (half an hour for 100 KB of "x"): token rules,
// sub-lexer rules and block-rule masks leave it untried until it is set again, even where
// it would match quickly.
TEST(LexerRunawayRules, AreSkippedUntilTheirExpressionIsSetAgain)
{
    const QString runaway = QStringLiteral("(x+x+)+y");
    const QString text = QString(1000, u'x') + QStringLiteral(" xxy");
    const int quick = int(text.size()) - 2;  // 1-based start of "xxy"

    TSyntAnalyzer lexer;
    TTokenRule* rule = lexer.TokenRules()->Add();
    rule->SetExpression(runaway);
    FakeLexerClient client(&lexer);
    EXPECT_FALSE(lexer.GetToken(&client, text, 1, false).has_value());
    EXPECT_TRUE(rule->IsInvalid());
    EXPECT_FALSE(lexer.GetToken(&client, text, quick, false).has_value());
    EXPECT_EQ(rule->Match(text, quick), 0);
    rule->SetExpression(runaway);
    EXPECT_FALSE(rule->IsInvalid());
    EXPECT_EQ(rule->Match(text, quick), 3);

    TSubAnalyzerRule* sub = lexer.SubAnalyzers()->Add();
    sub->SetStartExpression(runaway);
    sub->SetEndExpression(runaway);
    EXPECT_EQ(sub->MatchStart(text, 1), 0);
    EXPECT_TRUE(sub->IsInvalid());
    EXPECT_EQ(sub->MatchStart(text, quick), 0);
    EXPECT_EQ(sub->MatchEnd(text, quick), 3);  // each expression keeps its own mark
    EXPECT_EQ(sub->MatchEnd(text, 1), 0);
    EXPECT_EQ(sub->MatchEnd(text, quick), 0);
    sub->SetStartExpression(runaway);
    sub->SetEndExpression(runaway);
    EXPECT_FALSE(sub->IsInvalid());
    EXPECT_EQ(sub->MatchStart(text, quick), 3);

    TTagBlockCondition* block = lexer.BlockRules()->Add();
    TSingleTagCondition* cond = block->ConditionList()->Add();
    cond->SetCondType(tcMask);
    cond->SetTags({runaway});
    const TSyntToken run(nullptr, 0, 1000);
    const TSyntToken xxy(nullptr, quick - 1, quick + 2);
    EXPECT_FALSE(cond->CheckToken(text, run));
    EXPECT_TRUE(block->IsInvalid());
    EXPECT_FALSE(cond->CheckToken(text, xxy));
    cond->SetTags({runaway});
    EXPECT_FALSE(block->IsInvalid());
    EXPECT_TRUE(cond->CheckToken(text, xxy));
}

TEST(LexerTokenRules, StyleAndBlockGoByNameAndFollowRenames)
{
    TSyntAnalyzer lexer;
    TSyntaxFormat* keyword = lexer.Formats()->Add();
    keyword->SetDisplayName(QStringLiteral("Keyword"));
    TTagBlockCondition* block = lexer.BlockRules()->Add();
    block->SetDisplayName(QStringLiteral("Block"));
    TTokenRule* rule = lexer.TokenRules()->Add();
    rule->SetStyleName(QStringLiteral("Keyword"));
    rule->SetBlockName(QStringLiteral("Block"));
    EXPECT_EQ(rule->Style(), keyword);
    EXPECT_EQ(rule->Block(), block);
    keyword->SetDisplayName(QStringLiteral("Reserved"));
    EXPECT_EQ(rule->StyleName(), QStringLiteral("Reserved"));
    rule->SetStyleName(QStringLiteral("keyword"));  // names compare exactly
    EXPECT_EQ(rule->Style(), nullptr);

    TTokenRule loose;  // outside a lexer the names go nowhere
    loose.SetStyleName(QStringLiteral("Reserved"));
    EXPECT_EQ(loose.StyleName(), QString());
}

TEST(LexerTokenRules, DefaultModifiersAndCodePageOfTheLexer)
{
    TSyntAnalyzer lexer;
    lexer.SetCharset(TFontCharset(238));
    TTokenRule* rule = lexer.TokenRules()->Add();
    EXPECT_EQ(rule->RegExpr()->ModifierStr(), QStringLiteral("(?igmx-rs)"));
    EXPECT_EQ(rule->RegExpr()->CodePage(), 1250u);
    lexer.SetCharset(TFontCharset(204));
    EXPECT_EQ(rule->RegExpr()->CodePage(), 1251u);
}

// ---- block rules ----

namespace {

struct BlockCase {
    const char* what;
    std::vector<std::pair<TTagConditionType, int>> conditions;  // first tested against the newest
    std::vector<int> tokenTypes;                                // oldest first
    bool matches;
    int refFromEnd;  // RefIdx = N - refFromEnd
};

// A tag-detecting block rule named "r", the kind the step tests below put through both
// block steps.
TTagBlockCondition* AddDetectRule(TSyntAnalyzer& lexer)
{
    TTagBlockCondition* rule = lexer.BlockRules()->Add();
    rule->SetDisplayName(QStringLiteral("r"));
    rule->SetBlockType(btTagDetect);
    return rule;
}

// The block step (rules checked with the analysis) and the separate tag-detection step
// both act on the client exactly when the rule's own conditions accept.
void ExpectBothStepsAgree(TSyntAnalyzer& lexer, FakeLexerClient& client, QStringView source, bool accepts)
{
    lexer.SetAlwaysSyncBlockAnal(true);
    lexer.CheckBlockRules(&client, source, false);
    EXPECT_EQ(!client.calls.isEmpty(), accepts);
    client.calls.clear();
    lexer.SetAlwaysSyncBlockAnal(false);
    lexer.DetectTags(&client, source, false);
    EXPECT_EQ(!client.calls.isEmpty(), accepts);
}

}  // namespace

TEST(LexerBlockRules, ConditionsMatchBackwardsWithSkips)
{
    const std::vector<BlockCase> cases = {
        {"two conditions", {{tcEqual, 5}, {tcEqual, 4}}, {4, 5}, true, 2},
        {"skip over two", {{tcEqual, 5}, {tcSkip, 1}, {tcEqual, 4}}, {4, 1, 1, 5}, true, 4},
        {"skip refuses a stranger", {{tcEqual, 5}, {tcSkip, 1}, {tcEqual, 4}}, {4, 2, 5}, false, 0},
        {"skip runs out of tokens", {{tcEqual, 5}, {tcSkip, 1}, {tcEqual, 4}}, {1, 1, 5}, false, 0},
        {"skip chain tests one token each", {{tcSkip, 1}, {tcSkip, 1}, {tcEqual, 4}}, {4, 1, 1}, true, 3},
        {"skip standing last", {{tcEqual, 5}, {tcSkip, 1}}, {1, 5}, true, 2},
        {"skip over types past 31", {{tcEqual, 5}, {tcSkip, 40}, {tcEqual, 4}}, {4, 40, 40, 5}, true, 4},
        {"skip over types past 31 refuses a stranger", {{tcEqual, 5}, {tcSkip, 40}, {tcEqual, 4}}, {4, 2, 5}, false, 0},
        {"not equal after a skip takes another type at once", {{tcEqual, 5}, {tcSkip, 1}, {tcNotEqual, 4}}, {3, 1, 5}, true, 2},
        {"not equal after a skip passes over its own type", {{tcEqual, 5}, {tcSkip, 4}, {tcNotEqual, 4}}, {1, 4, 4, 5}, true, 4},
        {"no types after a skip take the first token", {{tcEqual, 5}, {tcSkip, 1}, {tcEqual, -1}}, {4, 1, 5}, true, 2},
        {"not equal at the text start", {{tcEqual, 5}, {tcNotEqual, 4}}, {5}, true, 2},
        {"equal at the text start", {{tcEqual, 5}, {tcEqual, 4}}, {5}, false, 0},
        {"no conditions", {}, {4, 5}, false, 0},
    };
    for (const BlockCase& c : cases) {
        TSyntAnalyzer lexer;
        TTagBlockCondition* rule = lexer.BlockRules()->Add();
        for (const auto& [type, tokenType] : c.conditions) {
            TSingleTagCondition* cond = rule->ConditionList()->Add();
            cond->SetCondType(type);
            cond->ToggleTokenType(tokenType);
        }
        FakeLexerClient client(&lexer);
        for (int t : c.tokenTypes)
            client.AddToken(t);
        const int n = client.TagCount();
        int ref = -100;
        EXPECT_EQ(rule->Check(u"", &client, n, ref), c.matches) << c.what;
        if (c.matches) {
            EXPECT_EQ(ref, n - c.refFromEnd) << c.what;
        }
    }
}

namespace {

// The fake client reading its tokens from a list of its own, as the analysis does: the
// conditions then read the list directly and share what a walk back over it found.
class ListedLexerClient : public FakeLexerClient {
public:
    using FakeLexerClient::FakeLexerClient;
    TTokenList list;
    void ShareTokens()
    {
        list.Clear();
        for (const TSyntToken& token : tokens)
            list.Add(token);
        SetDirectTokens(&list);
    }
    void SetType(int index, int type)
    {
        tokens.at(size_t(index)).SetTokenType(type);
        list.Items(index).SetTokenType(type);
    }
};

}  // namespace

// Rules shaped like the element rules of mark-up ask one after the other at the end of a
// tag, each walking back over its attributes: through the client's list they share that
// walk, and each must answer exactly as alone through the client's virtual reads, also
// after a token of the walk changed type between two questions. Types: 1 tag, 2
// attribute, 3 symbol, 4 value, 40 one past the sets' first word.
TEST(LexerBlockRules, RulesSharingAWalkBackAnswerAsEachAlone)
{
    TSyntAnalyzer lexer;
    const auto addRule = [&lexer](const std::vector<std::tuple<TTagConditionType, std::vector<int>, QStringList>>& conds) {
        TTagBlockCondition* rule = lexer.BlockRules()->Add();
        for (const auto& [condType, types, tags] : conds) {
            TSingleTagCondition* cond = rule->ConditionList()->Add();
            cond->SetCondType(condType);
            for (int type : types)
                cond->ToggleTokenType(type);
            cond->SetTags(tags);
            cond->SetIgnoreCase(true);
        }
        return rule;
    };
    const std::vector<int> notTag = {0, 2, 3, 4, 5, 6, 7, 8};
    const std::vector<TTagBlockCondition*> rules = {
        addRule({{tcEqual, {1}, {">"}}, {tcSkip, notTag, {}}, {tcEqual, {2}, {"id"}}, {tcSkip, notTag, {}},
                 {tcEqual, {1}, {"a", "div"}}, {tcEqual, {1}, {"<"}}}),
        addRule({{tcEqual, {1}, {">"}}, {tcSkip, notTag, {}}, {tcEqual, {1}, {"p", "div"}}, {tcEqual, {1}, {"<"}}}),
        addRule({{tcEqual, {1}, {">"}}, {tcSkip, notTag, {}}, {tcEqual, {1}, {}}, {tcEqual, {1}, {"<"}}}),
        addRule({{tcEqual, {1}, {">"}}, {tcSkip, notTag, {}}, {tcNotEqual, {1}, {"b"}}, {tcEqual, {1}, {"<"}}}),
        addRule({{tcEqual, {1}, {">"}}, {tcSkip, {2, 3, 4}, {}}, {tcEqual, {3}, {"="}}}),
    };
    const std::vector<std::pair<int, QString>> pool = {
        {1, "<"}, {1, ">"}, {1, "a"}, {1, "p"}, {1, "div"}, {1, "b"}, {1, "</"}, {2, "id"}, {2, "ID"},
        {2, "href"}, {3, "="}, {4, "x"}, {40, "?"}, {5, "5"}};
    std::mt19937 rng(11);
    for (int round = 0; round < 200; ++round) {
        FakeLexerClient alone(&lexer);
        ListedLexerClient listed(&lexer);
        QString source;
        const int count = 1 + int(rng() % 40);
        for (int i = 0; i < count; ++i) {
            // Mostly whole tags, so that the rules get as far as the tag names.
            const auto& [type, text] = i % 6 == 0   ? pool[0]
                                       : i % 6 == 5 ? pool[1]
                                                    : pool[rng() % pool.size()];
            alone.AddToken(type, int(text.size()));
            listed.AddToken(type, int(text.size()));
            source += text;
        }
        listed.ShareTokens();
        for (int n = 1; n <= count; ++n) {
            for (size_t r = 0; r < rules.size(); ++r) {
                int refAlone = -100;
                int refListed = -100;
                const bool accepts = rules[r]->Check(source, &alone, n, refAlone);
                SCOPED_TRACE(testing::Message() << "round " << round << ", n " << n << ", rule " << r);
                ASSERT_EQ(rules[r]->Check(source, &listed, n, refListed), accepts);
                if (accepts) {
                    ASSERT_EQ(refListed, refAlone);
                }
                // Now and then a token before the newest changes type between two rules.
                if (n > 1 && rng() % 4 == 0) {
                    const int at = int(rng() % unsigned(n - 1));
                    const int type = int(rng() % 5);
                    alone.tokens.at(size_t(at)).SetTokenType(type);
                    listed.SetType(at, type);
                }
            }
        }
    }
}

namespace {

// A random condition of the kinds a plan tells apart: type sets empty, within the first
// word or beyond it; no tags, tags of one unit, longer ones, with and without case,
// beyond Latin-1 and with surrogates (compared by code points without case); masks.
void AddRandomCondition(TTagBlockCondition* rule, std::mt19937& rng)
{
    static const std::vector<QStringList> tagLists = {
        {},
        {">"},
        {"<", ">"},
        {"a", "b"},
        {"id", "ab"},
        {"\u017f", "x"},
        {"\u00c9t\u00e9", "a"},
        {"\U0001F600", "a"},
    };
    static const std::vector<TTagConditionType> kinds = {tcEqual, tcEqual, tcEqual, tcNotEqual, tcSkip,
                                                         tcSkip,  tcMask,  tcStrictMask};
    TSingleTagCondition* cond = rule->ConditionList()->Add();
    const TTagConditionType kind = kinds[rng() % kinds.size()];
    cond->SetCondType(kind);
    const int typeChoice = int(rng() % 5);
    if (typeChoice == 1) {
        cond->ToggleTokenType(1);
    } else if (typeChoice == 2) {
        for (int type : {0, 2, 3, 4})
            cond->ToggleTokenType(type);
    } else if (typeChoice == 3) {
        cond->ToggleTokenType(1);
        cond->ToggleTokenType(40);
    } else if (typeChoice == 4) {
        cond->ToggleTokenType(2);
    }
    if (kind == tcMask || kind == tcStrictMask)
        cond->SetTags(rng() % 2 ? QStringList{QStringLiteral("[a-c]+")}
                                : QStringList{QStringLiteral("i"), QStringLiteral(">")});
    else if (kind != tcSkip || rng() % 3 == 0)
        cond->SetTags(tagLists[rng() % tagLists.size()]);
    cond->SetIgnoreCase(rng() % 2 == 0);
}

// Token texts with their types: 1 tag symbols and names, 2 attributes, 3 "=", 4 values,
// 40 past the sets' first word; an empty token, texts from U+0100 on.
const std::vector<std::pair<int, QString>>& RandomTokenPool()
{
    static const std::vector<std::pair<int, QString>> pool = {
        {1, "<"}, {1, ">"}, {1, "a"}, {1, "A"}, {1, "b"}, {1, "ab"}, {1, ">>"}, {1, ""}, {1, "\u017f"},
        {1, "S"}, {2, "id"}, {2, "ID"}, {2, "\u00c9T\u00c9"}, {3, "="}, {4, "x"}, {40, "?"}, {2, "\U0001F600"},
        {0, "i"}};
    return pool;
}

}  // namespace

// The plan made of a rule's conditions answers as the conditions asked one by one, with
// the same reference token, for random rules (every kind of condition, skips in pairs
// and in chains, reference offsets) against random tokens, through the client's own list
// and through its virtual reads.
TEST(LexerBlockRules, ConditionPlanAnswersAsEachConditionAlone)
{
    std::mt19937 rng(7);
    for (int round = 0; round < 300; ++round) {
        // Several rules asked one after the other at each token, as the element rules of
        // mark-up are: through the client's list they share their walks back.
        TSyntAnalyzer lexer;
        std::vector<TTagBlockCondition*> rules;
        const int ruleCount = 1 + int(rng() % 3);
        for (int r = 0; r < ruleCount; ++r) {
            TTagBlockCondition* rule = lexer.BlockRules()->Add();
            // Most start as the element rules do: the end of a tag, then a walk back
            // over what is no tag symbol.
            if (rng() % 3 != 0) {
                TSingleTagCondition* end = rule->ConditionList()->Add();
                end->ToggleTokenType(1);
                end->SetTags({QStringLiteral(">")});
                TSingleTagCondition* skip = rule->ConditionList()->Add();
                skip->SetCondType(tcSkip);
                for (int type : {0, 2, 3, 4})
                    skip->ToggleTokenType(type);
            }
            const int conditions = int(rng() % 5);
            for (int c = 0; c < conditions; ++c)
                AddRandomCondition(rule, rng);
            if (rng() % 4 == 0)
                rule->SetIdentIndex(-int(rng() % 3));
            if (rng() % 4 == 0)
                rule->SetRefToCondEnd(true);
            rules.push_back(rule);
        }
        FakeLexerClient alone(&lexer);
        FakeLexerClient virtualReads(&lexer);
        ListedLexerClient listed(&lexer);
        QString source;
        const int count = 1 + int(rng() % 24);
        for (int i = 0; i < count; ++i) {
            // Every few tokens the end of a tag.
            const auto& pool = RandomTokenPool();
            const auto& [type, text] = i % 5 == 4 ? pool[1] : pool[rng() % pool.size()];
            for (FakeLexerClient* client : {&alone, &virtualReads, static_cast<FakeLexerClient*>(&listed)})
                client->AddToken(type, int(text.size()));
            source += text;
        }
        listed.ShareTokens();
        for (int n = 1; n <= count; ++n) {
            for (size_t r = 0; r < rules.size(); ++r) {
                SCOPED_TRACE(testing::Message() << "round " << round << ", n " << n << ", rule " << r);
                int refAlone = -100;
                const bool accepts = rules[r]->CheckEachCondition(source, &alone, n, refAlone);
                for (TLexerClient* client :
                     {static_cast<TLexerClient*>(&virtualReads), static_cast<TLexerClient*>(&listed)}) {
                    int ref = -100;
                    ASSERT_EQ(rules[r]->Check(source, client, n, ref), accepts);
                    if (accepts) {
                        ASSERT_EQ(ref, refAlone);
                    }
                }
            }
        }
        // A changed condition reaches the plan.
        for (TTagBlockCondition* rule : rules) {
            if (rule->ConditionList()->Count() == 0)
                continue;
            rule->ConditionList()->Items(0)->SetCondType(tcNotEqual);
            int refAlone = -100;
            int ref = -100;
            const bool accepts = rule->CheckEachCondition(source, &alone, count, refAlone);
            ASSERT_EQ(rule->Check(source, &virtualReads, count, ref), accepts) << "round " << round;
        }
    }
}

// The block steps do not ask a rule's first condition again when the sets of the newest
// token's type and one character, or the gate's look-up of its text among case-sensitive
// tags, have settled it; an empty newest token, one longer than the tags, and one from
// U+0100 on (which folds to a Latin letter) are not settled by the sets and must go the
// whole way. Both steps act exactly on the rules whose conditions, asked one by one,
// accept; the tag-detection step on those among them that detect tags.
TEST(LexerBlockRules, StepsPassingOverASettledFirstConditionAnswerAsEachAlone)
{
    std::mt19937 rng(5);
    for (int round = 0; round < 150; ++round) {
        TSyntAnalyzer lexer;
        std::vector<TTagBlockCondition*> rules;
        const int ruleCount = 1 + int(rng() % 4);
        for (int r = 0; r < ruleCount; ++r) {
            TTagBlockCondition* rule = AddDetectRule(lexer);
            rule->SetDisplayName(QStringLiteral("r%1").arg(r));
            // Rules that detect no tags, which the tag-detection step's walk leaves out,
            // and rules with an event, which no set leaves out.
            if (rng() % 4 == 0)
                rule->SetBlockType(btLineBreak);
            if (rng() % 5 == 0)
                rule->OnBlockCheck = [](TTagBlockCondition*, TLexerClient*, QStringView, int&, bool&) {};
            // A first condition the steps settle: tags of one character of a type, or
            // longer ones the gate looks the newest token's text up in.
            TSingleTagCondition* first = rule->ConditionList()->Add();
            first->ToggleTokenType(1);
            if (rng() % 3 == 0)
                first->ToggleTokenType(2);
            static const std::vector<QStringList> firsts = {{">"}, {"s", "a"}, {"<", ">"}, {">>", "<"}, {"ab", "id"}};
            first->SetTags(firsts[rng() % firsts.size()]);
            first->SetIgnoreCase(rng() % 2 == 0);
            const int more = int(rng() % 5);
            for (int c = 0; c < more; ++c)
                AddRandomCondition(rule, rng);
            rules.push_back(rule);
        }
        FakeLexerClient client(&lexer);
        QString source;
        const int count = 1 + int(rng() % 16);
        for (int i = 0; i < count; ++i) {
            const auto& [type, text] = RandomTokenPool()[rng() % RandomTokenPool().size()];
            client.AddToken(type, int(text.size()));
            source += text;
        }
        FakeLexerClient alone(&lexer);
        alone.tokens = client.tokens;
        for (int n = 1; n <= count; ++n) {
            SCOPED_TRACE(testing::Message() << "round " << round << ", n " << n);
            QStringList expected;
            QStringList detected;
            for (TTagBlockCondition* rule : rules) {
                int ref = 0;
                if (!rule->CheckEachCondition(source, &alone, n, ref))
                    continue;
                if (rule->BlockType() == btLineBreak) {
                    expected << QStringLiteral("LineBreak(%1,%2)").arg(rule->DisplayName()).arg(n - 1);
                    continue;
                }
                expected << QStringLiteral("DetectTag(%1,%2)").arg(rule->DisplayName()).arg(n - 1);
                detected << expected.last();
            }
            lexer.SetAlwaysSyncBlockAnal(true);
            client.calls.clear();
            lexer.CheckBlockRules(&client, source, false, n);
            ASSERT_EQ(client.calls, expected);
            lexer.SetAlwaysSyncBlockAnal(false);
            client.calls.clear();
            FakeLexerClient upToN(&lexer);
            upToN.tokens.assign(client.tokens.begin(), client.tokens.begin() + n);
            lexer.DetectTags(&upToN, source, false);
            ASSERT_EQ(upToN.calls, detected);
        }
    }
}

// The block steps pass over a rule when the types of the newest tokens rule it out,
// before its conditions are asked: that must never pass over a rule whose conditions
// accept. Every sequence of up to four tokens against conditions whose type tests lie
// past the newest token, behind an empty set, a "not equal" or a skip.
TEST(LexerBlockRules, TypeTestsOfTheStepsAgreeWithTheConditions)
{
    const std::vector<std::vector<std::pair<TTagConditionType, int>>> lists = {
        {{tcEqual, -1}, {tcEqual, 5}, {tcEqual, 4}},
        {{tcNotEqual, 4}, {tcEqual, 5}},
        {{tcEqual, 4}, {tcEqual, -1}, {tcEqual, 5}, {tcSkip, 1}, {tcEqual, 4}},
        {{tcEqual, 5}, {tcEqual, 4}, {tcEqual, 4}, {tcEqual, 5}, {tcEqual, 1}},
        {{tcSkip, 1}, {tcEqual, 4}},
        {{tcSkip, 5}},
        {{tcEqual, 4}, {tcNotEqual, 5}, {tcEqual, 1}},
    };
    const int types[] = {1, 4, 5};
    for (size_t l = 0; l < lists.size(); ++l) {
        for (int length = 0; length <= 4; ++length) {
            int combos = 1;
            for (int i = 0; i < length; ++i)
                combos *= 3;
            for (int combo = 0; combo < combos; ++combo) {
                TSyntAnalyzer lexer;
                TTagBlockCondition* rule = AddDetectRule(lexer);
                for (const auto& [type, tokenType] : lists[l]) {
                    TSingleTagCondition* cond = rule->ConditionList()->Add();
                    cond->SetCondType(type);
                    cond->ToggleTokenType(tokenType);
                }
                FakeLexerClient client(&lexer);
                for (int i = 0, c = combo; i < length; ++i, c /= 3)
                    client.AddToken(types[c % 3]);
                const int n = client.TagCount();
                int ref = 0;
                const bool accepts = rule->CheckEachCondition(u"", &client, n, ref);
                SCOPED_TRACE(testing::Message() << "list " << l << ", tokens " << combo << " of " << length);
                ExpectBothStepsAgree(lexer, client, u"", accepts);
            }
        }
    }
}

TEST(LexerBlockRules, TextTestsOfTheStepsAgreeWithTheConditions)
{
    struct TCond {
        TTagConditionType Type;
        int TokenType;
        QStringList Tags;
        bool IgnoreCase;
    };
    // Newest token first. Letter case folds within and beyond Latin-1 (ſ to s, É to é),
    // tags of several lengths, an "equal" test behind a type-only one and behind a "not
    // equal" one.
    const std::vector<std::vector<TCond>> lists = {
        {{tcEqual, 4, {"body", "<"}, true}, {tcEqual, 4, {"<"}, false}},
        {{tcEqual, -1, {"Body"}, false}},
        {{tcEqual, -1, {"sa", "\u00e9"}, true}},
        {{tcEqual, 4, {}, false}, {tcEqual, -1, {"<"}, false}},
        {{tcNotEqual, -1, {"x"}, false}, {tcEqual, 5, {"ab", "x"}, false}},
    };
    const QStringList words = {"<", "BODY", "Body", "bo", "\u017fa", "\u00c9", "x", "ab"};
    const int types[] = {4, 5};
    for (size_t l = 0; l < lists.size(); ++l) {
        for (int length = 1; length <= 2; ++length) {
            int combos = 1;
            for (int i = 0; i < length; ++i)
                combos *= int(words.size()) * 2;
            for (int combo = 0; combo < combos; ++combo) {
                TSyntAnalyzer lexer;
                TTagBlockCondition* rule = AddDetectRule(lexer);
                for (const TCond& c : lists[l]) {
                    TSingleTagCondition* cond = rule->ConditionList()->Add();
                    cond->SetCondType(c.Type);
                    cond->ToggleTokenType(c.TokenType);
                    cond->SetIgnoreCase(c.IgnoreCase);
                    cond->SetTags(c.Tags);
                }
                FakeLexerClient client(&lexer);
                QString source;
                for (int i = 0, c = combo; i < length; ++i, c /= int(words.size()) * 2) {
                    const QString& word = words[(c / 2) % words.size()];
                    source += word;
                    client.AddToken(types[c % 2], int(word.size()));
                }
                const int n = client.TagCount();
                int ref = 0;
                const bool accepts = rule->CheckEachCondition(source, &client, n, ref);
                SCOPED_TRACE(testing::Message() << "list " << l << ", tokens " << source.toStdString());
                ExpectBothStepsAgree(lexer, client, source, accepts);
            }
        }
    }

    // The steps keep what they know of the tags: a new list must reach them.
    TSyntAnalyzer lexer;
    TSingleTagCondition* cond = AddDetectRule(lexer)->ConditionList()->Add();
    cond->SetTags({QStringLiteral("x")});
    FakeLexerClient client(&lexer);
    client.AddToken(4, 3);
    lexer.DetectTags(&client, u"abc", false);
    EXPECT_TRUE(client.calls.isEmpty());
    cond->SetTags({QStringLiteral("abc")});
    lexer.DetectTags(&client, u"abc", false);
    EXPECT_EQ(client.calls.size(), 1);
    cond->SetIgnoreCase(true);
    client.calls.clear();
    lexer.DetectTags(&client, u"ABC", false);
    EXPECT_EQ(client.calls.size(), 1);
}

// The text tests of a step read the newest token once; a rule's event that changes the
// tokens sends the rules after it to the token as it is now.
TEST(LexerBlockRules, TextTestsAfterAnEventReadTheChangedToken)
{
    for (const bool separate : {false, true}) {
        TSyntAnalyzer lexer;
        lexer.SetAlwaysSyncBlockAnal(!separate);
        auto addRule = [&](const char* name, const char* tag) {
            TTagBlockCondition* rule = lexer.BlockRules()->Add();
            rule->SetDisplayName(QString::fromLatin1(name));
            rule->SetBlockType(btTagDetect);
            rule->ConditionList()->Add()->SetTags({QString::fromLatin1(tag)});
            return rule;
        };
        addRule("first", "zz");  // turned down on the text "ab" by its gate
        FakeLexerClient client(&lexer);
        TTagBlockCondition* shorten = addRule("shorten", "ab");
        shorten->OnBlockCheck = [&client](TTagBlockCondition*, TLexerClient*, QStringView, int&, bool& accept) {
            client.tokens.back().SetEndPos(1);
            accept = false;
        };
        addRule("last", "a");
        client.AddToken(4, 2);
        SCOPED_TRACE(separate ? "tag detection step" : "block step");
        if (separate)
            lexer.DetectTags(&client, u"ab", false);
        else
            lexer.CheckBlockRules(&client, u"ab", false);
        EXPECT_EQ(client.calls, QStringList{QStringLiteral("DetectTag(last,0)")});
    }
}

TEST(LexerBlockRules, PropertyWritersKeepTheirRules)
{
    TSyntAnalyzer lexer;
    TTagBlockCondition* end = lexer.BlockRules()->Add();
    TTagBlockCondition* rule = lexer.BlockRules()->Add();
    rule->SetBlockEnd(end->DisplayName());
    rule->SetBlockOffset(2);
    EXPECT_EQ(rule->BlockEndCond(), end);
    rule->SetBlockType(btTagDetect);
    EXPECT_EQ(rule->BlockOffset(), 0);
    EXPECT_EQ(rule->BlockEnd(), QString());

    rule->SetAutoCloseText(QStringLiteral("\r\n"));
    EXPECT_EQ(rule->AutoCloseText(), QString());
    rule->SetAutoCloseText(QStringLiteral("\r\nend;"));
    EXPECT_EQ(rule->AutoCloseText(), QStringLiteral("\r\nend;"));

    TTagBlockCondition fresh;
    EXPECT_EQ(fresh.BlockType(), btRangeStart);
    EXPECT_EQ(fresh.TokenType(), -1);
    EXPECT_TRUE(fresh.DisplayInTree());
    EXPECT_EQ(fresh.HighlightPos(), cpAny);
}

TEST(LexerBlockRules, BlockStepActsOnTheIdentifierAndStartTokens)
{
    TSyntAnalyzer lexer;
    // Waits for one more token: tests the second newest, names the newest.
    TTagBlockCondition* detect = lexer.BlockRules()->Add();
    detect->SetDisplayName(QStringLiteral("detect"));
    detect->SetBlockType(btTagDetect);
    detect->SetIdentIndex(-1);
    detect->ConditionList()->Add()->ToggleTokenType(7);
    detect->SetTokenType(9);
    FakeLexerClient client(&lexer);
    client.AddToken(7);
    client.AddToken(1);
    // Analysed separately, the tag-detection step marks it and the block step leaves it.
    lexer.CheckBlockRules(&client, u"", false);
    EXPECT_TRUE(client.calls.isEmpty());
    EXPECT_EQ(client.startSepRangeAnal, 2);
    lexer.DetectTags(&client, u"", false);
    EXPECT_EQ(client.calls, QStringList{QStringLiteral("DetectTag(detect,1)")});
    EXPECT_EQ(client.tokens[1].TokenType(), 9);
    lexer.SetAlwaysSyncBlockAnal(true);
    client.calls.clear();
    lexer.CheckBlockRules(&client, u"", false);
    EXPECT_EQ(client.calls, QStringList{QStringLiteral("DetectTag(detect,1)")});

    // A range start two tokens back, and one closed at once over the matched tokens.
    TSyntAnalyzer ranges;
    TTagBlockCondition* open = ranges.BlockRules()->Add();
    open->SetBlockOffset(1);
    open->ConditionList()->Add()->ToggleTokenType(5);
    TTagBlockCondition* both = ranges.BlockRules()->Add();
    both->SetNoEndRule(true);
    both->ConditionList()->Add()->ToggleTokenType(5);
    both->ConditionList()->Add()->ToggleTokenType(4);
    FakeLexerClient rc(&ranges);
    rc.AddToken(4, 2);
    rc.AddToken(5, 3);
    ranges.CheckBlockRules(&rc, u"", false);
    ASSERT_EQ(rc.ranges.size(), 2u);
    EXPECT_EQ(rc.ranges[0]->StartIdx(), 0);
    EXPECT_EQ(rc.ranges[0]->EndIdx(), -1);
    EXPECT_EQ(rc.ranges[0]->IdentIdx(), 1);
    EXPECT_EQ(rc.ranges[0]->CondIndex(), 1);
    EXPECT_EQ(rc.ranges[1]->StartIdx(), 0);
    EXPECT_EQ(rc.ranges[1]->StartPos(), 0);
    EXPECT_EQ(rc.ranges[1]->EndIdx(), 1);
    EXPECT_EQ(rc.ranges[1]->EndCondIndex(), 1);
}

TEST(LexerBlockRules, IndexesOutsideTheTokensTouchNothingButStates)
{
    TSyntAnalyzer lexer;
    TTagBlockCondition* far = lexer.BlockRules()->Add();
    far->SetDisplayName(QStringLiteral("far"));
    far->SetIdentIndex(5);
    far->SetBlockOffset(-3);
    far->SetStatesAdd(2);
    far->ConditionList()->Add()->ToggleTokenType(1);
    TTagBlockCondition* later = lexer.BlockRules()->Add();
    later->SetDisplayName(QStringLiteral("later"));
    later->SetBlockType(btLineBreak);
    later->ConditionList()->Add()->ToggleTokenType(1);
    FakeLexerClient client(&lexer);
    for (int i = 0; i < 4; ++i)
        client.AddToken(1);
    lexer.CheckBlockRules(&client, u"", false);
    EXPECT_TRUE(client.ranges.empty());
    EXPECT_EQ(client.state, 2);
    EXPECT_EQ(client.calls, QStringList{QStringLiteral("LineBreak(later,3)")});

    // With CancelNextRules the later rule does nothing for this token.
    far->SetCancelNextRules(true);
    client.calls.clear();
    lexer.CheckBlockRules(&client, u"", false);
    EXPECT_TRUE(client.calls.isEmpty());
}

TEST(LexerBlockRules, CancelNextRulesStopsLaterRulesForTheToken)
{
    TSyntAnalyzer lexer;
    for (const char* name : {"first", "second"}) {
        TTagBlockCondition* rule = lexer.BlockRules()->Add();
        rule->SetDisplayName(QString::fromLatin1(name));
        rule->SetBlockType(btTagDetect);
        rule->ConditionList()->Add()->ToggleTokenType(3);
    }
    FakeLexerClient client(&lexer);
    client.AddToken(3);
    lexer.DetectTags(&client, u"", false);
    EXPECT_EQ(client.calls, (QStringList{QStringLiteral("DetectTag(first,0)"), QStringLiteral("DetectTag(second,0)")}));
    lexer.BlockRules()->Items(0)->SetCancelNextRules(true);
    client.calls.clear();
    lexer.DetectTags(&client, u"", false);
    EXPECT_EQ(client.calls, QStringList{QStringLiteral("DetectTag(first,0)")});
}

TEST(LexerBlockRules, EndRuleRefusalGoesOnToTheNextRule)
{
    TSyntAnalyzer lexer;
    TTagBlockCondition* end = lexer.BlockRules()->Add();
    end->SetDisplayName(QStringLiteral("end"));
    end->SetBlockType(btRangeEnd);
    end->SetCancelNextRules(true);
    end->ConditionList()->Add()->ToggleTokenType(6);
    TTagBlockCondition* mark = lexer.BlockRules()->Add();
    mark->SetDisplayName(QStringLiteral("mark"));
    mark->SetBlockType(btTagDetect);
    mark->ConditionList()->Add()->ToggleTokenType(6);
    lexer.SetAlwaysSyncBlockAnal(true);
    FakeLexerClient client(&lexer);
    client.AddToken(6);
    client.closeAnswer = false;  // nothing open to close: CancelNextRules does not apply
    lexer.CheckBlockRules(&client, u"", false);
    EXPECT_EQ(client.calls, (QStringList{QStringLiteral("CloseRange(end,0)"), QStringLiteral("DetectTag(mark,0)")}));

    FakeLexerClient parserOnly(&lexer, false);  // no text ranges: the block step does nothing
    parserOnly.AddToken(6);
    lexer.CheckBlockRules(&parserOnly, u"", false);
    EXPECT_TRUE(parserOnly.calls.isEmpty());
}

// ---- sub-lexer rules and code templates ----

TEST(LexerSubRules, MasterListFollowsTheRulesThatUseASubLexer)
{
    TComponent owner;
    auto* master = new TSyntAnalyzer(&owner);
    auto* sub = new TSyntAnalyzer(&owner);
    TSubAnalyzerRule* a = master->SubAnalyzers()->Add();
    TSubAnalyzerRule* b = master->SubAnalyzers()->Add();
    a->SetSyntAnalyzer(sub);
    b->SetSyntAnalyzer(sub);
    EXPECT_EQ(sub->Masters(), QList<TSyntAnalyzer*>{master});
    a->SetSyntAnalyzer(nullptr);
    EXPECT_EQ(sub->Masters(), QList<TSyntAnalyzer*>{master});
    b->SetSyntAnalyzer(nullptr);
    EXPECT_TRUE(sub->Masters().isEmpty());

    a->SetSyntAnalyzer(master);  // a lexer is never its own sub-lexer
    EXPECT_EQ(a->SyntAnalyzer(), nullptr);
    EXPECT_TRUE(master->Masters().isEmpty());

    b->SetSyntAnalyzer(sub);
    master->SubAnalyzers()->Delete(b->Index());  // a rule that leaves takes its place along
    EXPECT_TRUE(sub->Masters().isEmpty());

    // Also one deleted directly, not through its collection.
    a->SetSyntAnalyzer(sub);
    EXPECT_EQ(sub->Masters(), QList<TSyntAnalyzer*>{master});
    delete a;
    EXPECT_TRUE(sub->Masters().isEmpty());
    EXPECT_EQ(master->SubAnalyzers()->Count(), 0);
}

TEST(LexerSubRules, MatchesAreAnchoredAndBrokenExpressionsMatchNothing)
{
    TSyntAnalyzer lexer;
    TSubAnalyzerRule* rule = lexer.SubAnalyzers()->Add();
    rule->SetStartExpression(QStringLiteral("<script>"));
    rule->SetEndExpression(QStringLiteral("</script>"));
    const QString text = QStringLiteral("a<SCRIPT>x</script>");
    EXPECT_EQ(rule->MatchStart(text, 2), 8);
    EXPECT_EQ(rule->MatchStart(text, 1), 0);
    EXPECT_EQ(rule->MatchEnd(text, 11), 9);
    EXPECT_FALSE(rule->IsInvalid());
    rule->SetEndExpression(QStringLiteral("[abc"));
    EXPECT_EQ(rule->MatchEnd(text, 11), 0);
    EXPECT_TRUE(rule->IsInvalid());
    EXPECT_EQ(rule->DisplayName(), QStringLiteral("Sub lexer rule 1"));
}

TEST(LexerSubRules, TemplatesAreFoundWithoutLetterCase)
{
    TSyntAnalyzer lexer;
    TCodeTemplate* t = lexer.CodeTemplates()->Add();
    t->SetName(QStringLiteral("if"));
    t->Code()->SetStrings({QStringLiteral("if | then"), QStringLiteral("end;")});
    EXPECT_EQ(lexer.CodeTemplates()->FindTemplate(QStringLiteral("IF")), t);
    EXPECT_EQ(lexer.CodeTemplates()->FindTemplate(QStringLiteral("else")), nullptr);
    EXPECT_EQ(t->DisplayName(), QStringLiteral("if"));

    TCodeTemplates copy;
    copy.Assign(lexer.CodeTemplates());
    EXPECT_EQ(copy.Items(0)->Code()->Strings(), t->Code()->Strings());
}

// Tokens name their rule by the rule's number: the rule it names is the one set, a rule
// that is gone is no longer reached through an old token, and numbers given back are
// taken again, so making and freeing rules for hours never runs out of them.
TEST(LexerTokens, TokensNameTheirRuleUntilItIsGone)
{
    TSyntAnalyzer lexer;
    TTokenRule* word = lexer.TokenRules()->Add();
    word->SetTokenType(3);
    TTokenRule* other = lexer.TokenRules()->Add();
    TSyntToken token(word, 4, 9);
    EXPECT_EQ(token.Rule(), word);
    EXPECT_EQ(token.TokenType(), 3);
    EXPECT_EQ(token.Style(), word->Style());
    token.SetRule(other);
    EXPECT_EQ(token.Rule(), other);
    EXPECT_EQ(TSyntToken().Rule(), nullptr);
    EXPECT_EQ(TSyntToken(nullptr, 0, 1).Rule(), nullptr);

    const quint32 otherId = other->RuleId();
    delete other;
    EXPECT_EQ(token.Rule(), nullptr);
    TTokenRule* next = lexer.TokenRules()->Add();
    EXPECT_EQ(next->RuleId(), otherId);
    EXPECT_EQ(token.Rule(), next);  // as an address would: a token outliving its rule is stale

    // A rule made after one was freed takes the number the freed one gave back.
    quint32 firstId = 0;
    int fresh = 0;
    for (int i = 0; i < 20000; ++i) {
        TTokenRule* rule = lexer.TokenRules()->Add();
        if (i == 0)
            firstId = rule->RuleId();
        fresh += rule->RuleId() != firstId;
        EXPECT_EQ(TSyntToken(rule, 0, 1).Rule(), rule);
        delete rule;
    }
    EXPECT_EQ(fresh, 0);
}
