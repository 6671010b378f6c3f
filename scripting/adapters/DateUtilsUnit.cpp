// Unit DateUtils: the date routines of platform/DateUtils for scripts, one function entry
// each, in their fixed order. A date-time argument is any value that converts to a number
// (a date value gives its day count; a text must hold a number, never a written date);
// parts are smallint and counts integer or, for hours and finer, a 64-bit number. Parts that
// form no date raise EConvertError, which a script catches by class.

#include "platform/DateUtils.h"
#include "scripting/ScriptAdapter.h"
#include "scripting/adapters/ProgramUnits.h"

namespace {

namespace T = ScriptType;
namespace DU = DateUtils;

// Shared by all entries below, so the unit name they are filed under cannot drift from the one
// AddUnit gets.
const QString kUnit = QStringLiteral("DateUtils");

// Arguments after the entry's type words converted them.
struct TDateArgs {
    // A reference, not a copy: the wrapper reads the call's own slots and must not outlive it.
    TScriptArgs& Args;
    // Fractions of a day carry the time, so 2.25 is day 2 plus six hours. The index must stay
    // below the entry's argument count.
    double D(int i) const { return Args.Values[static_cast<size_t>(i)].ToDouble(); }  // any: a day count
    // For slots declared Smallint or Integer only: both fit an int, so the cast loses nothing. A
    // 64-bit count would be cut here.
    int N(int i) const { return static_cast<int>(Args.Int(i)); }                      // smallint or integer
    // Counts of hours and finer are declared Any and converted here, because a signed 32-bit count
    // of milliseconds runs out in less than 25 days.
    qint64 L(int i) const { return Args.Values[static_cast<size_t>(i)].ToInt64(); }   // any: a 64-bit count
};

PascalValue Dat(double v) { return PascalValue::DateTime(v); }
PascalValue Bo(bool v) { return PascalValue::Boolean(v); }
// The Int16 tag matches the Smallint variables that the two routines below write to.
PascalValue W16(qint64 v) { return PascalValue::Integer(v, PascalIntType::Int16); }
// Unsigned 32 bits reach 4,294,967,295, enough for the 2,678,400,000 milliseconds of a 31-day
// month, which a signed 32-bit number cannot hold.
PascalValue U32(qint64 v) { return PascalValue::Integer(v, PascalIntType::UInt32); }
// For counts past 32 bits, such as the 31,622,400,000 milliseconds of a leap year.
PascalValue I64(qint64 v) { return PascalValue::Integer(v, PascalIntType::Int64); }
// No type is passed, so the default integer type of PascalValue applies.
PascalValue I32(qint64 v) { return PascalValue::Integer(v); }
PascalValue Db(double v) { return PascalValue::Double(v); }

// The week's year goes back to the variable given second.
void WeekOfTheYearWithYear(PascalValue& r, TScriptArgs& args)
{
    int year = 0;
    // This call fills year through its reference parameter, so it has to run before the write-back
    // below. The week's year can differ from the date's: by ISO 8601, 1 January 2021 lies in week
    // 53 of 2020.
    r = W16(DU::WeekOfTheYear(TDateArgs{args}.D(0), year));
    // Slot 1 is the T::Var parameter of the entry registered below; slot 0, the date, is left as
    // it came.
    args.Values[1] = W16(year);
}

// The week's year and month go back to the variables given second and third.
void WeekOfTheMonthWithYearMonth(PascalValue& r, TScriptArgs& args)
{
    int year = 0, month = 0;
    // Both out values are set by this one call. A week can straddle two months, so the month it is
    // counted in need not be the date's own.
    r = W16(DU::WeekOfTheMonth(TDateArgs{args}.D(0), year, month));
    args.Values[1] = W16(year);
    // Slots follow the entry's parameter order, year before month; both are Smallint, so the types
    // would not reveal a swap.
    args.Values[2] = W16(month);
}

// Registers one function under its own spelling. The trailing words are the parameter types, and
// the argument count is taken from their number, so the two agree by construction; the indexes
// used in expr are not checked against it and must be kept in step by hand. The lambda captures
// nothing, so expr cannot use locals of the registering function. x is marked maybe_unused for
// entries without arguments, such as Today. Both macros need an adapter named a in scope.
#define FN(name, result, expr, ...)                   \
    a.AddFunction(                                    \
        kUnit, QStringLiteral(#name),                 \
        [](PascalValue& r, TScriptArgs& args) {       \
            [[maybe_unused]] const TDateArgs x{args}; \
            r = (expr);                               \
        },                                            \
        static_cast<int>(std::initializer_list<int>{__VA_ARGS__}.size()), {__VA_ARGS__}, result)
// For routines called for their effect alone: the result value is left untouched and declared Any.
// Here x carries no maybe_unused mark, so the call is expected to read at least one argument.
#define PROC(name, call, ...)                 \
    a.AddFunction(                            \
        kUnit, QStringLiteral(#name),         \
        [](PascalValue&, TScriptArgs& args) { \
            const TDateArgs x{args};          \
            call;                             \
        },                                    \
        static_cast<int>(std::initializer_list<int>{__VA_ARGS__}.size()), {__VA_ARGS__}, T::Any)

}  // namespace

// The signature matches TScriptUnitRegistrar, so this can be handed to RegisterScriptUnits, which
// runs its registrars before freezing the adapter.
void RegisterDateUtilsUnit(TScriptAdapter& a)
{
    // Added before the entries, which refer to the unit by this name.
    a.AddUnit(kUnit);
    // An Any slot lets a script pass a date value or a plain number alike; D turns either into a
    // day count.
    FN(DateOf, T::Date, Dat(DU::DateOf(x.D(0))), T::Any);
    FN(TimeOf, T::Date, Dat(DU::TimeOf(x.D(0))), T::Any);
    FN(IsInLeapYear, T::Boolean, Bo(DU::IsInLeapYear(x.D(0))), T::Any);
    FN(IsPM, T::Boolean, Bo(DU::IsPM(x.D(0))), T::Any);
    // Takes raw parts instead of a date, since an impossible combination such as 2023, 2, 30 has
    // no date value to pass.
    FN(IsValidDate, T::Boolean, Bo(DU::IsValidDate(x.N(0), x.N(1), x.N(2))), T::Smallint, T::Smallint, T::Smallint);
    FN(IsValidTime, T::Boolean, Bo(DU::IsValidTime(x.N(0), x.N(1), x.N(2), x.N(3))), T::Smallint, T::Smallint,
       T::Smallint, T::Smallint);
    // Seven type words face seven indexes, 0 to 6; a higher index would ask for an argument the
    // entry does not declare.
    FN(IsValidDateTime, T::Boolean, Bo(DU::IsValidDateTime(x.N(0), x.N(1), x.N(2), x.N(3), x.N(4), x.N(5), x.N(6))),
       T::Smallint, T::Smallint, T::Smallint, T::Smallint, T::Smallint, T::Smallint, T::Smallint);
    FN(IsValidDateDay, T::Boolean, Bo(DU::IsValidDateDay(x.N(0), x.N(1))), T::Smallint, T::Smallint);
    FN(IsValidDateWeek, T::Boolean, Bo(DU::IsValidDateWeek(x.N(0), x.N(1), x.N(2))), T::Smallint, T::Smallint,
       T::Smallint);
    FN(IsValidDateMonthWeek, T::Boolean, Bo(DU::IsValidDateMonthWeek(x.N(0), x.N(1), x.N(2), x.N(3))), T::Smallint,
       T::Smallint, T::Smallint, T::Smallint);
    // Takes a date, not a year number: 2024 passed here is day count 2024. The next entry takes
    // the year itself, read with N from a Smallint slot.
    FN(WeeksInYear, T::Word, W16(DU::WeeksInYear(x.D(0))), T::Any);
    FN(WeeksInAYear, T::Word, W16(DU::WeeksInAYear(x.N(0))), T::Smallint);
    FN(DaysInYear, T::Word, W16(DU::DaysInYear(x.D(0))), T::Any);
    FN(DaysInAYear, T::Word, W16(DU::DaysInAYear(x.N(0))), T::Smallint);
    FN(DaysInMonth, T::Word, W16(DU::DaysInMonth(x.D(0))), T::Any);
    FN(DaysInAMonth, T::Word, W16(DU::DaysInAMonth(x.N(0), x.N(1))), T::Smallint, T::Smallint);
    // No type words follow, so the counted list is empty and the entry is registered with zero
    // parameters.
    FN(Today, T::Date, Dat(DU::Today()));
    FN(Yesterday, T::Date, Dat(DU::Yesterday()));
    FN(Tomorrow, T::Date, Dat(DU::Tomorrow()));
    FN(IsToday, T::Boolean, Bo(DU::IsToday(x.D(0))), T::Any);
    FN(IsSameDay, T::Boolean, Bo(DU::IsSameDay(x.D(0), x.D(1))), T::Any, T::Any);
    FN(YearOf, T::Word, W16(DU::YearOf(x.D(0))), T::Any);
    FN(MonthOf, T::Word, W16(DU::MonthOf(x.D(0))), T::Any);
    FN(WeekOf, T::Word, W16(DU::WeekOf(x.D(0))), T::Any);
    FN(DayOf, T::Word, W16(DU::DayOf(x.D(0))), T::Any);
    FN(HourOf, T::Word, W16(DU::HourOf(x.D(0))), T::Any);
    FN(MinuteOf, T::Word, W16(DU::MinuteOf(x.D(0))), T::Any);
    FN(SecondOf, T::Word, W16(DU::SecondOf(x.D(0))), T::Any);
    FN(MilliSecondOf, T::Word, W16(DU::MilliSecondOf(x.D(0))), T::Any);
    FN(StartOfTheYear, T::Date, Dat(DU::StartOfTheYear(x.D(0))), T::Any);
    FN(EndOfTheYear, T::Date, Dat(DU::EndOfTheYear(x.D(0))), T::Any);
    // Among the StartOf and EndOf entries, those with A in the name take numbered parts in
    // Smallint slots; those with The take one date in an Any slot.
    FN(StartOfAYear, T::Date, Dat(DU::StartOfAYear(x.N(0))), T::Smallint);
    FN(EndOfAYear, T::Date, Dat(DU::EndOfAYear(x.N(0))), T::Smallint);
    FN(StartOfTheMonth, T::Date, Dat(DU::StartOfTheMonth(x.D(0))), T::Any);
    FN(EndOfTheMonth, T::Date, Dat(DU::EndOfTheMonth(x.D(0))), T::Any);
    FN(StartOfAMonth, T::Date, Dat(DU::StartOfAMonth(x.N(0), x.N(1))), T::Smallint, T::Smallint);
    FN(EndOfAMonth, T::Date, Dat(DU::EndOfAMonth(x.N(0), x.N(1))), T::Smallint, T::Smallint);
    FN(StartOfTheWeek, T::Date, Dat(DU::StartOfTheWeek(x.D(0))), T::Any);
    FN(EndOfTheWeek, T::Date, Dat(DU::EndOfTheWeek(x.D(0))), T::Any);
    FN(StartOfAWeek, T::Date, Dat(DU::StartOfAWeek(x.N(0), x.N(1), x.N(2))), T::Smallint, T::Smallint, T::Smallint);
    FN(EndOfAWeek, T::Date, Dat(DU::EndOfAWeek(x.N(0), x.N(1), x.N(2))), T::Smallint, T::Smallint, T::Smallint);
    FN(StartOfTheDay, T::Date, Dat(DU::StartOfTheDay(x.D(0))), T::Any);
    FN(EndOfTheDay, T::Date, Dat(DU::EndOfTheDay(x.D(0))), T::Any);
    FN(StartOfADay, T::Date, Dat(DU::StartOfADay(x.N(0), x.N(1), x.N(2))), T::Smallint, T::Smallint, T::Smallint);
    FN(EndOfADay, T::Date, Dat(DU::EndOfADay(x.N(0), x.N(1), x.N(2))), T::Smallint, T::Smallint, T::Smallint);
    // Same name as the three-part entry above, with one part fewer. The number of arguments in the
    // C++ call also selects the DU form, so type words and indexes have to change together.
    FN(StartOfADay, T::Date, Dat(DU::StartOfADay(x.N(0), x.N(1))), T::Smallint, T::Smallint);
    FN(EndOfADay, T::Date, Dat(DU::EndOfADay(x.N(0), x.N(1))), T::Smallint, T::Smallint);
    FN(MonthOfTheYear, T::Word, W16(DU::MonthOfTheYear(x.D(0))), T::Any);
    FN(WeekOfTheYear, T::Word, W16(DU::WeekOfTheYear(x.D(0))), T::Any);
    // Registered directly because FN is built to assign the result only, while this form also
    // writes to a variable. T::Var marks slot 1 as that variable.
    a.AddFunction(kUnit, QStringLiteral("WeekOfTheYear"), WeekOfTheYearWithYear, 2, {T::Any, T::Var(T::Smallint)},
                  T::Word);
    FN(DayOfTheYear, T::Word, W16(DU::DayOfTheYear(x.D(0))), T::Any);
    FN(HourOfTheYear, T::Word, W16(DU::HourOfTheYear(x.D(0))), T::Any);
    // A leap year has 527,040 minutes, beyond 16 bits, hence LongWord; its 8,784 hours still fit
    // the entry above.
    FN(MinuteOfTheYear, T::LongWord, U32(DU::MinuteOfTheYear(x.D(0))), T::Any);
    FN(SecondOfTheYear, T::LongWord, U32(DU::SecondOfTheYear(x.D(0))), T::Any);
    // Unsigned 32 bits of milliseconds last about 49.7 days, which a month stays under and a year
    // does not, hence Int64.
    FN(MilliSecondOfTheYear, T::Int64, I64(DU::MilliSecondOfTheYear(x.D(0))), T::Any);
    FN(WeekOfTheMonth, T::Word, W16(DU::WeekOfTheMonth(x.D(0))), T::Any);
    a.AddFunction(kUnit, QStringLiteral("WeekOfTheMonth"), WeekOfTheMonthWithYearMonth, 3,
                  {T::Any, T::Var(T::Smallint), T::Var(T::Smallint)}, T::Word);
    FN(DayOfTheMonth, T::Word, W16(DU::DayOfTheMonth(x.D(0))), T::Any);
    FN(HourOfTheMonth, T::Word, W16(DU::HourOfTheMonth(x.D(0))), T::Any);
    FN(MinuteOfTheMonth, T::Word, W16(DU::MinuteOfTheMonth(x.D(0))), T::Any);
    // 31 days make 2,678,400 seconds, too many for 16 bits.
    FN(SecondOfTheMonth, T::LongWord, U32(DU::SecondOfTheMonth(x.D(0))), T::Any);
    FN(MilliSecondOfTheMonth, T::LongWord, U32(DU::MilliSecondOfTheMonth(x.D(0))), T::Any);
    FN(DayOfTheWeek, T::Word, W16(DU::DayOfTheWeek(x.D(0))), T::Any);
    FN(HourOfTheWeek, T::Word, W16(DU::HourOfTheWeek(x.D(0))), T::Any);
    // A week has 10,080 minutes, so 16 bits are enough here; its 604,800 seconds in the next entry
    // need 32.
    FN(MinuteOfTheWeek, T::Word, W16(DU::MinuteOfTheWeek(x.D(0))), T::Any);
    FN(SecondOfTheWeek, T::LongWord, U32(DU::SecondOfTheWeek(x.D(0))), T::Any);
    FN(MilliSecondOfTheWeek, T::LongWord, U32(DU::MilliSecondOfTheWeek(x.D(0))), T::Any);
    FN(HourOfTheDay, T::Word, W16(DU::HourOfTheDay(x.D(0))), T::Any);
    FN(MinuteOfTheDay, T::Word, W16(DU::MinuteOfTheDay(x.D(0))), T::Any);
    // The 86,400 seconds of a day pass 65,535, the top of 16 bits, while its 1,440 minutes do not.
    FN(SecondOfTheDay, T::LongWord, U32(DU::SecondOfTheDay(x.D(0))), T::Any);
    FN(MilliSecondOfTheDay, T::LongWord, U32(DU::MilliSecondOfTheDay(x.D(0))), T::Any);
    FN(MinuteOfTheHour, T::Word, W16(DU::MinuteOfTheHour(x.D(0))), T::Any);
    FN(SecondOfTheHour, T::Word, W16(DU::SecondOfTheHour(x.D(0))), T::Any);
    // An hour has 3,600,000 milliseconds but only 3,600 seconds, so this entry is wider than the
    // one before it.
    FN(MilliSecondOfTheHour, T::LongWord, U32(DU::MilliSecondOfTheHour(x.D(0))), T::Any);
    FN(SecondOfTheMinute, T::Word, W16(DU::SecondOfTheMinute(x.D(0))), T::Any);
    // Counts up to 60,000 would overflow a signed 16-bit value, so this goes through U32.
    FN(MilliSecondOfTheMinute, T::LongWord, U32(DU::MilliSecondOfTheMinute(x.D(0))), T::Any);
    FN(MilliSecondOfTheSecond, T::Word, W16(DU::MilliSecondOfTheSecond(x.D(0))), T::Any);
    FN(WithinPastYears, T::Boolean, Bo(DU::WithinPastYears(x.D(0), x.D(1), x.N(2))), T::Any, T::Any, T::Integer);
    FN(WithinPastMonths, T::Boolean, Bo(DU::WithinPastMonths(x.D(0), x.D(1), x.N(2))), T::Any, T::Any, T::Integer);
    FN(WithinPastWeeks, T::Boolean, Bo(DU::WithinPastWeeks(x.D(0), x.D(1), x.N(2))), T::Any, T::Any, T::Integer);
    FN(WithinPastDays, T::Boolean, Bo(DU::WithinPastDays(x.D(0), x.D(1), x.N(2))), T::Any, T::Any, T::Integer);
    // From hours down, the count slot turns from Integer to Any and is read with L. Change both
    // together: N would cut a 64-bit count to an int.
    FN(WithinPastHours, T::Boolean, Bo(DU::WithinPastHours(x.D(0), x.D(1), x.L(2))), T::Any, T::Any, T::Any);
    FN(WithinPastMinutes, T::Boolean, Bo(DU::WithinPastMinutes(x.D(0), x.D(1), x.L(2))), T::Any, T::Any, T::Any);
    FN(WithinPastSeconds, T::Boolean, Bo(DU::WithinPastSeconds(x.D(0), x.D(1), x.L(2))), T::Any, T::Any, T::Any);
    FN(WithinPastMilliSeconds, T::Boolean, Bo(DU::WithinPastMilliSeconds(x.D(0), x.D(1), x.L(2))), T::Any, T::Any,
       T::Any);
    FN(YearsBetween, T::Integer, I32(DU::YearsBetween(x.D(0), x.D(1))), T::Any, T::Any);
    FN(MonthsBetween, T::Integer, I32(DU::MonthsBetween(x.D(0), x.D(1))), T::Any, T::Any);
    FN(WeeksBetween, T::Integer, I32(DU::WeeksBetween(x.D(0), x.D(1))), T::Any, T::Any);
    FN(DaysBetween, T::Integer, I32(DU::DaysBetween(x.D(0), x.D(1))), T::Any, T::Any);
    // Ten thousand years hold about 3.65 million days, well inside 32 bits, but about 5.26 billion
    // minutes, which are not. The differences from hours down therefore return Int64.
    FN(HoursBetween, T::Int64, I64(DU::HoursBetween(x.D(0), x.D(1))), T::Any, T::Any);
    FN(MinutesBetween, T::Int64, I64(DU::MinutesBetween(x.D(0), x.D(1))), T::Any, T::Any);
    FN(SecondsBetween, T::Int64, I64(DU::SecondsBetween(x.D(0), x.D(1))), T::Any, T::Any);
    FN(MilliSecondsBetween, T::Int64, I64(DU::MilliSecondsBetween(x.D(0), x.D(1))), T::Any, T::Any);
    // Spans are Double so that part of a unit survives: day counts 1.0 and 2.5 lie 1.5 days apart,
    // which the whole-number results above cannot express.
    FN(YearSpan, T::Double, Db(DU::YearSpan(x.D(0), x.D(1))), T::Any, T::Any);
    FN(MonthSpan, T::Double, Db(DU::MonthSpan(x.D(0), x.D(1))), T::Any, T::Any);
    FN(WeekSpan, T::Double, Db(DU::WeekSpan(x.D(0), x.D(1))), T::Any, T::Any);
    FN(DaySpan, T::Double, Db(DU::DaySpan(x.D(0), x.D(1))), T::Any, T::Any);
    FN(HourSpan, T::Double, Db(DU::HourSpan(x.D(0), x.D(1))), T::Any, T::Any);
    FN(MinuteSpan, T::Double, Db(DU::MinuteSpan(x.D(0), x.D(1))), T::Any, T::Any);
    FN(SecondSpan, T::Double, Db(DU::SecondSpan(x.D(0), x.D(1))), T::Any, T::Any);
    FN(MilliSecondSpan, T::Double, Db(DU::MilliSecondSpan(x.D(0), x.D(1))), T::Any, T::Any);
    FN(IncYear, T::Date, Dat(DU::IncYear(x.D(0), x.N(1))), T::Any, T::Integer);
    FN(IncWeek, T::Date, Dat(DU::IncWeek(x.D(0), x.N(1))), T::Any, T::Integer);
    FN(IncDay, T::Date, Dat(DU::IncDay(x.D(0), x.N(1))), T::Any, T::Integer);
    FN(IncHour, T::Date, Dat(DU::IncHour(x.D(0), x.L(1))), T::Any, T::Any);
    FN(IncMinute, T::Date, Dat(DU::IncMinute(x.D(0), x.L(1))), T::Any, T::Any);
    FN(IncSecond, T::Date, Dat(DU::IncSecond(x.D(0), x.L(1))), T::Any, T::Any);
    // Thirty days given as milliseconds are 2,592,000,000, more than an int holds, so the count is
    // read with L.
    FN(IncMilliSecond, T::Date, Dat(DU::IncMilliSecond(x.D(0), x.L(1))), T::Any, T::Any);
    FN(EncodeDateTime, T::Date, Dat(DU::EncodeDateTime(x.N(0), x.N(1), x.N(2), x.N(3), x.N(4), x.N(5), x.N(6))),
       T::Smallint, T::Smallint, T::Smallint, T::Smallint, T::Smallint, T::Smallint, T::Smallint);
    FN(EncodeDateWeek, T::Date, Dat(DU::EncodeDateWeek(x.N(0), x.N(1), x.N(2))), T::Smallint, T::Smallint, T::Smallint);
    FN(EncodeDateDay, T::Date, Dat(DU::EncodeDateDay(x.N(0), x.N(1))), T::Smallint, T::Smallint);
    FN(EncodeDateMonthWeek, T::Date, Dat(DU::EncodeDateMonthWeek(x.N(0), x.N(1), x.N(2), x.N(3))), T::Smallint,
       T::Smallint, T::Smallint, T::Smallint);
    // Slot 0 is the date to change, so the new part sits at index 1.
    FN(RecodeYear, T::Date, Dat(DU::RecodeYear(x.D(0), x.N(1))), T::Any, T::Smallint);
    FN(RecodeMonth, T::Date, Dat(DU::RecodeMonth(x.D(0), x.N(1))), T::Any, T::Smallint);
    FN(RecodeDay, T::Date, Dat(DU::RecodeDay(x.D(0), x.N(1))), T::Any, T::Smallint);
    FN(RecodeHour, T::Date, Dat(DU::RecodeHour(x.D(0), x.N(1))), T::Any, T::Smallint);
    FN(RecodeMinute, T::Date, Dat(DU::RecodeMinute(x.D(0), x.N(1))), T::Any, T::Smallint);
    FN(RecodeSecond, T::Date, Dat(DU::RecodeSecond(x.D(0), x.N(1))), T::Any, T::Smallint);
    FN(RecodeMilliSecond, T::Date, Dat(DU::RecodeMilliSecond(x.D(0), x.N(1))), T::Any, T::Smallint);
    FN(RecodeDate, T::Date, Dat(DU::RecodeDate(x.D(0), x.N(1), x.N(2), x.N(3))), T::Any, T::Smallint, T::Smallint,
       T::Smallint);
    FN(RecodeTime, T::Date, Dat(DU::RecodeTime(x.D(0), x.N(1), x.N(2), x.N(3), x.N(4))), T::Any, T::Smallint,
       T::Smallint, T::Smallint, T::Smallint);
    // The leading date shifts the parts by one: they are indexes 1 to 7 here, against 0 to 6 in
    // EncodeDateTime, which makes eight type words.
    FN(RecodeDateTime, T::Date, Dat(DU::RecodeDateTime(x.D(0), x.N(1), x.N(2), x.N(3), x.N(4), x.N(5), x.N(6), x.N(7))),
       T::Any, T::Smallint, T::Smallint, T::Smallint, T::Smallint, T::Smallint, T::Smallint, T::Smallint);
    // A comparison result can carry a sign, so it goes through I32 and not U32.
    FN(CompareDateTime, T::Integer, I32(DU::CompareDateTime(x.D(0), x.D(1))), T::Any, T::Any);
    FN(SameDateTime, T::Boolean, Bo(DU::SameDateTime(x.D(0), x.D(1))), T::Any, T::Any);
    FN(CompareDate, T::Integer, I32(DU::CompareDate(x.D(0), x.D(1))), T::Any, T::Any);
    FN(SameDate, T::Boolean, Bo(DU::SameDate(x.D(0), x.D(1))), T::Any, T::Any);
    FN(CompareTime, T::Integer, I32(DU::CompareTime(x.D(0), x.D(1))), T::Any, T::Any);
    FN(SameTime, T::Boolean, Bo(DU::SameTime(x.D(0), x.D(1))), T::Any, T::Any);
    FN(NthDayOfWeek, T::Word, W16(DU::NthDayOfWeek(x.D(0))), T::Any);
    // All four parts are Smallint, so the type words cannot catch swapped arguments; the order has
    // to follow the DU function.
    FN(EncodeDayOfWeekInMonth, T::Date, Dat(DU::EncodeDayOfWeekInMonth(x.N(0), x.N(1), x.N(2), x.N(3))), T::Smallint,
       T::Smallint, T::Smallint, T::Smallint);
    // Seven Smallint parts come first and the date last, so index 7 is read with D while the
    // others use N.
    PROC(InvalidDateTimeError, DU::InvalidDateTimeError(x.N(0), x.N(1), x.N(2), x.N(3), x.N(4), x.N(5), x.N(6), x.D(7)),
         T::Smallint, T::Smallint, T::Smallint, T::Smallint, T::Smallint, T::Smallint, T::Smallint, T::Any);
    PROC(InvalidDateWeekError, DU::InvalidDateWeekError(x.N(0), x.N(1), x.N(2)), T::Smallint, T::Smallint, T::Smallint);
    PROC(InvalidDateDayError, DU::InvalidDateDayError(x.N(0), x.N(1)), T::Smallint, T::Smallint);
    PROC(InvalidDateMonthWeekError, DU::InvalidDateMonthWeekError(x.N(0), x.N(1), x.N(2), x.N(3)), T::Smallint,
         T::Smallint, T::Smallint, T::Smallint);
    PROC(InvalidDayOfWeekInMonthError, DU::InvalidDayOfWeekInMonthError(x.N(0), x.N(1), x.N(2), x.N(3)), T::Smallint,
         T::Smallint, T::Smallint, T::Smallint);
    FN(DateTimeToJulianDate, T::Double, Db(DU::DateTimeToJulianDate(x.D(0))), T::Any);
    // The argument is a count on another scale, not a date value, so its slot is Double where the
    // reverse entry above takes Any.
    FN(JulianDateToDateTime, T::Date, Dat(DU::JulianDateToDateTime(x.D(0))), T::Double);
    // The modified count is the Julian date less 2,400,000.5, so the two pairs of entries are not
    // interchangeable.
    FN(DateTimeToModifiedJulianDate, T::Double, Db(DU::DateTimeToModifiedJulianDate(x.D(0))), T::Any);
    FN(ModifiedJulianDateToDateTime, T::Date, Dat(DU::ModifiedJulianDateToDateTime(x.D(0))), T::Double);
    // Unix seconds pass 2,147,483,647, the signed 32-bit limit, in January 2038, hence the Int64
    // result.
    FN(DateTimeToUnix, T::Int64, I64(DU::DateTimeToUnix(x.D(0))), T::Any);
    // Read with L for the same range, so seconds beyond 2038 arrive uncut; an Integer slot with N
    // would not allow that.
    FN(UnixToDateTime, T::Date, Dat(DU::UnixToDateTime(x.L(0))), T::Any);
}
