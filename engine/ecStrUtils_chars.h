#pragma once
// Character classes (for UTF-16 characters and for ANSI bytes), reading direction and
// letter case, one character for one, so a text keeps its length and positions.

#include "platform/AsciiText.h"

#include <QChar>
#include <QObject>
#include <QString>
#include <QStringView>

// One letter-case type for the string routines and the styles that show a case (a style
// file names the values, so it is a published enumeration).
namespace ecStrTypes {
Q_NAMESPACE
enum TChangeCase { ccNone = 0, ccUpper = 1, ccLower = 2, ccToggle = 3, ccTitle = 4 };
Q_ENUM_NS(TChangeCase)
}  // namespace ecStrTypes
using ecStrTypes::TChangeCase;
using enum ecStrTypes::TChangeCase;

// ---------------------------------------------------------------------------------------
// Character classes
//
// Each test exists for a UTF-16 character (QChar) and for an ANSI byte (char, read in the
// system ANSI code page). Other integer types are refused at compile time so a code unit
// is never taken for a byte by accident: wrap it in QChar.

// Type-1 flags of GetCharTypeW / GetCharTypeA.
constexpr quint16 C1_UPPER = 0x0001;
constexpr quint16 C1_LOWER = 0x0002;
constexpr quint16 C1_DIGIT = 0x0004;
constexpr quint16 C1_SPACE = 0x0008;
constexpr quint16 C1_PUNCT = 0x0010;
constexpr quint16 C1_CNTRL = 0x0020;
constexpr quint16 C1_BLANK = 0x0040;
constexpr quint16 C1_XDIGIT = 0x0080;
constexpr quint16 C1_ALPHA = 0x0100;
constexpr quint16 C1_DEFINED = 0x0200;

quint16 GetCharTypeW(QChar C);
quint16 GetCharTypeA(char B);  // 0 for a byte that is no character of the code page

#define TALDRIX_CHAR_TEST(Name)                   \
    bool Name(QChar C);                           \
    bool Name(char C);                            \
    inline bool Name(char16_t C) { return Name(QChar(C)); } \
    template <typename T>                         \
    bool Name(T) = delete;

TALDRIX_CHAR_TEST(IsSpaceChar)      // white space: tabs, blanks, line breaks, ...
TALDRIX_CHAR_TEST(IsLineBreakChar)  // U+000A..U+000D, U+0085, U+2028, U+2029; bytes 10 and 13
TALDRIX_CHAR_TEST(IsDigitChar)
TALDRIX_CHAR_TEST(IsHexDigitChar)
TALDRIX_CHAR_TEST(IsAlphaChar)
TALDRIX_CHAR_TEST(IsWordChar)       // alphabetic or digit, or "_"
TALDRIX_CHAR_TEST(IsIdentLetter)    // ASCII a-z, A-Z, "_"
TALDRIX_CHAR_TEST(IsAsciiDigit)     // 0-9
TALDRIX_CHAR_TEST(IsIdentChar)      // IsIdentLetter or IsAsciiDigit
#undef TALDRIX_CHAR_TEST

// True at `Index` 1 (or less) and beyond the end of `S`; otherwise when exactly one of
// the characters at Index-1 and Index (1-based) is a word character.
bool IsWordBoundary(int Index, QStringView S);

// Reading direction: 0 left to right (also European numbers, separators, terminators),
// 1 right to left (also Arabic letters and numbers), 2 neutral.
int GetCharDirection(QChar C);

// ---------------------------------------------------------------------------------------
// Case (one character for one, so a text keeps its length and positions)

QChar UpCaseChar(QChar C);
char UpCaseChar(char C);
inline QChar UpCaseChar(char16_t C) { return UpCaseChar(QChar(C)); }
template <typename T>
T UpCaseChar(T) = delete;
QChar LowCaseChar(QChar C);
inline QChar LowCaseChar(char16_t C) { return LowCaseChar(QChar(C)); }
template <typename T>
T LowCaseChar(T) = delete;

// ccUpper / ccLower every character; ccToggle: a character with a different upper form
// becomes upper, every other one lower; ccTitle: the first character upper, the rest kept.
void ChangeStringCase(QString& S, TChangeCase Mode);
QString UpperCaseCopy(const QString& S);
