/*
 * Carries out the calculator's operators: arithmetic, power, factorial, comparison and logic. The
 * arithmetic functions choose a route by the kinds of their operands: two numbers go to numeric,
 * matrices to an element walk or a matrix product, and addition joins texts. The walks call an
 * operator again for the elements, so those follow the same rules as single values. Wrong kinds
 * and sizes set GlobalKodError and give an empty value, while dividing by a number near zero
 * throws. The walks stop at any non-zero code, so it must be 0 before a call.
 */
#include "calc/SysMathOperators.h"

#include "calc/SysMathComplex.h"
#include "calc/SysMathErrors.h"
#include "calc/SysMathMatrix.h"

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <vector>

namespace {

CalcValue fail(int code)
{
    GlobalKodError = code;
    return {};
}

// Sees only that some code is set, not which call set it.
bool failed() { return GlobalKodError != 0; }

enum class Arith { Add, Sub, Mul, Div };

// Both operands are numbers: reals stay real together, anything else is complex.
CalcValue numeric(Arith op, const CalcValue& a, const CalcValue& b)
{
    if (a.IsReal() && b.IsReal()) {
        const double x = a.AsReal();
        const double y = b.AsReal();
        switch (op) {
        case Arith::Add:
            return CalcValue::FromReal(x + y);
        case Arith::Sub:
            return CalcValue::FromReal(x - y);
        case Arith::Mul:
            return CalcValue::FromReal(x * y);
        // The test is on the square of y, and its negated form catches a NaN divisor too.
        case Arith::Div:
            // The same threshold as for complex divisors, so 1/x fails alike for both kinds.
            if (!(y * y > kCalcZero))
                throw ECalcDivision(QStringLiteral("Division by a number near zero"));
            return CalcValue::FromReal(x / y);
        }
    }
    CalcComplex x;
    CalcComplex y;
    // The results of the conversions are ignored because callers have already established that
    // both operands are numbers.
    TryToComplex(a, x);
    TryToComplex(b, y);
    switch (op) {
    case Arith::Add:
        return x + y;
    case Arith::Sub:
        return x - y;
    case Arith::Mul:
        return x * y;
    case Arith::Div:
        break;
    }
    return x / y;
}

// Applies `op` to every element; stops with an empty result as soon as an element fails.
template <typename Op>
CalcValue mapElements(const CalcMatrix& m, Op op)
{
    CalcMatrix out(m.Rows(), m.Cols());
    for (int r = 0; r < m.Rows(); ++r) {
        SprawdzPrzerwanie();
        for (int c = 0; c < m.Cols(); ++c) {
            out.At(r, c) = op(m.At(r, c));
            // An element's failure shows only in the global code. Without this test the loop would
            // go on and return a matrix with empty elements in it.
            if (failed())
                return {};
        }
    }
    return out;
}

// Pairs elements at the same position, so rows and columns must both agree; a 2 x 3 and a 3 x 2
// matrix are refused although they have equally many elements.
template <typename Op>
CalcValue zipElements(const CalcMatrix& a, const CalcMatrix& b, Op op)
{
    if (a.Rows() != b.Rows() || a.Cols() != b.Cols())
        return fail(kbWymiary);
    CalcMatrix out(a.Rows(), a.Cols());
    for (int r = 0; r < a.Rows(); ++r) {
        SprawdzPrzerwanie();
        for (int c = 0; c < a.Cols(); ++c) {
            out.At(r, c) = op(a.At(r, c), b.At(r, c));
            if (failed())
                return {};
        }
    }
    return out;
}

// A text form without one pair of surrounding quotes; a trailing quote goes only with a
// leading one.
QString unquoted(QString s)
{
    auto isQuote = [](QChar c) { return c == u'"' || c == u'\''; };
    if (!s.isEmpty() && isQuote(s.front())) {
        s.remove(0, 1);
        // Removing the first quote may leave nothing, as with a text of a single quote, so
        // emptiness is tested again before back() is called. The two quotes need not be of the
        // same sort.
        if (!s.isEmpty() && isQuote(s.back()))
            s.chop(1);
    }
    return s;
}

// Strips the operands' own quotes and puts one new pair around the whole, so "ab" and "cd" become
// "abcd" and not "ab""cd". Only ECalcNoText is turned into an error code; other exceptions pass
// through.
CalcValue joinTexts(const CalcValue& a, const CalcValue& b)
{
    QString left;
    QString right;
    try {
        left = CalcTextForm(a);
        right = CalcTextForm(b);
    } catch (const ECalcNoText&) {
        return fail(kbTypArgumentow);
    }
    return CalcValue::FromText(u'"' + unquoted(left) + unquoted(right) + u'"');
}

// Whether every element is a number, and whether any has an imaginary part.
bool allNumbers(const CalcMatrix& m, bool& complex)
{
    // The flag is only ever raised, never cleared, so one variable can collect the answer for both
    // factors of a product. It means something only when the function returns true.
    for (int r = 0; r < m.Rows(); ++r)
        for (int c = 0; c < m.Cols(); ++c) {
            const CalcValue& v = m.At(r, c);
            if (v.IsComplex())
                complex = complex || v.AsComplex().Im() != 0;
            else if (!v.IsReal())
                return false;
        }
    return true;
}

// Expects a matrix that allNumbers has accepted, since anything not real is read as complex.
// Packing as double drops imaginary parts, which is right only when the flag stayed false.
template <typename T>
std::vector<T> packed(const CalcMatrix& m)
{
    std::vector<T> out;
    out.reserve(static_cast<size_t>(m.Rows()) * m.Cols());
    for (int r = 0; r < m.Rows(); ++r)
        for (int c = 0; c < m.Cols(); ++c) {
            const CalcValue& v = m.At(r, c);
            if (v.IsReal())
                out.push_back(T(v.AsReal()));
            else if constexpr (std::is_same_v<T, double>)
                out.push_back(v.AsComplex().Re());
            else
                out.push_back(v.AsComplex());
        }
    return out;
}

// The product of two matrices of numbers over packed rows. Going through element values
// costs a variant dispatch and a new value per step, some forty times the arithmetic
// itself: a 1000 x 1000 product took over half a minute. The loop order walks both
// operands row by row. Complex elements keep the calculator's own arithmetic, which gives
// no NaN for an infinite part times a zero one.
template <typename T>
CalcMatrix packedProduct(const CalcMatrix& x, const CalcMatrix& y)
{
    const int n = x.Rows();
    const int inner = x.Cols();
    const int p = y.Cols();
    const std::vector<T> a = packed<T>(x);
    const std::vector<T> b = packed<T>(y);
    std::vector<T> row(static_cast<size_t>(p));
    CalcMatrix out(n, p);
    for (int r = 0; r < n; ++r) {
        SprawdzPrzerwanie();
        // The buffer is reused for each result row, so sums left from the previous row must be
        // cleared first.
        std::fill(row.begin(), row.end(), T(0));
        // Builds a result row as a sum of scaled rows of b. For the row (1, 2) and b with rows (3,
        // 4) and (5, 6), the buffer becomes (3, 4) and then (13, 16).
        for (int k = 0; k < inner; ++k) {
            const T factor = a[static_cast<size_t>(r) * inner + k];
            const T* from = &b[static_cast<size_t>(k) * p];
            T* to = row.data();
            for (int c = 0; c < p; ++c)
                to[c] = to[c] + factor * from[c];
        }
        for (int c = 0; c < p; ++c) {
            // Real sums are stored as complex values so that elements have the same kind as on the
            // general route in CalcMultiply, where each sum starts from a complex zero.
            if constexpr (std::is_same_v<T, double>)
                out.At(r, c) = CalcComplex(row[static_cast<size_t>(c)], 0);
            else
                out.At(r, c) = row[static_cast<size_t>(c)];
        }
    }
    return out;
}

CalcValue truth(bool value) { return CalcComplex(value ? 1 : 0, 0); }

}  // namespace

CalcValue CalcAdd(const CalcValue& a, const CalcValue& b)
{
    // The order of the tests decides the meaning: two numbers are added, any other pair without a
    // matrix is joined as text, and only then do matrices come in.
    if (a.IsNumber() && b.IsNumber())
        return numeric(Arith::Add, a, b);
    if (!a.IsMatrix() && !b.IsMatrix())
        return joinTexts(a, b);
    if (a.IsMatrix() && b.IsMatrix())
        return zipElements(a.AsMatrix(), b.AsMatrix(), CalcAdd);
    const CalcValue& scalar = a.IsMatrix() ? b : a;
    return mapElements((a.IsMatrix() ? a : b).AsMatrix(), [&](const CalcValue& e) { return CalcAdd(e, scalar); });
}

CalcValue CalcSubtract(const CalcValue& a, const CalcValue& b)
{
    if (a.IsNumber() && b.IsNumber())
        return numeric(Arith::Sub, a, b);
    // A matrix minus a number works element by element, but a number minus a matrix is a type
    // error.
    if (!a.IsMatrix())
        return fail(kbTypArgumentow);
    if (b.IsMatrix())
        return zipElements(a.AsMatrix(), b.AsMatrix(), CalcSubtract);
    return mapElements(a.AsMatrix(), [&](const CalcValue& e) { return CalcSubtract(e, b); });
}

CalcValue CalcMultiply(const CalcValue& a, const CalcValue& b)
{
    if (a.IsNumber() && b.IsNumber())
        return numeric(Arith::Mul, a, b);
    if (a.IsMatrix() && b.IsMatrix()) {
        const CalcMatrix& x = a.AsMatrix();
        const CalcMatrix& y = b.AsMatrix();
        if (x.Cols() != y.Rows())
            return fail(kbWymiary);
        // An n x 1 by 1 x n product is far larger than its operands.
        if (!CalcMatrixSizeAllowed(x.Rows(), y.Cols()))
            return fail(kbTypArgumentow);
        // The packed route needs numbers throughout. A single element of another kind sends the
        // whole product to the general loop below, where CalcMultiply and CalcAdd judge each pair.
        bool complex = false;
        if (x.Cols() > 0 && allNumbers(x, complex) && allNumbers(y, complex))
            return complex ? packedProduct<CalcComplex>(x, y) : packedProduct<double>(x, y);
        CalcMatrix out(x.Rows(), y.Cols());
        for (int r = 0; r < x.Rows(); ++r) {
            SprawdzPrzerwanie();
            for (int c = 0; c < y.Cols(); ++c) {
                // Starting from a complex zero gives an element its value even when there is
                // nothing to sum.
                CalcValue sum = CalcComplex();
                for (int k = 0; k < x.Cols(); ++k) {
                    const CalcValue product = CalcMultiply(x.At(r, k), y.At(k, c));
                    if (failed())
                        return {};
                    sum = CalcAdd(sum, product);
                    if (failed())
                        return {};
                }
                out.At(r, c) = std::move(sum);
            }
        }
        return out;
    }
    // Exactly one operand is a matrix here. If the other is a text, the first element's product
    // already fails and the walk ends.
    if (a.IsMatrix() != b.IsMatrix()) {
        const CalcValue& scalar = a.IsMatrix() ? b : a;
        return mapElements((a.IsMatrix() ? a : b).AsMatrix(), [&](const CalcValue& e) { return CalcMultiply(e, scalar); });
    }
    return fail(kbTypArgumentow);
}

CalcValue CalcDivide(const CalcValue& a, const CalcValue& b)
{
    // A matrix is refused on either side, so m / 2 is an error while m * 0.5 scales each element.
    if (!a.IsNumber() || !b.IsNumber())
        return fail(kbTypArgumentow);
    return numeric(Arith::Div, a, b);
}

CalcValue CalcNegate(const CalcValue& a)
{
    if (a.IsComplex())
        return -a.AsComplex();
    if (a.IsReal())
        return CalcValue::FromReal(-a.AsReal());
    if (a.IsMatrix())
        return mapElements(a.AsMatrix(), CalcNegate);
    return fail(kbTypArgumentow);
}

CalcValue CalcPower(const CalcValue& a, const CalcValue& b)
{
    if (a.IsNumber() && b.IsNumber()) {
        CalcComplex x;
        CalcComplex y;
        // Both conversions succeed, as the operands were just tested to be numbers.
        TryToComplex(a, x);
        TryToComplex(b, y);
        const CalcComplex z = ComplexPower(x, y);
        // A power of two reals stays real unless it really is complex ((-8)^(1/3)).
        if (a.IsReal() && b.IsReal() && z.Im() == 0)
            return CalcValue::FromReal(z.Re());
        return z;
    }
    // The exponent must convert to an int, as CalcMatrixPower works on its binary digits.
    if (a.IsMatrix() && b.IsNumber()) {
        int n;
        if (!TryToInteger(b, n))
            return fail(kbTypArgumentow);
        return CalcMatrixPower(a, n);
    }
    return fail(kbTypArgumentow);
}

double FactorialOf(double n)
{
    if (n < 0)
        return 1;
    if (n <= 22) {
        // Every partial product up to 22! is a whole number a double holds exactly.
        double f = 1;
        for (int i = 2; i <= static_cast<int>(n); ++i)
            f *= i;
        return f;
    }
    // Relies on the identity gamma(n + 1) = n!.
    return std::tgamma(n + 1);  // INF beyond 170!
}

CalcValue CalcFactorial(const CalcValue& a)
{
    double x;
    // NaN is turned away before rounding. Other values are rounded half to even, so 2.5 gives 2! =
    // 2 and 3.5 gives 4! = 24.
    if (!TryToReal(a, x) || std::isnan(x))
        return fail(kbTypArgumentow);
    return CalcComplex(FactorialOf(RoundHalfEven(x)), 0);
}

// Truth is defined by not being equal to zero, so negative numbers count as true as well.
bool CalcIsTrue(const CalcComplex& z) { return !CalcEqual(z, CalcComplex()); }

CalcValue CalcCompare(CalcRelation relation, const CalcValue& a, const CalcValue& b)
{
    CalcComplex x;
    CalcComplex y;
    // Both operands are converted before the relation is looked at, so And and Or need two numbers
    // even where the first alone would settle the answer.
    if (!TryToComplex(a, x) || !TryToComplex(b, y))
        return fail(kbTypArgumentow);
    switch (relation) {
    case CalcRelation::Greater:
    case CalcRelation::Less:
    case CalcRelation::GreaterEqual:
    case CalcRelation::LessEqual:
        // Ordering exists only on the real axis.
        if (x.Im() != 0 || y.Im() != 0)
            return fail(kbTypArgumentow);
        break;
    default:
        break;
    }
    // Ordering compares the doubles directly, while equality and the logical relations go through
    // CalcEqual, so changing CalcEqual does not move <= or >=.
    switch (relation) {
    case CalcRelation::Greater:
        return truth(x.Re() > y.Re());
    case CalcRelation::Less:
        return truth(x.Re() < y.Re());
    case CalcRelation::GreaterEqual:
        return truth(x.Re() >= y.Re());
    case CalcRelation::LessEqual:
        return truth(x.Re() <= y.Re());
    case CalcRelation::NotEqual:
        return truth(!CalcEqual(x, y));
    case CalcRelation::Equal:
        return truth(CalcEqual(x, y));
    // False only when the left side is true and the right side is not: 1 => 0 gives 0, while 0 =>
    // 0 and 0 => 1 give 1.
    case CalcRelation::Implies:
        return truth(!CalcIsTrue(x) || CalcIsTrue(y));
    case CalcRelation::And:
        return truth(CalcIsTrue(x) && CalcIsTrue(y));
    case CalcRelation::Or:
        return truth(CalcIsTrue(x) || CalcIsTrue(y));
    }
    // Reached only if the relation matches none of the cases; the value is then empty with no
    // error code set.
    return {};
}

// Swaps truth for numbers only: 0 gives 1 and 5 gives 0. A matrix is not walked element by element
// here, unlike in CalcNegate.
CalcValue CalcNot(const CalcValue& a)
{
    CalcComplex x;
    if (!TryToComplex(a, x))
        return fail(kbTypArgumentow);
    return truth(!CalcIsTrue(x));
}
