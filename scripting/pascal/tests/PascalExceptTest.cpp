// Script exceptions: handlers chosen by inheritance, uncaught ones reaching the host with
// their message, unit and line, and C++ exceptions of callbacks and hooks becoming script
// exceptions of their class.

#include "scripting/pascal/tests/PascalTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Pastes small scripts into ScriptHost's Run and checks the error it returns, which is empty when
// the script dealt with the exception itself. Handled exceptions are seen through what their
// handlers print into Output; unhandled ones through the error's class, message, unit and line.
// The table-driven tests build a new ScriptHost per row, so one row's Output cannot leak into the
// next, while the test of uncaught exceptions runs several sources on one host and so also needs a
// host to stay usable after a failed run.
TEST(PascalExcept, HandlersMatchByInheritance)
{
    // The first two rows share their clauses. EDivByZero stops at EIntError although Exception
    // would match too, so the first matching clause wins; EConvertError passes over EIntError and
    // lands in Exception. The two EAbort rows differ only in the else, which takes what no clause
    // matched.
    const struct {
        const char* raised;
        const char* handlers;  // "on …" clauses, each printing its class
        const char* printed;   // empty: not caught
    } cases[] = {
        {"EDivByZero", "on E: EIntError do WriteLn('EIntError'); on E: Exception do WriteLn('Exception');", "EIntError"},
        {"EConvertError", "on E: EIntError do WriteLn('EIntError'); on E: Exception do WriteLn('Exception');", "Exception"},
        {"EFOpenError", "on EStreamError do WriteLn('EStreamError');", "EStreamError"},
        {"EStringListError", "on E: EListError do WriteLn(E.ClassName);", "EStringListError"},
        {"EAbort", "on EConvertError do WriteLn('EConvertError');", ""},
        {"EAbort", "on EConvertError do WriteLn('EConvertError'); else WriteLn('else');", "else"},
    };
    for (const auto& c : cases) {
        ScriptHost host;
        const auto error = host.Run(QStringLiteral("begin\n  try\n    raise %1.Create('m');\n  except\n    %2\n  end;\nend.")
                                        .arg(QLatin1String(c.raised), QLatin1String(c.handlers)));
        if (*c.printed) {
            EXPECT_FALSE(error) << c.raised;
            EXPECT_EQ(host.Output, QString::fromUtf8(c.printed) + u'\n') << c.raised;
        } else {
            // ASSERT, because the checks below dereference error; a failure here leaves the whole
            // test, not just this row.
            ASSERT_TRUE(error) << c.raised;
            EXPECT_EQ(error->ClassName(), QString::fromUtf8(c.raised));
            EXPECT_EQ(error->Line(), 3);
        }
    }
}

TEST(PascalExcept, UncaughtExceptionsReachTheHostWithMessageUnitAndLine)
{
    ScriptHost host;
    host.Units.insert(QStringLiteral("tools"), QStringLiteral("unit Tools;\n\nprocedure Fail;\nbegin\n  raise EConvertError.Create('x');\nend;\n\nend."));
    // The snippet wrapper: the message is the raised text alone.
    auto error = host.Run(QStringLiteral("unit automodule;\r\nfunction main:string;\r\nbegin\r\nraise Exception.Create('x')\r\nend;\r\nend."));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->Message(), u"x");
    EXPECT_EQ(error->ClassName(), u"Exception");
    EXPECT_EQ(error->UnitName(), u"automodule");
    // CR LF has to count as one break: unit, function, begin, raise gives 4. Counting CR and LF
    // separately would give 7.
    EXPECT_EQ(error->Line(), 4);
    EXPECT_EQ(error->Why(), PascalRunError::Reason::ScriptException);

    // Raised in a used unit: that unit and its line.
    error = host.Run(QStringLiteral("program Main;\nuses Tools;\nbegin\n  Fail;\nend."));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->UnitName(), u"Tools");
    EXPECT_EQ(error->Line(), 5);

    // A run-time fault: its class and the line of the statement.
    error = host.Run(QStringLiteral("program Main;\nvar n: Integer;\nbegin\n  n := 0;\n  n := 5 div n;\nend."));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->ClassName(), u"EDivByZero");
    EXPECT_EQ(error->Message(), u"Division by zero");
    EXPECT_EQ(error->UnitName(), u"Main");
    EXPECT_EQ(error->Line(), 5);

    // Only exception objects can be raised; "raise;" outside a handler fails at run time.
    error = host.Run(QStringLiteral("begin\n  raise 5;\nend."));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->ClassName(), u"EInvalidCast");
    error = host.Run(QStringLiteral("procedure P;\nbegin\n  raise;\nend;\nbegin\n  P;\nend."));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->Line(), 3);
}

TEST(PascalExcept, CppExceptionsOfCallbacksAndHooksBecomeScriptExceptionsOfTheirClass)
{
    // The handler column may name an ancestor, but the printed class is the object's own:
    // ThrowOpen is caught as EStreamError and still prints EFOpenError. Standard C++ exceptions
    // have no script class, so ThrowStd arrives as plain Exception with its text, and
    // std::bad_alloc as EOutOfMemory.
    const struct {
        const char* call;
        const char* handler;
        const char* printed;
    } cases[] = {
        {"ThrowConvert", "EConvertError", "EConvertError 'x' is not a valid integer value"},
        {"ThrowOpen", "EStreamError", "EFOpenError Cannot open file"},
        {"ThrowStd", "Exception", "Exception library failure"},
        {"HostConvert", "EConvertError", "EConvertError host says no"},
        {"HostAlloc", "EOutOfMemory", "EOutOfMemory Out of memory"},
        {"HostBad", "EListError", "EListError List index out of bounds (3)"},
    };
    for (const auto& c : cases) {
        ScriptHost host;
        // The return type is spelled out because the body only throws; left to deduction it would
        // be void and the lambda would yield no PascalValue.
        host.Names.insert(QStringLiteral("hostconvert"), [](PascalArgs&) -> PascalValue {
            throw EConvertError(QStringLiteral("host says no"));
        });
        host.Names.insert(QStringLiteral("hostalloc"), [](PascalArgs&) -> PascalValue { throw std::bad_alloc(); });
        host.Names.insert(QStringLiteral("hostbad"), [](PascalArgs&) -> PascalValue {
            throw EListError(QStringLiteral("List index out of bounds (3)"));
        });
        const auto error = host.Run(QStringLiteral("begin\n  try\n    %1;\n  except\n    on E: %2 do WriteLn(E.ClassName, ' ', E.Message);\n  end;\nend.")
                                        .arg(QLatin1String(c.call), QLatin1String(c.handler)));
        EXPECT_FALSE(error) << c.call << " " << (error ? error->Message().toStdString() : "");
        EXPECT_EQ(host.Output, QString::fromUtf8(c.printed) + u'\n');
    }

    // The statement hook throwing at a statement inside a try block.
    ScriptHost host;
    host.Interp.OnStatement = [](PascalStatementEvent& event) {
        if (event.Line == 4)
            throw EConvertError(QStringLiteral("hook"));
    };
    EXPECT_FALSE(host.Run(QStringLiteral("begin\n  try\n    WriteLn('a');\n    WriteLn('b');\n  except\n    on E: EConvertError do WriteLn(E.Message);\n  end;\nend.")));
    EXPECT_EQ(host.Output, u"a\nhook\n");
}

}  // namespace
