/*
 * Does complex arithmetic, tolerant comparison, conversion between kinds and number formatting for
 * calculator values. Complex results are built through the clamping constructor, so tiny parts
 * become zero at each step, while plain reals are stored unclamped. Conversions report failure
 * through their return value and leave the output untouched, whereas division and text forms
 * throw. Integer conversion goes through the real part and then the rounding, and the text of a
 * complex number is put together from two number texts.
 */
#include "calc/SysMathValue.h"

#include "calc/SysMathErrors.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <limits>

double CalcComplex::Magnitude() const { return std::hypot(m_re, m_im); }

double CalcComplex::Argument() const { return std::atan2(m_im, m_re); }

CalcComplex CalcComplex::NaN()
{
    // NaN passes the constructor's clamp unchanged, since both of its range comparisons are false.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    return {nan, nan};
}

CalcComplex operator*(const CalcComplex& a, const CalcComplex& b)
{
    // A zero imaginary part takes no part in the products: INF * 0 would turn an
    // infinite real result into NaN.
    if (b.m_im == 0)
        return {a.m_re * b.m_re, a.m_im == 0 ? 0.0 : a.m_im * b.m_re};
    if (a.m_im == 0)
        return {a.m_re * b.m_re, a.m_re * b.m_im};
    return {a.m_re * b.m_re - a.m_im * b.m_im, a.m_re * b.m_im + a.m_im * b.m_re};
}

CalcComplex operator/(const CalcComplex& a, const CalcComplex& b)
{
    const double d = b.SquaredMagnitude();
    if (!(d > kCalcZero))  // NaN divisors fail too rather than spread silently
        throw ECalcDivision(QStringLiteral("Division by a complex number near zero"));
    // A real divisor divides each part alone, so -INF + 0i stays that and gains no NaN.
    if (b.m_im == 0)
        return {a.m_re / b.m_re, a.m_im / b.m_re};
    // Scaled by the larger part of b so that large divisors do not overflow on the way.
    if (std::abs(b.m_re) >= std::abs(b.m_im)) {
        const double r = b.m_im / b.m_re;
        const double den = b.m_re + b.m_im * r;
        return {(a.m_re + a.m_im * r) / den, (a.m_im - a.m_re * r) / den};
    }
    // For (1 + 2i) / (3 + 4i), r = 0.75 and den = 3 * 0.75 + 4 = 6.25, giving 2.75 / 6.25 = 0.44
    // and 0.5 / 6.25 = 0.08. No square of b enters the quotient.
    const double r = b.m_re / b.m_im;
    const double den = b.m_re * r + b.m_im;
    return {(a.m_re * r + a.m_im) / den, (a.m_im * r - a.m_re) / den};
}

bool SameWithinTolerance(double a, double b)
{
    if (a == b)  // also equal infinities
        return true;
    // The smaller magnitude sets the scale: near 1e6 a gap of 5e-7 is still equal, as 1e6 * 1e-12
    // allows 1e-6. A NaN on either side makes the comparison false.
    return std::abs(a - b) <= std::max(std::min(std::abs(a), std::abs(b)) * kCalcZero, kCalcZero);
}

bool CalcEqual(const CalcComplex& a, const CalcComplex& b)
{
    return SameWithinTolerance(a.Re(), b.Re()) && SameWithinTolerance(a.Im(), b.Im());
}

CalcValue::CalcValue(CalcMatrix m) : m_data(std::make_shared<const CalcMatrix>(std::move(m))) {}

CalcValue CalcValue::FromReal(double x)
{
    CalcValue v;
    v.m_data = x;
    return v;
}

CalcValue CalcValue::FromText(QString text)
{
    CalcValue v;
    v.m_data = std::move(text);
    return v;
}

CalcMatrix::CalcMatrix(int rows, int cols)
    : m_rows(rows), m_cols(cols), m_cells(static_cast<size_t>(rows) * static_cast<size_t>(cols))
{
}

bool CalcMatrixSizeAllowed(long long rows, long long cols)
{
    // Each side is bounded before the product is taken, so rows * cols stays within 2^40 and
    // cannot overflow.
    return rows > 0 && cols > 0 && rows <= kCalcMaxMatrixElements && cols <= kCalcMaxMatrixElements
        && rows * cols <= kCalcMaxMatrixElements;
}

bool TryToComplex(const CalcValue& v, CalcComplex& z)
{
    if (v.IsComplex()) {
        z = v.AsComplex();
        return true;
    }
    if (v.IsReal()) {
        z = CalcComplex(v.AsReal(), 0);
        return true;
    }
    return false;
}

bool TryToReal(const CalcValue& v, double& x)
{
    if (v.IsComplex()) {
        x = v.AsComplex().Re();
        return true;
    }
    if (v.IsReal()) {
        x = v.AsReal();
        return true;
    }
    return false;
}

double RoundHalfEven(double x)
{
    // remainder() of an infinity is NaN, so special values return early. For finite input, 2.5 has
    // remainder 0.5 and gives 2, while 3.5 has remainder -0.5 and gives 4.
    if (!std::isfinite(x))
        return x;
    // remainder() rounds the quotient to even, whatever the FPU rounding mode is.
    return x - std::remainder(x, 1.0);
}

bool TryToInteger(const CalcValue& v, int& n)
{
    double x;
    if (!TryToReal(v, x))
        return false;
    const double r = RoundHalfEven(x);
    // The check must precede the cast, because converting an out-of-range double to int is
    // undefined. It tests the rounded value, so 2147483647.4 still fits.
    if (!(r >= INT_MIN && r <= INT_MAX))  // NaN and infinities fail here as well
        return false;
    n = static_cast<int>(r);
    return true;
}

QString CalcNumberText(double x, bool complexForm)
{
    // Special values leave before the parsing below, which relies on finding an 'e'. The zero test
    // also drops the sign of -0.
    if (std::isnan(x))
        return QStringLiteral("NAN");
    if (std::isinf(x))
        return x > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    if (x == 0)
        return QStringLiteral("0");

    // Round once to 15 significant digits; the notation then follows the rounded exponent,
    // so 999999999999999.9 reads "1E15" rather than a 16-digit fixed number.
    char buf[48];
    // One digit before the point and 14 after make the 15; the longest such text is 22 characters,
    // well inside the buffer.
    const auto res = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, 14);
    const std::string_view sci(buf, res.ptr - buf);
    const size_t ePos = sci.find('e');
    int exponent = 0;
    // from_chars rejects a leading plus, so that sign is skipped, but a minus is kept.
    std::from_chars(sci.data() + ePos + (sci[ePos + 1] == '+' ? 2 : 1), sci.data() + sci.size(), exponent);
    std::string digits;
    for (char c : sci.substr(0, ePos))
        if (c >= '0' && c <= '9')
            digits += c;
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    const int count = static_cast<int>(digits.size());

    std::string out = x < 0 ? "-" : "";
    // With digits "12", exponent 3 pads to "1200" and exponent -4 gives "0.00012"; digits "12345"
    // with exponent 3 split into "1234.5".
    if (exponent >= -4 && exponent < 15) {
        if (exponent < 0)
            out += "0." + std::string(-exponent - 1, '0') + digits;
        else if (count <= exponent + 1)
            out += digits + std::string(exponent + 1 - count, '0');
        else
            out += digits.substr(0, exponent + 1) + '.' + digits.substr(exponent + 1);
    } else {
        out += digits.substr(0, 1);
        if (count > 1)
            out += '.' + digits.substr(1);
        out += 'E';
        if (exponent < 0)
            out += '-';
        std::string e = std::to_string(std::abs(exponent));
        if (complexForm && e.size() < 3)
            e.insert(0, 3 - e.size(), '0');
        out += e;
    }
    return QString::fromLatin1(out.data(), static_cast<qsizetype>(out.size()));
}

QString CalcTextForm(const CalcValue& v)
{
    switch (v.Kind()) {
    case CalcKind::Complex: {
        const CalcComplex& z = v.AsComplex();
        // The sign moves into the joining text, so 3 - 4i does not read "3 + -4i". A NaN imaginary
        // part compares false and takes the plus.
        const bool negative = z.Im() < 0;
        return CalcNumberText(z.Re(), true) + (negative ? QStringLiteral(" - ") : QStringLiteral(" + "))
            + CalcNumberText(negative ? -z.Im() : z.Im(), true) + u'i';
    }
    case CalcKind::Real:
        return CalcNumberText(v.AsReal());
    case CalcKind::Text:
        return v.AsText();
    case CalcKind::Matrix:
        throw ECalcNoText(QStringLiteral("A matrix has no text form"));
    case CalcKind::Empty:
        break;
    }
    throw ECalcNoText(QStringLiteral("The empty value has no text form"));
}
