#include "editor/ecSpinValues.h"

int BinaryToInt(const QString& Text) { return 0; }
bool TryHexToInt(const QString& Text, int& Value) { return false; }
bool TryParseSpinText(TEditValueType Type, const QString& Text, double& Value) { return false; }
QString FormatSpinValue(TEditValueType Type, double Value, int Precision) { return {}; }
QString FormatFixed15(double Value, int Decimals) { return {}; }
int SpinDateField(TEditValueType Type, const QString& TextBeforeCaret) { return 0; }
