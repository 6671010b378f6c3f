#pragma once
// How the console writes a calculator result: numbers rounded to four decimals in their
// shortest form, complex numbers as "3 + 4i", matrices as rows of right-aligned columns.

#include <QString>

class CalcValue;

// V rounded to four decimals.
double FTF(double V);
// FTF of V in its shortest decimal form, "." as the separator.
QString FTS(double V);
// One value: a complex or real number, a text that reads as a number, else the text itself.
QString VtoS(const CalcValue& V);
// A matrix, each row "[" + the cells right-aligned to their column's width + 2, each
// followed by a blank + "]" and CR LF.
QString ArrayToSTR(const CalcValue& V);
