#pragma once
// Numbers and dates in the one fixed form the program stores, sends and shows:
// decimal ".", date "yyyy-MM-dd", time "hh:nn:ss", whatever the process locale says.
// Every reader and writer of such texts goes through here; nothing uses the C locale.

#include <QDateTime>
#include <QString>

// Date-time as a count of days since 1899-12-30 with the time of day as fraction,
// the form older stored values and scripts use.
using TDateTime = double;

// Fixes the process so stray locale-aware calls cannot change stored texts:
// the C library's numeric locale and Qt's default locale become "C".
void FixProcessFormats();

// General number form with `precision` significant digits: fixed notation while the
// decimal exponent lies in [-5, precision-1], else scientific ("1E15", "1.5E-7").
// NaN and infinities give "NAN", "INF", "-INF".
QString FloatToStr(double value, int precision = 15);

// Strict parse: optional blanks around, optional sign, digits with "." and an optional
// exponent. Anything else (including "1,5" or "") fails.
bool TryStrToFloat(const QString& text, double& value);
double StrToFloatDef(const QString& text, double defaultValue);
double StrToFloat(const QString& text);  // raises EConvertError

bool TryStrToInt64(const QString& text, qint64& value);
// Decimal, optional sign and blanks around; fails beyond 32 bits, never wraps.
bool TryStrToInt(const QString& text, int& value);
int StrToIntDef(const QString& text, int defaultValue);
int StrToInt(const QString& text);  // raises EConvertError "'x' is not a valid integer value"

QString DateToStr(const QDate& date);            // yyyy-MM-dd
QString TimeToStr(const QTime& time);            // hh:nn:ss
QString DateTimeToStr(const QDateTime& value);   // date, and " hh:nn:ss" unless midnight
bool TryStrToDate(const QString& text, QDate& date);
bool TryStrToTime(const QString& text, QTime& time);
bool TryStrToDateTime(const QString& text, QDateTime& value);

// Patterns with the letters y, m, d, h, n, s, z (m after h is minutes), quoted literals,
// "/" as the date separator "-" and ":" as the time separator.
QString FormatDateTime(const QString& pattern, const QDateTime& value);

TDateTime ToTDateTime(const QDateTime& value);
// Raises EConvertError for NaN, infinities and days outside years 1 to 9999.
QDateTime FromTDateTime(TDateTime value);

// Fixed notation with exactly `decimals` digits after a "." ("0.50" for 0.5 and 2).
QString FloatToStrFixed(double value, int decimals);
