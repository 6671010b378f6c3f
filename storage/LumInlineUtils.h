#pragma once
// Free-standing helpers the program's windows share: splitting texts, name=value lookups,
// Unix time, colour texts, a quote-aware search, registry reads with defaults, special
// folders, file-size texts and path tails. They hold no state. Positions are 1-based,
// 0 meaning "not found"; "blank" is any character up to the space.

#include "platform/Color.h"
#include "platform/Exception.h"
#include "platform/FixedFormats.h"

#include <QString>
#include <QStringList>
#include <QStringView>

class Registry;
class QWindow;

TALDRIX_DECLARE_EXCEPTION(ERegistryException, Exception)

// Last position of Sub in S; 0 when absent or S is empty; an empty Sub gives Length(S).
int LastPosOf(const QString& Sub, const QString& S);

// Clears List and adds the pieces of S between occurrences of Sep (case-sensitive). An
// empty piece before a separator is added only with AddEmpty; the piece after the last
// separator is added when it is not empty. An empty Sep never matches.
void SplitToStrings(QStringList& List, const QString& S, const QString& Sep, bool AddEmpty);

// Splits like SplitToStrings; each piece "name=value" (at its first "=") goes to the two
// lists at the same position, a piece without "=" is a name with an empty value. LowerKey
// lower-cases the names (ASCII letters only).
void SplitNameValuePairs(QStringList& Names, QStringList& Values, const QString& S, const QString& Sep,
                         bool AddEmpty, bool LowerKey);

// The value of the first name equal to Name ignoring ASCII case; Default when none.
QString LookupValueByName(const QStringList& Names, const QStringList& Values, const QString& Name,
                          const QString& Default);

// Seconds since 1970-01-01, rounded half to even. Raises EConvertError for a value that
// is no date (NaN, infinite or beyond 64-bit seconds).
qint64 DateTimeToUnixSeconds(TDateTime D);
TDateTime UnixSecondsToDateTime(qint64 U);

// Two-digit code of a Windows version (XP 52, Vista and 7 60, 10 100); the running
// system answers as a current Windows would.
int WindowsVersionCode(int major, int minor, bool platformNT);
int WindowsVersionCode();
bool IsWindowsNT6OrLater();

QString ColorToHtml(TColor C);  // "#rrggbb", the high byte dropped (system colours unresolved)
int ColorBrightness(TColor C);
TColor ColorAddClamp(TColor C, int Delta);  // system colours unchanged
// "#rrggbb" or "$rrggbb", a decimal number, or a colour name ("clRed" or "red").
// Raises EConvertError for anything else.
TColor ColorFromString(const QString& S);

// First position of Sub in S outside single or double quotes; 0 when none. A quote at a
// position counts before the comparison: an opening quote is inside, a closing one outside.
int PosOutsideQuotes(const QString& Sub, const QString& S);

// The one walk over quoted stretches that every quote-aware search shares. A character of
// quotes opens a stretch that the next same character closes. Returns the first 0-based
// index outside any stretch at which matchesAt(index) holds, -1 when none. With
// quoteCountsFirst a quote at an index changes the state before the test there (an opening
// quote is inside, a closing one outside); without it the test comes first (an opening
// quote is outside, a closing one inside). Text left in an unclosed stretch never matches.
template <typename MatchesAt>
qsizetype IndexOutsideQuotes(QStringView text, QStringView quotes, bool quoteCountsFirst, MatchesAt matchesAt)
{
    QChar open;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const bool opening = open.isNull() && quotes.contains(c);
        const bool closing = !open.isNull() && c == open;
        const bool outside = quoteCountsFirst ? (open.isNull() && !opening) || closing : open.isNull();
        if (outside && matchesAt(i))
            return i;
        if (opening)
            open = c;
        else if (closing)
            open = QChar();
    }
    return -1;
}

QString LineBreaksToBr(const QString& S);  // CR LF, LF and CR each become "<BR />"
// CR LF, then every remaining LF, then every remaining CR become replacement.
QString ReplaceLineBreaks(const QString& text, const QString& replacement);

// Registry values of Key with defaults; a value stored with another type raises
// ERegistryException, as the registry itself does.
int RegReadIntegerDef(const Registry& Reg, const QString& Key, const QString& Name, int Default);
bool RegReadBoolDef(const Registry& Reg, const QString& Key, const QString& Name, bool Default);
QString RegReadStringDef(const Registry& Reg, const QString& Key, const QString& Name, const QString& Default);

// The folder the user data folder lives in (no closing separator); raises when unknown.
QString CommonAppDataPath();
// The user's documents folder; raises "Could not determine My Documents path" when unknown.
QString MyDocumentsPath();
// This process's private folder for temporary files, with its closing "/"; empty when unknown.
QString TempPath();

QString StripAmpersands(const QString& S);
QString FormatFileSize(qint64 Size);  // "1023 B", "1.00 KB", "1024.00 MB", ...
QString CurrentUserName();

// The first "folder/FileName" that exists, taking the folders of PathList (";"
// between them) in order and stopping at the first empty one; empty when none.
QString FindFileOnPathList(const QString& FileName, const QString& PathList);

// Restores a minimised window and asks for it to become the active one; whether it is.
bool ForceForegroundWindow(QWindow* Wnd);

QString ExtractAfterLastSeparator(const QString& S);  // after the last "/" or "\"
QString ExtractUpToLastSeparator(const QString& S);   // up to and including it
