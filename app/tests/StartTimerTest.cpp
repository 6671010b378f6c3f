// The start timer's schedule over an injected counter, and the start window's hooks.

#include "app/StartSplash.h"
#include "app/tests/StartRig.h"
#include "editor/ecSyntMemo.h"
#include "platform/Action.h"
#include "storage/database/LumConfig.h"
#include "workspace/WorkspaceHost.h"

#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QTimer>

namespace {

// Drives the start timer by calling its handler directly, so the schedule follows the counter
// TimerStartTick and not the clock. SetUp puts recorders in place of the outside effects: the
// window openers append to `opened`, and the notices hook counts its calls and answers with
// `noticesGoOn`. Tests run up to a tick with tickTo or set the counter one below the tick they
// want, because a call advances it before the steps are chosen. The real timer is kept stopped or
// at a very long interval, so that it adds no ticks of its own.
struct StartTimer : StartRig {
    QStringList opened;
    int notices = 0;
    bool noticesGoOn = true;

    void SetUp() override
    {
        StartRig::SetUp();
        // The openers stand in for the real windows and only note their names, in the order in
        // which they are asked for.
        for (const char* name : {"TfStartForum", "TfCzyWieszZe"})
            window->WorkspaceServices().RegisterWindowOpener(QString::fromLatin1(name),
                                                             [this, name](QWidget*) { opened << QString::fromLatin1(name); });
        QDir().mkpath(Folders().languageFolder);
        write(tipsFile(), "porada\n");
        window->acCzyWieszZe->SetVisible(true);
        window->SetNoticesHook([this] {
            ++notices;
            return noticesGoOn;
        });
    }
    void TearDown() override
    {
        // Empty hooks take the registration away. The fake splash is a local of the test body, so
        // hooks that point to it must not stay behind.
        RegisterStartSplash({});
        StartRig::TearDown();
    }
    void tickTo(int last)
    {
        // Runs only the ticks still missing: after tickTo(19), tickTo(20) makes one call, and a
        // target already reached makes none.
        while (window->TimerStartTick < last) {
            window->TimerStartTimer();
            // The restore step starts the timer; here the test drives every tick.
            window->TimerStart->stop();
        }
    }
    void setting(const char* name, bool on)
    {
        window->Config()->SetValueBool(QStringLiteral("Program"), QString::fromLatin1(name), on);
    }
};

// Stands in for the start window through three hooks that read its tag, set it and free it. In
// these tests 0 is the untouched state, 1 is the window asking to fade and 2 is what the timer
// sets to start the fading. The hooks hold this object, so it has to live as long as they may be
// called.
struct FakeSplash {
    int tag = 0;
    int freed = 0;
    void install()
    {
        RegisterStartSplash({[this] { return tag; }, [this](int t) { tag = t; },
                             [this] {
                                 ++freed;
                                 // Freeing also removes the registration, so a second
                                 // FreeStartSplash finds nothing and `freed` stays at 1.
                                 RegisterStartSplash({});
                             }});
    }
};

}  // namespace

TEST_F(StartTimer, ThirdTickOpensTheStartWindowAndTipsOnceThenOnlyThePeriodicSteps)
{
    tickTo(2);
    EXPECT_TRUE(opened.isEmpty());
    tickTo(3);
    EXPECT_EQ(opened, (QStringList{"TfStartForum", "TfCzyWieszZe"}));
    tickTo(19);
    EXPECT_EQ(opened.size(), 2);
    EXPECT_EQ(notices, 0);
    tickTo(20);
    EXPECT_EQ(notices, 1);
    // Notices are due at every twentieth tick: 20 and 40 make two by tick 59, and tick 60 brings
    // the third.
    tickTo(59);
    EXPECT_EQ(notices, 2);
    tickTo(60);
    EXPECT_EQ(notices, 3);
    EXPECT_EQ(opened.size(), 2);
}

TEST_F(StartTimer, OnceTheStartIsOverOnlyTheTicksThatDoSomethingWakeTheProgram)
{
    FakeSplash splash;
    splash.install();
    // Unlike TimerStartTimer, this entry also chooses the interval and may advance the counter by
    // several ticks in one call. The loops below therefore compare with "less than" and do not
    // count calls.
    const auto timeout = [this] {
        window->TimerStartTimeout();
        window->TimerStart->stop();
    };
    while (window->TimerStartTick < 30)
        timeout();
    EXPECT_EQ(window->TimerStart->interval(), 200) << "the splash still fades";
    RegisterStartSplash({});
    while (window->TimerStartTick < 40)
        timeout();
    // With the splash gone, one wake-up covers ten ticks: 10 times 200 ms is 2000 ms. The counter
    // keeps its pace in real time while the program wakes a tenth as often.
    EXPECT_EQ(window->TimerStart->interval(), 2000);
    EXPECT_EQ(notices, 2) << "ticks 20 and 40";

    TfOkno* okno = openAged(QStringLiteral("a.txt"), "alpha\n");
    ASSERT_NE(okno, nullptr);
    write(okno->fFileName, "changed by another program\n");
    // Goes from 40 to 50, a multiple of ten but not of twenty: the outside check runs and the
    // notices do not. The next call reaches 60, where notices are due again.
    timeout();
    EXPECT_EQ(window->TimerStartTick, 50);
    EXPECT_EQ(asked.size(), 1u) << "the outside check still runs every two seconds";
    EXPECT_EQ(notices, 2);
    timeout();
    EXPECT_EQ(window->TimerStartTick, 60);
    EXPECT_EQ(notices, 3);
    EXPECT_EQ(window->TimerStart->interval(), 2000);
}

TEST_F(StartTimer, TheThirdTickFollowsTheSettingsAndTheTipsFile)
{
    struct Case {
        bool startForm, tips, tipsVisible;
        QStringList expected;
    };
    // The start window follows its setting alone, while the tips need both their setting and a
    // visible action. The third row has the tips switched on but the action hidden, so only
    // TfStartForum opens.
    const Case cases[] = {
        {false, true, true, {"TfCzyWieszZe"}},
        {true, false, true, {"TfStartForum"}},
        {true, true, false, {"TfStartForum"}},
        {false, false, true, {}},
    };
    for (const Case& c : cases) {
        setting("StartForm", c.startForm);
        setting("Tips", c.tips);
        window->acCzyWieszZe->SetVisible(c.tipsVisible);
        opened.clear();
        // Putting the counter back to 2 makes each row run the third tick again.
        window->TimerStartTick = 2;
        window->TimerStartTimer();
        EXPECT_EQ(opened, c.expected) << c.startForm << c.tips << c.tipsVisible;
    }
}

TEST_F(StartTimer, OutsideChangesAreCheckedEveryTenTicks)
{
    TfOkno* okno = openAged(QStringLiteral("a.txt"), "alpha\n");
    ASSERT_NE(okno, nullptr);
    write(okno->fFileName, "changed by another program\n");
    // The first call makes it 9, where nothing is due, and the second makes it 10, where the
    // changed file is asked about.
    window->TimerStartTick = 8;
    window->TimerStartTimer();
    EXPECT_TRUE(asked.empty()) << "tick 9";
    window->TimerStartTimer();
    ASSERT_EQ(asked.size(), 1u) << "tick 10";
    EXPECT_EQ(asked[0].heading, QStringLiteral("Zmodyfikowane pliki"));
}

TEST_F(StartTimer, PendingNoticesEndTheTickBeforeTheOtherSteps)
{
    TfOkno* okno = openAged(QStringLiteral("a.txt"), "alpha\n");
    ASSERT_NE(okno, nullptr);
    write(okno->fFileName, "changed\n");
    FakeSplash splash;
    splash.install();
    noticesGoOn = false;
    // The call runs tick 20, where the notices, the outside check and the fading are all due. A
    // false answer from the hook must hold back the other two.
    window->TimerStartTick = 19;
    window->TimerStartTimer();
    EXPECT_EQ(notices, 1);
    EXPECT_TRUE(asked.empty()) << "the outside check waits";
    EXPECT_EQ(splash.tag, 0) << "so does the start window";
    noticesGoOn = true;
    // The same tick is run again with the hook answering true, so that answer is the only
    // difference between the two runs.
    window->TimerStartTick = 19;
    window->TimerStartTimer();
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_EQ(splash.tag, 2);
}

TEST_F(StartTimer, EachStepStopsTheTimerWhileItRunsAndAStoppedTimerStaysStopped)
{
    TfOkno* okno = openAged(QStringLiteral("a.txt"), "alpha\n");
    ASSERT_NE(okno, nullptr);
    write(okno->fFileName, "changed\n");
    // A long interval: the test drives the ticks, the timer only shows whether it runs.
    window->TimerStart->setInterval(3600 * 1000);
    window->TimerStart->start();
    bool activeWhileAsked = true;
    // The runner is called in the middle of the outside check, which makes it the place to see
    // whether the timer is running during that step.
    TfGlowny::SetDialogRunner([&](QDialog&) {
        activeWhileAsked = window->TimerStart->isActive();
        return int(mrNo);
    });
    window->TimerStartTick = 9;
    window->TimerStartTimer();
    EXPECT_FALSE(activeWhileAsked);
    EXPECT_TRUE(window->TimerStart->isActive());

    bool activeInNotices = true;
    window->SetNoticesHook([&] {
        activeInNotices = window->TimerStart->isActive();
        // The exception must not leave TimerStartTimer, or the test would fail at the call. The
        // return after it is never reached, but it gives the lambda the result type bool; without
        // it the type would be void.
        throw std::runtime_error("broken answer file");
        return true;
    });
    // Leads to tick 40, where the notices hook is called.
    window->TimerStartTick = 39;
    window->TimerStartTimer();
    EXPECT_FALSE(activeInNotices);
    EXPECT_TRUE(window->TimerStart->isActive()) << "started again after a failure";

    // The window's close stops the timer: no step brings it back.
    window->TimerStart->stop();
    write(okno->fFileName, "changed again\n");
    // Tick 50 does run the outside check on the file just written. A step starts the timer again
    // only if it found it running, so here it stays stopped.
    window->TimerStartTick = 49;
    window->TimerStartTimer();
    EXPECT_FALSE(window->TimerStart->isActive());
}

TEST_F(StartTimer, TheStartWindowFadesWhenItAsksOrAfterTheTenthTick)
{
    FakeSplash splash;
    window->TimerStartTick = 20;
    window->TimerStartTimer();  // none registered: nothing to do

    splash.install();
    // Tick 4 is too early for fading by itself, so the tag stays 0. With the tag at 1 the next
    // call, tick 5, answers the request at once.
    window->TimerStartTick = 3;
    window->TimerStartTimer();
    EXPECT_EQ(splash.tag, 0);
    splash.tag = 1;
    window->TimerStartTimer();
    EXPECT_EQ(splash.tag, 2);
    splash.tag = 0;
    // Tick 11 is past the tenth, so the splash is told to fade although its tag is 0 and it has
    // not asked.
    window->TimerStartTick = 10;
    window->TimerStartTimer();
    EXPECT_EQ(splash.tag, 2);

    FreeStartSplash();
    FreeStartSplash();
    EXPECT_EQ(splash.freed, 1);
    EXPECT_FALSE(StartSplashExists());
}

namespace {

// The start window and the tips against what else is on the screen at the third tick.
struct StartAfterErrors : StartTimer {};

}  // namespace

TEST_F(StartAfterErrors, TheStartWindowsWaitUntilTheErrorOnTheScreenIsAnswered)
{
    tickTo(2);
    // An error about a file handed over at start, still open.
    QDialog error(window.get());
    // Shown with show() and not exec(), so the test can go on ticking while the modal window is
    // up.
    error.setWindowModality(Qt::ApplicationModal);
    error.show();
    tickTo(3);
    EXPECT_TRUE(opened.isEmpty());
    tickTo(6);
    EXPECT_TRUE(opened.isEmpty());
    // The start windows are put off, not dropped: the request stays due through ticks 3 to 6, and
    // the first tick after the error closes opens both.
    EXPECT_TRUE(window->StartWindowsDue());
    error.close();
    tickTo(7);
    EXPECT_EQ(opened, (QStringList{"TfStartForum", "TfCzyWieszZe"}));
    tickTo(20);
    EXPECT_EQ(opened.size(), 2);
}

TEST_F(StartAfterErrors, ADocumentBeingTypedInKeepsTheKeysAndTheStartWindowsStayAway)
{
    TfOkno* okno = openAged(QStringLiteral("a.css"), "body { }\n");
    ASSERT_NE(okno, nullptr);
    tickTo(2);
    // Keys that type nothing (moving the caret) are no typing.
    QTest::keyClick(okno->Edytor, Qt::Key_End);
    tickTo(3);
    EXPECT_EQ(opened, (QStringList{"TfStartForum", "TfCzyWieszZe"}));

    // The next start: the user types before the third tick.
    opened.clear();
    window.reset();
    deleteLater();
    // A new window starts its counter afresh and knows none of the openers, so what SetUp
    // registered for the first window is repeated here. `opened` belongs to the fixture and was
    // cleared by hand.
    window = std::make_unique<TfGlowny>();
    window->SetExitMode(TfGlowny::ExitForInstaller);
    window->SetLockKeyReader([] { return std::nullopt; });
    for (const char* name : {"TfStartForum", "TfCzyWieszZe"})
        window->WorkspaceServices().RegisterWindowOpener(QString::fromLatin1(name),
                                                         [this, name](QWidget*) { opened << QString::fromLatin1(name); });
    window->acCzyWieszZe->SetVisible(true);
    okno = openAged(QStringLiteral("b.css"), "p { }\n");
    ASSERT_NE(okno, nullptr);
    tickTo(2);
    // One typed letter changes the document, and that decides the third tick. Unlike the open
    // error above, typing cancels the start windows for good.
    QTest::keyClicks(okno->Edytor, QStringLiteral("a"));
    tickTo(3);
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(okno->Modified());
    tickTo(30);
    EXPECT_TRUE(opened.isEmpty()) << "they wait for no later tick either";
}

TEST_F(StartAfterErrors, AFreshProfileOpensTheMainWindowOnMostOfTheScreen)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // For a maximized window, geometry() would give the maximized size, so the normal geometry is
    // asked first and geometry() serves only when that is not valid.
    const QRect normal = window->normalGeometry().isValid() ? window->normalGeometry() : window->geometry();
    // Multiplying before dividing keeps the integer result exact enough: a screen 1920 wide
    // requires at least 1536.
    EXPECT_GE(normal.width(), screen.width() * 8 / 10) << normal.width() << " of " << screen.width();
    EXPECT_GE(normal.height(), screen.height() * 8 / 10) << normal.height() << " of " << screen.height();
    EXPECT_TRUE(screen.contains(normal));
}
