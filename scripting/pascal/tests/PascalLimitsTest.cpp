// What bounds a run: the step budget, the time limit, the memory budget, the recursion limit
// (frames and the native stack), the caps on text and array size, and the allowance finally
// blocks get once a run is stopped; the bounds a run has when its host sets none; and values
// nested deeper than the native stack, freed without crashing. No script handler catches
// any of the stops.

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

// A host that sets no limits still gets a run that ends: an endless loop stops on the step
// budget, a script that grows without end on the memory budget.
TEST(PascalLimits, DefaultLimitsStopEndlessAndGrowingScripts)
{
    const PascalLimits defaults;
    EXPECT_EQ(defaults.MaxSteps, 1000000000);
    EXPECT_EQ(defaults.MaxMemoryBytes, qint64(512) << 20);

    // A budget stops an endless loop with the interpreter's own message.
    ScriptHost endless;
    PascalLimits fewSteps;
    fewSteps.MaxSteps = 300000;
    endless.Interp.SetLimits(fewSteps);
    auto error = endless.Run(QStringLiteral("begin\n  while true do;\nend."));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->Why(), Reason::StepLimit);
    EXPECT_EQ(error->Message(), QStringLiteral("Skrypt zatrzymany: przekroczono limit kroków"));

    // The memory budget against a probe the test drives: the process grows 1 MB per
    // reading, the budget is 8 MB.
    ScriptHost growing;
    PascalLimits memory;
    memory.MaxMemoryBytes = qint64(8) << 20;
    growing.Interp.SetLimits(memory);
    qint64 now = 0;
    qint64 size = qint64(100) << 20;
    growing.Interp.SetClock([&now] { return now += 1; });
    growing.Interp.SetMemoryProbe([&size] { return size += qint64(1) << 20; });
    error = growing.Run(QStringLiteral("var i: Integer;\nbegin\n  while true do i := i + 1;\nend."));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->Why(), Reason::MemoryLimit);
    EXPECT_EQ(error->Message(), QStringLiteral("Skrypt zatrzymany: przekroczono limit pamięci"));
    EXPECT_LT(size, qint64(120) << 20);

    // And against the process itself: a list of texts that only grows, to 400 MB were it
    // let run.
    ScriptHost hungry;
    PascalLimits real;
    real.MaxMemoryBytes = qint64(64) << 20;
    hungry.Interp.SetLimits(real);
    error = hungry.Run(QStringLiteral(
        "var a: array of string; s: string; i: Integer;\nbegin\n  s := StringOfChar('x', 100000);\n"
        "  SetLength(a, 2000);\n  for i := 0 to 1999 do a[i] := s + 'y';\nend."));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->Why(), Reason::MemoryLimit) << error->Message().toStdString();
}

// Values nested far deeper than the native stack reaches, freed at the end of the routine
// that holds them, when the program's text changes and with the interpreter, on a thread
// with a small stack.
TEST(PascalLimits, DeepValuesAreFreedWithoutCrashing)
{
    const char* const scripts[] = {
        // Arrays in a global.
        "var v: Variant; i: Integer;\nbegin\n  for i := 1 to 200000 do\n    v := [v];\nend.",
        // Arrays in a local, freed as the routine returns.
        "procedure Build;\nvar v: Variant; i: Integer;\nbegin\n  for i := 1 to 200000 do v := [v, i];\nend;\n"
        "begin\n  Build;\n  WriteLn('built');\nend.",
        // Records holding the previous one.
        "type TNode = record Next: Variant; Tag: Integer; end;\nvar n: TNode; v: Variant; i: Integer;\n"
        "begin\n  for i := 1 to 200000 do begin n.Next := v; n.Tag := i; v := n; end;\nend.",
    };
    for (const char* script : scripts) {
        std::optional<PascalRunError> error;
        bool finished = false;
        QThread* thread = QThread::create([&] {
            {
                ScriptHost host;
                error = host.Run(QString::fromLatin1(script));
                host.Interp.SetSource(QStringLiteral("begin end."));
                error = error ? error : host.Run(QString::fromLatin1(script));
            }
            finished = true;
        });
        thread->setStackSize(1024 * 1024);
        thread->start();
        ASSERT_TRUE(thread->wait(QDeadlineTimer(60000)));
        delete thread;
        EXPECT_TRUE(finished) << script;
        EXPECT_FALSE(error) << script << " " << (error ? error->Message().toStdString() : std::string());
    }
}

}  // namespace
