/*
 * Runs console commands through the calculator engine and checks the value, the error code and
 * what ends up in the variable list. A test that needs an engine makes its own, so definitions
 * stay within it, while inside a test the order of commands matters because later ones use or
 * replace earlier definitions. Most go through Exec or RunCommands; defined and entry then look at
 * the stored names, texts and conditions. Two tests need no engine: one checks the identifier and
 * word replacement helpers, the other the operator stack.
 */
#include "calc/SysMath.h"
#include "calc/SysMathErrors.h"
#include "calc/tests/CalcTestSupport.h"

#include <gtest/gtest.h>

namespace {


// ZmienneID gives a negative number for a name that is not stored.
bool defined(const TObliczenia& e, const char* name) { return e.ZmienneID(QString::fromUtf8(name)) >= 0; }

// The tests read through this pointer at once, so the name must have been defined before.
const TDane* entry(const TObliczenia& e, const char* name) { return e.ZmienneInfo(e.ZmienneID(QString::fromUtf8(name))); }

}  // namespace

TEST(CalcCommands, CommentsDoNothing)
{
    TObliczenia e;
    // Leaves an error behind, so the checks below also show that a comment line clears the
    // previous code and its description.
    Exec(e, "1/0");
    const int variables = e.ZmienneIlosc();
    for (const char* s : {"// anything", "//x::=5", "//"}) {
        const Outcome o = Exec(e, s);
        EXPECT_EQ(o.code, 0) << s;
        EXPECT_TRUE(o.value.IsEmpty()) << s;
    }
    EXPECT_EQ(e.ZmienneIlosc(), variables);
    EXPECT_EQ(e.BladOpis(), QString());
}

TEST(CalcCommands, ValueAssignmentsStoreUnderTheLowerCaseName)
{
    TObliczenia e;
    // The rows build on each other. A leading "begin" is dropped when it stands as a word of its
    // own, so "beginx" remains a name. Storing under sin or 12 succeeds, but reading them back
    // gives the function and the number.
    RunCommands(e, {
        {"lx", C(999999)},
        {"rx+noset", C(1999998)},
        {"x::=5;", kEmpty},
        {"x", C(5)},
        {"begin y::=6 ;;", kEmpty},
        {"y", C(6)},
        {"beginx::=7", kEmpty},
        {"beginx", C(7)},
        {"X::=8", kEmpty},
        {"x", C(8)},
        {"X", kEmpty, kbSkladnia},  // the evaluator matches stored names exactly
        {"$x", kEmpty, kbSkladnia},
        {"sin::=5", kEmpty},
        {"sin(0)", C(0)},           // the function wins
        {"12::=5", kEmpty},
        {"12", C(12)},              // the number wins
        {"::=3", kEmpty},           // a nameless variable nobody can reach
    });
    EXPECT_TRUE(defined(e, "beginx"));
    EXPECT_TRUE(defined(e, "sin"));
    // The reader finds names in any case and with one "$": the same entry as x.
    EXPECT_EQ(e.ZmienneID(QStringLiteral("X")), e.ZmienneID(QStringLiteral("x")));
    EXPECT_EQ(e.ZmienneID(QStringLiteral("$x")), e.ZmienneID(QStringLiteral("x")));
    // Assigning to X must overwrite x, so the count of variables may not grow.
    const int variables = e.ZmienneIlosc();
    Exec(e, "X::=9");
    EXPECT_EQ(e.ZmienneIlosc(), variables);
}

TEST(CalcCommands, FailedAssignmentKeepsTheCodeAndStoresNothingUsable)
{
    TObliczenia e;
    const Outcome o = Exec(e, "z::=1/0");
    EXPECT_EQ(o.code, kbPrzetwarzanie);
    EXPECT_TRUE(o.value.IsEmpty());
    // The name is stored even though its value could not be computed. This has to be an ASSERT
    // because the next line reads through the entry.
    ASSERT_TRUE(defined(e, "z"));
    EXPECT_TRUE(entry(e, "z")->Wartosc().IsEmpty());
    // The name is known but holds nothing, so its use gives kbNieznany and not the kbSkladnia of
    // an unknown name.
    EXPECT_EQ(Exec(e, "z").code, kbNieznany);
    EXPECT_EQ(Exec(e, "z+1").code, kbNieznany);
}

TEST(CalcCommands, FormulasAreEvaluatedAnewAtEachUse)
{
    TObliczenia e;
    // ":=" keeps the text and "::=" keeps the value of the moment. With a changed from 1 to 10, f
    // gives 2*10+1 = 21 while v stays at 3. An argument is a value before it enters the formula:
    // sq(1+1)*2 is 2^2*2 = 8.
    RunCommands(e, {
        {"a::=1", kEmpty},
        {"f:=2*a + 1", kEmpty},
        {"v::=2*a + 1", kEmpty},
        {"a::=10", kEmpty},
        {"f", C(21)},
        {"v", C(3)},
        {"sq(x) := x^2", kEmpty},
        {"sq(3)", C(9)},
        {"sq(1+1)*2", C(8)},
        {"k(x) := (x+1)*(x-1)", kEmpty},  // its first parenthesis closes before the end
        {"k(3)", C(8)},
        {"sub(a, b) := a - b", kEmpty},   // blanks around parameters do not count
        {"sub(5, 3)", C(2)},
        {"sub(3 5)", C(-2)},
        {"sub 7 2", C(5)},
        {"sub(1)", kEmpty, kbLiczbaArgumentow},
        {"one() := 1", kEmpty},
        {"one+one", C(2)},
    });
    const TDane* sq = entry(e, "sq");
    ASSERT_NE(sq, nullptr);
    // Parameters are stored as numbered marks counted from zero in the order of the head, so a - b
    // becomes "$0$ - $1$".
    EXPECT_TRUE(SameValue(sq->Wartosc(), T("$0$^2")));
    EXPECT_EQ(sq->Argumentow(), 1);
    EXPECT_TRUE(sq->isFormula());
    EXPECT_TRUE(SameValue(entry(e, "sub")->Wartosc(), T("$0$ - $1$")));
}

TEST(CalcCommands, HeadsThatAreNoDefinitionAreExpressions)
{
    TObliczenia e;
    const int variables = e.ZmienneIlosc();
    // Each head breaks one rule, such as a parameter that is no identifier, an empty one or a
    // missing ")". A blank is enough: "x := 5" fails here, while "f:=2*a + 1" in the test above is
    // a definition. Read as expressions, they end in a syntax error.
    for (const char* s : {"x := 5", "f (x) := x", "f(x+1) := 2", "f(x y) := 2", "f(x, ) := 2", "f(x := 2", "1+x := 2"}) {
        const Outcome o = Exec(e, s);
        EXPECT_EQ(o.code, kbSkladnia) << s;
        EXPECT_TRUE(o.value.IsEmpty()) << s;
    }
    EXPECT_EQ(e.ZmienneIlosc(), variables);
}

TEST(CalcCommands, PiecesAreTriedInOrderOfTheirConditions)
{
    TObliczenia e;
    // The first piece whose condition holds gives the result. With a = -1 both the second and
    // third pieces of p apply, and 2 wins; with a = 0 the constant condition 1 lets the third
    // through. The variable "later" is stored right after q's pieces, so a search running past
    // them would meet it. A condition that itself fails passes its error on.
    RunCommands(e, {
        {"g(x,y) := {x, x>y}, {y, x<=y}", kEmpty},
        {"g(1,2)", C(2)},
        {"g(2,1)", C(2)},
        {"ab(x) := {x, x>0}, {-x, x<=0}", kEmpty},
        {"ab(-3)", C(3)},
        {"ab(4)", C(4)},
        {"s(x) := {x}", kEmpty},  // braces without a condition
        {"s(5)", C(5)},
        {"p:={1, a>0}, {2, a<0}, {3, 1}", kEmpty},
        {"a::=-1", kEmpty},
        {"p", C(2)},
        {"a::=0", kEmpty},
        {"p", C(3)},
        {"q:={1, a>0}, {2, a<0}", kEmpty},
        {"later::=1", kEmpty},
        {"q", kEmpty, kbDziedzina},  // no piece applies, whatever follows in the list
        {"c:={1, 1/0}", kEmpty},
        {"c", kEmpty, kbPrzetwarzanie},
    });
    EXPECT_TRUE(defined(e, "g"));
    EXPECT_TRUE(defined(e, "g#2"));
    // That is why the second piece of ab is found under #3, while the second piece of the
    // two-parameter g is under #2.
    EXPECT_TRUE(defined(e, "ab#3"));  // a one-parameter piece is followed by its derivative
    EXPECT_EQ(entry(e, "ab#3")->Warunek(), QStringLiteral("$0$<=0"));
}

TEST(CalcCommands, RedefinitionRemovesLeftoverPieces)
{
    TObliczenia e;
    Exec(e, "p:={1, a>0}, {2, a<0}, {3, 1}");
    ASSERT_TRUE(defined(e, "p#3"));
    Exec(e, "p:={1, a>0}");
    EXPECT_TRUE(defined(e, "p"));
    EXPECT_FALSE(defined(e, "p#2"));
    EXPECT_FALSE(defined(e, "p#3"));
    Exec(e, "a::=-1");
    // With a = -1 the old second piece would have answered 2, so the domain error shows that it is
    // gone.
    EXPECT_EQ(Exec(e, "p").code, kbDziedzina);

    // Beyond nine pieces as well.
    Exec(e, "w:={1,0},{2,0},{3,0},{4,0},{5,0},{6,0},{7,0},{8,0},{9,0},{10,0},{11,0},{12,1}");
    EXPECT_TRUE(SameValue(Exec(e, "w").value, C(12)));
    Exec(e, "w:={1,0},{2,1}");
    EXPECT_FALSE(defined(e, "w#11"));
    EXPECT_FALSE(defined(e, "w#12"));
    EXPECT_TRUE(SameValue(Exec(e, "w").value, C(2)));

    // A formula that becomes a value, and back.
    Exec(e, "f(x) := x^2");
    Exec(e, "f::=5");
    EXPECT_FALSE(entry(e, "f")->isFormula());
    EXPECT_TRUE(SameValue(Exec(e, "f").value, C(5)));
    // Once f is a plain value it takes no argument, so the call form is a syntax error until the
    // formula is defined again.
    EXPECT_EQ(Exec(e, "f(3)").code, kbSkladnia);
    Exec(e, "f(x) := x+1");
    EXPECT_TRUE(SameValue(Exec(e, "f(3)").value, C(4)));
}

TEST(CalcCommands, DerivativesUseTheFivePointDifference)
{
    TObliczenia e;
    Exec(e, "f(x) := x^2");
    // The points lie 0.01 and 0.02 to either side, and the divisor is 12*0.01. For x^2 at 3 the
    // sum is 8.8804 - 8*8.9401 + 8*9.0601 - 9.1204 = 0.72, and 0.72/0.12 = 6.
    EXPECT_TRUE(SameValue(entry(e, "f'")->Wartosc(),
                          T("(f($0$-0.02)-8*f($0$-0.01)+8*f($0$+0.01)-f($0$+0.02))/0.12")));
    for (const char* s : {"f'(3)", "df(3)"}) {
        const Outcome o = Exec(e, s);
        // Both ASSERTs guard the AsComplex call below, which needs a complex result.
        ASSERT_EQ(o.code, 0) << s;
        ASSERT_TRUE(o.value.IsComplex()) << s;
        EXPECT_NEAR(o.value.AsComplex().Re(), 6, 1e-9) << s;
    }
    Exec(e, "ab(x) := {x, x>0}, {-x, x<=0}");
    // All four points around -2 fall in the piece -x, so the slope is -1.
    EXPECT_NEAR(Exec(e, "ab'(-2)").value.AsComplex().Re(), -1, 1e-9);
    // Later pieces get their derivative under the d-name too, with the suffix of the piece.
    EXPECT_TRUE(defined(e, "dab#3"));
    // No derivative for several parameters or several results.
    Exec(e, "g(x,y) := x*y");
    Exec(e, "h(x) := (x, x^2)");
    EXPECT_FALSE(defined(e, "g'"));
    EXPECT_FALSE(defined(e, "h'"));
}

TEST(CalcCommands, ResultListsGiveARowOfValues)
{
    TObliczenia e;
    // The list is split at its outer commas: t(1) gives 1, (1+1)*2 = 4 and sin(0) = 0. One failing
    // item fails the whole row, as bad(1) shows.
    RunCommands(e, {
        {"h(x) := (x, x^2)", kEmpty},
        {"h(2)", M({{2, 4}})},
        {"t(x) := (x, (x+1)*2, sin(0))", kEmpty},
        {"t(1)", M({{1, 4, 0}})},
        {"u(x) := (x)", kEmpty},  // one item is a plain formula
        {"u(3)", C(3)},
        {"bad(x) := (x, 1/0)", kEmpty},
        {"bad(1)", kEmpty, kbPrzetwarzanie},
    });
    EXPECT_EQ(entry(e, "h")->Wynikow(), 2);
    // Each item is followed by the character U+00FA, the last one included, and the blank after
    // the comma is kept.
    EXPECT_TRUE(SameValue(entry(e, "h")->Wartosc(), T("$0$\u00FA $0$^2\u00FA")));
}

TEST(CalcCommands, ConsoleFormEmptiesTheResultFirst)
{
    TObliczenia e;
    // Starts with a value in it, so a result left over from before the call would be noticed.
    CalcValue wynik = C(1);
    e.WykonajKomende(wynik, QStringLiteral("2+3"), true);
    EXPECT_TRUE(SameValue(wynik, C(5)));
    EXPECT_EQ(e.Blad(), 0);
    EXPECT_EQ(e.Historia().Ilosc(), 1);
    // A comment succeeds without a result, so the 5 of the previous command must not remain.
    e.WykonajKomende(wynik, QStringLiteral("// note"), true);
    EXPECT_TRUE(wynik.IsEmpty());
    e.WykonajKomende(wynik, QStringLiteral("2+"), true);
    EXPECT_TRUE(wynik.IsEmpty());
    EXPECT_NE(e.Blad(), 0);
}

TEST(CalcCommands, IdentifiersAndWholeWordReplacement)
{
    // The empty text counts as an identifier, whereas an apostrophe, a full stop or a letter
    // outside ASCII such as ą does not.
    struct IdCase {
        const char* text;
        bool ident;
    } ids[] = {{"", true},   {"x", true},   {"_a1", true}, {"#$", true},  {"x y", false},
               {"x'", false}, {"x.1", false}, {"ą", false}, {"f(x)", false}};
    for (const IdCase& c : ids)
        EXPECT_EQ(TObliczenia::isIdentyfikator(QString::fromUtf8(c.text)), c.ident) << c.text;

    // A match is replaced when no word character touches it; digits, "_", "#" and "$" count as
    // such. So in "a$0$b $0$" the second mark alone changes. An empty search word leaves the text
    // as it is.
    struct WordCase {
        const char* text;
        const char* old;
        const char* replacement;
        const char* expected;
    } words[] = {
        {"x+x2+x", "x", "$0$", "$0$+x2+$0$"},
        {"x'+x.5+(x)", "x", "y", "y'+y.5+(y)"},  // the apostrophe and the full stop are no word characters
        {"#x $x x_ _x 2x", "x", "y", "#x $x x_ _x 2x"},
        {"  xx x  ", "x", "yy", "xx yy"},        // trimmed afterwards
        {"a$0$b $0$", "$0$", "Q", "a$0$b Q"},
        {"x", "", "y", "x"},
    };
    for (const WordCase& c : words)
        EXPECT_EQ(ZamienSlowo(QString::fromUtf8(c.text), QString::fromUtf8(c.old), QString::fromUtf8(c.replacement)),
                  QString::fromUtf8(c.expected))
            << c.text;
}

TEST(CalcCommands, StackGivesNamesValuesAndPriorities)
{
    TStos s;
    EXPECT_FALSE(s.Istnieje());
    EXPECT_EQ(s.AktualnyPriorytet(), 0);
    // Popping an empty stack gives an empty text and does not fail; the expression reader relies
    // on this when a ")" has no partner.
    EXPECT_TRUE(SameValue(s.Zdejmij(), T("")));
    EXPECT_TRUE(SameValue(s.ZdejmijWartosc(), T("")));
    s.Dodaj(QStringLiteral("("), C(0));
    s.Dodaj(QStringLiteral("sin"), C(15));
    s.Dodaj(C(2.5, 1));
    EXPECT_EQ(s.Ilosc(), 3);
    EXPECT_EQ(s.AktualnyPriorytet(), 2);  // halves to even
    // peek counts from the top, so 1 is the sin entry below the number, while at(0) further down
    // counts from the bottom.
    EXPECT_TRUE(SameValue(s.peek(1)->Wartosc(), C(15)));
    EXPECT_EQ(s.peek(3), nullptr);
    EXPECT_TRUE(SameValue(s.ZdejmijWartosc(), C(2.5, 1)));
    EXPECT_TRUE(SameValue(s.Zdejmij(), T("sin")));
    EXPECT_EQ(s.at(0)->Nazwa(), QStringLiteral("("));
    s.Wyczysc();
    EXPECT_EQ(s.Ilosc(), 0);
}

TEST(CalcCommands, BladCombinesTheEnginesAndTheOperationsCodes)
{
    TObliczenia e;
    Exec(e, "1/0");
    EXPECT_EQ(e.Blad(), kbPrzetwarzanie);
    EXPECT_EQ(e.BladOpis(), QStringLiteral("Błąd przy przetwarzaniu poleceń"));
    // Exec is avoided on purpose: it calls Blad, which would already move the operation's code
    // into the engine. The order of the four checks below matters for the same reason.
    e.WykonajKomende(QStringLiteral("sin(\"a\")"), true);
    EXPECT_EQ(GlobalKodError, kbTypArgumentow);
    EXPECT_EQ(e.BladOpis(), QString());  // not yet the engine's code
    EXPECT_EQ(e.Blad(), kbTypArgumentow);
    EXPECT_EQ(e.BladOpis(), QStringLiteral("Niewłaściwy typ argumentów"));
    Exec(e, "1+1");
    EXPECT_EQ(e.Blad(), 0);
    EXPECT_EQ(e.BladOpis(), QString());
    // Rows of two and four elements do not form a matrix, and this failure has no specific code,
    // so the general description appears.
    Exec(e, "[[1,2],[3,4,5,6]]");
    EXPECT_EQ(e.BladOpis(), QStringLiteral("Nieznany błąd."));
}

TEST(CalcCommands, HugeFactorialsAreInfiniteNotNaN)
{
    TObliczenia e;
    // A double overflows past 170!, so 199! is infinite. The product with 2 is the harder case:
    // the plain complex formula would compute infinity times 0 for the imaginary part and give
    // NaN, which CloseValue does not accept as 0.
    RunCommands(e, {
        {"199!", C(INFINITY)},
        {"199!*2", C(INFINITY)},
    });
}

TEST(CalcCommands, StopRequestEndsTheCommand)
{
    TObliczenia calc;
    // Defined before the request is in force and without history, so it neither fails nor counts
    // in the last check.
    calc.WykonajKomende(QStringLiteral("f(x) := f(x) + 1"), false);
    // Already set when the commands start, and declared outside the block so that it outlives the
    // scope object holding its address.
    std::atomic<bool> stop{true};
    {
        PrzerwanieObliczen scope(&stop);
        // A formula that never ends by itself, a matrix product and element-wise sums each
        // stop where they check the request.
        for (const char* line : {"f(1)", "m1(50)*m1(50)", "m1(50)+m1(50)"}) {
            calc.WykonajKomende(QString::fromLatin1(line), true);
            EXPECT_NE(calc.Blad(), 0) << line;
        }
        // Clearing the flag is enough to compute again; the scope object need not be renewed.
        stop = false;
        EXPECT_TRUE(CalcEqual(calc.WykonajKomende(QStringLiteral("2+3"), true).AsComplex(), CalcComplex(5)));
    }
    // Leaving the block must detach the flag, or later evaluations would go on looking at a local
    // variable of this test.
    EXPECT_EQ(GlobalPrzerwij, nullptr);
    // The one entry is 2+3; the three stopped commands added nothing.
    EXPECT_EQ(calc.Historia().Ilosc(), 1);
}
