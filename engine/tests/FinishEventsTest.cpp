#include "FinishTestSupport.h"

#include <QStringList>
#include <mutex>
#include <thread>

// The lexer's staple and fold events during a finishing pass: which thread calls them,
// which handler a pass uses when they are reassigned while it runs, and what a handler
// that changes the document does to the installation.

namespace {

// Two recognisable handler pairs. A drops every other staple and folds only the opening
// line; B drops the staples of blocks starting on a line divisible by 4 and keeps the
// folds but starts them one token later.
enum HandlerSet { None, A, B };

struct HandlerLog {
    std::mutex lock;
    QStringList calls;  // "A staple", "B fold", ...
    bool offThread = false;
    std::thread::id ui = std::this_thread::get_id();

    void Add(const char* what)
    {
        std::lock_guard guard(lock);
        calls << QString::fromLatin1(what);
        offThread = offThread || std::this_thread::get_id() != ui;
    }
};

void Assign(BraceLexer& l, HandlerSet set, HandlerLog& log)
{
    switch (set) {
    case None:
        l.lexer->OnGetStapleRange = nullptr;
        l.lexer->OnGetCollapseRange = nullptr;
        break;
    case A:
        l.lexer->OnGetStapleRange = [&log](TLexerClient*, TTextRange* r, int&, int& e) {
            log.Add("A staple");
            if (r->Index() % 2 == 1)
                e = -1;
        };
        l.lexer->OnGetCollapseRange = [&log](TLexerClient*, TTextRange*, int& s, int& e) {
            log.Add("A fold");
            e = s;
        };
        break;
    case B:
        l.lexer->OnGetStapleRange = [&log](TLexerClient*, TTextRange* r, int&, int& e) {
            log.Add("B staple");
            if (r->Index() % 4 == 0)
                e = -1;
        };
        l.lexer->OnGetCollapseRange = [&log](TLexerClient*, TTextRange*, int& s, int&) {
            log.Add("B fold");
            ++s;
        };
        break;
    }
}

const char* Name(HandlerSet set) { return set == None ? "none" : set == A ? "A" : "B"; }

}  // namespace

TEST(FinishEvents, HandlersRunOnTheInterfaceThreadAndThePassUsesThoseInForceAtItsInstallation)
{
    const QString text = ManyBlocks(200);
    struct Case {
        HandlerSet atStart, atInstall;
    } cases[] = {{None, B}, {A, None}, {A, B}};
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 -> %2").arg(Name(c.atStart), Name(c.atInstall)).toStdString());
        BraceLexer l;
        l.open->SetDrawStaple(true);
        HandlerLog log;
        // What a pass gives with the final handlers assigned from the start.
        Assign(l, c.atInstall, log);
        Doc expected(l.lexer, text);
        AnalyzeAndFinish(expected);
        log.calls.clear();

        Assign(l, c.atStart, log);
        RecordingSyntClient client;
        PassGate gate;
        Doc d(l.lexer, text, &client);
        gate.Attach(*d.an);
        gate.armed = true;
        d.an->Analyze();
        ASSERT_TRUE(gate.WaitEntered());
        // Reassigned while the worker goes through the ranges.
        gate.release = true;
        Assign(l, c.atInstall, log);
        ASSERT_TRUE(WaitFinishing(*d.an));
        EXPECT_FALSE(gate.hung);
        EXPECT_EQ(client.finishes, 1);

        EXPECT_FALSE(log.offThread);
        const int asked = c.atInstall == None ? 0 : 2 * 200;
        EXPECT_EQ(log.calls.size(), asked);
        EXPECT_EQ(log.calls.filter(QStringLiteral("A ")).size(), 0);
        EXPECT_EQ(DumpCollection(d.an->Staples()), DumpCollection(expected.an->Staples()));
        EXPECT_EQ(DumpCollection(d.an->Collapsables()), DumpCollection(expected.an->Collapsables()));
        EXPECT_EQ(DumpCollection(d.an->RangeStyles()), DumpCollection(expected.an->RangeStyles()));
        Assign(l, None, log);
    }
}

TEST(FinishEvents, HandlerThatEditsOrDropsTheAnalysisStopsTheInstallation)
{
    for (bool drop : {false, true}) {
        SCOPED_TRACE(drop ? "drop" : "edit");
        BraceLexer l;
        l.open->SetDrawStaple(true);
        RecordingSyntClient client;
        auto d = std::make_unique<Doc>(l.lexer, ManyBlocks(5), &client);
        bool asked = false;
        l.lexer->OnGetStapleRange = [&](TLexerClient*, TTextRange*, int&, int&) {
            if (std::exchange(asked, true))
                return;
            if (drop)
                d->an.reset();
            else
                d->Insert(0, QStringLiteral("{ "));
        };
        // No idle pass may follow the edit on its own while the test looks.
        d->an->SetDisableIdleAppend(true);
        d->an->Analyze();
        ASSERT_TRUE(WaitFor([&] {
            QCoreApplication::processEvents();
            return asked;
        }));
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        EXPECT_EQ(client.finishes, 0);
        if (drop)
            continue;
        // The edit's own pass follows, with the handler asked again.
        EXPECT_FALSE(d->an->IsFinishing());
        d->an->SetDisableIdleAppend(false);
        d->RunIdle();
        ASSERT_TRUE(WaitFinishing(*d->an));
        EXPECT_EQ(client.finishes, 1);
        EXPECT_EQ(d->an->Staples()->LevelCount(), 1);
        EXPECT_EQ(d->an->Staples()->Levels(0)->Count(), 5);
        l.lexer->OnGetStapleRange = nullptr;
    }
}
