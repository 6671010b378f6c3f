// Character classes, reading direction and case, from ICU's Unicode properties. Bytes
// are classified as the character they are in the system ANSI code page.

#include "engine/ecStrUtils_chars.h"

#include "platform/CodePageBytes.h"

#include <unicode/uchar.h>

#include <array>
#include <atomic>
#include <memory>

namespace {

quint16 ComputeType(UChar32 c)
{
    quint16 t = 0;
    if (u_isupper(c))
        t |= C1_UPPER;
    if (u_islower(c))
        t |= C1_LOWER;
    if (u_isdigit(c))
        t |= C1_DIGIT;
    if (u_isUWhiteSpace(c))
        t |= C1_SPACE;
    if (u_ispunct(c))
        t |= C1_PUNCT;
    if (u_iscntrl(c))
        t |= C1_CNTRL;
    if (u_isblank(c))
        t |= C1_BLANK;
    if (u_isxdigit(c))
        t |= C1_XDIGIT;
    if (u_isUAlphabetic(c))
        t |= C1_ALPHA;
    if (u_isdefined(c))
        t |= C1_DEFINED;
    return t;
}

// The lexers ask for classes of every character they scan: one look-up in a table of
// 256 pages of 256 characters. A page is filled the first time one of its characters is
// asked for: a text uses a few pages, and filling all of them costs more than analysing
// a small file. Threads may race to fill a page; one copy wins, the others are dropped.
constexpr int kTypePages = 256;
std::array<std::atomic<const quint16*>, kTypePages> gTypePages{};

const quint16* FillTypePage(int page)
{
    auto fresh = std::make_unique<quint16[]>(256);
    for (int i = 0; i < 256; ++i)
        fresh[size_t(i)] = ComputeType(UChar32(page * 256 + i));
    const quint16* expected = nullptr;
    if (gTypePages[size_t(page)].compare_exchange_strong(expected, fresh.get(), std::memory_order_acq_rel))
        return fresh.release();
    return expected;
}

quint16 CharType(char16_t c)
{
    const quint16* page = gTypePages[c >> 8].load(std::memory_order_acquire);
    if (!page)
        page = FillTypePage(c >> 8);
    return page[c & 255];
}

bool IsLineBreakUnit(char16_t u)
{
    return (u >= 0x0A && u <= 0x0D) || u == 0x85 || u == 0x2028 || u == 0x2029;
}

// Simple (one-for-one) case mapping of a code point; the code point itself when the
// mapping would change the number of UTF-16 units.
UChar32 MapCase(UChar32 c, bool upper)
{
    const UChar32 m = upper ? u_toupper(c) : u_tolower(c);
    return U16_LENGTH(m) == U16_LENGTH(c) ? m : c;
}

}  // namespace

quint16 GetCharTypeW(QChar C)
{
    return CharType(C.unicode());
}

quint16 GetCharTypeA(char B)
{
    const CodePageBytes& t = AnsiBytes();
    const auto b = quint8(B);
    return t.valid[b] ? GetCharTypeW(QChar(t.wide[b])) : 0;
}

bool IsSpaceChar(QChar C) { return GetCharTypeW(C) & C1_SPACE; }
bool IsSpaceChar(char C) { return GetCharTypeA(C) & C1_SPACE; }
bool IsLineBreakChar(QChar C) { return IsLineBreakUnit(C.unicode()); }
bool IsLineBreakChar(char C) { return C == '\n' || C == '\r'; }
bool IsDigitChar(QChar C) { return GetCharTypeW(C) & C1_DIGIT; }
bool IsDigitChar(char C) { return GetCharTypeA(C) & C1_DIGIT; }
bool IsHexDigitChar(QChar C) { return GetCharTypeW(C) & C1_XDIGIT; }
bool IsHexDigitChar(char C) { return GetCharTypeA(C) & C1_XDIGIT; }
bool IsAlphaChar(QChar C) { return GetCharTypeW(C) & C1_ALPHA; }
bool IsAlphaChar(char C) { return GetCharTypeA(C) & C1_ALPHA; }
bool IsWordChar(QChar C) { return C == u'_' || (GetCharTypeW(C) & (C1_ALPHA | C1_DIGIT)); }
bool IsWordChar(char C) { return C == '_' || (GetCharTypeA(C) & (C1_ALPHA | C1_DIGIT)); }
bool IsIdentLetter(QChar C)
{
    const char16_t u = C.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || u == u'_';
}
bool IsIdentLetter(char C) { return IsIdentLetter(QChar(char16_t(quint8(C)))); }
bool IsAsciiDigit(QChar C) { return C.unicode() >= u'0' && C.unicode() <= u'9'; }
bool IsAsciiDigit(char C) { return C >= '0' && C <= '9'; }
bool IsIdentChar(QChar C) { return IsIdentLetter(C) || IsAsciiDigit(C); }
bool IsIdentChar(char C) { return IsIdentLetter(C) || IsAsciiDigit(C); }

bool IsWordBoundary(int Index, QStringView S)
{
    if (Index <= 1 || Index > S.size())
        return true;
    return IsWordChar(S[Index - 2]) != IsWordChar(S[Index - 1]);
}

int GetCharDirection(QChar C)
{
    switch (u_charDirection(C.unicode())) {
    case U_LEFT_TO_RIGHT:
    case U_EUROPEAN_NUMBER:
    case U_EUROPEAN_NUMBER_SEPARATOR:
    case U_EUROPEAN_NUMBER_TERMINATOR:
        return 0;
    case U_RIGHT_TO_LEFT:
    case U_RIGHT_TO_LEFT_ARABIC:
    case U_ARABIC_NUMBER:
        return 1;
    default:
        return 2;
    }
}

QChar UpCaseChar(QChar C)
{
    return QChar(char16_t(MapCase(C.unicode(), true)));
}

char UpCaseChar(char C)
{
    return char(AnsiBytes().upper[quint8(C)]);
}

QChar LowCaseChar(QChar C)
{
    return QChar(char16_t(MapCase(C.unicode(), false)));
}

void ChangeStringCase(QString& S, TChangeCase Mode)
{
    if (Mode == ccNone || S.isEmpty())
        return;
    char16_t* p = reinterpret_cast<char16_t*>(S.data());
    const qsizetype n = S.size();
    // Walks by code point so letters outside the BMP change case too.
    for (qsizetype i = 0; i < n;) {
        UChar32 c;
        const qsizetype start = i;
        U16_NEXT(p, i, n, c);
        UChar32 m = c;
        switch (Mode) {
        case ccUpper: m = MapCase(c, true); break;
        case ccLower: m = MapCase(c, false); break;
        case ccToggle: {
            const UChar32 up = MapCase(c, true);
            m = up != c ? up : MapCase(c, false);
            break;
        }
        case ccTitle: m = start == 0 ? MapCase(c, true) : c; break;
        case ccNone: break;
        }
        if (m != c) {
            qsizetype j = start;
            U16_APPEND_UNSAFE(p, j, m);
        }
        if (Mode == ccTitle)
            return;
    }
}

QString UpperCaseCopy(const QString& S)
{
    QString r = S;
    ChangeStringCase(r, ccUpper);
    return r;
}
