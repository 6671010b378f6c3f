#pragma once
// Builders and a call helper for the calculator's value and function tests.

#include "calc/SysMathErrors.h"
#include "calc/SysMathFunctions.h"
#include "calc/SysMathValue.h"

#include <QString>
#include <initializer_list>
#include <ostream>
#include <vector>

inline CalcValue C(double re, double im = 0) { return CalcComplex(re, im); }
inline CalcValue R(double x) { return CalcValue::FromReal(x); }
inline CalcValue T(const char* text) { return CalcValue::FromText(QString::fromUtf8(text)); }
// A matrix of complex numbers with zero imaginary parts, rows first.
CalcValue M(std::initializer_list<std::initializer_list<double>> rows);
// A matrix of arbitrary element values.
CalcValue MV(std::initializer_list<std::initializer_list<CalcValue>> rows);

// The empty value, and the 2×2 matrix [1 2; 3 4] many cases start from.
inline const CalcValue kEmpty;
inline const CalcValue kM = M({{1, 2}, {3, 4}});

struct Outcome {
    CalcValue value;
    int code = 0;
};

// Runs a registered operation the way the evaluator does: the shared code is reset first,
// and a failure raised inside the operation counts as code 5.
Outcome Call(const char* name, const std::vector<CalcValue>& args);
const TListaFunkcji& BuiltIns();

// Exact equality of kind and content; NaN equals NaN.
bool SameValue(const CalcValue& a, const CalcValue& b);
// Numbers (and matrices of numbers) equal within a relative 1e-12, or 1e-12 near zero.
bool CloseValue(const CalcValue& a, const CalcValue& b);

void PrintTo(const CalcValue& v, std::ostream* os);
void PrintTo(const Outcome& o, std::ostream* os);

// One call of a registered operation and what it must give (a code of 0: success).
struct OpCase {
    const char* op;
    std::vector<CalcValue> args;
    CalcValue expected;
    int code = 0;
};
// Checks each case with CloseValue, so kinds must match exactly and numbers within 1e-12.
void RunCases(const std::vector<OpCase>& cases);

class TObliczenia;

// One command for the engine and what it must give; a code of 0 means success.
struct CommandCase {
    const char* command;
    CalcValue expected;
    int code = 0;
};
// Runs a command as the console does (history on) and reads the code with Blad.
Outcome Exec(TObliczenia& engine, const char* command, bool history = true);
// Runs the cases in order on one engine, so earlier ones may define what later ones use;
// results are compared with CloseValue.
void RunCommands(TObliczenia& engine, const std::vector<CommandCase>& cases);
