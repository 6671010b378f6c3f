/*
 * Checks how a text source passes notices on to its listed clients, and how it starts, keeps and
 * drops the analysis that belongs to a lexer. Text notices run from the client added last to the
 * one added first, while format, finished and failure notices run in the order of adding. The
 * clients of a test append to one log, so a single list comparison checks both content and order.
 * Where setup may leave entries of its own, the log is cleared before the step under test.
 */
#include "AnalysisTestSupport.h"

#include "platform/Exception.h"
#include "platform/ExceptionReport.h"

#include <QObject>

namespace {

// An editor-like client: records what it is told, in one log shared by all clients.
class Client : public QObject, public IecTextClient, public IecSyntClient {
public:
    // The log is held by reference, so it must be declared before the client and outlive it.
    Client(QString name, QStringList& log) : FName(std::move(name)), FLog(log) {}
    void TextChanged(TSyntMemoStrings*, int Pos, int Count, int) override
    {
        // Logged before onText runs, so a client that takes itself out during the notice still
        // shows its own entry. The last argument is not recorded.
        FLog << QStringLiteral("%1 text %2 %3").arg(FName).arg(Pos).arg(Count);
        if (onText)
            onText();
    }
    void FormatChanged() override { FLog << FName + QStringLiteral(" format"); }
    void Finished() override { FLog << FName + QStringLiteral(" finished"); }
    void AnalysisFailed(const QString& Message) override { FLog << FName + QStringLiteral(" failed: ") + Message; }
    // Runs inside the text notice, which lets a test change the client list while the source is
    // still going through it. May be empty.
    std::function<void()> onText;

private:
    QString FName;
    QStringList& FLog;
};

}  // namespace

TEST(TextSource, TextChangesReachTheAnalysisFirstThenClientsLastToFirst)
{
    FixtureLexers l;
    QStringList log;
    TSyntTextSource source;
    Client a(QStringLiteral("a"), log), b(QStringLiteral("b"), log);
    source.AddClient(&a);
    source.AddClient(&b);
    source.AddClient(&a);  // listed once
    EXPECT_EQ(source.ClientCount(), 2);
    source.Lines()->SetTextStr(QStringLiteral("x y z"));
    // Position -1 with count 0 stands for a whole new text, not an edit at some offset.
    EXPECT_EQ(log, (QStringList{"b text -1 0", "a text -1 0"}));
    source.SetSyntaxAnalyzer(l.Get("Blocks"));
    source.SyntObj()->Analyze();
    log.clear();
    source.Lines()->InsertTxt(QStringLiteral("w"), 2);
    // The insert at 2 leaves what was analysed in front of it: the token "x".
    EXPECT_EQ(source.SyntObj()->TagCount(), 1);  // the analysis was told before the clients
    EXPECT_EQ(log, (QStringList{"b text 2 1", "a text 2 1"}));
    EXPECT_EQ(source.StrPosToCaretPos(3), (TCaretPos{3, 0}));
    EXPECT_EQ(source.CaretPosToStrPos(TCaretPos{2, 0}), 2);
    // "x y z" has become "x wy z", six characters.
    EXPECT_EQ(source.LineLength(0), 6);
}

TEST(TextSource, ClientLeavingDuringANoticeSkipsNoOther)
{
    QStringList log;
    TSyntTextSource source;
    Client a(QStringLiteral("a"), log), b(QStringLiteral("b"), log), c(QStringLiteral("c"), log);
    for (Client* x : {&a, &b, &c})
        source.AddClient(x);
    b.onText = [&] { source.RemoveClient(&b); };
    source.Lines()->SetTextStr(QStringLiteral("t"));
    // The order of notice is c, b, a; b leaves in the middle and a must still get its turn.
    EXPECT_EQ(log, (QStringList{"c text -1 0", "b text -1 0", "a text -1 0"}));
    log.clear();
    // One client taking another one out: the other is not told any more.
    c.onText = [&] { source.RemoveClient(&a); };
    source.Lines()->SetTextStr(QStringLiteral("u"));
    EXPECT_EQ(log, QStringList{"c text -1 0"});
    // b left in the first round and a in the second, so c remains.
    EXPECT_EQ(source.ClientCount(), 1);
}

TEST(TextSource, DestroyedClientLeavesTheList)
{
    QStringList log;
    TSyntTextSource source;
    auto a = std::make_unique<Client>(QStringLiteral("a"), log);
    Client b(QStringLiteral("b"), log);
    source.AddClient(a.get());
    source.AddClient(&b);
    // No RemoveClient call here: destroying the client is enough to take it off the list.
    a.reset();
    EXPECT_EQ(source.ClientCount(), 1);
    source.Lines()->SetTextStr(QStringLiteral("t"));
    EXPECT_EQ(log, QStringList{"b text -1 0"});
}

TEST(TextSource, SameLexerTwiceDoesNotRestart)
{
    FixtureLexers l;
    QStringList log;
    TSyntTextSource source;
    Client a(QStringLiteral("a"), log);
    source.AddClient(&a);
    source.SetSyntaxAnalyzer(l.Get("Blocks"));
    TClientSyntAnalyzer* analysis = source.SyntObj();
    ASSERT_NE(analysis, nullptr);
    // The source is itself the client of its analysis, which is how analysis notices reach the
    // source's own clients.
    EXPECT_EQ(analysis->Client(), &source);
    EXPECT_EQ(source.SyntaxAnalyzer(), l.Get("Blocks"));
    log.clear();
    source.SetSyntaxAnalyzer(l.Get("Blocks"));
    EXPECT_EQ(source.SyntObj(), analysis);
    // A new analysis could happen to get the old one's address, so the silent log is a second sign
    // that nothing restarted.
    EXPECT_TRUE(log.isEmpty());
}

TEST(TextSource, NoLexerTellsTextThenFinished)
{
    FixtureLexers l;
    QStringList log;
    TSyntTextSource source;
    Client a(QStringLiteral("a"), log), b(QStringLiteral("b"), log);
    source.AddClient(&a);
    source.AddClient(&b);
    source.SetSyntaxAnalyzer(l.Get("Blocks"));
    log.clear();
    source.SetSyntaxAnalyzer(nullptr);
    EXPECT_EQ(source.SyntObj(), nullptr);
    // The two kinds of notice run in opposite directions: text from b to a, finished from a to b.
    EXPECT_EQ(log, (QStringList{"b text -1 0", "a text -1 0", "a finished", "b finished"}));
}

TEST(TextSource, FreedLexerLeavesNoAnalysisAndRefreshesTheClients)
{
    QStringList log;
    TSyntTextSource source;
    Client a(QStringLiteral("a"), log);
    source.AddClient(&a);
    auto lexer = std::make_unique<TSyntAnalyzer>();
    source.SetSyntaxAnalyzer(lexer.get());
    EXPECT_EQ(lexer->ClientCount(), 1);
    log.clear();
    // The lexer goes while the source still uses it. Unlike setting a null lexer, this gives a
    // text notice of 0 0 and no finished notice.
    lexer.reset();
    EXPECT_EQ(source.SyntObj(), nullptr);
    EXPECT_EQ(source.SyntaxAnalyzer(), nullptr);
    EXPECT_EQ(log, QStringList{"a text 0 0"});
}

TEST(TextSource, AnalysisNoticesReachEveryClientInOrder)
{
    FixtureLexers l;
    QStringList log;
    TSyntTextSource source;
    Client a(QStringLiteral("a"), log), b(QStringLiteral("b"), log);
    QObject plain;  // listed, but takes no notices
    source.AddClient(&a);
    source.AddClient(&plain);
    source.AddClient(&b);
    source.Lines()->SetTextStr(QStringLiteral("begin x end x"));
    source.SetSyntaxAnalyzer(l.Get("Blocks"));
    source.SyntObj()->Analyze();
    log.clear();
    ASSERT_TRUE(WaitFinishing(*source.SyntObj()));
    EXPECT_EQ(log, (QStringList{"a finished", "b finished"}));
    log.clear();
    l.Get("Blocks")->UpdateClients();
    EXPECT_EQ(log, (QStringList{"a format", "b format"}));

    // A failed pass: reported once (to the handler here), told to every client.
    log.clear();
    TTokenRule* ident = l.Get("Blocks")->TokenRules()->Items(5);
    ident->OnMatchToken = [](TTokenRule*, TLexerClient*, QStringView, int, int&) {
        throw Exception(QStringLiteral("rule event failed"));
    };
    QStringList reports;
    // The handler writes to the local list of reports, so the previous one must be back before
    // this test returns. An ASSERT placed in between could return early and skip that.
    const ExceptionReportHandler previous = SetExceptionReportHandler([&](const QString& m) { reports << m; });
    source.Lines()->SetTextStr(QStringLiteral("begin y end y"));
    // The new text has already logged two entries, so a size of 4 means both clients heard of the
    // failure. The limit of 100 ticks ends the loop if that never happens.
    for (int i = 0; i < 100 && log.size() < 4; ++i)
        source.SyntObj()->IdleTimerTick();
    SetExceptionReportHandler(previous);
    ident->OnMatchToken = nullptr;
    const QString failure = QStringLiteral("Syntax analysis failed: rule event failed");
    EXPECT_EQ(reports, QStringList{failure});
    // Skips the two text entries made by SetTextStr.
    EXPECT_EQ(log.mid(2), (QStringList{"a failed: " + failure, "b failed: " + failure}));
    source.SetReadOnly(true);
    EXPECT_TRUE(source.ReadOnly());
}

TEST(TextSource, ClientRefTurnsNullWhenTheClientGoes)
{
    QStringList log;
    auto a = std::make_unique<Client>(QStringLiteral("a"), log);
    TClientRef<IecSyntClient> ref(a.get());
    EXPECT_EQ(ref.Get(), a.get());
    a.reset();
    EXPECT_EQ(ref.Get(), nullptr);
    // An analysis whose client is gone tells nobody.
    TSyntAnalyzer lexer;
    TSyntMemoStrings text;
    auto client = std::make_unique<RecordingSyntClient>();
    TClientSyntAnalyzer analysis(&lexer, [&] { return &text; }, client.get());
    client.reset();
    EXPECT_EQ(analysis.Client(), nullptr);
    // No check follows: the call just has to return without using the destroyed client.
    analysis.FormatChanged();
}
