#include "AnalysisTestSupport.h"

// ---- construction and rule enabling ----

TEST(ParserResults, ConstructionWithoutTextStoreFailsAndLeavesTheLexer)
{
    TSyntAnalyzer lexer;
    try {
        TClientSyntAnalyzer a(&lexer, [] { return nullptr; }, nullptr);
        FAIL() << "constructed";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Source procedure not passed from syntax server"));
    }
    EXPECT_EQ(lexer.ClientCount(), 0);
    TSyntMemoStrings text;
    {
        TClientSyntAnalyzer a(&lexer, [&] { return &text; }, nullptr);
        EXPECT_EQ(lexer.Clients(), QList<TLexerClient*>{&a});
    }
    EXPECT_EQ(lexer.ClientCount(), 0);
}

TEST(ParserResults, RuleEnablingFollowsFlagsAndStateMasks)
{
    TSyntAnalyzer lexer;
    TSyntMemoStrings text;
    TClientSyntAnalyzer a(&lexer, [&] { return &text; }, nullptr);
    TTokenRule* rule = lexer.TokenRules()->Add();
    struct Case {
        const char* what;
        bool enabled, always, onlyGlobal;
        int present, absent, state;
        bool expected;
    };
    const Case cases[] = {
        {"plain", true, false, false, 0, 0, 0, true},
        {"disabled", false, false, false, 0, 0, 0, false},
        {"only global, not always enabled", true, false, true, 0, 0, 0, false},
        {"only global, always enabled", true, true, true, 0, 0, 0, true},
        {"present bits all set", true, false, false, 5, 0, 7, true},
        {"present bits partly set", true, false, false, 5, 0, 4, false},
        {"absent bit set", true, false, false, 0, 2, 3, false},
        {"absent bits clear", true, false, false, 0, 2, 5, true},
    };
    for (const Case& c : cases) {
        rule->SetEnabled(c.enabled);
        rule->SetAlwaysEnabled(c.always);
        rule->SetStatesPresent(c.present);
        rule->SetStatesAbsent(c.absent);
        a.SetParserState(c.state);
        EXPECT_EQ(a.IsEnabled(rule, c.onlyGlobal), c.expected) << c.what;
    }
    rule->SetStatesRemove(6);
    rule->SetStatesAdd(8);
    a.SetParserState(7);
    a.ApplyStates(rule);
    EXPECT_EQ(a.ParserState(), 9);
}

// ---- the next-token step ----

TEST(ParserResults, EmptyTextEndsAtOnceWithoutToken)
{
    FixtureLexers l;
    Doc d(l.Get("Blocks"), QString());
    int pos = 1;
    EXPECT_TRUE(d.an->ParseNextToken(d.text.Text(), pos));
    EXPECT_EQ(d.an->TagCount(), 0);
    d.an->Analyze();
    EXPECT_FALSE(d.an->IsFinished());  // nothing to parse synchronously
    d.RunIdle();
    EXPECT_TRUE(d.an->IsFinished());
    EXPECT_EQ(d.an->TagCount(), 0);
}

TEST(ParserResults, CharacterNoRuleMatchesIsPassedOverOneByOne)
{
    FixtureLexers l;
    Doc d(l.Get("Blocks"), QStringLiteral("a@@b"));
    int pos = 1;
    EXPECT_FALSE(d.an->ParseNextToken(d.text.Text(), pos));
    EXPECT_EQ(pos, 2);
    EXPECT_FALSE(d.an->ParseNextToken(d.text.Text(), pos));
    EXPECT_EQ(pos, 3);
    EXPECT_EQ(d.an->TagCount(), 1);
    EXPECT_EQ(d.an->NextParsePos(), 3);
    d.an->CompleteAnalysis();
    EXPECT_EQ(d.Words(), (QStringList{"a", "b"}));
    EXPECT_TRUE(d.an->IsFinished());
}

TEST(ParserResults, TokenRunningIntoARegionIsCutAtItsStart)
{
    FixtureLexers l;
    // "!\S*" of the host would take "!jsfoo"; the script region starts after "!js".
    Doc d(l.Get("Host"), QStringLiteral("!jsfoo(1)</js> x"));
    d.an->Analyze();
    EXPECT_EQ(d.Words(), (QStringList{"!js", "foo", "(", "1", ")", "</js>", "x"}));
    ASSERT_EQ(d.an->SubLexerRangeCount(), 1);
    const TSubLexerRange* r = d.an->SubLexerRanges(0);
    EXPECT_EQ(r->CondStartPos(), 0);
    EXPECT_EQ(r->StartPos(), 3);
    EXPECT_EQ(r->EndPos(), 9);
    EXPECT_EQ(r->CondEndPos(), 14);
    EXPECT_EQ(RuleName(d.an->Tags(1).Rule()), QStringLiteral("Function name"));  // read by the script lexer
    EXPECT_EQ(RuleName(d.an->Tags(5).Rule()), QStringLiteral("Tag"));       // end text outside
}

TEST(ParserResults, RegionJustEndedIsNotReopenedAtOnce)
{
    FixtureLexers l;
    Doc d(l.Get("Host"), QStringLiteral("[[a]][[b]]"));
    d.an->Analyze();
    ASSERT_EQ(d.an->SubLexerRangeCount(), 1);
    EXPECT_EQ(d.an->SubLexerRanges(0)->EndPos(), 5);
    EXPECT_EQ(d.an->AnalyzerAtPos(7), l.Get("Host"));
    EXPECT_EQ(RuleName(d.an->Tags(d.IndexOfToken("b")).Rule()), QStringLiteral("Word"));
    EXPECT_EQ(d.an->Tags(d.IndexOfToken("b")).Rule()->SyntOwner(), l.Get("Host"));
}

TEST(ParserResults, LastCharacterOfARegionBelongsToIt)
{
    FixtureLexers l;
    // Both regions take their end text in (IncludeBounds); the one-character "}" and the
    // second "]" are their last characters and are read by the region's lexer.
    Doc d(l.Get("Host"), QStringLiteral("[[x{y}z]] w"));
    d.an->Analyze();
    EXPECT_EQ(d.Words(), (QStringList{"[", "[", "x", "{", "y", "}", "z", "]", "]", "w"}));
    for (int i : {0, 1, 7, 8})
        EXPECT_EQ(d.an->Tags(i).Rule()->SyntOwner(), l.Get("Inner")) << i;
    for (int i : {3, 4, 5})
        EXPECT_EQ(d.an->Tags(i).Rule()->SyntOwner(), l.Get("Blocks")) << i;
    EXPECT_EQ(d.an->Tags(9).Rule()->SyntOwner(), l.Get("Host"));
}

TEST(ParserResults, AnalyzerAtPosFindsTheInnermostRegion)
{
    FixtureLexers l;
    Doc d(l.Get("Host"), QStringLiteral("[[x{y}z]] w [[open"));
    d.an->Analyze();
    ASSERT_EQ(d.an->SubLexerRangeCount(), 3);
    struct Case {
        int pos;
        const char* lexer;
    };
    for (const Case& c : {Case{-1, "Host"}, Case{0, "Inner"}, Case{4, "Blocks"}, Case{5, "Blocks"}, Case{6, "Inner"},
                          Case{8, "Inner"}, Case{9, "Host"}, Case{10, "Host"}, Case{14, "Inner"}, Case{100, "Inner"}})
        EXPECT_EQ(d.an->AnalyzerAtPos(c.pos), l.Get(c.lexer)) << c.pos;
}

namespace {

// A sub-lexer rule of Host handing the text from a match of Start up to the next ';' to
// Inner.
TSubAnalyzerRule* AddRegionRule(TSyntAnalyzer* Host, TSyntAnalyzer* Inner, const QString& Name, const QString& Start)
{
    TSubAnalyzerRule* rule = Host->SubAnalyzers()->Add();
    rule->SetDisplayName(Name);
    rule->SetStartExpression(Start);
    rule->SetEndExpression(QStringLiteral(";"));
    rule->SetSyntAnalyzer(Inner);
    return rule;
}

// The regions a fresh pass finds: each one's rule and where its start match begins.
QStringList FreshRegions(Doc& D)
{
    D.an->Clear();
    D.an->Analyze();
    QStringList found;
    for (int i = 0; i < D.an->SubLexerRangeCount(); ++i) {
        const TSubLexerRange* r = D.an->SubLexerRanges(i);
        found << QStringLiteral("%1 %2").arg(r->Rule()->DisplayName()).arg(r->CondStartPos());
    }
    return found;
}

}  // namespace

TEST(ParserResults, SubLexerStartsFollowChangesOfTheRules)
{
    // The characters a start can begin with are kept per lexer: every change of the
    // start rules after a pass is seen by the next one.
    TComponent owner;
    auto* host = new TSyntAnalyzer(&owner);
    auto* inner = new TSyntAnalyzer(&owner);
    host->TokenRules()->Add()->SetExpression(QStringLiteral("\\S"));
    inner->TokenRules()->Add()->SetExpression(QStringLiteral("\\S"));
    const auto addRule = [&](const QString& name, const QString& start) {
        return AddRegionRule(host, inner, name, start);
    };
    TSubAnalyzerRule* first = addRule(QStringLiteral("first"), QStringLiteral("<<"));
    Doc d(host, QStringLiteral("a <<b; [[c; {d;"));
    const auto regions = [&] { return FreshRegions(d); };
    EXPECT_EQ(regions(), QStringList{"first 2"});
    first->SetStartExpression(QStringLiteral("\\[\\["));
    EXPECT_EQ(regions(), QStringList{"first 7"});
    TSubAnalyzerRule* second = addRule(QStringLiteral("second"), QStringLiteral("\\{|\\[\\["));
    EXPECT_EQ(regions(), (QStringList{"first 7", "second 12"}));
    // Moved inside an update, which holds the change notice back.
    host->SubAnalyzers()->BeginUpdate();
    second->SetIndex(0);
    EXPECT_EQ(regions(), (QStringList{"second 7", "second 12"}));
    host->SubAnalyzers()->EndUpdate();
    host->SubAnalyzers()->Delete(second->Index());
    EXPECT_EQ(regions(), QStringList{"first 7"});
    host->SubAnalyzers()->Delete(first->Index());
    EXPECT_EQ(regions(), QStringList{});
}

TEST(ParserResults, SubLexerStartsAreAskedByTheirFirstTwoCharacters)
{
    // Starts sharing their first character are told apart by the second: an expression
    // that says nothing of its second character, a case-folded one, a second character
    // past U+00FF and a start standing at the text's end are asked all the same. A lexer
    // of more rules than the pairs tell apart walks every rule (the plain walk) and must
    // find the same regions, also after the rules changed.
    TComponent owner;
    const auto makeHost = [&](int padding) {
        auto* host = new TSyntAnalyzer(&owner);
        auto* inner = new TSyntAnalyzer(&owner);
        host->TokenRules()->Add()->SetExpression(QStringLiteral("\\S"));
        inner->TokenRules()->Add()->SetExpression(QStringLiteral("\\S"));
        const auto add = [&](const QString& name, const QString& start) { AddRegionRule(host, inner, name, start); };
        add(QStringLiteral("pi"), QStringLiteral("<\\?"));
        add(QStringLiteral("style"), QStringLiteral("<style\\b"));
        add(QStringLiteral("named"), QStringLiteral("<\\w+:"));
        add(QStringLiteral("wide"), QStringLiteral("<\u0142"));
        for (int i = 0; i < padding; ++i)
            add(QStringLiteral("never"), QStringLiteral("\\x01\\x02"));
        return host;
    };
    TSyntAnalyzer* paired = makeHost(0);
    TSyntAnalyzer* plain = makeHost(TSubLexerStarts::kMaxPairRules);
    const QString text = QStringLiteral("<p <STYLE; <s:; <?x; <ns:y; <\u0142z; <a <?");
    Doc pd(paired, text);
    Doc wd(plain, text);
    const auto expectBoth = [&](const QStringList& expected, const char* what) {
        EXPECT_EQ(FreshRegions(pd), expected) << what;
        EXPECT_EQ(FreshRegions(wd), expected) << what;
    };
    expectBoth({"style 3", "named 11", "pi 16", "named 21", "wide 28", "pi 36"}, "as made");
    // Changes after a pass, made alike in both lexers: a start that now goes on with
    // another second character, a rule moved before another matching at the same place,
    // a rule turned off.
    for (TSyntAnalyzer* host : {paired, plain})
        host->SubAnalyzers()->Items(0)->SetStartExpression(QStringLiteral("<s:"));
    expectBoth({"style 3", "pi 11", "named 21", "wide 28"}, "start changed");
    for (TSyntAnalyzer* host : {paired, plain})
        host->SubAnalyzers()->Items(2)->SetIndex(0);
    expectBoth({"style 3", "named 11", "named 21", "wide 28"}, "moved first");
    for (TSyntAnalyzer* host : {paired, plain})
        host->SubAnalyzers()->Items(0)->SetEnabled(false);
    expectBoth({"style 3", "pi 11", "wide 28"}, "turned off");
}

// Inside a region the embedding lexer's block step, then the sub-lexer's, read the
// newest tokens: a type the first gives the newest token is what the second sees.
TEST(ParserResults, SubLexerBlockStepSeesWhatTheEmbeddingStepChanged)
{
    for (bool separate : {true, false}) {
        SCOPED_TRACE(separate ? "separate blocks" : "blocks with the tokens");
        TComponent owner;
        auto* host = new TSyntAnalyzer(&owner);
        auto* inner = new TSyntAnalyzer(&owner);
        host->SetAlwaysSyncBlockAnal(!separate);
        host->TokenRules()->Add()->SetExpression(QStringLiteral("\\S"));
        TTokenRule* word = inner->TokenRules()->Add();
        word->SetExpression(QStringLiteral("\\w+"));
        word->SetTokenType(1);
        TSubAnalyzerRule* sub = host->SubAnalyzers()->Add();
        sub->SetStartExpression(QStringLiteral("<<"));
        sub->SetEndExpression(QStringLiteral(";"));
        sub->SetSyntAnalyzer(inner);
        // Type 1 becomes 2 by the embedding lexer, 2 becomes 3 by the sub-lexer.
        const auto retype = [](TSyntAnalyzer* lexer, int from, int to, bool global) {
            TTagBlockCondition* rule = lexer->BlockRules()->Add();
            rule->SetBlockType(btTagDetect);
            rule->SetAlwaysEnabled(global);
            rule->SetTokenType(to);
            TSingleTagCondition* cond = rule->ConditionList()->Add();
            cond->SetCondType(tcEqual);
            cond->ToggleTokenType(from);
        };
        retype(host, 1, 2, true);
        retype(inner, 2, 3, false);
        Doc d(host, QStringLiteral("a <<bc de; f"));
        d.an->Analyze();
        for (const char* word : {"bc", "de"}) {
            const int index = d.IndexOfToken(QString::fromLatin1(word));
            ASSERT_GE(index, 0) << word;
            EXPECT_EQ(d.an->Tags(index).TokenType(), 3) << word;
        }
    }
}

// Rules of one step that classify the newest token one after the other: a rule that only
// names itself leaves what the next ones read as it was, a rule that gives a type is seen
// by the rules after it.
TEST(ParserResults, LaterBlockRulesOfAStepSeeTheTypeAnEarlierOneGave)
{
    for (bool separate : {true, false}) {
        SCOPED_TRACE(separate ? "separate blocks" : "blocks with the tokens");
        TComponent owner;
        auto* lexer = new TSyntAnalyzer(&owner);
        lexer->SetAlwaysSyncBlockAnal(!separate);
        TTokenRule* word = lexer->TokenRules()->Add();
        word->SetExpression(QStringLiteral("\\w+"));
        word->SetTokenType(1);
        lexer->TokenRules()->Add()->SetExpression(QStringLiteral("\\S"));
        const auto classify = [lexer](int from, int to, const QString& tag) {
            TTagBlockCondition* rule = lexer->BlockRules()->Add();
            rule->SetBlockType(btTagDetect);
            rule->SetTokenType(to);
            TSingleTagCondition* cond = rule->ConditionList()->Add();
            cond->ToggleTokenType(from);
            cond->SetTags({tag});
            return rule;
        };
        classify(1, -1, QStringLiteral("ab"));
        classify(1, 2, QStringLiteral("ab"));
        TTagBlockCondition* last = classify(2, 3, QStringLiteral("ab"));
        classify(1, 4, QStringLiteral("ab"));
        Doc d(lexer, QStringLiteral("x ab ;"));
        d.an->Analyze();
        const int index = d.IndexOfToken(QStringLiteral("ab"));
        ASSERT_GE(index, 0);
        EXPECT_EQ(d.an->Tags(index).TokenType(), 3);
        EXPECT_EQ(d.an->Tags(index).Rule(), last);
        EXPECT_EQ(d.an->Tags(d.IndexOfToken(QStringLiteral("x"))).TokenType(), 1);
    }
}

TEST(ParserResults, RegionFromTheTextBeginOpensWithoutStartMatchOnlyThere)
{
    FixtureLexers l;
    Doc d(l.Get("Front"), QStringLiteral("ab---cd ###ef---g"));
    d.an->Analyze();
    ASSERT_EQ(d.an->SubLexerRangeCount(), 2);
    const TSubLexerRange* first = d.an->SubLexerRanges(0);
    EXPECT_EQ(first->CondStartPos(), 0);
    EXPECT_EQ(first->StartPos(), 0);
    EXPECT_EQ(first->EndPos(), 2);
    EXPECT_EQ(d.an->SubLexerRanges(1)->CondStartPos(), 8);
    EXPECT_EQ(d.an->SubLexerRanges(1)->StartPos(), 11);
    EXPECT_EQ(d.an->AnalyzerAtPos(0), l.Get("Inner"));
    EXPECT_EQ(d.an->AnalyzerAtPos(5), l.Get("Front"));
    EXPECT_EQ(d.an->AnalyzerAtPos(11), l.Get("Inner"));
}

TEST(ParserResults, StateChangesTakeEffectAtTheTokenOfTheRule)
{
    FixtureLexers l;
    // Numbers are no tokens while "#off" is in force.
    Doc d(l.Get("Blocks"), QStringLiteral("a #off 1 b #on 2"));
    d.an->Analyze();
    EXPECT_EQ(d.Words(), (QStringList{"a", "#off", "b", "#on", "2"}));
    const int expected[] = {0, 1, 1, 0, 0};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(d.an->ParserStateAtPos(i), expected[i]) << i;
    EXPECT_EQ(d.an->ParserStateAtPos(-1), 0);
    EXPECT_EQ(d.an->ParserState(), 0);
}

TEST(ParserResults, TrimmingStateChangesFallsBackToTheLastKeptRecord)
{
    FixtureLexers l;
    Doc d(l.Get("Blocks"), QStringLiteral("a #off b"));
    d.an->Analyze();
    EXPECT_EQ(d.an->ParserState(), 1);
    d.an->SaveStateChange();  // unchanged state: no record
    d.an->SetParserState(0);
    d.an->TrimStateChanges();
    EXPECT_EQ(d.an->ParserState(), 1);
}

TEST(ParserResults, EmptyTokensFromAParseEventAreIgnored)
{
    TSyntAnalyzer lexer;
    TTokenRule* rule = lexer.TokenRules()->Add();
    rule->SetExpression(QStringLiteral("\\w+"));
    int calls = 0;
    lexer.OnParseToken = [&](TLexerClient*, QStringView, int, int& length, TTokenRule*& r) {
        ++calls;
        r = rule;
        length = calls % 2 ? 0 : -3;
    };
    TSyntMemoStrings text;
    text.SetTextStr(QStringLiteral("abc def"));
    TClientSyntAnalyzer a(&lexer, [&] { return &text; }, nullptr);
    a.Analyze();
    EXPECT_TRUE(a.IsFinished());
    EXPECT_EQ(a.TagCount(), 0);
    EXPECT_EQ(calls, 6);  // once per character that is not a blank
}

// A region's end expression is tried only where it can start: a case-folded, a
// look-behind and a non-Latin start still end the region at their first match.
TEST(ParserResults, RegionEndsAtTheFirstMatchOfItsEndExpression)
{
    const struct {
        const char* end;
        QString text;
        int endPos;
    } cases[] = {
        {"</JS>", QStringLiteral("!jsf(1)</js> x"), 7},
        {"(?<=\\))</js>", QStringLiteral("!jsf</js>(1)</js> x"), 12},
        {"\u0142+", QStringLiteral("!jsf(1)\u0142\u0142 x"), 7},
        // A leading run of blanks: the end begins at the run's first character, or later
        // where the run is followed by something else.
        {"\\s*</js>", QStringLiteral("!jsf(1)  \t</js> x"), 7},
        {"\\s*</js>", QStringLiteral("!jsf(1)   x </js>"), 11},
        {"\\s*</js>", QStringLiteral("!jsf(1) \u3000 </js> x"), 7},
        {"\\s*</js>", QStringLiteral("!jsf(1)") + QString(300, u' ') + QStringLiteral("</js> x"), 7},
        {"[\\s<]*</js>", QStringLiteral("!jsf(1) < </js> x"), 7},
        {"\\s*</js>", QStringLiteral("!jsf(1) x   "), -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.end);
        FixtureLexers l;
        TSubAnalyzerRules* rules = l.Get("Host")->SubAnalyzers();
        for (int i = 0; i < rules->Count(); ++i)
            if (rules->Items(i)->EndExpression() == QStringLiteral("</js>"))
                rules->Items(i)->SetEndExpression(QString::fromUtf8(c.end));
        Doc d(l.Get("Host"), c.text);
        d.an->Analyze();
        ASSERT_EQ(d.an->SubLexerRangeCount(), 1);
        EXPECT_EQ(d.an->SubLexerRanges(0)->EndPos(), c.endPos);
    }
}
