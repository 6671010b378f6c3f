/*
 * Checks transposition, determinants, inverses and whole powers of matrices. Small cases run by
 * operator name through RunCases, where a matrix raised to -1 stands for its inverse. The larger
 * ones call the C++ functions directly, to compare two algorithms or to read the error code from
 * GlobalKodError. Random matrices come from generators with fixed seeds.
 */
#include "calc/SysMathMatrix.h"
#include "calc/SysMathOperators.h"
#include "calc/tests/CalcTestSupport.h"

#include <gtest/gtest.h>
#include <random>

namespace {


// Fills an n x n matrix with whole numbers from -9 to 9, with imaginary parts too if asked. The
// generator is passed by reference, so successive calls go on through its sequence and give
// different matrices. The language does not fix which of the two draws in one element comes first,
// so no test should count on particular elements.
CalcMatrix randomIntegers(int n, std::mt19937& rng, bool complex = false)
{
    std::uniform_int_distribution<int> pick(-9, 9);
    CalcMatrix m(n, n);
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c)
            m.At(r, c) = CalcComplex(pick(rng), complex ? pick(rng) : 0);
    return m;
}

}  // namespace

// The complex determinant is (1+i)(4-i) - 2*3i = 5+3i - 6i = 5-3i. An inverse of a singular or
// non-square matrix is an argument error, while a determinant that is merely close to zero fails
// in the division 1/det with kbPrzetwarzanie.
TEST(CalcMatrix, TransposeDeterminantAndInverse)
{
    RunCases({
        {"trans", {M({{1, 2, 3}})}, M({{1}, {2}, {3}})},
        {"trans", {kM}, M({{1, 3}, {2, 4}})},
        {"trans", {C(1)}, kEmpty, kbTypArgumentow},
        {"det", {kM}, C(-2)},
        {"det", {M({{5}})}, C(5)},
        {"det", {MV({{R(5)}})}, C(5)},
        {"det", {M({{2, 0, 1}, {1, 3, 2}, {1, 1, 2}})}, C(6)},
        {"det", {MV({{C(1, 1), C(2)}, {C(0, 3), C(4, -1)}})}, C(5, -3)},
        {"det", {M({{1, 2, 3}})}, kEmpty, kbTypArgumentow},
        {"det", {C(2)}, kEmpty, kbTypArgumentow},
        {"det", {MV({{C(1), T("a")}, {C(2), C(3)}})}, kEmpty, kbTypArgumentow},
        {"^", {kM, C(-1)}, M({{-2, 1}, {1.5, -0.5}})},
        {"^", {M({{4}}), C(-1)}, M({{0.25}})},
        {"^", {M({{1, 2}, {2, 4}}), C(-1)}, kEmpty, kbTypArgumentow},  // singular
        {"^", {M({{1, 2, 3}}), C(-1)}, kEmpty, kbTypArgumentow},       // not square
        {"^", {M({{1e-7}}), C(-1)}, kEmpty, kbPrzetwarzanie},           // 1/det near zero
        {"^", {MV({{C(1), T("a")}, {C(2), C(3)}}), C(-1)}, kEmpty, kbTypArgumentow},
    });
}

// Exponent 1 returns even a 1 x 3 matrix unchanged, but 0 and 2 need a square one. The power -2 is
// the inverse of the square: [[7,10],[15,22]] has determinant 4, which gives 22/4 = 5.5 in the
// first place.
TEST(CalcMatrix, PowersBySquaring)
{
    RunCases({
        {"^", {kM, C(1)}, kM},
        {"^", {kM, C(2)}, M({{7, 10}, {15, 22}})},
        {"^", {kM, C(2.5)}, M({{7, 10}, {15, 22}})},  // exponent rounded half to even
        {"^", {kM, C(-2)}, M({{5.5, -2.5}, {-3.75, 1.75}})},
        {"^", {kM, C(0)}, M({{1, 0}, {0, 1}})},
        {"^", {M({{1, 2, 3}}), C(1)}, M({{1, 2, 3}})},
        {"^", {M({{1, 2, 3}}), C(0)}, kEmpty, kbWymiary},
        {"^", {M({{1, 2, 3}}), C(2)}, kEmpty, kbWymiary},
        {"^", {kM, C(1e10)}, kEmpty, kbTypArgumentow},
        {"^", {kM, T("a")}, kEmpty, kbTypArgumentow},
        {"^", {MV({{T("a")}}), C(2)}, kEmpty, kbTypArgumentow},
    });
    // Squaring gives what repeated multiplication gives.
    const CalcValue a = M({{1, 1, 0}, {1, 0, 1}, {0, 1, -1}});
    CalcValue repeated = a;
    // At the start of each pass repeated holds a to the power n-1. The elements are small whole
    // numbers, so both ways are exact and can be compared without a tolerance.
    for (int n = 2; n <= 12; ++n) {
        repeated = CalcMultiply(repeated, a);
        EXPECT_TRUE(SameValue(CalcMatrixPower(a, n), repeated)) << n;
    }
    // A huge exponent needs only about 31 products.
    EXPECT_TRUE(SameValue(CalcMatrixPower(M({{1, 0}, {0, -1}}), 2000000001), M({{1, 0}, {0, -1}})));
    // The smallest 32-bit int, written as a difference because 2147483648 does not fit an int. Its
    // negation does not fit either, so the power must not simply flip the sign in that type.
    EXPECT_TRUE(SameValue(CalcMatrixPower(M({{1}}), -2147483647 - 1), M({{1}})));
}

TEST(CalcMatrix, EliminationAgreesWithCofactorExpansion)
{
    std::mt19937 rng(7);
    for (int n = 1; n <= 6; ++n)
        for (int round = 0; round < 20; ++round) {
            // Odd rounds use complex elements, so each size is tried with ten real and ten complex
            // matrices.
            const CalcMatrix m = randomIntegers(n, rng, round % 2 == 1);
            const CalcComplex a = DeterminantByCofactors(m);
            const CalcComplex b = DeterminantByElimination(m);
            // The tolerance grows with the determinant, and the lower bound of 1 keeps it from
            // shrinking to nothing when the determinant is zero.
            const double scale = std::max(1.0, a.Magnitude());
            EXPECT_NEAR(a.Re(), b.Re(), 1e-9 * scale) << n;
            EXPECT_NEAR(a.Im(), b.Im(), 1e-9 * scale) << n;
        }
}

TEST(CalcMatrix, LargeMatricesUseElimination)
{
    // A 12 x 12 determinant by cofactors takes 12! steps; it must come back at once.
    const int n = 12;
    // Upper triangular with 2 on the diagonal, so the determinant is 2^12 = 4096 whatever stands
    // above it.
    CalcMatrix tri(n, n);
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c)
            tri.At(r, c) = CalcComplex(c < r ? 0 : c == r ? 2 : r + c, 0);
    CalcMatrix shuffled(n, n);  // rows reversed: pivoting has to swap them back
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c)
            shuffled.At(n - 1 - r, c) = tri.At(r, c);
    EXPECT_TRUE(CloseValue(CalcDeterminant(tri), C(4096)));
    EXPECT_TRUE(CloseValue(CalcDeterminant(shuffled), C(4096)));  // 6 swaps: even

    // A 6 x 6 inverse times the matrix is the identity.
    std::mt19937 rng(11);
    CalcMatrix a = randomIntegers(6, rng, true);
    for (int i = 0; i < 6; ++i)
        a.At(i, i) = CalcComplex(30, 0);  // keep it well away from singular
    const CalcValue inv = CalcInverse(a);
    ASSERT_TRUE(inv.IsMatrix());
    EXPECT_TRUE(CloseValue(CalcMultiply(a, inv), IdentityMatrix(6)));

    // Exactly singular whole-number matrices above 4 x 4 are reported as singular, although
    // rounding leaves elimination a pivot of about 1e-15.
    CalcMatrix singular(5, 5);
    // Holds 1 to 25 row by row. Each row is the one before plus 5 everywhere, so the rows are
    // linearly dependent and the determinant is exactly 0.
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c)
            singular.At(r, c) = CalcComplex(r * 5 + c + 1, 0);
    EXPECT_TRUE(SameValue(CalcDeterminant(singular), C(0)));
    // CalcInverse is called directly and reports through this global, so it is cleared first to
    // make sure that the code read below comes from this call.
    GlobalKodError = 0;
    EXPECT_TRUE(CalcInverse(singular).IsEmpty());
    EXPECT_EQ(GlobalKodError, kbTypArgumentow);
    // Cleared again, so that the expected failure does not leak into later tests.
    GlobalKodError = 0;
}
