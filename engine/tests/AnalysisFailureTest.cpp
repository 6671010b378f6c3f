#include "FinishTestSupport.h"

#include "platform/Exception.h"
#include "platform/ExceptionReport.h"

#include <QStringList>
#include <new>

// A finishing pass or an idle slice that throws: the failure is reported once, the client
// hears of it instead of waiting for Finished, and the analysis recovers on the next pass.

namespace {

// Takes the exception report over for one test.
struct ReportRecorder {
    QStringList messages;
    ExceptionReportHandler previous;
    ReportRecorder()
    {
        previous = SetExceptionReportHandler([this](const QString& m) { messages << m; });
    }
    ~ReportRecorder() { SetExceptionReportHandler(previous); }
};

QStringList Collections(const TClientSyntAnalyzer& an)
{
    return QStringList{DumpCollection(an.RangeStyles()).join(u' '), DumpCollection(an.Collapsables()).join(u' '),
                       DumpCollection(an.Staples()).join(u' '), DumpCollection(an.LineBreakRanges()).join(u' ')};
}

// What a document with this text shows once everything is finished, analysed from nothing.
QStringList FreshState(TSyntAnalyzer* lexer, const QString& text)
{
    Doc fresh(lexer, text);
    AnalyzeAndFinish(fresh);
    return DumpAnalysis(*fresh.an) + Collections(*fresh.an);
}

}  // namespace

TEST(AnalysisFailure, FailedPassIsReportedOnceKeepsTheOldResultsAndTheNextPassRecovers)
{
    enum Where { WorkerThrows, WorkerOutOfMemory, StapleHandlerThrows };
    enum Recovery { ByCompleteAnalysis, ByIdleAppend };
    struct Case {
        Where where;
        Recovery recovery;
        const char* message;
    } cases[] = {
        {WorkerThrows, ByCompleteAnalysis, "Syntax analysis failed: broken rule"},
        {WorkerOutOfMemory, ByIdleAppend, "Syntax analysis failed: out of memory"},
        {StapleHandlerThrows, ByIdleAppend, "Syntax analysis failed: broken rule"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        BraceLexer l;
        l.open->SetDrawStaple(true);
        ReportRecorder reports;
        RecordingSyntClient client;
        std::atomic<bool> fail{false};
        Doc d(l.lexer, ManyBlocks(10), &client);
        if (c.where == StapleHandlerThrows)
            l.lexer->OnGetStapleRange = [&](TLexerClient*, TTextRange*, int&, int&) {
                if (fail)
                    throw Exception(QStringLiteral("broken rule"));
            };
        else
            d.an->SetFinishProbe([&](const TSyntFinishThread&, TFinishStage stage) {
                if (!fail)
                    return;
                if (c.where == WorkerOutOfMemory && stage == fsLineBreaks)
                    throw std::bad_alloc();
                if (c.where == WorkerThrows && stage == fsRangeDerivatives)
                    throw Exception(QStringLiteral("broken rule"));
            });
        AnalyzeAndFinish(d);
        ASSERT_EQ(client.finishes, 1);
        const QStringList before = Collections(*d.an);

        fail = true;
        d.Insert(0, QStringLiteral("x"));
        d.RunIdle();
        ASSERT_TRUE(WaitFinishing(*d.an));
        EXPECT_EQ(client.failures, QStringList{QString::fromLatin1(c.message)});
        EXPECT_EQ(reports.messages, QStringList{QString::fromLatin1(c.message)});
        EXPECT_EQ(client.finishes, 1);
        EXPECT_TRUE(d.an->FinishFailed());
        // The last pass's collections answer through the change list.
        EXPECT_EQ(Collections(*d.an), before);
        EXPECT_EQ(d.an->Changes().Count(), 1);
        EXPECT_EQ(d.an->GetLineState(3), 0);  // the second block's fold, moved on by "x"

        // Another failure reaches the client but is not reported again.
        d.Insert(0, QStringLiteral("y"));
        d.RunIdle();
        ASSERT_TRUE(WaitFinishing(*d.an));
        EXPECT_EQ(client.failures.size(), 2);
        EXPECT_EQ(reports.messages.size(), 1);
        // Nothing is retried on its own.
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        EXPECT_FALSE(d.an->IsFinishing());
        EXPECT_EQ(client.failures.size(), 2);

        fail = false;
        if (c.recovery == ByCompleteAnalysis) {
            d.an->CompleteAnalysis();
        } else {
            d.an->IdleAppend();
            ASSERT_TRUE(d.an->IsIdlePending());
            d.an->IdleTimerTick();
        }
        ASSERT_TRUE(d.an->IsFinishing());
        ASSERT_TRUE(WaitFinishing(*d.an));
        EXPECT_EQ(client.finishes, 2);
        EXPECT_FALSE(d.an->FinishFailed());
        EXPECT_EQ(d.an->Changes().Count(), 0);
        EXPECT_EQ(DumpAnalysis(*d.an) + Collections(*d.an), FreshState(l.lexer, d.text.Text()));

        // Once a pass succeeded, the next failure is reported again.
        fail = true;
        d.Insert(0, QStringLiteral("z"));
        d.RunIdle();
        ASSERT_TRUE(WaitFinishing(*d.an));
        EXPECT_EQ(reports.messages.size(), 2);
        l.lexer->OnGetStapleRange = nullptr;
    }
}

TEST(AnalysisFailure, FailedIdleSliceIsUndoneReportedAndResumedByTheNextIdleAppend)
{
    // Both fail once: a token rule's event in the middle of the text, and the closing of a
    // range still open at the end, after the parse had already called itself finished.
    const QString text = QStringLiteral("a { b } c; { d");
    const int failAt = int(text.indexOf(u'c'));
    for (bool atTheEnd : {false, true}) {
        SCOPED_TRACE(atTheEnd ? "range closed at the end" : "token rule event");
        BraceLexer l;
        l.open->SetEndOfTextClose(true);
        l.open->SetDrawStaple(true);
        bool armed = true;
        if (atTheEnd) {
            l.lexer->OnCloseTextRange = [&](TLexerClient*, TTextRange* range, int&, int&) {
                if (range->EndCondIndex() == -1 && std::exchange(armed, false))
                    throw Exception(QStringLiteral("broken rule"));
            };
        } else {
            l.lexer->TokenRules()->Items(1)->OnMatchToken = [&](TTokenRule*, TLexerClient*, QStringView, int pos,
                                                                int&) {
                if (pos - 1 == failAt && std::exchange(armed, false))
                    throw Exception(QStringLiteral("broken rule"));
            };
        }
        ReportRecorder reports;
        RecordingSyntClient client;
        Doc d(l.lexer, text, &client);
        for (int i = 0; i < 1000 && client.failures.isEmpty() && !d.an->IsFinished(); ++i)
            d.an->IdleTimerTick();
        const QString message = QStringLiteral("Syntax analysis failed: broken rule");
        EXPECT_EQ(client.failures, QStringList{message});
        EXPECT_EQ(reports.messages, QStringList{message});
        EXPECT_FALSE(d.an->IsFinished());
        EXPECT_FALSE(d.an->IsFinishing());
        EXPECT_FALSE(d.an->IsIdleRunning());
        // Nothing is retried on its own.
        EXPECT_FALSE(d.an->IsIdlePending());
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        EXPECT_EQ(client.failures.size(), 1);
        EXPECT_EQ(client.finishes, 0);

        d.an->IdleAppend();
        d.RunIdle();
        ASSERT_TRUE(WaitFinishing(*d.an));
        EXPECT_EQ(client.finishes, 1);
        EXPECT_EQ(DumpAnalysis(*d.an) + Collections(*d.an), FreshState(l.lexer, text));
        l.lexer->OnCloseTextRange = nullptr;
        l.lexer->TokenRules()->Items(1)->OnMatchToken = nullptr;
    }
}
