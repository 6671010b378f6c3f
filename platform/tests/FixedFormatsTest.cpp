/*
 * Checks the conversions between text and numbers, dates and times, which must use a decimal point
 * and year-first dates whatever the process locale is. Tables of inputs pin down the number forms,
 * the parser's limits and the date patterns, and the TDateTime tests convert in both directions.
 * One test puts the C library and Qt under Polish rules and then calls FixProcessFormats to undo
 * their effect. Those settings belong to the whole process, so tests that run later in it see them
 * too.
 */
#include "platform/Exception.h"
#include "platform/FixedFormats.h"

#include <QLocale>
#include <clocale>
#include <cmath>
#include <limits>
#include <gtest/gtest.h>

// The rows fix 15 significant digits, so 1/3 ends after fifteen threes and 0.1 shows no binary
// tail. Plain notation holds up to 1e14 and down to 0.00001; 1e15 and 0.000001 switch to an
// exponent written without a plus sign or padding zeros.
TEST(FixedFormats, FloatToStrUsesGeneralForm)
{
    struct Case {
        double value;
        const char* text;
    } cases[] = {
        {0, "0"},          {1.5, "1.5"},       {-1.5, "-1.5"},  {100, "100"},
        {0.1, "0.1"},      {1.0 / 3, "0.333333333333333"},      {1e14, "100000000000000"},
        {1e15, "1E15"},    {1.5e15, "1.5E15"}, {0.00001, "0.00001"}, {0.000001, "1E-6"},
        {1.25e-7, "1.25E-7"}, {123456.789, "123456.789"}, {-2.5e-300, "-2.5E-300"},
        {NAN, "NAN"},      {INFINITY, "INF"},  {-INFINITY, "-INF"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FloatToStr(c.value), QString::fromLatin1(c.text)) << c.text;
}

TEST(FixedFormats, StrToFloatAcceptsOnlyThePointForm)
{
    double v = 0;
    struct Case {
        const char* text;
        bool ok;
        double value;
    } cases[] = {
        {"1.5", true, 1.5},   {" 1.5 ", true, 1.5}, {"-0", true, 0},   {"+2", true, 2},
        {"1E3", true, 1000},  {"2.5e-3", true, 0.0025}, {"1,5", false, 0}, {"", false, 0},
        {"1 234.5", false, 0}, {"abc", false, 0}, {"1.5x", false, 0}, {"1e400", false, 0},
        {"--1", false, 0},    {"+-1", false, 0},  {"inf", false, 0},  {"-nan", false, 0},
        {"infinity", false, 0}, {".5", true, 0.5}, {"e5", false, 0},
    };
    for (const Case& c : cases) {
        // No accepted row has the value -99, so a call that returns true without storing a result
        // is caught. What a refused text leaves in v is not checked.
        v = -99;
        EXPECT_EQ(TryStrToFloat(QString::fromLatin1(c.text), v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_DOUBLE_EQ(v, c.value) << c.text;
        }
    }
    EXPECT_THROW(StrToFloat(QStringLiteral("1,5")), EConvertError);
}

TEST(FixedFormats, PolishProcessLocaleChangesNothing)
{
    // The test runner starts us under pl_PL; make sure the C library really uses it.
    ASSERT_NE(std::setlocale(LC_ALL, "pl_PL.UTF-8"), nullptr) << "pl_PL.UTF-8 locale missing";
    // snprintf follows the C locale and QLocale() follows Qt's default, so both are made Polish
    // before the fix is tested.
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", 1.5);
    ASSERT_STREQ(buf, "1,5");  // the trap the fixed formats protect against

    FixProcessFormats();
    std::snprintf(buf, sizeof buf, "%.1f", 1.5);
    EXPECT_STREQ(buf, "1.5");
    EXPECT_EQ(QLocale().toString(1.5), QStringLiteral("1.5"));
    EXPECT_EQ(FloatToStr(1.5), QStringLiteral("1.5"));
    EXPECT_DOUBLE_EQ(StrToFloat(QStringLiteral("1.5")), 1.5);
    EXPECT_EQ(DateTimeToStr(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7))), QStringLiteral("2026-03-04 05:06:07"));
}

TEST(FixedFormats, DatesAndTimesRoundTrip)
{
    // Read as UTC, this is one second past the last moment a signed 32-bit count of seconds since
    // 1970 can hold.
    const QDateTime dt(QDate(2038, 1, 19), QTime(3, 14, 8));
    EXPECT_EQ(DateToStr(dt.date()), QStringLiteral("2038-01-19"));
    EXPECT_EQ(TimeToStr(dt.time()), QStringLiteral("03:14:08"));
    // A time of exactly midnight is left out, so the result is the date alone.
    EXPECT_EQ(DateTimeToStr(QDateTime(QDate(2020, 2, 29), QTime(0, 0))), QStringLiteral("2020-02-29"));

    QDateTime back;
    ASSERT_TRUE(TryStrToDateTime(DateTimeToStr(dt), back));
    EXPECT_EQ(back, dt);
    QDate d;
    // 2021 is no leap year, so the day is refused rather than moved to 1 March.
    EXPECT_FALSE(TryStrToDate(QStringLiteral("2021-02-29"), d));
    EXPECT_FALSE(TryStrToDate(QStringLiteral("2021/02/01"), d));
    QTime t;
    // The hour may have one digit and the seconds may be missing, in which case they are zero.
    EXPECT_TRUE(TryStrToTime(QStringLiteral("7:05"), t));
    EXPECT_EQ(t, QTime(7, 5));
    EXPECT_FALSE(TryStrToTime(QStringLiteral("25:00:00"), t));
}

// The letter m depends on its place: in "hh:mm" it follows the hour and gives the minutes, 07,
// while in "yy/m/d" it gives the month, 12. The letter n stands for minutes in both patterns that
// use it. Quoted text is copied without its quotes, and month and day names come out in Polish.
TEST(FixedFormats, FormatDateTimePatterns)
{
    const QDateTime dt(QDate(2026, 12, 3), QTime(9, 7, 5, 42));
    struct Case {
        const char* pattern;
        const char16_t* text;
    } cases[] = {
        {"yyyy-mm-dd hh:nn:ss", u"2026-12-03 09:07:05"},
        {"yy/m/d", u"26-12-3"},
        {"hh:mm", u"09:07"},
        {"h:n:s.zzz", u"9:7:5.042"},
        {"dd mmmm yyyy", u"03 grudzień 2026"},
        {"\"dnia\" d", u"dnia 3"},
        {"ddd", u"czw"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatDateTime(QString::fromLatin1(c.pattern), dt), QString::fromUtf16(c.text)) << c.pattern;
}

TEST(FixedFormats, TDateTimeCountsDaysFrom1899)
{
    EXPECT_DOUBLE_EQ(ToTDateTime(QDateTime(QDate(1899, 12, 30), QTime(0, 0))), 0.0);
    // 1 January 1900 is two days after day zero, 30 December 1899, and noon adds one half.
    EXPECT_DOUBLE_EQ(ToTDateTime(QDateTime(QDate(1900, 1, 1), QTime(12, 0))), 2.5);
    const QDateTime dt(QDate(2026, 12, 13), QTime(13, 27, 30));
    EXPECT_EQ(FromTDateTime(ToTDateTime(dt)), dt);
    const QDateTime before(QDate(1899, 12, 29), QTime(6, 0));
    // The fraction counts forward from midnight even on negative days: 29 December is day -1 and
    // 06:00 is a quarter of a day, which gives -1.25, not -0.75. By the same rule -0.25 means day
    // 0 at 06:00, the same moment as 0.25.
    EXPECT_DOUBLE_EQ(ToTDateTime(before), -1.25);
    EXPECT_EQ(FromTDateTime(-1.25), before);
    EXPECT_EQ(FromTDateTime(-0.25), QDateTime(QDate(1899, 12, 30), QTime(6, 0)));
    // Half a millisecond before midnight is the next day.
    EXPECT_EQ(FromTDateTime(1 + (86400000 - 0.4) / 86400000), QDateTime(QDate(1900, 1, 1), QTime(0, 0)));
}

TEST(FixedFormats, FromTDateTimeRefusesValuesThatAreNoDate)
{
    // The last two values lie one day outside the years 1 to 9999: -693594 is the day before 1
    // January 0001 and 2958466 the day after 31 December 9999. NaN, infinity and 1e300 fit no
    // integer day count, so they have to be refused before any such conversion.
    for (double v : {std::nan(""), std::numeric_limits<double>::infinity(), 1e300, -1e300, -693594.0, 2958466.0})
        EXPECT_THROW(FromTDateTime(v), EConvertError) << v;
}
