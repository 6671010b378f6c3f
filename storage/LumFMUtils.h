#pragma once
// General routines of the storage layer, all class-level: Unix time, the texts of numbers
// for SQL and for money, splitting strings into lists, small string, hexadecimal, URL and
// colour routines, folders and registry, Base64 of a stream and a simple scramble.
//
// Numbers never follow the process locale: the SQL texts use ".", the money texts the
// Polish layout ("1 234,50"), whatever the process runs under.

#include "platform/Color.h"
#include "platform/Exception.h"
#include "platform/FixedFormats.h"
#include "storage/ObjectStringList.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>

class QBuffer;
class QIODevice;
class Registry;

// A holder of three strings, for lists that carry them beside their captions.
class TLumFMUniItem {
public:
    TLumFMUniItem(const QString& lA, const QString& lB, const QString& lC) : Name(lA), Value(lB), Value2(lC) {}
    QString Name;
    QString Value;
    QString Value2;
};

class TLumFMUtils {
public:
    TLumFMUtils() = delete;

    // Blue in the low byte, then green, red, and alpha in the high byte.
    using TAlphaColor = quint32;

    // The money texts' decimals where a precision of 0 or less asks for "the currency's".
    static constexpr int kCurrencyDecimals = 2;

    // ---- time ----
    // Milliseconds of a steady clock; 64-bit, so differences stay right however long the system runs.
    static qint64 GetTickCount();
    // Seconds since 1970-01-01 (half to even); raises EConvertError for a value that is no date.
    static qint64 DateTimeToUnix(TDateTime ConvDate);
    static TDateTime UnixToDateTime(qint64 USec);
    static qint64 CFAbsoluteTimeToUnix(double D);  // seconds since 2001-01-01 to Unix seconds
    static TDateTime CFAbsoluteTimeToDateTime(double D);
    static QString CFAbsoluteTimeToDateTimeStr(double D);
    static QString CFAbsoluteTimeToDateStr(double D);
    static int timeStrToInt(const QString& timeS);        // "hh:mm:ss" to seconds
    static double timeStrToFloat(const QString& timeS);   // "hh:mm:ss.cc" to seconds
    static TDateTime timeStrToDateTime(const QString& timeS);
    static QString timeIntervalToStr(double timeInterval, bool withMS);
    static QString dateTimeIntervalToStr(TDateTime timeInterval, bool withMS);
    static int DaysBetween(TDateTime Start, TDateTime Stop);

    // ---- numbers ----
    // The half-up nudge every decimal conversion applies first (positive values only).
    static double RoundCorrect(double T, int Dokladnosc);
    // A typed decimal number as SQL text with the precision's decimals. Spaces are dropped and
    // "," is read as "."; empty and "null" are 0. Raises EConvertError for text that is no number.
    static QString CorrectDS2S(const QString& S, int Dokladnosc);
    // A typed integer (64-bit) as SQL text; empty and "null" are 0. Raises EConvertError for
    // text that is no integer.
    static QString CorrectIS2S(const QString& A);
    // A typed number rounded; 0 for empty, "null" or text that is no number.
    static double CorrectS2D(const QString& A, int Dokladnosc);
    static double CorrectD2D(double A, int Dokladnosc);
    static QString CorrectD2S(double A, int Dokladnosc);  // raises EConvertError for NaN and infinities
    static QString S2Currency(const QString& A, int Dokladnosc);
    static QString D2Currency(double A, int Dokladnosc);
    // "currency" (any case) as money, "iban" in groups of four; anything else unchanged.
    static QString StrFormat(const QString& S, const QString& T);

    // ---- splitting and lists ----
    // Appends the pieces of S between occurrences of SP. Empty pieces before a separator
    // only with AddEmpty; an empty rest never. An empty SP never matches.
    static void ExplodeStr(QStringList& T, const QString& S, const QString& SP, bool AddEmpty = false);
    static void ExplodeStr1(QStringList& T, const QString& S, const QString& SP, bool AddEmpty = false);
    // Key/value pairs: items cut at SP1, each at its first SP2. ParamCudz makes both cuts
    // skip separators inside quotes; with TrimParamCudz too, keys and values lose their quotes.
    static void ExplodeStr(QStringList& T1, QStringList& T2, const QString& S, const QString& SP1,
                           const QString& SP2, bool LowerKey, bool ParamCudz, bool TrimParamCudz);
    // Quote-aware splitting with trimmed items. SP "@all@" cuts at "," or ";", "@all+space@"
    // also at blanks. Quote "@all@" means both quote characters, "" none.
    static void ExplodeStrExt(QStringList& T, const QString& S, const QString& SP, bool AddEmpty,
                              const QString& Quote, bool TrimQuote);
    // L2's item where L1 holds lName (ignoring case); lDefault when absent or a list is missing.
    static QString FindValueInLL(const QString& lName, const QStringList* L1, const QStringList* L2,
                                 const QString& lDefault);
    template <class T>
    static void ClearStringList(TObjectStringList<T>& L)
    {
        L.Clear();
    }

    // ---- strings ----
    // Every occurrence of fromS, ignoring case, replaced once (the result is not searched again).
    static QString ReplaceString(const QString& S, const QString& fromS, const QString& toS);
    static QString TrimChars(const QString& S, const QString& chars);
    static QString TrimQuotes(const QString& S);
    static QString TrimNewLines(const QString& S);
    static QString NL2BR(const QString& S);
    static QString StringToItem(const QString& S);  // CR and LF as "#13" and "#10"
    static QString ItemToString(const QString& S);
    static QString SimpleEncodeHexStr(const QString& S);
    static QString SimpleDecodeHexStr(const QString& S);
    static QChar HexToStr(const QString& Value);
    static QString BoolToStr(bool A);
    static QString SizeToStr(qint64 K);

    // ---- URLs ----
    static QString URLExtractFileName(const QString& S);
    static QString URLExtractFilePath(const QString& S);
    static QString URLExtractFileExt(const QString& S);
    static QString URLDecode(const QString& S);
    static QString URLEncode(const QString& S);
    static QString URLAddParams(const QString& URL, const QString& S);

    // ---- colours ----
    static void ColorToRGB(TColor Color, quint8& R, quint8& G, quint8& B);
    static void ColorToRGB(TAlphaColor Color, quint8& A, quint8& R, quint8& G, quint8& B);
    static TColor RGBToColor(quint8 R, quint8 G, quint8 B);
    static TAlphaColor RGBToColor(quint8 A, quint8 R, quint8 G, quint8 B);
    static TColor ChangeColor(TColor Kolor, int Skok);
    static TAlphaColor ChangeAlphaColor(TAlphaColor Kolor, int Skok);
    static QString IntToRGBColor(TColor C);
    // "#"/"$" with three hex pairs, an integer, or an SVG/CSS colour keyword ("cl" allowed
    // in front). Raises EConvertError for anything else.
    static TAlphaColor StrToColor(const QString& S);

    // ---- files, folders, registry, shell ----
    static qint64 FileSize(const QString& aFile);  // 0 when it cannot be opened
    static void DeleteFromFolder(const QString& F, const QString& Maska, const QString& Opc = QString());
    static QString PathToHomeFolder();
    static QString GetMyDocumentsDir();
    static QString GetAppDir();
    static QString GetTempDir();
    static int ReadIntFromReg(const Registry& Reg, const QString& Key, const QString& Name, int Def);
    static bool ReadBoolFromReg(const Registry& Reg, const QString& Key, const QString& Name, bool Def);
    static QString ReadStringFromReg(const Registry& Reg, const QString& Key, const QString& Name,
                                     const QString& Def);
    // Opens a web address (http, https, ftp, mailto) or an existing local file with the
    // desktop's handler; nothing else is opened and nothing is run.
    static void Execute(const QString& S);
    static void OpenURL(const QString& S);
    // Asks the user for a folder in a dialog opened at ADir: True with the folder in ADir,
    // or False with ADir unchanged when he cancels.
    static bool SelectDirectory(const QString& ATitle, QString& ADir);

    // ---- streams, scramble, misc ----
    // Base64 (RFC 4648) of the rest of the stream, in lines of 76 characters each ended by CR LF.
    static QString StreamToBase64(QIODevice& lIn);
    static std::unique_ptr<QBuffer> Base64Stream(const QString& lIn);
    // An obfuscation, not encryption: nothing secret may rely on it.
    static QByteArray SimpleCrypt(const QByteArray& S, const QByteArray& P);
    static QByteArray SimpleDecrypt(const QByteArray& S, const QByteArray& P);
    static std::unique_ptr<QBuffer> SimpleDecrypt(QIODevice& sSource, const QByteArray& P);
    // Named process-wide locks, names compared lower-cased: V = 1 takes `N` and answers True,
    // or False when it is held already; -1 asks whether it is held; anything else releases
    // it (False). Safe from any thread; whoever took a name releases it.
    static bool GlobalLock(const QString& N, int V);
    static double DistanceBetweenTwoPoint(double Lat1, double Long1, double Lat2, double Long2);

    // ---- amounts in words, friendly dates, identifier checks ----
    // The Polish noun form for a count: a for one, c for 2-4 (22, 102...), b for the rest.
    static QString MSL(qint64 l, const QString& a, const QString& c, const QString& b);
    // Words of |x| with the unit after them (Jednostka1 for one, else Jednostka2). The pieces
    // are joined as they come, so blanks may double or trail. 0 is "zero" only with both flags.
    static QString en_slownie(qint64 x, const QString& Jednostka1, const QString& Jednostka2, bool czyzero, bool pp);
    // Polish words of |d|; rodzaj 0 masculine, 1 feminine, 2 neuter, 3 feminine ordinal
    // (1 to 10). Units: Jednostka1 for one, Jednostka2 for the 2-4 form, Jednostka3 else.
    static QString pl_slownie(qint64 d, const QString& Jednostka1, const QString& Jednostka2, const QString& Jednostka3,
                              int rodzaj, bool czyzero);
    static QString pl_trimpl(const QString& S);  // Polish letters to plain ASCII
    // An amount ("1 234,50") in Polish words with the currency of row T (0 złoty, 1 euro,
    // 2 dollar, 3 pound, 4 rouble, 5 franc, 6 krone); empty for an amount beyond 64 bits.
    static QString waluta_slownie(const QString& C, int T);
    // The same with the currency chosen by its code ("eur", "usd", ...; others: złoty).
    static QString waluta_slownie(const QString& C, const QString& Kod);
    // "dziś", "wczoraj" or a weekday name for the week before now, else the fixed format.
    static QString dateToFriendlyString(TDateTime ds);
    static QString dateToFriendlyString(TDateTime ds, TDateTime now);
    // "#NIP#", "#ISBN#", "#IBAN#", "#REGON#", "#PESEL#", "#EMAIL#" (any case) check S;
    // anything else is a regular expression searched in S (ERegExprError when it does not
    // compile; a search over its step budget counts as no match). An empty S passes.
    static bool RegEXPAutp(const QString& A, const QString& S);
};
