// Running programs: the data programs print through a host name and match their .out files;
// values convert and compute as the language says; globals live until the source changes;
// CallFunction binds its arguments and reports wrong calls.

#include "scripting/pascal/tests/PascalTestSupport.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// A file that cannot be opened reads as empty text, so a missing expected file shows up as a
// mismatch in the comparison.
QString ReadFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

TEST(PascalEval, DataProgramsPrintWhatTheirOutFilesHold)
{
    const QDir data(QStringLiteral(TALDRIX_PASCAL_TEST_DATA));
    const QStringList outs = data.entryList({QStringLiteral("*.out")}, QDir::Files);
    // Without this check a wrong data directory would let the test pass with no program run.
    ASSERT_FALSE(outs.isEmpty());
    for (const QString& out : outs) {
        const QString base = out.chopped(4);
        SCOPED_TRACE(base.toStdString());
        ScriptHost host;
        // All .pas files are offered as units under their lower-case base name, the main programs
        // among them, so a program can use any neighbour in the directory.
        for (const QString& unit : data.entryList({QStringLiteral("*.pas")}, QDir::Files))
            host.Units.insert(unit.chopped(4).toLower(), ReadFile(data.filePath(unit)));
        std::optional<PascalRunError> error;
        try {
            error = host.Run(ReadFile(data.filePath(base + QStringLiteral(".pas"))));
        } catch (const PascalCompileError& e) {
            // FAIL returns from the test, so the programs after this one are not run.
            FAIL() << e.Message().toStdString();
        }
        // A run error becomes the last line of the output, which lets an .out file expect a
        // failure along with what was printed before it.
        if (error)
            host.Output += QStringLiteral("!! %1: %2 (unit '%3', line %4)\n")
                               .arg(error->ClassName(), error->Message(), error->UnitName())
                               .arg(error->Line());
        EXPECT_EQ(host.Output, ReadFile(data.filePath(out)));
    }
}

// Runs "Result := <expression>" with variables that keep constants from being folded.
struct Outcome {
    QString value;      // the result as text
    QString exception;  // the class of a failure
};

// Puts the expression into a small function and runs it in a fresh host, so cases cannot affect
// one another. One of the two fields stays empty: the exception on success, the value on failure.
Outcome Evaluate(const char* expression)
{
    ScriptHost host;
    host.Interp.SetSource(QStringLiteral("unit t;\nfunction main: Variant;\n"
                                         "var zero, one, two, big: Int64; half: Double; text12, textx: string;\n"
                                         "begin\n  zero := 0; one := 1; two := 2; big := 9223372036854775807; half := 0.5;\n"
                                         "  text12 := '12'; textx := 'x';\n  Result := %1;\nend;\nend.")
                              .arg(QString::fromUtf8(expression)));
    try {
        return {host.Interp.Run().ToString(), QString()};
    } catch (const PascalRunError& e) {
        return {QString(), e.ClassName()};
    }
}

TEST(PascalEval, ValuesComputeInSixtyFourBitsAndConvertLikeVariants)
{
    // Some rows sit right at a limit. -big - one is -2^63 and still fits, but dividing it by -1
    // would need +2^63. Chr(70000) lies beyond 65535, the last 16-bit character. Copy starts past
    // the end with a huge count and must give empty text rather than fail. Two strings are joined
    // by +, while a string and a number are added. Integer of a one-character string gives its
    // ordinal (120 for 'x'), but 'xx' has to parse as a number and fails.
    const struct {
        const char* expression;
        const char* value;
        const char* exception;
    } cases[] = {
        {"big - one + one", "9223372036854775807", ""},
        {"big + one", "", "EIntOverflow"},
        {"-big - two", "", "EIntOverflow"},
        {"big * two", "", "EIntOverflow"},
        {"(-big - one) div (zero - one)", "", "EIntOverflow"},
        {"one div zero", "", "EDivByZero"},
        {"one mod zero", "", "EDivByZero"},
        {"one / zero", "", "EZeroDivide"},
        {"zero / zero", "", "EInvalidOp"},
        {"one / two", "0.5", ""},
        {"text12 + one", "13", ""},
        {"text12 + half", "12.5", ""},
        {"text12 + textx", "12x", ""},
        {"textx + one", "", "EConvertError"},
        {"text12 = 12", "True", ""},
        {"Integer(text12) * 2", "24", ""},
        {"Integer(textx + textx)", "", "EConvertError"},
        {"Integer(textx)", "120", ""},
        {"Boolean('TRUE') and (one > zero)", "True", ""},
        {"Trunc(half * 1e30)", "", "EOverflow"},
        {"Chr(two * 35000)", "", "ERangeError"},
        {"Copy(textx, two, big)", "", ""},
        {"half * 3", "1.5", ""},
        {"[one, two] = [one, two]", "", "EVariantError"},
        {"two in [one, two]", "True", ""},
        {"Length([one, two, 3])", "3", ""},
        {"nil = nil", "True", ""},
        {"Exception.Create('m').Message", "m", ""},
        {"(Exception.Create('m') is EConvertError)", "False", ""},
        {"(EConvertError.Create('m') is Exception)", "True", ""},
        {"EConvertError.Create('m') as EDivByZero", "", "EInvalidCast"},
        {"Undeclared1", "", "EScriptError"},
    };
    for (const auto& c : cases) {
        const Outcome o = Evaluate(c.expression);
        // Both fields are compared, since a case such as Copy expects an empty value and no
        // exception; the value alone would not tell it from a failure.
        EXPECT_EQ(o.value, QString::fromUtf8(c.value)) << c.expression;
        EXPECT_EQ(o.exception, QString::fromUtf8(c.exception)) << c.expression;
    }
}

TEST(PascalEval, GlobalsLiveUntilTheSourceChanges)
{
    ScriptHost host;
    const QString form = QStringLiteral(
        "unit form;\nvar State: string; Runs: Integer;\n"
        "function foncreate: string; begin State := 'created'; Result := ''; end;\n"
        "function fonbtnok: string; begin Inc(Runs); Result := State + ' ' + Chr(48 + Runs); end;\n"
        "initialization\n  State := 'init';\nend.");
    host.Interp.SetSource(form);
    host.Interp.Compile();
    // The initialization section has set State, and Inc takes Runs from 0 to 1; Chr(48 + 1) is the
    // digit '1'.
    EXPECT_EQ(host.Interp.CallFunction(QStringLiteral("fonbtnok"), {}).ToString(), u"init 1");
    // Upper case finds foncreate, as names ignore case. State changes while Runs keeps its 1, so
    // the next call reports 2.
    host.Interp.CallFunction(QStringLiteral("FONCREATE"), {});
    EXPECT_EQ(host.Interp.CallFunction(QStringLiteral("fonbtnok"), {}).ToString(), u"created 2");
    host.Interp.SetSource(form);  // the same text: nothing changes
    EXPECT_EQ(host.Interp.CallFunction(QStringLiteral("fonbtnok"), {}).ToString(), u"created 3");
    // One added space makes it a different source: both globals start over, and the call works
    // without an explicit Compile.
    host.Interp.SetSource(form + u' ');
    EXPECT_EQ(host.Interp.CallFunction(QStringLiteral("fonbtnok"), {}).ToString(), u"init 1");

    // A program's main block runs at every Run; a used unit initialises once per compile.
    host.Units.insert(QStringLiteral("counter"), QStringLiteral("unit Counter;\nvar N: Integer;\ninitialization\n  N := N + 10;\nend."));
    // The unit sets N to 10 and the main block prints 11. The second Run keeps N and prints 12;
    // Compile resets the unit, so the third prints 11 again.
    EXPECT_FALSE(host.Run(QStringLiteral("uses Counter;\nbegin\n  Inc(N);\n  WriteLn(N);\nend.")));
    host.Interp.Run();
    host.Interp.Compile();
    host.Interp.Run();
    EXPECT_EQ(host.Output, u"11\n12\n11\n");
}

TEST(PascalEval, CallFunctionBindsArgumentsAndReportsWrongCalls)
{
    ScriptHost host;
    host.Interp.SetSource(QStringLiteral("unit plug;\n"
                                         "function Join(a: string; n: Integer; var outv: Integer): string;\n"
                                         "begin outv := n * 2; Result := a + '/' + Chr(48 + n); end;\n"
                                         "procedure Nothing; begin end;\nend."));
    // The text "3" is converted to the Integer parameter, so n is 3 and Chr(48 + 3) gives '3'. A
    // plain Empty value is accepted for the var parameter.
    const PascalValue r = host.Interp.CallFunction(
        QStringLiteral("join"), {PascalValue::String(QStringLiteral("x")), PascalValue::String(QStringLiteral("3")), PascalValue()});
    EXPECT_EQ(r.ToString(), u"x/3");
    // A procedure has no result, so the call returns Empty.
    EXPECT_TRUE(host.Interp.CallFunction(QStringLiteral("Nothing"), {}).IsEmpty());
    const struct {
        const char* name;
        int count;
        const char* message;
    } wrong[] = {
        {"Join", 2, "Not enough parameters"},
        {"Join", 4, "Too many actual parameters"},
        {"Nothing", 1, "Too many actual parameters"},
        {"Missing", 0, "Undeclared identifier 'Missing'"},
    };
    for (const auto& w : wrong) {
        try {
            host.Interp.CallFunction(QString::fromUtf8(w.name), std::vector<PascalValue>(w.count, PascalValue::Integer(1)));
            // Reached only when the call did not throw, which is itself a failure here.
            ADD_FAILURE() << w.name;
        } catch (const PascalRunError& e) {
            EXPECT_EQ(e.Message(), QString::fromUtf8(w.message));
            EXPECT_EQ(e.Why(), PascalRunError::Reason::ScriptException);
        }
    }
    // Empty arguments convert to the parameter type: the string becomes '' and the result starts
    // with the slash.
    EXPECT_EQ(host.Interp.CallFunction(QStringLiteral("Join"), {PascalValue(), PascalValue::Integer(1), PascalValue()}).ToString(),
              u"/1");
}

TEST(PascalEval, PathsIntoVariablesStaySafeWhenTheCalleeResizes)
{
    // A by-reference array element whose array shrinks under it: a range error, not freed memory.
    ScriptHost host;
    // a[2] exists when Shrink is called, but SetLength removes it before x is assigned. The
    // reference therefore has to be looked up again at the write instead of keeping an address
    // into the old items.
    const auto error = host.Run(QStringLiteral(
        "var a: array of Integer;\n"
        "procedure Shrink(var x: Integer);\nbegin\n  SetLength(a, 0);\n  x := 5;\nend;\n"
        "begin\n  SetLength(a, 3);\n  Shrink(a[2]);\nend."));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->ClassName(), u"ERangeError");
    EXPECT_EQ(error->Line(), 5);
}

}  // namespace
