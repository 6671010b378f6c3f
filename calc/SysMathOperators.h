#pragma once
// What the operators of the calculator language compute. Each takes its operands in source
// order and returns the result; a wrong kind sets GlobalKodError to 20, a wrong matrix shape
// to 7, and the result is then the empty value. Divisions by a number near zero raise
// ECalcDivision, which the evaluator reports as code 5.
//
// Numbers mix as in arithmetic: two reals give a real, a real with a complex gives a complex.

#include "calc/SysMathValue.h"

CalcValue CalcAdd(const CalcValue& a, const CalcValue& b);       // also joins texts
CalcValue CalcSubtract(const CalcValue& a, const CalcValue& b);
CalcValue CalcMultiply(const CalcValue& a, const CalcValue& b);  // also the matrix product
CalcValue CalcDivide(const CalcValue& a, const CalcValue& b);
CalcValue CalcNegate(const CalcValue& a);                        // the unary minus
CalcValue CalcPower(const CalcValue& a, const CalcValue& b);     // also whole powers of matrices
CalcValue CalcFactorial(const CalcValue& a);

// n! in double precision for a whole n: exact up to 22!, the gamma function above, INF past
// 170!; 1 for every negative n.
double FactorialOf(double n);

enum class CalcRelation { Greater, Less, GreaterEqual, LessEqual, NotEqual, Equal, Implies, And, Or };
// Comparisons and the two-operand logical operators; truth values are 1 + 0i and 0 + 0i.
CalcValue CalcCompare(CalcRelation relation, const CalcValue& a, const CalcValue& b);
CalcValue CalcNot(const CalcValue& a);
// A number is true when it is not equal (within tolerance) to zero.
bool CalcIsTrue(const CalcComplex& z);
