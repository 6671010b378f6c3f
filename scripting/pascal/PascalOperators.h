#pragma once
// The operators of the language on values, in the variant manner: integers compute in 64
// bits and raise EIntOverflow past them; a text meets a number as the number it spells
// (EConvertError when it spells none); "/" always divides as doubles; "and", "or", "xor" and
// "not" are logical on Booleans and bitwise on integers.

#include "scripting/pascal/PascalLexer.h"
#include "scripting/pascal/PascalValue.h"

// Arithmetic, bitwise and logical (both operands evaluated) operators, and comparisons.
PascalValue PascalBinary(PascalTok op, const PascalValue& a, const PascalValue& b);
PascalValue PascalUnary(PascalTok op, const PascalValue& a);

bool PascalEqual(const PascalValue& a, const PascalValue& b);
// Negative, zero or positive; raises EVariantError for kinds that have no order.
int PascalCompare(const PascalValue& a, const PascalValue& b);
// `element in container`: an array holds it as one of its items; a set has its bit.
bool PascalIn(const PascalValue& element, const PascalValue& container);
// A set mask from a set or an array of ordinals in 0..31 (ERangeError otherwise).
quint32 PascalSetMask(const PascalValue& v);

// Checked 64-bit integer arithmetic (EIntOverflow, EDivByZero).
qint64 PascalAdd(qint64 a, qint64 b);
qint64 PascalSub(qint64 a, qint64 b);
qint64 PascalMul(qint64 a, qint64 b);
qint64 PascalDiv(qint64 a, qint64 b);
qint64 PascalMod(qint64 a, qint64 b);
