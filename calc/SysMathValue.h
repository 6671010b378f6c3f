#pragma once
// The one value the calculator computes with: empty, a complex number, a real number, a
// text or a matrix of values. Variables, formula arguments, the history and the function
// table all hold values of this type; they turn into text only where the language says so.

#include <QString>
#include <memory>
#include <variant>
#include <vector>

// Parts of complex numbers whose magnitude is at most this are stored as exactly zero, so
// sin(pi) shows as 0; the same figure is the floor of the equality tolerance.
inline constexpr double kCalcZero = 1e-12;

class CalcComplex {
public:
    CalcComplex() = default;
    CalcComplex(double re, double im = 0.0) : m_re(clamp(re)), m_im(clamp(im)) {}

    double Re() const { return m_re; }
    double Im() const { return m_im; }
    // Both parts within 1e-12 of zero (after the clamp: both exactly zero).
    bool NearZero() const { return m_re == 0 && m_im == 0; }
    double SquaredMagnitude() const { return m_re * m_re + m_im * m_im; }
    double Magnitude() const;
    double Argument() const;  // atan2(im, re), in (-pi, pi]
    CalcComplex Conjugate() const { return {m_re, -m_im}; }

    static CalcComplex NaN();

    friend CalcComplex operator+(const CalcComplex& a, const CalcComplex& b) { return {a.m_re + b.m_re, a.m_im + b.m_im}; }
    friend CalcComplex operator-(const CalcComplex& a, const CalcComplex& b) { return {a.m_re - b.m_re, a.m_im - b.m_im}; }
    friend CalcComplex operator-(const CalcComplex& a) { return {-a.m_re, -a.m_im}; }
    friend CalcComplex operator*(const CalcComplex& a, const CalcComplex& b);
    // Raises ECalcDivision when b's squared magnitude is at most 1e-12.
    friend CalcComplex operator/(const CalcComplex& a, const CalcComplex& b);

private:
    static double clamp(double v) { return v >= -kCalcZero && v <= kCalcZero ? 0.0 : v; }
    double m_re = 0;
    double m_im = 0;
};

// |a - b| <= max(min(|a|, |b|) * 1e-12, 1e-12).
bool SameWithinTolerance(double a, double b);
// Both parts equal within tolerance.
bool CalcEqual(const CalcComplex& a, const CalcComplex& b);

enum class CalcKind { Empty, Complex, Real, Text, Matrix };

class CalcMatrix;

class CalcValue {
public:
    CalcValue() = default;
    CalcValue(const CalcComplex& z) : m_data(z) {}
    CalcValue(CalcMatrix m);
    static CalcValue FromReal(double x);
    // A text value keeps the quotes of its literal, if it had any.
    static CalcValue FromText(QString text);

    CalcKind Kind() const { return static_cast<CalcKind>(m_data.index()); }
    bool IsEmpty() const { return Kind() == CalcKind::Empty; }
    bool IsComplex() const { return Kind() == CalcKind::Complex; }
    bool IsReal() const { return Kind() == CalcKind::Real; }
    bool IsText() const { return Kind() == CalcKind::Text; }
    bool IsMatrix() const { return Kind() == CalcKind::Matrix; }
    bool IsNumber() const { return IsComplex() || IsReal(); }

    // Each accessor requires the matching kind.
    const CalcComplex& AsComplex() const { return std::get<CalcComplex>(m_data); }
    double AsReal() const { return std::get<double>(m_data); }
    const QString& AsText() const { return std::get<QString>(m_data); }
    const CalcMatrix& AsMatrix() const { return *std::get<std::shared_ptr<const CalcMatrix>>(m_data); }

private:
    // Matrices are shared and never changed once they are a value, so copies stay cheap.
    std::variant<std::monostate, CalcComplex, double, QString, std::shared_ptr<const CalcMatrix>> m_data;
};

// Rows first, both indices from 0. A new matrix holds empty elements until it is filled.
class CalcMatrix {
public:
    CalcMatrix(int rows, int cols);

    int Rows() const { return m_rows; }
    int Cols() const { return m_cols; }
    bool IsSquare() const { return m_rows == m_cols; }
    CalcValue& At(int row, int col) { return m_cells[static_cast<size_t>(row) * m_cols + col]; }
    const CalcValue& At(int row, int col) const { return m_cells[static_cast<size_t>(row) * m_cols + col]; }

private:
    int m_rows;
    int m_cols;
    std::vector<CalcValue> m_cells;
};

// The largest number of elements a matrix may have: sizes come from user input (m0(1e5,1e5)),
// and a request beyond this is refused as a wrong size instead of exhausting memory.
inline constexpr long long kCalcMaxMatrixElements = 1 << 20;
bool CalcMatrixSizeAllowed(long long rows, long long cols);

// Conversions used wherever an operation needs a number of a given sort.
// A complex, or a real as real + 0i.
bool TryToComplex(const CalcValue& v, CalcComplex& z);
// A real, or a complex's real part.
bool TryToReal(const CalcValue& v, double& x);
// The real part rounded to the nearest integer, halves to even; fails outside int.
bool TryToInteger(const CalcValue& v, int& n);
double RoundHalfEven(double x);

// Number text: at most 15 significant digits, "." as decimal point, fixed notation for 0 and
// 0.0001 <= |x| < 1e15, else "1.5E20" / "1E-5"; inside the complex form the exponent has at
// least three digits ("1E-005"). "INF", "-INF", "NAN" for the special values.
QString CalcNumberText(double x, bool complexForm = false);
// The text form of a value ("3 + 4i", "1.5", the text itself); raises ECalcNoText for a
// matrix or the empty value.
QString CalcTextForm(const CalcValue& v);
