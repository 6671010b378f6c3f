/*
 * Computes complex elementary functions from the real ones in cmath and from each other.
 * Logarithm, exponential and square root form the base: powers, other logarithms and the inverse
 * functions are built on them, often after a turn by i or a reciprocal. Special points are tested
 * before the general formula and give NaN, an infinity, a fixed value or an exception, depending
 * on the function. No state is kept between calls.
 */
#include "calc/SysMathComplex.h"

#include "calc/SysMathErrors.h"

#include <cmath>
#include <limits>

namespace {

constexpr double kHalfPi = 1.5707963267948966;
constexpr double kInf = std::numeric_limits<double>::infinity();

const CalcComplex kOne(1, 0);

// Multiplies by i by swapping the parts: 1 + 2i becomes -2 + i. No products are formed, so an
// infinite part never meets a zero factor.
CalcComplex timesI(const CalcComplex& z) { return {-z.Im(), z.Re()}; }
CalcComplex timesMinusI(const CalcComplex& z) { return {z.Im(), -z.Re()}; }

bool equalsHalfPi(const CalcComplex& z) { return CalcEqual(z, CalcComplex(kHalfPi, 0)); }

// iz + sqrt(1 - z^2), shared by arcsin and arccos.
CalcComplex arcSinCore(const CalcComplex& z) { return timesI(z) + ComplexSqrt(kOne - z * z); }

}  // namespace

// std::log gives -INF for a zero magnitude, so zero needs no branch here.
CalcComplex ComplexLn(const CalcComplex& z) { return {std::log(z.Magnitude()), z.Argument()}; }

CalcComplex ComplexExp(const CalcComplex& z)
{
    const double m = std::exp(z.Re());
    // exp(+INF) on the real axis stays real instead of picking up INF * 0 = NaN.
    return {m * std::cos(z.Im()), z.Im() == 0 ? 0.0 : m * std::sin(z.Im())};
}

// The larger part of the root is taken from a sum without cancellation, and the other follows by
// division. For 3 + 4i, r is 5, giving sqrt(8 / 2) = 2 and 4 / sqrt(16) = 1, so 2 + i.
CalcComplex ComplexSqrt(const CalcComplex& z)
{
    if (z.NearZero())
        return z;
    const double x = z.Re();
    const double y = z.Im();
    const double r = z.Magnitude();
    if (x > 0)
        return {std::sqrt((r + x) / 2), y / std::sqrt(2 * (r + x))};
    // For x <= 0 the roles swap, and the sign of y moves to the imaginary part so that the real
    // part is never negative: -3 - 4i gives 1 - 2i.
    const double im = std::sqrt((r - x) / 2);
    return {std::abs(y) / std::sqrt(2 * (r - x)), y < 0 ? -im : im};
}

CalcComplex ComplexPower(const CalcComplex& a, const CalcComplex& b)
{
    // Only a base that is zero after the clamp takes these rules: a small base such as 1e-7
    // still has a logarithm, and 1e-7^1 must stay 1e-7.
    if (a.NearZero()) {
        if (b.NearZero())
            return kOne;
        // A negative power of zero divides by zero, exactly as 1/0 does.
        if (b.Re() < 0)
            throw ECalcDivision(QStringLiteral("Negative power of zero"));
        return CalcComplex();
    }
    // A negative base works through its argument: (-1)^0.5 is exp(0.5 * i * pi), which is i up to
    // rounding.
    return ComplexExp(b * ComplexLn(a));
}

CalcComplex ComplexLog2(const CalcComplex& z)
{
    // Zero is answered before the division, so -INF is returned without passing through complex
    // arithmetic.
    if (z.NearZero())
        return {-kInf, 0};
    return ComplexLn(z) / CalcComplex(std::log(2.0), 0);
}

CalcComplex ComplexLog10(const CalcComplex& z)
{
    if (z.NearZero())
        return {-kInf, 0};
    return ComplexLn(z) / CalcComplex(std::log(10.0), 0);
}

CalcComplex ComplexLogE(const CalcComplex& z) { return ComplexLog10(z) / ComplexLog10(CalcComplex(std::exp(1.0), 0)); }

CalcComplex ComplexSin(const CalcComplex& z)
{
    return {std::sin(z.Re()) * std::cosh(z.Im()), std::cos(z.Re()) * std::sinh(z.Im())};
}

CalcComplex ComplexCos(const CalcComplex& z)
{
    return {std::cos(z.Re()) * std::cosh(z.Im()), -std::sin(z.Re()) * std::sinh(z.Im())};
}

// Uses the double-angle form (sin 2x + i sinh 2y) / (cos 2x + cosh 2y), whose denominator is real.
// At pi/4 it is 1 / (0 + 1) = 1.
CalcComplex ComplexTan(const CalcComplex& z)
{
    if (equalsHalfPi(z))
        return CalcComplex::NaN();
    const double x2 = 2 * z.Re();
    const double y2 = 2 * z.Im();
    return CalcComplex(std::sin(x2), std::sinh(y2)) / CalcComplex(std::cos(x2) + std::cosh(y2), 0);
}

CalcComplex ComplexCot(const CalcComplex& z)
{
    if (z.NearZero())
        return CalcComplex::NaN();
    return ComplexCos(z) / ComplexSin(z);
}

CalcComplex ComplexSec(const CalcComplex& z)
{
    if (equalsHalfPi(z))
        return CalcComplex::NaN();
    return kOne / ComplexCos(z);
}

CalcComplex ComplexCsc(const CalcComplex& z)
{
    if (z.NearZero())
        return CalcComplex::NaN();
    return kOne / ComplexSin(z);
}

// arcsin z = -i ln(iz + sqrt(1 - z^2)). For z = 1 the core is i, its logarithm i * pi/2, and the
// result pi/2.
CalcComplex ComplexArcSin(const CalcComplex& z) { return timesMinusI(ComplexLn(arcSinCore(z))); }

// This is pi/2 - arcsin z: timesI has the opposite sign to the turn used there, so z = 1 gives
// pi/2 - pi/2 = 0.
CalcComplex ComplexArcCos(const CalcComplex& z) { return CalcComplex(kHalfPi, 0) + timesI(ComplexLn(arcSinCore(z))); }

// For v = 1 the logarithms differ by -i * pi/2, and multiplying by i/2 gives pi/4.
CalcComplex ComplexArcTan(const CalcComplex& v)
{
    const CalcComplex iv = timesI(v);
    return CalcComplex(0, 0.5) * (ComplexLn(kOne - iv) - ComplexLn(kOne + iv));
}

CalcComplex ComplexArcSec(const CalcComplex& z)
{
    if (z.NearZero())
        return CalcComplex::NaN();
    return ComplexArcCos(kOne / z);
}

CalcComplex ComplexArcCsc(const CalcComplex& z)
{
    if (z.NearZero())
        return CalcComplex::NaN();
    return ComplexArcSin(kOne / z);
}

CalcComplex ComplexSinh(const CalcComplex& z)
{
    return {std::sinh(z.Re()) * std::cos(z.Im()), std::cosh(z.Re()) * std::sin(z.Im())};
}

CalcComplex ComplexCosh(const CalcComplex& z)
{
    return {std::cosh(z.Re()) * std::cos(z.Im()), std::sinh(z.Re()) * std::sin(z.Im())};
}

CalcComplex ComplexTanh(const CalcComplex& z)
{
    if (z.NearZero())
        return CalcComplex();
    return ComplexSinh(z) / ComplexCosh(z);
}

CalcComplex ComplexCoth(const CalcComplex& z)
{
    if (z.NearZero())
        return CalcComplex::NaN();
    return kOne / ComplexTanh(z);
}

// cosh is 1 at zero, so the zero test that csch needs has no place here.
CalcComplex ComplexSech(const CalcComplex& z) { return kOne / ComplexCosh(z); }

CalcComplex ComplexCsch(const CalcComplex& z)
{
    if (z.NearZero())
        return CalcComplex::NaN();
    return kOne / ComplexSinh(z);
}

// The two roots must stay separate. For z = -2 their product is i * i * sqrt(3) = -1.732, and the
// result's real part is ln 3.732 = 1.317; a single sqrt(z^2 - 1) would give +1.732 and a real part
// of -1.317.
CalcComplex ComplexArcCosh(const CalcComplex& z)
{
    return ComplexLn(z + ComplexSqrt(z + kOne) * ComplexSqrt(z - kOne));
}

// Follows from arcsin(iz) = i arcsinh z; the final turn by -i removes the factor. ComplexArcTanh
// uses the same step with the arctangent.
CalcComplex ComplexArcSinh(const CalcComplex& z) { return timesMinusI(ComplexArcSin(timesI(z))); }

CalcComplex ComplexArcTanh(const CalcComplex& z)
{
    // At 1 and -1 one of the arctangent's logarithms would be taken of zero, so the signed
    // infinities are given directly.
    if (CalcEqual(z, kOne))
        return {kInf, 0};
    if (CalcEqual(z, -kOne))
        return {-kInf, 0};
    return timesMinusI(ComplexArcTan(timesI(z)));
}

CalcComplex ComplexArcCoth(const CalcComplex& z)
{
    if (CalcEqual(z, kOne))
        return {kInf, 0};
    if (CalcEqual(z, -kOne))
        return {-kInf, 0};
    return ComplexArcTanh(kOne / z);
}

CalcComplex ComplexArcSech(const CalcComplex& z)
{
    // 1/z grows without bound towards zero and arcosh with it, hence +INF instead of a failed
    // division.
    if (z.NearZero())
        return {kInf, 0};
    return ComplexArcCosh(kOne / z);
}

CalcComplex ComplexArcCsch(const CalcComplex& z)
{
    if (z.NearZero())
        return CalcComplex::NaN();
    return ComplexArcSinh(kOne / z);
}

// Keeps the direction and sets the length to 1: 3 + 4i becomes 0.6 + 0.8i.
CalcComplex ComplexSign(const CalcComplex& z)
{
    if (z.NearZero())
        return z;
    return z / CalcComplex(z.Magnitude(), 0);
}
