// Prints, for every day of 1900 to 2100 at a time of day that changes from day to day, what
// the date routines make of it, one line per day, for dateutils_peer.py to check:
// date week week-year day-of-year days-in-month week-start week-end month-start month-end
// year-start year-end julian unix

#include "platform/DateUtils.h"

#include <cstdio>

namespace DU = DateUtils;

namespace {

void PrintMoment(TDateTime value)
{
    const DU::TDateTimeParts p = DU::DecodeDateTime(value);
    std::printf(" %04d-%02d-%02dT%02d:%02d:%02d.%03d", p.Year, p.Month, p.Day, p.Hour, p.Minute, p.Second,
                p.MilliSecond);
}

}  // namespace

int main()
{
    const qint64 first = static_cast<qint64>(DU::EncodeDate(1900, 1, 1));
    const qint64 last = static_cast<qint64>(DU::EncodeDate(2100, 12, 31));
    for (qint64 day = first; day <= last; ++day) {
        const TDateTime v = DU::JoinDateTime(day, (day - first) * 7919 % DU::kMsPerDay);
        int weekYear = 0;
        const int week = DU::WeekOfTheYear(v, weekYear);
        PrintMoment(v);
        std::printf(" %d %d %d %d", week, weekYear, DU::DayOfTheYear(v), DU::DaysInMonth(v));
        for (TDateTime t : {DU::StartOfTheWeek(v), DU::EndOfTheWeek(v), DU::StartOfTheMonth(v), DU::EndOfTheMonth(v),
                            DU::StartOfTheYear(v), DU::EndOfTheYear(v)})
            PrintMoment(t);
        std::printf(" %.9f %lld\n", DU::DateTimeToJulianDate(v), static_cast<long long>(DU::DateTimeToUnix(v)));
    }
    return 0;
}
