"""Checks the date routines against Python's datetime for every day of 1900 to 2100.

Runs the tool given as the first argument, computes each of its fields with datetime and
prints "N passed, M failed" (and the first differences); exits 1 on any failure."""

import calendar
import datetime as dt
import subprocess
import sys

FIRST = dt.date(1900, 1, 1)
END_OF_DAY = dt.timedelta(hours=23, minutes=59, seconds=59, milliseconds=999)
UNIX_EPOCH = dt.datetime(1970, 1, 1)


def moment(t):
    return t.strftime("%Y-%m-%dT%H:%M:%S.") + "%03d" % (t.microsecond // 1000)


def expected(index):
    day = FIRST + dt.timedelta(days=index)
    value = dt.datetime.combine(day, dt.time()) + dt.timedelta(milliseconds=index * 7919 % 86400000)
    iso = day.isocalendar()
    week_start = dt.datetime.combine(day - dt.timedelta(days=day.weekday()), dt.time())
    last_day = calendar.monthrange(day.year, day.month)[1]
    month_start = dt.datetime(day.year, day.month, 1)
    year_start = dt.datetime(day.year, 1, 1)
    since = value - UNIX_EPOCH
    ms = (since.days * 86400 + since.seconds) * 1000 + since.microseconds // 1000
    seconds = ms // 1000 if ms >= 0 else -(-ms // 1000)  # whole seconds toward zero
    julian = day.toordinal() + 1721424.5 + (index * 7919 % 86400000) / 86400000
    return [
        ("moment", moment(value)),
        ("week", str(iso[1])),
        ("week year", str(iso[0])),
        ("day of year", str(day.timetuple().tm_yday)),
        ("days in month", str(last_day)),
        ("week start", moment(week_start)),
        ("week end", moment(week_start + dt.timedelta(days=6) + END_OF_DAY)),
        ("month start", moment(month_start)),
        ("month end", moment(dt.datetime(day.year, day.month, last_day) + END_OF_DAY)),
        ("year start", moment(year_start)),
        ("year end", moment(dt.datetime(day.year, 12, 31) + END_OF_DAY)),
        ("julian", julian),
        ("unix", str(seconds)),
    ]


def main():
    lines = subprocess.run([sys.argv[1]], check=True, capture_output=True, text=True).stdout.splitlines()
    days = (dt.date(2100, 12, 31) - FIRST).days + 1
    passed = failed = 0
    shown = []
    if len(lines) != days:
        failed += 1
        shown.append("%d lines for %d days" % (len(lines), days))
    for index, line in enumerate(lines[:days]):
        fields = line.split()
        for (name, want), got in zip(expected(index), fields):
            ok = abs(float(got) - want) < 1e-8 if isinstance(want, float) else got == want
            if ok:
                passed += 1
            else:
                failed += 1
                if len(shown) < 20:
                    shown.append("%s %s: %s, datetime gives %s" % (fields[0], name, got, want))
    for s in shown:
        print(s)
    print("%d passed, %d failed" % (passed, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
