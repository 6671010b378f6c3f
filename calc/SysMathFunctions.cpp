/*
 * Keeps the calculator's table of named operations and fills it with the built-in ones.
 * RejestrujFunkcjeWbudowane appends the rows of one constant table to a TListaFunkcji, which then
 * turns a name into a position and a position into an entry with priority, argument count and
 * function pointer. Small adapters fit the value functions to that pointer type, and operations
 * that need more than a plain call are written out by hand. Unusable arguments are reported
 * through the shared GlobalKodError, which nothing here clears, so a caller has to look at it
 * after a call. Random matrix elements come from one generator that all calls share.
 */
#include "calc/SysMathFunctions.h"

#include "calc/SysMathComplex.h"
#include "calc/SysMathErrors.h"
#include "calc/SysMathMatrix.h"
#include "calc/SysMathOperators.h"

#include <chrono>
#include <cmath>
#include <random>

// Entries are only ever appended, so Ilosc() - 1 is the position of the new one, and it stays
// valid until FunkcjeWyczysc.
void TListaFunkcji::RejestrujFunkcje(const QString& Nazwa, int Priorytet, int Arg, TAdresFunkcji Adres)
{
    // The constructor takes the operation before the argument count, the reverse of this parameter
    // list. It also lower-cases the name, which is why the index below uses the stored name as its
    // key and not Nazwa.
    m_lista.emplace_back(Nazwa, Priorytet, Adres, Arg);
    // A later entry of the same name is kept but never found, as with a search from the start.
    if (!m_pierwszy.contains(m_lista.back().Nazwa()))
        m_pierwszy.insert(m_lista.back().Nazwa(), Ilosc() - 1);
}

int TListaFunkcji::FunkcjeID(const QString& Nazwa) const { return m_pierwszy.value(Nazwa.toLower(), -1); }

// The pointer leads into the vector's storage, so a later registration that makes the vector grow,
// or FunkcjeWyczysc, leaves it dangling. The -1 of a failed FunkcjeID may be passed straight in
// and gives nullptr.
const TFunkcjeDane* TListaFunkcji::FunkcjeInfo(int Id) const
{
    return Id >= 0 && Id < Ilosc() ? &m_lista[Id] : nullptr;
}

void TListaFunkcji::FunkcjeWyczysc()
{
    // Both containers must be emptied together, since a position left in the hash would point past
    // the end of the list or at an unrelated entry once it is refilled.
    m_lista.clear();
    m_pierwszy.clear();
}

namespace {

constexpr double kPi = 3.141592653589793;

void fail(int code) { GlobalKodError = code; }

std::mt19937& randomSource()
{
    // Built and seeded on the first call only; from then on the state carries over from one draw
    // to the next. The cast keeps the low 32 bits of the clock count, the part that changes
    // fastest.
    static std::mt19937 source(static_cast<quint32>(std::chrono::system_clock::now().time_since_epoch().count()));
    return source;
}

// On false the error code is already set, so callers simply return and leave their result as it
// was.
bool complexArg(const CalcValue& v, CalcComplex& z)
{
    if (TryToComplex(v, z))
        return true;
    fail(kbTypArgumentow);
    return false;
}

bool realArg(const CalcValue& v, double& x)
{
    if (TryToReal(v, x))
        return true;
    fail(kbTypArgumentow);
    return false;
}

// A matrix size: a whole number (rounded half to even), positive, and within the limit.
bool sizeArgs(const CalcValue& r, const CalcValue& c, int& rows, int& cols)
{
    // The order matters: the size limit is tested only after both conversions have succeeded and
    // filled rows and cols. Sizes of 2.5 and 3 give a 2 x 3 matrix.
    if (TryToInteger(r, rows) && TryToInteger(c, cols) && CalcMatrixSizeAllowed(rows, cols))
        return true;
    fail(kbTypArgumentow);
    return false;
}

// Adapters from the table's calling form to the value functions.
template <CalcComplex (*F)(const CalcComplex&)>
void complexFunction(CalcArgs a, CalcValue& r)
{
    CalcComplex z;
    if (complexArg(a[0], z))
        r = F(z);
}

// The wrapped functions check their own argument and set the error code themselves, so nothing is
// tested here; on a failure r receives the empty value they return.
template <CalcValue (*F)(const CalcValue&)>
void unary(CalcArgs a, CalcValue& r)
{
    r = F(a[0]);
}

template <CalcValue (*F)(const CalcValue&, const CalcValue&)>
void binary(CalcArgs a, CalcValue& r)
{
    r = F(a[0], a[1]);
}

// The relation is part of the type, so each one gets its own function address and the table needs
// no extra column for it.
template <CalcRelation R>
void relation(CalcArgs a, CalcValue& r)
{
    r = CalcCompare(R, a[0], a[1]);
}

// Constants are operations without arguments. Their value is of the complex kind with a zero
// imaginary part, so arithmetic that combines one with a real gives a complex value too.
void opPi(CalcArgs, CalcValue& r) { r = CalcComplex(kPi, 0); }
void opE(CalcArgs, CalcValue& r) { r = CalcComplex(std::exp(1.0), 0); }

// Free functions around members and operators of CalcComplex, because complexFunction accepts only
// an address of exactly this signature.
CalcComplex absOf(const CalcComplex& z) { return {z.Magnitude(), 0}; }
CalcComplex conjugateOf(const CalcComplex& z) { return z.Conjugate(); }
CalcComplex inverseOf(const CalcComplex& z) { return CalcComplex(1, 0) / z; }
CalcComplex squareOf(const CalcComplex& z) { return z * z; }

// For 3 + 4i this gives 25 directly, without taking a root first. The result is of the real kind,
// whereas abs yields a complex value.
void opAbsSqr(CalcArgs a, CalcValue& r)
{
    CalcComplex z;
    if (complexArg(a[0], z))
        r = CalcValue::FromReal(z.SquaredMagnitude());
}

void opAngle(CalcArgs a, CalcValue& r)
{
    CalcComplex z;
    if (complexArg(a[0], z))
        r = CalcValue::FromReal(z.Argument());
}

// arctan, arccotan and sinh read the real part alone.
void opArcTan(CalcArgs a, CalcValue& r)
{
    CalcComplex z;
    if (complexArg(a[0], z))
        r = ComplexArcTan(CalcComplex(z.Re(), 0));
}

void opArcCotan(CalcArgs a, CalcValue& r)
{
    CalcComplex z;
    if (!complexArg(a[0], z))
        return;
    // Uses arccot x = arctan(1/x). For x = -1 the arctangent is -pi/4, and the shift by pi below
    // makes it 3pi/4.
    const CalcComplex w(z.Re(), 0);
    CalcComplex t = ComplexArcTan(CalcComplex(1, 0) / w);
    // Moves the result for negative x from (-pi/2, 0) to (pi/2, pi), the arccot branch.
    if (z.Re() < 0)
        t = CalcComplex(t.Re() + kPi, t.Im());
    r = t;
}

void opSinh(CalcArgs a, CalcValue& r)
{
    CalcComplex z;
    if (!complexArg(a[0], z))
        return;
    const double x = z.Re();
    r = CalcValue::FromReal(std::abs(x) <= kCalcZero ? 0.0 : std::sinh(x));
}

// Unit conversions: any number, its real part, a real result; factors applied left to right.
template <const double& F1, const double& F2>
void convert(CalcArgs a, CalcValue& r)
{
    double x;
    if (realArg(a[0], x))
        r = CalcValue::FromReal(x * F1 * F2);
}

// These are named objects because convert takes its factors as reference template arguments, which
// need static storage. A conversion may pass through radians: 100 grad * 0.015708 = 1.5708 rad,
// and * 57.29578 = 90 degrees.
constexpr double kRadToDeg = 57.29577951308232;
constexpr double kDegToRad = 0.017453292519943295;
constexpr double kGradToRad = 0.015707963267948967;
constexpr double kRadToGrad = 63.66197723675813;
// Fills the second factor of a one-step conversion; multiplying by 1.0 leaves the product as it
// is.
constexpr double kUnit = 1.0;

void opLog(CalcArgs a, CalcValue& r)
{
    CalcComplex z;
    CalcComplex base;
    if (!complexArg(a[0], z) || !complexArg(a[1], base))
        return;
    // The number comes first and the base second, so log(8, 2) is ln 8 / ln 2 = 3. Any imaginary
    // part of the base is dropped.
    const double x = base.Re();
    if (z.NearZero() && x > 0 && x != 1) {
        // The limit of ln z / ln x: -INF for a base above 1, +INF for a base below it.
        r = CalcComplex(x > 1 ? -INFINITY : INFINITY, 0);
        return;
    }
    r = ComplexLn(z) / ComplexLn(CalcComplex(x, 0));
}

// Counts are formed by the multiplicative formulas in doubles: exact while the values fit
// 2^53, INF once they exceed the double range, and never a wrapped integer.
bool countArgs(CalcArgs a, double& k, double& n)
{
    // The first argument is k and the second is n, so combination(2, 5) is C(5, 2) = 10. The two
    // helpers below take them in the opposite order.
    if (!realArg(a[0], k) || !realArg(a[1], n))
        return false;
    k = RoundHalfEven(k);
    n = RoundHalfEven(n);
    // NaN would get past the range checks of the helpers, because its comparisons are false, and
    // an infinity would make n - k useless as a factor.
    if (std::isfinite(k) && std::isfinite(n))
        return true;
    fail(kbTypArgumentow);
    return false;
}

double combinations(double n, double k)
{
    if (k < 0)
        return 0;
    double sign = 1;
    if (n < 0) {
        // C(n, k) = (-1)^k C(k - n - 1, k) for negative n.
        if (std::fmod(k, 2) != 0)
            sign = -1;
        // With n = -2 and k = 3 the sign is -1 and n becomes 3 + 2 - 1 = 4, so the result is -C(4,
        // 3) = -4, the same as (-2)(-3)(-4) / 6.
        n = k - n - 1;
    }
    if (k > n)
        return 0;
    // By symmetry C(50, 48) takes two steps instead of 48. It also ensures n >= 2k, on which the
    // growth bound in the loop rests.
    k = std::min(k, n - k);
    // Multiplying before dividing keeps each step whole: C(5, 2) runs 1 * 4 / 1 = 4, then 4 * 5 /
    // 2 = 10. For k = 0 no step runs and 1 remains.
    double c = 1;
    // Each step is C(n - k + i, i), a whole number; the loop ends at INF long before k
    // gets large, since C(n, k) >= 2^k here.
    for (double i = 1; i <= k && std::isfinite(c); ++i)
        c = c * (n - k + i) / i;
    return sign * c;
}

// The falling product n(n - 1)...(n - k + 1): 5 and 2 give 5 * 4 = 20, while -2 and 3 give
// (-2)(-3)(-4) = -24.
double variations(double n, double k)
{
    // The test for k > n is more than a shortcut. With n = 1000 and k = 2000 the product would
    // reach INF and stop before it came to the factor 0.
    if (k < 0 || (n >= 0 && k > n))
        return 0;
    double v = 1;
    // |v| >= i! after i steps, so INF ends the loop within 171 steps.
    for (double i = 0; i < k && std::isfinite(v); ++i)
        v *= n - i;
    return v;
}

void opCombination(CalcArgs a, CalcValue& r)
{
    double k;
    double n;
    if (countArgs(a, k, n))
        r = CalcComplex(combinations(n, k), 0);
}

void opVariation(CalcArgs a, CalcValue& r)
{
    double k;
    double n;
    if (countArgs(a, k, n))
        r = CalcComplex(variations(n, k), 0);
}

void opM0(CalcArgs a, CalcValue& r)
{
    int rows;
    int cols;
    if (!sizeArgs(a[0], a[1], rows, cols))
        return;
    CalcMatrix m(rows, cols);
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < cols; ++j)
            m.At(i, j) = CalcComplex();
    r = std::move(m);
}

void opM1(CalcArgs a, CalcValue& r)
{
    int n;
    // One argument serves as both dimensions, so the limit is applied to n x n. Both conversions
    // write the same value to n.
    if (sizeArgs(a[0], a[0], n, n))
        r = IdentityMatrix(n);
}

void opMr(CalcArgs a, CalcValue& r)
{
    int rows;
    int cols;
    if (!sizeArgs(a[0], a[1], rows, cols))
        return;
    // Both ends are included. Elements are drawn row by row from the shared source, so equal seeds
    // repeat a matrix only if the calls before it are the same too. The standard leaves the
    // distribution's algorithm open, so another library may give other numbers.
    std::uniform_int_distribution<int> pick(-20, 19);
    CalcMatrix m(rows, cols);
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < cols; ++j)
            m.At(i, j) = CalcComplex(pick(randomSource()), 0);
    r = std::move(m);
}

// The largest column sum of absolute values: rows (1, -2) and (3, 4) have column sums 4 and 6, so
// the norm is 6. An element that is not a number ends the operation with the code set by realArg.
void opNorm(CalcArgs a, CalcValue& r)
{
    if (!a[0].IsMatrix() || !a[0].AsMatrix().IsSquare())
        return fail(kbTypArgumentow);
    const CalcMatrix& m = a[0].AsMatrix();
    double largest = 0;
    for (int c = 0; c < m.Cols(); ++c) {
        double sum = 0;
        for (int row = 0; row < m.Rows(); ++row) {
            double x;
            if (!realArg(m.At(row, c), x))
                return;
            sum += std::abs(x);
        }
        largest = std::max(largest, sum);
    }
    r = CalcValue::FromReal(largest);
}

// A plain aggregate, so the table holds only literals and addresses; the QString of each name is
// made at registration.
struct Registration {
    const char16_t* name;
    int priority;
    int args;
    TAdresFunkcji operation;
};

// Reader and evaluator rely on this exact order and these priorities.
const Registration kBuiltIns[] = {
    {u"pi", 30, 0, opPi},
    {u"e", 30, 0, opE},
    {u"zmienznak", 20, 1, unary<CalcNegate>},
    {u"+", 5, 2, binary<CalcAdd>},
    {u"-", 5, 2, binary<CalcSubtract>},
    {u"*", 10, 2, binary<CalcMultiply>},
    {u"/", 10, 2, binary<CalcDivide>},
    {u"abs", 15, 1, complexFunction<absOf>},
    {u"abssqr", 15, 1, opAbsSqr},
    {u"!", 15, 1, unary<CalcFactorial>},
    {u"sin", 15, 1, complexFunction<ComplexSin>},
    {u"cos", 15, 1, complexFunction<ComplexCos>},
    {u"tan", 15, 1, complexFunction<ComplexTan>},
    {u"tg", 15, 1, complexFunction<ComplexTan>},
    {u"cotan", 15, 1, complexFunction<ComplexCot>},
    {u"cot", 15, 1, complexFunction<ComplexCot>},
    {u"ctg", 15, 1, complexFunction<ComplexCot>},
    {u"secant", 15, 1, complexFunction<ComplexSec>},
    {u"sec", 15, 1, complexFunction<ComplexSec>},
    {u"cosecant", 15, 1, complexFunction<ComplexCsc>},
    {u"csc", 15, 1, complexFunction<ComplexCsc>},
    {u"arcsin", 15, 1, complexFunction<ComplexArcSin>},
    {u"arccos", 15, 1, complexFunction<ComplexArcCos>},
    {u"arctan", 15, 1, opArcTan},
    {u"arctg", 15, 1, opArcTan},
    {u"arccotan", 15, 1, opArcCotan},
    {u"arcctg", 15, 1, opArcCotan},
    {u"arcsec", 15, 1, complexFunction<ComplexArcSec>},
    {u"arccsc", 15, 1, complexFunction<ComplexArcCsc>},
    {u"sinh", 15, 1, opSinh},
    {u"cosh", 15, 1, complexFunction<ComplexCosh>},
    {u"tanh", 15, 1, complexFunction<ComplexTanh>},
    {u"tgh", 15, 1, complexFunction<ComplexTanh>},
    {u"cotanh", 15, 1, complexFunction<ComplexCoth>},
    {u"coth", 15, 1, complexFunction<ComplexCoth>},
    {u"ctgh", 15, 1, complexFunction<ComplexCoth>},
    {u"secanth", 15, 1, complexFunction<ComplexSech>},
    {u"sech", 15, 1, complexFunction<ComplexSech>},
    {u"cosecanth", 15, 1, complexFunction<ComplexCsch>},
    {u"csch", 15, 1, complexFunction<ComplexCsch>},
    {u"arccosh", 15, 1, complexFunction<ComplexArcCosh>},
    {u"arcsinh", 15, 1, complexFunction<ComplexArcSinh>},
    {u"arctanh", 15, 1, complexFunction<ComplexArcTanh>},
    {u"arccoth", 15, 1, complexFunction<ComplexArcCoth>},
    {u"arcsech", 15, 1, complexFunction<ComplexArcSech>},
    {u"arccsch", 15, 1, complexFunction<ComplexArcCsch>},
    {u"radtodeg", 15, 1, convert<kRadToDeg, kUnit>},
    {u"degtorad", 15, 1, convert<kDegToRad, kUnit>},
    {u"gradtodeg", 15, 1, convert<kGradToRad, kRadToDeg>},
    {u"degtograd", 15, 1, convert<kDegToRad, kRadToGrad>},
    {u"radtograd", 15, 1, convert<kRadToGrad, kUnit>},
    {u"gradtorad", 15, 1, convert<kGradToRad, kUnit>},
    {u"loge", 15, 1, complexFunction<ComplexLogE>},
    {u"ln", 15, 1, complexFunction<ComplexLogE>},
    {u"log2", 15, 1, complexFunction<ComplexLog2>},
    {u"log10", 15, 1, complexFunction<ComplexLog10>},
    {u"log", 15, 2, opLog},
    {u"power", 15, 2, binary<CalcPower>},
    {u"^", 15, 2, binary<CalcPower>},
    {u"combination", 15, 2, opCombination},
    {u"variation", 15, 2, opVariation},
    {u"sqr", 15, 1, complexFunction<squareOf>},
    {u"sqrt", 15, 1, complexFunction<ComplexSqrt>},
    {u"angle", 15, 1, opAngle},
    {u"sign", 15, 1, complexFunction<ComplexSign>},
    {u"conjugate", 15, 1, complexFunction<conjugateOf>},
    {u"inverse", 15, 1, complexFunction<inverseOf>},
    {u"trans", 15, 1, unary<CalcTranspose>},
    {u"m0", 15, 2, opM0},
    {u"m1", 15, 1, opM1},
    {u"mr", 15, 2, opMr},
    {u"norm", 15, 1, opNorm},
    {u"det", 15, 1, unary<CalcDeterminant>},
    {u">", 15, 2, relation<CalcRelation::Greater>},
    {u"<", 15, 2, relation<CalcRelation::Less>},
    {u"<>", 15, 2, relation<CalcRelation::NotEqual>},
    {u"<=", 15, 2, relation<CalcRelation::LessEqual>},
    {u">=", 15, 2, relation<CalcRelation::GreaterEqual>},
    {u"=>", 15, 2, relation<CalcRelation::Implies>},
    {u"<=>", 15, 2, relation<CalcRelation::Equal>},
    {u"&&", 10, 2, relation<CalcRelation::And>},
    {u"and", 10, 2, relation<CalcRelation::And>},
    {u"||", 5, 2, relation<CalcRelation::Or>},
    {u"or", 5, 2, relation<CalcRelation::Or>},
    {u"`", 30, 1, unary<CalcNot>},
    {u"not", 30, 1, unary<CalcNot>},
    {u"=", 15, 2, relation<CalcRelation::Equal>},
};

}  // namespace

// A row's position equals its index in the list only if the list was empty before: "pi" is then 0
// and "e" is 1. A second call appends all rows again, though lookups keep finding the first set.
void RejestrujFunkcjeWbudowane(TListaFunkcji& lista)
{
    for (const Registration& r : kBuiltIns)
        lista.RejestrujFunkcje(QString::fromUtf16(r.name), r.priority, r.args, r.operation);
}

// Restarts the sequence completely, since the distribution in opMr is created for each call and
// carries nothing over.
void UstawZiarnoLosowania(quint32 ziarno) { randomSource().seed(ziarno); }
