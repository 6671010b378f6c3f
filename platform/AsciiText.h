#pragma once
// Letter case and hex digits of plain ASCII: for keys, names and numbers that must read
// alike whatever the user's language.

#include <QString>
#include <QStringView>

// A-Z to a-z only.
QString AsciiLowerCase(QString S);
// Equal texts when only the case of A-Z differs.
bool SameTextAsciiNoCase(QStringView A, QStringView B);

// The value of an ASCII hexadecimal digit (0-9, a-f, A-F); -1 for any other character.
constexpr int HexDigitValue(char16_t C)
{
    if (C >= u'0' && C <= u'9')
        return C - u'0';
    if (C >= u'a' && C <= u'f')
        return C - u'a' + 10;
    if (C >= u'A' && C <= u'F')
        return C - u'A' + 10;
    return -1;
}
inline int HexDigitValue(QChar C) { return HexDigitValue(C.unicode()); }
