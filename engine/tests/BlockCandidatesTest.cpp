// The block steps walk only the rules the types of the newest tokens leave to ask: they
// must act exactly as asking every rule in order does, also right after the rules, their
// conditions, a check event or a grammar rule changed, and when a rule's event changes
// the tokens half way through a step.

#include "LexerTestSupport.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// What asking every tag-detecting rule in order gives: a detection for each rule whose
// own conditions accept.
QStringList AskEveryRule(TSyntAnalyzer& lexer, FakeLexerClient& client, QStringView source)
{
    QStringList calls;
    const int n = client.TagCount();
    for (int r = 0; r < lexer.BlockRules()->Count(); ++r) {
        TTagBlockCondition* rule = lexer.BlockRules()->Items(r);
        int ref = 0;
        if (!client.IsEnabled(rule, false) || !rule->Check(source, &client, n, ref))
            continue;
        const int index = n - rule->GetRefOffset() - rule->IdentIndex() - 1;
        if (index >= 0 && index < n)
            calls << QStringLiteral("DetectTag(%1,%2)").arg(rule->DisplayName()).arg(index);
    }
    return calls;
}

// The calls of the block step (Sync) or of the tag-detection step.
QStringList Step(TSyntAnalyzer& lexer, FakeLexerClient& client, QStringView source, bool sync)
{
    client.calls.clear();
    lexer.SetAlwaysSyncBlockAnal(sync);
    if (sync)
        lexer.CheckBlockRules(&client, source, false);
    else
        lexer.DetectTags(&client, source, false);
    return client.calls;
}

void ExpectBothStepsAskEveryRule(TSyntAnalyzer& lexer, FakeLexerClient& client, QStringView source)
{
    const QStringList expected = AskEveryRule(lexer, client, source);
    EXPECT_EQ(Step(lexer, client, source, true), expected);
    EXPECT_EQ(Step(lexer, client, source, false), expected);
}

TTagBlockCondition* AddRule(TSyntAnalyzer& lexer, const QString& name, std::initializer_list<int> newestFirst)
{
    TTagBlockCondition* rule = lexer.BlockRules()->Add();
    rule->SetDisplayName(name);
    rule->SetBlockType(btTagDetect);
    for (int type : newestFirst) {
        TSingleTagCondition* cond = rule->ConditionList()->Add();
        if (type >= 0)
            cond->ToggleTokenType(type);
    }
    return rule;
}

// A set holding only Type, as a lexer file writes it.
QString TypesEx(int type)
{
    QString text;
    for (int word = type / 32; word >= 0; --word)
        text += QStringLiteral("%1").arg(word == type / 32 ? 1u << (type % 32) : 0u, 8, 16, QLatin1Char('0'));
    return text.toUpper();
}

}  // namespace

TEST(BlockCandidates, EveryTokenSequenceGivesWhatAskingEveryRuleGives)
{
    // Ninety rules (two words of bits) of one to five conditions: type tests on the
    // newest three tokens and past them, behind skips, "not equal" and empty sets, with
    // tags (first-character tests), references before the newest token, rules with no
    // conditions, and types in a second word of the set and far past the keyed range.
    const int types[] = {0, 1, 3, 40, 3000};
    // Texts: two first characters the tags start with, one at or above U+0100, and a
    // longer one starting like a tag of one character. Tags: of one character (told by
    // the first one and the length), and lists with a longer tag (told by one look-up of
    // the text for all rules).
    const QStringList words = {"a", "{", "\u0142", "ab"};
    const QStringList tagLines = {"a", "{", "\u0142", "a ab", "ab {"};
    std::mt19937 random(7);
    const auto pick = [&random](int count) { return int(random() % unsigned(count)); };
    TSyntAnalyzer lexer;
    for (int r = 0; r < 90; ++r) {
        TTagBlockCondition* rule = lexer.BlockRules()->Add();
        rule->SetDisplayName(QStringLiteral("r%1").arg(r));
        rule->SetBlockType(btTagDetect);
        if (pick(6) == 0)
            rule->SetIdentIndex(-1);
        for (int c = pick(6); c > 0; --c) {
            TSingleTagCondition* cond = rule->ConditionList()->Add();
            cond->SetCondType(pick(5) == 0 ? tcSkip : pick(6) == 0 ? tcNotEqual : tcEqual);
            for (int t = pick(3); t > 0; --t) {
                const int type = types[pick(5)];
                if (type >= 32)
                    cond->SetTokenTypesEx(TypesEx(type));
                else
                    cond->ToggleTokenType(type);
            }
            if (pick(3) == 0)
                cond->SetTags({tagLines[pick(5)]});
        }
    }
    const auto expectEverySequence = [&] {
        for (int length = 0; length <= 4; ++length) {
            int combos = 1;
            for (int i = 0; i < length; ++i)
                combos *= 5 * 4;
            for (int combo = 0; combo < combos; ++combo) {
                FakeLexerClient client(&lexer);
                QString source;
                for (int i = 0, c = combo; i < length; ++i, c /= 20) {
                    const QString& word = words[(c / 5) % 4];
                    source += word;
                    client.AddToken(types[c % 5], int(word.size()));
                }
                SCOPED_TRACE(testing::Message() << "tokens " << combo << " of " << length << ", rules "
                                                << lexer.BlockRules()->Count());
                ExpectBothStepsAskEveryRule(lexer, client, source);
                if (testing::Test::HasFailure())
                    return;
            }
        }
    };
    expectEverySequence();
    // The first fifty of them: sets of one word.
    while (lexer.BlockRules()->Count() > 50)
        delete lexer.BlockRules()->Items(50);
    expectEverySequence();
}

// Every change after a step must be seen by the next step: the sets are made again from
// the rules as they are.
TEST(BlockCandidates, ChangesAfterAStepAreSeenByTheNext)
{
    const QString source = QStringLiteral("ab");
    TSyntAnalyzer lexer;
    TTagBlockCondition* one = AddRule(lexer, QStringLiteral("one"), {1});
    TTagBlockCondition* two = AddRule(lexer, QStringLiteral("two"), {2});
    FakeLexerClient client(&lexer);
    client.AddToken(5);
    client.AddToken(1);
    const auto expectSteps = [&](const QStringList& expected) {
        EXPECT_EQ(AskEveryRule(lexer, client, source), expected);
        ExpectBothStepsAskEveryRule(lexer, client, source);
    };
    expectSteps({"DetectTag(one,1)"});

    // A type added to a condition, by a toggle and by the whole set without a notice.
    two->ConditionList()->Items(0)->ToggleTokenType(1);
    expectSteps({"DetectTag(one,1)", "DetectTag(two,1)"});
    two->ConditionList()->Items(0)->SetTokenTypesEx(TypesEx(2));
    expectSteps({"DetectTag(one,1)"});

    // A condition on the token before the newest one.
    one->ConditionList()->Add()->ToggleTokenType(4);
    expectSteps({});
    one->ConditionList()->Items(1)->ToggleTokenType(5);
    expectSteps({"DetectTag(one,1)"});

    // Rules moved and replaced inside an update, which holds the change notice back.
    TTagBlockCondition* three = AddRule(lexer, QStringLiteral("three"), {1});
    lexer.BlockRules()->BeginUpdate();
    three->SetIndex(0);
    expectSteps({"DetectTag(three,1)", "DetectTag(one,1)"});
    delete one;
    AddRule(lexer, QStringLiteral("four"), {1});
    expectSteps({"DetectTag(three,1)", "DetectTag(four,1)"});
    lexer.BlockRules()->EndUpdate();

    // A rule disabled, and the token before the newest one of another type.
    three->SetEnabled(false);
    client.tokens[0].SetTokenType(4);
    expectSteps({"DetectTag(four,1)"});
}

// A rule with a check event is asked whatever its types say, from the step after the
// event was assigned; removing the event leaves it to its types again.
TEST(BlockCandidates, ACheckEventMakesTheRuleAskedOnEveryToken)
{
    TSyntAnalyzer lexer;
    TTagBlockCondition* rule = AddRule(lexer, QStringLiteral("r"), {2});
    FakeLexerClient client(&lexer);
    client.AddToken(1);
    int asked = 0;
    for (const bool sync : {true, false}) {
        SCOPED_TRACE(sync ? "block step" : "tag-detection step");
        asked = 0;
        rule->OnBlockCheck = [&asked](TTagBlockCondition*, TLexerClient*, QStringView, int&, bool& accept) {
            ++asked;
            accept = true;
        };
        EXPECT_EQ(Step(lexer, client, u"a", sync), QStringList{"DetectTag(r,0)"});
        EXPECT_EQ(asked, 1);
        rule->OnBlockCheck = nullptr;
        EXPECT_EQ(Step(lexer, client, u"a", sync), QStringList{});
        EXPECT_EQ(asked, 1);
    }

    // Assigned by another rule's event during a step: asked by that very step.
    TTagBlockCondition* first = AddRule(lexer, QStringLiteral("first"), {-1});
    first->SetIndex(0);
    first->OnBlockCheck = [&](TTagBlockCondition*, TLexerClient*, QStringView, int&, bool& accept) {
        rule->OnBlockCheck = [&asked](TTagBlockCondition*, TLexerClient*, QStringView, int&, bool&) { ++asked; };
        accept = false;
    };
    asked = 0;
    EXPECT_EQ(Step(lexer, client, u"a", true), QStringList{});
    EXPECT_EQ(asked, 1);
}

// A rule that matches through the grammar is asked by the block step whatever its type
// tests say, from the step after its grammar rule was set.
TEST(BlockCandidates, AGrammarRuleMakesTheRuleAskedOnEveryToken)
{
    TSyntAnalyzer lexer;
    lexer.TokenTypeNames()->SetStrings(QStringList{"Zero", "One", "Two"});
    lexer.Gramma()->SetGramma(QStringLiteral("Word = <One>;"));
    TTagBlockCondition* rule = AddRule(lexer, QStringLiteral("r"), {2});
    FakeLexerClient client(&lexer);
    client.AddToken(1);
    EXPECT_EQ(Step(lexer, client, u"a", true), QStringList{});
    rule->SetGrammaRuleName(QStringLiteral("word"));
    ASSERT_NE(rule->GrammaRule(), nullptr);
    EXPECT_EQ(Step(lexer, client, u"a", true), QStringList{"DetectTag(r,0)"});
    rule->SetGrammaRuleName(QString());
    EXPECT_EQ(Step(lexer, client, u"a", true), QStringList{});
}

// A rule's event that changes the newest tokens' types sends the rules after it to the
// sets of the new types, in order; the rules before it are not asked again.
TEST(BlockCandidates, AnEventThatRetypesTheTokensMidStepGoesOnWithTheNewTypes)
{
    for (const bool sync : {true, false}) {
        SCOPED_TRACE(sync ? "block step" : "tag-detection step");
        TSyntAnalyzer lexer;
        AddRule(lexer, QStringLiteral("early2"), {2});
        TTagBlockCondition* retype = AddRule(lexer, QStringLiteral("retype"), {-1});
        AddRule(lexer, QStringLiteral("late1"), {1});
        AddRule(lexer, QStringLiteral("late2"), {2});
        AddRule(lexer, QStringLiteral("before3"), {-1, 3});
        AddRule(lexer, QStringLiteral("before4"), {-1, 4});
        FakeLexerClient client(&lexer);
        client.AddToken(3);
        client.AddToken(1);
        retype->OnBlockCheck = [&client](TTagBlockCondition*, TLexerClient*, QStringView, int&, bool& accept) {
            client.tokens[1].SetTokenType(2);
            client.tokens[0].SetTokenType(4);
            accept = false;
        };
        EXPECT_EQ(Step(lexer, client, u"ab", sync), (QStringList{"DetectTag(late2,1)", "DetectTag(before4,1)"}));
    }
}

// The newest token's text is looked up once for the rules with case-sensitive tags; a
// rule that ignores case, or whose tags are single characters, tests it itself.
TEST(BlockCandidates, OneLookUpOfTheNewestTextAgreesWithEachRulesTags)
{
    TSyntAnalyzer lexer;
    const auto addTagRule = [&](const char* name, const QString& tags, bool ignoreCase) {
        TTagBlockCondition* rule = AddRule(lexer, QString::fromLatin1(name), {1});
        rule->ConditionList()->Items(0)->SetIgnoreCase(ignoreCase);
        rule->ConditionList()->Items(0)->SetTags({tags});
        return rule;
    };
    TTagBlockCondition* sections = addTagRule("sections", QStringLiteral("\\part \\chapter"), false);
    addTagRule("ends", QStringLiteral("\\end \\part*"), false);
    addTagRule("folded", QStringLiteral("\\END"), true);
    addTagRule("single", QStringLiteral("\\ {"), false);
    const struct {
        QString text;
        QStringList calls;
    } cases[] = {
        {QStringLiteral("\\part"), {"DetectTag(sections,0)"}},
        {QStringLiteral("\\end"), {"DetectTag(ends,0)", "DetectTag(folded,0)"}},
        {QStringLiteral("\\End"), {"DetectTag(folded,0)"}},
        {QStringLiteral("\\part*"), {"DetectTag(ends,0)"}},
        {QStringLiteral("\\pars"), {}},
        {QStringLiteral("\\"), {"DetectTag(single,0)"}},
        {QStringLiteral("\\\u0142"), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        FakeLexerClient client(&lexer);
        client.AddToken(1, int(c.text.size()));
        EXPECT_EQ(AskEveryRule(lexer, client, c.text), c.calls);
        ExpectBothStepsAskEveryRule(lexer, client, c.text);
    }

    // Tags changed after the steps, through the setter and as a file sets the lines, are
    // what the next steps look the text up in.
    sections->ConditionList()->Items(0)->SetTags({QStringLiteral("\\section")});
    const auto expectSteps = [&](const QString& text, const QStringList& calls) {
        SCOPED_TRACE(text.toStdString());
        FakeLexerClient client(&lexer);
        client.AddToken(1, int(text.size()));
        EXPECT_EQ(AskEveryRule(lexer, client, text), calls);
        ExpectBothStepsAskEveryRule(lexer, client, text);
    };
    expectSteps(QStringLiteral("\\part"), {});
    expectSteps(QStringLiteral("\\section"), {"DetectTag(sections,0)"});
    sections->ConditionList()->Items(0)->TagList()->SetStrings({QStringLiteral("\\part \\end")});
    expectSteps(QStringLiteral("\\section"), {});
    expectSteps(QStringLiteral("\\end"), {"DetectTag(sections,0)", "DetectTag(ends,0)", "DetectTag(folded,0)"});
}
