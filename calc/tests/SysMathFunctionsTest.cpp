/*
 * Checks the calculator's function table, its functions of numbers, its matrix builders and its
 * error texts. Most tests hand RunCases a table of rows: a function name, its arguments, the
 * expected value and, for a call that must fail, an error code next to kEmpty. Tests that need
 * more than one expected value per row use Call and read the code and value from the Outcome it
 * returns. The random matrix test also depends on shared generator state, so it sets the seed
 * before it draws.
 */
#include "calc/SysMathFunctions.h"
#include "calc/tests/CalcTestSupport.h"

#include <cmath>
#include <gtest/gtest.h>
#include <set>

namespace {

// Expected at the poles that a function answers with a NaN value. Other poles end in
// kbPrzetwarzanie and an empty value, and the tables below keep the two apart.
const CalcValue kNaN = CalcComplex::NaN();
// The double nearest to pi, not pi itself, so a sine or cosine taken at its multiples is zero only
// if the function clamps tiny results.
const double kPi = M_PI;

}  // namespace

// Flattens the whole table into one text of "name priority arity" entries joined by bars. The
// operator || is itself made of bars, so "and 10 2||| 5 2" reads as one separator followed by the
// name ||. That does no harm, because the texts are compared whole and never split.
TEST(CalcFunctionTable, RegistersEveryNameWithItsPriorityAndArity)
{
    // The reader orders tokens by these priorities, so each one matters.
    const char* expected =
        "pi 30 0|e 30 0|zmienznak 20 1|+ 5 2|- 5 2|* 10 2|/ 10 2|abs 15 1|abssqr 15 1|! 15 1|"
        "sin 15 1|cos 15 1|tan 15 1|tg 15 1|cotan 15 1|cot 15 1|ctg 15 1|secant 15 1|sec 15 1|"
        "cosecant 15 1|csc 15 1|arcsin 15 1|arccos 15 1|arctan 15 1|arctg 15 1|arccotan 15 1|"
        "arcctg 15 1|arcsec 15 1|arccsc 15 1|sinh 15 1|cosh 15 1|tanh 15 1|tgh 15 1|cotanh 15 1|"
        "coth 15 1|ctgh 15 1|secanth 15 1|sech 15 1|cosecanth 15 1|csch 15 1|arccosh 15 1|"
        "arcsinh 15 1|arctanh 15 1|arccoth 15 1|arcsech 15 1|arccsch 15 1|radtodeg 15 1|"
        "degtorad 15 1|gradtodeg 15 1|degtograd 15 1|radtograd 15 1|gradtorad 15 1|loge 15 1|"
        "ln 15 1|log2 15 1|log10 15 1|log 15 2|power 15 2|^ 15 2|combination 15 2|variation 15 2|"
        "sqr 15 1|sqrt 15 1|angle 15 1|sign 15 1|conjugate 15 1|inverse 15 1|trans 15 1|m0 15 2|"
        "m1 15 1|mr 15 2|norm 15 1|det 15 1|> 15 2|< 15 2|<> 15 2|<= 15 2|>= 15 2|=> 15 2|"
        "<=> 15 2|&& 10 2|and 10 2||| 5 2|or 5 2|` 30 1|not 30 1|= 15 2";
    QStringList actual;
    const TListaFunkcji& t = BuiltIns();
    // Entries are taken in index order, so the test fixes the order of registration as well as the
    // contents.
    for (int i = 0; i < t.Ilosc(); ++i)
        actual << QStringLiteral("%1 %2 %3").arg(t.FunkcjeInfo(i)->Nazwa()).arg(t.FunkcjeInfo(i)->Priorytet()).arg(t.FunkcjeInfo(i)->Argumentow());
    EXPECT_EQ(actual.join(u'|'), QString::fromLatin1(expected));
    // A function added to the table or removed from it must change both the expected text and this
    // count.
    EXPECT_EQ(t.Ilosc(), 87);
}

TEST(CalcFunctionTable, LooksNamesUpInAnyCaseAndFindsTheFirst)
{
    // A table of its own, because the test adds entries and finally clears it, which must not
    // touch the one that BuiltIns() shares.
    TListaFunkcji t;
    RejestrujFunkcjeWbudowane(t);
    EXPECT_EQ(t.FunkcjeID(QStringLiteral("SIN")), t.FunkcjeID(QStringLiteral("sin")));
    EXPECT_EQ(t.FunkcjeInfo(t.FunkcjeID(QStringLiteral("Sin")))->Nazwa(), QStringLiteral("sin"));
    // Lookup wants the full name: "arccotan" and "arcctg" are registered, but a shortened form
    // gives -1 and not the nearest match.
    EXPECT_EQ(t.FunkcjeID(QStringLiteral("arccot")), -1);  // no such function
    EXPECT_EQ(t.FunkcjeID(QStringLiteral("exp")), -1);
    // -1 is what a failed lookup returns, so passing it straight on yields a null pointer instead
    // of reading outside the table. The index just past the end is treated alike.
    EXPECT_EQ(t.FunkcjeInfo(-1), nullptr);
    EXPECT_EQ(t.FunkcjeInfo(t.Ilosc()), nullptr);

    // New entries go to the end, so the count before registering is the index that the first
    // duplicate gets.
    const int first = t.Ilosc();
    t.RejestrujFunkcje(QStringLiteral("Dup"), 1, 0, nullptr);
    t.RejestrujFunkcje(QStringLiteral("DUP"), 2, 0, nullptr);
    EXPECT_EQ(t.FunkcjeID(QStringLiteral("dUp")), first);
    // The second registration is kept as an entry of its own, although lookup by name stops at the
    // first. Its name was given as "DUP" and reads back in lower case.
    EXPECT_EQ(t.FunkcjeInfo(first + 1)->Nazwa(), QStringLiteral("dup"));
    t.FunkcjeWyczysc();
    EXPECT_EQ(t.Ilosc(), 0);
    EXPECT_EQ(t.FunkcjeID(QStringLiteral("sin")), -1);

    EXPECT_TRUE(SameValue(Call("SIN", {C(0)}).value, C(0)));
}

// Runs over the table itself, so a function registered later is covered without a new row here.
TEST(CalcFunctionTable, EveryEntryRejectsTheEmptyValueWithoutRaising)
{
    // Each operation must check its arguments: an empty value is never a valid one.
    const TListaFunkcji& t = BuiltIns();
    for (int i = 0; i < t.Ilosc(); ++i) {
        const TFunkcjeDane* f = t.FunkcjeInfo(i);
        // Constants such as pi take no argument, so they have nothing to reject.
        if (f->Argumentow() == 0)
            continue;
        // The vector constructor fills all the positions with default CalcValue objects, which are
        // empty. The arity from the table decides how many there are.
        const Outcome o = Call(f->Nazwa().toUtf8().constData(), std::vector<CalcValue>(f->Argumentow()));
        EXPECT_EQ(o.code, kbTypArgumentow) << f->Nazwa().toStdString();
        EXPECT_TRUE(o.value.IsEmpty()) << f->Nazwa().toStdString();
    }
}

// Zero often has a rule of its own: sign(0) is 0 and the logarithms of 0 are minus infinity, while
// inverse(0) is an error. The roots can be checked by squaring: (2+i)^2 = 3+4i and (1-2i)^2 =
// -3-4i, so the result keeps a real part that is not negative. ln(-1) is ln 1 plus i times the
// angle pi.
TEST(CalcFunctions, ConstantsAndFunctionsOfOneNumber)
{
    RunCases({
        {"pi", {}, C(3.141592653589793)},
        {"e", {}, C(2.718281828459045)},
        {"abs", {C(3, 4)}, C(5)},
        {"abssqr", {C(3, 4)}, R(25)},
        {"angle", {C(-1)}, R(kPi)},
        {"angle", {C(0, -2)}, R(-kPi / 2)},
        {"sign", {C(3, 4)}, C(0.6, 0.8)},
        {"sign", {C(0)}, C(0)},
        {"sign", {C(1e-7)}, kEmpty, kbPrzetwarzanie},  // z / |z| divides by a near-zero number
        {"conjugate", {C(1, 2)}, C(1, -2)},
        {"inverse", {C(0, 2)}, C(0, -0.5)},
        {"inverse", {C(0)}, kEmpty, kbPrzetwarzanie},
        {"sqr", {C(1, 1)}, C(0, 2)},
        {"sqrt", {C(-4)}, C(0, 2)},
        {"sqrt", {C(0)}, C(0)},
        {"sqrt", {C(3, 4)}, C(2, 1)},
        {"sqrt", {C(-3, -4)}, C(1, -2)},
        {"log2", {C(8)}, C(3)},
        {"log2", {C(0)}, C(-INFINITY)},
        {"log10", {C(1000)}, C(3)},
        {"log10", {C(0)}, C(-INFINITY)},
        {"loge", {C(M_E)}, C(1)},
        {"ln", {C(-1)}, C(0, kPi)},
        {"ln", {C(0)}, C(-INFINITY)},
        {"abs", {T("\"a\"")}, kEmpty, kbTypArgumentow},
        {"sqrt", {M({{4}})}, kEmpty, kbTypArgumentow},
        {"sin", {T("\"a\"")}, kEmpty, kbTypArgumentow},
        {"sin", {R(kPi / 2)}, C(1)},  // a real argument counts as real + 0i
    });
}

// Poles come in two kinds. cotan(0) and secant(pi/2) give NaN, while ctg(pi) and sec(3pi/2) get as
// far as dividing by a clamped zero and fail with kbPrzetwarzanie. A change to the clamp therefore
// also changes which of these calls fail.
TEST(CalcFunctions, Trigonometry)
{
    // Some rows check each other. arcsin(2) and arccos(2) add up to pi/2, as their imaginary parts
    // cancel. arcsec(2) is arccos(1/2) = pi/3 and arccsc(2) is arcsin(1/2) = pi/6. For
    // arccotan(-1) the arctangent of -1 is -pi/4, and adding pi gives 3pi/4.
    RunCases({
        {"sin", {C(0)}, C(0)},
        {"sin", {C(kPi)}, C(0)},  // exactly, by the clamp
        {"sin", {C(1, 1)}, C(1.2984575814159773, 0.6349639147847361)},
        {"cos", {C(kPi)}, C(-1)},
        {"cos", {C(1, 1)}, C(0.8337300251311491, -0.9888977057628651)},
        {"tan", {C(kPi / 2)}, kNaN},
        {"tg", {C(kPi / 4)}, C(1)},
        {"tan", {C(1, 1)}, C(0.27175258531951174, 1.0839233273386946)},
        {"cotan", {C(0)}, kNaN},
        {"cot", {C(kPi / 4)}, C(1)},
        {"ctg", {C(kPi)}, kEmpty, kbPrzetwarzanie},  // sin(pi) is exactly 0
        {"secant", {C(kPi / 2)}, kNaN},
        {"sec", {C(0)}, C(1)},
        {"sec", {C(3 * kPi / 2)}, kEmpty, kbPrzetwarzanie},
        {"cosecant", {C(0)}, kNaN},
        {"csc", {C(kPi / 2)}, C(1)},
        {"arcsin", {C(1)}, C(kPi / 2)},
        {"arcsin", {C(0.5)}, C(kPi / 6)},
        {"arcsin", {C(2)}, C(kPi / 2, -1.3169578969248166)},  // the formula's own branch
        {"arccos", {C(0.5)}, C(kPi / 3)},
        {"arccos", {C(2)}, C(0, 1.3169578969248166)},
        {"arctan", {C(1, 5)}, C(kPi / 4)},  // the real part alone
        {"arctg", {C(-1)}, C(-kPi / 4)},
        {"arccotan", {C(-1)}, C(3 * kPi / 4)},  // pi in full, not 3.14159265
        {"arcctg", {C(1)}, C(kPi / 4)},
        {"arccotan", {C(0)}, kEmpty, kbPrzetwarzanie},
        {"arcsec", {C(0)}, kNaN},
        {"arcsec", {C(2)}, C(kPi / 3)},
        {"arccsc", {C(0)}, kNaN},
        {"arccsc", {C(2)}, C(kPi / 6)},
    });
    // The arccotan correction is pi to the last bit.
    EXPECT_EQ(Call("arccotan", {C(-1)}).value.AsComplex().Re(), -std::atan(1.0) + kPi);
}

// sinh drops the imaginary part and gives a real, while cosh works on the whole complex number.
// sinh also turns 1e-13 into 0 but keeps 1e-10, so its clamp lies between the two.
TEST(CalcFunctions, Hyperbolic)
{
    // The inverse functions come in reciprocal pairs: arccoth(2) equals arctanh(0.5), arcsech(0.5)
    // equals arccosh(2), and arccsch(1) equals arcsinh(1). arcsech(0) is answered as infinity, but
    // 1e-7 is not zero and fails as a division by a near-zero number.
    RunCases({
        {"sinh", {C(1)}, R(1.1752011936438014)},
        {"sinh", {C(1, 1)}, R(1.1752011936438014)},  // the real part alone
        {"sinh", {C(1e-13)}, R(0)},
        {"sinh", {C(1e-10)}, R(1e-10)},
        {"cosh", {C(0)}, C(1)},
        {"cosh", {C(1, 1)}, C(0.8337300251311491, 0.9888977057628651)},
        {"tanh", {C(0)}, C(0)},
        {"tgh", {C(1)}, C(0.7615941559557649)},
        {"tanh", {C(0, kPi / 2)}, kEmpty, kbPrzetwarzanie},  // cosh is zero there
        {"cotanh", {C(0)}, kNaN},
        {"coth", {C(1)}, C(1.3130352854993312)},
        {"ctgh", {C(1)}, C(1.3130352854993312)},
        {"secanth", {C(0)}, C(1)},
        {"sech", {C(1)}, C(0.6480542736638855)},
        {"cosecanth", {C(0)}, kNaN},
        {"csch", {C(1)}, C(0.8509181282393216)},
        {"arccosh", {C(1)}, C(0)},
        {"arccosh", {C(2)}, C(1.3169578969248166)},
        {"arcsinh", {C(1)}, C(0.881373587019543)},
        {"arctanh", {C(1)}, C(INFINITY)},
        {"arctanh", {C(-1)}, C(-INFINITY)},
        {"arctanh", {C(0.5)}, C(0.5493061443340549)},
        {"arccoth", {C(1)}, C(INFINITY)},
        {"arccoth", {C(-1)}, C(-INFINITY)},
        {"arccoth", {C(2)}, C(0.5493061443340549)},
        {"arcsech", {C(0)}, C(INFINITY)},
        {"arcsech", {C(0.5)}, C(1.3169578969248166)},
        {"arcsech", {C(1e-7)}, kEmpty, kbPrzetwarzanie},
        {"arccsch", {C(0)}, kNaN},
        {"arccsch", {C(1)}, C(0.881373587019543)},
    });
}

// Half a turn is pi radians, 180 degrees or 200 grads. An imaginary part is ignored, so 1+5i
// radians converts like 1, whereas texts and matrices are refused.
TEST(CalcFunctions, UnitConversionsGiveReals)
{
    RunCases({
        {"radtodeg", {C(kPi)}, R(180)},
        {"radtodeg", {C(1, 5)}, R(57.29577951308232)},
        {"radtodeg", {R(2)}, R(2 * 57.29577951308232)},
        {"radtodeg", {T("\"a\"")}, kEmpty, kbTypArgumentow},
        {"radtodeg", {M({{1}})}, kEmpty, kbTypArgumentow},
        {"degtorad", {C(180, 3)}, R(kPi)},
        {"gradtodeg", {C(100)}, R(90)},
        {"degtograd", {C(90)}, R(100)},
        {"radtograd", {C(kPi)}, R(200)},
        {"gradtorad", {C(200)}, R(kPi)},
    });
    // Products formed left to right in doubles, exactly as written.
    EXPECT_EQ(Call("gradtodeg", {C(3)}).value.AsReal(), 3 * 0.015707963267948967 * 57.29577951308232);
}

// The result is ln z / ln base. For -8 to base 2 that is (ln 8 + i pi) / ln 2 = 3 + i pi / ln 2.
// Base 1 makes the divisor ln 1 = 0, an error even when z is 0, so the infinite answers for z = 0
// must not hide it.
TEST(CalcFunctions, LogarithmToABase)
{
    RunCases({
        {"log", {C(8), C(2)}, C(3)},
        {"log", {C(8), C(2, 7)}, C(3)},  // the base's real part alone
        {"log", {C(-8), C(2)}, C(3, kPi / std::log(2.0))},
        {"log", {C(8), C(1)}, kEmpty, kbPrzetwarzanie},
        {"log", {C(0), C(2)}, C(-INFINITY)},
        {"log", {C(0), C(0.5)}, C(INFINITY)},  // the limit of ln z / ln 0.5
        {"log", {C(0), C(1)}, kEmpty, kbPrzetwarzanie},
        {"log", {T("\"a\""), C(2)}, kEmpty, kbTypArgumentow},
        {"log", {C(8), M({{2}})}, kEmpty, kbTypArgumentow},
    });
}

// The number chosen comes first and the size of the set second: combination(2, 5) is 5*4/2 = 10
// and variation(2, 5) is 5*4 = 20. Both are rounded half to even before use, so 2.5 and 5.5 become
// 2 and 6. A negative count gives 0, while a negative set size continues the falling product.
TEST(CalcFunctions, CombinationsAndVariations)
{
    // Formerly built on the wrapping 32-bit factorial, wrong from 13 on.
    RunCases({
        {"combination", {C(2), C(5)}, C(10)},
        {"variation", {C(2), C(5)}, C(20)},
        {"combination", {C(13), C(26)}, C(10400600)},
        {"variation", {C(13), C(13)}, C(6227020800.0)},
        {"combination", {C(30), C(60)}, C(118264581564861424.0)},
        {"variation", {C(20), C(30)}, C(73096577329197271449600000.0)},
        {"combination", {C(500), C(1000)}, C(INFINITY)},
        {"combination", {C(2.5), C(5.5)}, C(15)},  // rounded half to even: 6 over 2
        {"combination", {C(0), C(0)}, C(1)},
        {"combination", {C(5), C(3)}, C(0)},  // more chosen than there are
        {"variation", {C(5), C(3)}, C(0)},
        {"combination", {C(-1), C(5)}, C(0)},
        {"variation", {C(-1), C(5)}, C(0)},
        {"combination", {C(2), C(-4)}, C(10)},  // (-4 over 2) = 10
        {"variation", {C(2), C(-4)}, C(20)},    // (-4)(-5)
        {"combination", {T("\"a\""), C(5)}, kEmpty, kbTypArgumentow},
        {"variation", {C(2), C(INFINITY)}, kEmpty, kbTypArgumentow},
        {"combination", {C(1e15), C(2e15)}, C(INFINITY)},
    });
}

TEST(CalcFunctions, MatrixBuildersAndNorm)
{
    // The expected 2 x 3 matrix is filled element by element, so the comparison is against
    // explicit zeros.
    CalcMatrix zeros(2, 3);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
            zeros.At(r, c) = C(0);
    // Sizes are rounded half to even, so 2.5 rows become 2, and a size below 1 is refused. The
    // norm 6 agrees with the largest column sum of absolute values: 2+4 against 1+3. Only square
    // matrices of numbers have a norm here.
    RunCases({
        {"m0", {C(2), C(3)}, zeros},
        {"m0", {C(2.5), R(3)}, zeros},
        {"m0", {C(0), C(3)}, kEmpty, kbTypArgumentow},
        {"m0", {C(2), C(-1)}, kEmpty, kbTypArgumentow},
        {"m0", {T("\"2\""), C(3)}, kEmpty, kbTypArgumentow},
        {"m0", {C(100000), C(100000)}, kEmpty, kbTypArgumentow},  // refused, not allocated
        {"m1", {C(2)}, M({{1, 0}, {0, 1}})},
        {"m1", {C(0)}, kEmpty, kbTypArgumentow},
        {"mr", {C(0), C(1)}, kEmpty, kbTypArgumentow},
        {"norm", {M({{1, -2}, {3, 4}})}, R(6)},
        {"norm", {M({{0, 0}, {0, 0}})}, R(0)},
        {"norm", {MV({{C(3, 4)}})}, R(3)},  // the real part of each element
        {"norm", {M({{1, 2, 3}})}, kEmpty, kbTypArgumentow},
        {"norm", {C(1)}, kEmpty, kbTypArgumentow},
        {"norm", {MV({{T("a")}})}, kEmpty, kbTypArgumentow},
    });
}

TEST(CalcFunctions, RandomMatrixDrawsWholeNumbersFromMinus20To19)
{
    // A fixed seed makes the draws repeat from run to run, so the checks on the smallest and
    // largest value cannot fail now and then by chance.
    UstawZiarnoLosowania(1);
    const Outcome one = Call("mr", {C(1), C(1)});
    ASSERT_TRUE(one.value.IsMatrix());
    EXPECT_EQ(one.value.AsMatrix().Rows(), 1);

    // 4000 elements over 40 possible values make about 100 draws for each, enough to expect every
    // value at least once.
    const Outcome o = Call("mr", {C(40), C(100)});
    ASSERT_EQ(o.code, 0);
    const CalcMatrix& m = o.value.AsMatrix();
    ASSERT_EQ(m.Rows(), 40);
    ASSERT_EQ(m.Cols(), 100);
    // A set drops repeats and keeps its elements sorted, so its ends are the extremes drawn and
    // its size is the number of different values.
    std::set<double> seen;
    for (int r = 0; r < m.Rows(); ++r)
        for (int c = 0; c < m.Cols(); ++c) {
            const CalcComplex& z = m.At(r, c).AsComplex();
            EXPECT_EQ(z.Im(), 0);
            EXPECT_EQ(z.Re(), std::round(z.Re()));
            seen.insert(z.Re());
        }
    EXPECT_EQ(*seen.begin(), -20);
    EXPECT_EQ(*seen.rbegin(), 19);
    EXPECT_EQ(seen.size(), 40u);  // 4000 draws reach all 40 values
}

// Code 0 has an empty text, and a code without a text of its own, negative ones included, falls
// back to the general message.
TEST(CalcErrors, TextsOfEveryCode)
{
    struct Case {
        int code;
        const char* text;
    } cases[] = {
        {0, ""},
        {5, "Błąd przy przetwarzaniu poleceń"},
        {7, "Złe wymiary argumentów"},
        {13, "Niewłaściwa liczba argumentów"},
        {15, "Nieprawidłowe odwołanie w historii"},
        {20, "Niewłaściwy typ argumentów"},
        {23, "Błąd składni"},
        {29, "Zła liczba elementów w macierzy"},
        {82, "Element nie należy do dziedziny"},
        {1234, "Nieznany błąd."},
        {1, "Nieznany błąd."},
        {-5, "Nieznany błąd."},
    };
    // The Polish letters take several bytes in UTF-8, so the expected text has to be decoded with
    // fromUtf8; fromLatin1 would break them up.
    for (const Case& c : cases)
        EXPECT_EQ(OpisBledu(c.code), QString::fromUtf8(c.text)) << c.code;
}
