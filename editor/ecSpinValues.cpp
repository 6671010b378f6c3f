#include "editor/ecSpinValues.h"

#include "platform/Exception.h"
#include "platform/FixedFormats.h"

#include <cmath>
#include <limits>

namespace {

constexpr double kInt32Min = double(std::numeric_limits<qint32>::min());
constexpr double kInt32Max = double(std::numeric_limits<qint32>::max());
// 0001-01-01 and 9999-12-31 as day counts: the dates a date text can show.
constexpr double kFirstDay = -693593.0;
constexpr double kLastDay = 2958465.0;

// The rounded 32-bit value of a number for the integer kinds. Clamped first: a double
// beyond the 32-bit range has no defined conversion, and NaN has no value at all.
qint32 RoundToInt32(double Value)
{
    if (std::isnan(Value))
        return 0;
    const double clamped = std::clamp(Value, kInt32Min, kInt32Max);
    // The default rounding mode takes halves to the even neighbour.
    return qint32(std::nearbyint(clamped));
}

QString PadLeft(QString Digits, int Width)
{
    if (Digits.size() < Width)
        Digits.prepend(QString(Width - Digits.size(), u'0'));
    return Digits;
}

QDateTime DateTimeOf(double Value)
{
    if (!std::isfinite(Value))
        Value = std::isnan(Value) ? 0 : (Value > 0 ? kLastDay : kFirstDay);
    return FromTDateTime(std::clamp(Value, kFirstDay, kLastDay + 0.99999));
}

}  // namespace

int BinaryToInt(const QString& Text)
{
    // A longer text would wrap round the 32 bits and read as some unrelated number.
    if (Text.size() > 32)
        throw EConvertError(QStringLiteral("Invalid binary number"));
    quint32 bits = 0;
    for (QChar c : Text) {
        if (c != u'0' && c != u'1')
            throw EConvertError(QStringLiteral("Invalid binary number"));
        bits = (bits << 1) | (c == u'1' ? 1u : 0u);
    }
    return qint32(bits);
}

bool TryHexToInt(const QString& Text, int& Value)
{
    if (Text.isEmpty())
        return false;
    quint64 bits = 0;
    for (QChar c : Text) {
        const int digit = c.isDigit() && c.unicode() < 128 ? c.unicode() - '0'
                          : c >= u'A' && c <= u'F'         ? c.unicode() - 'A' + 10
                          : c >= u'a' && c <= u'f'         ? c.unicode() - 'a' + 10
                                                           : -1;
        if (digit < 0)
            return false;
        bits = bits * 16 + quint64(digit);
        if (bits > 0xFFFFFFFFull)
            return false;
    }
    // Eight digits are the 32-bit pattern, so FFFFFFFF is -1 as the edit writes it.
    Value = qint32(quint32(bits));
    return true;
}

bool TryParseSpinText(TEditValueType Type, const QString& Text, double& Value)
{
    switch (Type) {
    case vtInteger: {
        int v = 0;
        if (!TryStrToInt(Text, v))
            return false;
        Value = v;
        return true;
    }
    case vtHex: {
        int v = 0;
        if (!TryHexToInt(Text.trimmed(), v))
            return false;
        Value = v;
        return true;
    }
    case vtBinary:
        try {
            Value = BinaryToInt(Text);
            return true;
        } catch (const EConvertError&) {
            return false;
        }
    case vtFloat:
        return TryStrToFloat(Text, Value);
    case vtTime: {
        QTime t;
        if (!TryStrToTime(Text, t))
            return false;
        Value = t.msecsSinceStartOfDay() / 86400000.0;
        return true;
    }
    case vtDate: {
        QDate d;
        if (!TryStrToDate(Text, d))
            return false;
        Value = ToTDateTime(QDateTime(d, QTime(0, 0)));
        return true;
    }
    case vtDateTime: {
        QDateTime dt;
        if (!TryStrToDateTime(Text, dt))
            return false;
        Value = ToTDateTime(dt);
        return true;
    }
    }
    return false;
}

QString FormatFixed15(double Value, int Decimals)
{
    if (!std::isfinite(Value) || std::fabs(Value) >= 1e15)
        return FloatToStr(Value, 15);
    // Fifteen significant digits, then the decimals asked for; digits beyond the fifteen
    // are zeros rather than the binary noise of the double.
    const QString scientific = QString::number(Value, 'e', 14);
    const double rounded = scientific.toDouble();
    const int exponent = scientific.mid(scientific.indexOf(u'e') + 1).toInt();
    const int covered = std::max(0, 14 - exponent);
    if (Decimals <= covered)
        return QString::number(rounded, 'f', Decimals);
    QString text = QString::number(rounded, 'f', covered);
    if (covered == 0)
        text += u'.';
    return text + QString(Decimals - covered, u'0');
}

QString FormatSpinValue(TEditValueType Type, double Value, int Precision)
{
    switch (Type) {
    case vtInteger:
        return QString::number(RoundToInt32(Value));
    case vtHex:
        return PadLeft(QString::number(quint32(RoundToInt32(Value)), 16).toUpper(), Precision == 0 ? 8 : Precision);
    case vtBinary:
        return PadLeft(QString::number(quint32(RoundToInt32(Value)), 2), Precision);
    case vtFloat:
        return Precision == 0 ? FloatToStr(Value, 15) : FormatFixed15(Value, Precision);
    case vtTime:
        return TimeToStr(DateTimeOf(Value).time());
    case vtDate:
        return DateToStr(DateTimeOf(Value).date());
    case vtDateTime:
        return DateTimeToStr(DateTimeOf(Value));
    }
    return QString();
}

int SpinDateField(TEditValueType Type, const QString& TextBeforeCaret)
{
    int field = 0;
    bool spaceSeen = false;
    for (QChar c : TextBeforeCaret) {
        if (c == u'-' || c == u':')
            ++field;
        else if (c == u' ' && !spaceSeen) {
            spaceSeen = true;
            ++field;
        }
    }
    return Type == vtTime ? field + 3 : field;
}
