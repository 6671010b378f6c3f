#pragma once
// Code pages through ICU converters: the settings for the system ANSI and OEM code pages,
// the Windows code page numbers the program stores, and conversions that count what they
// lose instead of losing it quietly. An unknown code page raises ECodePageError.

#include "platform/Exception.h"

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <vector>

// A code page that no converter knows, named by number in the message.
TALDRIX_DECLARE_EXCEPTION(ECodePageError, Exception)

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

// The code page 0 and 1 stand for (the ANSI and OEM settings); any other number itself.
int ResolveCodePage(int CodePage);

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

// ---- code pages by name ----
// Every code page a converter exists for, in number order.
std::vector<int> KnownCodePages();
// The code page of a charset label ("windows-1250", "IBM852", "koi8-r", "cp1251"): the one
// whose converter the label names, whatever alias it uses; 0 when no code page of the
// table has that converter.
int CodePageOfCharsetName(const QByteArray& Name);
