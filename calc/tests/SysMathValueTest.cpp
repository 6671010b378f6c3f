/*
 * Pins down the calculator's value layer: complex arithmetic and its tolerances, the text forms of
 * values, conversions to plain numbers, and shared matrices. Where one rule has many edges, the
 * test walks a table of inputs with expected results, so a new edge case is one more row. The
 * tests share no state and can run in any order.
 */
#include "calc/SysMathErrors.h"
#include "calc/SysMathValue.h"
#include "calc/tests/CalcTestSupport.h"

#include <cmath>
#include <gtest/gtest.h>

TEST(CalcComplex, StoresTinyPartsAsExactZero)
{
    // The limit is inclusive: a part of exactly 1e-12 is cleared, while 1.1e-12 below is kept
    // unchanged.
    const CalcComplex z(1e-12, -1e-12);
    EXPECT_EQ(z.Re(), 0.0);
    EXPECT_EQ(z.Im(), 0.0);
    // The comparison above cannot see this, because -0.0 == 0.0 is true; only the sign bit tells
    // them apart.
    EXPECT_FALSE(std::signbit(z.Im()));  // never "-0" in a text form
    EXPECT_TRUE(z.NearZero());
    const CalcComplex w(1.1e-12, -2e-12);
    EXPECT_EQ(w.Re(), 1.1e-12);
    EXPECT_FALSE(w.NearZero());
    // Arithmetic results are clamped too.
    EXPECT_EQ((CalcComplex(1 + 1e-13, 0) - CalcComplex(1, 0)).Re(), 0.0);
    // Clearing tiny parts must not swallow NaN, which compares false with every limit.
    EXPECT_TRUE(std::isnan(CalcComplex::NaN().Re()));
}

TEST(CalcComplex, EqualityUsesRelativeToleranceWithAbsoluteFloor)
{
    // At 1e6 a gap of 1e-7 is 1e-13 of the value and passes, while 1e-5 is 1e-11 of it and fails.
    // Near 0 a relative limit would shrink to nothing, so the fixed 1e-12 applies. Equal
    // infinities need care, since their difference is NaN.
    struct Case {
        double a, b;
        bool equal;
    } cases[] = {
        {0.1 + 0.2, 0.3, true},          {1, 1 + 1e-13, true},     {1, 1 + 1e-11, false},
        {1e6, 1e6 + 1e-7, true},         {1e6, 1e6 + 1e-5, false}, {0, 1e-12, true},
        {0, 2e-12, false},               {-1, 1, false},           {INFINITY, INFINITY, true},
        {NAN, NAN, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SameWithinTolerance(c.a, c.b), c.equal) << c.a << " vs " << c.b;
    EXPECT_TRUE(CalcEqual(CalcComplex(0.1 + 0.2, 1), CalcComplex(0.3, 1)));
    // Both parts must agree; equal magnitudes are not enough.
    EXPECT_FALSE(CalcEqual(CalcComplex(1, 1), CalcComplex(1, -1)));
}

TEST(CalcComplex, DivisionByNearZeroFails)
{
    EXPECT_THROW(CalcComplex(1, 0) / CalcComplex(0, 0), ECalcDivision);
    // The limit is on the squared magnitude: 1e-6 is still "zero" for a divisor.
    EXPECT_THROW(CalcComplex(1, 0) / CalcComplex(1e-6, 0), ECalcDivision);
    EXPECT_THROW(CalcComplex(1, 0) / CalcComplex::NaN(), ECalcDivision);
    // 1.1e-6 squared is 1.21e-12, just above the limit that 1e-6 squared (1e-12) does not pass.
    const CalcComplex q = CalcComplex(1, 0) / CalcComplex(1.1e-6, 0);
    EXPECT_NEAR(q.Re(), 1 / 1.1e-6, 1e-3);
    // Large divisors do not overflow on the way.
    const CalcComplex big = CalcComplex(1e300, 1e300) / CalcComplex(1e300, 1e300);
    // Squaring 1e300 gives 1e600, beyond a double's range, so a plain re*re + im*im denominator
    // would become infinite and lose the quotient.
    EXPECT_DOUBLE_EQ(big.Re(), 1);
    EXPECT_EQ(big.Im(), 0);
}

TEST(CalcValue, NumberTextFollowsTheCalculatorsOwnForm)
{
    // Both forms keep 15 significant digits without trailing zeros and switch to an exponent below
    // 0.0001 and from 1e15 up. They differ in the exponent: inside a complex number it is padded
    // to three digits, so 1E-5 becomes 1E-005.
    struct Case {
        double x;
        const char* real;
        const char* inComplex;
    } cases[] = {
        {0, "0", "0"},
        {-0.0, "0", "0"},
        {1, "1", "1"},
        {-1.5, "-1.5", "-1.5"},
        {1.0 / 3, "0.333333333333333", "0.333333333333333"},
        {2.0 / 3, "0.666666666666667", "0.666666666666667"},
        {0.0001, "0.0001", "0.0001"},
        {0.00001, "1E-5", "1E-005"},
        {-0.000012345, "-1.2345E-5", "-1.2345E-005"},
        {999999999999999, "999999999999999", "999999999999999"},
        {1e15, "1E15", "1E015"},
        {1.5e20, "1.5E20", "1.5E020"},
        {999999999999999.9, "1E15", "1E015"},  // rounds to 15 digits first
        {123456789012345678.0, "1.23456789012346E17", "1.23456789012346E017"},
        {1e300, "1E300", "1E300"},
        {-2.5e-300, "-2.5E-300", "-2.5E-300"},
        {1.1752011936438014, "1.1752011936438", "1.1752011936438"},
        {INFINITY, "INF", "INF"},
        {-INFINITY, "-INF", "-INF"},
        {NAN, "NAN", "NAN"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CalcNumberText(c.x), QString::fromLatin1(c.real)) << c.real;
        EXPECT_EQ(CalcNumberText(c.x, true), QString::fromLatin1(c.inComplex)) << c.inComplex;
    }
}

TEST(CalcValue, TextFormsOfEveryKind)
{
    // A complex value shows its imaginary part even when it is 0, and a negative one turns the
    // joining sign into a minus. Its exponents take the padded form, a real's the short one.
    struct Case {
        CalcValue v;
        const char* text;
    } cases[] = {
        {C(3, 4), "3 + 4i"},
        {C(3, -4), "3 - 4i"},
        {C(2), "2 + 0i"},
        {C(-1.5), "-1.5 + 0i"},
        {C(1e-5), "1E-005 + 0i"},
        {C(1.5e20, -1e-5), "1.5E020 - 1E-005i"},
        {C(-INFINITY), "-INF + 0i"},
        {C(0, -INFINITY), "0 - INFi"},
        {CalcComplex::NaN(), "NAN + NANi"},
        {R(14), "14"},
        {R(1e-5), "1E-5"},
        {T("\"ab\""), "\"ab\""},
        {T("'ab'"), "'ab'"},
        {T("hi"), "hi"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CalcTextForm(c.v), QString::fromUtf8(c.text)) << c.text;
    EXPECT_THROW(CalcTextForm(M({{1, 2}})), ECalcNoText);
    EXPECT_THROW(CalcTextForm(CalcValue()), ECalcNoText);
}

TEST(CalcValue, ConversionsToRealAndInteger)
{
    // Halves go to the even neighbour: 2.5 gives 2 but 3.5 gives 4. The imaginary part is ignored,
    // and the range check covers exactly the 32-bit integers. The lowest one is written as a
    // subtraction because 2147483648 is not an int literal.
    struct Case {
        CalcValue v;
        bool ok;
        int n;
    } cases[] = {
        {C(2.5), true, 2},         {C(3.5), true, 4},       {C(-2.5), true, -2},   {C(-3.5), true, -4},
        {C(2.4999, 7), true, 2},   {R(1e9), true, 1000000000}, {R(-0.5), true, 0},
        {C(2147483647), true, 2147483647}, {C(-2147483648.0), true, -2147483647 - 1},
        {C(2147483648.0), false, 0}, {C(1e10), false, 0},  {C(NAN), false, 0},   {C(INFINITY), false, 0},
        {T("1"), false, 0},        {M({{1}}), false, 0},     {CalcValue(), false, 0},
    };
    for (const Case& c : cases) {
        // No row expects -99, so a conversion that reports success without writing n is caught.
        int n = -99;
        EXPECT_EQ(TryToInteger(c.v, n), c.ok) << ::testing::PrintToString(c.v);
        if (c.ok) {
            EXPECT_EQ(n, c.n) << ::testing::PrintToString(c.v);
        }
    }
    double x = 0;
    EXPECT_TRUE(TryToReal(C(1.5, 9), x));
    EXPECT_EQ(x, 1.5);
    CalcComplex z;
    EXPECT_TRUE(TryToComplex(R(2), z));
    EXPECT_EQ(z.Re(), 2);
    // Text is not parsed, even when it holds only digits between its quotes.
    EXPECT_FALSE(TryToComplex(T("\"2\""), z));
}

TEST(CalcValue, MatricesAreSharedAndSizeLimited)
{
    CalcMatrix m(2, 3);
    EXPECT_TRUE(m.At(1, 2).IsEmpty());  // new elements are empty until filled
    m.At(1, 2) = C(7);
    const CalcValue v = m;
    const CalcValue copy = v;
    // Equal addresses show that copying a value shares the matrix instead of cloning its elements.
    EXPECT_EQ(&v.AsMatrix(), &copy.AsMatrix());
    EXPECT_TRUE(SameValue(copy.AsMatrix().At(1, 2), C(7)));

    EXPECT_TRUE(CalcMatrixSizeAllowed(1024, 1024));
    EXPECT_FALSE(CalcMatrixSizeAllowed(1025, 1024));
    // The product, 10000000000, does not fit a 32-bit int, so the check must not depend on a
    // wrapped result.
    EXPECT_FALSE(CalcMatrixSizeAllowed(100000, 100000));
    EXPECT_FALSE(CalcMatrixSizeAllowed(0, 3));
    EXPECT_FALSE(CalcMatrixSizeAllowed(3, -1));
}
