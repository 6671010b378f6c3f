// System and SysUtils: numbers and texts, Format, dates and file names. Numbers and dates
// read and write one fixed form whatever the user's locale (decimal ".", "yyyy-MM-dd",
// "hh:nn:ss"), so a script gives the same text on every machine.

#include "platform/DateUtils.h"
#include "scripting/ScriptAdapter.h"
#include "scripting/pascal/PascalErrors.h"
#include "scripting/units/StandardUnits.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <cmath>
#include <cstdlib>

namespace T = ScriptType;

namespace {

const QString kSystem = QStringLiteral("System");
const QString kSysUtils = QStringLiteral("SysUtils");

// ---- numbers

qint64 StrToInt64Strict(const QString& text)
{
    // Takes decimal digits, or hexadecimal ones after "$" or "0x", with blanks around them
    // ignored: " $1F " and "0x1f" both give 31. The whole text must be a number that fits a signed
    // 64-bit integer, so "12abc", an empty text and an overflow all end in EConvertError, which
    // StrToIntDef relies on.
    const QString t = text.trimmed();
    bool ok = false;
    qint64 v = 0;
    if (t.startsWith(u'$'))
        v = t.mid(1).toLongLong(&ok, 16);
    else if (t.startsWith(u"0x", Qt::CaseInsensitive))
        v = t.mid(2).toLongLong(&ok, 16);
    else
        v = t.toLongLong(&ok, 10);
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return v;
}

QString FloatText(double v)
{
    // Not-a-number and the infinities get fixed words of their own before the digit formatting
    // below.
    if (std::isnan(v))
        return QStringLiteral("NAN");
    if (std::isinf(v))
        return v > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    // Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 comes out as 0.3. The
    // replacements only put the exponent in upper case, so 1e20 reads "1E+20".
    return QLocale::c().toString(v, 'g', 15).replace(QStringLiteral("e+"), QStringLiteral("E+")).replace(QStringLiteral("e-"), QStringLiteral("E-"));
}

double StrToFloatStrict(const QString& text)
{
    bool ok = false;
    const double v = QLocale::c().toDouble(text.trimmed(), &ok);
    // The flag is what tells a failed conversion from a text that really says 0, because Qt
    // returns 0 for both.
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
    return v;
}

// Format: %s, %d, %f, %.nf (n decimals), %x, %% — each directive takes the next argument.
QString FormatText(const QString& format, const std::vector<PascalValue>& args)
{
    QString out;
    // Index of the next unused argument, moved on only by the arg lambda below. "%%" does not call
    // it and so uses up no argument; arguments left over at the end are not an error.
    size_t next = 0;
    auto arg = [&](QChar directive) -> const PascalValue& {
        // QString::arg replaces only the "%1" part, so the extra sign stays in the message: for d
        // it reads "No argument for format '%d'".
        if (next >= args.size())
            throw EConvertError(QStringLiteral("No argument for format '%%1'").arg(directive));
        return args[next++];
    };
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        if (c != u'%') {
            out += c;
            continue;
        }
        // Steps from the sign to the character after it; a lone "%" at the end of the format has
        // none and is refused.
        if (++i >= format.size())
            throw EConvertError(QStringLiteral("Format '%1' invalid or incompatible with argument").arg(format));
        if (format[i] == u'%') {
            out += u'%';
            continue;
        }
        // -1 means that no precision was written, which keeps "%f" (two decimals) apart from
        // "%.0f" (none).
        int decimals = -1;
        if (format[i] == u'.') {
            // For "%.3f" start is at the 3, the loop stops at the f, and decimals becomes 3. "%.f"
            // has no digits, so toInt fails, and "%.3" ends before its letter; both raise. The
            // bounds test here also protects the read of format[i] just below.
            const qsizetype start = ++i;
            while (i < format.size() && format[i].isDigit())
                ++i;
            bool ok = false;
            decimals = format.mid(start, i - start).toInt(&ok);
            if (!ok || decimals > 18 || i >= format.size())
                throw EConvertError(QStringLiteral("Format '%1' invalid or incompatible with argument").arg(format));
        }
        const QChar d = format[i].toLower();
        // The argument is fetched before the letter is judged, so an unknown letter with no
        // argument left reports the missing argument.
        const PascalValue& v = arg(d);
        const auto incompatible = [&] {
            return EConvertError(QStringLiteral("Format '%1' invalid or incompatible with argument").arg(format));
        };
        switch (d.unicode()) {
        case 's': out += v.ToString(); break;
        case 'd':
            if (v.Kind() != PascalKind::Integer)
                throw incompatible();
            out += QString::number(v.RawInt());
            break;
        case 'x':
            if (v.Kind() != PascalKind::Integer)
                throw incompatible();
            // The cast shows negative numbers as their 64-bit pattern: -1 prints as sixteen F
            // digits.
            out += QString::number(static_cast<quint64>(v.RawInt()), 16).toUpper();
            break;
        case 'f':
            // Booleans are refused separately, so a truth value cannot be printed as a decimal
            // number.
            if (!v.IsNumber() || v.Kind() == PascalKind::Boolean)
                throw incompatible();
            // Rounds to the decimals asked for: 3.14159 gives "3.14" for "%f" and "3.1416" for
            // "%.4f".
            out += QLocale::c().toString(v.ToDouble(), 'f', decimals < 0 ? 2 : decimals);
            break;
        default: throw incompatible();
        }
    }
    return out;
}

// ---- dates: days since 1899-12-30, the fraction being the time of day

double DateToSerial(const QDate& d) { return DateUtils::EncodeDate(d.year(), d.month(), d.day()); }

// Day and time apart, so no clock change of the local zone moves the time of day. The shared
// decoder splits the value, so a date here has the parts the DateUtils routines give it.
QDateTime SerialToDateTime(double serial)
{
    const DateUtils::TDateTimeParts p = DateUtils::DecodeDateTime(serial);
    return QDateTime(QDate(p.Year, p.Month, p.Day), QTime(p.Hour, p.Minute, p.Second, p.MilliSecond), Qt::UTC);
}

double NowSerial() { return DateUtils::Now(); }

// FormatDateTime's words: yyyy yy mm m dd d hh h nn n ss s zzz, "quoted" or 'quoted' text.
QString FormatSerial(const QString& format, double serial)
{
    // Goes through the format once, taking a run of the same letter in either case as one word
    // whose length picks the form. For 5 March 2024, "d.m.yyyy" gives 5.3.2024 and "dd.mm.yy"
    // gives 05.03.24.
    const QDateTime dt = SerialToDateTime(serial);
    const QDate date = dt.date();
    const QTime time = dt.time();
    QString out;
    qsizetype i = 0;
    // Counts how often c repeats from position i. It expects c in lower case and then returns at
    // least 1 for the character at i, which is what keeps the main loop moving forward.
    const auto run = [&](QChar c) {
        qsizetype n = 0;
        while (i + n < format.size() && format[i + n].toLower() == c)
            ++n;
        return n;
    };
    while (i < format.size()) {
        const QChar c = format[i].toLower();
        if (c == u'"' || c == u'\'') {
            // Only the same kind of quote closes the text, so "it's" in double quotes keeps its
            // apostrophe. Without a closing quote the rest of the format is copied, and i ends up
            // past the end, which stops the loop.
            const qsizetype end = format.indexOf(format[i], i + 1);
            const qsizetype stop = end < 0 ? format.size() : end;
            out += format.mid(i + 1, stop - i - 1);
            i = stop + 1;
            continue;
        }
        const qsizetype n = run(c);
        const auto two = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
        switch (c.unicode()) {
        // Three or more letters give the whole year; fewer give its last two digits, so 2005
        // becomes 05.
        case 'y': out += n >= 3 ? QString::number(date.year()) : two(date.year() % 100); break;
        // An m is the month wherever it stands, even beside hours; minutes have their own letter,
        // n.
        case 'm': out += n >= 2 ? two(date.month()) : QString::number(date.month()); break;
        case 'd': out += n >= 2 ? two(date.day()) : QString::number(date.day()); break;
        case 'h': out += n >= 2 ? two(time.hour()) : QString::number(time.hour()); break;
        case 'n': out += n >= 2 ? two(time.minute()) : QString::number(time.minute()); break;
        case 's': out += n >= 2 ? two(time.second()) : QString::number(time.second()); break;
        // Always three digits, however many letters are written: 7 milliseconds print as 007.
        case 'z': out += QStringLiteral("%1").arg(time.msec(), 3, 10, QLatin1Char('0')); break;
        // Separators and letters without a meaning here are copied as they stand, the whole run at
        // once.
        default: out += QString(n, format[i]); break;
        }
        i += n;
    }
    return out;
}

double StrToDateStrict(const QString& text)
{
    // This pattern is Qt's, where MM is the month, and not one of FormatSerial's. It reads back
    // what DateToStr writes; a day that does not exist, such as 2023-02-29, is refused.
    const QDate d = QDate::fromString(text.trimmed(), QStringLiteral("yyyy-MM-dd"));
    if (!d.isValid())
        throw EConvertError(QStringLiteral("'%1' is not a valid date").arg(text));
    return DateToSerial(d);
}

// ---- file names: both separators count, so stored Windows-style names split right

bool IsDelimiter(QChar c) { return c == u'/' || c == u'\\'; }

// Gives the index of the last separator, or -1 for none. The extracting functions add 1 to it, so
// a bare name yields an empty path and the whole text as file name.
qsizetype LastDelimiter(const QString& name)
{
    for (qsizetype i = name.size() - 1; i >= 0; --i)
        if (IsDelimiter(name[i]))
            return i;
    return -1;
}

// Finds the last dot, but stops at a separator so that a dot in a folder name does not count:
// "my.dir/file" gives -1, while "a.tar.gz" gives the dot before gz.
qsizetype ExtensionStart(const QString& name)
{
    for (qsizetype i = name.size() - 1; i >= 0 && !IsDelimiter(name[i]); --i)
        if (name[i] == u'.')
            return i;
    return -1;
}

// Here a is the call's arguments, not the adapter of the function around it, and the lambda
// captures nothing, so expr cannot use other locals. A comma in expr must stand inside
// parentheses, because braces do not shield it from the preprocessor.
#define RESULT_STR(expr) [](PascalValue& r, TScriptArgs& a) { r = PascalValue::String(expr); }

}  // namespace

void RegisterSystemUnit(TScriptAdapter& a)
{
    // TObject, the root of every class, comes with the adapter itself.
    a.AddRec(kSystem, QStringLiteral("TPoint"), {QStringLiteral("X"), QStringLiteral("Y")});
    // The field order is the order in which Rect below hands over its four values, so the two must
    // change together.
    a.AddRec(kSystem, QStringLiteral("TRect"),
             {QStringLiteral("Left"), QStringLiteral("Top"), QStringLiteral("Right"), QStringLiteral("Bottom")});
    a.AddFunction(kSystem, QStringLiteral("Point"),
                  [](PascalValue& r, TScriptArgs& a) { r = a.Adapter.MakeRecord(QStringLiteral("TPoint"), {a.Int(0), a.Int(1)}); },
                  2, {T::Integer, T::Integer}, T::Record);
    a.AddFunction(kSystem, QStringLiteral("Rect"),
                  [](PascalValue& r, TScriptArgs& a) {
                      r = a.Adapter.MakeRecord(QStringLiteral("TRect"), {a.Int(0), a.Int(1), a.Int(2), a.Int(3)});
                  },
                  4, {T::Integer, T::Integer, T::Integer, T::Integer}, T::Record);
}

void RegisterSysUtilsUnit(TScriptAdapter& a)
{
    const QString& u = kSysUtils;
    a.AddUnit(u);
    // Numbers.
    a.AddFunction(u, QStringLiteral("IntToStr"), RESULT_STR(QString::number(a.Values[0].ToInt64())), 1, {T::Variant}, T::String);
    // The second argument is a minimum width filled with zeros: 255 with 4 gives 00FF, while a
    // longer number is not cut. Negative values show their 64-bit pattern.
    a.AddFunction(u, QStringLiteral("IntToHex"),
                  RESULT_STR(QStringLiteral("%1").arg(static_cast<quint64>(a.Values[0].ToInt64()), static_cast<int>(a.Int(1)), 16,
                                                      QLatin1Char('0')).toUpper()),
                  2, {T::Variant, T::Integer}, T::String);
    // The result is marked Int64 because the parser accepts the full signed 64-bit range.
    a.AddFunction(u, QStringLiteral("StrToInt"),
                  [](PascalValue& r, TScriptArgs& a) { r = PascalValue::Integer(StrToInt64Strict(a.Str(0)), PascalIntType::Int64); },
                  1, {T::String}, T::Integer);
    a.AddFunction(u, QStringLiteral("StrToIntDef"),
                  [](PascalValue& r, TScriptArgs& a) {
                      // Only a failed conversion falls back to the default, so "x" with 7 gives 7;
                      // other exceptions pass through to the script's caller.
                      try {
                          r = PascalValue::Integer(StrToInt64Strict(a.Str(0)), PascalIntType::Int64);
                      } catch (const EConvertError&) {
                          r = PascalValue::Integer(a.Int(1));
                      }
                  },
                  2, {T::String, T::Integer}, T::Integer);
    a.AddFunction(u, QStringLiteral("FloatToStr"), RESULT_STR(FloatText(a.Dbl(0))), 1, {T::Double}, T::String);
    a.AddFunction(u, QStringLiteral("StrToFloat"),
                  [](PascalValue& r, TScriptArgs& a) { r = PascalValue::Double(StrToFloatStrict(a.Str(0))); }, 1,
                  {T::String}, T::Double);
    a.AddFunction(u, QStringLiteral("Format"),
                  [](PascalValue& r, TScriptArgs& a) {
                      // The elements go in with their own kinds, which FormatText needs to match
                      // them against the directives.
                      r = PascalValue::String(FormatText(a.Str(0), a.Values[1].RawArrayPtr()->Items));
                  },
                  2, {T::String, T::Array}, T::String);
    // Texts. Case changes follow Unicode, never the user's locale.
    a.AddFunction(u, QStringLiteral("UpperCase"), RESULT_STR(a.Str(0).toUpper()), 1, {T::String}, T::String);
    a.AddFunction(u, QStringLiteral("LowerCase"), RESULT_STR(a.Str(0).toLower()), 1, {T::String}, T::String);
    // The Ansi names run the same code as UpperCase and LowerCase, so both pairs also change
    // accented letters.
    a.AddFunction(u, QStringLiteral("AnsiUpperCase"), RESULT_STR(a.Str(0).toUpper()), 1, {T::String}, T::String);
    a.AddFunction(u, QStringLiteral("AnsiLowerCase"), RESULT_STR(a.Str(0).toLower()), 1, {T::String}, T::String);
    a.AddFunction(u, QStringLiteral("Trim"), RESULT_STR(a.Str(0).trimmed()), 1, {T::String}, T::String);
    a.AddFunction(u, QStringLiteral("TrimLeft"),
                  [](PascalValue& r, TScriptArgs& a) {
                      const QString s = a.Str(0);
                      qsizetype i = 0;
                      // Everything up to and including the space counts as blank, so tabs and line
                      // breaks go too. A text of blanks alone takes i to the end and leaves an
                      // empty result.
                      while (i < s.size() && s[i] <= u' ')
                          ++i;
                      r = PascalValue::String(s.mid(i));
                  },
                  1, {T::String}, T::String);
    a.AddFunction(u, QStringLiteral("TrimRight"),
                  [](PascalValue& r, TScriptArgs& a) {
                      QString s = a.Str(0);
                      qsizetype n = s.size();
                      // The test on n comes first so that a text of blanks alone stops at 0 and
                      // does not read before its start.
                      while (n > 0 && s[n - 1] <= u' ')
                          --n;
                      s.truncate(n);
                      r = PascalValue::String(s);
                  },
                  1, {T::String}, T::String);
    // Only the sign of the result has a meaning: negative, zero or positive. Qt does not promise a
    // particular size.
    a.AddFunction(u, QStringLiteral("CompareText"),
                  [](PascalValue& r, TScriptArgs& a) { r = PascalValue::Integer(a.Str(0).compare(a.Str(1), Qt::CaseInsensitive)); },
                  2, {T::String, T::String}, T::Integer);
    a.AddFunction(u, QStringLiteral("CompareStr"),
                  [](PascalValue& r, TScriptArgs& a) { r = PascalValue::Integer(a.Str(0).compare(a.Str(1), Qt::CaseSensitive)); },
                  2, {T::String, T::String}, T::Integer);
    a.AddFunction(u, QStringLiteral("SameText"),
                  [](PascalValue& r, TScriptArgs& a) {
                      r = PascalValue::Boolean(a.Str(0).compare(a.Str(1), Qt::CaseInsensitive) == 0);
                  },
                  2, {T::String, T::String}, T::Boolean);
    // Quotes inside the text are doubled before the outer pair is added: it's becomes 'it''s'.
    a.AddFunction(u, QStringLiteral("QuotedStr"),
                  RESULT_STR(u'\'' + a.Str(0).replace(u'\'', QStringLiteral("''")) + u'\''), 1, {T::String}, T::String);
    // As set elements these ordinals become the bits StringReplace tests: 0 gives 1, 1 gives 2,
    // and both together give a mask of 3.
    a.AddConst(u, QStringLiteral("rfReplaceAll"), PascalValue::Integer(0));
    a.AddConst(u, QStringLiteral("rfIgnoreCase"), PascalValue::Integer(1));
    a.AddFunction(u, QStringLiteral("StringReplace"),
                  [](PascalValue& r, TScriptArgs& a) {
                      QString s = a.Str(0);
                      const QString from = a.Str(1);
                      const QString to = a.Str(2);
                      const quint32 flags = a.SetMask(3);
                      const Qt::CaseSensitivity cs = flags & 2 ? Qt::CaseInsensitive : Qt::CaseSensitive;
                      // An empty search text leaves the input unchanged. Without this, Qt would
                      // find a match at the very start and insert the new text there.
                      if (from.isEmpty()) {
                          r = PascalValue::String(s);
                          return;
                      }
                      if (flags & 1) {
                          s.replace(from, to, cs);
                      } else if (const qsizetype at = s.indexOf(from, 0, cs); at >= 0) {
                          // Without rfReplaceAll only the first match changes: replacing "-" by
                          // "+" in "a-b-c" gives "a+b-c". When nothing matches, s stays as it was.
                          s.replace(at, from.size(), to);
                      }
                      r = PascalValue::String(s);
                  },
                  4, {T::String, T::String, T::String, T::Set}, T::String);
    // Dates.
    a.AddFunction(u, QStringLiteral("Now"), [](PascalValue& r, TScriptArgs&) { r = PascalValue::DateTime(NowSerial()); }, 0,
                  {}, T::Date);
    a.AddFunction(u, QStringLiteral("Date"),
                  [](PascalValue& r, TScriptArgs&) { r = PascalValue::DateTime(DateUtils::Today()); }, 0, {},
                  T::Date);
    a.AddFunction(u, QStringLiteral("Time"),
                  [](PascalValue& r, TScriptArgs&) { r = PascalValue::DateTime(DateUtils::TimeOf(DateUtils::Now())); },
                  0, {}, T::Date);
    a.AddFunction(u, QStringLiteral("EncodeDate"),
                  [](PascalValue& r, TScriptArgs& a) {
                      // QDate does the checking, so a day such as 30 February raises before any
                      // serial is computed.
                      const QDate d(static_cast<int>(a.Int(0)), static_cast<int>(a.Int(1)), static_cast<int>(a.Int(2)));
                      if (!d.isValid())
                          throw EConvertError(QStringLiteral("Invalid argument to date encode"));
                      r = PascalValue::DateTime(DateToSerial(d));
                  },
                  3, {T::Smallint, T::Smallint, T::Smallint}, T::Date);
    a.AddFunction(u, QStringLiteral("EncodeTime"),
                  [](PascalValue& r, TScriptArgs& a) {
                      const QTime t(static_cast<int>(a.Int(0)), static_cast<int>(a.Int(1)), static_cast<int>(a.Int(2)),
                                    static_cast<int>(a.Int(3)));
                      if (!t.isValid())
                          throw EConvertError(QStringLiteral("Invalid argument to time encode"));
                      // Divides by the milliseconds in a day to get the fraction a serial uses:
                      // 06:00 is 21600000 / 86400000 = 0.25. The time was checked above, so the
                      // result stays below 1.
                      r = PascalValue::DateTime(t.msecsSinceStartOfDay() / 86400000.0);
                  },
                  4, {T::Smallint, T::Smallint, T::Smallint, T::Smallint}, T::Date);
    a.AddFunction(u, QStringLiteral("DecodeDate"),
                  [](PascalValue&, TScriptArgs& a) {
                      // The answer goes out through the three var parameters, and the time of day
                      // is dropped: serial 1.5, noon on 1899-12-31, stores 1899, 12 and 31.
                      const QDate d = SerialToDateTime(a.Dbl(0)).date();
                      a.Values[1] = PascalValue::Integer(d.year(), PascalIntType::Int16);
                      a.Values[2] = PascalValue::Integer(d.month(), PascalIntType::Int16);
                      a.Values[3] = PascalValue::Integer(d.day(), PascalIntType::Int16);
                  },
                  4, {T::Date, T::Var(T::Smallint), T::Var(T::Smallint), T::Var(T::Smallint)}, T::Any);
    // These patterns use FormatSerial's letters, so mm is the month here and nn below the minutes.
    a.AddFunction(u, QStringLiteral("DateToStr"), RESULT_STR(FormatSerial(QStringLiteral("yyyy-mm-dd"), a.Dbl(0))), 1,
                  {T::Date}, T::String);
    a.AddFunction(u, QStringLiteral("TimeToStr"), RESULT_STR(FormatSerial(QStringLiteral("hh:nn:ss"), a.Dbl(0))), 1,
                  {T::Date}, T::String);
    a.AddFunction(u, QStringLiteral("DateTimeToStr"),
                  RESULT_STR(FormatSerial(QStringLiteral("yyyy-mm-dd hh:nn:ss"), a.Dbl(0))), 1, {T::Date}, T::String);
    a.AddFunction(u, QStringLiteral("FormatDateTime"), RESULT_STR(FormatSerial(a.Str(0), a.Dbl(1))), 2,
                  {T::String, T::Date}, T::String);
    a.AddFunction(u, QStringLiteral("StrToDate"),
                  [](PascalValue& r, TScriptArgs& a) { r = PascalValue::DateTime(StrToDateStrict(a.Str(0))); }, 1,
                  {T::String}, T::Date);
    // File names.
    a.AddConst(u, QStringLiteral("PathDelim"), PascalValue::String(QStringLiteral("/")));
    a.AddFunction(u, QStringLiteral("ExtractFileName"),
                  RESULT_STR([](const QString& s) { return s.mid(LastDelimiter(s) + 1); }(a.Str(0))), 1, {T::String}, T::String);
    // Keeps the trailing separator, so this result followed by ExtractFileName's gives the
    // original text again: "docs\a.txt" splits into "docs\" and "a.txt".
    a.AddFunction(u, QStringLiteral("ExtractFilePath"),
                  RESULT_STR([](const QString& s) { return s.left(LastDelimiter(s) + 1); }(a.Str(0))), 1, {T::String}, T::String);
    a.AddFunction(u, QStringLiteral("ExtractFileDir"),
                  RESULT_STR([](const QString& s) {
                      const qsizetype d = LastDelimiter(s);
                      // Drops the separator except when it is the first character, where it is the
                      // root: "docs/a.txt" gives "docs", "/a.txt" gives "/", and a bare name (d is
                      // -1) gives an empty text.
                      return d <= 0 ? s.left(d + 1) : s.left(d);
                  }(a.Str(0))),
                  1, {T::String}, T::String);
    a.AddFunction(u, QStringLiteral("ExtractFileExt"),
                  RESULT_STR([](const QString& s) {
                      const qsizetype e = ExtensionStart(s);
                      // The extension includes its dot; a name without one gives an empty text.
                      return e < 0 ? QString() : s.mid(e);
                  }(a.Str(0))),
                  1, {T::String}, T::String);
    a.AddFunction(u, QStringLiteral("ChangeFileExt"),
                  RESULT_STR([](const QString& s, const QString& ext) {
                      const qsizetype e = ExtensionStart(s);
                      // The new extension is added as given, so it must bring its own dot: "a.txt"
                      // with ".bak" gives "a.bak". An empty one strips the extension, and a name
                      // without any just gets it appended.
                      return (e < 0 ? s : s.left(e)) + ext;
                  }(a.Str(0), a.Str(1))),
                  2, {T::String, T::String}, T::String);
    // A trailing backslash already counts and is kept; otherwise "/" is added, also to an empty
    // text.
    a.AddFunction(u, QStringLiteral("IncludeTrailingPathDelimiter"),
                  RESULT_STR([](const QString& s) { return !s.isEmpty() && IsDelimiter(s.back()) ? s : s + u'/'; }(a.Str(0))),
                  1, {T::String}, T::String);
    // The length test keeps a lone "/", which would otherwise turn into an empty text. At most one
    // separator is removed.
    a.AddFunction(u, QStringLiteral("ExcludeTrailingPathDelimiter"),
                  RESULT_STR([](const QString& s) { return s.size() > 1 && IsDelimiter(s.back()) ? s.chopped(1) : s; }(a.Str(0))),
                  1, {T::String}, T::String);
    // A folder does not count as a file, so FileExists answers false for it; DirectoryExists below
    // is the test for folders.
    a.AddFunction(u, QStringLiteral("FileExists"),
                  [](PascalValue& r, TScriptArgs& a) { r = PascalValue::Boolean(QFileInfo(a.Str(0)).isFile()); }, 1,
                  {T::String}, T::Boolean);
    a.AddFunction(u, QStringLiteral("DirectoryExists"),
                  [](PascalValue& r, TScriptArgs& a) { r = PascalValue::Boolean(QFileInfo(a.Str(0)).isDir()); }, 1,
                  {T::String}, T::Boolean);
}
