#include "calc/SysMath.h"
#include "calc/tests/CalcTestSupport.h"

#include <gtest/gtest.h>

namespace {


// "[1,2,...,n]"
std::string longRow(int n)
{
    std::string s = "[";
    for (int k = 1; k <= n; ++k)
        s += std::to_string(k) + (k < n ? "," : "]");
    return s;
}

}  // namespace

TEST(CalcPostfix, LiteralsNumbersAndTexts)
{
    TObliczenia e;
    RunCommands(e, {
        {"i", C(0, 1)},
        {"2.5i", C(0, 2.5)},
        {"1e5i", C(0, 1e5)},
        {"2I", kEmpty, kbSkladnia},
        {"hi", T("hi")},     // a name ending in i that is no number
        {"2pi", T("2pi")},
        {"1e5", C(1e5)},
        {"1E2", C(100)},
        {"1e-5", kEmpty, kbSkladnia},
        {"0.5", C(0.5)},
        {".5", C(0.5)},
        {"5.", C(5)},
        {"0.00001", C(0.00001)},
        {".", kEmpty, kbNieznany},   // a number by its form, but without a value
        {"e5", kEmpty, kbNieznany},
        {".i", kEmpty, kbNieznany},
        {"ei", T("ei")},
        {"pi", C(3.141592653589793)},
        {"e", C(2.718281828459045)},
        {"sin", kEmpty, kbLiczbaArgumentow},
        {"3 4", kEmpty, kbSkladnia},
        {"?", kEmpty, kbSkladnia},
        {"{1}", kEmpty, kbSkladnia},
    });
}

TEST(CalcPostfix, HistoryReferencesCountFromTheOldest)
{
    TObliczenia e;
    RunCommands(e, {
        {"#1", kEmpty, kbHistoria},
        {"10", C(10)},
        {"20", C(20)},
        {"#1", C(10)},
        {"#2+#1", C(30)},
        {"#0", kEmpty, kbHistoria},
        {"#5", kEmpty, kbHistoria},  // four results so far
        {"#x", kEmpty, kbHistoria},
        {"#", kEmpty, kbHistoria},
        {"#99999999999", kEmpty, kbHistoria},
    });
    EXPECT_EQ(e.Historia().Ilosc(), 4);
}

TEST(CalcPostfix, MatrixLiterals)
{
    TObliczenia e;
    Exec(e, "x::=7");
    RunCommands(e, {
        {"[1,2,3]", M({{1, 2, 3}})},
        {"[[1,2],[3,4]]", M({{1, 2}, {3, 4}})},
        {"[[1,2][3,4]]", M({{1, 2}, {3, 4}})},
        {"[[1,2]  [3,4]]", M({{1, 2}, {3, 4}})},
        {"[[1+1, sin(0)], [2i, x]]", MV({{C(2), C(0)}, {C(0, 2), C(7)}})},
        {"[[log(8,2), (1,2) log]]", M({{3, 0}})},  // commas in parentheses stay in their element
        {"[[\"a,b\", 1]]", MV({{T("\"a,b\""), C(1)}})},
        {"[[1],[2]]*[[3,4]]", M({{3, 4}, {6, 8}})},
        {"[]", kEmpty},
        {"[[1,2],[3]]", kEmpty, kbElementyMacierzy},
        {"[[1,2,3,4],[5,6]]", kEmpty, kbElementyMacierzy},
        {"[[1,2],[3,4,5,6]]", kEmpty, kbNieznany},  // passes the row check, does not fit 2 x 2
        {"[[1,2],[]]", kEmpty, kbElementyMacierzy},  // would leave two holes
        {"[ [1,2] ]", kEmpty, kbSkladnia},   // read as one row whose first element is "[1"
        {"[[1/0, 1]]", kEmpty, kbPrzetwarzanie},
        {"[[1, 1/0], [2, 3]]", kEmpty, kbPrzetwarzanie},
        {"[[1, q], [2, 3]]", kEmpty, kbSkladnia},
        {"[1,2", kEmpty, kbSkladnia},
    });
}

TEST(CalcPostfix, MatrixLiteralsOfAnySize)
{
    TObliczenia e;
    for (int n : {100, 101, 1000}) {
        const Outcome o = Exec(e, longRow(n).c_str());
        ASSERT_EQ(o.code, 0) << n;
        ASSERT_TRUE(o.value.IsMatrix());
        const CalcMatrix& m = o.value.AsMatrix();
        EXPECT_EQ(m.Rows(), 1);
        ASSERT_EQ(m.Cols(), n);
        EXPECT_TRUE(SameValue(m.At(0, n - 1), C(n)));
    }
    std::string square = "[";
    for (int r = 0; r < 40; ++r)
        square += longRow(40) + (r < 39 ? "," : "]");
    const Outcome o = Exec(e, square.c_str());
    ASSERT_EQ(o.code, 0);
    EXPECT_EQ(o.value.AsMatrix().Rows(), 40);
    EXPECT_EQ(o.value.AsMatrix().Cols(), 40);
}

// Values once went through their text form on every use: small numbers came back as
// "1E-005 + 0i", which does not read back, and 15 digits lost precision on each trip.
TEST(CalcPostfix, VariablesKeepTheirValues)
{
    TObliczenia e;
    RunCommands(e, {
        {"x::=0.00001", kEmpty},
        {"x*2", C(0.00002)},
        {"s::=1/100000", kEmpty},
        {"s", C(1e-5)},
        {"m::=[[1,2],[3,4]]", kEmpty},
        {"m", M({{1, 2}, {3, 4}})},
        {"det(m)", C(-2)},
        {"m*m", M({{7, 10}, {15, 22}})},
        {"r::=abssqr(3)", kEmpty},
        {"t::=\"a b\"", kEmpty},
        {"t+\"c\"", T("\"a bc\"")},
        {"h::=hi", kEmpty},
        {"hi::=5", kEmpty},
        {"h", T("hi")},  // the text, not the variable its text would name
        {"mf:=[[1,2],[3,4]]", kEmpty},
        {"mf", M({{1, 2}, {3, 4}})},
    });
    EXPECT_TRUE(SameValue(Exec(e, "r").value, R(9)));  // a real stays real
    Exec(e, "third::=2/3");
    EXPECT_TRUE(SameValue(Exec(e, "third").value, C(2.0 / 3)));
    Exec(e, "big::=123456789.123456789*1000");
    EXPECT_TRUE(SameValue(Exec(e, "big").value, C(123456789.123456789 * 1000)));
}

TEST(CalcPostfix, FormulaArgumentsArriveAsValues)
{
    TObliczenia e;
    Exec(e, "f(x) := x*2");
    Exec(e, "first(x, y) := x");
    RunCommands(e, {
        {"f(0.00001)", C(0.00002)},
        {"f(abssqr(3))", C(18)},
        {"f([[1,2]])", M({{2, 4}})},
        {"first([[1],[2]], 0)", M({{1}, {2}})},
        {"f(\"a\")", kEmpty, kbTypArgumentow},  // the operation's own verdict
        {"w(x) := det(x)", kEmpty},
        {"w([[2,0],[0,3]])", C(6)},
        {"c(x) := {x, det(x) > 0}, {-x, 1}", kEmpty},
        {"c([[1,0],[0,-1]])", M({{-1, 0}, {0, 1}})},
        {"lbl(x) := \"x=\" + x", kEmpty},
        {"lbl(3)", T("\"(3 + 0i)=3 + 0i\"")},  // a text of the body shows the argument
        {"lbl([[1]])", kEmpty, kbNieznany},
        {"z::=1/0", kEmpty, kbPrzetwarzanie},
        {"f(z)", kEmpty, kbNieznany},
        {"g(x) := first(x, x) + 1", kEmpty},
        {"g(1/3)", C(1.0 / 3 + 1)},
    });
    EXPECT_TRUE(SameValue(Exec(e, "f(2/3)").value, C(4.0 / 3)));
}

TEST(CalcPostfix, SelfReferenceEndsWithTheGeneralFailure)
{
    TObliczenia e;
    for (const char* def : {"r:=r+1", "a:=b", "b:=a*2", "n(x):=n(x+1)", "cond(x):={1, cond(x)>0}", "mat:=[[mat]]",
                            "list(x):=(list(x), 1)"})
        Exec(e, def);
    for (const char* use : {"r", "a", "b", "n(1)", "cond(1)", "mat", "list(1)"}) {
        const Outcome o = Exec(e, use);
        EXPECT_EQ(o.code, kbNieznany) << use;
        EXPECT_TRUE(o.value.IsEmpty()) << use;
    }
    // Recursion that ends stays fine well inside the limit.
    Exec(e, "fact(n) := {1, n<=1}, {n*fact(n-1), n>1}");
    EXPECT_TRUE(CloseValue(Exec(e, "fact(20)").value, C(2432902008176640000.0)));
    EXPECT_TRUE(SameValue(Exec(e, "1+1").value, C(2)));  // the engine is usable afterwards
}

TEST(CalcPostfix, CommandsThatWouldRunForHoursAreCut)
{
    TObliczenia e;
    Exec(e, "f(n) := {f(n-1)+f(n-1), n>0}, {1, 1}");
    EXPECT_TRUE(SameValue(Exec(e, "f(10)").value, C(1024)));
    EXPECT_EQ(Exec(e, "f(60)").code, kbNieznany);
    // Evaluating the same list again stays within a budget of its own.
    try {
        EXPECT_TRUE(e.Rezultat().IsEmpty());
    } catch (const ECalcError&) {
    }
    EXPECT_EQ(e.Blad(), kbNieznany);
    EXPECT_TRUE(SameValue(Exec(e, "f(3)").value, C(8)));
}

TEST(CalcPostfix, FormulasThatRedefineThemselvesWhileInUse)
{
    TObliczenia e;
    Exec(e, "p:={p:=5, 1}, {2, 1}");
    // The first piece's body replaces p (removing p#2) while p is being evaluated.
    const Outcome o = Exec(e, "p");
    EXPECT_EQ(o.code, 0);
    EXPECT_TRUE(o.value.IsEmpty());
    EXPECT_TRUE(SameValue(Exec(e, "p").value, C(5)));
    EXPECT_FALSE(e.ZmienneID(QStringLiteral("p#2")) >= 0);
}
