/*
 * Computes determinants, inverses, transposes and whole powers of matrices. For determinants and
 * inverses the matrix is first copied into a Square, which also establishes that it is square and
 * holds nothing but numbers. Small sizes are handled by cofactors, larger ones by an LU
 * factorization that both the determinant and the inverse use. CalcMatrixPower builds on
 * CalcInverse and CalcMultiply and recognizes their failure by GlobalKodError, so that code must
 * be 0 on entry.
 */
#include "calc/SysMathMatrix.h"

#include "calc/SysMathErrors.h"
#include "calc/SysMathOperators.h"

#include <cfloat>
#include <cmath>
#include <complex>

namespace {

CalcValue fail(int code)
{
    GlobalKodError = code;
    return {};
}

// Row-major square block of numbers, the working form of the determinant and the inverse.
struct Square {
    int n = 0;
    std::vector<CalcComplex> a;
    // The row is widened before the multiplication, so the offset is not computed in int.
    const CalcComplex& at(int r, int c) const { return a[static_cast<size_t>(r) * n + c]; }
};

// On false the block may be partly filled, and callers discard it.
bool toSquare(const CalcMatrix& m, Square& s)
{
    if (!m.IsSquare())
        return false;
    s.n = m.Rows();
    s.a.resize(static_cast<size_t>(s.n) * s.n);
    for (int r = 0; r < s.n; ++r)
        for (int c = 0; c < s.n; ++c)
            if (!TryToComplex(m.At(r, c), s.a[static_cast<size_t>(r) * s.n + c]))
                return false;
    return true;
}

// The scan goes row by row, so the kept elements stay in row-major order and at() works on the
// result. Callers pass blocks of at least 2 x 2.
Square minorOf(const Square& s, int row, int col)
{
    Square m;
    m.n = s.n - 1;
    m.a.reserve(static_cast<size_t>(m.n) * m.n);
    for (int r = 0; r < s.n; ++r)
        for (int c = 0; c < s.n; ++c)
            if (r != row && c != col)
                m.a.push_back(s.at(r, c));
    return m;
}

// Uses no division, so small whole numbers stay whole: rows (1, 2) and (3, 4) give 4 - 6 = -2.
// Each level calls itself once per column, so the cost grows like n!, which is why callers choose
// it for small sizes.
CalcComplex cofactorDeterminant(const Square& s)
{
    if (s.n == 1)
        return s.at(0, 0);
    if (s.n == 2)
        return s.at(0, 0) * s.at(1, 1) - s.at(1, 0) * s.at(0, 1);
    CalcComplex sum;
    for (int j = 0; j < s.n; ++j) {
        const CalcComplex term = s.at(0, j) * cofactorDeterminant(minorOf(s, 0, j));
        sum = j % 2 ? sum - term : sum + term;
    }
    return sum;
}

using Cx = std::complex<double>;

// LU factors with partial pivoting, in place. Returns false when a pivot is negligible
// against the largest element: rounding would otherwise turn an exactly singular matrix
// of whole numbers into one with a tiny determinant and a huge, meaningless inverse.
bool factorize(std::vector<Cx>& lu, int n, std::vector<int>& perm, int& swaps)
{
    double largest = 0;
    for (const Cx& v : lu)
        largest = std::max(largest, std::abs(v));
    const double negligible = n * DBL_EPSILON * largest;
    perm.resize(n);
    for (int i = 0; i < n; ++i)
        perm[i] = i;
    swaps = 0;
    auto at = [&](int r, int c) -> Cx& { return lu[static_cast<size_t>(r) * n + c]; };
    for (int k = 0; k < n; ++k) {
        int p = k;
        for (int r = k + 1; r < n; ++r)
            if (std::abs(at(r, k)) > std::abs(at(p, k)))
                p = r;
        // Written as a negated comparison so that a NaN pivot is refused as well. For an all-zero
        // matrix the threshold is 0, and 0 > 0 fails too.
        if (!(std::abs(at(p, k)) > negligible))
            return false;
        if (p != k) {
            // The whole row is swapped, including the multipliers already stored left of column k,
            // so that L keeps matching perm.
            for (int c = 0; c < n; ++c)
                std::swap(at(p, c), at(k, c));
            std::swap(perm[p], perm[k]);
            ++swaps;
        }
        for (int r = k + 1; r < n; ++r) {
            const Cx f = at(r, k) / at(k, k);
            // The multiplier takes the place of the element it eliminates. L, whose diagonal of
            // ones is not stored, and U thus share one block.
            at(r, k) = f;
            for (int c = k + 1; c < n; ++c)
                at(r, c) -= f * at(k, c);
        }
    }
    return true;
}

std::vector<Cx> toCx(const Square& s)
{
    std::vector<Cx> v;
    v.reserve(s.a.size());
    for (const CalcComplex& z : s.a)
        v.emplace_back(z.Re(), z.Im());
    return v;
}

CalcComplex eliminationDeterminant(const Square& s)
{
    std::vector<Cx> lu = toCx(s);
    std::vector<int> perm;
    int swaps = 0;
    // A matrix that can't be factorized has determinant 0, which is a result and not an error.
    if (!factorize(lu, s.n, perm, swaps))
        return CalcComplex();
    // Each row swap flips the sign; the rest is the product of U's diagonal.
    Cx d = swaps % 2 ? -1.0 : 1.0;
    for (int k = 0; k < s.n; ++k)
        d *= lu[static_cast<size_t>(k) * s.n + k];
    return {d.real(), d.imag()};
}

CalcComplex determinant(const Square& s)
{
    return s.n <= kCofactorLimit ? cofactorDeterminant(s) : eliminationDeterminant(s);
}

}  // namespace

CalcMatrix IdentityMatrix(int n)
{
    CalcMatrix m(n, n);
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c)
            m.At(r, c) = CalcComplex(r == c ? 1 : 0, 0);
    return m;
}

CalcValue CalcTranspose(const CalcValue& v)
{
    if (!v.IsMatrix())
        return fail(kbTypArgumentow);
    const CalcMatrix& m = v.AsMatrix();
    CalcMatrix t(m.Cols(), m.Rows());
    for (int r = 0; r < m.Rows(); ++r)
        for (int c = 0; c < m.Cols(); ++c)
            t.At(c, r) = m.At(r, c);
    return t;
}

CalcComplex DeterminantByCofactors(const CalcMatrix& m)
{
    Square s;
    // Signals unusable input by NaN and leaves GlobalKodError alone, unlike CalcDeterminant.
    if (!toSquare(m, s))
        return CalcComplex::NaN();
    return cofactorDeterminant(s);
}

CalcComplex DeterminantByElimination(const CalcMatrix& m)
{
    Square s;
    if (!toSquare(m, s))
        return CalcComplex::NaN();
    return eliminationDeterminant(s);
}

CalcValue CalcDeterminant(const CalcValue& v)
{
    Square s;
    if (!v.IsMatrix() || !toSquare(v.AsMatrix(), s))
        return fail(kbTypArgumentow);
    return determinant(s);
}

CalcValue CalcInverse(const CalcValue& v)
{
    Square s;
    if (!v.IsMatrix() || !toSquare(v.AsMatrix(), s))
        return fail(kbTypArgumentow);
    const CalcComplex d = determinant(s);
    if (CalcEqual(d, CalcComplex()))
        return fail(kbTypArgumentow);  // singular
    const CalcComplex scale = CalcComplex(1, 0) / d;
    const int n = s.n;
    CalcMatrix inv(n, n);
    if (n == 1) {
        inv.At(0, 0) = scale;
    } else if (n <= kCofactorLimit) {
        // Adjugate over determinant: transpose of the cofactors, each scaled by 1/d.
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                const CalcComplex minor = cofactorDeterminant(minorOf(s, i, j));
                // For rows (1, 2) and (3, 4) the scale is 1 / -2 = -0.5. At i = 0, j = 1 the minor
                // is 3, so -3 * -0.5 = 1.5 goes to row 1, column 0.
                inv.At(j, i) = ((i + j) % 2 ? -minor : minor) * scale;
            }
    } else {
        std::vector<Cx> lu = toCx(s);
        std::vector<int> perm;
        int swaps = 0;
        // The factors are computed anew, because the determinant above returns only its value.
        if (!factorize(lu, n, perm, swaps))
            return fail(kbTypArgumentow);
        auto at = [&](int r, int c) { return lu[static_cast<size_t>(r) * n + c]; };
        std::vector<Cx> x(n);
        for (int col = 0; col < n; ++col) {
            // Solve L U x = P e_col.
            for (int r = 0; r < n; ++r) {
                // perm[r] names the original row now standing at r, so the 1 of the permuted unit
                // vector belongs where it equals col. No division follows, as L has ones on its
                // diagonal.
                Cx sum = perm[r] == col ? 1.0 : 0.0;
                for (int k = 0; k < r; ++k)
                    sum -= at(r, k) * x[k];
                x[r] = sum;
            }
            // Runs upwards so that each x[k] below row r is final before it is used; x can
            // therefore be overwritten in place.
            for (int r = n - 1; r >= 0; --r) {
                Cx sum = x[r];
                for (int k = r + 1; k < n; ++k)
                    sum -= at(r, k) * x[k];
                x[r] = sum / at(r, r);
            }
            for (int r = 0; r < n; ++r)
                inv.At(r, col) = CalcComplex(x[r].real(), x[r].imag());
        }
    }
    return inv;
}

CalcValue CalcMatrixPower(const CalcValue& v, int n)
{
    if (!v.IsMatrix())
        return fail(kbTypArgumentow);
    long long e = n;  // -INT_MIN does not fit an int
    CalcValue base = v;
    if (e < 0) {
        base = CalcInverse(v);
        if (GlobalKodError != 0)
            return {};
        e = -e;
    }
    if (e == 0) {
        const CalcMatrix& m = v.AsMatrix();
        if (!m.IsSquare())
            return fail(kbWymiary);
        return IdentityMatrix(m.Rows());
    }
    // Squaring: log2(n) products instead of n - 1.
    CalcValue result;
    // For e = 5, binary 101, the result takes base, skips base^2 and is multiplied by base^4.
    // Leaving before the last squaring avoids a product that nobody needs and that could overflow.
    while (true) {
        if (e & 1) {
            // An empty result stands for "no factor yet", which saves a product with the identity.
            result = result.IsEmpty() ? base : CalcMultiply(result, base);
            if (GlobalKodError != 0)
                return {};
        }
        e >>= 1;
        if (e == 0)
            break;
        base = CalcMultiply(base, base);
        if (GlobalKodError != 0)
            return {};
    }
    return result;
}
