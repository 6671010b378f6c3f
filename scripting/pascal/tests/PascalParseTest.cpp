// Parsing and binding: every construct of the language compiles, left-out ones fail at their
// line naming what they are, bad input fails with a message the background checker can read
// the line from, and units are fetched once each.

#include "scripting/pascal/PascalInterpreter.h"
#include "scripting/pascal/PascalParser.h"
#include "scripting/pascal/tests/PascalTestSupport.h"

#include <QHash>
#include <gtest/gtest.h>
#include <optional>

namespace {

// An empty error means the text compiled. The requested names are kept on failure too, since they
// are recorded while units are being fetched.
struct CompileOutcome {
    std::optional<PascalCompileError> error;
    QStringList asked;  // units requested from the host, in order
};

// Compiles in an interpreter of its own, so nothing carries over between calls. Only compile
// errors become part of the result; an exception of another type leaves the function and fails the
// test.
CompileOutcome TryCompile(const QString& source, const QHash<QString, QString>& units = {},
                          PascalAdapter* adapter = nullptr)
{
    CompileOutcome out;
    PascalInterpreter interp;
    interp.SetAdapter(adapter);
    // The name is recorded as spelled but looked up in lower case, so the keys of units must be
    // lower case. A missing key leaves done untouched, while an empty text still counts as a found
    // unit.
    interp.OnGetUnitSource = [&](const QString& name, QString& text, bool& done) {
        out.asked << name;
        const auto it = units.constFind(name.toLower());
        if (it != units.constEnd()) {
            text = *it;
            done = true;
        }
    };
    interp.SetSource(source);
    try {
        interp.Compile();
    } catch (const PascalCompileError& e) {
        out.error = e;
    }
    return out;
}

// The checker's rule: the line is the text between "on line " and the first ":", which
// must come after it.
std::optional<int> LineAsTheCheckerReadsIt(const QString& message)
{
    const qsizetype at = message.indexOf(QLatin1String("on line "));
    const qsizetype colon = message.indexOf(u':');
    // A message without a colon gives -1 and is turned down here too, because at is then zero or
    // more.
    if (at < 0 || colon < at)
        return std::nullopt;
    bool ok = false;
    const int line = message.mid(at + 8, colon - at - 8).trimmed().toInt(&ok);
    return ok ? std::optional<int>(line) : std::nullopt;
}

// The pointers own nothing, so a source built at run time has to outlive the call that reads the
// row.
struct ErrorCase {
    const char* source;
    int line;
    const char* text;  // the start of the error's own text
};

// Passes no adapter, so apart from the given units a source has just the interpreter's own names.
// Which unit an error belongs to isn't compared here.
void ExpectErrors(const std::vector<ErrorCase>& cases, const QHash<QString, QString>& units = {})
{
    for (const ErrorCase& c : cases) {
        const QString source = QString::fromUtf8(c.source);
        const CompileOutcome out = TryCompile(source, units);
        if (!out.error) {
            ADD_FAILURE() << "compiled: " << c.source;
            continue;
        }
        const PascalCompileError& e = *out.error;
        EXPECT_EQ(e.Line(), c.line) << c.source << "\n" << e.Message().toStdString();
        // Only the start is compared, so a row can stop early: "'END' expected" also accepts
        // "'END' expected but end of file found".
        EXPECT_TRUE(e.Text().startsWith(QString::fromUtf8(c.text))) << c.source << "\n" << e.Message().toStdString();
        EXPECT_EQ(LineAsTheCheckerReadsIt(e.Message()), std::optional<int>(e.Line())) << e.Message().toStdString();
        EXPECT_EQ(e.Message(), QStringLiteral("Error in unit '%1' on line %2 : %3").arg(e.UnitName()).arg(e.Line()).arg(e.Text()));
    }
}

// The programs are compiled but never run, so wrong results would go unnoticed here. ActiveEditor
// and Foo are declared nowhere: reading them, calling them and following their members must still
// compile, unlike a plain assignment to an undeclared name.
TEST(PascalParse, EveryConstructCompiles)
{
    // Adjacent literals are joined, so the commas alone separate the programs; leaving one out
    // would merge two of them into one source.
    const char* const programs[] = {
        // unit with interface and implementation parts, routines declared then defined
        "unit U1;\ninterface\nuses SysUtils;\nconst K = 3;\ntype TR = record A: Integer; B: string; end;\n"
        "var G: TR;\nfunction F(X: Integer): Integer;\nprocedure P(var S: string; const C: Integer; const Z);\n"
        "implementation\nfunction F(X: Integer): Integer; begin Result := X * K; end;\n"
        "procedure P; begin S := S + IntToStr(C); end;\nbegin G.A := F(2); end.",
        // unit without parts, unit without a block
        "unit U2;\nfunction main: string;\nbegin\n  Result := 'x';\nend;\nend.",
        "unit U3; procedure A; begin end; initialization A; end.",
        // program, bare text with a main block, bare text of routines only
        "program P(input, output);\nvar i: Integer;\nbegin\n  for i := 1 to 3 do ;\nend.",
        "var x: Variant;\nbegin x := nil; end.",
        "procedure OnlyRoutines; begin end;",
        // types: records, static, dynamic and multi-dimensional arrays, aliases, subranges
        "type TA = array[1..3, 0..1] of Integer; TD = array of string; TI = Integer; TS = 0..9;\n"
        "  TP = packed record X, Y: Double; N: array[0..2] of Char; end;\n"
        "var a: TA; d: TD; r: TP; s: string[20]; t: TS;\n"
        "begin a[1, 0] := 5; a[2][1] := a[1, 0]; SetLength(d, 2); d[0] := 'q'; r.N[1] := 'z'; r.X := High(a); end.",
        // constants, typed constants, initialised globals, constant expressions
        "const A = 2 + 3 * 4; B = 'x' + #65; C: Double = 1.5; D = -A; E = Length(B) + Ord('a') + High(Integer) mod 7;\n"
        "  F = (A > 3) and not False; G = $10 shl 2;\nvar V: Integer = A div 2;\nbegin end.",
        // routines: value, var, const, out and untyped parameters; Result, the function's own name, Exit
        "function Sum(a, b: Integer): Integer; begin Sum := a + b; if a < 0 then Exit; Result := Result + 1; end;\n"
        "function Half(x: Double): Double; begin Exit(x / 2); end;\n"
        "procedure Swap(var a, b: Integer); var t: Integer; begin t := a; a := b; b := t; end;\n"
        "procedure Out1(out o: string; const c; var v); begin o := 'z'; end;\n"
        "procedure Fwd(n: Integer); forward;\nprocedure Caller; begin Fwd(1); end;\n"
        "procedure Fwd(n: Integer); begin if n > 0 then Fwd(n - 1); end;\n"
        "var x, y: Integer; s: string;\nbegin Swap(x, y); x := Sum(x, y); Out1(s, 1, x); Caller; Caller(); end.",
        // statements
        "var i, n: Integer; s: string;\nbegin\n"
        "  if i > 0 then n := 1 else if i < 0 then n := -1 else n := 0;\n"
        "  case i of 1: n := 1; 2, 3: n := 2; 4..6, 8: ; else n := 0; n := 1 end;\n"
        "  case s of 'a': ; 'b', 'c': n := 2 end;\n"
        "  for i := 10 downto 1 do begin if i = 5 then Continue; if i = 2 then Break; end;\n"
        "  while n < 10 do Inc(n, 2);\n  repeat Dec(n) until n <= 0;\n"
        "  try n := 1 div n; except on E: EDivByZero do n := 0; on EConvertError do raise; else n := 2; end;\n"
        "  try try raise Exception.Create('x'); finally n := 0; end; except end;\n"
        "  try except on E: Exception do s := E.Message; end;\n"
        "end.",
        // expressions: precedence, all operators, casts, sets, indexing, member chains, nil, open names
        "var a: array of Integer; b: Boolean; x: Variant; i: Integer; s: string; o: TObject;\nbegin\n"
        "  i := 1 + 2 * 3 - 4 div 2 mod 3 shl 1 shr 1 xor 5 or 8 and 3;\n"
        "  b := not (i = 3) and (i <> 4) or (i in [1, 3..5]) xor (i >= 2) and (i <= 9) and (i > -1) and (i < +2);\n"
        "  x := i / 2; s := string(i) + Chr(Integer('A')) + Char(66); i := Integer(True) + Ord(s[1]);\n"
        "  b := (o is Exception) or (o = nil); o := o as EConvertError; o := Exception(o);\n"
        "  x := ActiveEditor.Lines.Strings[i].Length; ActiveEditor.Lines[0] := 'a'; ShowMessage(s);\n"
        "  Foo.Bar(1, 2).Baz; x := Foo().Bar[1, 2]; x := ('ab')[1]; x := [1, 'a', i];\n"
        "end.",
    };
    // The first program uses SysUtils and no unit sources are passed, so that name has to be
    // answered by HasUnit.
    FakeAdapter adapter;
    for (const char* program : programs) {
        const CompileOutcome out = TryCompile(QString::fromUtf8(program), {}, &adapter);
        EXPECT_FALSE(out.error) << program << "\n" << (out.error ? out.error->Message().toStdString() : "");
    }
}

TEST(PascalParse, LeftOutConstructsFailAtTheirLineNamingThem)
{
    ExpectErrors({
        {"begin\n  with X do Y := 1;\nend.", 2, "'with' statements are not supported"},
        {"procedure A;\n  procedure B; begin end;\nbegin end;\nbegin end.", 2, "Nested routines are not supported"},
        {"type\n  TFoo = class(TObject) end;\nbegin end.", 2, "Script classes are not supported"},
        {"procedure TFoo.Bar;\nbegin end;", 1, "Script classes are not supported"},
        {"begin\n  inherited Create;\nend.", 2, "Script classes are not supported"},
        {"procedure A(x: Integer); overload;\nbegin end;", 1, "Overloaded routines are not supported"},
        {"type\n\n  PInt = ^Integer;", 3, "Pointers are not supported"},
        {"var p: Integer;\nbegin\n  p := @p;\nend.", 3, "Pointers are not supported"},
        {"var p: Variant;\nbegin\n  p^ := 1;\nend.", 3, "Pointers are not supported"},
        {"var\n  L: TList<Integer>;", 2, "Generics are not supported"},
        {"var x: Variant;\nbegin\n  x := TList<Integer>.Create;\nend.", 3, "Generics are not supported"},
        {"type TG<T> = record end;", 1, "Generics are not supported"},
        {"procedure A;\nasm\n  mov eax, 1\nend;", 2, "Asm blocks are not supported"},
        {"begin\n  asm nop end;\nend.", 2, "Asm blocks are not supported"},
        {"label 1;\nbegin end.", 1, "Labels are not supported"},
        {"begin\n  goto 1;\nend.", 2, "Labels and 'goto' are not supported"},
        {"type TS = set of Byte;", 1, "Set types are not supported"},
        {"type TE = (a, b);", 1, "Enumerated types are not supported"},
        {"type TI = interface end;", 1, "Interfaces are not supported"},
        {"type TF = function: Integer;", 1, "Procedural types are not supported"},
        {"type TF = file of Byte;", 1, "File types are not supported"},
        {"var s: string;\nbegin\n  for s in ['a'] do ;\nend.", 3, "'for … in' loops are not supported"},
        {"library L;", 1, "Libraries are not supported"},
        {"unit U;\ninitialization\nfinalization\nend.", 3, "Finalization sections are not supported"},
    });
}

// The rows also fix which error wins. In the first one x is undeclared, yet the missing END must
// be reported, so a syntax error comes before an undeclared name. Checking names while parsing
// would change the outcome of such rows.
TEST(PascalParse, BadInputFailsWithItsLine)
{
    // Ten thousand open brackets must end in an ordinary error; a parser that recursed for each
    // without a limit could exhaust the stack.
    std::string deep = "var x: Integer;\nbegin\n  x := " + std::string(10000, '(') + "1" + std::string(10000, ')') + ";\nend.";
    // This one has no brackets, just 3000 additions in a row, and must be refused as well, so
    // limiting bracket depth alone isn't enough.
    std::string longChain = "var x: Integer;\nbegin\n  x := 1";
    for (int i = 0; i < 3000; ++i)
        longChain += " + 1";
    longChain += ";\nend.";
    // These blocks are never closed, so the nesting limit has to be met before the text ends;
    // otherwise the row would get the missing END error.
    std::string deepBlocks = "begin\n";
    for (int i = 0; i < 1000; ++i)
        deepBlocks += "begin ";
    ExpectErrors({
        {"begin\n  x := 1;\n", 3, "'END' expected but end of file found"},
        {"begin\n  x := 1;\nend", 3, "'.' expected but end of file found"},
        {"unit U;\nprocedure A; begin end;\n", 3, "'END' expected"},
        {"program P;\nvar x: Integer;\n", 3, "'BEGIN' expected"},
        {"begin\r  x := 1;\r  y := ;\rend.", 3, "Expression expected but ';' found"},
        {"begin\r\n\r\n  if then;\r\nend.", 3, "Expression expected"},
        {deep.c_str(), 3, "Nesting too deep"},
        {longChain.c_str(), 3, "Expression too complex"},
        {deepBlocks.c_str(), 2, "Nesting too deep"},
        {"var x: Integer;\nbegin\n  x := 'a\nend.", 3, "Unterminated string"},
        {"begin\n  { never closed\nend.", 2, "Unterminated comment"},
        {"var s: string;\nbegin\n  s := 'ok';\n  zażółć := 1;\nend.", 4, "Illegal character in identifier"},
        {"const C = 99999999999999999999;", 1, "Integer constant too large"},
        {"const C = 9223372036854775807 + 1;", 1, "Integer overflow"},
        {"const C = 1 div 0;", 1, "Division by zero"},
        {"begin\n  Undeclared := 1;\nend.", 2, "Undeclared identifier 'Undeclared'"},
        {"const C = 1;\nbegin\n  C := 2;\nend.", 3, "Left side cannot be assigned to"},
        {"procedure A(const c: Integer); begin\n  c := 1;\nend;", 2, "Left side cannot be assigned to"},
        {"procedure A(a: Integer); begin end;\nbegin\n  A(1, 2);\nend.", 3, "Too many actual parameters"},
        {"function F(a, b: Integer): Integer; begin end;\nvar x: Integer;\nbegin\n  x := F(1);\nend.", 4, "Not enough parameters"},
        {"procedure A(var a: Integer); begin end;\nbegin\n  A(5);\nend.", 3, "Variable required"},
        {"begin\n  Inc(3);\nend.", 2, "Variable required"},
        {"begin\n  Break;\nend.", 2, "BREAK or CONTINUE outside of loop"},
        {"procedure A; begin\n  Exit(1);\nend;", 2, "Procedures cannot return a value"},
        {"var i: Integer;\nbegin\n  case i of\n    1: ;\n    0..2: ;\n  end;\nend.", 5, "Duplicate case label"},
        {"var i: Integer;\nbegin\n  case i of i: ; end;\nend.", 3, "Constant expression expected"},
        {"var a: Integer;\n    a: string;", 2, "Identifier redeclared 'a'"},
        {"procedure A; forward;\nbegin end.", 1, "Unsatisfied forward or external declaration 'A'"},
        {"procedure A(x: Integer); forward;\nprocedure A(x, y: Integer); begin end;", 2, "Declaration of 'A' differs"},
        {"type T = array[5..1] of Integer;", 1, "High bound is less than low bound"},
        {"var a: array[0..100000000] of Integer;", 1, "Data type too large"},
        {"type R = record\n  a, b: array[0..3000000] of Integer;\nend;", 1, "Data type too large"},
        {"var x: Integer;\nbegin\n  try x := 1; except on E: ENoSuchClass do ; end;\nend.", 3, "Undeclared identifier 'ENoSuchClass'"},
        {"var x: Integer;\nbegin\n  x := Integer;\nend.", 3, "Expression expected but type 'Integer' found"},
        {"procedure P; begin end;\nvar x: Integer;\nbegin\n  x := P;\nend.", 4, "Procedure 'P' has no value"},
        {"var x: Integer;\nbegin\n  x;\nend.", 3, "Statement expected but expression found"},
        {"var x: Integer;\nbegin\n  x(1);\nend.", 3, "'x' is not a routine"},
        {"begin\n  x := 1 = 2 = 3;\nend.", 2, "Operator or ';' expected"},
        {"begin\n  1 := 2;\nend.", 2, "Left side cannot be assigned to"},
        {"procedure P(var i: Integer);\nbegin\n  for i := 1 to 2 do ;\nend;", 3, "For loop control variable must be a simple variable"},
        {"function F: Integer;\nbegin end;\nvar i: Integer;\nbegin\n  for i := 1 to 2 do F := 1;\nend.", 5, "Left side cannot be assigned to"},
    });
}

TEST(PascalParse, ScriptTemplateAndSnippetWrapperCompile)
{
    // The script template as the document window adds it: four lines, some holding breaks.
    const QString scriptTemplate = QStringList{
        QStringLiteral("unit test;\r\n\r\nprocedure Main;"),
        QStringLiteral("var S : String;\r\nbegin\r\n  S:=ActiveEditor.Text;"),
        QStringLiteral("  ShowMessage(S);"),
        QStringLiteral("end;\r\n\r\nend."),
    }.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    // One interpreter compiles all the texts of this test in turn, so each compile has to replace
    // the last result.
    PascalInterpreter interp;
    interp.SetSource(scriptTemplate);
    ASSERT_NO_THROW(interp.Compile());
    EXPECT_TRUE(interp.FunctionExists(QString(), QStringLiteral("main")));
    // Unit and routine names match in any case: the template spells them test and Main. An empty
    // unit name, as above, finds the routine without naming its unit.
    EXPECT_TRUE(interp.FunctionExists(QStringLiteral("TEST"), QStringLiteral("MAIN")));

    const QString snippet = QStringLiteral("unit automodule;\r\nfunction main:string;\r\nbegin\r\n")
                            + QStringLiteral("ShowMessage('a'); Result := 'b'") + QStringLiteral("\r\n") + QStringLiteral("end;")
                            + QStringLiteral("\r\n") + QStringLiteral("end.");
    interp.SetSource(snippet);
    ASSERT_NO_THROW(interp.Compile());
    EXPECT_TRUE(interp.FunctionExists(QString(), QStringLiteral("Main")));
    EXPECT_FALSE(interp.FunctionExists(QString(), QStringLiteral("Other")));

    // A snippet with an error reports the line of the wrapped text.
    interp.SetSource(QStringLiteral("unit automodule;\r\nfunction main:string;\r\nbegin\r\nx :=\r\nend;\r\nend."));
    try {
        interp.Compile();
        FAIL() << "compiled";
    } catch (const PascalCompileError& e) {
        EXPECT_EQ(e.UnitName(), u"automodule");
        EXPECT_EQ(e.Line(), 5);
    }
    // The snippet compiled just before also had a main. A failed compile must drop it, or a caller
    // could run code that no longer matches the source.
    EXPECT_FALSE(interp.IsCompiled());
    EXPECT_FALSE(interp.FunctionExists(QString(), QStringLiteral("main")));
}

TEST(PascalParse, UnitsAreFetchedOnceAndErrorsNameTheirUnit)
{
    // A has an interface part, so only FA is offered to its users; B and C have none, and their
    // routines can be used from outside. FA calls Hidden before its declaration, which must
    // compile. The keys are lower case to suit the lookup in TryCompile.
    const QHash<QString, QString> units = {
        {"a", "unit A;\ninterface\nuses C;\nfunction FA: Integer;\nimplementation\nfunction FA: Integer; begin Result := FC + Hidden; end;\n"
              "function Hidden: Integer; begin Result := 1; end;\nend."},
        {"b", "unit B;\nuses C;\nfunction FB: Integer; begin Result := C.FC; end;\nend."},
        {"c", "unit C;\nfunction FC: Integer;\nbegin\n  Result := 3;\nend;\nend."},
        {"empty", ""},
        {"broken", "unit Broken;\n\nprocedure X;\nbegin\n  X :=\nend;\nend."},
        {"cyc1", "unit Cyc1;\nuses Cyc2;\nend."},
        {"cyc2", "unit Cyc2;\n\nuses Cyc1;\nend."},
    };
    FakeAdapter adapter;
    // A diamond: C is used by A and B and compiled once; registered units are not asked for.
    CompileOutcome out = TryCompile(QStringLiteral("uses A, SysUtils, B, Empty, System;\nvar x: Integer;\nbegin\n  x := FA + FB;\nend."), units,
                                    &adapter);
    EXPECT_FALSE(out.error) << (out.error ? out.error->Message().toStdString() : "");
    // C comes before B because A's own uses clause is followed first, and B's use of C asks
    // nothing more. The adapter doesn't list System, so the interpreter has to know that unit by
    // itself.
    EXPECT_EQ(out.asked, (QStringList{"A", "C", "B", "Empty"}));

    // What a unit's interface leaves out stays inside it.
    out = TryCompile(QStringLiteral("uses A;\nvar x: Integer;\nbegin\n  x := A.FA + A.Hidden;\nend."), units);
    ASSERT_TRUE(out.error);
    // Writing the unit's name in front must not reach past the interface; the error names just the
    // part after the dot.
    EXPECT_EQ(out.error->Text(), u"Undeclared identifier 'Hidden'");

    ExpectErrors({
        {"program P;\n\nuses Nowhere;\nbegin end.", 3, "Unit 'Nowhere' not found"},
        {"uses Broken;\nbegin end.", 6, "Expression expected"},
        {"program Main;\nuses Cyc1;\nbegin end.", 3, "Circular unit reference Cyc1 -> Cyc2 -> Cyc1"},
        {"unit Self1;\nuses Self1;\nend.", 2, "Circular unit reference Self1 -> Self1"},
    }, units);
    out = TryCompile(QStringLiteral("uses Broken;\nbegin end."), units);
    // ExpectErrors doesn't compare unit names, so these calls check that the error belongs to the
    // unit with the bad line, not to its user.
    EXPECT_EQ(out.error->UnitName(), u"Broken");
    out = TryCompile(QStringLiteral("uses Cyc1;\nbegin end."), units);
    EXPECT_EQ(out.error->UnitName(), u"Cyc2");
    EXPECT_EQ(out.error->Line(), 3);
}

TEST(PascalParse, GeneratedUnitsCompile)
{
    // A long chain of units each using the next stops at a depth limit instead of the stack.
    QHash<QString, QString> chain;
    // U0 uses U1 and so on up to U199, which uses U200. U200 has no source, so without the depth
    // limit the error would be a unit not found.
    for (int i = 0; i < 200; ++i)
        chain.insert(QStringLiteral("u%1").arg(i), QStringLiteral("unit U%1;\nuses U%2;\nend.").arg(i).arg(i + 1));
    const CompileOutcome out = TryCompile(QStringLiteral("uses U0;\nbegin end."), chain);
    ASSERT_TRUE(out.error);
    EXPECT_EQ(out.error->Text(), u"Units nested too deeply");

    // Many declarations and statements.
    QString big = QStringLiteral("unit Big;\n");
    // F0 calls itself and each later function calls the one before it, so every name is declared
    // by the time it is used. The 2000 functions stand side by side, which must not trip the
    // nesting limits.
    for (int i = 0; i < 2000; ++i)
        big += QStringLiteral("function F%1(a: Integer): Integer;\nbegin\n  if a > 0 then Result := F%2(a - 1) + 1 else Result := 0;\nend;\n")
                   .arg(i)
                   .arg(i == 0 ? 0 : i - 1);
    big += QStringLiteral("end.");
    EXPECT_FALSE(TryCompile(big).error);
}

}  // namespace
