/*
 * Exercises how a TSyntAnalyzer keeps its styles, token rules, block rules and sub-lexer rules
 * consistent with each other and with whoever uses them. Many tests attach a FakeLexerClient,
 * change the lexer and compare the client's counters; others ask for single tokens or run a real
 * TClientSyntAnalyzer over a text. A change travels from a lexer to its own clients and on to the
 * masters that embed it, so several tests build such links first. Where worker threads read the
 * rules, the order is fixed: start the reader, change the lexer, then check that the reader had
 * left before the change took effect.
 */
#include "LexerTestSupport.h"
#include "ThreadTestSupport.h"

#include "engine/ecMemoStrings.h"
#include "engine/testing/FakeEditingServices.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <atomic>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>

TEST(Lexer, NewLexerHasOnlyTheSelectionStyleAndTheTokenTypeNames)
{
    TSyntAnalyzer lexer;
    // Stops the test on a wrong count, because the format at index 0 is dereferenced in the lines
    // below.
    ASSERT_EQ(lexer.Formats()->Count(), 1);
    TSyntaxFormat* marked = lexer.Formats()->Items(0);
    EXPECT_EQ(marked->DisplayName(), QStringLiteral("Marked block"));
    EXPECT_EQ(lexer.MarkedBlock(), marked);
    EXPECT_EQ(lexer.MarkedBlockStyle(), QStringLiteral("Marked block"));
    EXPECT_EQ(marked->BgColor(), clHighlight);
    EXPECT_EQ(marked->Font()->Color(), clHighlightText);
    EXPECT_EQ(marked->FormatType(), ftColor);
    EXPECT_TRUE(marked->IsBlock());
    EXPECT_EQ(lexer.TokenTypeNames()->Strings().size(), 10);
    // One name is checked by its index, so a reordering that moves it fails even though the count
    // stays at 10.
    EXPECT_EQ(lexer.TokenTypeNames()->Strings().at(5), QStringLiteral("Integer const"));
    EXPECT_TRUE(lexer.SkipSpaces());
    EXPECT_EQ(lexer.IdleAppendDelay(), 200u);
    EXPECT_EQ(lexer.IdleAppendDelayInit(), 50u);
}

TEST(Lexer, DeletedStylesAndBlocksLeaveEveryReference)
{
    TSyntAnalyzer lexer;
    TSyntaxFormat* fold = lexer.Formats()->Add();
    fold->SetDisplayName(QStringLiteral("Fold"));
    lexer.SetCollapseStyleName(QStringLiteral("Fold"));
    TTagBlockCondition* block = lexer.BlockRules()->Add();
    block->SetStyleName(QStringLiteral("Fold"));
    block->SetTreeItemStyle(QStringLiteral("Fold"));
    TSubAnalyzerRule* sub = lexer.SubAnalyzers()->Add();
    sub->SetBlockName(block->DisplayName());
    TTokenRule* token = lexer.TokenRules()->Add();
    token->SetStyleName(QStringLiteral("Fold"));
    // Proves that the name was resolved to the object. Without this, the null checks after the
    // deletion would also pass for a reference that was never made.
    ASSERT_EQ(lexer.CollapseStyle(), fold);

    // The new lexer already holds its selection style, so the index is asked of the format itself
    // and not taken to be 0.
    lexer.Formats()->Delete(fold->Index());
    EXPECT_EQ(lexer.CollapseStyle(), nullptr);
    EXPECT_EQ(lexer.CollapseStyleName(), QString());
    EXPECT_EQ(block->Style(), nullptr);
    EXPECT_EQ(block->TreeItemStyleObj(), nullptr);
    EXPECT_EQ(token->Style(), nullptr);

    lexer.BlockRules()->Add();  // adding keeps the references
    EXPECT_EQ(sub->Block(), block);
    lexer.BlockRules()->Delete(block->Index());
    EXPECT_EQ(sub->Block(), nullptr);

    // A style taken out of the collection without being freed is dropped too.
    TSyntaxFormat* kept = lexer.Formats()->Add();
    // Linked by pointer this time, not by name as above, so both ways of making a reference are
    // covered.
    token->SetStyle(kept);
    kept->SetCollection(nullptr);
    EXPECT_EQ(token->Style(), nullptr);
    // Once it has left the collection the style belongs to the test, which has to free it.
    delete kept;
}

TEST(Lexer, OnlyARealChangeOfSkipSpacesRestartsTheClients)
{
    TSyntAnalyzer lexer;
    FakeLexerClient a(&lexer);
    FakeLexerClient b(&lexer);
    // The property is already true on a new lexer, so this sets an equal value and must send no
    // notice.
    lexer.SetSkipSpaces(true);
    EXPECT_EQ(a.clears, 0);
    lexer.SetSkipSpaces(false);
    EXPECT_EQ(a.clears, 1);
    EXPECT_EQ(b.clears, 1);
    EXPECT_EQ(a.idleAppends, 1);
    EXPECT_EQ(a.formatChanges, 1);

    // Special styles only repaint.
    lexer.SetMarkedBlock(nullptr);
    EXPECT_EQ(a.clears, 1);
    // The count goes from 1 to 2 while clears stays at 1: the clients are told to repaint but keep
    // their analysis.
    EXPECT_EQ(a.formatChanges, 2);
}

TEST(Lexer, SeparateBlockAnalysisTest)
{
    // One row of the table: setup changes a fresh pair of lexers, and separate is the answer
    // IsSeparateBlocks must then give for the first of them.
    struct Case {
        const char* what;
        std::function<void(TSyntAnalyzer& lexer, TSyntAnalyzer& sub)> setup;
        bool separate;
    };
    const std::vector<Case> cases = {
        {"plain", [](TSyntAnalyzer&, TSyntAnalyzer&) {}, true},
        {"always in step", [](TSyntAnalyzer& l, TSyntAnalyzer&) { l.SetAlwaysSyncBlockAnal(true); }, false},
        {"block rule adds a state", [](TSyntAnalyzer& l, TSyntAnalyzer&) { l.BlockRules()->Add()->SetStatesAdd(1); },
         false},
        {"sub rule removes a state",
         [](TSyntAnalyzer& l, TSyntAnalyzer&) { l.SubAnalyzers()->Add()->SetStatesRemove(4); }, false},
        {"token rule with a parent",
         [](TSyntAnalyzer& l, TSyntAnalyzer&) { l.TokenRules()->Add()->SetBlock(l.BlockRules()->Add()); }, false},
        {"sub-lexer always in step",
         [](TSyntAnalyzer& l, TSyntAnalyzer& s) {
             // Set before the two lexers are linked, when the outer one is not yet a master of
             // this one. Its cached answer must therefore be dropped by the change to its own
             // sub-lexer rules.
             s.SetAlwaysSyncBlockAnal(true);
             l.SubAnalyzers()->Add()->SetSyntAnalyzer(&s);
         },
         false},
        {"lexers embedding each other",
         [](TSyntAnalyzer& l, TSyntAnalyzer& s) {
             // The question has to end although each lexer leads back to the other. Neither holds
             // a rule that forbids separate analysis, so the answer is true.
             l.SubAnalyzers()->Add()->SetSyntAnalyzer(&s);
             s.SubAnalyzers()->Add()->SetSyntAnalyzer(&l);
         },
         true},
    };
    // Also with both answers cached before the change: the change must drop them.
    for (const bool askedBefore : {false, true})
        for (const Case& c : cases) {
            // A new owner for each case frees both lexers at the end of the round, so no setting
            // leaks into the next case.
            TComponent owner;
            auto* lexer = new TSyntAnalyzer(&owner);
            auto* sub = new TSyntAnalyzer(&owner);
            if (askedBefore) {
                // Asking stores the answer true in both lexers. A change that failed to drop it
                // would show up in the cases that expect false.
                ASSERT_TRUE(lexer->IsSeparateBlocks());
                ASSERT_TRUE(sub->IsSeparateBlocks());
            }
            c.setup(*lexer, *sub);
            EXPECT_EQ(lexer->IsSeparateBlocks(), c.separate) << c.what << (askedBefore ? " (asked before)" : "");
        }
}

TEST(Lexer, CycleOfSubLexersStaysSeparateUntilOneOfThemChanges)
{
    TComponent owner;
    auto* a = new TSyntAnalyzer(&owner);
    auto* b = new TSyntAnalyzer(&owner);
    // Each lexer becomes a master of the other, so a notice sent by one can come back to it.
    a->SubAnalyzers()->Add()->SetSyntAnalyzer(b);
    b->SubAnalyzers()->Add()->SetSyntAnalyzer(a);
    EXPECT_TRUE(a->IsSeparateBlocks());
    EXPECT_TRUE(b->IsSeparateBlocks());
    // A change deep in the cycle reaches both cached answers.
    b->BlockRules()->Add()->SetStatesAdd(1);
    EXPECT_FALSE(a->IsSeparateBlocks());
    EXPECT_FALSE(b->IsSeparateBlocks());

    FakeLexerClient ca(a);
    FakeLexerClient cb(b);
    a->TokenRules()->Add();  // restarts both without going round forever
    // Exactly one restart each: the notice reaches the other lexer, and its way back to the first
    // must not count a second time.
    EXPECT_EQ(ca.clears, 1);
    EXPECT_EQ(cb.clears, 1);
}

// With OnParseToken set, the handler's length and rule are the whole result, and the token rules
// are not tried even where one would match.
TEST(Lexer, ParseTokenHandlerDecidesAlone)
{
    TSyntAnalyzer lexer;
    TTokenRule* any = lexer.TokenRules()->Add();
    any->SetExpression(QStringLiteral("."));
    TTokenRule* chosen = lexer.TokenRules()->Add();
    chosen->SetTokenType(6);
    FakeLexerClient client(&lexer);
    // The handler answers through the two references. Leaving them untouched, as it does for every
    // position but 5, means that there is no token.
    lexer.OnParseToken = [&](TLexerClient*, QStringView, int pos, int& length, TTokenRule*& rule) {
        if (pos == 5) {
            length = 3;
            rule = chosen;
        }
    };
    const QString text = QStringLiteral("abcdefgh");
    const auto token = lexer.GetToken(&client, text, 5, false);
    ASSERT_TRUE(token.has_value());
    // GetToken takes positions counted from 1, while tokens store offsets counted from 0. Position
    // 5 with length 3 thus gives start 4 and end 7.
    EXPECT_EQ(token->StartPos(), 4);
    EXPECT_EQ(token->EndPos(), 7);
    EXPECT_EQ(token->Rule(), chosen);
    EXPECT_EQ(token->TokenType(), 6);
    // The "." rule would match the "a" here, so an empty result shows that there is no fallback to
    // the rules.
    EXPECT_FALSE(lexer.GetToken(&client, text, 1, false).has_value());
}

TEST(Lexer, TokenStepTriesEnabledRulesInOrderAndAppliesStates)
{
    TSyntAnalyzer lexer;
    TTokenRule* global = lexer.TokenRules()->Add();
    global->SetExpression(QStringLiteral("\\d+"));
    global->SetAlwaysEnabled(true);
    global->SetTokenType(5);
    TTokenRule* word = lexer.TokenRules()->Add();
    word->SetExpression(QStringLiteral("\\w+"));
    word->SetStatesAdd(8);
    // The rule is refused while bit 1 is set in the client's state; the state 8 it adds itself
    // does not block it.
    word->SetStatesAbsent(1);
    FakeLexerClient client(&lexer);
    const QString text = QStringLiteral("ab 12");
    // The number rule comes first but cannot match at "a", so the search goes on to the word rule.
    EXPECT_EQ(lexer.GetToken(&client, text, 1, false)->Rule(), word);
    EXPECT_EQ(client.state, 8);
    // With the last argument true only rules marked as always enabled take part. That leaves the
    // number rule, which does not match a letter.
    EXPECT_FALSE(lexer.GetToken(&client, text, 1, true).has_value());
    EXPECT_EQ(lexer.GetToken(&client, text, 4, true)->TokenType(), 5);
    // Sets the bit that the word rule refuses. The number rule still does not match "a", so no
    // token is left.
    client.state = 1;
    EXPECT_FALSE(lexer.GetToken(&client, text, 1, false).has_value());

    // A rule's own handler may change the length it matched.
    word->OnMatchToken = [](TTokenRule*, TLexerClient*, QStringView, int, int& length) { length = 1; };
    // The refused bit has to go before the next call, or the word rule would be skipped and its
    // handler never run.
    client.state = 0;
    // The expression matches "ab", length 2; the handler cuts it to 1, so the token starting at 0
    // ends at 1.
    EXPECT_EQ(lexer.GetToken(&client, text, 1, false)->EndPos(), 1);
}

TEST(Lexer, ChangesReachEveryMasterOnceEach)
{
    TComponent owner;
    auto* sub = new TSyntAnalyzer(&owner);
    auto* m1 = new TSyntAnalyzer(&owner);
    auto* m2 = new TSyntAnalyzer(&owner);
    m1->SubAnalyzers()->Add()->SetSyntAnalyzer(sub);
    m2->SubAnalyzers()->Add()->SetSyntAnalyzer(sub);
    FakeLexerClient cs(sub);
    FakeLexerClient c1(m1);
    FakeLexerClient c2(m2);
    sub->TokenRules()->Add()->SetExpression(QStringLiteral("x"));
    // Adding the rule and setting its expression may each restart the clients. The total is taken
    // as a baseline, so the checks below measure a single change.
    const int afterAdd = cs.clears;
    EXPECT_EQ(c1.clears, afterAdd);
    EXPECT_EQ(c2.clears, afterAdd);
    sub->TokenRules()->Items(0)->SetTokenType(3);
    EXPECT_EQ(cs.clears, afterAdd + 1);
    EXPECT_EQ(c1.clears, afterAdd + 1);
    EXPECT_EQ(c2.clears, afterAdd + 1);
}

TEST(Lexer, FreedSubLexerLeavesRulesAndRestartsItsMasters)
{
    TComponent owner;
    auto* master = new TSyntAnalyzer(&owner);
    auto* sub = new TSyntAnalyzer(&owner);
    TSubAnalyzerRule* rule = master->SubAnalyzers()->Add();
    rule->SetSyntAnalyzer(sub);
    FakeLexerClient subClient(sub);
    FakeLexerClient masterClient(master);
    // Baseline taken after the link was made, so the later difference comes from the deletion
    // alone.
    const int before = masterClient.clears;
    delete sub;
    EXPECT_EQ(rule->SyntAnalyzer(), nullptr);
    EXPECT_EQ(masterClient.clears, before + 1);
    EXPECT_EQ(subClient.Owner(), nullptr);  // the client outlives its lexer safely

    delete master;  // and a lexer freed first leaves its masters' lists
    EXPECT_EQ(masterClient.Owner(), nullptr);
}

TEST(Lexer, AssignCopiesEverythingAndResolvesReferencesInTheCopy)
{
    TComponent owner;
    auto* sub = new TSyntAnalyzer(&owner);
    auto* source = new TSyntAnalyzer(&owner);
    source->SetLexerName(QStringLiteral("Pascal"));
    source->SetExtentions(QStringLiteral("pas dpr"));
    // Checked below through the copied token rule: charset 238 must reach its expression as code
    // page 1250.
    source->SetCharset(TFontCharset(238));
    source->SetSkipSpaces(false);
    source->SampleText()->SetStrings({QStringLiteral("begin end.")});
    TSyntaxFormat* kw = source->Formats()->Add();
    kw->SetDisplayName(QStringLiteral("Keyword"));
    source->SetDefaultStyleName(QStringLiteral("Keyword"));
    // The first block rule names the second as its end rule and parent.
    TTagBlockCondition* open = source->BlockRules()->Add();
    TTagBlockCondition* close = source->BlockRules()->Add();
    close->SetDisplayName(QStringLiteral("close"));
    // The rule at index 0 names the one at index 1. A copy made in order meets this name before
    // the rule it stands for exists, so references can be settled only once the rules are all
    // there.
    open->SetBlockEnd(QStringLiteral("close"));
    open->SetBlockName(QStringLiteral("close"));
    open->SetStyleName(QStringLiteral("Keyword"));
    TTokenRule* tr = source->TokenRules()->Add();
    tr->SetExpression(QStringLiteral("begin|end"));
    tr->SetBlockName(QStringLiteral("close"));
    source->SubAnalyzers()->Add()->SetSyntAnalyzer(sub);
    source->CodeTemplates()->Add()->SetName(QStringLiteral("if"));
    source->Gramma()->SetGramma(QStringLiteral("Rule = <Identifier>;"));

    auto* copy = new TSyntAnalyzer(&owner);
    FakeLexerClient client(copy);
    copy->Assign(source);
    EXPECT_EQ(copy->LexerName(), QStringLiteral("Pascal"));
    EXPECT_EQ(copy->Extentions(), QStringLiteral("pas dpr"));
    EXPECT_EQ(copy->Charset(), TFontCharset(238));
    EXPECT_FALSE(copy->SkipSpaces());
    EXPECT_EQ(copy->SampleText()->Strings(), source->SampleText()->Strings());
    EXPECT_EQ(copy->DefaultStyleName(), QStringLiteral("Keyword"));
    // Compared with the object in the copy's own collection. A pointer left on the source's style
    // would have the right name but fail here.
    EXPECT_EQ(copy->DefStyle(), copy->Formats()->ItemByName(QStringLiteral("Keyword")));
    TTagBlockCondition* copiedOpen = copy->BlockRules()->Items(0);
    EXPECT_EQ(copiedOpen->BlockEndCond(), copy->BlockRules()->Items(1));
    EXPECT_EQ(copiedOpen->Block(), copy->BlockRules()->Items(1));
    EXPECT_EQ(copiedOpen->Style(), copy->Formats()->ItemByName(QStringLiteral("Keyword")));
    EXPECT_EQ(copy->TokenRules()->Items(0)->Block(), copy->BlockRules()->Items(1));
    EXPECT_EQ(copy->TokenRules()->Items(0)->RegExpr()->CodePage(), 1250u);
    // The embedded lexer is shared, not copied: both rules point at the same object, which must
    // list the copy among its masters as well.
    EXPECT_EQ(copy->SubAnalyzers()->Items(0)->SyntAnalyzer(), sub);
    EXPECT_TRUE(sub->Masters().contains(copy));
    EXPECT_EQ(copy->CodeTemplates()->Count(), 1);
    EXPECT_EQ(copy->Gramma()->Gramma(), QStringLiteral("Rule = <Identifier>;"));
    // Only lower bounds are checked, so Assign is free to send more notices than these.
    EXPECT_GE(client.clears, 1);
    EXPECT_GE(client.idleAppends, 2);
}

// The finishing work of an analysis reads the lexer's rules on a thread of its own; this
// one stands in for it: it reads the styles of the block rules under the analysis lock
// until it is cancelled.
namespace {

// The worker holds FData for its whole pass, while Start and Stop run on the thread that drives
// the test. The flags are atomic because both sides touch them without sharing that lock.
class FinishingClient : public FakeLexerClient {
public:
    using FakeLexerClient::FakeLexerClient;
    // Destroying a std::thread that is still joinable ends the program, so the worker is joined
    // before the members go.
    ~FinishingClient() override { Stop(); }

    void Start()
    {
        // Read here, before the thread exists, so the worker keeps a fixed pointer and does not
        // ask the client, whose Owner changes to null when the lexer is freed.
        TSyntAnalyzer* lexer = Owner();
        // Cleared before each launch; a flag left over from an earlier Stop would end the new pass
        // at once.
        FCancel = false;
        FStarted = false;
        // The previous thread must have been joined by now, since assigning over a joinable
        // std::thread ends the program.
        FThread = std::thread([this, lexer] {
            std::lock_guard<std::mutex> lock(FData);
            // Set with the lock already held, so once Start has seen it the pass is known to be
            // inside.
            FStarted = true;
            // Until cancelled; the deadline only ends a test that never stops it.
            QDeadlineTimer deadline(60000);
            while (!FCancel && !deadline.hasExpired()) {
                int styled = 0;
                TBlockRuleCollection* rules = lexer->BlockRules();
                for (int i = 0; i < rules->Count(); ++i)
                    if (rules->Items(i)->Style() && rules->Items(i)->Style()->DisplayName().size() > 0)
                        ++styled;
                FReads += styled + 1;
            }
        });
        // A failed ASSERT leaves only this function, not the calling test, which would then run on
        // without a started pass.
        ASSERT_TRUE(WaitFor([this] { return FStarted.load(); }));
    }
    void Stop()
    {
        // The cancel has to come before the join, or the join would last until the worker's 60
        // second deadline. Calling this without a running thread is fine, because joinable is
        // checked.
        FCancel = true;
        if (FThread.joinable())
            FThread.join();
        // Taking the lock proves the pass has left it.
        std::lock_guard<std::mutex> lock(FData);
    }
    void StopFinishing() override
    {
        // The base call runs onStop first, while the worker is still reading, so the callback sees
        // the lexer as it was when the stop was requested.
        FakeLexerClient::StopFinishing();
        // Has to be noted before Stop joins the thread. The "or" keeps an earlier true when a
        // further stop request finds nothing running.
        stoppedWhileRunning = stoppedWhileRunning || FThread.joinable();
        Stop();
    }
    bool stoppedWhileRunning = false;
    std::atomic<long> FReads{0};

private:
    std::thread FThread;
    std::mutex FData;
    std::atomic<bool> FCancel{false};
    std::atomic<bool> FStarted{false};
};

}  // namespace

TEST(Lexer, AssignStopsFinishingWorkOfItsClientsAndMastersFirst)
{
    TComponent owner;
    auto* sub = new TSyntAnalyzer(&owner);
    auto* master = new TSyntAnalyzer(&owner);
    master->SubAnalyzers()->Add()->SetSyntAnalyzer(sub);
    // Both lexers get a styled block rule, so each worker has a style to read. Index 0 of the
    // formats is the selection style, which puts the added one at index 1.
    for (TSyntAnalyzer* l : {sub, master}) {
        TSyntaxFormat* s = l->Formats()->Add();
        TTagBlockCondition* r = l->BlockRules()->Add();
        r->SetStyle(s);
    }
    auto* edited = new TSyntAnalyzer(&owner);
    edited->Assign(sub);
    // The block rule copied from sub uses this style, so the new name can be seen through the rule
    // after the second Assign.
    edited->Formats()->Items(1)->SetDisplayName(QStringLiteral("Renamed"));

    FinishingClient subClient(sub);
    FinishingClient masterClient(master);
    // The stop must come before anything changes: the style seen at that moment is the old one.
    TSyntaxFormat* before = sub->BlockRules()->Items(0)->Style();
    bool oldStyleAtStop = false;
    bool stopped = false;
    subClient.onStop = [&] {
        // Only the first stop counts. Assign may ask for more stops later, when the style has
        // rightly been replaced.
        if (!std::exchange(stopped, true))
            oldStyleAtStop = sub->BlockRules()->Items(0)->Style() == before;
    };
    subClient.Start();
    masterClient.Start();
    // The master's pass must stop too although only sub is assigned, because an analysis by the
    // master also reads the rules of the lexer it embeds.
    sub->Assign(edited);
    EXPECT_TRUE(subClient.stoppedWhileRunning);
    EXPECT_TRUE(masterClient.stoppedWhileRunning);
    EXPECT_TRUE(oldStyleAtStop);
    EXPECT_EQ(sub->BlockRules()->Items(0)->StyleName(), QStringLiteral("Renamed"));

    // Deleting a rule stops them too.
    subClient.onStop = nullptr;
    // The flag never falls back by itself, so it is cleared to make the next check speak of the
    // deletion alone.
    subClient.stoppedWhileRunning = false;
    subClient.Start();
    sub->BlockRules()->Delete(0);
    EXPECT_TRUE(subClient.stoppedWhileRunning);
}

TEST(Lexer, AssignWaitsForARunningFinishingPassOfARealAnalysis)
{
    // A lexer whose block rule gives staples: the finishing pass reads the rule and its
    // style on its worker thread while Assign replaces them.
    const auto makeLexer = [](QObject* owner, const QString& styleName) {
        // Builds lexers that differ only in the style's name, so that name tells whether the old
        // or the new rules were read. "Open" is added after "Close" and sits at index 1, where the
        // probe below looks for it.
        auto* lexer = new TSyntAnalyzer(owner);
        TTokenRule* symbols = lexer->TokenRules()->Add();
        symbols->SetTokenType(1);
        symbols->SetExpression(QStringLiteral("[{}]"));
        TSyntaxFormat* style = lexer->Formats()->Add();
        style->SetDisplayName(styleName);
        TTagBlockCondition* close = lexer->BlockRules()->Add();
        close->SetDisplayName(QStringLiteral("Close"));
        close->SetBlockType(btRangeEnd);
        TSingleTagCondition* c = close->ConditionList()->Add();
        c->SetTags({QStringLiteral("}")});
        // The types form a bit set: 1u << 1 admits type 1, the one the symbols rule gives to both
        // braces.
        c->SetTokenTypes(1u << 1);
        TTagBlockCondition* open = lexer->BlockRules()->Add();
        open->SetDisplayName(QStringLiteral("Open"));
        c = open->ConditionList()->Add();
        c->SetTags({QStringLiteral("{")});
        c->SetTokenTypes(1u << 1);
        open->SetBlockEnd(QStringLiteral("Close"));
        open->SetDrawStaple(true);
        open->SetStyle(style);
        open->SetDynHighlight(dhRange);
        return lexer;
    };
    TComponent owner;
    TSyntAnalyzer* lexer = makeLexer(&owner, QStringLiteral("Old"));
    TSyntAnalyzer* edited = makeLexer(&owner, QStringLiteral("New"));
    TSyntMemoStrings text;
    text.SetTextStr(QString(QStringLiteral("{ { } }\n")).repeated(200));
    TClientSyntAnalyzer an(lexer, [&] { return &text; }, nullptr);
    // The pass is held as it starts on the ranges, inside the analysis lock, until Assign
    // cancels it; it lingers there and reads the rule's style, which Assign must not
    // change before the pass has left.
    std::atomic<bool> held{false};
    // Written on the pass's thread without a lock. The test reads these results only after Assign
    // has returned, and so relies on the very wait it checks.
    QString seenByPass;
    EventOrder order;
    int passLeft = 0;
    bool hung = false;
    an.SetFinishProbe([&](const TSyntFinishThread& pass, TFinishStage stage) {
        // Other stages return without touching held. The exchange lets only the first arrival be
        // held, so the pass started by the second Analyze runs straight through.
        if (stage != fsRangeDerivatives || held.exchange(true))
            return;
        // Assign must cancel the pass before it waits for it. If no cancel comes in time, hung
        // records that and the pass goes on, so the test fails rather than blocks.
        hung = !WaitFor([&] { return pass.Terminated(); });
        // Gives an Assign that did not wait the time to replace the style, which the read on the
        // next line would then show.
        Linger();
        seenByPass = lexer->BlockRules()->Items(1)->Style()->DisplayName();
        passLeft = order.Stamp();
    });
    an.Analyze();
    // Assign may start only once the pass is held; earlier there might be nothing running for it
    // to wait for.
    ASSERT_TRUE(WaitFor([&] { return held.load(); }));
    lexer->Assign(edited);
    const int assigned = order.Stamp();
    EXPECT_FALSE(hung);
    EXPECT_EQ(seenByPass, QStringLiteral("Old"));
    // The value stays 0 if the probe never reached its end, which the comparison below would not
    // notice by itself.
    EXPECT_GT(passLeft, 0);
    EXPECT_LT(passLeft, assigned);
    EXPECT_EQ(lexer->Formats()->Items(1)->DisplayName(), QStringLiteral("New"));

    an.Analyze();
    QDeadlineTimer deadline(60000);
    // Runs the event queue while waiting, so anything posted to this thread is delivered
    // meanwhile.
    while (an.IsFinishing() && !deadline.hasExpired())
        QCoreApplication::processEvents();
    ASSERT_FALSE(an.IsFinishing());
    // Each of the 200 lines has an outer and an inner range. The outer ones do not overlap and
    // share level 0, and the inner ones need a second level.
    ASSERT_EQ(an.Staples()->LevelCount(), 2);
    EXPECT_EQ(an.Staples()->Levels(0)->Count(), 200);
    // The new pass styled with the rules now in force.
    QList<TRange*> styled;
    an.RangeStyles()->GetRangesAtPos(styled, 0);
    // Offset 0 lies in the first outer range alone, since the inner one opens at offset 2.
    ASSERT_EQ(styled.size(), 1);
    EXPECT_EQ(static_cast<TStyledRange*>(styled[0])->Style()->DisplayName(), QStringLiteral("New"));
}

TEST(Lexer, BlockRulesFollowAChangedTokenTypeSet)
{
    // The block steps keep what each rule's type test needs; a new type set, with or
    // without a change notice, must be read again.
    TSyntAnalyzer lexer;
    TTokenRule* symbols = lexer.TokenRules()->Add();
    symbols->SetTokenType(1);
    symbols->SetExpression(QStringLiteral("[{}]"));
    TTagBlockCondition* close = lexer.BlockRules()->Add();
    close->SetDisplayName(QStringLiteral("Close"));
    close->SetBlockType(btRangeEnd);
    TSingleTagCondition* c = close->ConditionList()->Add();
    c->SetTags({QStringLiteral("}")});
    c->SetTokenTypes(1u << 1);
    TTagBlockCondition* open = lexer.BlockRules()->Add();
    TSingleTagCondition* first = open->ConditionList()->Add();
    first->SetTags({QStringLiteral("{")});
    first->SetTokenTypes(1u << 1);
    open->SetBlockEnd(QStringLiteral("Close"));
    TSyntMemoStrings text;
    text.SetTextStr(QStringLiteral("{ { } }"));
    // Each call analyses the text from scratch with a new client, so a differing count can come
    // only from what the lexer and its rules have kept.
    const auto ranges = [&] {
        TClientSyntAnalyzer an(&lexer, [&] { return &text; }, nullptr);
        an.Analyze(true);
        return an.RangeCount();
    };
    EXPECT_EQ(ranges(), 2);
    // Only the opening condition changes. It now wants type 2 while the braces have type 1, so no
    // range opens and the count falls from 2 to 0.
    first->SetTokenTypes(1u << 2);
    EXPECT_EQ(ranges(), 0);
    // An empty set leaves the test to the tags alone.
    first->SetTokenTypesEx(QStringLiteral("00000000"));
    EXPECT_EQ(ranges(), 2);
    // The text form of 1u << 2, which is 4: type 1 is shut out again.
    first->SetTokenTypesEx(QStringLiteral("00000004"));
    EXPECT_EQ(ranges(), 0);
}

TEST(Lexer, DialogsWorkOnACopyThroughTheEditingHooks)
{
    FakeEditingServices dialogs;
    TSyntAnalyzer lexer;
    // The answers are used up in order: true goes to Customize and false to CustomizeLexer, and
    // each comes back as the method's result.
    dialogs.answers = {true, false};
    EXPECT_TRUE(lexer.Customize());
    EXPECT_FALSE(lexer.CustomizeLexer());
    EXPECT_EQ(dialogs.calls, (QStringList{QStringLiteral("ExecuteCustomSyntDlg"), QStringLiteral("ExecuteSyntLexerDlg")}));
}

TEST(Lexer, GetUniqueComponentNameCountsTheOwnersComponents)
{
    TComponent owner;
    auto* a = new TSyntAnalyzer(&owner);
    // The lexer has no name yet, so it does not take up number 1 itself.
    EXPECT_EQ(a->GetUniqueComponentName(QStringLiteral("SyntAnal")), QStringLiteral("SyntAnal1"));
    a->SetName(QStringLiteral("SyntAnal1"));
    EXPECT_EQ(a->GetUniqueComponentName(QStringLiteral("SyntAnal")), QStringLiteral("SyntAnal2"));
    // Without an owner there are no sibling names to clash with, and the numbering starts at 1.
    TSyntAnalyzer alone;
    EXPECT_EQ(alone.GetUniqueComponentName(QStringLiteral("SyntAnal")), QStringLiteral("SyntAnal1"));
}
