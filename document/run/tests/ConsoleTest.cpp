/*
 * Runs a TLumConsole on real child processes and checks the exact order of what its owner hears.
 * The fixture records status changes as "True" or "False" and output lines as their own text in
 * one list, so one comparison proves both order and content. Run returns while the script is still
 * active; Ended turns the event loop until the console is idle, after which the events and
 * LastResult can be compared.
 */
#include "document/run/LumConsole.h"
#include "document/run/tests/RunTestSupport.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

class Console : public ::testing::Test {
protected:
    Console()
    {
        RunEnvironment environment;
        environment.openDocument = [](const QString&) { return true; };
        console->SetEnvironment(environment);
        console->SetCoding(LineCutter::Coding::Utf8);
        console->SetTimings(5000, 50);
        console->OnChangeStatus = [this](TLumConsole* sender, bool status) {
            EXPECT_EQ(sender, console.get());
            events << (status ? QStringLiteral("True") : QStringLiteral("False"));
        };
    }
    ~Console() override
    {
        // Members are destroyed in reverse order, so without this reset the events list would be
        // gone before the console whose callbacks write to it.
        console.reset();
        FlushDeletes();
    }

    void Run(const QString& script)
    {
        console->Run({QStringLiteral("sh"), {QStringLiteral("-c"), script}, {}},
                     [this](TLumConsole*, const QString& line) { events << line; });
    }
    bool Ended()
    {
        return WaitUntil([this] { return !console->Active(); });
    }

    std::unique_ptr<TLumConsole> console = std::make_unique<TLumConsole>();
    QStringList events;
};

TEST_F(Console, StatusTrueOnceThenLinesThenFalseOnce)
{
    Run(QStringLiteral("printf 'a\\nb'"));
    EXPECT_TRUE(console->Active());
    ASSERT_TRUE(Ended());
    EXPECT_EQ(events, (QStringList{"True", "a", "b", "False"}));
    EXPECT_EQ(console->LastResult(), (RunResult{RunResult::Status::Exited, 0}));

    // The console runs again once the run before it is over.
    events.clear();
    Run(QStringLiteral("exit 4"));
    ASSERT_TRUE(Ended());
    // A run without output still delivers one empty line, because the rest after the last line
    // break counts as a line.
    EXPECT_EQ(events, (QStringList{"True", "", "False"}));
    EXPECT_EQ(console->LastResult(), (RunResult{RunResult::Status::Exited, 4}));
}

TEST_F(Console, ACommandThatCannotStartEndsWithoutLines)
{
    console->Run({QStringLiteral("no-such-program-here"), {}, {}}, [this](TLumConsole*, const QString& line) { events << line; });
    // A failed start is reported through the event loop, not inside Run.
    EXPECT_TRUE(console->Active());
    ASSERT_TRUE(Ended());
    EXPECT_EQ(events, (QStringList{"True", "False"}));
    EXPECT_FALSE(console->LastResult().has_value());
}

TEST_F(Console, AThrowingHandlerHearsNothingMoreButTheRunEnds)
{
    console->Run({QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("echo a; echo b")}, {}},
                 [this](TLumConsole*, const QString& line) {
                     events << line;
                     throw std::runtime_error("handler failed");
                 });
    ASSERT_TRUE(Ended());
    EXPECT_EQ(events, (QStringList{"True", "a", "False"}));
}

// Stopping a run, by Terminate or by destroying the console, silences it at once and ends
// the program, which would otherwise run on for a minute.
TEST_F(Console, TerminateAndDestructionEndTheChild)
{
    // Destruction comes second because no console is left to run afterwards.
    for (bool destroy : {false, true}) {
        events.clear();
        // An ignored TERM stays ignored across exec, and exec keeps the process id, so the printed
        // number belongs to a sleep that a plain TERM does not end.
        Run(QStringLiteral("trap '' TERM; echo $$; exec sleep 60"));
        ASSERT_TRUE(WaitUntil([this] { return events.size() == 2; }));
        const qint64 pid = events[1].toLongLong();
        if (destroy)
            console.reset();
        else
            console->Terminate();
        if (!destroy) {
            EXPECT_FALSE(console->Active());
        }
        EXPECT_TRUE(WaitUntil([pid] { return ProcessGone(pid); })) << destroy;
        // The wait above turned the event loop, so a late line or "False" would be counted here.
        EXPECT_EQ(events.size(), 2) << events.join(QLatin1Char('|')).toStdString();
    }
}

TEST_F(Console, ProgramThatClosesItsOutputEndsTheRunStillRunning)
{
    console->SetTimings(0, 50);
    Run(QStringLiteral("echo $$; exec >&- 2>&-; exec sleep 60"));
    ASSERT_TRUE(Ended());
    // These are "True", the process id, the empty rest after its line break, and "False".
    ASSERT_EQ(events.size(), 4);
    EXPECT_EQ(events[3], QStringLiteral("False"));
    EXPECT_EQ(console->LastResult(), (RunResult{RunResult::Status::StillRunning, 0}));
    const qint64 pid = events[1].toLongLong();
    EXPECT_TRUE(WaitUntil([pid] { return ProcessGone(pid); }));
}

TEST_F(Console, DocumentsOpenWithoutCapture)
{
    QTemporaryDir dir;
    WriteFile(dir.filePath(QStringLiteral("a.txt")), "x");
    console->Run({dir.filePath(QStringLiteral("a.txt")), {}, {}}, [this](TLumConsole*, const QString& line) { events << line; });
    ASSERT_TRUE(Ended());
    EXPECT_EQ(events, (QStringList{"True", "False"}));
    EXPECT_EQ(console->LastResult(), (RunResult{RunResult::Status::Opened, 0}));
}

}  // namespace
