#pragma once
// Character classes and small text helpers shared by the engine's source files.

#include "calc/SysMathErrors.h"

#include <QString>

namespace sysmath {

inline bool isAsciiLetter(QChar c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }
inline bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }
// Characters of identifiers and of whole words in ZamienSlowo.
inline bool isIdentChar(QChar c) { return c == u'#' || c == u'$' || c == u'_' || isDigit(c) || isAsciiLetter(c); }
// Blanks and control characters: what trimming removes.
inline bool isBlank(QChar c) { return c.unicode() <= 0x20; }

inline QString trimmed(const QString& s)
{
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && isBlank(s[b]))
        ++b;
    while (e > b && isBlank(s[e - 1]))
        --e;
    return s.mid(b, e - b);
}

// Replaces every whole-word occurrence of Old in T by New, without trimming.
QString zamienCaleSlowa(const QString& T, const QString& Old, const QString& New);

// Counts one level of nested evaluation for as long as it lives.
class Zagniezdzenie {
public:
    explicit Zagniezdzenie(int& level) : m_level(++level) {}
    ~Zagniezdzenie() { --m_level; }
    Zagniezdzenie(const Zagniezdzenie&) = delete;
    Zagniezdzenie& operator=(const Zagniezdzenie&) = delete;

private:
    int& m_level;
};

// A failure raised while evaluating outside an operation; the reader records code 1234.
TALDRIX_DECLARE_EXCEPTION(ECalcGeneral, ECalcError)

}  // namespace sysmath
