// Time and number texts of the utility class.

#include "storage/LumFMUtils.h"
#include "storage/LumInlineUtils.h"

#include <chrono>
#include <charconv>
#include <cmath>

namespace {

// RoundCorrect and the formatting that follows it must agree on the number of places, so both take
// the precision from here. Through it 0 and -1 both mean two decimals, never a whole number.
int precisionOf(int Dokladnosc) { return Dokladnosc > 0 ? Dokladnosc : TLumFMUtils::kCurrencyDecimals; }

// A finite value as decimal digits rounded at `decimals` places: taken to 15 significant
// digits first, then rounded half away from zero, as the number formatting of the stored
// data always did.
struct Rounded {
    bool negative = false;
    QByteArray whole;     // at least one digit
    QByteArray fraction;  // exactly `decimals` digits
};

// Works on decimal digits instead of multiplying the double, which would bring in binary error.
// For 1234.565 at two decimals the digits are 123456500000000 and the exponent 3, so six digits
// are kept. The seventh is 5, which makes 123457, split into "1234" and "57". The value must be
// finite, since infinities and NaN have no exponent to find.
Rounded roundDecimal(double value, int decimals)
{
    Rounded r;
    QByteArray scaled;  // the value times 10^decimals, as an integer's digits
    if (value != 0) {
        char buf[64];
        const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, 14);
        const std::string_view sci(buf, res.ptr - buf);
        const size_t e = sci.find('e');
        const int exponent = std::stoi(std::string(sci.substr(e + 1)));
        QByteArray digits;
        for (char c : sci.substr(0, e))
            if (c != '.')
                digits += c;
        // Negative when the value is below a tenth of the last place, as 0.0004 is at two
        // decimals. Then neither branch runs and the empty digits become zero. At exactly 0 no
        // digit is kept, but the first one still decides the rounding: 0.005 becomes 0.01.
        const int keep = exponent + 1 + decimals;  // digits left of the rounding point
        if (keep >= digits.size()) {
            // Places beyond the 15 significant digits are filled with zeros, so 1e20 at two
            // decimals gets eight of them.
            scaled = digits + QByteArray(keep - digits.size(), '0');
        } else if (keep >= 0) {
            scaled = digits.left(keep);
            if (digits[keep] >= '5') {
                // Carries through trailing nines. For 9.995 the kept "999" turns to "000" and a 1
                // goes in front, giving 10.00.
                int i = static_cast<int>(scaled.size()) - 1;
                while (i >= 0 && scaled[i] == '9')
                    scaled[i--] = '0';
                if (i < 0)
                    scaled.prepend('1');
                else
                    ++scaled[i];
            }
        }
    }
    const qsizetype firstNonZero = [&] {
        for (qsizetype i = 0; i < scaled.size(); ++i)
            if (scaled[i] != '0')
                return i;
        return scaled.size();
    }();
    // The sign is dropped when everything rounded away, so -0.001 at two decimals gives "0.00" and
    // not "-0.00".
    r.negative = value < 0 && firstNonZero < scaled.size();
    // Pads so that one digit is left for the whole part: 0.05 arrives as "5", becomes "005" and
    // splits into "0" and "05".
    if (scaled.size() < decimals + 1)
        scaled.prepend(QByteArray(decimals + 1 - scaled.size(), '0'));
    r.whole = scaled.left(scaled.size() - decimals);
    r.fraction = scaled.right(decimals);
    qsizetype lead = 0;
    while (lead + 1 < r.whole.size() && r.whole[lead] == '0')
        ++lead;
    r.whole.remove(0, lead);
    return r;
}

QString sqlText(double value, int decimals)
{
    if (!std::isfinite(value))
        throw EConvertError(QStringLiteral("Invalid floating point value for SQL: %1").arg(FloatToStr(value)));
    const Rounded r = roundDecimal(value, decimals);
    QByteArray out = r.negative ? QByteArray("-") : QByteArray();
    out += r.whole;
    if (decimals > 0)
        out += '.' + r.fraction;
    return QString::fromLatin1(out);
}

// The money layout: groups of three separated by a space, "," before the decimals.
QString moneyText(double value, int decimals)
{
    // Unlike sqlText this does not raise: a text for display may show an infinity or NaN, while
    // SQL must not receive one.
    if (!std::isfinite(value))
        return FloatToStr(value);
    const Rounded r = roundDecimal(value, decimals);
    QByteArray grouped;
    const qsizetype n = r.whole.size();
    for (qsizetype i = 0; i < n; ++i) {
        // Counts from the right end, so 1234567 gets its spaces before the 2 and the 5.
        if (i > 0 && (n - i) % 3 == 0)
            grouped += ' ';
        grouped += r.whole[i];
    }
    QByteArray out = r.negative ? QByteArray("-") : QByteArray();
    out += grouped;
    if (decimals > 0)
        out += ',' + r.fraction;
    return QString::fromLatin1(out);
}

// Goes through the SQL text and back, so the result is the double read from the rounded decimal.
// Infinities and NaN return early because sqlText would raise for them.
double roundedValue(double value, int decimals)
{
    if (!std::isfinite(value))
        return value;
    return StrToFloat(sqlText(value, decimals));
}

QString pad2(qint64 v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); }

}  // namespace

// ---- time ----

qint64 TLumFMUtils::GetTickCount()
{
    using namespace std::chrono;
    // The clock's starting point is unspecified, so only the difference of two calls means
    // anything.
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

qint64 TLumFMUtils::DateTimeToUnix(TDateTime ConvDate) { return DateTimeToUnixSeconds(ConvDate); }

TDateTime TLumFMUtils::UnixToDateTime(qint64 USec) { return UnixSecondsToDateTime(USec); }

qint64 TLumFMUtils::CFAbsoluteTimeToUnix(double D)
{
    // The constant is the Unix time of 2001-01-01 UTC, so a D of 0 gives 978307200.
    const double seconds = std::nearbyint(D + 978307200.0);
    // Has to precede the cast: converting NaN or a value outside 64 bits to an integer is
    // undefined. The limit lies just under 2^63.
    if (!std::isfinite(seconds) || std::fabs(seconds) >= 9.2e18)
        throw EConvertError(QStringLiteral("Invalid absolute time value"));
    return static_cast<qint64>(seconds);
}

// Passes through whole seconds, so a fraction in D is rounded away.
TDateTime TLumFMUtils::CFAbsoluteTimeToDateTime(double D) { return UnixToDateTime(CFAbsoluteTimeToUnix(D)); }

QString TLumFMUtils::CFAbsoluteTimeToDateTimeStr(double D)
{
    return DateTimeToStr(FromTDateTime(CFAbsoluteTimeToDateTime(D)));
}

QString TLumFMUtils::CFAbsoluteTimeToDateStr(double D)
{
    return DateToStr(FromTDateTime(CFAbsoluteTimeToDateTime(D)).date());
}

int TLumFMUtils::timeStrToInt(const QString& timeS)
{
    // Reads fixed positions and does not look at the separators; a missing or unreadable piece
    // counts as 0. "01:02:03" gives 3600 + 120 + 3 = 3723.
    return StrToIntDef(timeS.mid(0, 2), 0) * 3600 + StrToIntDef(timeS.mid(3, 2), 0) * 60 +
           StrToIntDef(timeS.mid(6, 2), 0);
}

double TLumFMUtils::timeStrToFloat(const QString& timeS)
{
    return timeStrToInt(timeS) + StrToIntDef(timeS.mid(9, 2), 0) / 100.0;
}

TDateTime TLumFMUtils::timeStrToDateTime(const QString& timeS)
{
    const double seconds = timeS.size() == 8 ? timeStrToInt(timeS) : timeStrToFloat(timeS);
    // A TDateTime counts days, so "12:00:00" becomes 0.5.
    return seconds / 86400.0;
}

QString TLumFMUtils::timeIntervalToStr(double timeInterval, bool withMS)
{
    if (!std::isfinite(timeInterval))
        timeInterval = 0;
    const bool negative = timeInterval < 0;
    // Truncated to hundredths, but 0.29 s stored as 0.28999... still counts 29.
    const double h = std::fabs(timeInterval) * 100.0;
    const double nearest = std::nearbyint(h);
    // A value within the tolerance of a whole hundredth takes that hundredth, anything else is
    // cut: 1.239 s gives 123, not 124.
    const qint64 hundredths =
        static_cast<qint64>(std::fabs(h - nearest) <= 1e-9 * std::max(1.0, h) ? nearest : std::floor(h));
    const qint64 seconds = hundredths / 100;
    QString out = negative && hundredths > 0 ? QStringLiteral("-") : QString();
    // Hours do not wrap into days, so 90000 seconds read "25:00:00".
    out += pad2(seconds / 3600) + u':' + pad2(seconds / 60 % 60) + u':' + pad2(seconds % 60);
    if (withMS)
        out += u':' + pad2(hundredths % 100);
    return out;
}

QString TLumFMUtils::dateTimeIntervalToStr(TDateTime timeInterval, bool withMS)
{
    return timeIntervalToStr(timeInterval * 86400.0, withMS);
}

int TLumFMUtils::DaysBetween(TDateTime Start, TDateTime Stop)
{
    // Positive when Start is the later of the two. Counts full spans of 86400 seconds, not
    // calendar dates, and cuts toward zero: 36 hours are 1.
    return static_cast<int>((DateTimeToUnix(Start) - DateTimeToUnix(Stop)) / 86400);
}

// ---- numbers ----

double TLumFMUtils::RoundCorrect(double T, int Dokladnosc)
{
    const double scale = std::pow(10.0, precisionOf(Dokladnosc));
    const double v = T * scale;
    const double fraction = v - std::trunc(v);
    // Compares at five places of the fraction, so a value a hair under the half still goes up:
    // 1.00499996 at two decimals becomes 1.00599996 and later 1.01. The nudge is a tenth of the
    // last place, too little to lift a result by a second step.
    if (std::nearbyint(fraction * 100000.0) >= 50000.0)
        T += 1.0 / (scale * 10.0);
    return T;
}

QString TLumFMUtils::CorrectDS2S(const QString& S, int Dokladnosc)
{
    QString s = S;
    s.remove(u' ');
    if (s.isEmpty() || s == u"null")
        s = QStringLiteral("0");
    s.replace(u',', u'.');
    double value = 0;
    if (!TryStrToFloat(s, value) || !std::isfinite(value))
        throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(S));
    // "1 234,5" with precision 2 arrives here as 1234.5 and leaves as "1234.50".
    return sqlText(RoundCorrect(value, Dokladnosc), precisionOf(Dokladnosc));
}

QString TLumFMUtils::CorrectIS2S(const QString& A)
{
    QString s = A;
    s.remove(u' ');
    if (s.isEmpty() || s == u"null")
        return QStringLiteral("0");
    bool digitsOnly = !s.isEmpty();
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        // A sign counts only in front and with something after it. toLongLong alone would let
        // surrounding white space such as a tab through.
        if (!(c >= u'0' && c <= u'9') && !(i == 0 && (c == u'-' || c == u'+') && s.size() > 1))
            digitsOnly = false;
    }
    bool ok = false;
    const qint64 value = digitsOnly ? s.toLongLong(&ok, 10) : 0;
    // Also reached by digits too large for 64 bits, where toLongLong clears ok.
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(A));
    return QString::number(value);
}

double TLumFMUtils::CorrectS2D(const QString& A, int Dokladnosc)
{
    if (A.isEmpty() || A == u"null")
        return 0;
    QString s = A;
    s.remove(u' ');
    s.replace(u',', u'.');
    double value = 0;
    if (!TryStrToFloat(s, value) || !std::isfinite(value))
        return 0;
    return roundedValue(RoundCorrect(value, Dokladnosc), precisionOf(Dokladnosc));
}

double TLumFMUtils::CorrectD2D(double A, int Dokladnosc)
{
    return roundedValue(RoundCorrect(A, Dokladnosc), precisionOf(Dokladnosc));
}

QString TLumFMUtils::CorrectD2S(double A, int Dokladnosc)
{
    return sqlText(RoundCorrect(A, Dokladnosc), precisionOf(Dokladnosc));
}

QString TLumFMUtils::S2Currency(const QString& A, int Dokladnosc)
{
    // Text that is no number has become 0 by this point, so it shows as "0,00" instead of raising.
    return moneyText(CorrectS2D(A, 0), precisionOf(Dokladnosc));
}

QString TLumFMUtils::D2Currency(double A, int Dokladnosc)
{
    return moneyText(RoundCorrect(A, Dokladnosc), precisionOf(Dokladnosc));
}

QString TLumFMUtils::StrFormat(const QString& S, const QString& T)
{
    if (T.compare(QLatin1String("currency"), Qt::CaseInsensitive) == 0)
        return S2Currency(S, 0);
    // Only exactly 26 characters are grouped, two and then six fours. A number with its country
    // code or with spaces already in it is returned as it came.
    if (T.compare(QLatin1String("iban"), Qt::CaseInsensitive) == 0 && S.size() == 26) {
        QStringList groups{S.left(2)};
        for (int at = 2; at < 26; at += 4)
            groups << S.mid(at, 4);
        return groups.join(u' ');
    }
    return S;
}
