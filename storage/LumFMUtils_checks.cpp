// A friendly Polish text for a date, and the checks of Polish identification numbers,
// ISBN, IBAN, e-mail addresses and free regular expressions.

#include "storage/LumFMUtils.h"

#include "engine/ecZRegExpr.h"

#include <QDateTime>

namespace {

constexpr double kSecondsPerDay = 86400.0;

QString Cleaned(QString s, bool lettersToBlanks, bool anyCaseLetters)
{
    if (lettersToBlanks)
        for (QChar& c : s) {
            const char16_t u = c.unicode();
            if ((u >= 'A' && u <= 'Z') || (anyCaseLetters && u >= 'a' && u <= 'z'))
                c = QLatin1Char(' ');
        }
    s.remove(QLatin1Char('_'));
    s.remove(QLatin1Char('-'));
    s.remove(QLatin1Char(' '));
    return s.trimmed();
}

bool AllDigits(const QString& s)
{
    for (QChar c : s)
        if (c.unicode() < '0' || c.unicode() > '9')
            return false;
    return true;
}

// The weighted sum of the leading digits; the text holds digits only.
int WeightedSum(const QString& s, std::initializer_list<int> weights)
{
    int sum = 0, i = 0;
    for (int w : weights)
        sum += w * (s.at(i++).unicode() - '0');
    return sum;
}

bool CheckNip(const QString& S)
{
    const QString s = S.toUpper().trimmed();
    if (!s.isEmpty() && !s.at(0).isDigit() && !s.startsWith(QLatin1String("PL")))
        return true;  // a foreign number passes unchecked
    const QString d = Cleaned(s, true, false);
    if (d.isEmpty())
        return true;
    if (d.size() != 10 || !AllDigits(d))
        return false;
    return d.at(9).unicode() - '0' == WeightedSum(d, {6, 5, 7, 2, 3, 4, 5, 6, 7}) % 11 % 10;
}

bool CheckIsbn(const QString& S)
{
    const QString d = Cleaned(S.toUpper(), false, false);
    if (d.isEmpty())
        return true;
    if (d.size() != 10 || !AllDigits(d.left(9)))
        return false;
    const int check = (11 - WeightedSum(d, {10, 9, 8, 7, 6, 5, 4, 3, 2}) % 11) % 11;
    return check == 10 ? d.at(9) == QLatin1Char('X') : d.at(9).unicode() - '0' == check;
}

bool CheckIban(const QString& S)
{
    QString d = Cleaned(S, false, false).toUpper();
    if (d.isEmpty())
        return true;
    if (d.size() != 26 && d.size() != 28)
        return false;
    if (d.size() == 26)
        d.prepend(QLatin1String("PL"));
    d = d.mid(4) + d.left(4);
    QString digits;
    for (QChar c : d) {
        const char16_t u = c.unicode();
        if (u >= 'A' && u <= 'Z')
            digits += QString::number(u - 'A' + 10);
        else if (u >= '0' && u <= '9')
            digits += c;
        else
            return false;
    }
    // ISO 7064 MOD 97-10 in pieces small enough for plain integers.
    int c = 0;
    for (qsizetype at = 0; at < digits.size(); at += 6)
        c = int((QString::number(c) + digits.mid(at, 6)).toLongLong() % 97);
    return c == 1;
}

bool CheckRegon(const QString& S)
{
    const QString d = Cleaned(S, true, true);
    if (d.isEmpty())
        return true;
    if (d.size() != 9 || !AllDigits(d))
        return false;
    return d.at(8).unicode() - '0' == WeightedSum(d, {8, 9, 2, 3, 4, 5, 6, 7}) % 11 % 10;
}

bool CheckPesel(const QString& S)
{
    const QString d = Cleaned(S, true, true);
    if (d.isEmpty())
        return true;
    if (d.size() != 11 || !AllDigits(d))
        return false;
    return WeightedSum(d, {1, 3, 7, 9, 1, 3, 7, 9, 1, 3, 1}) % 10 == 0;
}

// Searched anywhere in S with case-sensitive, greedy matching in which "." also takes line
// breaks. The engine's step budget bounds every attempt; one over it ends the search as
// no match, so a hostile pattern cannot stall the caller.
bool SearchExpression(const QString& expression, const QString& S)
{
    if (S.isEmpty())
        return true;
    TecRegExpr re;
    re.SetModifierMask(TecRegExpr::mfR | TecRegExpr::mfS | TecRegExpr::mfG);
    re.Compile(expression);
    for (int pos = 1; pos <= S.size() + 1; ++pos) {
        int at = pos;
        if (re.Match(S, at))
            return true;
        if (re.BudgetExceeded())
            return false;
    }
    return false;
}

}  // namespace

QString TLumFMUtils::dateToFriendlyString(TDateTime ds)
{
    return dateToFriendlyString(ds, ToTDateTime(QDateTime::currentDateTime()));
}

QString TLumFMUtils::dateToFriendlyString(TDateTime ds, TDateTime now)
{
    const QDateTime when = FromTDateTime(ds);
    const QDateTime current = FromTDateTime(now);
    const QTime time = when.time();
    const QString t = (time.hour() || time.minute())
                          ? QStringLiteral(", %1:%2").arg(time.hour(), 2, 10, QLatin1Char('0')).arg(time.minute(), 2, 10, QLatin1Char('0'))
                          : QString();
    const QDate day = when.date(), today = current.date();
    if (day == today)
        return QStringLiteral("dziś") + t;
    if (day.year() == today.year() && day.month() == today.month() && today.day() == day.day() + 1)
        return QStringLiteral("wczoraj") + t;
    // Weekday names only for the week before now: a weekday alone would not say which week a
    // future date lies in.
    const double secondsBefore = (now - ds) * kSecondsPerDay;
    if (secondsBefore > 0 && secondsBefore < 7 * kSecondsPerDay) {
        static const char* const names[] = {"poniedziałek", "wtorek", "środa", "czwartek", "piątek", "sobota", "niedziela"};
        return QString::fromUtf8(names[day.dayOfWeek() - 1]) + t;
    }
    return DateTimeToStr(when);
}

bool TLumFMUtils::RegEXPAutp(const QString& A, const QString& S)
{
    const QString keyword = A.toUpper();
    if (keyword == QLatin1String("#NIP#"))
        return CheckNip(S);
    if (keyword == QLatin1String("#ISBN#"))
        return CheckIsbn(S);
    if (keyword == QLatin1String("#IBAN#"))
        return CheckIban(S);
    if (keyword == QLatin1String("#REGON#"))
        return CheckRegon(S);
    if (keyword == QLatin1String("#PESEL#"))
        return CheckPesel(S);
    if (keyword == QLatin1String("#EMAIL#"))
        return SearchExpression(QStringLiteral("[\\w\\d\\-\\.]+@[\\w\\d\\-]+(\\.[\\w\\d\\-]+)+"), S);
    return SearchExpression(A, S);
}
