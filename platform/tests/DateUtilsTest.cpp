// Day counts and calendar routines: decoding with the millisecond rounding and the negative
// day rule, one table per family of routines, bad parts and values, and properties over
// random dates of years 1 to 9999.

#include "platform/DateUtils.h"
#include "platform/Exception.h"

#include <gtest/gtest.h>
#include <cmath>
#include <functional>
#include <limits>
#include <random>

namespace DU = DateUtils;

namespace {

// Compares the DateUtils functions with fixed calendar tables and then with random dates. A
// TDateTime counts days from 30 December 1899, and below zero the fraction still adds time to its
// day, so plain comparing or subtracting goes wrong there. Expected dates are therefore mostly
// built with At and compared through ToLinearMs, a millisecond count that runs evenly across day
// 0. Values or results outside years 1 to 9999 raise EConvertError. The clock is a source shared
// by the process, which a test may replace and then has to put back.
TDateTime At(int y, int m, int d, int h = 0, int n = 0, int s = 0, int ms = 0)
{
    return DU::EncodeDateTime(y, m, d, h, n, s, ms);
}

// Tuesday 15 April 2014, 13:45:10.123: day 41744, day 105 of the year, ISO week 16.
const TDateTime kTuesday = 41744 + 49510123.0 / 86400000.0;

// The values are computed while the list is being built, so a call that throws ends the test
// before any row is compared.
struct IntCase {
    const char* name;
    // 64 bits are needed: the milliseconds since the start of a year reach 9,035,110,123 in the
    // table below, more than 32 bits hold.
    qint64 got;
    qint64 expected;
};

struct DateCase {
    const char* name;
    TDateTime got;
    TDateTime expected;
};

void ExpectInts(std::initializer_list<IntCase> cases)
{
    // EXPECT rather than ASSERT, so one wrong row is reported by name and the rest are still
    // checked.
    for (const IntCase& c : cases)
        EXPECT_EQ(c.got, c.expected) << c.name;
}

// Dates compare as the same millisecond: two day counts of one moment may differ in the
// last bits of the fraction.
void ExpectDates(std::initializer_list<DateCase> cases)
{
    for (const DateCase& c : cases)
        EXPECT_EQ(DU::ToLinearMs(c.got), DU::ToLinearMs(c.expected)) << c.name;
}

// 0.375 of 24 hours is 9. A plain function, because SetNowSource is given its address.
TDateTime NineOClock() { return 41744.375; }  // 2014-04-15 09:00

}  // namespace

TEST(DateUtils, DecodesRoundingToTheMillisecondAndKeepsNegativeDays)
{
    struct Case {
        double value;
        DU::TDateTimeParts parts;
    };
    // The row 0.4 ms before midnight rounds up to a full 86,400,000 ms, and the carry has to reach
    // the date: day 1 becomes day 2, 1 January 1900. -0.25 and 0.25 are the same moment, as the
    // whole part is 0 in both.
    const Case cases[] = {
        {0, {1899, 12, 30, 0, 0, 0, 0}},
        {-1.25, {1899, 12, 29, 6, 0, 0, 0}},   // the day in the integer part, the time in the fraction's magnitude
        {-0.25, {1899, 12, 30, 6, 0, 0, 0}},
        {25569, {1970, 1, 1, 0, 0, 0, 0}},
        {kTuesday, {2014, 4, 15, 13, 45, 10, 123}},
        {1 + (86400000 - 0.4) / 86400000, {1900, 1, 1, 0, 0, 0, 0}},  // under half a millisecond before midnight
        {-693593, {1, 1, 1, 0, 0, 0, 0}},
        {2958465 + 86399999.0 / 86400000, {9999, 12, 31, 23, 59, 59, 999}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DU::DecodeDateTime(c.value), c.parts) << c.value;
    // The way back: day -1 with 06:00 has to be written as -1 - 0.25, not as -1 + 0.25.
    EXPECT_EQ(DU::EncodeDateTime(1899, 12, 29, 6, 0, 0, 0), -1.25);
}

TEST(DateUtils, ValuesThatAreNoDateRaise)
{
    // 1e300 and -1e19 do not fit a 64-bit integer, so the range has to be checked before any
    // conversion, which C++ leaves undefined for such values. -693594 and 2958466 are the first
    // whole days outside the range on either side.
    const double bad[] = {std::nan(""), std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                          1e300, -1e19, -693594, 2958466, 2958465.9999999999};
    for (double v : bad) {
        EXPECT_THROW(DU::DecodeDateTime(v), EConvertError) << v;
        // Needs no more than the day number, yet has to refuse the same values.
        EXPECT_THROW(DU::DayOfTheWeek(v), EConvertError) << v;
    }
}

TEST(DateUtils, BadPartsAndOverflowsRaise)
{
    // The calls are wrapped in lambdas so that each one throws inside EXPECT_THROW and not while
    // the table is built. April 2014 has four Thursdays (3, 10, 17, 24) and so four weeks, and its
    // Mondays end with the fourth, on the 28th. 9,300,000,000,000,000 seconds times 1000 passes
    // the 64-bit limit of about 9.22e18. 31 December 9999 is a Friday, so its week would end on 2
    // January 10000.
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"month 13", [] { DU::EncodeDateTime(2014, 13, 1, 0, 0, 0, 0); }},
        {"day 0", [] { DU::EncodeDate(2014, 4, 0); }},
        {"30 February", [] { DU::EncodeDate(2012, 2, 30); }},
        {"year 0", [] { DU::EncodeDate(0, 1, 1); }},
        {"year 10000", [] { DU::StartOfAYear(10000); }},
        {"week 54", [] { DU::EncodeDateWeek(2015, 54, 1); }},
        {"week 53 of a 52-week year", [] { DU::EncodeDateWeek(2014, 53, 1); }},
        {"day of week 8", [] { DU::EncodeDateWeek(2014, 1, 8); }},
        {"hour 24", [] { DU::EncodeDateTime(2014, 4, 15, 24, 0, 0, 0); }},
        {"day 366 of 2014", [] { DU::EncodeDateDay(2014, 366); }},
        {"fifth week of April 2014", [] { DU::EncodeDateMonthWeek(2014, 4, 5, 1); }},
        {"fifth Monday of April 2014", [] { DU::EncodeDayOfWeekInMonth(2014, 4, 5, 1); }},
        {"29 February recoded to 2013", [] { DU::RecodeYear(At(2012, 2, 29), 2013); }},
        {"IncMilliSecond by 2^62", [] { DU::IncMilliSecond(kTuesday, qint64(1) << 62); }},
        {"IncSecond past 64 bits", [] { DU::IncSecond(kTuesday, qint64(9300000000000000)); }},
        {"UnixToDateTime past 64 bits", [] { DU::UnixToDateTime(std::numeric_limits<qint64>::min()); }},
        {"UnixToDateTime before year 1", [] { DU::UnixToDateTime(-62135596801); }},
        {"IncYear past 9999", [] { DU::IncYear(At(9999, 6, 1), 1); }},
        {"EndOfTheWeek past 9999", [] { DU::EndOfTheWeek(At(9999, 12, 31)); }},
        {"DaysInAMonth of month 0", [] { DU::DaysInAMonth(2014, 0); }},
        {"JulianDateToDateTime of NaN", [] { DU::JulianDateToDateTime(std::nan("")); }},
    };
    for (const auto& [name, call] : cases)
        EXPECT_THROW(call(), EConvertError) << name;

    // The texts name the parts, in Polish.
    try {
        // The text lists all seven parts, zeros included, not just the wrong one.
        DU::EncodeDateTime(2014, 13, 1, 0, 0, 0, 0);
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Niepoprawna data i godzina: rok 2014, miesiąc 13, dzień 1, godzina 0, "
                                              "minuta 0, sekunda 0, milisekunda 0"));
    }
    try {
        // Recoding keeps day 31 and raises, where IncMonth from the same day would shorten it to
        // the end of February.
        DU::RecodeMonth(At(2014, 1, 31, 8), 2);  // parts left as they are come from the base date
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Niepoprawna data i godzina: rok 2014, miesiąc 2, dzień 31, godzina 8, "
                                              "minuta 0, sekunda 0, milisekunda 0"));
    }
    // The boundaries themselves are dates.
    EXPECT_EQ(DU::UnixToDateTime(-62135596800), -693593);
    // Near the top of the range neighbouring doubles lie about 0.04 ms apart, still fine enough to
    // keep the last millisecond.
    EXPECT_EQ(DU::DecodeDateTime(DU::EncodeDateTime(9999, 12, 31, 23, 59, 59, 999)).MilliSecond, 999);
}

TEST(DateUtils, EdgeCasesOfUnixTimeNoonDaysAndWeeks)
{
    EXPECT_EQ(DU::DateTimeToUnix(At(1970, 1, 1)), 0);
    // Seconds before 1970 count down from 0.
    EXPECT_EQ(DU::DateTimeToUnix(At(1969, 12, 31, 23, 59, 59)), -1);
    ExpectDates({{"UnixToDateTime(86400)", DU::UnixToDateTime(86400), At(1970, 1, 2)}});
    // Noon itself already belongs to the afternoon.
    EXPECT_TRUE(DU::IsPM(At(2014, 4, 15, 12)));
    EXPECT_FALSE(DU::IsPM(At(2014, 4, 15, 11, 59, 59)));
    // 31 + 28 + 31 + 15 = 105, so both overloads name the same day.
    EXPECT_EQ(DU::StartOfADay(2014, 4, 15), DU::StartOfADay(2014, 105));
    int year = 0;
    // 1 January 2010 is a Friday and the Thursday of its week is 31 December 2009, so the week is
    // the last one of 2009. The year handed back can differ from the year of the date, and the
    // week number means nothing without it.
    EXPECT_EQ(DU::WeekOfTheYear(At(2010, 1, 1), year), 53);
    EXPECT_EQ(year, 2009);
    EXPECT_THROW(DU::EncodeDateTime(2014, 13, 1, 0, 0, 0, 0), EConvertError);
}

TEST(DateUtils, ValidityAndCounts)
{
    struct Case {
        const char* name;
        bool got;
        bool expected;
    };
    // A month has as many weeks as it has Thursdays. May 2014 has five (1, 8, 15, 22, 29), so its
    // fifth week is valid up to day 7, although that Sunday is already 1 June.
    const Case cases[] = {
        {"29 Feb 2012", DU::IsValidDate(2012, 2, 29), true},
        {"29 Feb 1900", DU::IsValidDate(1900, 2, 29), false},
        {"29 Feb 2000", DU::IsValidDate(2000, 2, 29), true},
        {"year 0", DU::IsValidDate(0, 1, 1), false},
        {"23:59:59.999", DU::IsValidTime(23, 59, 59, 999), true},
        {"24:00", DU::IsValidTime(24, 0, 0, 0), false},
        {"second 60", DU::IsValidDateTime(2014, 4, 15, 0, 0, 60, 0), false},
        {"day 366 of 2012", DU::IsValidDateDay(2012, 366), true},
        {"day 366 of 2014", DU::IsValidDateDay(2014, 366), false},
        {"week 53 of 2015", DU::IsValidDateWeek(2015, 53, 7), true},
        {"week 53 of 2014", DU::IsValidDateWeek(2014, 53, 1), false},
        {"day of week 0", DU::IsValidDateWeek(2014, 1, 0), false},
        {"fifth week of May 2014", DU::IsValidDateMonthWeek(2014, 5, 5, 7), true},
        {"fifth week of April 2014", DU::IsValidDateMonthWeek(2014, 4, 5, 1), false},
        {"2000 leap", DU::IsInLeapYear(At(2000, 6, 1)), true},
        {"2100 not leap", DU::IsInLeapYear(At(2100, 6, 1)), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.expected) << c.name;
    // A year has 53 weeks when it has 53 Thursdays: when it begins on one, or is a leap year
    // beginning on Wednesday. 2014 also begins on Wednesday but is no leap year, so it has 52.
    ExpectInts({
        {"WeeksInAYear 2014", DU::WeeksInAYear(2014), 52},
        {"WeeksInAYear 2015 (begins Thursday)", DU::WeeksInAYear(2015), 53},
        {"WeeksInAYear 2020 (leap, begins Wednesday)", DU::WeeksInAYear(2020), 53},
        {"WeeksInYear", DU::WeeksInYear(At(2015, 6, 1)), 53},
        {"DaysInAYear 1900", DU::DaysInAYear(1900), 365},
        {"DaysInYear 2000", DU::DaysInYear(At(2000, 3, 1)), 366},
        {"DaysInAMonth 2100-02", DU::DaysInAMonth(2100, 2), 28},
        {"DaysInMonth", DU::DaysInMonth(kTuesday), 30},
        {"WeeksInAMonth 2014-05", DU::WeeksInAMonth(2014, 5), 5},
    });
}

TEST(DateUtils, PartsOfADateTime)
{
    const TDateTime v = kTuesday;
    // Days, weeks and months count from 1, while hours and smaller units count the full ones
    // passed since the period began, from 0. HourOfTheYear is 104 full days * 24 + 13 = 2509,
    // HourOfTheMonth is 14 * 24 + 13 = 349, and HourOfTheWeek is 24 + 13 = 37, as Monday is day 1.
    ExpectInts({
        {"YearOf", DU::YearOf(v), 2014},
        {"MonthOf", DU::MonthOf(v), 4},
        {"WeekOf", DU::WeekOf(v), 16},
        {"DayOf", DU::DayOf(v), 15},
        {"HourOf", DU::HourOf(v), 13},
        {"MinuteOf", DU::MinuteOf(v), 45},
        {"SecondOf", DU::SecondOf(v), 10},
        {"MilliSecondOf", DU::MilliSecondOf(v), 123},
        {"MonthOfTheYear", DU::MonthOfTheYear(v), 4},
        {"WeekOfTheYear", DU::WeekOfTheYear(v), 16},
        {"DayOfTheYear", DU::DayOfTheYear(v), 105},
        {"HourOfTheYear", DU::HourOfTheYear(v), 2509},
        {"MinuteOfTheYear", DU::MinuteOfTheYear(v), 150585},
        {"SecondOfTheYear", DU::SecondOfTheYear(v), 9035110},
        {"MilliSecondOfTheYear", DU::MilliSecondOfTheYear(v), 9035110123},
        {"WeekOfTheMonth", DU::WeekOfTheMonth(v), 3},
        {"DayOfTheMonth", DU::DayOfTheMonth(v), 15},
        {"HourOfTheMonth", DU::HourOfTheMonth(v), 349},
        {"MinuteOfTheMonth", DU::MinuteOfTheMonth(v), 20985},
        {"SecondOfTheMonth", DU::SecondOfTheMonth(v), 1259110},
        {"MilliSecondOfTheMonth", DU::MilliSecondOfTheMonth(v), 1259110123},
        {"DayOfTheWeek", DU::DayOfTheWeek(v), 2},
        {"HourOfTheWeek", DU::HourOfTheWeek(v), 37},
        {"MinuteOfTheWeek", DU::MinuteOfTheWeek(v), 2265},
        {"SecondOfTheWeek", DU::SecondOfTheWeek(v), 135910},
        {"MilliSecondOfTheWeek", DU::MilliSecondOfTheWeek(v), 135910123},
        {"HourOfTheDay", DU::HourOfTheDay(v), 13},
        {"MinuteOfTheDay", DU::MinuteOfTheDay(v), 825},
        {"SecondOfTheDay", DU::SecondOfTheDay(v), 49510},
        {"MilliSecondOfTheDay", DU::MilliSecondOfTheDay(v), 49510123},
        {"MinuteOfTheHour", DU::MinuteOfTheHour(v), 45},
        {"SecondOfTheHour", DU::SecondOfTheHour(v), 2710},
        {"MilliSecondOfTheHour", DU::MilliSecondOfTheHour(v), 2710123},
        {"SecondOfTheMinute", DU::SecondOfTheMinute(v), 10},
        {"MilliSecondOfTheMinute", DU::MilliSecondOfTheMinute(v), 10123},
        {"MilliSecondOfTheSecond", DU::MilliSecondOfTheSecond(v), 123},
        {"NthDayOfWeek", DU::NthDayOfWeek(v), 3},
        {"DayOfTheWeek of 1 January 0001", DU::DayOfTheWeek(-693593), 1},
        {"DayOfTheWeek of -1.25", DU::DayOfTheWeek(-1.25), 5},  // Friday 29 December 1899
    });
    // A week belongs to the month and year of its Thursday.
    int year = 0, month = 0;
    // 1 June 2014 is a Sunday whose week has its Thursday on 29 May, so it falls in week 5 of May
    // and the month handed back is 5.
    EXPECT_EQ(DU::WeekOfTheMonth(At(2014, 6, 1), year, month), 5);
    EXPECT_EQ(year * 100 + month, 201405);
    // The opposite case: the Thursday of this Monday's week is 1 January 2015, so the week is the
    // first of the next year.
    EXPECT_EQ(DU::WeekOfTheYear(At(2014, 12, 29), year), 1);
    EXPECT_EQ(year, 2015);
    EXPECT_EQ(DU::DateOf(kTuesday), 41744);
    // The tolerance is less than a ten-thousandth of a millisecond, so it allows for the last bits
    // of a double but not for a time one millisecond off.
    EXPECT_NEAR(DU::TimeOf(kTuesday), 49510123.0 / 86400000.0, 1e-12);
    EXPECT_TRUE(DU::IsSameDay(At(2014, 4, 15, 23, 59), At(2014, 4, 15)));
    // Both are 06:00, on days -1 and 0.
    EXPECT_FALSE(DU::IsSameDay(-1.25, -0.25));  // 29 and 30 December
}

TEST(DateUtils, StartsAndEndsOfPeriods)
{
    const TDateTime v = kTuesday;
    // A period ends with its last millisecond, 23:59:59.999, not with the start of the next one.
    // -1.25 is a Friday, so its week starts four days earlier, on Monday 25 December.
    ExpectDates({
        {"StartOfTheYear", DU::StartOfTheYear(v), At(2014, 1, 1)},
        {"EndOfTheYear", DU::EndOfTheYear(v), At(2014, 12, 31, 23, 59, 59, 999)},
        {"StartOfAYear", DU::StartOfAYear(1), -693593},
        {"EndOfAYear", DU::EndOfAYear(9999), At(9999, 12, 31, 23, 59, 59, 999)},
        {"StartOfTheMonth", DU::StartOfTheMonth(v), At(2014, 4, 1)},
        {"EndOfTheMonth", DU::EndOfTheMonth(v), At(2014, 4, 30, 23, 59, 59, 999)},
        {"StartOfAMonth", DU::StartOfAMonth(2012, 2), At(2012, 2, 1)},
        {"EndOfAMonth", DU::EndOfAMonth(2012, 2), At(2012, 2, 29, 23, 59, 59, 999)},
        {"StartOfTheWeek", DU::StartOfTheWeek(v), At(2014, 4, 14)},
        {"EndOfTheWeek", DU::EndOfTheWeek(v), At(2014, 4, 20, 23, 59, 59, 999)},
        {"StartOfTheWeek before the epoch", DU::StartOfTheWeek(-1.25), At(1899, 12, 25)},
        {"StartOfAWeek", DU::StartOfAWeek(2014, 16, 2), At(2014, 4, 15)},
        {"EndOfAWeek", DU::EndOfAWeek(2014, 16, 7), At(2014, 4, 20, 23, 59, 59, 999)},
        {"StartOfTheDay", DU::StartOfTheDay(v), At(2014, 4, 15)},
        {"EndOfTheDay", DU::EndOfTheDay(v), At(2014, 4, 15, 23, 59, 59, 999)},
        {"EndOfTheDay before the epoch", DU::EndOfTheDay(-1.25), At(1899, 12, 29, 23, 59, 59, 999)},
        {"StartOfADay (3)", DU::StartOfADay(2014, 4, 15), At(2014, 4, 15)},
        {"EndOfADay (3)", DU::EndOfADay(2014, 4, 15), At(2014, 4, 15, 23, 59, 59, 999)},
        {"StartOfADay (2)", DU::StartOfADay(2014, 105), At(2014, 4, 15)},
        {"EndOfADay (2)", DU::EndOfADay(2012, 366), At(2012, 12, 31, 23, 59, 59, 999)},
    });
}

TEST(DateUtils, DifferencesBetweenAndSpans)
{
    // No 29 February lies between them, so the dates are 365 days apart, and noon adds the half
    // day.
    const TDateTime now = At(2014, 4, 15, 12), then = At(2013, 4, 15);  // 365.5 days apart
    // Years and months are average lengths, 365.25 and 30.4375 days, and the quotient is cut to a
    // whole number: 365.5 / 30.4375 is 12.008, so 12. A plain calendar year of 365 days would
    // therefore count as 0 years. 30.4375 days is 30 days and 10:30, so one millisecond less gives
    // 0 months.
    ExpectInts({
        {"YearsBetween", DU::YearsBetween(now, then), 1},
        {"MonthsBetween", DU::MonthsBetween(now, then), 12},
        {"WeeksBetween", DU::WeeksBetween(now, then), 52},
        {"DaysBetween", DU::DaysBetween(now, then), 365},
        {"HoursBetween", DU::HoursBetween(now, then), 8772},
        {"MinutesBetween", DU::MinutesBetween(now, then), 526320},
        {"SecondsBetween", DU::SecondsBetween(now, then), 31579200},
        {"MilliSecondsBetween", DU::MilliSecondsBetween(now, then), 31579200000},
        {"DaysBetween either way", DU::DaysBetween(then, now), 365},
        {"YearsBetween of 365.25 days", DU::YearsBetween(At(2014, 1, 1, 6), At(2013, 1, 1)), 1},
        {"MonthsBetween of 30.4375 days less a millisecond",
         DU::MonthsBetween(At(2014, 1, 31, 10, 29, 59, 999), At(2014, 1, 1)), 0},
        // 29 December 06:00 to 30 December 00:00 is 18 hours, not the 30 the raw numbers differ by.
        {"HoursBetween across the epoch", DU::HoursBetween(-1.25, 0), 18},
    });
    struct Span {
        const char* name;
        double got;
        double expected;
    };
    // The spans divide by the same lengths but keep the fraction: 365.5 days is 365 for
    // DaysBetween and 365.5 for DaySpan.
    const Span spans[] = {
        {"YearSpan", DU::YearSpan(now, then), 365.5 / 365.25},
        {"MonthSpan", DU::MonthSpan(now, then), 365.5 / 30.4375},
        {"WeekSpan", DU::WeekSpan(now, then), 365.5 / 7},
        {"DaySpan", DU::DaySpan(now, then), 365.5},
        {"HourSpan", DU::HourSpan(now, then), 8772},
        {"MinuteSpan", DU::MinuteSpan(now, then), 526320},
        {"SecondSpan", DU::SecondSpan(now, then), 31579200},
        {"MilliSecondSpan", DU::MilliSecondSpan(now, then), 31579200000.0},
        {"DaySpan across the epoch", DU::DaySpan(-1.25, 0), 0.75},
    };
    // Allows a difference of a few last bits, as the quotients have no exact double.
    for (const Span& s : spans)
        EXPECT_DOUBLE_EQ(s.got, s.expected) << s.name;
    // The WithinPast functions compare the whole count with the limit, and the limit itself
    // passes. 365.5 days are 52 whole weeks, so 52 is enough although 52 * 7 is only 364; 12 whole
    // months are more than 11.
    EXPECT_TRUE(DU::WithinPastYears(now, then, 1));
    EXPECT_FALSE(DU::WithinPastMonths(now, then, 11));
    EXPECT_TRUE(DU::WithinPastWeeks(now, then, 52));
    EXPECT_FALSE(DU::WithinPastDays(now, then, 364));
    EXPECT_TRUE(DU::WithinPastHours(now, then, 8772));
    EXPECT_FALSE(DU::WithinPastMinutes(now, then, 526319));
    EXPECT_TRUE(DU::WithinPastSeconds(now, then, 31579200));
    // No distance is below 0, so a negative limit can never be met.
    EXPECT_FALSE(DU::WithinPastMilliSeconds(now, then, -1));
}

TEST(DateUtils, IncrementsKeepTheTimeAndCrossTheEpoch)
{
    // A day the target month lacks becomes its last day: 29 February 2012 plus a year is 28
    // February 2013. Across day 0 the steps cannot be added to the raw number: -1.25 + 2 would be
    // 0.75, which is 18:00 instead of 06:00.
    ExpectDates({
        {"IncYear from 29 February", DU::IncYear(At(2012, 2, 29, 7), 1), At(2013, 2, 28, 7)},
        {"IncYear back", DU::IncYear(At(2014, 4, 15), -2014 + 1), At(1, 4, 15)},
        {"IncMonth to a shorter month", DU::IncMonth(At(2014, 1, 31), 1), At(2014, 2, 28)},
        {"IncWeek", DU::IncWeek(kTuesday, 2), kTuesday + 14},
        {"IncDay back", DU::IncDay(At(2014, 4, 15, 13), -1), At(2014, 4, 14, 13)},
        {"IncDay across the epoch", DU::IncDay(-1.25, 1), 0.25},
        {"IncHour past midnight", DU::IncHour(At(2014, 4, 15, 23), 2), At(2014, 4, 16, 1)},
        {"IncMinute", DU::IncMinute(At(2014, 4, 15, 23, 59), 1), At(2014, 4, 16)},
        {"IncSecond", DU::IncSecond(At(2014, 4, 15), -1), At(2014, 4, 14, 23, 59, 59)},
        {"IncMilliSecond before the epoch", DU::IncMilliSecond(0, -1), At(1899, 12, 29, 23, 59, 59, 999)},
        {"IncMilliSecond to the last moment", DU::IncMilliSecond(At(9999, 12, 31, 23, 59, 59, 998), 1),
         At(9999, 12, 31, 23, 59, 59, 999)},
    });
}

TEST(DateUtils, EncodingRecodingAndComparing)
{
    const TDateTime v = At(2014, 4, 15, 13, 45);
    // Passed for a part, it keeps the value of the base date, so seven of them give the date back
    // unchanged.
    const int K = DU::kRecodeLeaveFieldAsIs;
    // Week functions may leave the year or month they are given: day 5 of week 53 of 2009 is 1
    // January 2010. RecodeDate to 29 December 1899 crosses to negative numbers, where 13:45 has to
    // be subtracted from the day instead of added. Julian days begin at noon and modified ones at
    // midnight, hence the 12:00 in one row and not in the other.
    ExpectDates({
        {"EncodeDateWeek", DU::EncodeDateWeek(2009, 53, 5), At(2010, 1, 1)},
        {"EncodeDateWeek of year 1", DU::EncodeDateWeek(1, 1, 1), -693593},
        {"EncodeDateDay", DU::EncodeDateDay(2012, 366), At(2012, 12, 31)},
        {"EncodeDateMonthWeek", DU::EncodeDateMonthWeek(2014, 6, 1, 1), At(2014, 6, 2)},
        {"EncodeDateMonthWeek into June", DU::EncodeDateMonthWeek(2014, 5, 5, 7), At(2014, 6, 1)},
        {"EncodeDayOfWeekInMonth", DU::EncodeDayOfWeekInMonth(2014, 4, 3, 2), At(2014, 4, 15)},
        {"RecodeYear", DU::RecodeYear(v, 2000), At(2000, 4, 15, 13, 45)},
        {"RecodeMonth", DU::RecodeMonth(v, 12), At(2014, 12, 15, 13, 45)},
        {"RecodeDay", DU::RecodeDay(v, 1), At(2014, 4, 1, 13, 45)},
        {"RecodeHour", DU::RecodeHour(v, 0), At(2014, 4, 15, 0, 45)},
        {"RecodeMinute", DU::RecodeMinute(v, 59), At(2014, 4, 15, 13, 59)},
        {"RecodeSecond", DU::RecodeSecond(v, 30), At(2014, 4, 15, 13, 45, 30)},
        {"RecodeMilliSecond", DU::RecodeMilliSecond(v, 5), At(2014, 4, 15, 13, 45, 0, 5)},
        {"RecodeDate", DU::RecodeDate(v, 1899, 12, 29), At(1899, 12, 29, 13, 45)},
        {"RecodeTime", DU::RecodeTime(v, 0, 0, 0, 0), At(2014, 4, 15)},
        {"RecodeDateTime keeping all", DU::RecodeDateTime(v, K, K, K, K, K, K, K), v},
        {"JulianDateToDateTime", DU::JulianDateToDateTime(2451545.0), At(2000, 1, 1, 12)},
        {"ModifiedJulianDateToDateTime", DU::ModifiedJulianDateToDateTime(0), At(1858, 11, 17)},
        {"UnixToDateTime", DU::UnixToDateTime(1397569510), At(2014, 4, 15, 13, 45, 10)},
    });
    // The results are -1, 0 and 1. Values 0.3 ms apart round to the same millisecond and are
    // equal. CompareTime leaves out the date, so 23:00 comes after 01:00 of the next day.
    // DateTimeToUnix drops the 123 ms of kTuesday, and half a second before 1970 gives 0, not -1.
    ExpectInts({
        {"CompareDateTime", DU::CompareDateTime(At(2014, 4, 15, 1), At(2014, 4, 15, 2)), -1},
        {"CompareDateTime within a millisecond", DU::CompareDateTime(v, v + 0.3 / 86400000), 0},
        // 29 December 06:00 is before 29 December 12:00, though -1.25 < -1.5 as numbers.
        {"CompareDateTime before the epoch", DU::CompareDateTime(-1.25, -1.5), -1},
        {"CompareDate", DU::CompareDate(At(2014, 4, 15, 23), At(2014, 4, 16, 1)), -1},
        {"CompareTime", DU::CompareTime(At(2014, 4, 15, 23), At(2014, 4, 16, 1)), 1},
        {"DateTimeToUnix", DU::DateTimeToUnix(kTuesday), 1397569510},
        {"DateTimeToUnix half a second before", DU::DateTimeToUnix(At(1969, 12, 31, 23, 59, 59, 500)), 0},
    });
    EXPECT_TRUE(DU::SameDateTime(v, v + 0.3 / 86400000));
    EXPECT_TRUE(DU::SameDate(At(2014, 4, 15, 1), At(2014, 4, 15, 23)));
    // 1800 lies below day 0, where the time is taken from the fraction's magnitude, so 01:00 still
    // equals 01:00.
    EXPECT_TRUE(DU::SameTime(At(2014, 4, 15, 1), At(1800, 1, 1, 1)));
    EXPECT_DOUBLE_EQ(DU::DateTimeToJulianDate(0), 2415018.5);
    // 29 December 06:00 is 18 hours before day 0, so 0.75 is taken off; adding -1.25 directly
    // would give 2415017.25.
    EXPECT_DOUBLE_EQ(DU::DateTimeToJulianDate(-1.25), 2415017.75);
    EXPECT_DOUBLE_EQ(DU::DateTimeToModifiedJulianDate(At(1858, 11, 17, 12)), 0.5);
}

TEST(DateUtils, TodayFollowsTheClock)
{
    // Replaces the clock for the whole process until it is reset below. The checks in between are
    // EXPECT, which do not leave the test early, so the reset is reached even when one fails.
    DU::SetNowSource(&NineOClock);
    EXPECT_EQ(DU::Now(), 41744.375);
    EXPECT_EQ(DU::Today(), 41744);
    EXPECT_EQ(DU::Yesterday(), 41743);
    EXPECT_EQ(DU::Tomorrow(), 41745);
    // Only the day counts: the last millisecond of 15 April is still today, though the clock
    // stands at 09:00.
    EXPECT_TRUE(DU::IsToday(At(2014, 4, 15, 23, 59, 59, 999)));
    EXPECT_FALSE(DU::IsToday(At(2014, 4, 16)));
    DU::SetNowSource(nullptr);
    // Day 44000 falls in June 2020, so this holds on a machine whose clock is set later than that,
    // and fails if the 2014 clock is still in place.
    EXPECT_GT(DU::Today(), 44000);  // the real clock again
}

TEST(DateUtils, PropertiesHoldForRandomDates)
{
    // A fixed seed makes each run draw the same dates, so a failure can be repeated.
    std::mt19937_64 random(138);
    std::uniform_int_distribution<int> year(1, 9999), month(1, 12), hour(0, 23), minute(0, 59), ms(0, 999);
    // Up to about 547 years either way, so many steps cross day 0 and some leave the valid range.
    std::uniform_int_distribution<int> step(-200000, 200000);
    for (int i = 0; i < 20000; ++i) {
        const int y = year(random), m = month(random);
        // Drawn after the year and month, because the last valid day depends on both.
        const int d = std::uniform_int_distribution<int>(1, DU::DaysInAMonth(y, m))(random);
        // Values in braces are evaluated from left to right, so the order of the draws is fixed.
        // The minute range 0 to 59 serves for the seconds as well.
        const DU::TDateTimeParts parts{y, m, d, hour(random), minute(random), minute(random), ms(random)};
        const TDateTime v =
            DU::EncodeDateTime(parts.Year, parts.Month, parts.Day, parts.Hour, parts.Minute, parts.Second, parts.MilliSecond);
        // ASSERT ends the test at the first failure, which keeps one fault from being reported
        // thousands of times.
        ASSERT_EQ(DU::DecodeDateTime(v), parts) << v;

        const int n = step(random);
        // Widened before multiplying: 200,000 days are 1.728e13 ms, far beyond 32 bits.
        const qint64 target = DU::ToLinearMs(v) + qint64(n) * DU::kMsPerDay;
        // IncDay raises outside the range, so such steps are left out. The upper limit is the
        // midnight after the last day and is itself excluded.
        if (target >= DU::kMinDay * DU::kMsPerDay && target < (DU::kMaxDay + 1) * DU::kMsPerDay) {
            const TDateTime moved = DU::IncDay(v, n);
            // The distance has no sign, so a step back of n days also gives n.
            ASSERT_EQ(DU::DaysBetween(v, moved), std::abs(n)) << v << " " << n;
            // Moving by whole days keeps the time even when the sign of the number changes on the
            // way.
            ASSERT_EQ(DU::DecodeDateTime(moved).Hour, parts.Hour);
        }

        // Needs no check of the range: 1 January 0001 is a Monday, so no week starts before the
        // first valid day.
        const TDateTime start = DU::StartOfTheWeek(v);
        ASSERT_EQ(DU::DayOfTheWeek(start), 1) << v;
        ASSERT_EQ(DU::MilliSecondOfTheDay(start), 0);
        ASSERT_LE(DU::ToLinearMs(start), DU::ToLinearMs(v));
        // The last week of 9999 runs into the year 10000 and EndOfTheWeek would raise, so it is
        // skipped. A week ending exactly at the limit would still be checked, hence <=.
        if (DU::ToLinearMs(start) + 7 * DU::kMsPerDay <= (DU::kMaxDay + 1) * DU::kMsPerDay) {
            const TDateTime end = DU::EndOfTheWeek(v);
            // One millisecond short of seven days, because the end is the last moment inside the
            // week.
            ASSERT_EQ(DU::ToLinearMs(end) - DU::ToLinearMs(start), 7 * DU::kMsPerDay - 1) << v;
        }
        int weekYear = 0;
        const int week = DU::WeekOfTheYear(v, weekYear);
        // Year, week and day of week together have to lead back to the same date. It must be
        // weekYear and not the calendar year, which is wrong for some days around New Year. Both
        // sides are whole day numbers, so they compare exactly.
        ASSERT_EQ(DU::EncodeDateWeek(weekYear, week, DU::DayOfTheWeek(v)), DU::DateOf(v)) << v;
    }
}
