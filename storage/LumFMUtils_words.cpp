// Numbers and money amounts in Polish and English words, and the Polish noun forms for a
// count. Amounts reach into the millions and beyond: invoices carry them.

#include "storage/LumFMUtils.h"

#include <QRegularExpression>

#include <array>
#include <cstdlib>

namespace {

// Indexed by the number itself. Entry 0 is empty so that round tens such as 20 add no unit word.
const std::array<const char*, 20> kEnUnits = {"",        "one",     "two",       "three",    "four",
                                              "five",    "six",     "seven",     "eight",    "nine",
                                              "ten",     "eleven",  "twelve",    "thirteen", "fourteen",
                                              "fifteen", "sixteen", "seventeen", "eighteen", "nineteen"};
const std::array<const char*, 10> kEnTens = {"",      "ten",   "twenty",  "thirty", "forty",
                                             "fifty", "sixty", "seventy", "eighty", "ninety"};
// Largest first; the short scale.
const struct {
    // Neighbouring scales differ by a factor of 1000, so the count in front of a scale name stays
    // below 1000. The top entry suffices for 64 bits, whose largest value is a little over 18
    // quintillion.
    quint64 value;
    const char* name;
} kEnScales[] = {{1000000000000000000ull, "quintillion"},
                 {1000000000000000ull, "quadrillion"},
                 {1000000000000ull, "trillion"},
                 {1000000000ull, "billion"},
                 {1000000ull, "million"},
                 {1000ull, "thousand"}};

const std::array<QString, 20> kPlUnits = {
    QString(),          QStringLiteral("jeden"),        QStringLiteral("dwa"),          QStringLiteral("trzy"),
    QStringLiteral("cztery"),       QStringLiteral("pięć"),         QStringLiteral("sześć"),
    QStringLiteral("siedem"),       QStringLiteral("osiem"),        QStringLiteral("dziewięć"),
    QStringLiteral("dziesięć"),     QStringLiteral("jedenaście"),   QStringLiteral("dwanaście"),
    QStringLiteral("trzynaście"),   QStringLiteral("czternaście"),  QStringLiteral("piętnaście"),
    QStringLiteral("szesnaście"),   QStringLiteral("siedemnaście"), QStringLiteral("osiemnaście"),
    QStringLiteral("dziewiętnaście")};
// Feminine ordinals for 1 to 10, which PlWords uses when rodzaj is 3.
const std::array<QString, 11> kPlOrdinals = {
    QString(),           QStringLiteral("pierwsza"), QStringLiteral("druga"),  QStringLiteral("trzecia"),
    QStringLiteral("czwarta"), QStringLiteral("piąta"),    QStringLiteral("szósta"), QStringLiteral("siódma"),
    QStringLiteral("ósma"),    QStringLiteral("dziewiąta"), QStringLiteral("dziesiąta")};
// Entries 0 and 1 stay empty because numbers below 20 come whole from kPlUnits.
const std::array<QString, 10> kPlTens = {
    QString(), QString(), QStringLiteral("dwadzieścia"), QStringLiteral("trzydzieści"), QStringLiteral("czterdzieści"),
    QStringLiteral("pięćdziesiąt"), QStringLiteral("sześćdziesiąt"), QStringLiteral("siedemdziesiąt"),
    QStringLiteral("osiemdziesiąt"), QStringLiteral("dziewięćdziesiąt")};
const std::array<QString, 10> kPlHundreds = {
    QString(), QStringLiteral("sto"), QStringLiteral("dwieście"), QStringLiteral("trzysta"),
    QStringLiteral("czterysta"), QStringLiteral("pięćset"), QStringLiteral("sześćset"), QStringLiteral("siedemset"),
    QStringLiteral("osiemset"), QStringLiteral("dziewięćset")};
// Largest first: the forms for one, for 2-4 and for many.
const struct {
    // The long scale, unlike the English table: 10^9 is "miliard" and 10^12 is "bilion". The names
    // hold Polish letters and must be read as UTF-8.
    quint64 value;
    const char* one;
    const char* few;
    const char* many;
} kPlScales[] = {{1000000000000000000ull, "trylion", "tryliony", "trylionów"},
                 {1000000000000000ull, "biliard", "biliardy", "biliardów"},
                 {1000000000000ull, "bilion", "biliony", "bilionów"},
                 {1000000000ull, "miliard", "miliardy", "miliardów"},
                 {1000000ull, "milion", "miliony", "milionów"},
                 {1000ull, "tysiąc", "tysiące", "tysięcy"}};

// Negating in unsigned arithmetic also covers the lowest qint64, whose positive value does not fit
// the signed type.
quint64 Magnitude(qint64 x)
{
    return x < 0 ? quint64(0) - quint64(x) : quint64(x);
}

// Builds the words by recursion, splitting off the largest scale, then the hundreds. Nested calls
// pass an empty unit, so the unit appears once, at the very end. The joins can leave double or
// trailing spaces, which are not removed here.
QString EnWords(quint64 x, const QString& unit, bool czyzero, bool pp)
{
    QString r;
    if (x == 0) {
        // Zero gets a word only when both flags are set. Remainders are worded with both off, so
        // 1000 does not end in "zero".
        r = (pp && czyzero) ? QStringLiteral("zero") : QString();
    } else if (x < 20) {
        r = QString::fromLatin1(kEnUnits[x]);
    } else if (x < 100) {
        r = QString::fromLatin1(kEnTens[x / 10]) + QLatin1Char(' ') + QString::fromLatin1(kEnUnits[x % 10]);
    } else if (x < 1000) {
        // "and" joins the hundreds to a remainder only if there is one: 342 reads three hundred
        // and forty two, 300 just three hundred.
        QString w = EnWords(x % 100, QString(), false, false);
        if (!w.isEmpty())
            w = QStringLiteral(" and ") + w;
        r = QString::fromLatin1(kEnUnits[x / 100]) + QStringLiteral(" hundred ") + w;
    } else {
        for (const auto& scale : kEnScales)
            if (x >= scale.value) {
                // 2005 splits into 2 and 5, giving "two thousand five". The remainder is worded by
                // the same function, so lower scales follow by themselves.
                r = EnWords(x / scale.value, QString(), true, true) + QLatin1Char(' ') +
                    QString::fromLatin1(scale.name) + QLatin1Char(' ') + EnWords(x % scale.value, QString(), false, false);
                break;
            }
    }
    // An empty result stays empty, so a suppressed zero does not leave a unit standing alone.
    if (!r.isEmpty())
        r += QLatin1Char(' ') + unit;
    return r;
}

QString PlWords(quint64 a, const QString& j1, const QString& j2, const QString& j3, int rodzaj, bool czyzero)
{
    QString unit;
    if (a == 1)
        unit = j1;
    else if (a >= 2 && a <= 4)
        unit = j2;
    else if (a <= 20)
        unit = j3;
    else
        unit = (a % 10 >= 2 && a % 10 <= 4) ? j2 : j3;

    QString r;
    if (a >= 1000) {
        for (const auto& scale : kPlScales)
            if (a >= scale.value) {
                // 22000 gives t = 22, for which MSL picks the form for 2-4, "tysiące"; 5000 gives
                // t = 5 and "tysięcy".
                const quint64 t = a / scale.value;
                const QString name = TLumFMUtils::MSL(qint64(t), QString::fromUtf8(scale.one),
                                                      QString::fromUtf8(scale.few), QString::fromUtf8(scale.many));
                // The count before a scale name is worded with rodzaj 0, since these nouns are
                // masculine, while the remainder keeps the caller's rodzaj. With rodzaj 1, 2002
                // becomes "dwa tysiące dwie".
                r = PlWords(t, QString(), QString(), QString(), 0, false) + QLatin1Char(' ') + name + QLatin1Char(' ') +
                    PlWords(a % scale.value, QString(), QString(), QString(), rodzaj, false);
                break;
            }
    } else if (a >= 100) {
        r = kPlHundreds[a / 100] + QLatin1Char(' ') + PlWords(a % 100, QString(), QString(), QString(), rodzaj, false);
    } else if (a == 0) {
        r = czyzero ? QStringLiteral("zero") : QString();
    } else if (rodzaj == 3 && a <= 10) {
        r = kPlOrdinals[a];
    } else if (a == 1) {
        // rodzaj selects the gender: 1 feminine, 2 neuter, anything else masculine.
        r = rodzaj == 1 ? QStringLiteral("jedna") : rodzaj == 2 ? QStringLiteral("jedno") : QStringLiteral("jeden");
    } else if (a == 2) {
        r = rodzaj == 1 ? QStringLiteral("dwie") : QStringLiteral("dwa");
    } else if (a < 20) {
        r = kPlUnits[a];
    } else {
        r = kPlTens[a / 10];
        // After a ten only the two changes with gender: with rodzaj 1, 22 ends in "dwie" while 21
        // still ends in "jeden". Round tens add nothing.
        if (a % 10 == 2 && rodzaj == 1)
            r += QStringLiteral(" dwie");
        else if (a % 10 != 0)
            r += QLatin1Char(' ') + kPlUnits[a % 10];
    }
    if (!r.isEmpty())
        r += QLatin1Char(' ') + unit;
    return r;
}

// Both arrays are indexed by the result of CurrencyForm: the form for one, for 2-4 and for many.
struct CurrencyRow {
    const char* main[3];
    const char* minor[3];
};
// The row number is the T of waluta_slownie and must match the position of the code in the list of
// its other overload. Insert or reorder rows in both places together.
const CurrencyRow kCurrencies[] = {
    {{"złoty", "złote", "złotych"}, {"grosz", "grosze", "groszy"}},
    {{"euro", "euro", "euro"}, {"cent", "centy", "centów"}},
    {{"dolar", "dolary", "dolarów"}, {"cent", "centy", "centów"}},
    {{"funt", "funty", "funtów"}, {"pens", "pensy", "pensów"}},
    {{"rubel", "ruble", "rubli"}, {"kopiejka", "kopiejki", "kopiejek"}},
    {{"frank", "franki", "franków"}, {"centym", "centymy", "centymów"}},
    {{"korona", "korony", "koron"}, {"øre", "øre", "øre"}},
};

// 0 the form for one, 1 for 2-4, 2 for many.
int CurrencyForm(quint64 count)
{
    if (count == 1)
        return 0;
    // The teens take the form for many although 12, 13 and 14 end in 2 to 4.
    if (count >= 11 && count <= 19)
        return 2;
    // Above 100 the last two digits decide, so that the teens are caught again: 112 leaves 12 and
    // takes the form for many, while 102 and 122 go by their last digit and take the form for 2-4.
    if (count <= 100 || count % 100 < 5 || count % 100 > 19)
        return (count % 10 >= 2 && count % 10 <= 4) ? 1 : 2;
    return 2;
}

// Returns false for an empty text, for one that is no number and for one beyond 64 bits; the
// caller has to tell these apart.
bool ReadCount(const QString& text, quint64& value)
{
    bool ok = false;
    value = text.toULongLong(&ok, 10);
    return ok;
}

}  // namespace

// The forms come in the order one, 2-4, many, although the parameters are named a, c, b. The sign
// does not matter.
QString TLumFMUtils::MSL(qint64 l, const QString& a, const QString& c, const QString& b)
{
    const quint64 n = Magnitude(l);
    const quint64 r = n % 100;
    if (r == 0)
        return b;
    // Only 1 itself takes the singular: 101 also leaves 1 but takes the form for many.
    if (n > 100 && r == 1)
        return b;
    if (r == 1)
        return a;
    if (r >= 2 && r <= 4)
        return c;
    if (r >= 5 && r <= 20)
        return b;
    // From 21 on the last digit decides: 22 takes the form for 2-4, 21 and 25 the one for many.
    const quint64 d = r % 10;
    return (d >= 2 && d <= 4) ? c : b;
}

QString TLumFMUtils::en_slownie(qint64 x, const QString& Jednostka1, const QString& Jednostka2, bool czyzero, bool pp)
{
    const quint64 a = Magnitude(x);
    // Only a magnitude of exactly 1, so also -1, takes Jednostka1; zero takes Jednostka2.
    return EnWords(a, a == 1 ? Jednostka1 : Jednostka2, czyzero, pp);
}

QString TLumFMUtils::pl_slownie(qint64 d, const QString& Jednostka1, const QString& Jednostka2,
                                const QString& Jednostka3, int rodzaj, bool czyzero)
{
    return PlWords(Magnitude(d), Jednostka1, Jednostka2, Jednostka3, rodzaj, czyzero);
}

QString TLumFMUtils::pl_trimpl(const QString& S)
{
    // The two texts are matched by position, so they must stay equally long and in the same order.
    static const QString from = QStringLiteral("ąęśćżźńółĄĘŚĆŻŹŃÓŁ");
    static const QString to = QStringLiteral("aesczznolAESCZZNOL");
    QString r = S;
    for (QChar& c : r) {
        const qsizetype i = from.indexOf(c);
        if (i >= 0)
            c = to.at(i);
    }
    return r;
}

// Words an amount given as text. "1 234,56" with T 0 is cleaned to "1234.56", split into 1234 and
// 56, and becomes "jeden tysiąc dwieście trzydzieści cztery złote pięćdziesiąt sześć groszy".
QString TLumFMUtils::waluta_slownie(const QString& C, int T)
{
    QString text = C;
    text.remove(QLatin1Char('-'));
    text = text.trimmed();
    text.remove(QLatin1Char(' '));
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    qsizetype end = 0;
    // Stops at the first character that is neither an ASCII digit nor a dot, which cuts off a
    // currency sign after the amount. isDigit alone would also accept digits of other scripts.
    while (end < text.size() && (text.at(end).isDigit() && text.at(end).unicode() < 128 || text.at(end) == QLatin1Char('.')))
        ++end;
    text.truncate(end);

    QString whole = text, minor = QStringLiteral("0");
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    if (dot > 0) {
        whole = text.left(dot);
        minor = text.mid(dot + 1, 2);
    }
    quint64 wholeCount = 0, minorCount = 0;
    if (!ReadCount(whole, wholeCount)) {
        // Digits beyond the 64-bit range have no words here; anything else is no number.
        bool digitsOnly = !whole.isEmpty();
        for (QChar c : whole)
            digitsOnly = digitsOnly && c.isDigit();
        if (digitsOnly)
            return QString();
        wholeCount = 0;
    }
    if (!ReadCount(minor, minorCount))
        minorCount = 0;
    // Larger values fit quint64 but give an empty text, like those that could not be read for
    // their length.
    if (wholeCount > quint64(std::numeric_limits<qint64>::max()))
        return QString();

    if (T == -1)
        T = 0;
    QString mainUnit, minorUnit;
    // With a T outside the table both units stay empty and only the number words are returned.
    if (T >= 0 && T < int(std::size(kCurrencies))) {
        mainUnit = QString::fromUtf8(kCurrencies[T].main[CurrencyForm(wholeCount)]);
        minorUnit = QString::fromUtf8(kCurrencies[T].minor[CurrencyForm(minorCount)]);
    }
    QString r = PlWords(wholeCount, QString(), QString(), QString(), 0, true) + QLatin1Char(' ') + mainUnit +
                QLatin1Char(' ') + PlWords(minorCount, QString(), QString(), QString(), 0, true) + QLatin1Char(' ') +
                minorUnit;
    static const QRegularExpression blanks(QStringLiteral(" {2,}"));
    // PlWords leaves double spaces where it joins its parts, so they are reduced to one here.
    return r.replace(blanks, QStringLiteral(" ")).trimmed();
}

QString TLumFMUtils::waluta_slownie(const QString& C, const QString& Kod)
{
    // The position is the row in kCurrencies. An unlisted code leaves row 0, as an empty one does.
    static const char* const codes[] = {"", "eur", "usd", "gbp", "rub", "chf", "nok"};
    const QString code = Kod.toLower();
    int row = 0;
    for (int i = 1; i < int(std::size(codes)); ++i)
        if (code == QLatin1String(codes[i]))
            row = i;
    return waluta_slownie(C, row);
}
