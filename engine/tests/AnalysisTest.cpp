/*
 * Checks the incremental analysis step by step: what an edit throws away, what it keeps for reuse,
 * and how synchronous calls, idle slices and the finishing pass bring the result up to date again.
 * A test usually analyses a small text, edits it through Doc, whose change notice reaches the
 * analysis at once, and looks at the half-finished state before letting the idle work run. Many
 * then compare a dump of the result with that of a new analysis of the same text. Tests of the
 * finishing pass also turn the event loop, because its completion is delivered there.
 */
#include "AnalysisTestSupport.h"
#include "ThreadTestSupport.h"

#include <QTimer>
#include <atomic>

namespace {

// Saved tokens keep the positions they had before the first edit, so their words must be read from
// that old text. Reading them from the current text would give shifted characters.
QStringList SavedWords(const Doc& d, const QString& oldText)
{
    QStringList result;
    const TTokenList& saved = d.an->SavedTags();
    for (int i = 0; i < saved.Count(); ++i)
        result << saved[i].GetStr(oldText);
    return result;
}

// The same text analysed from nothing, all at once.
QStringList Fresh(TSyntAnalyzer* lexer, const QString& text)
{
    Doc fresh(lexer, text);
    // The reset argument makes the block rules run within this call, so no idle slices are needed
    // before the dump.
    fresh.an->Analyze(true);
    return DumpAnalysis(*fresh.an);
}

}  // namespace

// ---- position mapping ----

TEST(Analysis, ChangeFixerMapsPositionsBothWays)
{
    TChangeFixer f;
    EXPECT_EQ(f.CurToOld(7), 7);
    EXPECT_EQ(f.UpOldNoChange(), 0);
    // A change is given in the coordinates left by the changes before it, so mapping back undoes
    // the last one first. Current 13 becomes 16 before the deletion and 11 before the insertion.
    // Current 11 becomes 14, which lies inside the inserted text, and so falls back to 10.
    f.Add(10, 5);   // "xxxxx" inserted at 10
    f.Add(2, -3);   // 3 characters deleted at 2
    struct Case {
        int from, to;
    };
    // current -> old
    for (Case c : {Case{0, 0}, Case{2, 2}, Case{7, 10}, Case{8, 10}, Case{11, 10}, Case{12, 10}, Case{13, 11}})
        EXPECT_EQ(f.CurToOld(c.from), c.to) << c.from;
    // old -> current
    for (Case c : {Case{0, 0}, Case{2, 2}, Case{3, 2}, Case{4, 2}, Case{5, 2}, Case{9, 6}, Case{10, 12}, Case{11, 13}})
        EXPECT_EQ(f.OldToCur(c.from), c.to) << c.from;
    // This is the current position from which the text is untouched by any change. The insertion
    // ended at 15 and the later deletion moved that to 12. In the second fixer the deletion at 20
    // lies behind the insertion's end at 6, so 20 counts.
    EXPECT_EQ(f.UpOldNoChange(), 12);
    TChangeFixer g;
    g.Add(4, 2);
    g.Add(20, -1);
    EXPECT_EQ(g.UpOldNoChange(), 20);
    g.Clear();
    EXPECT_EQ(g.Count(), 0);
}

// ---- invalidation ----

TEST(Analysis, EditRestartsOneCharacterBeforeIt)
{
    FixtureLexers l;
    TSyntAnalyzer* lexer = l.Get("Blocks");
    const QString text = QStringLiteral("aa bb cc dd ee");
    {
        Doc d(lexer, text);
        d.an->Analyze();
        d.Insert(9, QStringLiteral("x"));  // before "dd": the restart point is the blank
        EXPECT_EQ(d.Words(), (QStringList{"aa", "bb", "cc"}));
        EXPECT_EQ(SavedWords(d, text), (QStringList{"dd", "ee"}));
        EXPECT_EQ(d.an->NextParsePos(), 9);
        EXPECT_FALSE(d.an->IsFinished());
    }
    {
        Doc d(lexer, text);
        d.an->Analyze();
        // The restart point is 6, where "cc" starts, so only tokens that end before it stay.
        d.Insert(7, QStringLiteral("x"));  // inside "cc": "cc" is parsed again
        EXPECT_EQ(d.Words(), (QStringList{"aa", "bb"}));
    }
    {
        // Without this setting only "dd" would be dropped, since the restart point 10 lies behind
        // "cc". With it, parsing goes back to the start of the second line and "cc" goes too. The
        // lexer is shared by the blocks of this test, so the setting is put back afterwards.
        lexer->SetRestartFromLineStart(true);
        Doc d(lexer, QStringLiteral("aa bb\r\ncc dd"));
        d.an->Analyze();
        d.Insert(11, QStringLiteral("x"));
        EXPECT_EQ(d.Words(), (QStringList{"aa", "bb"}));
        lexer->SetRestartFromLineStart(false);
    }
    {
        // The text has 14 characters, fewer than the 100 set here, so an edit drops every token,
        // even those well before it. They are still saved.
        lexer->SetFullRefreshSize(100);
        Doc d(lexer, text);
        d.an->Analyze();
        d.Insert(12, QStringLiteral("x"));
        EXPECT_EQ(d.an->TagCount(), 0);
        EXPECT_EQ(SavedWords(d, text), (QStringList{"aa", "bb", "cc", "dd", "ee"}));
        lexer->SetFullRefreshSize(0);
    }
}

// The saved tokens all belong to one text, the one before the first edit. Tokens dropped by a
// later edit were positioned in a different text, so they must not be mixed in.
TEST(Analysis, SecondEditKeepsTheTokensSavedByTheFirst)
{
    FixtureLexers l;
    const QString text = QStringLiteral("aa bb cc dd ee");
    Doc d(l.Get("Blocks"), text);
    d.an->Analyze();
    d.Insert(12, QStringLiteral("x"));  // "ee" saved
    EXPECT_EQ(SavedWords(d, text), QStringList{"ee"});
    d.Delete(3, 1);  // "bb" onwards goes, but the saved tokens stay those of the first edit
    EXPECT_EQ(d.Words(), QStringList{"aa"});
    EXPECT_EQ(SavedWords(d, text), QStringList{"ee"});
    // Both changes stay listed while the saved tokens need them. "ee" began at 12, the insertion
    // at 12 moves it to 13, and the deletion at 3 takes it back to 12.
    EXPECT_EQ(d.an->Changes().Count(), 2);
    // The saved token maps to its current place through the edits.
    EXPECT_EQ(d.an->Changes().OldToCur(d.an->SavedTags()[0].StartPos()), 12);
    d.RunIdle();
    ASSERT_TRUE(WaitFinishing(*d.an));  // the pass is installed: nothing is saved any more
    EXPECT_EQ(d.an->SavedTags().Count(), 0);
    EXPECT_EQ(d.an->Changes().Count(), 0);
}

TEST(Analysis, EditReopensRangesClosedAfterItAndDropsRangesOpenedAfterIt)
{
    FixtureLexers l;
    Doc d(l.Get("Blocks"), QStringLiteral("x { a } y"));
    d.an->Analyze();
    ASSERT_EQ(d.an->RangeCount(), 1);
    TTextRange* range = d.an->Ranges(0);
    EXPECT_EQ(range->EndIdx(), 3);
    EXPECT_EQ(d.an->OpenCount(), 0);
    d.Insert(5, QStringLiteral("b"));  // in "a": the closing "}" is parsed again
    ASSERT_EQ(d.an->RangeCount(), 1);
    // The range is reopened in place and not replaced, so a pointer taken before the edit still
    // names it. It loses its end but keeps its start token, which lies before the restart point.
    EXPECT_EQ(d.an->Ranges(0), range);
    EXPECT_FALSE(range->IsClosed());
    EXPECT_EQ(range->EndCondIndex(), -1);
    ASSERT_EQ(d.an->OpenCount(), 1);
    EXPECT_EQ(d.an->Opened(0), range);
    // Now the start token itself goes. A range cannot outlive the token that opened it, so it
    // leaves both the range list and the open list.
    d.Delete(2, 1);  // the "{" itself
    EXPECT_EQ(d.an->RangeCount(), 0);
    EXPECT_EQ(d.an->OpenCount(), 0);
    d.RunIdle();
    EXPECT_EQ(DumpAnalysis(*d.an), Fresh(l.Get("Blocks"), d.text.Text()));
}

TEST(Analysis, SameIdentClosesTheNearestRangeOfThatNameIgnoringAsciiCase)
{
    FixtureLexers l;
    Doc d(l.Get("Blocks"), QStringLiteral("begin A begin b end a end B begin x\u0104 end x\u0105"));
    d.an->Analyze();
    ASSERT_EQ(d.an->RangeCount(), 3);
    const TTextRange* outer = d.an->Ranges(0);
    const TTextRange* inner = d.an->Ranges(1);
    EXPECT_EQ(d.TokenText(outer->IdentIdx()), QStringLiteral("A"));
    EXPECT_EQ(outer->StartIdx(), 0);
    // EndIdx is the first token of the end match and EndCondIndex the last, here "end" at 4 and
    // "a" at 5. The inner range runs from token 2 to 6 and so overlaps the outer one. A parent may
    // therefore end before its child does.
    EXPECT_EQ(outer->EndIdx(), 4);  // "end a" closed it past the inner "b"
    EXPECT_EQ(outer->EndCondIndex(), 5);
    EXPECT_EQ(inner->StartIdx(), 2);
    EXPECT_EQ(inner->EndIdx(), 6);
    EXPECT_EQ(inner->Parent(), outer);
    EXPECT_EQ(inner->Level(), 1);
    // Only ASCII letters are compared without case.
    EXPECT_FALSE(d.an->Ranges(2)->IsClosed());
}

TEST(Analysis, SelfClosingRangeEndsThePreviousOneBeforeItsMatch)
{
    FixtureLexers l;
    Doc d(l.Get("States"), QStringLiteral("= = a = = b"));
    // The second "= =" both ends the first range and opens the next. The end match is not part of
    // the range it closes: the range stops at token 2, "a", while EndCondIndex 4 still points to
    // the last token of the match.
    d.an->Analyze();
    ASSERT_EQ(d.an->RangeCount(), 2);
    EXPECT_EQ(d.an->Ranges(0)->StartIdx(), 0);
    EXPECT_EQ(d.an->Ranges(0)->EndIdx(), 2);
    EXPECT_EQ(d.an->Ranges(0)->EndCondIndex(), 4);
    EXPECT_EQ(d.an->Ranges(1)->StartIdx(), 3);
    EXPECT_EQ(d.an->Ranges(1)->Parent(), nullptr);
    EXPECT_EQ(d.an->Ranges(1)->EndIdx(), 5);  // closed at the end of the text
    // An end condition index of -1 marks a range that was closed by the end of the text and not by
    // a match.
    EXPECT_EQ(d.an->Ranges(1)->EndCondIndex(), -1);
}

TEST(Analysis, StrictParentLooksAtTheInnermostOpenRangeOnly)
{
    FixtureLexers l;
    TSyntAnalyzer* lexer = l.Get("Blocks");
    Doc d(lexer, QStringLiteral("a; begin x c; { d; } e; end x f;"));
    d.an->Analyze();
    // FRefTag is the index of the ";", so the token before it tells which separator was taken.
    // Those after "a" and "f" stand outside any block and the one after "d" has the brace as its
    // innermost range, so only "c" and "e" remain.
    QStringList breaks;
    for (int i = 0; i < d.an->LineBreakCount(); ++i)
        breaks << d.TokenText(d.an->LineBreaks(i)->FRefTag - 1);
    EXPECT_EQ(breaks, (QStringList{"c", "e"}));
    EXPECT_EQ(d.an->LineBreaks(0)->FLine, 1);  // below the line of the ";"

    TTagBlockCondition* begin = lexer->BlockRules()->ItemByName(QStringLiteral("Begin"));
    TTagBlockCondition* brace = lexer->BlockRules()->ItemByName(QStringLiteral("Brace"));
    TTokenRule* rule = lexer->TokenRules()->Items(0);
    // The brace would otherwise be closed at the end of the text, and the checks below need both
    // ranges still open.
    brace->SetEndOfTextClose(false);
    Doc open(lexer, QStringLiteral("begin x { y"));
    open.an->Analyze();
    ASSERT_EQ(open.an->OpenCount(), 2);
    // A null parent with the strict flag asks for no open range at all. A named parent must then
    // be the innermost one, here the brace. Without the flag, any open range of that rule will do.
    EXPECT_FALSE(open.an->CheckParentBlock(rule, nullptr, true));
    EXPECT_FALSE(open.an->CheckParentBlock(rule, begin, true));
    EXPECT_TRUE(open.an->CheckParentBlock(rule, brace, true));
    EXPECT_TRUE(open.an->CheckParentBlock(rule, begin, false));
    EXPECT_TRUE(open.an->CheckParentBlock(rule, nullptr, false));
    // An ignored range is passed over when the innermost one is looked for, so "begin" answers
    // although the brace was opened inside it.
    brace->SetIgnoreAsParent(true);
    Doc ignored(lexer, QStringLiteral("begin x { y"));
    ignored.an->Analyze();
    EXPECT_TRUE(ignored.an->CheckParentBlock(rule, begin, true));
    Doc none(lexer, QStringLiteral("a"));
    EXPECT_TRUE(none.an->CheckParentBlock(rule, nullptr, true));
    EXPECT_FALSE(none.an->CheckParentBlock(rule, begin, true));
}

TEST(Analysis, PendingBlockRulesSurviveAnEditBeforeTheyRan)
{
    FixtureLexers l;
    TSyntAnalyzer* lexer = l.Get("Blocks");
    ASSERT_TRUE(lexer->IsSeparateBlocks());
    Doc d(lexer, QStringLiteral("{ a } { b }"));
    d.an->AppendToPos(11);  // every token, block rules still to come
    EXPECT_EQ(d.an->RangeCount(), 0);
    // The block rules have yet to start at token 0. The edit at the end must not move that mark
    // forward, or the blocks before it would never become ranges.
    EXPECT_EQ(d.an->StartSepRangeAnal(), 0);
    EXPECT_TRUE(d.an->IsIdlePending());
    d.Insert(11, QStringLiteral(" c"));
    d.RunIdle();
    EXPECT_EQ(d.an->RangeCount(), 2);
    EXPECT_EQ(DumpAnalysis(*d.an), Fresh(lexer, d.text.Text()));
}

TEST(Analysis, RangeClosedAtTheEndTakesTextTypedAfterIt)
{
    FixtureLexers l;
    Doc d(l.Get("Blocks"), QStringLiteral("{ a "));
    d.an->Analyze();
    ASSERT_EQ(d.an->RangeCount(), 1);
    EXPECT_EQ(d.an->Ranges(0)->EndIdx(), 1);
    // No token is dropped by this edit, as "a" ends before the restart point. The range must be
    // reopened all the same, because its end was only the end of the text, which has now moved.
    d.Insert(4, QStringLiteral("b"));
    EXPECT_FALSE(d.an->Ranges(0)->IsClosed());
    d.RunIdle();
    EXPECT_EQ(d.an->Ranges(0)->EndIdx(), 2);
}

TEST(Analysis, ClassificationOfEarlierTokensIsUndoneWithTheirStep)
{
    FixtureLexers l;
    // "f" is a function name only while "(" follows it.
    Doc d(l.Get("Blocks"), QStringLiteral("f ( g"));
    d.an->Analyze();
    EXPECT_EQ(RuleName(d.an->Tags(0).Rule()), QStringLiteral("Function name"));
    // "f" lies before the restart point and is not parsed again. Its rule was changed when "(" was
    // read, so that change has to be taken back with the dropped token, or "f" would stay a
    // function name.
    d.Delete(2, 1);
    d.RunIdle();
    EXPECT_EQ(RuleName(d.an->Tags(0).Rule()), QStringLiteral("Identifier"));
    EXPECT_EQ(DumpAnalysis(*d.an), Fresh(l.Get("Blocks"), d.text.Text()));
}

TEST(Analysis, ParserStateOfBlockRulesIsRestoredAtTheRestartPoint)
{
    FixtureLexers l;
    TSyntAnalyzer* lexer = l.Get("States");
    // The block rules run along with the tokens here, so the state they set decides how the next
    // token is classified.
    ASSERT_FALSE(lexer->IsSeparateBlocks());
    Doc d(lexer, QStringLiteral("( 1 ) 2"));
    d.an->Analyze();
    EXPECT_EQ(RuleName(d.an->Tags(1).Rule()), QStringLiteral("Inner number"));
    EXPECT_EQ(RuleName(d.an->Tags(3).Rule()), QStringLiteral("Number"));
    // The tokens "(", "1" and ")" stay. The state must be the one left after ")", which is 0; with
    // the state from inside the parentheses, "23" would be read as an inner number.
    d.Insert(7, QStringLiteral("3"));
    EXPECT_EQ(d.an->TagCount(), 3);
    EXPECT_EQ(d.an->ParserState(), 0);
    d.RunIdle();
    EXPECT_EQ(RuleName(d.an->Tags(3).Rule()), QStringLiteral("Number"));
    EXPECT_EQ(DumpAnalysis(*d.an), Fresh(lexer, d.text.Text()));
}

TEST(Analysis, EditInsideAnIncludedEndMatchReadsItAgain)
{
    FixtureLexers l;
    Doc d(l.Get("Host"), QStringLiteral("[[ab]] c"));
    d.an->Analyze();
    // Right after the end match: parsing restarts inside it, at its start.
    d.Insert(6, QStringLiteral("x"));
    d.RunIdle();
    EXPECT_EQ(DumpAnalysis(*d.an), Fresh(l.Get("Host"), d.text.Text()));
    EXPECT_EQ(d.an->SubLexerRanges(0)->EndPos(), 6);
    d.Insert(5, QStringLiteral("x"));  // "]x]": the region stays open
    d.RunIdle();
    EXPECT_EQ(DumpAnalysis(*d.an), Fresh(l.Get("Host"), d.text.Text()));
    EXPECT_TRUE(d.an->SubLexerRanges(0)->IsOpen());
    // With "]]" whole again the same region must close at 6. The count below shows that the
    // rereading has not left a second region behind.
    d.Delete(5, 1);
    d.RunIdle();
    EXPECT_EQ(DumpAnalysis(*d.an), Fresh(l.Get("Host"), d.text.Text()));
    ASSERT_EQ(d.an->SubLexerRangeCount(), 1);
    EXPECT_EQ(d.an->SubLexerRanges(0)->EndPos(), 6);
}

TEST(Analysis, WholeTextReplacedStartsFromNothing)
{
    FixtureLexers l;
    RecordingSyntClient client;
    Doc d(l.Get("Blocks"), QStringLiteral("a { b"), &client);
    d.an->Analyze();
    d.text.SetTextStr(QStringLiteral("c"));
    EXPECT_EQ(d.an->TagCount(), 0);
    EXPECT_EQ(d.an->RangeCount(), 0);
    EXPECT_FALSE(d.an->IsFinished());
    EXPECT_EQ(d.an->IdleDelay(), 50);  // the first pass after a clear waits the initial delay
    d.RunIdle();
    EXPECT_EQ(d.Words(), QStringList{"c"});
}

// ---- synchronous parsing ----

TEST(Analysis, AppendToPosParsesOneCharacterBeyondThePosition)
{
    FixtureLexers l;
    Doc d(l.Get("Blocks"), QStringLiteral("a b c d e f"));
    d.an->AppendToPos(3);
    EXPECT_EQ(d.Words(), (QStringList{"a", "b", "c"}));
    // The lookup parses ahead by itself: "d" at 6 was not yet a token after the call above.
    // Position 7 is a blank, so no token covers it, and the neighbours are "d" at index 3 and "e"
    // at index 4.
    EXPECT_EQ(d.an->TokenAtPos(6), 3);
    EXPECT_EQ(d.an->TokenAtPos(7), -1);
    EXPECT_EQ(d.an->PriorTokenAt(7), 3);
    EXPECT_EQ(d.an->NextTokenAt(7), 4);
    EXPECT_FALSE(d.an->IsFinished());
    d.an->CompleteAnalysis();
    EXPECT_TRUE(d.an->IsFinished());
    EXPECT_EQ(d.an->TagCount(), 6);
}

TEST(Analysis, TryAppendStopsWhereTheSavedTokensServe)
{
    FixtureLexers l;
    Doc d(l.Get("Blocks"), QStringLiteral("a b c d e f g h"));
    d.an->Analyze();
    d.Insert(4, QStringLiteral("x"));  // "c" onwards saved; the edit ends at 5
    ASSERT_EQ(d.an->SavedTags().Count(), 6);
    // Position 14 is the blank before "h", so parsing all the way there would read nearly the
    // whole text again.
    d.an->TryAppend(14);
    // Parsed only up to the first saved token at its new place (and one beyond).
    EXPECT_EQ(d.Words(), (QStringList{"a", "b", "xc", "d"}));
}

TEST(Analysis, AnalyzeWithResetParsesEverythingWithBlocksAtOnce)
{
    FixtureLexers l;
    TSyntAnalyzer* lexer = l.Get("Blocks");
    ASSERT_TRUE(lexer->IsSeparateBlocks());
    Doc d(lexer, QStringLiteral("{ a }"));
    d.an->Analyze(true);
    EXPECT_TRUE(d.an->IsFinished());
    EXPECT_EQ(d.an->RangeCount(), 1);
    EXPECT_EQ(lexer->SeparateBlocksCache(), 1);  // the lexer's own answer is back
    // A second analysis on the same lexer shows that the reset above changed the block setting
    // only for its own call. Left in place, it would alter every analysis that shares the lexer.
    Doc e(lexer, QStringLiteral("{ a }"));
    e.an->Analyze(false);  // separate: the blocks follow in the idle step
    EXPECT_FALSE(e.an->IsFinished());
    EXPECT_EQ(e.an->RangeCount(), 0);
    e.RunIdle();
    EXPECT_EQ(e.an->RangeCount(), 1);
}

// ---- the idle analysis ----

TEST(Analysis, IdleAnalysisRunsInSlicesThroughTheEventLoop)
{
    FixtureLexers l;
    TSyntAnalyzer* lexer = l.Get("Blocks");
    // Set before the document is made, because creating the analysis already arms its first pass
    // with this delay.
    lexer->SetIdleAppendDelayInit(0);
    RecordingSyntClient client;
    Doc d(lexer, QStringLiteral("begin a { b; c } end a x"), &client);
    d.an->SetIdleSliceMicroseconds(0);  // one step per slice
    EXPECT_EQ(d.an->IdleDelay(), 0);
    int turns = 0;
    // The turn limit makes a pass that never ends fail the checks below and not hang the test.
    while (!d.an->IsFinished() && turns < 1000) {
        QCoreApplication::processEvents();
        ++turns;
    }
    ASSERT_TRUE(WaitFinishing(*d.an));
    EXPECT_EQ(client.finishes, 1);
    EXPECT_GT(turns, 5);  // the loop got control between slices
    EXPECT_EQ(DumpAnalysis(*d.an), Fresh(lexer, d.text.Text()));
    EXPECT_EQ(d.an->IdleDelay(), -1);
}

TEST(Analysis, EditDuringIdlePassEndsItAndWaitsTheRepeatDelay)
{
    FixtureLexers l;
    Doc d(l.Get("Blocks"), QStringLiteral("a b c d e f g h i j"));
    d.an->SetIdleSliceMicroseconds(0);
    EXPECT_EQ(d.an->IdleDelay(), 50);
    d.RunIdle();
    d.Insert(2, QStringLiteral("x"));
    // The first pass waits 50 and a pass after an edit waits 200. RunIdle calls the tick directly,
    // so the test reads these delays without waiting for them.
    EXPECT_EQ(d.an->IdleDelay(), 200);
    d.an->IdleTimerTick();
    d.an->IdleTimerTick();
    EXPECT_EQ(d.an->IdleDelay(), 0);  // a follow-up slice is armed
    d.Insert(0, QStringLiteral("y"));
    EXPECT_EQ(d.an->IdleDelay(), 200);  // the pass stopped; a new one after the delay
    // The edit at the very start leaves no token before the restart point, so the tokens parsed by
    // the two slices are gone as well.
    EXPECT_EQ(d.an->TagCount(), 0);
    d.RunIdle();
    EXPECT_EQ(DumpAnalysis(*d.an), Fresh(l.Get("Blocks"), d.text.Text()));
}

TEST(Analysis, DisabledIdleAnalysisParsesNothingUntilEnabled)
{
    FixtureLexers l;
    Doc d(l.Get("Blocks"), QStringLiteral("a b c"));
    // A slice this long would parse the whole text in one tick, so an empty result can only come
    // from the switch below.
    d.an->SetIdleSliceMicroseconds(60 * 1000 * 1000);
    d.an->SetDisableIdleAppend(true);
    d.an->IdleTimerTick();
    EXPECT_EQ(d.an->TagCount(), 0);
    d.an->SetDisableIdleAppend(false);  // parses at once
    EXPECT_TRUE(d.an->IsFinished());
    EXPECT_EQ(d.an->TagCount(), 3);
}

TEST(Analysis, AnalysisFreedWhileASliceIsPendingIsNotTouched)
{
    FixtureLexers l;
    RecordingSyntClient client;
    auto d = std::make_unique<Doc>(l.Get("Blocks"), QStringLiteral("a b c d"), &client);
    d->an->SetIdleSliceMicroseconds(0);
    d->an->IdleTimerTick();
    ASSERT_EQ(d->an->IdleDelay(), 0);
    // The armed slice is still waiting when the analysis goes. The loop below gives it the chance
    // to fire, and the client, declared earlier, is still there to count a stray notice.
    d.reset();
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(client.finishes, 0);
}

TEST(Analysis, FinishedNoticeIsDroppedWhenAnEditComesFirst)
{
    FixtureLexers l;
    RecordingSyntClient client;
    Doc d(l.Get("Blocks"), QStringLiteral("a b"), &client);
    // Atomic because the probe is called from the finishing thread while the test polls the flag.
    std::atomic<bool> lastStage{false};
    d.an->SetFinishProbe([&](const TSyntFinishThread&, TFinishStage stage) {
        if (stage == fsLineBreaks)
            lastStage = true;
    });
    d.an->SetDisableIdleAppend(true);  // no pass of the edit's own while the test looks
    d.an->Analyze();
    // The pass has completed and posted its notice once it is past its last stage and has
    // left the lock.
    ASSERT_TRUE(WaitFor([&] { return lastStage.load(); }));
    d.an->Lock();
    d.an->Unlock();
    // The edit comes before the loop below delivers the waiting notice, which by then describes a
    // text that no longer exists. Only the pass over the edited text may count as finished.
    d.Insert(3, QStringLiteral(" c"));
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(client.finishes, 0);
    d.an->SetDisableIdleAppend(false);
    d.RunIdle();
    ASSERT_TRUE(WaitFinishing(*d.an));
    EXPECT_EQ(client.finishes, 1);
}

TEST(Analysis, LexerChangesRestartTheAnalysisAndStopFinishing)
{
    FixtureLexers l;
    TSyntAnalyzer* lexer = l.Get("Blocks");
    RecordingSyntClient client;
    Doc d(lexer, QStringLiteral("a { b }"), &client);
    d.an->Analyze();
    // A changed rule may match any part of the text differently, so all tokens go at once without
    // an edit. The new expression leaves the braces alone, so the range comes back in the end.
    lexer->TokenRules()->Items(0)->SetExpression(QStringLiteral("//.*"));
    EXPECT_FALSE(d.an->IsFinished());
    EXPECT_EQ(d.an->TagCount(), 0);
    EXPECT_GE(client.formatChanges, 1);
    d.an->StopFinishing();  // returns at once: no pass holds the lock
    d.RunIdle();
    EXPECT_EQ(d.an->RangeCount(), 1);
}

TEST(Analysis, GrammarChangeRestartsTheAnalysis)
{
    FixtureLexers l;
    TSyntAnalyzer* lexer = l.Get("Blocks");
    Doc d(lexer, QStringLiteral("a { b }"));
    d.an->Analyze();
    ASSERT_GT(d.an->TagCount(), 0);
    // The grammar belongs to the lexer and not to the text, yet changing it makes the results just
    // as stale as an edit does.
    lexer->Gramma()->SetGramma(QStringLiteral("Start = <Identifier>;"));
    EXPECT_FALSE(d.an->IsFinished());
    EXPECT_EQ(d.an->TagCount(), 0);
    d.RunIdle();
    EXPECT_EQ(DumpAnalysis(*d.an), Fresh(lexer, d.text.Text()));
}

TEST(Analysis, LexerDestroyedFirstLeavesAnInertAnalysis)
{
    // The lexer has no owner here, so the test alone decides when it goes, which is before the
    // analysis that uses it.
    auto lexer = std::make_unique<TSyntAnalyzer>();
    lexer->TokenRules()->Add()->SetExpression(QStringLiteral("\\w+"));
    Doc d(lexer.get(), QStringLiteral("a b"));
    lexer.reset();
    EXPECT_EQ(d.an->Owner(), nullptr);
    // Without a lexer the idle tick, a direct analysis and an edit must each do nothing, neither
    // crash nor make tokens.
    d.an->IdleTimerTick();
    d.an->Analyze();
    d.Insert(0, QStringLiteral("x"));
    EXPECT_EQ(d.an->TagCount(), 0);
}

TEST(Analysis, EditsAtBothEndsMatchAFreshAnalysis)
{
    FixtureLexers l;
    for (const char* name : {"Blocks", "Host", "States"}) {
        TSyntAnalyzer* lexer = l.Get(name);
        Doc d(lexer, QStringLiteral("begin x { a(1) } [[b]] = = c; end x"));
        d.an->Analyze();
        // Both edits arrive before any idle work, so the second meets an analysis already cut back
        // to nothing by the first.
        d.Insert(0, QStringLiteral("{ "));
        d.Insert(d.text.TextLength(), QStringLiteral(" }"));
        d.RunIdle();
        EXPECT_EQ(DumpAnalysis(*d.an), Fresh(lexer, d.text.Text())) << name;
        d.Delete(0, 2);
        // Only the "}" is removed and the blank before it stays, so the text differs from the one
        // at the start and the comparison needs a new analysis of its own.
        d.Delete(d.text.TextLength() - 1, 1);
        d.RunIdle();
        EXPECT_EQ(DumpAnalysis(*d.an), Fresh(lexer, d.text.Text())) << name;
    }
}
