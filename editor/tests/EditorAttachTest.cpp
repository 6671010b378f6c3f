// The editor bound to its text (own store or a shared source), to its lexer and to the
// clients it tells about changes.

#include "EditorCoreTestSupport.h"
#include "editor/ecCollapsedRanges.h"
#include "engine/testing/FixtureLexers.h"

#include <gtest/gtest.h>

// Both switches put the caret back to the start. The caret positions set beforehand are nonzero,
// so a caret that was merely left alone would fail the checks.
TEST(EditorAttach, SourceShowsItsTextWithTheCaretAtTheStartAndNoneBringsTheOwnTextBack)
{
    HostedCore e;
    e->SetText(QStringLiteral("own\ntext"));
    e->SetCaretPos(TCaretPos{2, 1});
    TSyntTextSource source;
    source.Lines()->SetTextStr(QStringLiteral("shared\nlines\nhere"));

    e->SetTextSource(&source);
    EXPECT_EQ(e->Lines(), source.Lines());
    EXPECT_EQ(e->Text(), QStringLiteral("shared\nlines\nhere"));
    EXPECT_EQ(e->CaretPos(), (TCaretPos{0, 0}));
    EXPECT_EQ(source.ClientCount(), 1);
    EXPECT_GT(e.Invalidations(), 0);

    // Row 2 exists in the shared text but not in the two-row own text, so a caret carried over on
    // leaving would point below the text. The own caret from before the attach, {2, 1}, is not
    // restored either.
    e->SetCaretPos(TCaretPos{3, 2});
    e->SetTextSource(nullptr);
    EXPECT_EQ(e->Lines(), e->OwnLines());
    EXPECT_EQ(e->Text(), QStringLiteral("own\ntext"));
    EXPECT_EQ(e->CaretPos(), (TCaretPos{0, 0}));
    EXPECT_EQ(source.ClientCount(), 0);
}

TEST(EditorAttach, TheCurrentSourceSetAgainChangesNothing)
{
    HostedCore e;
    TSyntTextSource source;
    source.Lines()->SetTextStr(QStringLiteral("a\nb"));
    e->SetTextSource(&source);
    e->SetCaretPos(TCaretPos{1, 1});
    // Read after the caret has moved, so that any repaint asked for by the move is not blamed on
    // the second SetTextSource.
    const int invalidations = e.Invalidations();
    e->SetTextSource(&source);
    EXPECT_EQ(e->CaretPos(), (TCaretPos{1, 1}));
    EXPECT_EQ(e.Invalidations(), invalidations);
    EXPECT_EQ(source.ClientCount(), 1);
}

TEST(EditorAttach, TwoEditorsShareTextAndAnalysisButKeepTheirOwnCaret)
{
    FixtureLexers l;
    TSyntTextSource source;
    source.SetSyntaxAnalyzer(l.Get("Blocks"));
    source.Lines()->SetTextStr(QStringLiteral("one two\nthree"));
    HostedCore a, b;
    a->SetTextSource(&source);
    b->SetTextSource(&source);
    EXPECT_EQ(a->SyntObj(), source.SyntObj());
    EXPECT_EQ(b->SyntObj(), source.SyntObj());
    a->SetCaretPos(TCaretPos{2, 1});
    EXPECT_EQ(b->CaretPos(), (TCaretPos{0, 0}));
    // While attached, Lines() is the source's store, so a write through one editor is at once the
    // text of the other.
    a->Lines()->InsertTxt(QStringLiteral("zero "), 0);
    EXPECT_EQ(b->Text(), QStringLiteral("zero one two\nthree"));
}

// An attached editor does not fall back to its own analysis: SyntObj() is null when the source has
// no lexer. The own lexer stays set meanwhile, which is why leaving the source brings an analysis
// back without setting it again.
TEST(EditorAttach, AttachedEditorAnswersWithTheSourceAnalysisEvenWhenTheSourceHasNone)
{
    FixtureLexers l;
    HostedCore e;
    e->SetSyntaxAnalyzer(l.Get("Blocks"));
    ASSERT_NE(e->SyntObj(), nullptr);
    TSyntTextSource source;
    e->SetTextSource(&source);
    EXPECT_EQ(e->SyntObj(), nullptr);
    EXPECT_EQ(e->SyntaxAnalyzer(), l.Get("Blocks"));  // the own analysis stays the lexer's
    e->SetTextSource(nullptr);
    EXPECT_NE(e->SyntObj(), nullptr);
}

TEST(EditorAttach, ReadOnlyIsTheSourceFlagWhileAttached)
{
    HostedCore e;
    TSyntTextSource source;
    source.SetReadOnly(true);
    e->SetTextSource(&source);
    EXPECT_TRUE(e->ReadOnly());
    e->SetReadOnly(false);  // written to the source
    EXPECT_FALSE(source.ReadOnly());
    // Raised again so that the two flags differ: the own flag was never set, and an editor that
    // kept the source's flag on leaving would still answer true.
    source.SetReadOnly(true);
    e->SetTextSource(nullptr);
    EXPECT_FALSE(e->ReadOnly());
}

TEST(EditorAttach, AttachingKeepsTheRunningAnalysisOfTheSource)
{
    FixtureLexers l;
    TSyntTextSource source;
    source.SetSyntaxAnalyzer(l.Get("Blocks"));
    source.Lines()->SetTextStr(QStringLiteral("one two three"));
    source.SyntObj()->Analyze();
    // The count has to be above zero, because a restarted analysis shows as a count of 0, as
    // RefreshSyntax does at the end. With no tokens to lose, a restart on attaching would go
    // unnoticed.
    const int tokens = source.SyntObj()->TagCount();
    ASSERT_GT(tokens, 0);

    HostedCore a, b;
    a->SetTextSource(&source);
    b->SetTextSource(&source);
    EXPECT_EQ(source.SyntObj()->TagCount(), tokens);
    // The source tells its editors of a whole new text only after restarting its own
    // analysis; no editor restarts it once more.
    source.SyntObj()->Analyze();
    // A position of -1 with zero counts is the notice for a whole new text, the same one clients
    // get from SetText. It is sent by hand here, without the source restarting anything, so a drop
    // in the count could only come from the editor.
    a->TextChanged(source.Lines(), -1, 0, 0);
    EXPECT_EQ(source.SyntObj()->TagCount(), tokens);
    // Asked outright, the editor does start the analysis over.
    a->RefreshSyntax();
    EXPECT_EQ(source.SyntObj()->TagCount(), 0);
}

TEST(EditorAttach, ModifiedHandlerLentToASourceIsTakenBackOnLeaving)
{
    // Counts changes of Modified as seen through the editor: 1 when the source becomes modified, 2
    // on returning to the unmodified own text, 3 on attaching again to the source, which is still
    // modified. It is declared outside the block because the handler holds a reference to it.
    int calls = 0;
    TSyntTextSource source;
    {
        HostedCore e;
        e->OwnLines()->OnModifiedChanged = [&](TSyntMemoStrings*) { ++calls; };
        e->SetTextSource(&source);
        source.Lines()->SetModified(true);
        EXPECT_EQ(calls, 1);
        e->SetTextSource(nullptr);  // own text unmodified again: the handler hears it
        EXPECT_EQ(calls, 2);
        EXPECT_FALSE(source.Lines()->OnModifiedChanged);

        e->SetTextSource(&source);
        EXPECT_TRUE(source.Lines()->OnModifiedChanged);
    }
    // The editor is gone while attached: the source no longer calls into it.
    EXPECT_FALSE(source.Lines()->OnModifiedChanged);
    source.Lines()->SetModified(false);
    EXPECT_EQ(calls, 3);  // the attach after the first leave changed Modified once more

    // A handler of the source's own is neither replaced nor taken away.
    int own = 0;
    // Modified was left false above, so setting it true later is a real change. A count of exactly
    // 1 shows that this handler survived both the attach and the leave, and that neither of them
    // called it.
    source.Lines()->OnModifiedChanged = [&](TSyntMemoStrings*) { ++own; };
    HostedCore e;
    e->OwnLines()->OnModifiedChanged = [&](TSyntMemoStrings*) { ++calls; };
    e->SetTextSource(&source);
    e->SetTextSource(nullptr);
    source.Lines()->SetModified(true);
    EXPECT_EQ(own, 1);
}

TEST(EditorAttach, ClientsAreListedOnceAndHearChangesAfterTheAnalysis)
{
    FixtureLexers l;
    QStringList log;
    HostedCore e;
    e->SetSyntaxAnalyzer(l.Get("Blocks"));
    LoggingClient a(QStringLiteral("a"), log), b(QStringLiteral("b"), log);
    e->AddClient(nullptr);
    e->AddClient(&a);
    e->AddClient(&b);
    // Neither the null nor the repeated client adds an entry, so four calls leave two clients and
    // each hears a change once.
    e->AddClient(&a);
    EXPECT_EQ(e->ClientCount(), 2);

    e->SetText(QStringLiteral("x y z"));
    e->SyntObj()->Analyze();
    // SetText has already notified both clients; only the notices of the edit below should be
    // compared.
    log.clear();
    QStringList events;
    e->OnTextChanged = [&](TSyntMemoCore*, int Pos, int Count, int) {
        events << QStringLiteral("event %1 %2 tokens %3").arg(Pos).arg(Count).arg(e->SyntObj()->TagCount());
    };
    // Two characters go in at offset 2 of "x y z", hence "2 2" in each notice. Only the token
    // before that offset is still valid, so the handler counts 1.
    e->Lines()->InsertTxt(QStringLiteral("w "), 2);
    // The analysis was cut back to the edit before anyone heard of it; clients last first.
    EXPECT_EQ(log, (QStringList{"b text 2 2 0", "a text 2 2 0"}));
    EXPECT_EQ(events, QStringList{"event 2 2 tokens 1"});

    log.clear();
    // Writes into the clients' log, so the comparison also proves that the handler runs after
    // them. Finished and FormatChanged go through the clients in the order they were added, unlike
    // text changes.
    e->OnFinishAnalysis = [&](TSyntMemoCore*) { log << QStringLiteral("event finished"); };
    e->Finished();
    EXPECT_EQ(log, (QStringList{"a finished", "b finished", "event finished"}));
    log.clear();
    e->FormatChanged();
    EXPECT_EQ(log, (QStringList{"a format", "b format"}));

    e->RemoveClient(&a);
    EXPECT_EQ(e->ClientCount(), 1);
    EXPECT_EQ(e->Clients(0), &b);
}

TEST(EditorAttach, ClientDestroyedWhileListedLeavesTheList)
{
    QStringList log;
    HostedCore e;
    // Held by pointer so that it can be destroyed while the editor lives. No RemoveClient call is
    // made: the destruction itself has to take it off the list, or the SetText below would call a
    // dead object.
    auto a = std::make_unique<LoggingClient>(QStringLiteral("a"), log);
    LoggingClient b(QStringLiteral("b"), log);
    e->AddClient(a.get());
    e->AddClient(&b);
    a.reset();
    EXPECT_EQ(e->ClientCount(), 1);
    e->SetText(QStringLiteral("t"));
    EXPECT_EQ(log, QStringList{"b text -1 0 0"});
}

TEST(EditorAttach, LexerNoneUnfoldsAndTellsClientsTheAnalysisFinished)
{
    FixtureLexers l;
    QStringList log;
    HostedCore e;
    LoggingClient a(QStringLiteral("a"), log);
    e->SetText(QStringLiteral("a\nb\nc"));
    e->SetSyntaxAnalyzer(l.Get("Blocks"));
    EXPECT_EQ(e->SyntaxAnalyzer(), l.Get("Blocks"));
    // Added after the lexer is set, so the log holds only what removing the lexer causes.
    e->AddClient(&a);
    e->Collapsed()->Add(new TCollapsedRange(TextLine(0), TextPos(0), TextPos(5), 3));
    ASSERT_EQ(e->Collapsed()->Count(), 1);

    // Taking the lexer away leaves no analysis that could report its end later, so clients hear of
    // it during this call. The fold over offsets 0 to 5, the whole text, goes as well.
    e->SetSyntaxAnalyzer(nullptr);
    EXPECT_EQ(e->SyntObj(), nullptr);
    EXPECT_EQ(e->Collapsed()->Count(), 0);
    EXPECT_EQ(log, QStringList{"a finished"});
    log.clear();
    e->SetSyntaxAnalyzer(nullptr);  // unchanged: nothing happens
    EXPECT_TRUE(log.isEmpty());
}
