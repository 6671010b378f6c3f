/*
 * Converts numbers, dates and times to and from text in fixed forms that do not follow the user's
 * locale, and formats dates by pattern with Polish names. The Try functions trim their input and
 * write the result only on success; the throwing and defaulting variants are built on them.
 * Combined date and time text is split at its first space and each half goes to its own parser.
 * The last functions convert between QDateTime and fractional day counts.
 */
#include "platform/FixedFormats.h"

#include "platform/DateUtils.h"
#include "platform/Exception.h"

#include <QLocale>
#include <charconv>
#include <clocale>
#include <cmath>

void FixProcessFormats()
{
    // Two separate settings: this one governs C library calls such as strtod and printf, the next
    // one QLocale objects made without a named locale. On Unix, constructing QCoreApplication sets
    // the C locale from the environment, so this must run after it.
    std::setlocale(LC_NUMERIC, "C");
    QLocale::setDefault(QLocale::c());
}

QString FloatToStr(double value, int precision)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    // Also catches negative zero, which would otherwise come out as "-0".
    if (value == 0)
        return QStringLiteral("0");
    // 17 significant digits are enough to tell any two doubles apart; the lower bound keeps at
    // least one digit.
    precision = std::clamp(precision, 1, 17);

    // Round once to the significant digits, then lay them out.
    char buf[64];
    // One digit stands before the point, hence precision - 1 after it. Rounding first also settles
    // the exponent: 9.99 at precision 2 becomes "1.0e+01", so the digits are "1", the exponent is
    // 1 and the result is "10".
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, precision - 1);
    const QByteArray sci(buf, res.ptr - buf);
    const qsizetype ePos = sci.indexOf('e');
    const int exponent = sci.mid(ePos + 1).toInt();
    const bool negative = sci.startsWith('-');
    QByteArray digits;
    for (char c : sci.left(ePos))
        if (c >= '0' && c <= '9')
            digits += c;
    while (digits.size() > 1 && digits.endsWith('0'))
        digits.chop(1);
    const int count = static_cast<int>(digits.size());

    QByteArray out;
    // Plain notation serves exponents from -5 to precision - 1. At precision 15, 0.00012 has
    // digits "12" and exponent -4, so three zeros follow "0."; 1500 has "15" and exponent 3, so
    // two zeros are appended; 12.5 is split after two digits.
    if (exponent >= -5 && exponent < precision) {
        if (exponent < 0)
            out = "0." + QByteArray(-exponent - 1, '0') + digits;
        else if (count <= exponent + 1)
            out = digits + QByteArray(exponent + 1 - count, '0');
        else
            out = digits.left(exponent + 1) + '.' + digits.mid(exponent + 1);
    } else {
        // The exponent is written without a plus sign or padding: 1.5e20 at precision 15 gives
        // "1.5E20".
        out = digits.left(1);
        if (count > 1)
            out += '.' + digits.mid(1);
        out += 'E' + QByteArray::number(exponent);
    }
    if (negative)
        out.prepend('-');
    return QString::fromLatin1(out);
}

bool TryStrToFloat(const QString& text, double& value)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    const QByteArray bytes = t.toLatin1();
    if (bytes.size() != t.size())
        return false;
    const char* p = bytes.constData();
    const char* end = p + bytes.size();
    // from_chars takes no leading '+', but a stored number may carry one.
    bool negative = false;
    // The sign is consumed here, so a second one, as in "+-5", fails the check below.
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        ++p;
    }
    // Only digits and a point may start the number: from_chars would also take "inf" and "nan".
    if (p == end || !((*p >= '0' && *p <= '9') || *p == '.'))
        return false;
    double v = 0;
    auto res = std::from_chars(p, end, v, std::chars_format::general);
    if (res.ec == std::errc::result_out_of_range) {
        // Overflow and underflow: report, do not guess a value.
        return false;
    }
    // The whole text must be used up: "1,5" stops at the comma and is refused.
    if (res.ec != std::errc() || res.ptr != end)
        return false;
    value = negative ? -v : v;
    return true;
}

double StrToFloatDef(const QString& text, double defaultValue)
{
    double v;
    return TryStrToFloat(text, v) ? v : defaultValue;
}

double StrToFloat(const QString& text)
{
    double v;
    if (!TryStrToFloat(text, v))
        throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
    return v;
}

bool TryStrToInt64(const QString& text, qint64& value)
{
    bool ok = false;
    // Base 10 is fixed, so "0x1F" is refused and "010" is ten.
    const qint64 v = text.trimmed().toLongLong(&ok, 10);
    if (ok)
        value = v;
    return ok;
}

bool TryStrToInt(const QString& text, int& value)
{
    qint64 v;
    // Parsing in 64 bits first lets 2147483648 be refused instead of wrapping round.
    if (!TryStrToInt64(text, v) || v < INT32_MIN || v > INT32_MAX)
        return false;
    value = static_cast<int>(v);
    return true;
}

int StrToIntDef(const QString& text, int defaultValue)
{
    int v;
    return TryStrToInt(text, v) ? v : defaultValue;
}

int StrToInt(const QString& text)
{
    int v;
    if (!TryStrToInt(text, v))
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return v;
}

QString DateToStr(const QDate& date) { return date.toString(QStringLiteral("yyyy-MM-dd")); }

QString TimeToStr(const QTime& time) { return time.toString(QStringLiteral("hh:mm:ss")); }

QString DateTimeToStr(const QDateTime& value)
{
    const QTime t = value.time();
    // Midnight is left out, and TryStrToDateTime reads a bare date back as midnight. Milliseconds
    // count in this test but are not written: half a second past midnight shows as "00:00:00".
    if (t.hour() == 0 && t.minute() == 0 && t.second() == 0 && t.msec() == 0)
        return DateToStr(value.date());
    return DateToStr(value.date()) + u' ' + TimeToStr(t);
}

namespace {

// Missing fields become 0, so "12:30" gives 12, 30, 0. Signs and inner spaces are refused, and the
// limit of four digits keeps toInt in range. maxFields must not exceed 3, the size of out, which
// may be partly filled when the answer is false.
bool parseFields(const QString& text, QChar sep, int minFields, int maxFields, int out[3])
{
    const QStringList parts = text.split(sep);
    if (parts.size() < minFields || parts.size() > maxFields)
        return false;
    for (int i = 0; i < 3; ++i)
        out[i] = 0;
    for (int i = 0; i < parts.size(); ++i) {
        const QString& p = parts[i];
        if (p.isEmpty() || p.size() > 4)
            return false;
        for (QChar c : p)
            if (c < u'0' || c > u'9')
                return false;
        out[i] = p.toInt();
    }
    return true;
}

}  // namespace

bool TryStrToDate(const QString& text, QDate& date)
{
    int f[3];
    if (!parseFields(text.trimmed(), u'-', 3, 3, f))
        return false;
    // QDate checks the calendar, so 2023-02-29 is refused. The year is taken as written:
    // "24-01-05" means the year 24.
    const QDate d(f[0], f[1], f[2]);
    if (!d.isValid())
        return false;
    date = d;
    return true;
}

bool TryStrToTime(const QString& text, QTime& time)
{
    int f[3];
    if (!parseFields(text.trimmed(), u':', 2, 3, f))
        return false;
    const QTime t(f[0], f[1], f[2]);
    if (!t.isValid())
        return false;
    time = t;
    return true;
}

bool TryStrToDateTime(const QString& text, QDateTime& value)
{
    const QString t = text.trimmed();
    const qsizetype space = t.indexOf(u' ');
    QDate d;
    QTime tm(0, 0, 0);
    // Without a space the text must be a date alone. Otherwise both halves must parse, and further
    // spaces between them are trimmed by TryStrToTime.
    if (space < 0) {
        if (!TryStrToDate(t, d))
            return false;
    } else if (!TryStrToDate(t.left(space), d) || !TryStrToTime(t.mid(space + 1), tm)) {
        return false;
    }
    value = QDateTime(d, tm);
    return true;
}

namespace {

// These tables start at index 0, while QDate counts months from 1 and weekdays from 1 for Monday;
// hence the - 1 at each lookup.
const char16_t* const kShortMonths[] = {u"sty", u"lut", u"mar", u"kwi", u"maj", u"cze",
                                        u"lip", u"sie", u"wrz", u"paź", u"lis", u"gru"};
const char16_t* const kLongMonths[] = {u"styczeń", u"luty",     u"marzec",   u"kwiecień",
                                       u"maj",     u"czerwiec", u"lipiec",   u"sierpień",
                                       u"wrzesień", u"październik", u"listopad", u"grudzień"};
const char16_t* const kShortDays[] = {u"pon", u"wt", u"śr", u"czw", u"pt", u"sob", u"niedz"};
const char16_t* const kLongDays[] = {u"poniedziałek", u"wtorek", u"środa",   u"czwartek",
                                     u"piątek",       u"sobota", u"niedziela"};

QString pad(int v, int width) { return QStringLiteral("%1").arg(v, width, 10, QLatin1Char('0')); }

}  // namespace

// Takes the pattern one run of equal letters at a time, ignoring case; the length of the run picks
// the form. For 5 March 2024, "d mmm yyyy" gives "5 mar 2024". The name forms need a valid date,
// since month and weekday index the tables.
QString FormatDateTime(const QString& pattern, const QDateTime& value)
{
    const QDate d = value.date();
    const QTime t = value.time();
    QString out;
    bool lastWasHour = false;
    const qsizetype n = pattern.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = pattern[i];
        // Quoted text is copied without its quotes, and an unclosed quote runs to the end of the
        // pattern.
        if (c == u'"' || c == u'\'') {
            const qsizetype close = pattern.indexOf(c, i + 1);
            const qsizetype stop = close < 0 ? n : close;
            out += pattern.mid(i + 1, stop - i - 1);
            i = stop + 1;
            continue;
        }
        const QChar lc = c.toLower();
        qsizetype run = 1;
        while (i + run < n && pattern[i + run].toLower() == lc)
            ++run;
        switch (lc.unicode()) {
        case u'y':
            out += run <= 2 ? pad(d.year() % 100, 2) : pad(d.year(), 4);
            break;
        case u'm':
            // After an hour, one or two letters mean minutes: at 14:05 in March "hh:mm" gives
            // "14:05", while "mm" alone gives "03".
            if (lastWasHour && run <= 2) {
                out += run == 1 ? QString::number(t.minute()) : pad(t.minute(), 2);
            } else if (run == 1) {
                out += QString::number(d.month());
            } else if (run == 2) {
                out += pad(d.month(), 2);
            } else if (run == 3) {
                out += QString::fromUtf16(kShortMonths[d.month() - 1]);
            } else {
                out += QString::fromUtf16(kLongMonths[d.month() - 1]);
            }
            break;
        case u'd':
            if (run == 1)
                out += QString::number(d.day());
            else if (run == 2)
                out += pad(d.day(), 2);
            else if (run == 3)
                out += QString::fromUtf16(kShortDays[d.dayOfWeek() - 1]);
            else
                out += QString::fromUtf16(kLongDays[d.dayOfWeek() - 1]);
            break;
        case u'h':
            out += run == 1 ? QString::number(t.hour()) : pad(t.hour(), 2);
            break;
        case u'n':
            out += run == 1 ? QString::number(t.minute()) : pad(t.minute(), 2);
            break;
        case u's':
            out += run == 1 ? QString::number(t.second()) : pad(t.second(), 2);
            break;
        case u'z':
            out += run < 3 ? QString::number(t.msec()) : pad(t.msec(), 3);
            break;
        case u'/':
            out += QString(run, u'-');
            break;
        default:
            // Copied from the pattern, not from lc, so the letters keep their case.
            out += pattern.mid(i, run);
            break;
        }
        // Only another letter ends the hour's effect, so the colon in "hh:mm" does not.
        if (lc == u'h')
            lastWasHour = true;
        else if (lc.isLetter())
            lastWasHour = false;
        i += run;
    }
    return out;
}

namespace {
// Day 0 of the count; 1900-01-01 is therefore day 2.
const QDate kEpoch(1899, 12, 30);
}

TDateTime ToTDateTime(const QDateTime& value)
{
    const double days = static_cast<double>(kEpoch.daysTo(value.date()));
    // Milliseconds over those of a full day: noon is 0.5, so noon on the day before the epoch
    // becomes -1 - 0.5 = -1.5.
    const double frac = value.time().msecsSinceStartOfDay() / 86400000.0;
    // Days before the epoch keep the time of day as a positive fraction behind a negative day count.
    return days >= 0 ? days + frac : days - frac;
}

QDateTime FromTDateTime(TDateTime value)
{
    // The one decoder of day counts: what a date shows here is what scripts compute with.
    const DateUtils::TDateTimeParts p = DateUtils::DecodeDateTime(value);
    return QDateTime(QDate(p.Year, p.Month, p.Day), QTime(p.Hour, p.Minute, p.Second, p.MilliSecond));
}

// Unlike FloatToStr, this keeps trailing zeros and does not switch to E notation: 2.5 with two
// decimals gives "2.50".
QString FloatToStrFixed(double value, int decimals) { return QString::number(value, 'f', decimals); }
