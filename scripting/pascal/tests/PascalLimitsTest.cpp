// What bounds a run: the step budget, the time limit, the recursion limit (frames and the
// native stack), the caps on text and array size, and the allowance finally blocks get once
// a run is stopped. No script handler catches any of them.

#include "scripting/pascal/tests/PascalTestSupport.h"

#include <QThread>
#include <gtest/gtest.h>

namespace {

using Reason = PascalRunError::Reason;

struct LimitCase {
    const char* body;  // statements of the main block; variables i, s, a are declared
    Reason reason;
};

void ExpectStops(const std::vector<LimitCase>& cases, const PascalLimits& limits, std::function<qint64()> clock = {})
{
    for (const LimitCase& c : cases) {
        ScriptHost host;
        host.Interp.SetLimits(limits);
        if (clock)
            host.Interp.SetClock(clock);
        const auto error = host.Run(
            QStringLiteral("var i: Integer; s: string; a: array of Integer; v: Variant;\nbegin\n%1\nend.").arg(QLatin1String(c.body)));
        ASSERT_TRUE(error) << c.body;
        EXPECT_EQ(error->Why(), c.reason) << c.body << " " << error->Message().toStdString();
        EXPECT_TRUE(error->ClassName().isEmpty()) << c.body;
        EXPECT_TRUE(host.Output.isEmpty()) << c.body << " " << host.Output.toStdString();
    }
}

TEST(PascalLimits, EndlessLoopsStopOnTheStepBudgetAndTheDeadline)
{
    PascalLimits steps;
    steps.MaxSteps = 20000;
    ExpectStops({
                    {"while True do ;", Reason::StepLimit},
                    {"repeat until False;", Reason::StepLimit},
                    {"for i := 0 to MaxInt do ;", Reason::StepLimit},
                    {"while True do try i := i + 1 except WriteLn('caught') end;", Reason::StepLimit},
                    {"while True do try i := i + 1 except on E: Exception do WriteLn('caught') end;", Reason::StepLimit},
                },
                steps);
    PascalLimits deadline;
    deadline.TimeLimitMs = 50;
    qint64 now = 0;
    ExpectStops({{"while True do i := i + 1;", Reason::Deadline}}, deadline, [&now] { return now += 1; });
}

TEST(PascalLimits, DeepRecursionStopsInsteadOfCrashing)
{
    const QString recursion = QStringLiteral(
        "var depth: Integer;\nfunction Down(n: Integer): Integer;\nbegin\n  depth := n;\n  Result := Down(n + 1) + 1;\nend;\n"
        "begin\n  try\n    Down(0);\n  except\n    WriteLn('caught');\n  end;\nend.");
    // The frame limit.
    ScriptHost host;
    PascalLimits frames;
    frames.MaxCallDepth = 1000;
    host.Interp.SetLimits(frames);
    auto error = host.Run(recursion);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->Why(), Reason::CallDepth);
    EXPECT_EQ(error->Line(), 5);
    EXPECT_TRUE(host.Output.isEmpty());

    // 10^6 frames allowed: the native stack guard stops it, on this thread and on a thread
    // with a small stack.
    PascalLimits deep;
    deep.MaxCallDepth = 1000000;
    host.Interp.SetLimits(deep);
    error = host.Run(recursion + u' ');
    ASSERT_TRUE(error);
    EXPECT_EQ(error->Why(), Reason::CallDepth);

    std::optional<PascalRunError> onSmallStack;
    QThread* thread = QThread::create([&] {
        ScriptHost small;
        small.Interp.SetLimits(deep);
        onSmallStack = small.Run(recursion);
    });
    thread->setStackSize(512 * 1024);
    thread->start();
    ASSERT_TRUE(thread->wait(QDeadlineTimer(60000)));
    delete thread;
    ASSERT_TRUE(onSmallStack);
    EXPECT_EQ(onSmallStack->Why(), Reason::CallDepth);
}

TEST(PascalLimits, TextsAndArraysStopGrowingAtTheirCaps)
{
    PascalLimits caps;
    caps.MaxStringLength = 1 << 20;
    caps.MaxArrayLength = 1 << 16;
    ExpectStops({
                    {"s := 'x'; while True do s := s + s;", Reason::SizeLimit},
                    {"s := 'x'; while True do s := s + s + 'y';", Reason::SizeLimit},
                    {"s := 'x'; while True do Insert(s, s, 1);", Reason::SizeLimit},
                    {"s := 'x'; while True do try s := Concat(s, s) except WriteLn('caught') end;", Reason::SizeLimit},
                    {"v := 'x'; while True do v := v + v;", Reason::SizeLimit},
                    {"SetLength(s, 100000000);", Reason::SizeLimit},
                    {"SetLength(a, 100000000);", Reason::SizeLimit},
                    {"s := StringOfChar('a', 1000000000000);", Reason::SizeLimit},
                    {"v := [1..100000000];", Reason::SizeLimit},
                },
                caps);
}

TEST(PascalLimits, FinallyBlocksRunOnASmallAllowanceOnceARunIsStopped)
{
    PascalLimits limits;
    limits.MaxSteps = 5000;
    limits.FinallyAllowance = 1000;
    ScriptHost host;
    host.Interp.SetLimits(limits);
    auto error = host.Run(QStringLiteral(
        "var i: Integer;\nbegin\n  try\n    try\n      while True do ;\n    finally\n      WriteLn('inner');\n    end;\n"
        "  finally\n    WriteLn('outer');\n    raise Exception.Create('ignored');\n  end;\nend."));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->Why(), Reason::StepLimit);
    EXPECT_EQ(host.Output, u"inner\nouter\n");

    // A finally block that would never end is cut at the allowance; the reason stays.
    host.Output.clear();
    error = host.Run(QStringLiteral(
        "var i: Integer;\nbegin\n  try\n    try\n      while True do ;\n    finally\n      while True do i := i + 1;\n    end;\n"
        "  finally\n    WriteLn('outer');\n  end;\nend."));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->Why(), Reason::StepLimit);
    EXPECT_TRUE(host.Output.isEmpty());
}

}  // namespace
