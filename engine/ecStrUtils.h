#pragma once
// The free routines the editor core shares: the four text codings with their byte-order
// marks, code pages, the line-start builder of the text store, character classes (for
// UTF-16 characters and for ANSI bytes), case changes, blank handling, small searches,
// the reversible escaping that keeps search histories in plain ANSI, the clipboard with
// its block-type format, and two canvas text routines.
//
// Nothing here drops characters quietly: decoding tells when the input could not be read
// exactly, encoding counts the characters a code page cannot hold before anything is
// written, and an unknown code page raises ECodePageError.

#include "platform/Exception.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QStringView>

class QFontMetricsF;
class QIODevice;
class QPainter;

// ---------------------------------------------------------------------------------------
// Enumerations

enum TTextCoding : quint8 {
    tcAnsi = 0,         // bytes of a code page, no mark
    tcUnicode = 1,      // UTF-16 little-endian, mark FF FE
    tcSwapUnicode = 2,  // UTF-16 big-endian, mark FE FF
    tcUTF8 = 3,         // mark EF BB BF
};

// Line breaks written on save: tfDefault keeps the text's own breaks.
enum TTextFormat : quint8 { tfDefault = 0, tfCR_NL = 1, tfCR = 2, tfNL = 3 };

// One letter-case type for the string routines and the styles that show a case (a style
// file names the values, so it is a published enumeration).
namespace ecStrTypes {
Q_NAMESPACE
enum TChangeCase { ccNone = 0, ccUpper = 1, ccLower = 2, ccToggle = 3, ccTitle = 4 };
Q_ENUM_NS(TChangeCase)
}  // namespace ecStrTypes
using ecStrTypes::TChangeCase;
using enum ecStrTypes::TChangeCase;

// The string list class the syntax tree view and the editor create; it adds nothing.
class TzStringList : public QStringList {
public:
    using QStringList::QStringList;
    TzStringList() = default;
    TzStringList(const QStringList& other) : QStringList(other) {}
};

// ---------------------------------------------------------------------------------------
// Errors

// A code page that no converter knows, named by number in the message.
TALDRIX_DECLARE_EXCEPTION(ECodePageError, Exception)

// Writing would have replaced characters the target coding cannot hold; nothing was written.
class ELostCharsError : public Exception {
public:
    ELostCharsError(QString message, int lostChars) : Exception(std::move(message)), m_lost(lostChars) {}
    int LostChars() const noexcept { return m_lost; }

private:
    int m_lost;
};

// ---------------------------------------------------------------------------------------
// Code pages

// Code page numbers with a meaning of their own.
constexpr int CP_ACP = 0;       // the system ANSI code page (the AnsiCodePage setting)
constexpr int CP_OEMCP = 1;     // the system OEM code page
constexpr int CP_UTF8 = 65001;

// The "system ANSI code page": a setting of the program, 1250 until changed.
int AnsiCodePage();
// Raises ECodePageError for a code page no converter knows (and for 0 and 1, which
// would refer to the setting itself); the old value stays then.
void SetAnsiCodePage(int CodePage);
// The "system OEM code page".
int OemCodePage();

// True when a converter exists for the code page (0 and 1 resolve to the settings).
bool IsKnownCodePage(int CodePage);
// The charset label of a code page ("windows-1250", "IBM852", "UTF-8"); ECodePageError
// when unknown.
QString CodePageName(int CodePage);

// Font character set -> code page: 1 (DEFAULT_CHARSET) gives 0, 255 (OEM_CHARSET) gives 1,
// the other Windows character sets their code page, an unknown set 0.
int CharsetToCodePage(int Charset);

// Conversions with `CodePage`, or with CharsetToCodePage(CharSet) when `CodePage` is 0.
// `Lossy` (when given) is set when some bytes had no character and were replaced by
// U+FFFD; `LostChars` counts the characters the code page cannot hold, written as "?".
QString AnsiToUnicodeByCharset(const QByteArray& S, int CharSet, int CodePage, bool* Lossy = nullptr);
QByteArray UnicodeToAnsiByCharset(QStringView S, int CharSet, int CodePage, int* LostChars = nullptr);
QString AnsiToUnicodeCP(const QByteArray& S, int CodePage, bool* Lossy = nullptr);
QByteArray UnicodeToAnsiCP(QStringView S, int CodePage, int* LostChars = nullptr);
// UTF-8: invalid input becomes U+FFFD (Lossy); a lone surrogate cannot be written (lost,
// written as U+FFFD).
QString Utf8ToUnicode(const QByteArray& S, bool* Lossy = nullptr);
QByteArray UnicodeToUtf8(QStringView S, int* LostChars = nullptr);

// True when a character of the code page can take more than one byte.
bool IsMultiByteCodePage(int CodePage);
// For the 1-based byte index `Pos` of an ANSI string: 0 single-byte character, 1 lead
// byte, 2 trail byte (by counting the run of lead bytes before it).
int GetDBCSCharKind(const QByteArray& S, int Pos, int CodePage);

// ---------------------------------------------------------------------------------------
// Codings and byte-order marks

// Reads a byte-order mark: FF FE, FE FF or EF BB BF are consumed and name the coding;
// anything else (also fewer than 2 bytes, or EF BB without BF) consumes nothing and gives
// tcAnsi.
TTextCoding DetectTextCoding(QIODevice& Stream);
QByteArray TextSignature(TTextCoding Coding);  // empty for tcAnsi
// Write errors raise EWriteError.
void WriteTextSignature(QIODevice& Stream, TTextCoding Coding);

struct TEncodeResult {
    QByteArray Bytes;   // no mark, no terminating zero
    int LostChars = 0;  // characters the coding could not hold (written as "?" / U+FFFD)
};
// The bytes of `S` in a coding, with the count of what they lose; ECodePageError for an
// unknown code page. Callers that must not lose text check LostChars before writing.
TEncodeResult EncodeTextByCoding(QStringView S, TTextCoding Coding, int CharSet, int CodePage);
// Encodes and writes. Unless `AllowLoss`, raises ELostCharsError before writing anything
// when characters would be lost. Write errors raise EWriteError.
void WriteTextByCoding(QStringView S, QIODevice& Stream, TTextCoding Coding, int CharSet, int CodePage,
                       bool AllowLoss = false);

struct TDecodeResult {
    QString Text;
    // The bytes could not be read exactly: an odd last byte of UTF-16 (dropped), byte
    // sequences that are no character of the coding (U+FFFD in their place).
    bool Lossy = false;
};
// ECodePageError for an unknown code page.
TDecodeResult DecodeTextByCoding(const QByteArray& Bytes, TTextCoding Coding, int CharSet, int CodePage);
// The fewest UTF-16 units `ByteCount` bytes of a coding decode to, replacements of bad
// bytes included: a size refused by it is refused before it is read. 0 where bytes alone
// prove nothing (multi-byte code pages).
qint64 FewestUnitsOfBytes(qint64 ByteCount, TTextCoding Coding, int CharSet, int CodePage);

struct TReadReport {
    bool Lossy = false;  // as TDecodeResult::Lossy
    QString Error;       // why reading or converting failed; the text was left untouched then
    bool Ok() const { return Error.isEmpty(); }
};
// Decodes everything from the stream's position to its end into `S`. Raises nothing:
// a failure (unreadable stream, unknown code page, a text beyond 2^31-1 characters) leaves
// `S` as it was and says why.
TReadReport ReadTextByCoding(QString& S, QIODevice& Stream, TTextCoding Coding, int CharSet, int CodePage);

// Exchanges the two bytes of every UTF-16 character, in place.
void SwapCharBytes(QString& S);

// ---------------------------------------------------------------------------------------
// Line starts

// Fills `List` (when given) with the 0-based offset of every line start and returns the
// number of lines. Breaks: CR LF, lone CR, lone LF. "" has no lines; a text ending with a
// break has a last, empty line starting at its length.
int BuildLineStarts(QStringView S, QList<int>* List);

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
// A-Z to a-z only: for keys and names that must compare alike whatever the user's language.
QString AsciiLowerCase(QString S);
// Equal texts when only the case of A-Z differs.
bool SameTextAsciiNoCase(QStringView A, QStringView B);

// ccUpper / ccLower every character; ccToggle: a character with a different upper form
// becomes upper, every other one lower; ccTitle: the first character upper, the rest kept.
void ChangeStringCase(QString& S, TChangeCase Mode);
QString UpperCaseCopy(const QString& S);

// ---------------------------------------------------------------------------------------
// White space

bool IsStringBlank(QStringView S);  // true for "" too
// Drops leading white space and turns every further run of it into one space.
void CollapseSpaces(QString& S);
// Moves the 1-based `Pos` over white space: -1 when it ran past the end, else the number
// of LF characters passed.
int SkipSpaces(QStringView S, int& Pos);
// Moves `Pos` over white space other than line breaks; true when it ran past the end.
bool SkipSpacesInLine(QStringView S, int& Pos);

// ---------------------------------------------------------------------------------------
// Searching (1-based positions, 0 = not found)

// First exact occurrence of `SubStr` at or after `From`; 0 for an empty `SubStr`.
int PosFrom(QStringView SubStr, QStringView S, int From);
// Compares `Len` characters of `Text` from `Index` with the first `Len` of `Str` as the
// user's locale collates them (ignoring case when asked); true when equal.
bool SameStrAt(QStringView Text, QStringView Str, bool IgnoreCase, int Index, int Len);
// `SubStr` in `Text` from `StartPos` forwards, or backwards towards 1; every start up to
// the last possible one, Length(Text) - Length(SubStr) + 1, is tried. A `StartPos` past
// the text is taken as its last character, a negative one as 1. Characters compare
// exactly, or by UpCaseChar with `IgnoreCase`.
int FindSubStrDirectional(QStringView Text, QStringView SubStr, int StartPos, bool Back, bool IgnoreCase);

// ---------------------------------------------------------------------------------------
// Search-history escaping: a plain-ANSI form of any UTF-16 string and its exact inverse.

// Characters 0-31, "#" and "$" become "#XX", characters above 255 "$XXXX" (upper-case
// hex, surrogates one by one), the rest (32-255) their own byte.
QByteArray EscapeToAnsi(QStringView S);
// Bytes are read as the characters U+0000-U+00FF; "#XX" and "$XXXX" give their character.
// A "#" or "$" without its full set of hex digits stays as it is.
QString UnescapeFromAnsi(const QByteArray& S);

// ---------------------------------------------------------------------------------------
// Clipboard
//
// Unicode text is "text/plain"; the ANSI form of a text is "text/plain;charset=<name of
// its code page>"; the shape of a copied block travels as one byte (0-3) under
// kBlockTypeMime; RTF under kRtfMime. Writes between ClipboardOpen and ClipboardClose
// (or within one TClipboardScope) go out together; the first write of a bracket replaces
// what the clipboard held. A write outside a bracket is a bracket of its own.

inline const QString kBlockTypeMime = QStringLiteral("application/x-taldrix-blocktype");
inline const QString kRtfMime = QStringLiteral("text/rtf");
// Formats of GetTextFromHandle.
constexpr int CF_TEXT = 1;
constexpr int CF_UNICODETEXT = 13;

void ClipboardOpen();
void ClipboardClose();
class TClipboardScope {
public:
    TClipboardScope() { ClipboardOpen(); }
    ~TClipboardScope() { ClipboardClose(); }
    TClipboardScope(const TClipboardScope&) = delete;
    TClipboardScope& operator=(const TClipboardScope&) = delete;
};

QString AnsiClipboardFormat(int CharSet);
// Puts `S` as Unicode text and as ANSI text of the character set.
void SetClipboardText(const QString& S, int CharSet);
// The Unicode text, else the ANSI text of the character set, else "".
QString GetClipboardText(int CharSet);
// The ANSI form when it has fewer question marks than the Unicode form (it kept
// characters the other lost), or when it is the only one; else the Unicode form.
QString GetBestClipboardText(int CharSet);
// Text of a clipboard data block: CF_TEXT (ANSI of the character set) or CF_UNICODETEXT
// (UTF-16 little-endian), up to the first zero; "" for an empty block or another format.
QString GetTextFromHandle(const QByteArray& Handle, int Format, int CharSet);
quint8 GetHandleFirstByte(const QByteArray& Handle);  // 0 for an empty block
void SetClipboardBuffer(const QString& Format, const QByteArray& Buffer);
// At most `Size` bytes of the format's data; empty when the format is absent.
QByteArray GetClipboardBuffer(const QString& Format, int Size);
void SetClipboardBlockType(int Kind);  // Kind 0-3
// The block type on the clipboard; 0 when absent or not one of 0-3.
int GetClipboardBlockType();

// ---------------------------------------------------------------------------------------
// Components and canvas

// Points `Field` at `NewValue` when it differs and an owner is given; the QPointer forgets
// a component that is destroyed. True when the reference changed.
template <class T>
bool ChangeComponentRef(QObject* Owner, T* NewValue, QPointer<T>& Field)
{
    if (!Owner || Field.data() == NewValue)
        return false;
    Field = NewValue;
    return true;
}

// Width and height of `Count` characters of `S` from the 1-based `Index` (-1 = to the
// end), as one line with no mnemonic or tab processing; rounded up to whole pixels.
QSize CanvasTextExtent(const QFontMetricsF& Metrics, QStringView S, int Index, int Count);
QSize CanvasTextExtent(QPainter& Canvas, QStringView S, int Index, int Count);
// Draws `S` as one line with its top-left corner at (X, Y), in the canvas's font and pen.
void CanvasTextOut(QPainter& Canvas, int X, int Y, const QString& S);
