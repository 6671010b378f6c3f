#pragma once
// Dates and times as day counts (TDateTime: days since 30 December 1899, the fraction being
// the time of day), on the proleptic Gregorian calendar of years 1 to 9999. Every part of the
// program that splits such a value into a date and a time goes through DecodeDateTime here,
// so a date shows, formats and computes the same wherever it appears.
//
// Conventions the routines share: a value splits into parts after rounding to the
// millisecond; a negative day count keeps the day in its integer part and the time in the
// magnitude of its fraction (-1.25 is 29 December 1899, 06:00); weeks begin on Monday and
// number as ISO 8601 does, a week belonging to the year, and for weeks of a month to the
// month, that holds its Thursday; spans count a year as 365.25 days and a month as 30.4375.
// Values that are no date (NaN, infinities, days outside years 1 to 9999) and parts that
// form no date raise EConvertError with a Polish text naming them.

#include "platform/FixedFormats.h"

#include <QtGlobal>

namespace DateUtils {

constexpr qint64 kMsPerDay = 86400000;
constexpr qint64 kMinDay = -693593;   // 1 January 0001
constexpr qint64 kMaxDay = 2958465;   // 31 December 9999
constexpr qint64 kUnixEpochDay = 25569;
// A part given as this number to a Recode routine keeps the value's own part.
constexpr int kRecodeLeaveFieldAsIs = 65535;

struct TDateTimeParts {
    int Year = 0, Month = 0, Day = 0, Hour = 0, Minute = 0, Second = 0, MilliSecond = 0;
    bool operator==(const TDateTimeParts&) const = default;
};

// ---- splitting and joining
TDateTimeParts DecodeDateTime(TDateTime value);
// The calendar day (days since 1899-12-30) and the milliseconds of the day.
void SplitDateTime(TDateTime value, qint64& day, qint64& msOfDay);
TDateTime JoinDateTime(qint64 day, qint64 msOfDay);
// Milliseconds on one straight time line (day * 86400000 + time), for differences.
qint64 ToLinearMs(TDateTime value);
TDateTime FromLinearMs(qint64 ms);

// ---- validity and counts
bool IsLeapYear(int year);
bool IsValidDate(int year, int month, int day);
bool IsValidTime(int hour, int minute, int second, int milliSecond);
bool IsValidDateTime(int year, int month, int day, int hour, int minute, int second, int milliSecond);
bool IsValidDateDay(int year, int dayOfYear);
bool IsValidDateWeek(int year, int week, int dayOfWeek);
bool IsValidDateMonthWeek(int year, int month, int weekOfMonth, int dayOfWeek);
int WeeksInAYear(int year);
int DaysInAYear(int year);
int DaysInAMonth(int year, int month);
int WeeksInAMonth(int year, int month);
int WeeksInYear(TDateTime value);
int DaysInYear(TDateTime value);
int DaysInMonth(TDateTime value);
bool IsInLeapYear(TDateTime value);
bool IsPM(TDateTime value);

// ---- the clock (local time zone)
TDateTime Now();
TDateTime Today();
TDateTime Yesterday();
TDateTime Tomorrow();
bool IsToday(TDateTime value);
// Tests drive the clock: a function giving "now", or null for the real clock.
using TNowSource = TDateTime (*)();
void SetNowSource(TNowSource source);

// ---- whole days and times
TDateTime DateOf(TDateTime value);
TDateTime TimeOf(TDateTime value);
bool IsSameDay(TDateTime value, TDateTime basis);

// ---- parts
int YearOf(TDateTime value);
int MonthOf(TDateTime value);
int WeekOf(TDateTime value);
int DayOf(TDateTime value);
int HourOf(TDateTime value);
int MinuteOf(TDateTime value);
int SecondOf(TDateTime value);
int MilliSecondOf(TDateTime value);

int MonthOfTheYear(TDateTime value);
int WeekOfTheYear(TDateTime value);
int WeekOfTheYear(TDateTime value, int& year);
int DayOfTheYear(TDateTime value);
int HourOfTheYear(TDateTime value);
qint64 MinuteOfTheYear(TDateTime value);
qint64 SecondOfTheYear(TDateTime value);
qint64 MilliSecondOfTheYear(TDateTime value);
int WeekOfTheMonth(TDateTime value);
int WeekOfTheMonth(TDateTime value, int& year, int& month);
int DayOfTheMonth(TDateTime value);
int HourOfTheMonth(TDateTime value);
int MinuteOfTheMonth(TDateTime value);
qint64 SecondOfTheMonth(TDateTime value);
qint64 MilliSecondOfTheMonth(TDateTime value);
int DayOfTheWeek(TDateTime value);  // 1 Monday … 7 Sunday
int HourOfTheWeek(TDateTime value);
int MinuteOfTheWeek(TDateTime value);
qint64 SecondOfTheWeek(TDateTime value);
qint64 MilliSecondOfTheWeek(TDateTime value);
int HourOfTheDay(TDateTime value);
int MinuteOfTheDay(TDateTime value);
qint64 SecondOfTheDay(TDateTime value);
qint64 MilliSecondOfTheDay(TDateTime value);
int MinuteOfTheHour(TDateTime value);
int SecondOfTheHour(TDateTime value);
qint64 MilliSecondOfTheHour(TDateTime value);
int SecondOfTheMinute(TDateTime value);
qint64 MilliSecondOfTheMinute(TDateTime value);
int MilliSecondOfTheSecond(TDateTime value);
int NthDayOfWeek(TDateTime value);

// ---- periods (ends at 23:59:59.999)
TDateTime StartOfTheYear(TDateTime value);
TDateTime EndOfTheYear(TDateTime value);
TDateTime StartOfAYear(int year);
TDateTime EndOfAYear(int year);
TDateTime StartOfTheMonth(TDateTime value);
TDateTime EndOfTheMonth(TDateTime value);
TDateTime StartOfAMonth(int year, int month);
TDateTime EndOfAMonth(int year, int month);
TDateTime StartOfTheWeek(TDateTime value);
TDateTime EndOfTheWeek(TDateTime value);
TDateTime StartOfAWeek(int year, int week, int dayOfWeek);
TDateTime EndOfAWeek(int year, int week, int dayOfWeek);
TDateTime StartOfTheDay(TDateTime value);
TDateTime EndOfTheDay(TDateTime value);
TDateTime StartOfADay(int year, int month, int day);
TDateTime EndOfADay(int year, int month, int day);
TDateTime StartOfADay(int year, int dayOfYear);
TDateTime EndOfADay(int year, int dayOfYear);

// ---- differences: Between gives whole units of the absolute difference, Span fractions
int YearsBetween(TDateTime now, TDateTime then);
int MonthsBetween(TDateTime now, TDateTime then);
int WeeksBetween(TDateTime now, TDateTime then);
int DaysBetween(TDateTime now, TDateTime then);
qint64 HoursBetween(TDateTime now, TDateTime then);
qint64 MinutesBetween(TDateTime now, TDateTime then);
qint64 SecondsBetween(TDateTime now, TDateTime then);
qint64 MilliSecondsBetween(TDateTime now, TDateTime then);
double YearSpan(TDateTime now, TDateTime then);
double MonthSpan(TDateTime now, TDateTime then);
double WeekSpan(TDateTime now, TDateTime then);
double DaySpan(TDateTime now, TDateTime then);
double HourSpan(TDateTime now, TDateTime then);
double MinuteSpan(TDateTime now, TDateTime then);
double SecondSpan(TDateTime now, TDateTime then);
double MilliSecondSpan(TDateTime now, TDateTime then);
bool WithinPastYears(TDateTime now, TDateTime then, qint64 years);
bool WithinPastMonths(TDateTime now, TDateTime then, qint64 months);
bool WithinPastWeeks(TDateTime now, TDateTime then, qint64 weeks);
bool WithinPastDays(TDateTime now, TDateTime then, qint64 days);
bool WithinPastHours(TDateTime now, TDateTime then, qint64 hours);
bool WithinPastMinutes(TDateTime now, TDateTime then, qint64 minutes);
bool WithinPastSeconds(TDateTime now, TDateTime then, qint64 seconds);
bool WithinPastMilliSeconds(TDateTime now, TDateTime then, qint64 milliSeconds);

// ---- moving a date; a result outside years 1 to 9999 raises
TDateTime IncYear(TDateTime value, qint64 years);
TDateTime IncMonth(TDateTime value, qint64 months);
TDateTime IncWeek(TDateTime value, qint64 weeks);
TDateTime IncDay(TDateTime value, qint64 days);
TDateTime IncHour(TDateTime value, qint64 hours);
TDateTime IncMinute(TDateTime value, qint64 minutes);
TDateTime IncSecond(TDateTime value, qint64 seconds);
TDateTime IncMilliSecond(TDateTime value, qint64 milliSeconds);

// ---- encoding and recoding
TDateTime EncodeDate(int year, int month, int day);
TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second, int milliSecond);
TDateTime EncodeDateWeek(int year, int week, int dayOfWeek);
TDateTime EncodeDateDay(int year, int dayOfYear);
TDateTime EncodeDateMonthWeek(int year, int month, int weekOfMonth, int dayOfWeek);
TDateTime EncodeDayOfWeekInMonth(int year, int month, int nth, int dayOfWeek);
TDateTime RecodeYear(TDateTime value, int year);
TDateTime RecodeMonth(TDateTime value, int month);
TDateTime RecodeDay(TDateTime value, int day);
TDateTime RecodeHour(TDateTime value, int hour);
TDateTime RecodeMinute(TDateTime value, int minute);
TDateTime RecodeSecond(TDateTime value, int second);
TDateTime RecodeMilliSecond(TDateTime value, int milliSecond);
TDateTime RecodeDate(TDateTime value, int year, int month, int day);
TDateTime RecodeTime(TDateTime value, int hour, int minute, int second, int milliSecond);
TDateTime RecodeDateTime(TDateTime value, int year, int month, int day, int hour, int minute, int second,
                         int milliSecond);

// ---- comparisons, to the millisecond: -1, 0 or 1
int CompareDateTime(TDateTime a, TDateTime b);
bool SameDateTime(TDateTime a, TDateTime b);
int CompareDate(TDateTime a, TDateTime b);
bool SameDate(TDateTime a, TDateTime b);
int CompareTime(TDateTime a, TDateTime b);
bool SameTime(TDateTime a, TDateTime b);

// ---- errors for parts that form no date (always raise EConvertError)
[[noreturn]] void InvalidDateTimeError(int year, int month, int day, int hour, int minute, int second, int milliSecond,
                                       TDateTime baseDate = 0);
[[noreturn]] void InvalidDateWeekError(int year, int week, int dayOfWeek);
[[noreturn]] void InvalidDateDayError(int year, int dayOfYear);
[[noreturn]] void InvalidDateMonthWeekError(int year, int month, int weekOfMonth, int dayOfWeek);
[[noreturn]] void InvalidDayOfWeekInMonthError(int year, int month, int nth, int dayOfWeek);

// ---- other day counts
double DateTimeToJulianDate(TDateTime value);
TDateTime JulianDateToDateTime(double julian);
double DateTimeToModifiedJulianDate(TDateTime value);
TDateTime ModifiedJulianDateToDateTime(double modifiedJulian);
// Whole seconds from 1 January 1970 00:00, toward zero; negative before it.
qint64 DateTimeToUnix(TDateTime value);
TDateTime UnixToDateTime(qint64 seconds);

}  // namespace DateUtils
