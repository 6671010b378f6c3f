// The host's side: names asked in order (script, adapter, host) at every use, by-reference
// arguments written back, object members through the adapter, the statement hook with its
// pump test and cancel, re-entry refused, and interpreters on several threads.

#include "scripting/pascal/tests/PascalTestSupport.h"

#include <QThread>
#include <atomic>
#include <future>
#include <gtest/gtest.h>
#include <thread>

namespace {

// Exercises the interpreter from the embedding side: lambdas put into Names answer the script's
// calls, a statement hook and a fake clock steer the run, and the results are read from Output,
// the returned error and counters the lambdas capture. The later tests add threads, where each
// worker drives a PascalInterpreter of its own or the test thread cancels the worker's run. Bare
// interpreters report failure by throwing, so those tests catch the errors themselves, while
// ScriptHost's Run hands the error back as a value.
TEST(PascalHost, NamesAreAskedOfScriptThenAdapterThenHostAtEveryUse)
{
    ScriptHost host;
    int editor = 0;
    // Counts up on every call, so printing 1 and then 2 proves that the second use asks again
    // instead of reusing the first answer.
    host.Names.insert(QStringLiteral("activeeditor"), [&](PascalArgs&) { return PascalValue::Integer(++editor); });
    host.Names.insert(QStringLiteral("hostsum"), [](PascalArgs& args) {
        qint64 sum = 0;
        for (const PascalValue& v : args.Values)
            sum += v.ToInt64();
        // Packs sum and argument count into one number: 1, 2, 3 give 6 * 100 + 3 = 603, and a use
        // without arguments gives 0.
        return PascalValue::Integer(sum * 100 + args.Count());
    });
    // Registered with the host as well, so the script would print host if the adapter were not
    // asked first.
    host.Names.insert(QStringLiteral("adapterecho"), [](PascalArgs&) { return PascalValue::String(QStringLiteral("host")); });
    const auto error = host.Run(QStringLiteral(
        "begin\n"
        "  WriteLn(ActiveEditor, ' ', ActiveEditor);\n"  // asked twice: the value may change between uses
        "  WriteLn(HostSum(1, 2, 3), ' ', HostSum);\n"    // the call's arguments reach the host
        "  WriteLn(AdapterEcho);\n"                       // the adapter answers before the host
        "  try\n    WriteLn(Nope(1));\n  except\n    on E: EScriptError do WriteLn(E.Message);\n  end;\n"
        "end."));
    // The unknown name Nope does not stop the script from starting; it fails only when used, as an
    // EScriptError the script can catch.
    EXPECT_FALSE(error);
    EXPECT_EQ(host.Output, u"1 2\n603 0\nadapter\nUndeclared identifier 'Nope'\n");
    EXPECT_EQ(host.Adapter.Calls, QStringList{"AdapterEcho"});
    EXPECT_EQ(host.Asked.count(QStringLiteral("ActiveEditor")), 2);
    EXPECT_FALSE(host.Asked.contains(QStringLiteral("AdapterEcho")));

    // The script's own declaration hides both.
    ScriptHost own;
    EXPECT_FALSE(own.Run(QStringLiteral("function AdapterEcho: string; begin Result := 'script'; end;\nbegin\n  WriteLn(AdapterEcho);\nend.")));
    EXPECT_EQ(own.Output, u"script\n");
    // With a declaration in the script neither side is even asked, which the output alone would
    // not show.
    EXPECT_TRUE(own.Adapter.Calls.isEmpty());
    EXPECT_FALSE(own.Asked.contains(QStringLiteral("AdapterEcho")));
}

TEST(PascalHost, ArgumentsGivenAsVariablesReceiveWhatTheCalleeWritesBack)
{
    ScriptHost host;
    // Three kinds of target take the written value: a plain variable (3 to 6), an array element (5
    // to 10) and a record field (7 to 14). The untouched p.X must still read 0, so the write hits
    // the field and not its neighbour.
    const auto error = host.Run(QStringLiteral(
        "var x: Integer; a: array[1..2] of Integer; p: TPoint;\n"
        "begin\n"
        "  x := 3; Twice(x);\n"
        "  a[2] := 5; Twice(a[2]);\n"
        "  p.Y := 7; Twice(p.Y);\n"
        "  Twice(11);\n"  // a literal: the output is dropped
        "  WriteLn(x, ' ', a[2], ' ', p.X, ' ', p.Y);\n"
        "end."));
    EXPECT_FALSE(error) << (error ? error->Message().toStdString() : "");
    EXPECT_EQ(host.Output, u"6 10 0 14\n");
}

TEST(PascalHost, ObjectMembersGoThroughTheAdapter)
{
    ScriptHost host;
    // Strings[1] and the bare index L[0] reach the same items. Assigning 'p,q,r' to Text replaces
    // the list with three items, hence count 3 and r at index 2 through both forms of cast. The
    // last False shows that Free also clears the variable L.
    auto error = host.Run(QStringLiteral(
        "var L: TStringList; O: TObject;\n"
        "begin\n"
        "  WriteLn(Assigned(L));\n"
        "  L := TStringList.Create;\n"
        "  L.Add('a'); L.Add('b');\n"
        "  WriteLn(L.Count, ' ', L.Text, ' ', L.Strings[1], ' ', L[0], ' ', L.ClassName, ' ', L is TStrings);\n"
        "  L.Strings[0] := 'z'; L[1] := 'y';\n"
        "  WriteLn(L.Text);\n"
        "  L.Text := 'p,q,r';\n"
        "  O := L;\n"
        "  WriteLn(TStringList(O).Count, ' ', (O as TStringList)[2]);\n"
        "  L.Free;\n"
        "  WriteLn(Assigned(L));\n"
        "end."));
    EXPECT_FALSE(error) << (error ? error->Message().toStdString() : "");
    EXPECT_EQ(host.Output, u"False\n2 a,b b a TStringList True\nz,y\n3 r\nFalse\n");

    // The program's own objects are not the script's to free; a typed variable takes objects only.
    error = host.Run(QStringLiteral("var L: TStringList;\nbegin\n  L := ProgramList;\n  L.Free;\nend."));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->Message(), u"The program's objects cannot be freed");
    EXPECT_EQ(error->Line(), 4);
    error = host.Run(QStringLiteral("var L: TStringList;\nbegin\n  L := 5;\nend."));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->ClassName(), u"EInvalidCast");
    error = host.Run(QStringLiteral("var L: TStringList;\nbegin\n  WriteLn(L.Count);\nend."));
    ASSERT_TRUE(error);
    // L never received an object; reading a member of it is a script exception, not a crash.
    EXPECT_EQ(error->ClassName(), u"EScriptError");
}

TEST(PascalHost, StatementHookSeesEachStatementPumpsRarelyAndMayCancel)
{
    ScriptHost host;
    qint64 now = 0;
    // Time moves only when the hook below adds to now, so the speed of the machine cannot change
    // the result.
    host.Interp.SetClock([&] { return now; });
    std::vector<qint64> pumps;
    int statements = 0;
    host.Interp.OnStatement = [&](PascalStatementEvent& event) {
        ++statements;
        now += 1;  // each statement takes a millisecond of the fake clock
        if (event.PumpDue)
            pumps.push_back(now);
        // The while is statement 1; turn k of the loop then adds its try as statement 2k and its
        // assignment as 2k + 1, so 3000 falls on the try of turn 1500.
        if (statements == 3000)
            event.Cancel = true;
    };
    const auto error = host.Run(QStringLiteral(
        "var i: Integer;\nbegin\n  while True do\n    try\n      i := i + 1;\n    except\n      WriteLn('caught');\n    end;\nend."));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->Why(), PascalRunError::Reason::Cancelled);
    EXPECT_EQ(error->Line(), 4);  // the 3000th statement is the try of the 1500th turn
    // Exactly 3000: after the cancel the hook is not called again.
    EXPECT_EQ(statements, 3000);
    // The bare except inside the loop must not see the cancel.
    EXPECT_TRUE(host.Output.isEmpty());
    // With fewer than two pumps the loop below would compare nothing and pass.
    ASSERT_GE(pumps.size(), 2u);
    for (size_t i = 1; i < pumps.size(); ++i)
        EXPECT_GE(pumps[i] - pumps[i - 1], 10);

    // A clock that stands still never says a pump is due.
    now = 0;
    statements = 0;
    pumps.clear();
    // The hook from above is still installed, which is why its counters were reset. It goes on
    // advancing now, but this clock no longer reads it.
    host.Interp.SetClock([] { return qint64(5); });
    host.Run(QStringLiteral("var i: Integer;\nbegin\n  for i := 1 to 1000 do ;\nend."));
    EXPECT_TRUE(pumps.empty());

    // A loop with no statement in its body still hears the hook when a pump falls due, so
    // a host that stops runs from its events can stop this one.
    qint64 ticks = 0;
    // Each reading moves the clock by one, so pumps fall due through the interpreter's own
    // readings, without any statement in the loop body.
    host.Interp.SetClock([&] { return ++ticks; });
    int empty = 0;
    host.Interp.OnStatement = [&](PascalStatementEvent& event) {
        // The short circuit makes empty count only calls with a pump due; the third one cancels.
        if (event.PumpDue && ++empty == 3)
            event.Cancel = true;
    };
    const auto stopped = host.Run(QStringLiteral("begin\n  while True do ;\nend."));
    ASSERT_TRUE(stopped);
    EXPECT_EQ(stopped->Why(), PascalRunError::Reason::Cancelled);
}

TEST(PascalHost, ABusyInterpreterRefusesToStartAgainAndKeepsItsSource)
{
    ScriptHost host;
    QStringList refused;
    // Called by the script while Run is still on the stack, so each attempt below is a re-entry on
    // the same thread.
    host.Names.insert(QStringLiteral("reenter"), [&](PascalArgs&) {
        const std::vector<std::pair<const char*, std::function<void()>>> attempts = {
            {"Run", [&] { host.Interp.Run(); }},
            {"Compile", [&] { host.Interp.Compile(); }},
            {"CallFunction", [&] { host.Interp.CallFunction(QStringLiteral("Step"), {}); }},
            {"SetSource", [&] { host.Interp.SetSource(QStringLiteral("begin end.")); }},
        };
        for (const auto& [name, attempt] : attempts) {
            try {
                attempt();
            } catch (const PascalRunError& e) {
                // An attempt that is let through, or refused for another reason, adds no name, and
                // the comparison of the list then fails.
                if (e.Why() == PascalRunError::Reason::Busy)
                    refused << QString::fromUtf8(name);
            }
        }
        return PascalValue();
    });
    // Step is printed once, by the script's own call. That shows both that the nested CallFunction
    // did not run it and that the outer run went on after the refusals.
    const QString source = QStringLiteral("procedure Step; begin WriteLn('step'); end;\nbegin\n  ReEnter;\n  Step;\nend.");
    EXPECT_FALSE(host.Run(source));
    EXPECT_EQ(refused, (QStringList{"Run", "Compile", "CallFunction", "SetSource"}));
    EXPECT_EQ(host.Interp.Source(), source);
    EXPECT_EQ(host.Output, u"step\n");
    EXPECT_FALSE(host.Interp.IsRunning());
}

// Threads: run under TSan as well.

QString Fibonacci(int n)
{
    // Fib keeps the run busy with recursion, then L.Count reads an object through the adapter. The
    // count is 0 on a new ScriptHost and 2 where a test has filled the list.
    return QStringLiteral("function Fib(n: Integer): Integer;\nbegin\n  if n < 2 then Result := n else Result := Fib(n - 1) + Fib(n - 2);\nend;\n"
                          "var L: TStringList;\nbegin\n  L := ProgramList;\n  WriteLn(Fib(%1), ' ', L.Count);\nend.")
        .arg(n);
}

TEST(PascalHost, InterpretersRunOnSeveralThreadsAtOnce)
{
    FakeAdapter shared;  // read-only once running, like the program's adapter
    // Filled before any thread starts; from then on the scripts only read it.
    shared.ProgramList->Items = {"a", "b"};
    // Interpreter and output text are local to each call, so the adapter is the one thing the
    // three runs share.
    auto run = [&shared](int n) {
        PascalInterpreter interp;
        interp.SetAdapter(&shared);
        QString out;
        // Setting done tells the interpreter that the name was answered; any name other than
        // WriteLn is left alone.
        interp.OnGetValue = [&out](const QString& name, PascalArgs& args, PascalValue&, bool& done) {
            if (name.compare(QLatin1String("WriteLn"), Qt::CaseInsensitive) == 0) {
                for (const PascalValue& v : args.Values)
                    out += v.ToString();
                done = true;
            }
        };
        interp.SetSource(Fibonacci(n));
        interp.Run();
        return out;
    };
    // Futures from std::async wait in their destructor, so even when an ASSERT below leaves early,
    // shared outlives both workers.
    auto first = std::async(std::launch::async, run, 20);
    auto second = std::async(std::launch::async, run, 21);
    const QString here = run(19);
    ASSERT_EQ(first.wait_for(std::chrono::seconds(60)), std::future_status::ready);
    ASSERT_EQ(second.wait_for(std::chrono::seconds(60)), std::future_status::ready);
    EXPECT_EQ(first.get(), u"6765 2");
    EXPECT_EQ(second.get(), u"10946 2");
    EXPECT_EQ(here, u"4181 2");
}

TEST(PascalHost, AWorkerCompilesWhileAnotherInterpreterRuns)
{
    // The background check: a private interpreter compiles on a worker, asking for units.
    std::atomic<int> unitRequests{0};
    auto compile = std::async(std::launch::async, [&] {
        PascalInterpreter checker;
        checker.OnGetUnitSource = [&](const QString&, QString& source, bool& done) {
            ++unitRequests;
            source = QStringLiteral("unit Lib;\nfunction F: Integer;\nbegin\n  Result := 1;\nend;\nend.");
            done = true;
        };
        QString text = QStringLiteral("uses Lib;\n");
        for (int i = 0; i < 300; ++i)
            text += QStringLiteral("procedure P%1; var x: Integer; begin x := F + %1; end;\n").arg(i);
        text += QStringLiteral("begin\n  Missing := F;\nend.");
        checker.SetSource(text);
        try {
            checker.Compile();
        } catch (const PascalCompileError& e) {
            return e.Line();
        }
        // Reached only if the compile succeeds; 0 is no script line, so the comparison with 303
        // fails.
        return 0;
    });
    ScriptHost host;
    EXPECT_FALSE(host.Run(Fibonacci(18)));
    ASSERT_EQ(compile.wait_for(std::chrono::seconds(60)), std::future_status::ready);
    EXPECT_EQ(compile.get(), 303);
    // All 300 procedures use F, yet the unit's text is requested once.
    EXPECT_EQ(unitRequests.load(), 1);
    EXPECT_EQ(host.Output, u"2584 0\n");
}

TEST(PascalHost, RequestCancelFromAnotherThreadStopsAtTheNextStatement)
{
    PascalInterpreter interp;
    std::promise<void> started;
    std::atomic<bool> cancelled{false};
    std::atomic<int> afterCancel{0};
    // Guards the promise, since a second set_value would throw. A plain bool is enough because
    // only the hook, on the run's thread, touches it, whereas cancelled is written by the test's
    // thread and must be atomic.
    bool first = true;
    interp.OnStatement = [&](PascalStatementEvent&) {
        if (first) {
            first = false;
            started.set_value();
        }
        if (cancelled.load())
            ++afterCancel;
    };
    interp.SetSource(QStringLiteral("var i: Integer;\nbegin\n  while True do\n    try\n      i := i + 1;\n    finally\n      i := i - 1;\n    end;\nend."));
    auto run = std::async(std::launch::async, [&] {
        try {
            interp.Run();
        } catch (const PascalRunError& e) {
            return e.Why();
        }
        // Stands for a run that ended without an error; any value other than Cancelled would do to
        // fail the check below.
        return PascalRunError::Reason::ScriptException;
    });
    ASSERT_EQ(started.get_future().wait_for(std::chrono::seconds(60)), std::future_status::ready);
    // The request must come before the store. The other way round, the hook could count statements
    // that ran before any cancel was asked for.
    interp.RequestCancel();
    cancelled.store(true);
    ASSERT_EQ(run.wait_for(std::chrono::seconds(60)), std::future_status::ready);
    EXPECT_EQ(run.get(), PascalRunError::Reason::Cancelled);
    // The statement in flight when the flag was set; after it, none (the hook is not called
    // once a run is stopping).
    EXPECT_LE(afterCancel.load(), 1);
}

}  // namespace
