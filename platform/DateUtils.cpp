/*
 * Turns floating-point date values into calendar parts and back, and does the program's date
 * arithmetic on them. A value first goes through SplitDateTime, which rejects non-dates and rounds
 * to the millisecond, giving a day number and a time of day. Calendar questions are then answered
 * on the day number with std::chrono, and durations on a straight count of milliseconds, so
 * neither works on the raw fraction. JoinDateTime builds the result without checking it, so code
 * that computes a new day checks the range beforehand. The one piece of shared state is the
 * replaceable clock behind Now, and failures leave as EConvertError.
 */
#include "platform/DateUtils.h"

#include "platform/Exception.h"

#include <QDateTime>
#include <chrono>
#include <cmath>
#include <limits>

namespace DateUtils {

namespace {

namespace chr = std::chrono;

// Day 0 of the count. Civil, DayNumber and WeekdayOf all measure from it, so the day limits in the
// header hold only for this epoch.
constexpr chr::sys_days kEpoch{chr::year{1899} / chr::December / 30};
constexpr qint64 kMsPerHour = 3600000;
constexpr qint64 kMsPerMinute = 60000;
constexpr qint64 kMsPerWeek = 7 * kMsPerDay;
// 365.25 and 30.4375 days are whole milliseconds, so whole years and months of a span
// divide exactly, without a rounding of their own.
constexpr qint64 kMsPerYear = kMsPerDay * 36525 / 100;
// This comes to 2,629,800,000 ms, exactly a twelfth of kMsPerYear, so twelve months and one year
// fill at the same span. The multiplication stands first because 304375 / 10000 in integers would
// drop the fraction.
constexpr qint64 kMsPerMonth = kMsPerDay * 304375 / 10000;
constexpr qint64 kMinLinear = kMinDay * kMsPerDay;
// The last millisecond of the last day, so the range is inclusive at both ends.
constexpr qint64 kMaxLinear = kMaxDay * kMsPerDay + kMsPerDay - 1;

[[noreturn]] void NoDate(double value)
{
    // Seventeen significant digits tell any two doubles apart, so a value barely past a limit does
    // not print as the limit itself.
    throw EConvertError(QStringLiteral("Niepoprawna wartość daty i godziny: %1 (dozwolone lata 1–9999)").arg(value, 0, 'g', 17));
}

[[noreturn]] void OutOfRange()
{
    throw EConvertError(QStringLiteral("Wynik poza zakresem dat (lata 1–9999)"));
}

[[noreturn]] void BadYear(int year) { throw EConvertError(QStringLiteral("Niepoprawny rok: %1").arg(year)); }

[[noreturn]] void BadMonth(int year, int month)
{
    throw EConvertError(QStringLiteral("Niepoprawny miesiąc: rok %1, miesiąc %2").arg(year).arg(month));
}

// Signed overflow is undefined in C++, so the builtin detects it and a huge step raises the same
// range error as a date past year 9999.
qint64 CheckedMul(qint64 a, qint64 b)
{
    qint64 r = 0;
    if (__builtin_mul_overflow(a, b, &r))
        OutOfRange();
    return r;
}

qint64 CheckedAdd(qint64 a, qint64 b)
{
    qint64 r = 0;
    if (__builtin_add_overflow(a, b, &r))
        OutOfRange();
    return r;
}

bool ValidYear(int year) { return year >= 1 && year <= 9999; }

// No range check here: callers pass days that came out of SplitDateTime, or the Thursday of such a
// day. That Thursday stays within years 1 to 9999, because 1 January 0001 is a Monday and 31
// December 9999 a Friday.
chr::year_month_day Civil(qint64 day) { return chr::year_month_day{kEpoch + chr::days{day}}; }

// Expects a date that exists; callers validate the parts first or build them from valid ones. 31
// December 1899 gives 1.
qint64 DayNumber(int year, int month, int day)
{
    const chr::sys_days d{chr::year{year} / chr::month{static_cast<unsigned>(month)} / chr::day{static_cast<unsigned>(day)}};
    return (d - kEpoch).count();
}

// 1 Monday … 7 Sunday.
int WeekdayOf(qint64 day) { return static_cast<int>(chr::weekday{kEpoch + chr::days{day}}.iso_encoding()); }

// Raises for a value that is no date, as SplitDateTime does, and so do the many one-line routines
// built on this and MsOfValue.
qint64 DayOfValue(TDateTime value)
{
    qint64 day = 0, ms = 0;
    SplitDateTime(value, day, ms);
    return day;
}

qint64 MsOfValue(TDateTime value)
{
    qint64 day = 0, ms = 0;
    SplitDateTime(value, day, ms);
    return ms;
}

// For days reached by arithmetic, which may have left the calendar; JoinDateTime alone would
// accept them.
TDateTime CheckedJoin(qint64 day, qint64 ms)
{
    if (day < kMinDay || day > kMaxDay)
        OutOfRange();
    return JoinDateTime(day, ms);
}

// The Thursday of the week holding `day`: its year (and month) own the week.
qint64 ThursdayOf(qint64 day) { return day - (WeekdayOf(day) - 1) + 3; }

// Monday of week 1 of a year: the week holding 4 January.
qint64 FirstWeekMonday(int year)
{
    // 4 January is in week 1 whatever the weekday, since a week holding it has its Thursday in
    // January. For 2026 it is a Sunday, so week 1 starts on Monday 29 December 2025.
    const qint64 jan4 = DayNumber(year, 1, 4);
    return jan4 - (WeekdayOf(jan4) - 1);
}

// Day of the month of the month's first Thursday.
int FirstThursday(int year, int month)
{
    const int first = WeekdayOf(DayNumber(year, month, 1));
    // Thursday is 4 in the ISO numbering, and the added 7 keeps the remainder from going negative.
    // A month starting on Sunday (7) gives 1 + 4 % 7 = 5.
    return 1 + (4 - first + 7) % 7;
}

// The order of the arguments does not matter. Both are on the millisecond line, whose limits are
// far too small for the subtraction to overflow.
qint64 AbsDiff(TDateTime a, TDateTime b)
{
    const qint64 d = ToLinearMs(a) - ToLinearMs(b);
    return d < 0 ? -d : d;
}

int Sign(qint64 d) { return d < 0 ? -1 : d > 0 ? 1 : 0; }

// Null means the system clock. Now reads it, and Today, Yesterday, Tomorrow and IsToday follow
// through Now.
TNowSource g_nowSource = nullptr;

}  // namespace

// ---------------------------------------------------------------- splitting and joining

void SplitDateTime(TDateTime value, qint64& day, qint64& msOfDay)
{
    // Checked before any conversion to an integer: a NaN or a huge value has no day.
    if (!std::isfinite(value) || value <= static_cast<double>(kMinDay - 1) || value >= static_cast<double>(kMaxDay + 1))
        NoDate(value);
    // Truncation goes toward zero, so -1.25 gives day -1 and a fraction of magnitude 0.25, which
    // is 06:00. Between -1 and 0 the day is 0, so -0.25 and 0.25 mean the same moment.
    const double whole = std::trunc(value);
    day = static_cast<qint64>(whole);
    // Rounding to the nearest millisecond absorbs the binary error of the fraction; cutting it off
    // could show a time one millisecond early.
    msOfDay = std::llround(std::fabs(value - whole) * static_cast<double>(kMsPerDay));
    if (msOfDay >= kMsPerDay) {
        // Half a millisecond before midnight is the next day.
        msOfDay = 0;
        // Adding one is right for negative days too: the end of day -1 rolls over into day 0.
        ++day;
    }
    // The first check let in all of the last day, but rounding up its final half millisecond gives
    // the day after 31 December 9999, which is refused here.
    if (day < kMinDay || day > kMaxDay)
        NoDate(value);
}

// Expects msOfDay from 0 to kMsPerDay - 1 and a day in range, and checks neither. Day -1 with
// 21,600,000 ms becomes -1.25.
TDateTime JoinDateTime(qint64 day, qint64 msOfDay)
{
    const double time = static_cast<double>(msOfDay) / static_cast<double>(kMsPerDay);
    // Days before the epoch keep the time as the magnitude of the fraction.
    return day >= 0 ? static_cast<double>(day) + time : static_cast<double>(day) - time;
}

TDateTimeParts DecodeDateTime(TDateTime value)
{
    qint64 day = 0, ms = 0;
    SplitDateTime(value, day, ms);
    const chr::year_month_day ymd = Civil(day);
    TDateTimeParts p;
    p.Year = static_cast<int>(ymd.year());
    p.Month = static_cast<int>(static_cast<unsigned>(ymd.month()));
    p.Day = static_cast<int>(static_cast<unsigned>(ymd.day()));
    // For 49,530,250 ms the hour is 13, the minute 825 % 60 = 45, the second 49,530 % 60 = 30 and
    // the millisecond 250.
    p.Hour = static_cast<int>(ms / kMsPerHour);
    p.Minute = static_cast<int>(ms / kMsPerMinute % 60);
    p.Second = static_cast<int>(ms / 1000 % 60);
    p.MilliSecond = static_cast<int>(ms % 1000);
    return p;
}

qint64 ToLinearMs(TDateTime value)
{
    qint64 day = 0, ms = 0;
    SplitDateTime(value, day, ms);
    return day * kMsPerDay + ms;
}

TDateTime FromLinearMs(qint64 ms)
{
    if (ms < kMinLinear || ms > kMaxLinear)
        OutOfRange();
    qint64 day = ms / kMsPerDay;
    qint64 rest = ms % kMsPerDay;
    // Integer division truncates toward zero, while the time of day must count forward from
    // midnight. For -64,800,000 the first result is day 0 with a negative rest; the correction
    // gives day -1 and 21,600,000 ms, that is -1.25.
    if (rest < 0) {
        rest += kMsPerDay;
        --day;
    }
    return JoinDateTime(day, rest);
}

// ---------------------------------------------------------------- validity and counts

bool IsLeapYear(int year) { return chr::year{year}.is_leap(); }

bool IsValidDate(int year, int month, int day)
{
    // The year and month tests must come before DaysInAMonth, which raises for bad ones; the short
    // circuit keeps this a plain yes-or-no question.
    return ValidYear(year) && month >= 1 && month <= 12 && day >= 1 && day <= DaysInAMonth(year, month);
}

bool IsValidTime(int hour, int minute, int second, int milliSecond)
{
    // Neither 24:00 nor a leap second (second 60) is accepted.
    return hour >= 0 && hour < 24 && minute >= 0 && minute < 60 && second >= 0 && second < 60 && milliSecond >= 0 &&
           milliSecond < 1000;
}

bool IsValidDateTime(int year, int month, int day, int hour, int minute, int second, int milliSecond)
{
    return IsValidDate(year, month, day) && IsValidTime(hour, minute, second, milliSecond);
}

bool IsValidDateDay(int year, int dayOfYear)
{
    return ValidYear(year) && dayOfYear >= 1 && dayOfYear <= DaysInAYear(year);
}

bool IsValidDateWeek(int year, int week, int dayOfWeek)
{
    // ValidYear stands before WeeksInAYear because that call raises for a bad year.
    if (!ValidYear(year) || week < 1 || week > WeeksInAYear(year) || dayOfWeek < 1 || dayOfWeek > 7)
        return false;
    const qint64 day = FirstWeekMonday(year) + (week - 1) * 7 + (dayOfWeek - 1);
    // The last week of 9999 runs past the calendar: its Friday is 31 December, so days 6 and 7 are
    // refused although the week number is valid.
    return day >= kMinDay && day <= kMaxDay;
}

bool IsValidDateMonthWeek(int year, int month, int weekOfMonth, int dayOfWeek)
{
    if (!ValidYear(year) || month < 1 || month > 12 || weekOfMonth < 1 || weekOfMonth > WeeksInAMonth(year, month) ||
        dayOfWeek < 1 || dayOfWeek > 7)
        return false;
    // The Monday of week 1 lies three days before the month's first Thursday, so it may fall in
    // the previous month.
    const qint64 day = DayNumber(year, month, FirstThursday(year, month)) - 3 + (weekOfMonth - 1) * 7 + (dayOfWeek - 1);
    return day >= kMinDay && day <= kMaxDay;
}

int WeeksInAYear(int year)
{
    if (!ValidYear(year))
        BadYear(year);
    // A year has 53 weeks when it begins on a Thursday, or on a Wednesday in a leap year.
    const int first = WeekdayOf(DayNumber(year, 1, 1));
    // 2026 begins on a Thursday and 2020, a leap year, on a Wednesday, so both have 53 weeks; 2025
    // begins on a Wednesday without being a leap year and has 52.
    return first == 4 || (first == 3 && IsLeapYear(year)) ? 53 : 52;
}

int DaysInAYear(int year)
{
    if (!ValidYear(year))
        BadYear(year);
    return IsLeapYear(year) ? 366 : 365;
}

int DaysInAMonth(int year, int month)
{
    if (!ValidYear(year))
        BadYear(year);
    // Tested before the cast to unsigned below, where a negative month would turn into a large
    // number.
    if (month < 1 || month > 12)
        BadMonth(year, month);
    const chr::year_month_day_last last{chr::year{year} / chr::month{static_cast<unsigned>(month)} / chr::last};
    return static_cast<int>(static_cast<unsigned>(last.day()));
}

// Counts the month's Thursdays, since each week belongs to the month holding its Thursday. In
// February 2026 the first is the 5th, so (28 - 5) / 7 + 1 = 4 weeks.
int WeeksInAMonth(int year, int month)
{
    return (DaysInAMonth(year, month) - FirstThursday(year, month)) / 7 + 1;
}

// Uses the calendar year of the value, not the year owning its week: 29 December 2025 gives the 52
// weeks of 2025, though WeekOfTheYear puts that day in week 1 of 2026.
int WeeksInYear(TDateTime value) { return WeeksInAYear(YearOf(value)); }
int DaysInYear(TDateTime value) { return DaysInAYear(YearOf(value)); }

int DaysInMonth(TDateTime value)
{
    const TDateTimeParts p = DecodeDateTime(value);
    return DaysInAMonth(p.Year, p.Month);
}

bool IsInLeapYear(TDateTime value) { return IsLeapYear(YearOf(value)); }
bool IsPM(TDateTime value) { return HourOf(value) >= 12; }

// ---------------------------------------------------------------- the clock

TDateTime Now()
{
    // The replacement's value is returned as it stands, without rounding or a range check.
    if (g_nowSource)
        return g_nowSource();
    // The local time zone's wall clock; the locale plays no part.
    const QDateTime now = QDateTime::currentDateTime();
    // Date and time come from the same reading, so midnight passing between the two calls cannot
    // pair the old day with the new time.
    const QDate d = now.date();
    return JoinDateTime(DayNumber(d.year(), d.month(), d.day()), now.time().msecsSinceStartOfDay());
}

void SetNowSource(TNowSource source) { g_nowSource = source; }

TDateTime Today() { return DateOf(Now()); }
// The neighbouring day may lie outside the calendar, hence CheckedJoin rather than JoinDateTime.
TDateTime Yesterday() { return CheckedJoin(DayOfValue(Now()) - 1, 0); }
TDateTime Tomorrow() { return CheckedJoin(DayOfValue(Now()) + 1, 0); }
bool IsToday(TDateTime value) { return IsSameDay(value, Now()); }

// ---------------------------------------------------------------- whole days and times

TDateTime DateOf(TDateTime value) { return JoinDateTime(DayOfValue(value), 0); }
// The time is put on day 0, so the result is at least 0 and below 1 even when the value is
// negative.
TDateTime TimeOf(TDateTime value) { return JoinDateTime(0, MsOfValue(value)); }
bool IsSameDay(TDateTime value, TDateTime basis) { return DayOfValue(value) == DayOfValue(basis); }

// ---------------------------------------------------------------- parts

int YearOf(TDateTime value) { return DecodeDateTime(value).Year; }
int MonthOf(TDateTime value) { return DecodeDateTime(value).Month; }
int WeekOf(TDateTime value) { return WeekOfTheYear(value); }
int DayOf(TDateTime value) { return DecodeDateTime(value).Day; }
int HourOf(TDateTime value) { return DecodeDateTime(value).Hour; }
int MinuteOf(TDateTime value) { return DecodeDateTime(value).Minute; }
int SecondOf(TDateTime value) { return DecodeDateTime(value).Second; }
int MilliSecondOf(TDateTime value) { return DecodeDateTime(value).MilliSecond; }

int MonthOfTheYear(TDateTime value) { return MonthOf(value); }

int WeekOfTheYear(TDateTime value)
{
    int year = 0;
    return WeekOfTheYear(value, year);
}

// The year handed back owns the week and can differ from YearOf near New Year. 29 December 2025
// has its Thursday on 1 January 2026, giving week 1 of 2026; 1 January 2027 has it on 31 December
// 2026, giving week 53 of 2026.
int WeekOfTheYear(TDateTime value, int& year)
{
    const qint64 thursday = ThursdayOf(DayOfValue(value));
    year = static_cast<int>(Civil(thursday).year());
    // The Thursday of week 1 lies within 1 to 7 January.
    return static_cast<int>((thursday - DayNumber(year, 1, 1)) / 7 + 1);
}

int DayOfTheYear(TDateTime value)
{
    const qint64 day = DayOfValue(value);
    return static_cast<int>(day - DayNumber(static_cast<int>(Civil(day).year()), 1, 1) + 1);
}

// Day numbers start at 1 but elapsed units at 0, hence the day less one here and in the month and
// week counterparts. The first hour of 1 January is hour 0.
int HourOfTheYear(TDateTime value) { return (DayOfTheYear(value) - 1) * 24 + HourOf(value); }
qint64 MinuteOfTheYear(TDateTime value) { return MilliSecondOfTheYear(value) / kMsPerMinute; }
qint64 SecondOfTheYear(TDateTime value) { return MilliSecondOfTheYear(value) / 1000; }
// kMsPerDay is 64 bits wide, so the product is too; a year of milliseconds would not fit an int.
qint64 MilliSecondOfTheYear(TDateTime value) { return (DayOfTheYear(value) - 1) * kMsPerDay + MsOfValue(value); }

int WeekOfTheMonth(TDateTime value)
{
    int year = 0, month = 0;
    return WeekOfTheMonth(value, year, month);
}

// As with weeks of the year, the month and year handed back can differ from the value's own.
// Sunday 1 February 2026 has its Thursday on 29 January, so it is in week 5 of January.
int WeekOfTheMonth(TDateTime value, int& year, int& month)
{
    const chr::year_month_day thursday = Civil(ThursdayOf(DayOfValue(value)));
    year = static_cast<int>(thursday.year());
    month = static_cast<int>(static_cast<unsigned>(thursday.month()));
    return (static_cast<int>(static_cast<unsigned>(thursday.day())) - 1) / 7 + 1;
}

int DayOfTheMonth(TDateTime value) { return DayOf(value); }
int HourOfTheMonth(TDateTime value) { return (DayOf(value) - 1) * 24 + HourOf(value); }
int MinuteOfTheMonth(TDateTime value) { return static_cast<int>(MilliSecondOfTheMonth(value) / kMsPerMinute); }
qint64 SecondOfTheMonth(TDateTime value) { return MilliSecondOfTheMonth(value) / 1000; }
qint64 MilliSecondOfTheMonth(TDateTime value) { return (DayOf(value) - 1) * kMsPerDay + MsOfValue(value); }

int DayOfTheWeek(TDateTime value) { return WeekdayOf(DayOfValue(value)); }
int HourOfTheWeek(TDateTime value) { return (DayOfTheWeek(value) - 1) * 24 + HourOf(value); }
int MinuteOfTheWeek(TDateTime value) { return static_cast<int>(MilliSecondOfTheWeek(value) / kMsPerMinute); }
qint64 SecondOfTheWeek(TDateTime value) { return MilliSecondOfTheWeek(value) / 1000; }
qint64 MilliSecondOfTheWeek(TDateTime value) { return (DayOfTheWeek(value) - 1) * kMsPerDay + MsOfValue(value); }

int HourOfTheDay(TDateTime value) { return HourOf(value); }
int MinuteOfTheDay(TDateTime value) { return static_cast<int>(MsOfValue(value) / kMsPerMinute); }
qint64 SecondOfTheDay(TDateTime value) { return MsOfValue(value) / 1000; }
qint64 MilliSecondOfTheDay(TDateTime value) { return MsOfValue(value); }
int MinuteOfTheHour(TDateTime value) { return MinuteOf(value); }
// Takes the remainder of the hour first, so the result runs from 0 to 3599, unlike SecondOf.
int SecondOfTheHour(TDateTime value) { return static_cast<int>(MsOfValue(value) % kMsPerHour / 1000); }
qint64 MilliSecondOfTheHour(TDateTime value) { return MsOfValue(value) % kMsPerHour; }
int SecondOfTheMinute(TDateTime value) { return SecondOf(value); }
qint64 MilliSecondOfTheMinute(TDateTime value) { return MsOfValue(value) % kMsPerMinute; }
int MilliSecondOfTheSecond(TDateTime value) { return MilliSecondOf(value); }
// Tells which occurrence of its weekday the day is: days 1 to 7 give 1 and day 29 gives 5. Unlike
// WeekOfTheMonth it ignores where weeks begin; EncodeDayOfWeekInMonth goes the other way.
int NthDayOfWeek(TDateTime value) { return (DayOf(value) - 1) / 7 + 1; }

// ---------------------------------------------------------------- periods

TDateTime StartOfTheYear(TDateTime value) { return StartOfAYear(YearOf(value)); }
TDateTime EndOfTheYear(TDateTime value) { return EndOfAYear(YearOf(value)); }
TDateTime StartOfAYear(int year) { return EncodeDate(year, 1, 1); }
TDateTime EndOfAYear(int year) { return EncodeDateTime(year, 12, 31, 23, 59, 59, 999); }

TDateTime StartOfTheMonth(TDateTime value)
{
    const TDateTimeParts p = DecodeDateTime(value);
    return StartOfAMonth(p.Year, p.Month);
}

TDateTime EndOfTheMonth(TDateTime value)
{
    const TDateTimeParts p = DecodeDateTime(value);
    return EndOfAMonth(p.Year, p.Month);
}

TDateTime StartOfAMonth(int year, int month) { return EncodeDate(year, month, 1); }

TDateTime EndOfAMonth(int year, int month)
{
    // Checked here so that the error names a whole date and time; otherwise DaysInAMonth would
    // raise its shorter message first.
    if (!ValidYear(year) || month < 1 || month > 12)
        InvalidDateTimeError(year, month, 1, 23, 59, 59, 999);
    return EncodeDateTime(year, month, DaysInAMonth(year, month), 23, 59, 59, 999);
}

TDateTime StartOfTheWeek(TDateTime value)
{
    const qint64 day = DayOfValue(value);
    return CheckedJoin(day - (WeekdayOf(day) - 1), 0);
}

TDateTime EndOfTheWeek(TDateTime value)
{
    const qint64 day = DayOfValue(value);
    // The Sunday can lie past the calendar: for 31 December 9999, a Friday, it would fall in year
    // 10000 and this raises.
    return CheckedJoin(day - (WeekdayOf(day) - 1) + 6, kMsPerDay - 1);
}

// Starts at the given day of the week, not at its Monday; EndOfAWeek likewise ends with that day.
TDateTime StartOfAWeek(int year, int week, int dayOfWeek) { return EncodeDateWeek(year, week, dayOfWeek); }
TDateTime EndOfAWeek(int year, int week, int dayOfWeek) { return EndOfTheDay(EncodeDateWeek(year, week, dayOfWeek)); }
TDateTime StartOfTheDay(TDateTime value) { return DateOf(value); }
TDateTime EndOfTheDay(TDateTime value) { return JoinDateTime(DayOfValue(value), kMsPerDay - 1); }
TDateTime StartOfADay(int year, int month, int day) { return EncodeDate(year, month, day); }
TDateTime EndOfADay(int year, int month, int day) { return EncodeDateTime(year, month, day, 23, 59, 59, 999); }
TDateTime StartOfADay(int year, int dayOfYear) { return EncodeDateDay(year, dayOfYear); }
TDateTime EndOfADay(int year, int dayOfYear) { return EndOfTheDay(EncodeDateDay(year, dayOfYear)); }

// ---------------------------------------------------------------- differences

int YearsBetween(TDateTime now, TDateTime then) { return static_cast<int>(AbsDiff(now, then) / kMsPerYear); }
// Months and years here are average lengths, not calendar steps. From 1 to 28 February plus one
// day, 28 days, gives 0 months, while the 31 days of January give 1; likewise 365 days are 0 whole
// years, being under 365.25.
int MonthsBetween(TDateTime now, TDateTime then) { return static_cast<int>(AbsDiff(now, then) / kMsPerMonth); }
int WeeksBetween(TDateTime now, TDateTime then) { return static_cast<int>(AbsDiff(now, then) / kMsPerWeek); }
int DaysBetween(TDateTime now, TDateTime then) { return static_cast<int>(AbsDiff(now, then) / kMsPerDay); }
qint64 HoursBetween(TDateTime now, TDateTime then) { return AbsDiff(now, then) / kMsPerHour; }
qint64 MinutesBetween(TDateTime now, TDateTime then) { return AbsDiff(now, then) / kMsPerMinute; }
qint64 SecondsBetween(TDateTime now, TDateTime then) { return AbsDiff(now, then) / 1000; }
qint64 MilliSecondsBetween(TDateTime now, TDateTime then) { return AbsDiff(now, then); }

namespace {
// Keeps the fraction that the Between routines drop: 36 hours are 1.5 days here and 1 there.
double SpanIn(TDateTime now, TDateTime then, qint64 unit)
{
    return static_cast<double>(AbsDiff(now, then)) / static_cast<double>(unit);
}
}  // namespace

double YearSpan(TDateTime now, TDateTime then) { return SpanIn(now, then, kMsPerYear); }
double MonthSpan(TDateTime now, TDateTime then) { return SpanIn(now, then, kMsPerMonth); }
double WeekSpan(TDateTime now, TDateTime then) { return SpanIn(now, then, kMsPerWeek); }
double DaySpan(TDateTime now, TDateTime then) { return SpanIn(now, then, kMsPerDay); }
double HourSpan(TDateTime now, TDateTime then) { return SpanIn(now, then, kMsPerHour); }
double MinuteSpan(TDateTime now, TDateTime then) { return SpanIn(now, then, kMsPerMinute); }
double SecondSpan(TDateTime now, TDateTime then) { return SpanIn(now, then, 1000); }
double MilliSecondSpan(TDateTime now, TDateTime then) { return SpanIn(now, then, 1); }

// This and the routines below compare truncated counts, so a limit of 7 days holds until just
// under 8 full days. The difference is absolute, so a later `then` passes as well, and a negative
// limit is never met.
bool WithinPastYears(TDateTime now, TDateTime then, qint64 years) { return YearsBetween(now, then) <= years; }
bool WithinPastMonths(TDateTime now, TDateTime then, qint64 months) { return MonthsBetween(now, then) <= months; }
bool WithinPastWeeks(TDateTime now, TDateTime then, qint64 weeks) { return WeeksBetween(now, then) <= weeks; }
bool WithinPastDays(TDateTime now, TDateTime then, qint64 days) { return DaysBetween(now, then) <= days; }
bool WithinPastHours(TDateTime now, TDateTime then, qint64 hours) { return HoursBetween(now, then) <= hours; }
bool WithinPastMinutes(TDateTime now, TDateTime then, qint64 minutes) { return MinutesBetween(now, then) <= minutes; }
bool WithinPastSeconds(TDateTime now, TDateTime then, qint64 seconds) { return SecondsBetween(now, then) <= seconds; }
bool WithinPastMilliSeconds(TDateTime now, TDateTime then, qint64 milliSeconds)
{
    return MilliSecondsBetween(now, then) <= milliSeconds;
}

// ---------------------------------------------------------------- moving

TDateTime IncYear(TDateTime value, qint64 years) { return IncMonth(value, CheckedMul(years, 12)); }

TDateTime IncMonth(TDateTime value, qint64 months)
{
    qint64 dayNo = 0, ms = 0;
    SplitDateTime(value, dayNo, ms);
    const chr::year_month_day ymd = Civil(dayNo);
    // Months are numbered in one run, year * 12 + month - 1, so steps across years need no special
    // case. January 2026 is 24312; one month back is 24311, which splits into year 2025 and month
    // 11 + 1 = 12.
    const qint64 index = CheckedAdd(static_cast<qint64>(static_cast<int>(ymd.year())) * 12 +
                                        static_cast<qint64>(static_cast<unsigned>(ymd.month())) - 1,
                                    months);
    // 12 is January of year 1 and 120000 January of year 10000. With the index known to be
    // positive, the division and remainder below need no correction for negative numbers.
    if (index < 12 || index >= 10000 * 12)
        OutOfRange();
    const int year = static_cast<int>(index / 12);
    const int month = static_cast<int>(index % 12) + 1;
    // The 31st moved into a shorter month lands on its last day.
    const int day = std::min(static_cast<int>(static_cast<unsigned>(ymd.day())), DaysInAMonth(year, month));
    // The time of day carries over unchanged. Because the day may have been cut, stepping back
    // need not restore it: 31 January plus a month is 28 February in a common year, and a month
    // less is 28 January.
    return JoinDateTime(DayNumber(year, month, day), ms);
}

TDateTime IncWeek(TDateTime value, qint64 weeks) { return IncDay(value, CheckedMul(weeks, 7)); }
// Each unit is turned into the next smaller one down to milliseconds, with every multiplication
// checked. A day is thus exactly 24 hours; no clock change of a time zone enters.
TDateTime IncDay(TDateTime value, qint64 days) { return IncHour(value, CheckedMul(days, 24)); }
TDateTime IncHour(TDateTime value, qint64 hours) { return IncMinute(value, CheckedMul(hours, 60)); }
TDateTime IncMinute(TDateTime value, qint64 minutes) { return IncSecond(value, CheckedMul(minutes, 60)); }
TDateTime IncSecond(TDateTime value, qint64 seconds) { return IncMilliSecond(value, CheckedMul(seconds, 1000)); }
TDateTime IncMilliSecond(TDateTime value, qint64 milliSeconds)
{
    // Adding on the straight line keeps steps across the epoch right: -1.25 plus two days gives
    // 1.25, still 06:00, where adding to the raw value would give 0.75, or 18:00. FromLinearMs
    // refuses a result outside the calendar.
    return FromLinearMs(CheckedAdd(ToLinearMs(value), milliSeconds));
}

// ---------------------------------------------------------------- encoding and recoding

TDateTime EncodeDate(int year, int month, int day) { return EncodeDateTime(year, month, day, 0, 0, 0, 0); }

TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second, int milliSecond)
{
    if (!IsValidDateTime(year, month, day, hour, minute, second, milliSecond))
        InvalidDateTimeError(year, month, day, hour, minute, second, milliSecond);
    return JoinDateTime(DayNumber(year, month, day),
                        hour * kMsPerHour + minute * kMsPerMinute + second * 1000 + milliSecond);
}

TDateTime EncodeDateWeek(int year, int week, int dayOfWeek)
{
    if (!IsValidDateWeek(year, week, dayOfWeek))
        InvalidDateWeekError(year, week, dayOfWeek);
    // The date may belong to a neighbouring calendar year: week 1, day 1 of 2026 is 29 December
    // 2025.
    return JoinDateTime(FirstWeekMonday(year) + (week - 1) * 7 + (dayOfWeek - 1), 0);
}

TDateTime EncodeDateDay(int year, int dayOfYear)
{
    if (!IsValidDateDay(year, dayOfYear))
        InvalidDateDayError(year, dayOfYear);
    // Day 60 is 29 February in 2024 and 1 March in 2025.
    return JoinDateTime(DayNumber(year, 1, 1) + dayOfYear - 1, 0);
}

TDateTime EncodeDateMonthWeek(int year, int month, int weekOfMonth, int dayOfWeek)
{
    if (!IsValidDateMonthWeek(year, month, weekOfMonth, dayOfWeek))
        InvalidDateMonthWeekError(year, month, weekOfMonth, dayOfWeek);
    return JoinDateTime(DayNumber(year, month, FirstThursday(year, month)) - 3 + (weekOfMonth - 1) * 7 + (dayOfWeek - 1), 0);
}

TDateTime EncodeDayOfWeekInMonth(int year, int month, int nth, int dayOfWeek)
{
    if (!ValidYear(year) || month < 1 || month > 12 || nth < 1 || dayOfWeek < 1 || dayOfWeek > 7)
        InvalidDayOfWeekInMonthError(year, month, nth, dayOfWeek);
    // Steps from the weekday of the 1st to the one asked for. February 2026 starts on Sunday (7),
    // so its first Monday is 1 + (1 - 7 + 7) % 7 = 2.
    const int first = 1 + (dayOfWeek - WeekdayOf(DayNumber(year, month, 1)) + 7) % 7;
    // Worked out in 64 bits, so a very large nth cannot overflow before the month's length is
    // checked.
    const qint64 day = first + static_cast<qint64>(nth - 1) * 7;
    // A missing occurrence raises rather than falling back to the last one: a fifth Monday in
    // February 2026 would be day 30.
    if (day > DaysInAMonth(year, month))
        InvalidDayOfWeekInMonthError(year, month, nth, dayOfWeek);
    return JoinDateTime(DayNumber(year, month, static_cast<int>(day)), 0);
}

TDateTime RecodeDateTime(TDateTime value, int year, int month, int day, int hour, int minute, int second,
                         int milliSecond)
{
    const TDateTimeParts p = DecodeDateTime(value);
    const auto pick = [](int given, int own) { return given == kRecodeLeaveFieldAsIs ? own : given; };
    const int y = pick(year, p.Year), m = pick(month, p.Month), d = pick(day, p.Day);
    const int h = pick(hour, p.Hour), n = pick(minute, p.Minute), s = pick(second, p.Second);
    const int ms = pick(milliSecond, p.MilliSecond);
    // The merged parts are judged together and nothing is shortened, so setting month 2 on 31
    // January raises, where IncMonth would give the last of February. The error receives the parts
    // as given, with the value to fill in those left as they were.
    if (!IsValidDateTime(y, m, d, h, n, s, ms))
        InvalidDateTimeError(year, month, day, hour, minute, second, milliSecond, value);
    return EncodeDateTime(y, m, d, h, n, s, ms);
}

namespace {
constexpr int K = kRecodeLeaveFieldAsIs;
}  // namespace

TDateTime RecodeYear(TDateTime value, int year) { return RecodeDateTime(value, year, K, K, K, K, K, K); }
TDateTime RecodeMonth(TDateTime value, int month) { return RecodeDateTime(value, K, month, K, K, K, K, K); }
TDateTime RecodeDay(TDateTime value, int day) { return RecodeDateTime(value, K, K, day, K, K, K, K); }
TDateTime RecodeHour(TDateTime value, int hour) { return RecodeDateTime(value, K, K, K, hour, K, K, K); }
TDateTime RecodeMinute(TDateTime value, int minute) { return RecodeDateTime(value, K, K, K, K, minute, K, K); }
TDateTime RecodeSecond(TDateTime value, int second) { return RecodeDateTime(value, K, K, K, K, K, second, K); }
TDateTime RecodeMilliSecond(TDateTime value, int milliSecond)
{
    return RecodeDateTime(value, K, K, K, K, K, K, milliSecond);
}
// Changes the three parts in one step, so going from 31 January to 28 February works, while
// RecodeMonth followed by RecodeDay would fail at the first call.
TDateTime RecodeDate(TDateTime value, int year, int month, int day)
{
    return RecodeDateTime(value, year, month, day, K, K, K, K);
}
TDateTime RecodeTime(TDateTime value, int hour, int minute, int second, int milliSecond)
{
    return RecodeDateTime(value, K, K, K, hour, minute, second, milliSecond);
}

// ---------------------------------------------------------------- comparisons

int CompareDateTime(TDateTime a, TDateTime b) { return Sign(ToLinearMs(a) - ToLinearMs(b)); }
// Equality is after rounding to the millisecond, so values differing only by tiny floating-point
// error usually match, which == on the doubles would not give.
bool SameDateTime(TDateTime a, TDateTime b) { return CompareDateTime(a, b) == 0; }
int CompareDate(TDateTime a, TDateTime b) { return Sign(DayOfValue(a) - DayOfValue(b)); }
bool SameDate(TDateTime a, TDateTime b) { return CompareDate(a, b) == 0; }
// Compares the time of day alone, whatever the day: 1.25 and -1.25 are both 06:00 and compare
// equal.
int CompareTime(TDateTime a, TDateTime b) { return Sign(MsOfValue(a) - MsOfValue(b)); }
bool SameTime(TDateTime a, TDateTime b) { return CompareTime(a, b) == 0; }

// ---------------------------------------------------------------- errors

void InvalidDateTimeError(int year, int month, int day, int hour, int minute, int second, int milliSecond,
                          TDateTime baseDate)
{
    // A part left as is names the base date's part; with no base date it is unknown.
    TDateTimeParts base;
    // Zero is the default argument and stands for no base, so a base of exactly midnight on 30
    // December 1899 also shows question marks. The other tests keep DecodeDateTime from raising
    // its own error over a NaN or a far-off value.
    const bool haveBase = baseDate != 0 && std::isfinite(baseDate) && baseDate > kMinDay - 1 && baseDate < kMaxDay + 1;
    if (haveBase)
        base = DecodeDateTime(baseDate);
    const auto part = [&](int given, int own) {
        if (given != kRecodeLeaveFieldAsIs)
            return QString::number(given);
        return haveBase ? QString::number(own) : QStringLiteral("?");
    };
    throw EConvertError(QStringLiteral("Niepoprawna data i godzina: rok %1, miesiąc %2, dzień %3, godzina %4, minuta %5, "
                                       "sekunda %6, milisekunda %7")
                            .arg(part(year, base.Year), part(month, base.Month), part(day, base.Day),
                                 part(hour, base.Hour), part(minute, base.Minute), part(second, base.Second),
                                 part(milliSecond, base.MilliSecond)));
}

void InvalidDateWeekError(int year, int week, int dayOfWeek)
{
    // Each arg call fills the lowest-numbered marker left, so the calls must keep the order of the
    // numbers in the text, here and in the errors below.
    throw EConvertError(QStringLiteral("Niepoprawna data tygodnia: rok %1, tydzień %2, dzień tygodnia %3")
                            .arg(year)
                            .arg(week)
                            .arg(dayOfWeek));
}

void InvalidDateDayError(int year, int dayOfYear)
{
    throw EConvertError(QStringLiteral("Niepoprawny dzień roku: rok %1, dzień %2").arg(year).arg(dayOfYear));
}

void InvalidDateMonthWeekError(int year, int month, int weekOfMonth, int dayOfWeek)
{
    throw EConvertError(QStringLiteral("Niepoprawna data tygodnia miesiąca: rok %1, miesiąc %2, tydzień %3, dzień tygodnia %4")
                            .arg(year)
                            .arg(month)
                            .arg(weekOfMonth)
                            .arg(dayOfWeek));
}

void InvalidDayOfWeekInMonthError(int year, int month, int nth, int dayOfWeek)
{
    throw EConvertError(
        QStringLiteral("Niepoprawny dzień tygodnia w miesiącu: rok %1, miesiąc %2, wystąpienie %3, dzień tygodnia %4")
            .arg(year)
            .arg(month)
            .arg(nth)
            .arg(dayOfWeek));
}

// ---------------------------------------------------------------- other day counts

namespace {
// Julian day of 30 December 1899 00:00, and the modified count's offset from it.
constexpr double kJulianEpoch = 2415018.5;
// The two constants differ by 2400000.5, the Julian date at which the modified count starts.
constexpr double kModifiedJulianEpoch = 15018.0;

// Gives a true day count, where times before the epoch also run forward: -1.25 becomes -0.75.
// Adding an offset to the raw value would misplace those times.
double LinearDays(TDateTime value) { return static_cast<double>(ToLinearMs(value)) / static_cast<double>(kMsPerDay); }

TDateTime FromLinearDays(double days)
{
    // Rejects NaN and huge numbers before llround, which has no defined result for them. The
    // limits are a day wide of the calendar on purpose; FromLinearMs applies the exact ones after
    // rounding.
    if (!std::isfinite(days) || days < static_cast<double>(kMinDay) - 1 || days > static_cast<double>(kMaxDay) + 1)
        NoDate(days);
    return FromLinearMs(std::llround(days * static_cast<double>(kMsPerDay)));
}
}  // namespace

double DateTimeToJulianDate(TDateTime value) { return LinearDays(value) + kJulianEpoch; }
// Julian days begin at noon, hence the half in the constant: 2451545.0 gives 36526.5, which is 1
// January 2000, 12:00.
TDateTime JulianDateToDateTime(double julian) { return FromLinearDays(julian - kJulianEpoch); }
double DateTimeToModifiedJulianDate(TDateTime value) { return LinearDays(value) + kModifiedJulianEpoch; }
TDateTime ModifiedJulianDateToDateTime(double modifiedJulian) { return FromLinearDays(modifiedJulian - kModifiedJulianEpoch); }

// The value is taken as it stands, with no time zone shift, so one from Now counts local
// wall-clock seconds. 25569.5 gives 43,200.
qint64 DateTimeToUnix(TDateTime value) { return (ToLinearMs(value) - kUnixEpochDay * kMsPerDay) / 1000; }

TDateTime UnixToDateTime(qint64 seconds)
{
    // The product is checked before the range test, so an enormous count raises instead of
    // wrapping round to a plausible date.
    return FromLinearMs(CheckedAdd(kUnixEpochDay * kMsPerDay, CheckedMul(seconds, 1000)));
}

}  // namespace DateUtils
