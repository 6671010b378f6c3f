// Evaluates calculator operations one per input line and prints each result in a plain form
// a peer script can read back, so results can be compared operation by operation.
//
//   input:  <name>|<arg>|<arg>...   arg: c:<re>,<im>  r:<x>  t:<text>  m:<rows>,<cols>:<re>,<im>;...
//   output: ok <value> | err <code>  (value in the same form as an argument; e: for empty)
//
// With --commands every input line is a whole command for one engine instead, run as the
// console runs it (results added to the history), answered the same way.

#include "calc/SysMath.h"
#include "calc/SysMathErrors.h"
#include "calc/SysMathFunctions.h"
#include "calc/SysMathValue.h"

#include <charconv>
#include <iostream>
#include <string>
#include <vector>

namespace {

// Independent of the locale, so the decimal separator is a point everywhere. The sign is taken off
// first and put back last, which keeps "-0" negative. Input that cannot be read leaves 0.
double parseDouble(std::string_view s)
{
    double v = 0;
    const bool negative = !s.empty() && s.front() == '-';
    if (negative)
        s.remove_prefix(1);
    std::from_chars(s.data(), s.data() + s.size(), v);
    return negative ? -v : v;
}

CalcComplex parseComplex(std::string_view s)
{
    const size_t comma = s.find(',');
    return {parseDouble(s.substr(0, comma)), parseDouble(s.substr(comma + 1))};
}

// Empty parts are kept: "a||b" gives three, and a string without the separator gives one. The
// parts are views into s, so its characters must outlive them unchanged.
std::vector<std::string_view> split(std::string_view s, char sep)
{
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        const size_t at = s.find(sep, start);
        parts.push_back(s.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos)
            return parts;
        start = at + 1;
    }
}

// Expects a one-letter tag and a colon before the body. An unlisted tag, such as the e of "e:",
// gives an empty value.
CalcValue parseValue(std::string_view s)
{
    const std::string_view body = s.substr(2);
    switch (s.front()) {
    case 'c':
        return parseComplex(body);
    case 'r':
        return CalcValue::FromReal(parseDouble(body));
    case 't':
        return CalcValue::FromText(QString::fromUtf8(body.data(), static_cast<qsizetype>(body.size())));
    case 'm': {
        const size_t colon = body.find(':');
        const std::vector<std::string_view> shape = split(body.substr(0, colon), ',');
        const int rows = static_cast<int>(parseDouble(shape[0]));
        const int cols = static_cast<int>(parseDouble(shape[1]));
        const std::vector<std::string_view> cells = split(body.substr(colon + 1), ';');
        CalcMatrix m(rows, cols);
        // Cells come row by row: with 2 columns, i = 3 lands in row 1, column 1. The input must
        // hold at least rows * cols of them.
        for (int i = 0; i < rows * cols; ++i)
            m.At(i / cols, i % cols) = parseComplex(cells[i]);
        return m;
    }
    default:
        return {};
    }
}

// Without a precision, to_chars writes the shortest text that reads back as the same double. That
// always fits in 40 characters, so the error code is not checked.
std::string number(double x)
{
    char buf[40];
    const auto res = std::to_chars(buf, buf + sizeof buf, x);
    return std::string(buf, res.ptr);
}

std::string format(const CalcValue& v)
{
    switch (v.Kind()) {
    case CalcKind::Complex:
        return "c:" + number(v.AsComplex().Re()) + "," + number(v.AsComplex().Im());
    case CalcKind::Real:
        return "r:" + number(v.AsReal());
    case CalcKind::Text:
        return "t:" + v.AsText().toStdString();
    case CalcKind::Matrix: {
        const CalcMatrix& m = v.AsMatrix();
        std::string out = "m:" + std::to_string(m.Rows()) + "," + std::to_string(m.Cols()) + ":";
        for (int r = 0; r < m.Rows(); ++r)
            for (int c = 0; c < m.Cols(); ++c) {
                if (r || c)
                    out += ';';
                const CalcValue& e = m.At(r, c);
                // The plain form has only complex cells; a cell of another kind shows as "?".
                out += e.IsComplex() ? number(e.AsComplex().Re()) + "," + number(e.AsComplex().Im()) : "?";
            }
        return out;
    }
    case CalcKind::Empty:
        break;
    }
    return "e:";
}

// One engine serves all lines, so definitions and history carry over and the order of the input
// matters.
int runCommands()
{
    TObliczenia engine;
    std::string line;
    while (std::getline(std::cin, line)) {
        const CalcValue result = engine.WykonajKomende(QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size())), true);
        // The code belongs to the command just run, so it is read before the next one; when it is
        // not 0, the result is not printed.
        if (const int code = engine.Blad())
            std::cout << "err " << code << '\n';
        else
            std::cout << "ok " << format(result) << '\n';
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::string_view(argv[1]) == "--commands")
        return runCommands();
    TListaFunkcji table;
    RejestrujFunkcjeWbudowane(table);
    std::string line;
    while (std::getline(std::cin, line)) {
        const std::vector<std::string_view> parts = split(line, '|');
        const TFunkcjeDane* f = table.FunkcjeInfo(table.FunkcjeID(QString::fromUtf8(parts[0].data(), static_cast<qsizetype>(parts[0].size()))));
        // An unknown name or a wrong argument count is answered with "bad" and the line itself, so
        // every input line still gets an answer. Since "|" always separates, "t:a|b" counts as two
        // arguments.
        if (!f || static_cast<int>(parts.size()) - 1 != f->Argumentow()) {
            std::cout << "bad " << line << '\n';
            continue;
        }
        std::vector<CalcValue> args;
        for (size_t i = 1; i < parts.size(); ++i)
            args.push_back(parseValue(parts[i]));
        CalcValue result;
        // A function may report failure through this global without throwing, so a code left from
        // the previous line must be cleared first.
        GlobalKodError = 0;
        try {
            f->Adres()(args, result);
        } catch (const ECalcError&) {
            // Every calculator exception is reported under this one code, whatever its type; other
            // exceptions are not caught here.
            GlobalKodError = kbPrzetwarzanie;
        }
        if (GlobalKodError != 0)
            std::cout << "err " << GlobalKodError << '\n';
        else
            std::cout << "ok " << format(result) << '\n';
    }
    return 0;
}
