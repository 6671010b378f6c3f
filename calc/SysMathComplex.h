#pragma once
// The calculator's complex elementary functions. Each follows its own defining formula step
// by step (every intermediate is a clamped CalcComplex, divisions fail near zero), because
// the language fixes its branch choices and its zero handling; library complex functions
// differ from it on both.

#include "calc/SysMathValue.h"

CalcComplex ComplexLn(const CalcComplex& z);    // ln|z| + i arg z; -INF + 0i at zero
CalcComplex ComplexExp(const CalcComplex& z);
CalcComplex ComplexSqrt(const CalcComplex& z);  // principal root; z itself near zero
// a^b = exp(b ln a); for a zero base: 0^0 = 1, 0^b = 0 for Re b >= 0, division failure for Re b < 0.
CalcComplex ComplexPower(const CalcComplex& a, const CalcComplex& b);

CalcComplex ComplexLog2(const CalcComplex& z);
CalcComplex ComplexLog10(const CalcComplex& z);
CalcComplex ComplexLogE(const CalcComplex& z);

CalcComplex ComplexSin(const CalcComplex& z);
CalcComplex ComplexCos(const CalcComplex& z);
CalcComplex ComplexTan(const CalcComplex& z);
CalcComplex ComplexCot(const CalcComplex& z);
CalcComplex ComplexSec(const CalcComplex& z);
CalcComplex ComplexCsc(const CalcComplex& z);
CalcComplex ComplexArcSin(const CalcComplex& z);
CalcComplex ComplexArcCos(const CalcComplex& z);
// (i/2)(ln(1 - iv) - ln(1 + iv)) of a whole complex v.
CalcComplex ComplexArcTan(const CalcComplex& v);
CalcComplex ComplexArcSec(const CalcComplex& z);
CalcComplex ComplexArcCsc(const CalcComplex& z);

CalcComplex ComplexSinh(const CalcComplex& z);
CalcComplex ComplexCosh(const CalcComplex& z);
CalcComplex ComplexTanh(const CalcComplex& z);
CalcComplex ComplexCoth(const CalcComplex& z);
CalcComplex ComplexSech(const CalcComplex& z);
CalcComplex ComplexCsch(const CalcComplex& z);
CalcComplex ComplexArcCosh(const CalcComplex& z);
CalcComplex ComplexArcSinh(const CalcComplex& z);
CalcComplex ComplexArcTanh(const CalcComplex& z);
CalcComplex ComplexArcCoth(const CalcComplex& z);
CalcComplex ComplexArcSech(const CalcComplex& z);
CalcComplex ComplexArcCsch(const CalcComplex& z);

CalcComplex ComplexSign(const CalcComplex& z);  // z / |z|; z itself near zero
