/*
 * Checks the calculator's operators on numbers, texts and matrices: arithmetic, powers,
 * factorials, comparisons and logic. Most tests give RunCases rows of an operator name, operands,
 * the expected value and, for refused operands, an error code with kEmpty. The rows also fix which
 * kinds of operand may be mixed, which differs from one operator to the next. Single calls follow
 * where an exact value, a tolerance or only the error code matters.
 */
#include "calc/SysMathOperators.h"
#include "calc/tests/CalcTestSupport.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {
// Comparisons and logic answer with the numbers 1 and 0, so their results can be used in further
// arithmetic.
const CalcValue kTrue = C(1);
const CalcValue kFalse = C(0);
}  // namespace

// Joining strips the quotes of each text and puts the result in double quotes. A number is first
// written out, so 1 becomes "1 + 0i". With a matrix and a single value the operation is applied to
// each element, so adding 1 to [[1,2],[3,4]] gives [[2,3],[4,5]], while two matrices must have the
// same size.
TEST(CalcOperators, AdditionOfNumbersTextsAndMatrices)
{
    RunCases({
        {"+", {C(1), C(2)}, C(3)},
        {"+", {C(1, 2), C(0.5, -2)}, C(1.5)},
        {"+", {T("\"a\""), T("\"b\"")}, T("\"ab\"")},
        {"+", {C(1), T("\"a\"")}, T("\"1 + 0ia\"")},
        {"+", {T("'ab"), T("cd'")}, T("\"abcd'\"")},  // a trailing quote goes only with a leading one
        {"+", {T("\"\""), T("x")}, T("\"x\"")},
        {"+", {T("'"), T("hi")}, T("\"hi\"")},
        {"+", {kEmpty, C(1)}, kEmpty, kbTypArgumentow},
        {"+", {T("a"), kEmpty}, kEmpty, kbTypArgumentow},
        {"+", {kM, C(1)}, M({{2, 3}, {4, 5}})},
        {"+", {C(1), kM}, M({{2, 3}, {4, 5}})},
        {"+", {kM, kM}, M({{2, 4}, {6, 8}})},
        {"+", {kM, M({{1, 2, 3}})}, kEmpty, kbWymiary},
        {"+", {M({{1}}), T("\"a\"")}, MV({{T("\"1 + 0ia\"")}})},
        {"+", {kM, kEmpty}, kEmpty, kbTypArgumentow},
    });
}

// Two reals give a real, and a real with a complex number gives a complex one. The power is the
// exception: the cube root of -8 is not -2 but the principal root 2*exp(i pi/3) = 1 + i sqrt(3).
// As text a real is written without an imaginary part, hence "1.5x".
TEST(CalcOperators, RealsStayNumbers)
{
    // Two reals (abssqr(1) + abssqr(2)) once joined as texts and every other operator refused
    // them; now they compute like any number.
    RunCases({
        {"+", {R(1), R(4)}, R(5)},
        {"+", {R(1), C(2, 1)}, C(3, 1)},
        {"+", {R(1.5), T("\"x\"")}, T("\"1.5x\"")},
        {"-", {R(1), R(4)}, R(-3)},
        {"-", {C(1, 1), R(4)}, C(-3, 1)},
        {"*", {R(3), R(4)}, R(12)},
        {"*", {R(3), C(0, 1)}, C(0, 3)},
        {"/", {R(6), R(4)}, R(1.5)},
        {"/", {C(6), R(4)}, C(1.5)},
        {"/", {R(1), R(0)}, kEmpty, kbPrzetwarzanie},
        {"^", {R(2), R(3)}, R(8)},
        {"^", {R(-8), R(1.0 / 3)}, C(1, std::sqrt(3.0))},  // stays complex where it is
        {"^", {C(2), R(0.5)}, C(std::sqrt(2.0))},
        {"zmienznak", {R(2)}, R(-2)},
        {">", {R(2), C(1)}, kTrue},
        {"<", {R(2), R(3)}, kTrue},
        {"=", {R(1), C(1)}, kTrue},
        {"<>", {R(1), C(1, 1)}, kTrue},
        {"&&", {R(2), R(0)}, kFalse},
        {"not", {R(0)}, kTrue},
    });
}

// Unlike addition, the order decides what is allowed: a matrix minus a number works on each
// element, but a number minus a matrix is refused. Texts are refused on either side.
TEST(CalcOperators, SubtractionNeedsAMatrixOrTwoNumbersOnTheLeft)
{
    RunCases({
        {"-", {C(5), C(7, 1)}, C(-2, -1)},
        {"-", {kM, C(1)}, M({{0, 1}, {2, 3}})},
        {"-", {C(1), kM}, kEmpty, kbTypArgumentow},
        {"-", {kM, M({{1, 1}, {1, 1}})}, M({{0, 1}, {2, 3}})},
        {"-", {kM, M({{1, 1}})}, kEmpty, kbWymiary},
        {"-", {T("\"a\""), C(1)}, kEmpty, kbTypArgumentow},
        {"-", {C(1), T("\"a\"")}, kEmpty, kbTypArgumentow},
        {"-", {MV({{T("a")}}), C(1)}, kEmpty, kbTypArgumentow},
    });
}

// (1+2i)/(3-4i) is (1+2i)(3+4i)/25 = (-5+10i)/25 = -0.2+0.4i. A matrix may be multiplied by a
// number from either side but not divided by one. The infinite cases matter because the plain
// formula would form infinity times 0, which is NaN.
TEST(CalcOperators, ProductsAndQuotients)
{
    RunCases({
        {"*", {C(1, 2), C(3, -4)}, C(11, 2)},
        {"*", {C(INFINITY), C(2)}, C(INFINITY)},  // no NaN from the zero imaginary parts
        {"*", {C(3), C(INFINITY, 1)}, C(INFINITY, 3)},
        {"*", {M({{1, 2, 3}}), M({{1, 2, 3}})}, kEmpty, kbWymiary},
        {"*", {M({{1, 2, 3}}), M({{1}, {2}, {3}})}, M({{14}})},
        {"*", {kM, M({{5, 6}, {7, 8}})}, M({{19, 22}, {43, 50}})},
        {"*", {C(2), kM}, M({{2, 4}, {6, 8}})},
        {"*", {kM, C(0, 1)}, MV({{C(0, 1), C(0, 2)}, {C(0, 3), C(0, 4)}})},
        {"*", {T("a"), C(2)}, kEmpty, kbTypArgumentow},
        {"*", {kEmpty, C(2)}, kEmpty, kbTypArgumentow},
        {"*", {kM, T("a")}, kEmpty, kbTypArgumentow},
        {"/", {C(1, 2), C(3, -4)}, C(-0.2, 0.4)},
        {"/", {C(1), C(0)}, kEmpty, kbPrzetwarzanie},
        {"/", {C(1), C(1e-7, 1e-7)}, kEmpty, kbPrzetwarzanie},  // squared magnitude below 1e-12
        {"/", {kM, C(2)}, kEmpty, kbTypArgumentow},
        {"/", {T("a"), C(2)}, kEmpty, kbTypArgumentow},
    });
    // An n x 1 by 1 x n product larger than any matrix may be is refused, not allocated.
    CalcMatrix column(2048, 1);
    // Each operand is small, but the product would have 2048 x 2048 = 4194304 elements, so the
    // size has to be checked before the result is created.
    CalcMatrix row(1, 2048);
    EXPECT_EQ(Call("*", {column, row}).code, kbTypArgumentow);
}

// For i^i the exponent is i * ln i = i * (i pi/2) = -pi/2, which gives the real number exp(-pi/2).
// The factorial uses only the real part, rounded half to even: 2.5 becomes 2 and 3.5+9i becomes 4.
// Zero and negative numbers give 1, but NaN is refused.
TEST(CalcOperators, NegationPowerAndFactorial)
{
    RunCases({
        {"zmienznak", {M({{1, -2}})}, M({{-1, 2}})},
        {"zmienznak", {C(1, 2)}, C(-1, -2)},
        {"zmienznak", {T("\"a\"")}, kEmpty, kbTypArgumentow},
        {"zmienznak", {MV({{C(1), T("a")}})}, kEmpty, kbTypArgumentow},
        {"zmienznak", {kEmpty}, kEmpty, kbTypArgumentow},
        {"^", {C(0), C(0)}, C(1)},
        {"^", {C(0), C(2)}, C(0)},
        {"^", {C(0), C(0, 1)}, C(0)},
        {"^", {C(2), C(3)}, C(8)},
        {"power", {C(2), C(-1)}, C(0.5)},
        {"^", {C(-1), C(0.5)}, C(0, 1)},
        {"^", {C(0, 1), C(0, 1)}, C(std::exp(-M_PI / 2))},
        {"^", {T("a"), C(2)}, kEmpty, kbTypArgumentow},
        {"^", {C(2), kM}, kEmpty, kbTypArgumentow},
        {"!", {C(5)}, C(120)},
        {"!", {C(2.5)}, C(2)},
        {"!", {C(3.5, 9)}, C(24)},
        {"!", {R(4)}, C(24)},
        {"!", {C(0)}, C(1)},
        {"!", {C(-3)}, C(1)},
        {"!", {T("a")}, kEmpty, kbTypArgumentow},
        {"!", {C(NAN)}, kEmpty, kbTypArgumentow},
        {"!", {kM}, kEmpty, kbTypArgumentow},
    });
}

TEST(CalcOperators, PowersOfZeroAndOfSmallBases)
{
    // A negative power of zero divides by zero instead of giving 0.
    EXPECT_EQ(Call("^", {C(0), C(-1)}).code, kbPrzetwarzanie);
    // The sign of the exponent's real part decides: -0.5+3i still counts as a negative power.
    EXPECT_EQ(Call("^", {C(0), C(-0.5, 3)}).code, kbPrzetwarzanie);
    // A small base keeps its value rather than counting as zero.
    EXPECT_TRUE(CloseValue(Call("^", {C(1e-7), C(1)}).value, C(1e-7)));
    // The / operator refuses a divisor this small as near zero, so a negative power must reach 1e7
    // without that check.
    EXPECT_TRUE(CloseValue(Call("^", {C(1e-7), C(-1)}).value, C(1e7)));
    EXPECT_TRUE(CloseValue(Call("^", {C(1e-8), C(0.5)}).value, C(1e-4)));
}

TEST(CalcOperators, FactorialIsExactUpTo22AndNeverWraps)
{
    // Formerly a 32-bit product: 13! came out as 1932053504.
    struct Case {
        double n;
        double value;
    } cases[] = {
        {13, 6227020800.0},
        {20, 2432902008176640000.0},
        {21, 51090942171709440000.0},
        {22, 1124000727777607680000.0},
    };
    // Compared without a tolerance, because these factorials fit a double exactly. 22! is 2^19
    // times an odd number of about 2.1e15, which is below 2^53.
    for (const Case& c : cases)
        EXPECT_EQ(Call("!", {C(c.n)}).value.AsComplex().Re(), c.value) << c.n;
    // From 23! on the odd factor outgrows 53 bits, so the result is rounded and only its ratio to
    // the reference value is checked.
    EXPECT_NEAR(FactorialOf(23) / 25852016738884976640000.0, 1, 1e-14);
    EXPECT_NEAR(FactorialOf(170) / 7.257415615307994e306, 1, 1e-13);
    // 171! is about 1.2e309, beyond the largest double of about 1.8e308, so 170 is the last
    // argument with a finite result.
    EXPECT_EQ(FactorialOf(171), INFINITY);
    EXPECT_EQ(FactorialOf(INFINITY), INFINITY);
    EXPECT_EQ(FactorialOf(-INFINITY), 1);
    // An argument this large has to be answered without multiplying up to it, or the call would
    // run through 1e10 factors.
    EXPECT_TRUE(SameValue(Call("!", {C(1e10)}).value, C(INFINITY)));
}

// Ordering needs operands without an imaginary part, while equality also takes complex ones and
// allows a small tolerance: 0.1+0.2 and 0.3 differ by about 5.6e-17 and count as equal.
TEST(CalcOperators, ComparisonsAndLogic)
{
    // A number is true unless it is zero within the tolerance, so i is true and 1e-13i is false.
    // The operator => is implication, false only for a true left side and a false right one. Both
    // operands are checked first, so "or" refuses an empty right side even when the left one is
    // already true.
    RunCases({
        {">", {C(1, 2), C(0)}, kEmpty, kbTypArgumentow},
        {"<=", {C(0), C(0, 1e-3)}, kEmpty, kbTypArgumentow},
        {">", {C(2), C(1)}, kTrue},
        {">", {C(1), C(1)}, kFalse},
        {"<", {C(1), C(2)}, kTrue},
        {">=", {C(1), C(1)}, kTrue},
        {"<=", {C(2), C(1)}, kFalse},
        {">", {C(1 + 1e-15), C(1)}, kTrue},  // ordering is exact, equality is not
        {"=", {C(0.1 + 0.2), C(0.3)}, kTrue},
        {"<=>", {C(1, 1), C(1, 1 + 1e-13)}, kTrue},
        {"=", {C(1), C(2)}, kFalse},
        {"<>", {C(1), C(2)}, kTrue},
        {"<>", {C(0.1 + 0.2), C(0.3)}, kFalse},
        {"=", {T("a"), C(1)}, kEmpty, kbTypArgumentow},
        {"<>", {kM, kM}, kEmpty, kbTypArgumentow},
        {"not", {C(0)}, kTrue},
        {"not", {C(2)}, kFalse},
        {"`", {C(0, 1e-13)}, kTrue},
        {"not", {T("a")}, kEmpty, kbTypArgumentow},
        {"&&", {C(2), C(3)}, kTrue},
        {"and", {C(0), C(3)}, kFalse},
        {"||", {C(0), C(0)}, kFalse},
        {"or", {C(0), C(0, 1)}, kTrue},
        {"=>", {C(0), C(5)}, kTrue},
        {"=>", {C(1), C(0)}, kFalse},
        {"=>", {C(1), C(1)}, kTrue},
        {"&&", {T("\"a\""), C(1)}, kEmpty, kbTypArgumentow},
        {"or", {C(1), kEmpty}, kEmpty, kbTypArgumentow},
    });
}
