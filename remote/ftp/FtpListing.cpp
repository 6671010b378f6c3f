/*
 * Reads one listing line into a TftpInfo. ParseListLine cuts the line end, chooses the facts
 * layout by the look of the first token, and otherwise tries the DOS layout before the Unix
 * columns. Each layout parser writes straight into the caller's entry; the steps after them are
 * shared: the name is checked, and a missing time is built from the month, day and year texts.
 * Nothing is kept between calls, and the current date comes in as a parameter, so the same line
 * and date give the same fields.
 */
#include "remote/ftp/FtpListing.h"

#include "platform/AsciiText.h"
#include "remote/ftp/FtpNames.h"

#include <QList>
#include <QTime>

namespace {

bool IsSeparator(QChar c) { return c.unicode() <= 0x20; }

// The first `count` fields of a column line, split at runs of blanks and control
// characters; a field opened by a double quote runs to its closing quote ("" inside is one
// quote). `rest` receives where the next field begins (the line's length when none does).
QStringList SplitFields(QStringView line, int count, qsizetype& rest)
{
    QStringList fields;
    qsizetype i = 0;
    const qsizetype n = line.size();
    while (fields.size() < count) {
        while (i < n && IsSeparator(line[i]))
            ++i;
        // A short line ends the loop early, so callers must check how many fields came back.
        if (i >= n)
            break;
        QString field;
        // An opening quote lets a field hold blanks: "my group" in quotes is one field, which
        // keeps the columns after it in place. Without a closing quote the field takes the rest of
        // the line.
        if (line[i] == u'"') {
            ++i;
            while (i < n) {
                if (line[i] == u'"') {
                    if (i + 1 < n && line[i + 1] == u'"') {
                        field += u'"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += line[i++];
            }
        }
        // This reads a plain field, and also any characters that follow a closing quote without a
        // blank.
        while (i < n && !IsSeparator(line[i]))
            field += line[i++];
        fields << field;
    }
    while (i < n && IsSeparator(line[i]))
        ++i;
    rest = i;
    return fields;
}

// A size column or fact: decimal digits only, within 64 bits.
std::optional<qint64> ParseSize(QStringView text)
{
    if (text.isEmpty())
        return std::nullopt;
    // Checked by hand because toLongLong would also accept a sign, as in "-5".
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

// Text that is no number gives -1, so callers need only one test for negative values.
int ParseNumber(QStringView text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? value : -1;
}

// MM-DD-YY or MM-DD-YYYY; two-digit years before 70 are this century's.
bool ParseDosDate(const QString& text, TftpInfo& entry, QDate& date)
{
    const QStringList parts = text.split(QLatin1Char('-'));
    if (parts.size() != 3 || parts[0].size() != 2 || parts[1].size() != 2 || (parts[2].size() != 2 && parts[2].size() != 4))
        return false;
    const int month = ParseNumber(parts[0]);
    const int day = ParseNumber(parts[1]);
    int year = ParseNumber(parts[2]);
    if (month < 0 || day < 0 || year < 0)
        return false;
    // 69 becomes 2069 and 70 becomes 1970; a four-digit year is left alone.
    if (parts[2].size() == 2)
        year += year < 70 ? 2000 : 1900;
    // These are set even when the day does not exist: only the shape of the text decides whether
    // this is a DOS date, and an impossible one gives an invalid QDate.
    entry.month = parts[0];
    entry.day = parts[1];
    entry.timeoryear = QString::number(year);
    date = QDate(year, month, day);
    return true;
}

// HH:MM with an optional AM or PM.
bool ParseDosTime(QString text, QTime& time)
{
    // -1 means no suffix and a 24-hour clock; 0 stands for AM and 12 for PM.
    int add = -1;
    if (text.size() > 2) {
        const QString suffix = AsciiLowerCase(text.right(2));
        if (suffix == QLatin1String("am") || suffix == QLatin1String("pm")) {
            add = suffix == QLatin1String("pm") ? 12 : 0;
            text.chop(2);
        }
    }
    const QStringList parts = text.split(QLatin1Char(':'));
    if (parts.size() != 2 || parts[1].size() != 2)
        return false;
    int hour = ParseNumber(parts[0]);
    const int minute = ParseNumber(parts[1]);
    if (hour < 0 || minute < 0)
        return false;
    if (add >= 0) {
        if (hour < 1 || hour > 12)
            return false;
        // The remainder turns 12 into 0 before the half day is added: 12 AM gives 0, 12 PM gives
        // 12, 1 PM gives 13.
        hour = hour % 12 + add;
    }
    time = QTime(hour, minute);
    return true;
}

bool ParseDosLine(const QString& line, TftpInfo& entry)
{
    qsizetype rest = 0;
    const QStringList fields = SplitFields(line, 3, rest);
    if (fields.size() < 3 || rest >= line.size())
        return false;
    QDate date;
    QTime time;
    if (!ParseDosDate(fields[0], entry, date) || !ParseDosTime(fields[1], time))
        return false;
    // A size of 0 still passes, since the test asks whether the optional holds a value, not
    // whether the value is nonzero. Any other text in this field means the line is not in DOS
    // layout.
    if (fields[2] == QLatin1String("<DIR>"))
        entry.isdir = true;
    else if (!(entry.size = ParseSize(fields[2])))
        return false;
    entry.name = line.mid(rest);
    entry.dt = QDateTime(date, time);
    return true;
}

// Needs eight fields and something after them. The second field is read only to keep the count and
// is not stored; the size may be absent without the line being refused.
bool ParseColumnLine(const QString& line, TftpInfo& entry)
{
    qsizetype rest = 0;
    const QStringList fields = SplitFields(line, 8, rest);
    if (fields.size() < 8 || rest >= line.size())
        return false;
    entry.isdir = line.startsWith(QLatin1Char('d'));
    entry.islink = line.startsWith(QLatin1Char('l'));
    entry.linkKnown = true;
    entry.permission = fields[0];
    entry.owner = fields[2];
    entry.group = fields[3];
    entry.size = ParseSize(fields[4]);
    entry.month = fields[5];
    entry.day = fields[6];
    entry.timeoryear = fields[7];
    // Taken from the line and not from a split field, so blanks inside the name survive.
    entry.name = line.mid(rest);
    // "current -> releases/5" becomes "current". Only links are cut, because an ordinary file may
    // have " -> " in its name.
    if (line.startsWith(QLatin1Char('l'))) {
        const qsizetype arrow = entry.name.indexOf(QLatin1String(" -> "));
        if (arrow >= 0)
            entry.name.truncate(arrow);
    }
    return true;
}

}  // namespace

QDateTime ParseFtpTime(QStringView value)
{
    if (value.size() < 14)
        return {};
    // With all fourteen known to be digits, the toInt calls below cannot fail, and only the ranges
    // are left to check.
    for (qsizetype i = 0; i < 14; ++i)
        if (value[i] < u'0' || value[i] > u'9')
            return {};
    int msecs = 0;
    if (value.size() > 14) {
        const QStringView fraction = value.mid(15);
        if (value[14] != u'.' || fraction.isEmpty())
            return {};
        for (QChar c : fraction)
            if (c < u'0' || c > u'9')
                return {};
        // Scales the first three digits to milliseconds: ".5" gives 500, ".25" gives 250, ".1234"
        // gives 123.
        msecs = fraction.left(3).toInt() * (fraction.size() >= 3 ? 1 : fraction.size() == 2 ? 10 : 100);
    }
    const QDate date(value.mid(0, 4).toInt(), value.mid(4, 2).toInt(), value.mid(6, 2).toInt());
    const QTime time(value.mid(8, 2).toInt(), value.mid(10, 2).toInt(), value.mid(12, 2).toInt(), msecs);
    if (!date.isValid() || !time.isValid())
        return {};
    return QDateTime(date, time, Qt::UTC);
}

namespace {

// Expects the fact name in lower case and the value trimmed, as ParseFactsLine passes them.
// Unknown facts are ignored.
void ApplyFact(const QString& fact, const QString& value, TftpInfo& entry)
{
    if (fact == QLatin1String("type")) {
        const QString type = AsciiLowerCase(value);
        entry.isdir = type == QLatin1String("dir") || type == QLatin1String("cdir") || type == QLatin1String("pdir");
        if (type.startsWith(QLatin1String("os.unix=slink")) || type.startsWith(QLatin1String("os.unix=symlink"))) {
            entry.islink = true;
            entry.linkKnown = true;
        }
    } else if (fact == QLatin1String("modify")) {
        // The pieces are kept beside dt so that DateFromColumns can still build a day when
        // ParseFtpTime refuses the value: "20240115" alone ends as midnight UTC on that day.
        entry.timeoryear = value.mid(0, 4);
        entry.month = value.mid(4, 2);
        entry.day = value.mid(6, 2);
        entry.dt = ParseFtpTime(value);
    } else if (fact == QLatin1String("size")) {
        entry.size = ParseSize(value);
    } else if (fact == QLatin1String("unix.owner")) {
        entry.owner = value;
    } else if (fact == QLatin1String("unix.group")) {
        entry.group = value;
    } else if (fact == QLatin1String("unix.mode")) {
        entry.permission = value;
        // Only a mode with the file type above the permission bits tells a link apart.
        bool ok = false;
        // The mode is octal. "0755" has no type bits and leaves linkKnown as it was, "040755" is
        // known to be no link, and "0120777" is a link.
        const uint mode = value.toUInt(&ok, 8);
        if (ok && (mode & 0170000) != 0) {
            entry.linkKnown = true;
            // The earlier value is kept because the type fact may already have marked a link, and
            // facts can come in any order.
            entry.islink = entry.islink || (mode & 0170000) == 0120000;
        }
    } else if (fact == QLatin1String("unique")) {
        entry.unique = value;
    }
}

// Facts end at the first blank; everything after that one blank is the name, so names
// with ";", "=" or leading blanks survive. A line without a blank may carry its name as
// a part without "=".
void ParseFactsLine(const QString& line, qsizetype blank, TftpInfo& entry)
{
    const QString facts = blank >= 0 ? line.left(blank) : line;
    for (const QString& part : facts.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        // Only the first "=" splits, so "type=OS.unix=slink:/x" keeps "OS.unix=slink:/x" as its
        // value, which ApplyFact looks for.
        const qsizetype eq = part.indexOf(QLatin1Char('='));
        if (eq < 0) {
            if (!part.trimmed().isEmpty())
                entry.name = part.trimmed();
            continue;
        }
        ApplyFact(AsciiLowerCase(part.left(eq)), part.mid(eq + 1).trimmed(), entry);
    }
    // Runs last, so the text after the blank wins over a part without "=" taken as the name above.
    if (blank >= 0)
        entry.name = line.mid(blank + 1);
}

// Dates from the month, day and year-or-time columns.
QDateTime DateFromColumns(const TftpInfo& entry, const QDate& today, Qt::TimeSpec spec)
{
    // A month text that MonthNumber does not know turns into 0 here, which makes the date below
    // invalid.
    const int month = MonthNumber(entry.month).toInt();
    const int day = ParseNumber(entry.day);
    int year = 0;
    QTime time(0, 0);
    if (entry.timeoryear.size() == 5 && entry.timeoryear.contains(QLatin1Char(':'))) {
        // A month later than the current one must belong to last year: read in March 2024, "Dec 30
        // 12:30" becomes 2023 and "Feb 10 12:30" stays in 2024.
        year = today.month() < month ? today.year() - 1 : today.year();
        time = QTime::fromString(entry.timeoryear, QStringLiteral("hh:mm"));
    } else {
        year = ParseNumber(entry.timeoryear);
    }
    const QDate date(year, month, day);
    if (!date.isValid() || !time.isValid() || year <= 0)
        return {};
    return QDateTime(date, time, spec);
}

}  // namespace

bool ParseListLine(const QString& rawLine, TftpInfo& entry, const QDate& today)
{
    // Clears what an earlier line left, so a caller may reuse one entry for many lines.
    entry = TftpInfo();
    QString line = rawLine;
    while (line.endsWith(QLatin1Char('\n')) || line.endsWith(QLatin1Char('\r')))
        line.chop(1);
    if (line.isEmpty())
        return false;

    const qsizetype blank = line.indexOf(QLatin1Char(' '));
    const QStringView firstToken = blank >= 0 ? QStringView(line).left(blank) : QStringView(line);
    // Both signs must stand before the first blank. A mode column such as "drwxr-xr-x" has
    // neither, and signs in a later file name do not count.
    const bool facts = firstToken.contains(u'=') && firstToken.contains(u';');
    Qt::TimeSpec spec = Qt::LocalTime;
    if (facts) {
        ParseFactsLine(line, blank, entry);
        spec = Qt::UTC;
    } else if (!ParseDosLine(line, entry)) {
        // The DOS attempt may have stored a month, day and year before it failed, so the columns
        // start from an empty entry.
        entry = TftpInfo();
        if (!ParseColumnLine(line, entry))
            return false;
    }
    if (!IsSafeRemoteName(entry.name))
        return false;
    // Column lines come here without a time; facts and DOS lines only when theirs was missing or
    // invalid.
    if (!entry.dt.isValid())
        entry.dt = DateFromColumns(entry, today, spec);
    return true;
}

bool ParseListLine(const QString& line, TftpInfo& entry)
{
    return ParseListLine(line, entry, QDate::currentDate());
}

QString MonthNumber(const QString& text)
{
    static const char* const names[] = {"jan", "feb", "mar", "apr", "may", "jun", "jul", "aug", "sep", "oct", "nov", "dec"};
    const QString lower = AsciiLowerCase(text);
    // The number is padded to two digits, so "Mar" gives "03", the same form the modify fact uses.
    for (int i = 0; i < 12; ++i)
        if (lower == QLatin1String(names[i]))
            return QStringLiteral("%1").arg(i + 1, 2, 10, QLatin1Char('0'));
    return lower;
}

int CompareRemoteItems(const TftpInfo& a, const TftpInfo& b)
{
    if (a.isdir != b.isdir)
        return a.isdir ? -1 : 1;
    const QString x = AsciiLowerCase(a.name);
    const QString y = AsciiLowerCase(b.name);
    return x < y ? -1 : (y < x ? 1 : 0);
}
