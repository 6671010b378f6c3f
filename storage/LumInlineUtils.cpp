/*
 * Free helper functions for splitting and searching strings, converting dates and colors, reading
 * typed registry values, finding folders and files, and bringing a window forward. They keep no
 * state between calls; what varies comes from the arguments or from the surroundings, such as the
 * configured folders, the registry and the user database. String positions are returned counting
 * from 1, with 0 for "not found". Missing values mostly give a default, while values that cannot
 * be converted raise an exception.
 */
#include "storage/LumInlineUtils.h"

#include "platform/AppFolders.h"
#include "platform/AsciiText.h"
#include "platform/Registry.h"

#include <QFileInfo>
#include <QWindow>
#include <cmath>
#include <pwd.h>
#include <unistd.h>

// The added 1 turns an index into a position and the -1 of a failed search into 0: "/" in "a/b/c"
// gives 4. An empty Sub counts as found at the last character.
int LastPosOf(const QString& Sub, const QString& S)
{
    if (S.isEmpty())
        return 0;
    if (Sub.isEmpty())
        return static_cast<int>(S.size());
    return static_cast<int>(S.lastIndexOf(Sub)) + 1;
}

// "a;;b" gives "a", "", "b" with AddEmpty and "a", "b" without. A separator at the very end adds
// no empty piece in either case, and an empty Sep leaves S whole.
void SplitToStrings(QStringList& List, const QString& S, const QString& Sep, bool AddEmpty)
{
    List.clear();
    qsizetype from = 0;
    if (!Sep.isEmpty()) {
        for (qsizetype at = S.indexOf(Sep); at >= 0; at = S.indexOf(Sep, from)) {
            if (at > from || AddEmpty)
                List << S.mid(from, at - from);
            from = at + Sep.size();
        }
    }
    if (from < S.size())
        List << S.mid(from);
}

// Both lists grow together, so equal indexes belong together. Only the first "=" splits: "A=1=2"
// gives the value "1=2". A piece without "=" becomes a name, in its own letter case, with an empty
// value.
void SplitNameValuePairs(QStringList& Names, QStringList& Values, const QString& S, const QString& Sep,
                         bool AddEmpty, bool LowerKey)
{
    Names.clear();
    Values.clear();
    QStringList pieces;
    SplitToStrings(pieces, S, Sep, AddEmpty);
    for (const QString& piece : pieces) {
        const qsizetype eq = piece.indexOf(u'=');
        if (eq < 0) {
            Names << piece;
            Values << QString();
        } else {
            Names << (LowerKey ? AsciiLowerCase(piece.left(eq)) : piece.left(eq));
            Values << piece.mid(eq + 1);
        }
    }
}

// The first match wins when a name occurs twice, and only ASCII letters are compared without
// regard to case. A name whose index lies beyond the end of Values gives Default.
QString LookupValueByName(const QStringList& Names, const QStringList& Values, const QString& Name,
                          const QString& Default)
{
    const QString key = AsciiLowerCase(Name);
    for (qsizetype i = 0; i < Names.size(); ++i)
        if (AsciiLowerCase(Names[i]) == key)
            return i < Values.size() ? Values[i] : Default;
    return Default;
}

qint64 DateTimeToUnixSeconds(TDateTime D)
{
    // 25569 is the day number of 1 January 1970, so 25570.5 gives 1.5 days, or 129600 seconds.
    // Rounding is needed because most times of day have no exact binary fraction and a plain cast
    // could lose a second. No time zone is applied.
    const double seconds = std::nearbyint((D - 25569.0) * 86400.0);  // the default mode rounds half to even
    // Keeps the cast below within the range of qint64, where it is defined; NaN and infinity are
    // caught here as well.
    if (!std::isfinite(seconds) || std::fabs(seconds) >= 9.2e18)
        throw EConvertError(QStringLiteral("Invalid date-time value for Unix time"));
    return static_cast<qint64>(seconds);
}

TDateTime UnixSecondsToDateTime(qint64 U) { return static_cast<double>(U) / 86400.0 + 25569.0; }

// The tens digit is the major version and the units tell its releases apart: 5.1 gives 52, and an
// unlisted minor of 5 gives 50. platformNT matters only for 4.0, and version 10 gives 100.
int WindowsVersionCode(int major, int minor, bool platformNT)
{
    switch (major) {
    case 1:
    case 2:
    case 3:
        return major * 10;
    case 4:
        switch (minor) {
        case 0:
            return platformNT ? 41 : 42;
        case 10:
            return 43;
        case 90:
            return 44;
        default:
            return 40;
        }
    case 5:
        switch (minor) {
        case 0:
            return 51;
        case 1:
            return 52;
        case 2:
            return 53;
        default:
            return 50;
        }
    default:
        return major * 10;
    }
}

// Callers test the version to choose between old and new ways; a current system takes the new.
int WindowsVersionCode() { return WindowsVersionCode(10, 0, true); }

bool IsWindowsNT6OrLater() { return true; }

// A TColor holds red in its lowest byte, the reverse of HTML order: the value 0x0080FF gives
// "#ff8000". Bits above the three channels are ignored.
QString ColorToHtml(TColor C)
{
    const quint32 c = static_cast<quint32>(C.Value());
    return QStringLiteral("#%1%2%3")
        .arg(c & 0xFF, 2, 16, QLatin1Char('0'))
        .arg((c >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
        .arg((c >> 16) & 0xFF, 2, 16, QLatin1Char('0'));
}

int ColorBrightness(TColor C)
{
    const quint32 c = static_cast<quint32>(C.Value());
    const double sum = (c & 0xFF) + ((c >> 8) & 0xFF) + ((c >> 16) & 0xFF);
    return static_cast<int>(std::nearbyint(sum / 3.0));
}

// Each channel is limited by itself, so adding 32 to 240 gives 255 and does not spill into the
// next one. Negative values hold no plain channels and are returned unchanged.
TColor ColorAddClamp(TColor C, int Delta)
{
    if (C.Value() < 0)
        return C;
    auto channel = [&](int shift) { return std::clamp(((C.Value() >> shift) & 0xFF) + Delta, 0, 255); };
    return RGBColor(channel(0), channel(8), channel(16));
}

namespace {

[[noreturn]] void notAColor(const QString& s)
{
    throw EConvertError(QStringLiteral("'%1' is not a valid color value").arg(s));
}

}  // namespace

// The forms are tried in a fixed order: "orange", empty, hex digits, number, name. Hex digits are
// read red first after either prefix, so "#FF8000" gives 255, 128, 0, while a plain number is the
// raw color value with red in its lowest byte. A number outside the range falls through to the
// names.
TColor ColorFromString(const QString& S)
{
    // A name the palette offers beside the library's names: plain orange (red FF, green 80).
    if (S.compare(QLatin1String("orange"), Qt::CaseInsensitive) == 0)
        return RGBColor(0xFF, 0x80, 0x00);
    if (S.isEmpty())
        return clBlue;
    if (S.startsWith(u'#') || S.startsWith(u'$')) {
        if (S.size() < 7)
            notAColor(S);
        int rgb[3];
        for (int pair = 0; pair < 3; ++pair) {
            const int hi = HexDigitValue(S[1 + 2 * pair]);
            const int lo = HexDigitValue(S[2 + 2 * pair]);
            if (hi < 0 || lo < 0)
                notAColor(S);
            rgb[pair] = hi * 16 + lo;
        }
        return RGBColor(rgb[0], rgb[1], rgb[2]);
    }
    qint64 number = 0;
    if (TryStrToInt64(S, number) && number >= 0 && number <= INT32_MAX)
        return TColor(static_cast<qint32>(number));
    // The prefix is optional: "Red" is looked up as "clRed".
    const QString name = S.startsWith(QLatin1String("cl")) ? S : QStringLiteral("cl") + S;
    if (const std::optional<TColor> named = IdentToColor(name))
        return *named;
    notAColor(S);
}

int PosOutsideQuotes(const QString& Sub, const QString& S)
{
    const QStringView text(S);
    return static_cast<int>(IndexOutsideQuotes(text, u"\"'", true, [&](qsizetype i) {
               return text.sliced(i).startsWith(Sub);
           })) + 1;
}

QString LineBreaksToBr(const QString& S) { return ReplaceLineBreaks(S, QStringLiteral("<BR />")); }

QString ReplaceLineBreaks(const QString& text, const QString& replacement)
{
    // CR LF has to go first, or each pair would be replaced twice. The later passes also run over
    // text already inserted, so the replacement must not contain CR or LF itself.
    QString out = text;
    out.replace(QLatin1String("\r\n"), replacement);
    out.replace(u'\n', replacement);
    out.replace(u'\r', replacement);
    return out;
}

namespace {

[[noreturn]] void wrongType(const QString& name)
{
    throw ERegistryException(QStringLiteral("Invalid data type for '%1'").arg(name));
}

}  // namespace

// Default covers only a missing value; one stored with another type raises an exception and is not
// converted.
int RegReadIntegerDef(const Registry& Reg, const QString& Key, const QString& Name, int Default)
{
    const std::optional<RegValue> v = Reg.Read(Key, Name);
    if (!v)
        return Default;
    if (v->type != RegDataType::Integer)
        wrongType(Name);
    return v->integer;
}

bool RegReadBoolDef(const Registry& Reg, const QString& Key, const QString& Name, bool Default)
{
    return RegReadIntegerDef(Reg, Key, Name, Default ? 1 : 0) != 0;
}

QString RegReadStringDef(const Registry& Reg, const QString& Key, const QString& Name, const QString& Default)
{
    const std::optional<RegValue> v = Reg.Read(Key, Name);
    if (!v)
        return Default;
    if (v->type != RegDataType::String && v->type != RegDataType::ExpandString)
        wrongType(Name);
    return v->text;
}

QString CommonAppDataPath()
{
    QString data = Folders().dataFolder;
    // With a slash left at the end, path() would return the folder itself and not its parent:
    // "/var/lib/app/" has to give "/var/lib". A lone "/" is kept.
    while (data.size() > 1 && data.endsWith(u'/'))
        data.chop(1);
    if (data.isEmpty())
        throw Exception(QStringLiteral("Could not determine the application data path"));
    return QFileInfo(data).path();
}

QString MyDocumentsPath()
{
    const QString docs = Folders().documentsFolder;
    if (docs.isEmpty())
        throw Exception(QStringLiteral("Could not determine My Documents path"));
    return docs;
}

QString TempPath() { return Folders().tempFolder; }

QString StripAmpersands(const QString& S)
{
    QString out = S;
    out.remove(u'&');
    return out;
}

// MB is the largest unit, so 5 GB reads "5120,00 MB"; 1023 gives "1023 B" and 1536 gives "1,50
// KB". QString::number writes a point in any locale, so the replacement is reliable.
QString FormatFileSize(qint64 Size)
{
    if (Size < 1024)
        return QString::number(Size) + QLatin1String(" B");
    // The user reads sizes in Polish: a decimal comma, no grouping of the thousands (the
    // list columns that show them stay narrow).
    const bool kilo = Size < 1048576;
    QString number = QString::number(static_cast<double>(Size) / (kilo ? 1024.0 : 1048576.0), 'f', 2);
    number.replace(u'.', u',');
    return number + (kilo ? QLatin1String(" KB") : QLatin1String(" MB"));
}

QString CurrentUserName()
{
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    // A return of 0 with a null result means that the user has no entry, hence both tests. The
    // name lies in the buffer and must be copied before the function returns.
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_name)
        return QString::fromLocal8Bit(found->pw_name);
    QString name = qEnvironmentVariable("USER");
    if (name.isEmpty())
        name = qEnvironmentVariable("LOGNAME");
    return name;
}

// The first folder that holds the file wins; a folder of that name does not count. An empty entry
// ends the search, so in "a;;b" the folder b is not looked at.
QString FindFileOnPathList(const QString& FileName, const QString& PathList)
{
    const QStringList folders = PathList.split(u';');
    for (const QString& folder : folders) {
        if (folder.isEmpty())
            break;
        QString candidate = folder;
        if (!candidate.endsWith(u'/') && !candidate.endsWith(u'\\'))
            candidate += u'/';
        candidate += FileName;
        const QFileInfo info(candidate);
        if (info.exists() && !info.isDir())
            return candidate;
    }
    return {};
}

bool ForceForegroundWindow(QWindow* Wnd)
{
    if (!Wnd)
        return false;
    // Clears only the minimized bit, so a maximized window comes back maximized.
    if (Wnd->windowStates() & Qt::WindowMinimized)
        Wnd->setWindowStates(Wnd->windowStates() & ~Qt::WindowMinimized);
    if (Wnd->isActive())
        return true;
    Wnd->raise();
    // Only a request to the window system, which may act on it later, so false does not prove that
    // the window will stay in the background.
    Wnd->requestActivate();
    return Wnd->isActive();
}

// Without a separator the index is -1, so the whole string is returned here and an empty one by
// ExtractUpToLastSeparator. The two results joined always give S again.
QString ExtractAfterLastSeparator(const QString& S)
{
    const qsizetype at = std::max(S.lastIndexOf(u'/'), S.lastIndexOf(u'\\'));
    return S.mid(at + 1);
}

QString ExtractUpToLastSeparator(const QString& S)
{
    const qsizetype at = std::max(S.lastIndexOf(u'/'), S.lastIndexOf(u'\\'));
    return S.left(at + 1);
}
