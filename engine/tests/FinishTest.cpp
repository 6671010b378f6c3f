#include "FinishTestSupport.h"

#include <QStringList>
#include <bit>

namespace {

QString Span(int a, int b) { return QStringLiteral("%1-%2").arg(a).arg(b); }

}  // namespace

TEST(Finish, HighlightKindsGiveTheirStyledRangesForClosedAndOpenRanges)
{
    // Text: the closed range "{ x }" at 0..5 and the open one "{ y" from 6.
    const QString text = QStringLiteral("{ x } { y");
    struct Case {
        TDynamicHighlight kind;
        QStringList styled;
    } cases[] = {
        {dhNone, {}},
        {dhBound, {Span(0, 1), Span(4, 5), Span(6, 7)}},
        {dhRangeNoBound, {Span(1, 4)}},
        {dhRange, {Span(0, 5)}},
        // One condition pins a token: the bound is the brace itself on both sides.
        {dhFullBound, {Span(0, 1), Span(4, 5), Span(6, 7)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.kind));
        BraceLexer l;
        l.open->SetDynHighlight(c.kind);
        l.open->SetHighlight(true);  // a whole-line flag changes nothing about which ranges exist
        l.open->SetDrawStaple(true);
        Doc d(l.lexer, text);
        AnalyzeAndFinish(d);
        EXPECT_EQ(DumpCollection(d.an->RangeStyles()), c.styled);
        // Only the closed range folds and gets a staple.
        EXPECT_EQ(DumpCollection(d.an->Collapsables()), QStringList{Span(0, 5)});
        EXPECT_EQ(DumpCollection(d.an->Staples()), QStringList{Span(0, 5)});
    }
}

TEST(Finish, FullBoundCoversTheTokensTheConditionsPin)
{
    // "{" after a word, the range starting at the word. Equal conditions pin a token each;
    // a not-equal one does not count.
    for (TTagConditionType second : {tcEqual, tcNotEqual}) {
        SCOPED_TRACE(int(second));
        BraceLexer l;
        l.open->ConditionList()->Clear();
        BraceLexer::AddCond(l.open, QStringLiteral("{"));
        TSingleTagCondition* word = BraceLexer::AddCond(l.open, QString(), BraceLexer::ttWord);
        if (second == tcNotEqual) {
            word->SetTags({QStringLiteral("zz")});
            word->SetCondType(tcNotEqual);
        }
        l.open->SetBlockOffset(1);
        l.open->SetDynHighlight(dhFullBound);
        Doc d(l.lexer, QStringLiteral("f { x }"));
        AnalyzeAndFinish(d);
        ASSERT_EQ(d.an->RangeCount(), 1);
        EXPECT_EQ(d.an->Ranges(0)->StartIdx(), 0);
        // Closing side: the end rule's one condition.
        const QString opening = second == tcEqual ? Span(0, 3) : Span(0, 1);
        EXPECT_EQ(DumpCollection(d.an->RangeStyles()), (QStringList{opening, Span(6, 7)}));
    }
}

TEST(Finish, StaticAndDynamicStylesFollowTheCaret)
{
    const QString text = QStringLiteral("a { b } c");
    struct Case {
        THighlightPos pos;
        int caret;
        bool shown;
    } cases[] = {
        {cpAny, 0, true},  // static: the caret does not matter
        {cpAny, 4, true},
        {cpBound, 2, true},  // at the start of the opening token
        {cpBound, 3, false},
        {cpBound, 7, true},  // right after the closing token
        {cpBound, 6, false},
        {cpBoundTag, 6, true},
        {cpBoundTag, 4, false},
        {cpRange, 4, true},
        {cpRange, 0, false},
        {cpBoundTagBegin, 6, true},
        {cpBoundTagBegin, 7, false},
        {cpOutOfRange, 0, true},  // shown while the caret is outside the range
        {cpOutOfRange, 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("pos %1 caret %2").arg(int(c.pos)).arg(c.caret).toStdString());
        BraceLexer l;
        l.open->SetDynHighlight(dhRange);
        l.open->SetHighlightPos(c.pos);
        Doc d(l.lexer, text);
        AnalyzeAndFinish(d);
        d.an->SetCurPos(c.caret, false);
        const QStringList shown = RangeStylesAt(*d.an, 4);
        if (!c.shown) {
            EXPECT_TRUE(shown.isEmpty());
            continue;
        }
        const QString mark = c.pos == cpAny ? QString() : QStringLiteral("*");
        EXPECT_EQ(shown, QStringList{QStringLiteral("Brace@2-7") + mark});
        // Without dynamic styles only static ones are reported.
        EXPECT_EQ(RangeStylesAt(*d.an, 4, false).isEmpty(), c.pos != cpAny);
    }
}

TEST(Finish, DynSelectMinActivatesOnlyTheInnermostRangeOfTheRule)
{
    const QString text = QStringLiteral("{ { x } }");
    for (bool selectMin : {false, true}) {
        BraceLexer l;
        l.open->SetDynHighlight(dhRange);
        l.open->SetHighlightPos(cpRange);
        l.open->SetDynSelectMin(selectMin);
        Doc d(l.lexer, text);
        AnalyzeAndFinish(d);
        EXPECT_TRUE(d.an->SetCurPos(4, false));
        EXPECT_EQ(d.an->CurDynamic().size(), selectMin ? 1 : 2);
        EXPECT_EQ(d.an->CurDynamic().last()->StartPos(), 2);
        EXPECT_FALSE(d.an->SetCurPos(4, false));  // nothing changed: no repaint
    }
}

TEST(Finish, EventsReturningMinusOneSuppressStapleAndFold)
{
    BraceLexer l;
    l.open->SetDrawStaple(true);
    int staplesAsked = 0;
    l.lexer->OnGetStapleRange = [&](TLexerClient*, TTextRange*, int&, int& e) {
        ++staplesAsked;
        e = -1;
    };
    l.lexer->OnGetCollapseRange = [](TLexerClient*, TTextRange* r, int& s, int& e) {
        if (r->StartPos() == 0)
            e = -1;
        else
            s = s + 1;  // the fold starts one token later
    };
    Doc d(l.lexer, QStringLiteral("{ a } { b }"));
    AnalyzeAndFinish(d);
    EXPECT_EQ(staplesAsked, 2);
    EXPECT_EQ(d.an->Staples()->LevelCount(), 0);
    EXPECT_EQ(DumpCollection(d.an->Collapsables()), QStringList{Span(8, 11)});
    l.lexer->OnGetStapleRange = nullptr;
    l.lexer->OnGetCollapseRange = nullptr;
}

TEST(Finish, SeparatorLinesCoverTheirTokens)
{
    BraceLexer l;
    Doc d(l.lexer, QStringLiteral("a;\nb;"));
    AnalyzeAndFinish(d);
    EXPECT_EQ(DumpCollection(d.an->LineBreakRanges()), (QStringList{Span(1, 2), Span(4, 5)}));
}

TEST(Finish, OpenSubLexerRegionIsStyledToTheTextEndInOrder)
{
    FixtureLexers lib;
    TSyntAnalyzer* host = lib.Get("Host");
    TSyntaxFormat* regionStyle = host->Formats()->Add();
    regionStyle->SetDisplayName(QStringLiteral("Region"));
    host->SubAnalyzers()->Items(0)->SetStyle(regionStyle);
    host->SubAnalyzers()->Items(1)->SetStyle(regionStyle);
    // A closed raw region first, then a script region left open: both on level 0.
    const QString text = QStringLiteral("a [[x]] b !js y z");
    Doc d(host, text);
    AnalyzeAndFinish(d);
    ASSERT_EQ(d.an->SubLexerRangeCount(), 2);
    ASSERT_TRUE(d.an->SubLexerRanges(1)->IsOpen());
    const TRangeCollection* styles = d.an->RangeStyles();
    for (int l = 0; l < styles->LevelCount(); ++l)
        for (int i = 1; i < styles->Levels(l)->Count(); ++i)
            EXPECT_LE(styles->Levels(l)->Items(i - 1)->EndPos(), styles->Levels(l)->Items(i)->StartPos());
    const int open = d.an->SubLexerRanges(1)->StartPos();
    for (int pos : {open, int(text.size()) - 1})
        EXPECT_EQ(RangeStylesAt(*d.an, pos), QStringList{QStringLiteral("Region@%1-%2").arg(open).arg(text.size())});
    // The closed region is still found by the search.
    const int raw = d.an->SubLexerRanges(0)->StartPos();
    EXPECT_EQ(RangeStylesAt(*d.an, raw).size(), 1);
}

TEST(Finish, EditDuringAPassKeepsTheOldCollectionsAnsweringThroughTheChanges)
{
    BraceLexer l;
    RecordingSyntClient client;
    PassGate gate;
    Doc d(l.lexer, ManyBlocks(20), &client);
    gate.Attach(*d.an);
    AnalyzeAndFinish(d);
    ASSERT_EQ(client.finishes, 1);
    const QStringList before = DumpCollection(d.an->Collapsables());
    ASSERT_EQ(before.size(), 20);
    EXPECT_EQ(d.an->GetLineState(9), 0);

    // The pass, held inside the lock until the edit cancels it, lingers there: an edit
    // that did not wait for the lock would change the tokens under it.
    EventOrder order;
    int passLeft = 0;
    int editEntered = 0;
    bool keptOut = false;
    gate.afterHold = [&](const TSyntFinishThread&) {
        const int tokens = d.an->TagCount();
        Linger();
        keptOut = d.an->TagCount() == tokens;
        passLeft = order.Stamp();
    };
    gate.armed = true;
    d.Insert(60, QStringLiteral("x"));  // at the start of block 10
    d.RunIdle();
    ASSERT_TRUE(d.an->IsFinishing());
    ASSERT_TRUE(gate.WaitEntered());
    // The next pass waits for the test: a notice of the cancelled one must find nothing.
    d.an->SetDisableIdleAppend(true);
    // The edit asks for the text store first thing under the lock.
    d.onSource = [&] {
        if (editEntered == 0)
            editEntered = order.Stamp();
    };
    d.Insert(60, QStringLiteral("y"));
    d.onSource = nullptr;
    EXPECT_FALSE(gate.hung);
    EXPECT_TRUE(keptOut);
    EXPECT_GT(passLeft, 0);
    EXPECT_LT(passLeft, editEntered);
    EXPECT_FALSE(d.an->IsFinishing());
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(client.finishes, 1);
    // The collections of the first pass are still installed and answer in current
    // positions: the blocks after the edit moved by the two inserted characters.
    EXPECT_EQ(DumpCollection(d.an->Collapsables()), before);
    EXPECT_EQ(d.an->Changes().Count(), 2);
    EXPECT_EQ(d.an->GetLineState(9), 0);
    EXPECT_EQ(d.an->GetLineState(36), 0);
    EXPECT_EQ(d.an->GetLineState(37), -2);
    EXPECT_EQ(d.an->GetNearestColRange(6 * 2 + 2), d.an->Ranges(2));
    EXPECT_EQ(d.an->GetRangeAtLine(6), d.an->Ranges(2));

    d.an->SetDisableIdleAppend(false);
    d.RunIdle();
    ASSERT_TRUE(WaitFinishing(*d.an));
    EXPECT_EQ(client.finishes, 2);
    EXPECT_EQ(d.an->Changes().Count(), 0);
    EXPECT_TRUE(DumpCollection(d.an->Collapsables()).contains(Span(6 * 12 + 2, 6 * 12 + 7)));
}

TEST(Finish, AnalysisDestroyedDuringAPassGetsNoCompletion)
{
    BraceLexer l;
    RecordingSyntClient client;
    PassGate gate;
    auto d = std::make_unique<Doc>(l.lexer, ManyBlocks(50), &client);
    gate.Attach(*d->an);
    // The destruction cancels the pass and frees nothing before the pass has left the lock.
    EventOrder order;
    int passLeft = 0;
    bool keptOut = false;
    const TClientSyntAnalyzer* an = d->an.get();
    gate.afterHold = [&](const TSyntFinishThread&) {
        const int ranges = an->RangeCount();
        Linger();
        keptOut = an->RangeCount() == ranges;
        passLeft = order.Stamp();
    };
    gate.armed = true;
    d->an->Analyze();
    ASSERT_TRUE(gate.WaitEntered());
    d.reset();
    const int destroyed = order.Stamp();
    EXPECT_FALSE(gate.hung);
    EXPECT_TRUE(keptOut);
    EXPECT_GT(passLeft, 0);
    EXPECT_LT(passLeft, destroyed);
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(client.finishes, 0);
}

TEST(Finish, ThousandEditsInterleavedWithPassesStayConsistent)
{
    BraceLexer l;
    l.open->SetDrawStaple(true);
    l.open->SetDynHighlight(dhBound);
    l.open->SetHighlightPos(cpBound);
    RecordingSyntClient client;
    Doc d(l.lexer, ManyBlocks(30), &client);
    AnalyzeAndFinish(d);
    quint32 seed = 12345;
    const auto next = [&seed](int n) {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 8) % quint32(n));
    };
    const QString pieces[] = {QStringLiteral("{"), QStringLiteral("}"), QStringLiteral(" b "), QStringLiteral(";\n")};
    for (int i = 0; i < 1000; ++i) {
        const int len = d.text.TextLength();
        if (len > 20 && next(3) == 0)
            d.Delete(next(len - 1), 1 + next(3));
        else
            d.Insert(next(len + 1), pieces[next(4)]);
        // Sometimes the pass runs to its end, sometimes it is cut by the next edit while
        // the worker still reads; the queries answer in between either way.
        if (next(4) == 0)
            d.RunIdle();
        if (next(8) == 0)
            WaitFinishing(*d.an);
        TStyleEntries entries;
        const int pos = next(d.text.TextLength() + 1);
        d.an->GetRangeStyles(pos, entries, true);
        d.an->GetTokenStyle(pos, entries);
        d.an->SetCurPos(pos, false);
        d.an->GetLineState(d.text.StrToCaret(pos).Y);
        QCoreApplication::processEvents();
    }
    d.RunIdle();
    ASSERT_TRUE(WaitFinishing(*d.an));
    // What the incremental passes left equals a fresh document's finished collections.
    Doc fresh(l.lexer, d.text.Text());
    AnalyzeAndFinish(fresh);
    EXPECT_EQ(DumpCollection(d.an->Collapsables()), DumpCollection(fresh.an->Collapsables()));
    EXPECT_EQ(DumpCollection(d.an->Staples()), DumpCollection(fresh.an->Staples()));
    EXPECT_EQ(DumpCollection(d.an->RangeStyles()), DumpCollection(fresh.an->RangeStyles()));
    EXPECT_EQ(DumpCollection(d.an->LineBreakRanges()), DumpCollection(fresh.an->LineBreakRanges()));
}

TEST(Finish, WithoutTheFinishingPassTheAnalysisIsTheSameAndNoPassRuns)
{
    BraceLexer l;
    Doc with(l.lexer, ManyBlocks(20));
    AnalyzeAndFinish(with);
    Doc without(l.lexer, ManyBlocks(20));
    without.an->SetNoFinishingPass(true);
    without.an->AnalyzeOnce();
    without.an->CompleteAnalysis();
    EXPECT_FALSE(without.an->IsFinishing());
    ASSERT_EQ(without.an->TagCount(), with.an->TagCount());
    for (int i = 0; i < with.an->TagCount(); ++i) {
        EXPECT_EQ(without.an->Tags(i).EndPos(), with.an->Tags(i).EndPos());
        EXPECT_EQ(without.an->Tags(i).Rule(), with.an->Tags(i).Rule());
    }
    ASSERT_EQ(without.an->RangeCount(), 20);
    ASSERT_EQ(with.an->RangeCount(), 20);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(without.an->Ranges(i)->EndIdx(), with.an->Ranges(i)->EndIdx());
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    EXPECT_TRUE(DumpCollection(without.an->Collapsables()).isEmpty());
}

TEST(Finish, RangeListInsertWorkStaysNearLinearWhereRangesLandBeforeOthers)
{
    // Each range below goes before many already placed on its level: the opening braces
    // before the closing braces of every block around them (placed with their blocks),
    // and the sub-lexer regions, taken last first, before all the later ones. Counted in
    // steps of placement, not in time: a tail shifted for every range costs n * depth.
    constexpr int depth = 5000;
    QString regions;
    for (int i = 0; i < depth; ++i)
        regions += QStringLiteral("a [[x]] ");
    struct Case {
        const char* what;
        QString text;
        bool subLexers;
    } cases[] = {
        {"nested blocks", QString(depth, u'{') + QStringLiteral(" x ") + QString(depth, u'}'), false},
        {"blocks side by side in deep ones",
         QString(depth / 2, u'{') + QStringLiteral("{ x } ").repeated(depth / 2) + QString(depth / 2, u'}'), false},
        {"sub-lexer regions", regions, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BraceLexer l;
        FixtureLexers lib;
        TSyntAnalyzer* lexer = l.lexer;
        if (c.subLexers) {
            lexer = lib.Get("Host");
            TSyntaxFormat* regionStyle = lexer->Formats()->Add();
            lexer->SubAnalyzers()->Items(1)->SetStyle(regionStyle);  // "[[ ... ]]"
        } else {
            // Both braces styled, each with a zone where the caret lights the block up.
            l.open->SetDynHighlight(dhBound);
            l.open->SetHighlightPos(cpBoundTag);
        }
        Doc d(lexer, c.text);
        const quint64 before = RangePlacementWork();
        AnalyzeAndFinish(d);
        const quint64 work = RangePlacementWork() - before;
        qint64 ranges = 0;
        for (const TRangeCollection* collection :
             {d.an->RangeStyles(), d.an->DynoConditions(), d.an->Collapsables(), d.an->Staples(), d.an->LineBreakRanges()})
            for (int level = 0; level < collection->LevelCount(); ++level)
                ranges += collection->Levels(level)->Count();
        ASSERT_GE(ranges, depth);
        EXPECT_LE(work, quint64(4 * ranges * std::bit_width(quint64(ranges)))) << ranges << " ranges";
    }
}
