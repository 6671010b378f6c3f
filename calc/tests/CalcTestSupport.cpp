/*
 * Builds calculator values for the tests, runs single operations or whole commands, and compares
 * and prints what they give. Call looks an operation up in the shared table from BuiltIns and
 * reads its error from GlobalKodError, while Exec sends a command through an engine and asks that
 * engine for the code. Both return an Outcome, which RunCases and RunCommands check against the
 * expected code and, through CloseValue, the expected value. The PrintTo overloads give GoogleTest
 * readable text for failure messages.
 */
#include "calc/tests/CalcTestSupport.h"

#include "calc/SysMath.h"

#include <cmath>

namespace {

// The first row sets the column count, so there must be at least one row and no later row may be
// longer than the first. The callable make turns each item into an element value.
template <typename T, typename Make>
CalcValue buildMatrix(std::initializer_list<std::initializer_list<T>> rows, Make make)
{
    const int r = static_cast<int>(rows.size());
    const int c = static_cast<int>(rows.begin()->size());
    CalcMatrix m(r, c);
    int i = 0;
    for (const auto& row : rows) {
        int j = 0;
        for (const T& v : row)
            m.At(i, j++) = make(v);
        ++i;
    }
    return m;
}

// NaN differs from itself under ==, so a pair of NaNs needs its own test.
bool sameDouble(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

bool closeDouble(double a, double b)
{
    // Needed for equal infinities, whose difference is NaN and would fail the comparison below.
    if (sameDouble(a, b))
        return true;
    // For finite values near 1000 the allowed difference is about 1e-9; below magnitude 1 the
    // floor of 1e-12 takes over.
    return std::abs(a - b) <= std::max(std::max(std::abs(a), std::abs(b)) * 1e-12, 1e-12);
}

// Kinds are compared first, so each accessor is used on a value of its own kind, and a real 1
// differs from a complex 1. The callable eq decides about numbers alone; texts must match exactly.
// Matrices recurse element by element with the same eq.
template <typename Eq>
bool compare(const CalcValue& a, const CalcValue& b, Eq eq)
{
    if (a.Kind() != b.Kind())
        return false;
    switch (a.Kind()) {
    case CalcKind::Empty:
        return true;
    case CalcKind::Complex:
        return eq(a.AsComplex().Re(), b.AsComplex().Re()) && eq(a.AsComplex().Im(), b.AsComplex().Im());
    case CalcKind::Real:
        return eq(a.AsReal(), b.AsReal());
    case CalcKind::Text:
        return a.AsText() == b.AsText();
    case CalcKind::Matrix: {
        const CalcMatrix& x = a.AsMatrix();
        const CalcMatrix& y = b.AsMatrix();
        // Has to come before the loops, which index y with the bounds of x.
        if (x.Rows() != y.Rows() || x.Cols() != y.Cols())
            return false;
        for (int r = 0; r < x.Rows(); ++r)
            for (int c = 0; c < x.Cols(); ++c)
                if (!compare(x.At(r, c), y.At(r, c), eq))
                    return false;
        return true;
    }
    }
    return false;
}

}  // namespace

CalcValue M(std::initializer_list<std::initializer_list<double>> rows)
{
    return buildMatrix(rows, [](double v) { return CalcValue(CalcComplex(v, 0)); });
}

CalcValue MV(std::initializer_list<std::initializer_list<CalcValue>> rows)
{
    return buildMatrix(rows, [](const CalcValue& v) { return v; });
}

const TListaFunkcji& BuiltIns()
{
    // Built on the first call and kept until the program ends, so the entry pointer that Call
    // takes from it stays valid.
    static const TListaFunkcji table = [] {
        TListaFunkcji t;
        RejestrujFunkcjeWbudowane(t);
        return t;
    }();
    return table;
}

Outcome Call(const char* name, const std::vector<CalcValue>& args)
{
    const TFunkcjeDane* f = BuiltIns().FunkcjeInfo(BuiltIns().FunkcjeID(QString::fromUtf8(name)));
    if (!f) {
        ADD_FAILURE() << "no function " << name;
        return {};
    }
    // A wrong argument count is recorded as a failure, but the operation still runs.
    EXPECT_EQ(static_cast<int>(args.size()), f->Argumentow()) << name;
    Outcome out;
    // Operations report errors through this global, so a code left by an earlier call would be
    // taken for this one's.
    GlobalKodError = 0;
    try {
        f->Adres()(CalcArgs(args), out.value);
    } catch (const ECalcError&) {
        // Drops whatever the operation had written before it threw; the code it may have set is
        // replaced as well.
        out.value = CalcValue();
        GlobalKodError = kbPrzetwarzanie;
    }
    out.code = GlobalKodError;
    // Cleared after it is copied, so the next user of the global does not inherit this failure.
    GlobalKodError = 0;
    return out;
}

bool SameValue(const CalcValue& a, const CalcValue& b) { return compare(a, b, sameDouble); }

bool CloseValue(const CalcValue& a, const CalcValue& b) { return compare(a, b, closeDouble); }

// Matrices recurse, so a 2×2 one prints as [[a, b], [c, d]] with the kind shown at each element.
void PrintTo(const CalcValue& v, std::ostream* os)
{
    auto num = [](double x) { return CalcNumberText(x).toStdString(); };
    switch (v.Kind()) {
    case CalcKind::Empty:
        *os << "<empty>";
        break;
    case CalcKind::Complex:
        *os << "complex(" << num(v.AsComplex().Re()) << ", " << num(v.AsComplex().Im()) << ")";
        break;
    case CalcKind::Real:
        *os << "real(" << num(v.AsReal()) << ")";
        break;
    case CalcKind::Text:
        *os << "text(" << v.AsText().toStdString() << ")";
        break;
    case CalcKind::Matrix: {
        const CalcMatrix& m = v.AsMatrix();
        *os << "[";
        for (int r = 0; r < m.Rows(); ++r) {
            *os << (r ? ", [" : "[");
            for (int c = 0; c < m.Cols(); ++c) {
                if (c)
                    *os << ", ";
                PrintTo(m.At(r, c), os);
            }
            *os << "]";
        }
        *os << "]";
        break;
    }
    }
}

void PrintTo(const Outcome& o, std::ostream* os)
{
    *os << "code " << o.code << ", ";
    PrintTo(o.value, os);
}

void RunCases(const std::vector<OpCase>& cases)
{
    for (const OpCase& c : cases) {
        // The call is spelled out with its arguments because all cases share the same two checks,
        // and the message must tell which one failed.
        std::string call = std::string(c.op) + "(";
        for (size_t i = 0; i < c.args.size(); ++i)
            call += (i ? ", " : "") + ::testing::PrintToString(c.args[i]);
        call += ")";
        const Outcome o = Call(c.op, c.args);
        EXPECT_EQ(o.code, c.code) << call;
        EXPECT_TRUE(CloseValue(o.value, c.expected)) << call << " gave " << ::testing::PrintToString(o.value)
                                                     << ", expected " << ::testing::PrintToString(c.expected);
    }
}

Outcome Exec(TObliczenia& engine, const char* command, bool history)
{
    Outcome out;
    out.value = engine.WykonajKomende(QString::fromUtf8(command), history);
    // Blad is asked after the command because it also takes over the operation's code; until then
    // BladOpis may still be empty.
    out.code = engine.Blad();
    return out;
}

void RunCommands(TObliczenia& engine, const std::vector<CommandCase>& cases)
{
    for (const CommandCase& c : cases) {
        const Outcome o = Exec(engine, c.command);
        EXPECT_EQ(o.code, c.code) << c.command;
        EXPECT_TRUE(CloseValue(o.value, c.expected)) << c.command << " gave " << ::testing::PrintToString(o.value)
                                                     << ", expected " << ::testing::PrintToString(c.expected);
    }
}
