// Unit DateUtils as scripts use it: every entry in its place with its words, results as
// script values, by-reference outputs, conversion errors a script catches, and the same
// parts as SysUtils gives for one value.

#include "platform/DateUtils.h"
#include "scripting/ScriptAdapter.h"
#include "scripting/adapters/ProgramUnits.h"
#include "scripting/pascal/PascalErrors.h"
#include "scripting/pascal/PascalInterpreter.h"

#include <QFile>
#include <QHash>
#include <gtest/gtest.h>

namespace {

// Runs "begin <body> end." ("<body>." when it starts with declarations) over the program's
// units; gives what WriteLn wrote, or "!<class>: <message>" of the error that ended the run.
QString RunScript(const QString& body)
{
    // Interpreter, handler and output are local to the call, so no variable or text carries over
    // from one script to the next; the adapter comes from InitProgramScriptAdapter and outlives
    // the run.
    PascalInterpreter interp;
    interp.SetAdapter(&InitProgramScriptAdapter());
    QString output;
    // WriteLn is served here so that its text lands in output. The values are joined with nothing
    // between them, which is why True and False come out as "TrueFalse" and why scripts pass ' '
    // themselves. Other names return with done untouched.
    interp.OnGetValue = [&output](const QString& name, PascalArgs& args, PascalValue&, bool& done) {
        if (name.compare(u"WriteLn", Qt::CaseInsensitive) != 0)
            return;
        for (const PascalValue& v : args.Values)
            output += v.ToString();
        output += u'\n';
        done = true;
    };
    // A body that declares variables brings its own begin and end and gets just the closing dot.
    // The test is for "var " exactly, in lower case with one space; a body starting otherwise
    // would be wrapped in a second begin and end.
    interp.SetSource(body.startsWith(u"var ") ? body + u'.' : QStringLiteral("begin\n") + body + QStringLiteral("\nend."));
    try {
        interp.Run();
    } catch (const PascalRunError& e) {
        // Text written before the error is kept in front of the "!", so a test can see how far the
        // script got. Exceptions of other types pass through to the test.
        return output + QStringLiteral("!%1: %2").arg(e.ClassName(), e.Message());
    }
    return output;
}

}  // namespace

// Compares the adapter's whole description of the unit with the list in the data file, so a
// missing, extra, renamed or moved entry fails.
TEST(DateUtilsUnit, EntriesComeInOrderWithTheirWordsAndResults)
{
    // The list as written for the unit: name | arguments | kind of result.
    const QHash<QString, QString> resultWords = {
        {"date", "date"},   {"boolean", "boolean"},      {"16-bit", "word"}, {"32-bit unsigned", "longword"},
        {"64-bit", "int64"}, {"32-bit signed", "integer"}, {"double", "double"}, {"-1, 0 or 1", "integer"},
        {"none", "any"},
    };
    QFile file(QStringLiteral(TALDRIX_DATEUTILS_TEST_DATA "/dateutils-entries.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QStringList expected;
    // The file is read without text translation: a carriage return would stay on the third field
    // and fail the lookup below.
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
        if (line.startsWith(u'#'))
            continue;
        const QStringList f = line.split(QStringLiteral(" | "));
        ASSERT_EQ(f.size(), 3) << line.toStdString();
        // The hash is const, so looking up an unknown word would quietly give an empty string;
        // stopping here names the faulty row instead.
        ASSERT_TRUE(resultWords.contains(f[2])) << line.toStdString();
        // The description puts the number of arguments before their words, counted as commas plus
        // one: "A, B, C" becomes "3 A, B, C", while "none" stays bare.
        const QString args = f[1] == u"none" ? f[1] : QStringLiteral("%1 %2").arg(f[1].count(u',') + 1).arg(f[1]);
        expected << QStringLiteral("  DateUtils | %1 | function | %2 | %3").arg(f[0], args, resultWords[f[2]]);
    }

    QStringList live;
    bool inUnit = false;
    for (const QString& line : InitProgramScriptAdapter().Describe()) {
        // Each unit header switches collecting on or off, and the header itself is not collected,
        // so live holds the lines between this unit's header and the next.
        if (line.startsWith(u"unit "))
            inUnit = line == u"unit DateUtils";
        else if (inUnit)
            live << line;
    }
    EXPECT_EQ(live.join(u'\n').toStdString(), expected.join(u'\n').toStdString());
}

// Day 0 is 1899-12-30 and 41744 is 2014-04-15, the 105th day of its year. MilliSecondOfTheYear
// thus counts 104 whole days, 8985600000, plus 49510123 for 13:45:10.123, giving 9035110123. Below
// zero the fraction still runs forward from midnight: -1.25 is 06:00 and -1.5 is 12:00 of the same
// day, so CompareDateTime gives -1 although -1.25 is the larger number.
TEST(DateUtilsUnit, RoutinesGiveTheirResultsAsScriptValues)
{
    const struct {
        const char* expr;
        const char* output;
    } cases[] = {
        {"DateTimeToUnix(EncodeDateTime(1970, 1, 1, 0, 0, 0, 0))", "0"},
        {"DateTimeToUnix(EncodeDateTime(1969, 12, 31, 23, 59, 59, 0))", "-1"},
        {"UnixToDateTime(86400)", "1970-01-02"},
        {"IsPM(EncodeDateTime(2014, 4, 15, 12, 0, 0, 0)), IsPM(EncodeDateTime(2014, 4, 15, 11, 59, 59, 0))", "TrueFalse"},
        {"StartOfADay(2014, 4, 15) = StartOfADay(2014, 105)", "True"},
        {"EndOfADay(2014, 105)", "2014-04-15 23:59:59"},
        {"MilliSecondOf(EndOfTheWeek(41744)), ' ', DayOfTheWeek(EndOfTheWeek(41744))", "999 7"},
        {"YearOf('41744'), '-', MonthOf(41744), '-', DayOf(41744.9)", "2014-4-15"},
        {"MilliSecondOfTheYear(EncodeDateTime(2014, 4, 15, 13, 45, 10, 123))", "9035110123"},
        {"HoursBetween(-1.25, 0), ' ', DaysBetween(IncDay(41744, -3), 41744)", "18 3"},
        {"IncMilliSecond(41744, -1)", "2014-04-14 23:59:59"},
        {"IncHour(41744, '36')", "2014-04-16 12:00:00"},
        {"CompareDateTime(-1.25, -1.5), ' ', CompareTime(41744.75, 1.25), ' ', SameDate(41744.1, 41744.9)", "-1 1 True"},
        {"FloatToStr(DateTimeToJulianDate(0)), ' ', ModifiedJulianDateToDateTime(0)", "2415018.5 1858-11-17"},
        {"EncodeDateWeek(2009, 53, 5), ' ', EncodeDayOfWeekInMonth(2014, 4, 3, 2)", "2010-01-01 2014-04-15"},
        {"RecodeYear(EncodeDateTime(2014, 4, 15, 13, 45, 0, 0), 2000)", "2000-04-15 13:45:00"},
        {"WeeksInAYear(2015), ' ', DaysInAMonth(2000, 2), ' ', IsValidDateMonthWeek(2014, 4, 5, 1)", "53 29 False"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RunScript(QStringLiteral("WriteLn(%1)").arg(QString::fromUtf8(c.expr))), QString::fromUtf8(c.output) + u'\n')
            << c.expr;
}

TEST(DateUtilsUnit, ByReferenceOutputsReachVariablesAndLiteralsLoseThem)
{
    // 1 January 2010 is a Friday, in week 53 of 2009. 1 June 2014 is a Sunday whose week has its
    // Thursday on 29 May, the fifth in that month, hence week 5 of May. Y goes from 2009 to 2014,
    // which shows that the second call writes it anew.
    EXPECT_EQ(RunScript("var Y, M, W: Integer; begin W := WeekOfTheYear(EncodeDateTime(2010, 1, 1, 0, 0, 0, 0), Y); "
                        "WriteLn(W, ' ', Y); W := WeekOfTheMonth(EncodeDateTime(2014, 6, 1, 0, 0, 0, 0), Y, M); "
                        "WriteLn(W, ' ', Y, ' ', M) end"),
              "53 2009\n5 2014 5\n");
    // Literals in the output places are accepted and what the routine writes there is dropped; the
    // result is still right.
    EXPECT_EQ(RunScript("WriteLn(WeekOfTheYear(EncodeDateTime(2010, 1, 1, 0, 0, 0, 0), 7), ' ', "
                        "WeekOfTheMonth(41744, 1, 2))"),
              "53 3\n");
}

TEST(DateUtilsUnit, BadPartsAndValuesRaiseErrorsScriptsCatch)
{
    // Several rows sit just past a limit: day 366 of a year with 365, or one second before
    // 0001-01-01. 65537 cut to 16 bits would be year 1, a valid year, so the mistake would go
    // unnoticed. A string argument is read as a number, not as a date, so '2014-04-15' fails where
    // '41744' passes above.
    const struct {
        const char* call;
        const char* output;
    } cases[] = {
        {"EncodeDateTime(2014, 13, 1, 0, 0, 0, 0)",
         "EConvertError Niepoprawna data i godzina: rok 2014, miesiąc 13, dzień 1, godzina 0, minuta 0, sekunda 0, "
         "milisekunda 0"},
        {"InvalidDateTimeError(2014, 4, 15, 65535, 0, 0, 0, 0)",
         "EConvertError Niepoprawna data i godzina: rok 2014, miesiąc 4, dzień 15, godzina ?, minuta 0, sekunda 0, "
         "milisekunda 0"},
        {"InvalidDateWeekError(2014, 54, 1)", "EConvertError Niepoprawna data tygodnia: rok 2014, tydzień 54, dzień tygodnia 1"},
        {"InvalidDateDayError(2014, 366)", "EConvertError Niepoprawny dzień roku: rok 2014, dzień 366"},
        {"InvalidDateMonthWeekError(2014, 4, 5, 1)",
         "EConvertError Niepoprawna data tygodnia miesiąca: rok 2014, miesiąc 4, tydzień 5, dzień tygodnia 1"},
        {"InvalidDayOfWeekInMonthError(2014, 4, 5, 2)",
         "EConvertError Niepoprawny dzień tygodnia w miesiącu: rok 2014, miesiąc 4, wystąpienie 5, dzień tygodnia 2"},
        {"EncodeDateDay(2014, 0)", "EConvertError Niepoprawny dzień roku: rok 2014, dzień 0"},
        {"YearOf('2014-04-15')", "EConvertError '2014-04-15' is not a valid floating point value"},
        {"IncMilliSecond(41744, 4611686018427387904)", "EConvertError Wynik poza zakresem dat (lata 1–9999)"},
        {"UnixToDateTime(-62135596801)", "EConvertError Wynik poza zakresem dat (lata 1–9999)"},
        {"YearOf(1E10)", "EConvertError Niepoprawna wartość daty i godziny: 10000000000 (dozwolone lata 1–9999)"},
        // A part beyond 16 bits is refused, never cut to another year.
        {"StartOfAYear(65537)", "ERangeError Value 65537 out of range for smallint (0 to 65535)"},
    };
    // The script catches the error itself, so the expected text has no "!"; an error that escaped
    // the except block would show one and fail the comparison.
    for (const auto& c : cases)
        EXPECT_EQ(RunScript(QStringLiteral("try WriteLn(%1) except on E: Exception do WriteLn(E.ClassName, ' ', E.Message) end")
                                .arg(QString::fromUtf8(c.call))),
                  QString::fromUtf8(c.output) + u'\n')
            << c.call;
    // The earliest second accepted, one above the refused -62135596801, fixes the lower limit from
    // both sides.
    EXPECT_EQ(RunScript("WriteLn(UnixToDateTime(-62135596800))"), "0001-01-01\n");
}

TEST(DateUtilsUnit, SysUtilsAndDateUtilsGiveOneValueTheSameParts)
{
    // The negative values have a time part, where day and fraction count in opposite directions.
    // 1.9999999999 is about 8.64 microseconds short of midnight, so routines that round
    // differently would disagree even on the day.
    for (const char* value : {"-1.25", "-0.25", "1.9999999999"}) {
        const DateUtils::TDateTimeParts p = DateUtils::DecodeDateTime(QString::fromLatin1(value).toDouble());
        // Each arg call replaces every occurrence of its marker, so four values fill both of the
        // first two lines. For -1.25 these read "1899-12-29 6" and the last "1899-12-29 06:00".
        // Minutes are fixed at 00, so a value added to the loop must decode to a whole hour.
        const QString expected = QStringLiteral("%1-%2-%3 %4\n%1-%2-%3 %4\n%5\n")
                                     .arg(p.Year)
                                     .arg(p.Month)
                                     .arg(p.Day)
                                     .arg(p.Hour)
                                     .arg(QStringLiteral("%1-%2-%3 %4:00")
                                              .arg(p.Year, 4, 10, QLatin1Char('0'))
                                              .arg(p.Month, 2, 10, QLatin1Char('0'))
                                              .arg(p.Day, 2, 10, QLatin1Char('0'))
                                              .arg(p.Hour, 2, 10, QLatin1Char('0')));
        EXPECT_EQ(RunScript(QStringLiteral("var Y, M, D: Integer; V: Double; begin V := %1; DecodeDate(V, Y, M, D); "
                                           "WriteLn(Y, '-', M, '-', D, ' ', HourOf(V)); "
                                           "WriteLn(YearOf(V), '-', MonthOf(V), '-', DayOf(V), ' ', HourOf(V)); "
                                           "WriteLn(FormatDateTime('yyyy-mm-dd hh:nn', V)) end")
                                .arg(QString::fromLatin1(value))),
                  expected)
            << value;
    }
    // The loop takes its expected parts from DecodeDateTime and so proves agreement alone; this
    // pins one value to known parts: one day before 1899-12-30, then a quarter of a day forward.
    const DateUtils::TDateTimeParts p = DateUtils::DecodeDateTime(-1.25);
    EXPECT_EQ(p, (DateUtils::TDateTimeParts{1899, 12, 29, 6, 0, 0, 0}));
}
