/*
 * Changes and compares letter case by arithmetic on A-Z and a-z alone, so no locale affects the
 * result.
 */
#include "platform/AsciiText.h"

QString AsciiLowerCase(QString S)
{
    for (QChar& c : S)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + 32);
    return S;
}

bool SameTextAsciiNoCase(QStringView A, QStringView B)
{
    // Folding never changes the length, so texts of different lengths cannot match.
    if (A.size() != B.size())
        return false;
    for (qsizetype i = 0; i < A.size(); ++i) {
        char16_t x = A[i].unicode();
        char16_t y = B[i].unicode();
        if (x >= u'a' && x <= u'z')
            x = char16_t(x - 32);
        if (y >= u'a' && y <= u'z')
            y = char16_t(y - 32);
        if (x != y)
            return false;
    }
    return true;
}
