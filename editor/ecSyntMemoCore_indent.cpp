// Whole-line and span transformations: indenting, letter case and trailing blanks.

#include "editor/ecSyntMemoCore.h"

void TSyntMemoCore::IndentLines(int, int, int, int, bool) {}

void TSyntMemoCore::ShiftSelection(int, bool) {}

QString TSyntMemoCore::GetIndentString(int Len, bool)
{
    return QString(qMax(0, Len), QLatin1Char(' '));
}

int TSyntMemoCore::StringIndent(const QString&)
{
    return -1;
}

bool TSyntMemoCore::ChangeCase(int, int, TChangeCase)
{
    return false;
}

void TSyntMemoCore::SelChangeCase(TChangeCase) {}

void TSyntMemoCore::RemoveTrailingBlanks(bool) {}
