#pragma once
// The texts of a spin edit's values: parsing and writing by value type, in the program's
// fixed number and date forms (platform/FixedFormats.h).

#include "editor/ecButtonProps.h"

#include <QString>

// Binary digits as a 32-bit signed pattern. Raises EConvertError "Invalid binary number"
// for any character other than "0" and "1" and for more than 32 digits; "" reads as 0.
int BinaryToInt(const QString& Text);
// Hexadecimal digits as a 32-bit signed pattern; false for anything else or a value
// beyond 32 bits.
bool TryHexToInt(const QString& Text, int& Value);

// The value of a text of the type; false when it does not parse.
bool TryParseSpinText(TEditValueType Type, const QString& Text, double& Value);
// The text of a value of the type. Integer kinds are clamped to the 32-bit range before
// they are rounded (halves to even); Precision is the least number of digits (hexadecimal,
// binary) or the decimals (float, 0: the shortest general form).
QString FormatSpinValue(TEditValueType Type, double Value, int Precision);
// The fixed notation with Decimals places, at most 15 significant digits.
QString FormatFixed15(double Value, int Decimals);
// The field of a date or time text the caret stands in: the separators in front of it
// ("-", ":" and the first space), plus 3 for a time alone.
int SpinDateField(TEditValueType Type, const QString& TextBeforeCaret);
