#pragma once
// Matrix algebra behind the power operator, det and trans. Failures follow the operators:
// GlobalKodError 20 (or 7) and an empty result; 1/det near zero raises ECalcDivision.

#include "calc/SysMathValue.h"

CalcValue CalcTranspose(const CalcValue& m);
// Square matrices of numbers only.
CalcValue CalcDeterminant(const CalcValue& m);
// Square and not singular; every element a number.
CalcValue CalcInverse(const CalcValue& m);
// m^n by squaring; a negative n inverts first. m^0 is the identity of a square m.
CalcValue CalcMatrixPower(const CalcValue& m, int n);

// The two ways of computing a determinant, for matrices whose elements are all numbers.
// Up to 4 x 4 the expansion along the first row keeps small integer matrices exact;
// above that, elimination with partial pivoting keeps the cost at n^3.
CalcComplex DeterminantByCofactors(const CalcMatrix& m);
CalcComplex DeterminantByElimination(const CalcMatrix& m);
inline constexpr int kCofactorLimit = 4;

// The n x n identity: 1 + 0i on the diagonal, 0 + 0i elsewhere.
CalcMatrix IdentityMatrix(int n);
