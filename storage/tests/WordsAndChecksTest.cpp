// Amounts in words, the Polish noun forms, friendly dates and the identifier checks.

#include "storage/LumFMUtils.h"

#include "engine/ecZRegExpr.h"

#include <gtest/gtest.h>

#include <QDateTime>

namespace {

using U = TLumFMUtils;

// The word functions leave extra blanks between and after their pieces. simplified() trims both
// ends and folds inner runs to one space, so a comparison through it checks the words and not the
// spacing. Checks where the exact blanks matter call the function directly.
QString Words(const QString& raw)
{
    return raw.simplified();
}

TEST(Words, PluralForms)
{
    // The forms go in as one, few, many: a for 1, c for 2 to 4, b for the rest.
    const QString a = QStringLiteral("a"), c = QStringLiteral("c"), b = QStringLiteral("b");
    // The singular form belongs to the number 1 itself, not to a last digit of 1: 21, 101 and 1001
    // are in the third list below.
    for (qint64 n : {1})
        EXPECT_EQ(U::MSL(n, a, c, b), a) << n;
    // The last digit 2, 3 or 4 decides, whatever stands before it: 22, 102 and 1000000002 all end
    // in 2. The sign plays no part, so -2 goes with 2.
    for (qint64 n : {2, 3, 4, 22, 102, 122, -2, 1000000002})
        EXPECT_EQ(U::MSL(n, a, c, b), c) << n;
    // 12 and 112 end in 2 but take the third form, because the last two digits are looked at
    // before the last one. Zero belongs here too.
    for (qint64 n : {0, 5, 11, 12, 20, 21, 25, 100, 101, 112, 1001, 1000000})
        EXPECT_EQ(U::MSL(n, a, c, b), b) << n;
}

TEST(Words, PolishNumbers)
{
    // Passed for all three unit forms, so that the results hold number words alone.
    const QString none;
    const struct {
        qint64 value;
        // Selects the form of the last word: 2 is "dwie" with 1, 1 is "jedno" with 2, and 3 gives
        // an ordinal such as "trzecia". A compound ending in one keeps "jeden": 21 with 1 is
        // "dwadzieścia jeden".
        int rodzaj;
        const char* words;
    } cases[] = {
        {2000, 0, "dwa tysiące"},
        {1000, 0, "jeden tysiąc"},
        {22, 1, "dwadzieścia dwie"},
        {21, 1, "dwadzieścia jeden"},
        {2, 1, "dwie"},
        {1, 2, "jedno"},
        {3, 3, "trzecia"},
        {10, 3, "dziesiąta"},
        {9, 0, "dziewięć"},
        {19, 0, "dziewiętnaście"},
        {102, 1, "sto dwie"},
        {999, 0, "dziewięćset dziewięćdziesiąt dziewięć"},
        {22000, 0, "dwadzieścia dwa tysiące"},
        {115000, 0, "sto piętnaście tysięcy"},
        {1000000, 0, "jeden milion"},
        {2000000, 0, "dwa miliony"},
        {1234567, 0, "jeden milion dwieście trzydzieści cztery tysiące pięćset sześćdziesiąt siedem"},
        {5000000000, 0, "pięć miliardów"},
        {-12, 0, "dwanaście"},
        {9223372036854775807, 0,
         "dziewięć trylionów dwieście dwadzieścia trzy biliardy trzysta siedemdziesiąt dwa biliony trzydzieści sześć "
         "miliardów osiemset pięćdziesiąt cztery miliony siedemset siedemdziesiąt pięć tysięcy osiemset siedem"},
    };
    // Each group of three digits picks its own noun form: 22000 gives "tysiące", 115000 gives
    // "tysięcy". The minus sign is dropped, as -12 shows, and the last row is the largest qint64,
    // so the top group must work without overflow.
    for (const auto& k : cases)
        EXPECT_EQ(Words(U::pl_slownie(k.value, none, none, none, k.rodzaj, false)), QString::fromUtf8(k.words)) << k.value;

    // The last argument decides about zero: false gives an empty text, true gives the word.
    EXPECT_EQ(U::pl_slownie(0, none, none, none, 0, false), QString());
    EXPECT_EQ(Words(U::pl_slownie(0, none, none, none, 0, true)), QStringLiteral("zero"));
    // Unit forms in the same order as for MSL, so 4 and 23 take the second and 15 the third.
    const QString j1 = QStringLiteral("złoty"), j2 = QStringLiteral("złote"), j3 = QStringLiteral("złotych");
    EXPECT_EQ(Words(U::pl_slownie(1, j1, j2, j3, 0, false)), QStringLiteral("jeden złoty"));
    EXPECT_EQ(Words(U::pl_slownie(4, j1, j2, j3, 0, false)), QStringLiteral("cztery złote"));
    EXPECT_EQ(Words(U::pl_slownie(15, j1, j2, j3, 0, false)), QStringLiteral("piętnaście złotych"));
    EXPECT_EQ(Words(U::pl_slownie(23, j1, j2, j3, 0, false)), QStringLiteral("dwadzieścia trzy złote"));
    // The pieces are joined as they come: "sto" keeps its blank even with nothing after it.
    EXPECT_EQ(U::pl_slownie(100, none, none, none, 0, false), QStringLiteral("sto  "));
}

TEST(Words, EnglishNumbers)
{
    const QString none;
    // Zero is written only when both flags are set; either one alone gives an empty text.
    EXPECT_EQ(U::en_slownie(0, none, none, true, false), QString());
    EXPECT_EQ(U::en_slownie(0, none, none, false, true), QString());
    EXPECT_EQ(Words(U::en_slownie(0, none, none, true, true)), QStringLiteral("zero"));
    // English needs two unit forms: the singular for 1, the plural for the other amounts here. As
    // in Polish, the sign of -123 is dropped.
    const QString one = QStringLiteral("dollar"), many = QStringLiteral("dollars");
    EXPECT_EQ(Words(U::en_slownie(1, one, many, false, false)), QStringLiteral("one dollar"));
    EXPECT_EQ(Words(U::en_slownie(-123, one, many, false, false)), QStringLiteral("one hundred and twenty three dollars"));
    EXPECT_EQ(Words(U::en_slownie(40, one, many, false, false)), QStringLiteral("forty dollars"));
    EXPECT_EQ(Words(U::en_slownie(1000000, none, none, false, false)), QStringLiteral("one million"));
    // The largest 32-bit signed value runs through four groups: 2 billion, 147 million, 483
    // thousand, 647. "and" follows the hundreds inside each group that has them.
    EXPECT_EQ(Words(U::en_slownie(2147483647, none, none, false, false)),
              QStringLiteral("two billion one hundred and forty seven million four hundred and eighty three thousand "
                             "six hundred and forty seven"));
    // Compared without Words(): with no unit given, the blank after the number stays at the end.
    EXPECT_EQ(U::en_slownie(15, none, none, false, false), QStringLiteral("fifteen "));
}

TEST(Words, AmountsWithCurrencies)
{
    const struct {
        const char* amount;
        // Index of the currency. 0 gives złoty and grosz, and -1 gives the same words; 9 yields
        // the two numbers with no units at all.
        int row;
        const char* words;
    } cases[] = {
        {"2000.50", 0, "dwa tysiące złotych pięćdziesiąt groszy"},
        {"1.01", 0, "jeden złoty jeden grosz"},
        {"0", 0, "zero złotych zero groszy"},
        {"-1", -1, "jeden złoty zero groszy"},
        {"1 234 567,89", 0,
         "jeden milion dwieście trzydzieści cztery tysiące pięćset sześćdziesiąt siedem złotych osiemdziesiąt "
         "dziewięć groszy"},
        {"12.05", 0, "dwanaście złotych pięć groszy"},
        {"112", 0, "sto dwanaście złotych zero groszy"},
        {"22.02", 2, "dwadzieścia dwa dolary dwa centy"},
        {"5", 6, "pięć koron zero øre"},
        {"3", 4, "trzy ruble zero kopiejek"},
        {"5", 9, "pięć zero"},
        {"-", 0, "zero złotych zero groszy"},
        {"1,2,3", 0, "jeden złoty zero groszy"},
        {"12.999", 0, "dwanaście złotych dziewięćdziesiąt dziewięć groszy"},
        {".5", 0, "zero złotych zero groszy"},
        {"99999999999999999999", 0, ""},
    };
    // Compared exactly, so waluta_slownie itself must return single-spaced text. The fraction is
    // cut to two digits and not rounded: 12.999 gives 99 groszy. Blanks between thousands are
    // accepted, and twenty nines, which do not fit a qint64, give an empty text.
    for (const auto& k : cases)
        EXPECT_EQ(U::waluta_slownie(QString::fromUtf8(k.amount), k.row), QString::fromUtf8(k.words)) << k.amount;

    // This overload finds the currency by its code, in upper or lower case. An unknown code falls
    // back to złoty. The fraction digits are read as a plain number, so both "05" and "5" mean
    // five.
    EXPECT_EQ(U::waluta_slownie(QStringLiteral("3,05"), QStringLiteral("EUR")), QStringLiteral("trzy euro pięć centów"));
    EXPECT_EQ(U::waluta_slownie(QStringLiteral("2"), QStringLiteral("chf")), QStringLiteral("dwa franki zero centymów"));
    EXPECT_EQ(U::waluta_slownie(QStringLiteral("12,5"), QStringLiteral("xyz")), QStringLiteral("dwanaście złotych pięć groszy"));
    // Polish letters become their base Latin letters with the case kept; other characters stay.
    EXPECT_EQ(U::pl_trimpl(QStringLiteral("Zażółć Gęślą JAŹŃ ĄĘÓŁ")), QStringLiteral("Zazolc Gesla JAZN AEOL"));
}

TEST(FriendlyDate, RelativeToAnInjectedNow)
{
    // Leaving out the time means midnight, and for midnight the expected text has no time part:
    // "dziś" instead of "dziś, 00:00".
    const auto at = [](int y, int m, int d, int h = 0, int n = 0, int s = 0) {
        return ToTDateTime(QDateTime(QDate(y, m, d), QTime(h, n, s)));
    };
    // Passing the current time in keeps the results independent of the clock of the machine.
    const TDateTime now = at(2024, 5, 15, 10, 30);  // a Wednesday
    const struct {
        TDateTime when;
        const char* text;
    } cases[] = {
        {at(2024, 5, 15), "dziś"},
        {at(2024, 5, 15, 23, 59), "dziś, 23:59"},
        {at(2024, 5, 14, 14, 5), "wczoraj, 14:05"},
        {at(2024, 5, 12, 9, 0), "niedziela, 09:00"},
        {at(2024, 5, 8, 10, 31), "środa, 10:31"},
        {at(2024, 5, 8, 10, 30), "2024-05-08 10:30:00"},  // seven days: no longer this week
        {at(2024, 5, 17, 12, 0), "2024-05-17 12:00:00"},  // the future gets its date
        {at(2024, 1, 1), "2024-01-01"},
    };
    // The weekday form ends at exactly seven days: 8 May 10:31 is one minute short of that and
    // gives "środa", while 10:30 gives the full date.
    for (const auto& k : cases)
        EXPECT_EQ(U::dateToFriendlyString(k.when, now), QString::fromUtf8(k.text)) << k.text;
    // The day before the first of a month is not "wczoraj".
    EXPECT_EQ(U::dateToFriendlyString(at(2024, 5, 31, 20, 0), at(2024, 6, 1, 8, 0)), QStringLiteral("piątek, 20:00"));
}

// ---- identifier checks; every check digit is computed here from the published weights ----

QString WithCheckDigit(const QString& digits, std::initializer_list<int> weights, int (*check)(int))
{
    // Weights and digits advance together, so digits must be at least as long as the list of
    // weights.
    int sum = 0, i = 0;
    for (int w : weights)
        sum += w * digits.at(i++).digitValue();
    // check must return 0 to 9, or more than one character would be appended.
    return digits + QString::number(check(sum));
}

QString Nip(const QString& nine)
{
    // For 123456789 the weighted sum is 230 and 230 % 11 is 10, which the second modulo turns into
    // 0, giving 1234567890.
    return WithCheckDigit(nine, {6, 5, 7, 2, 3, 4, 5, 6, 7}, [](int s) { return s % 11 % 10; });
}
QString Regon(const QString& eight)
{
    // For 12345678 the sum is 192 and 192 % 11 is 5, giving 123456785.
    return WithCheckDigit(eight, {8, 9, 2, 3, 4, 5, 6, 7}, [](int s) { return s % 11 % 10; });
}
QString Pesel(const QString& ten)
{
    // For 4405140135 the sum is 101, so the check digit is 10 - 1 = 9. The outer modulo turns 10
    // into 0 when the sum is a multiple of ten.
    return WithCheckDigit(ten, {1, 3, 7, 9, 1, 3, 7, 9, 1, 3}, [](int s) { return (10 - s % 10) % 10; });
}

// The Polish IBAN of a 24-digit account, check digits by ISO 7064 over the whole number.
QString Iban(const QString& account)
{
    const QString number = account + QStringLiteral("252100");  // "PL00" moved to the end
    int mod = 0;
    // The number has 30 digits and fits no built-in integer, so the remainder is carried digit by
    // digit; mod stays below 97 and the product below 970.
    for (QChar c : number)
        mod = (mod * 10 + c.digitValue()) % 97;
    // 98 - mod lies between 2 and 98, so it is padded to two digits. The result is 26 digits
    // without the country letters.
    return QStringLiteral("%1").arg(98 - mod, 2, 10, QLatin1Char('0')) + account;
}

QString Isbn(const QString& nine)
{
    // The nine digits weigh 10 down to 2. For 030640615 the sum is 130, 130 % 11 is 9, and the
    // check value is 2.
    int sum = 0;
    for (int i = 0; i < 9; ++i)
        sum += (10 - i) * nine.at(i).digitValue();
    // The outer modulo turns 11 into 0 when the sum divides evenly; 10 is left and is written as
    // "X".
    const int check = (11 - sum % 11) % 11;
    return nine + (check == 10 ? QStringLiteral("X") : QString::number(check));
}

QString BreakLastDigit(const QString& s)
{
    // Expects a text ending in a digit. 9 wraps to 0, so the length stays the same and a refusal
    // can come only from the check value.
    const int last = s.back().digitValue();
    return s.chopped(1) + QString::number((last + 1) % 10);
}

TEST(IdentifierCheck, PolishNumbers)
{
    // A pattern between hash signs names a built-in check instead of being an expression. The
    // names are given in different letter cases.
    const QString nip = QStringLiteral("#NIP#"), regon = QStringLiteral("#regon#"), pesel = QStringLiteral("#Pesel#");
    for (const char* nine : {"123456789", "526104061", "779210734", "000000000"}) {
        const QString valid = Nip(QString::fromLatin1(nine));
        EXPECT_TRUE(U::RegEXPAutp(nip, valid)) << qPrintable(valid);
        // The country prefix, the blank and the dash are ignored before the digits are checked.
        EXPECT_TRUE(U::RegEXPAutp(nip, QStringLiteral("PL ") + valid.left(3) + QLatin1Char('-') + valid.mid(3)));
        EXPECT_FALSE(U::RegEXPAutp(nip, BreakLastDigit(valid))) << qPrintable(valid);
    }
    EXPECT_TRUE(U::RegEXPAutp(nip, QStringLiteral("DE123456789")));  // foreign: unchecked
    // A blank value passes: these checks judge what was entered, not whether something was
    // entered.
    EXPECT_TRUE(U::RegEXPAutp(nip, QStringLiteral("  ")));
    EXPECT_FALSE(U::RegEXPAutp(nip, QString(1000, QLatin1Char('1'))));
    // Ten characters, but only nine of them are digits.
    EXPECT_FALSE(U::RegEXPAutp(nip, QStringLiteral("12345678.0")));

    for (const char* eight : {"12345678", "01234567", "99999999"}) {
        const QString valid = Regon(QString::fromLatin1(eight));
        EXPECT_TRUE(U::RegEXPAutp(regon, valid)) << qPrintable(valid);
        EXPECT_TRUE(U::RegEXPAutp(regon, QStringLiteral("regon ") + valid));  // letters drop out
        EXPECT_FALSE(U::RegEXPAutp(regon, BreakLastDigit(valid)));
    }
    for (const char* ten : {"4405140135", "0221070890", "9912319999"}) {
        const QString valid = Pesel(QString::fromLatin1(ten));
        EXPECT_TRUE(U::RegEXPAutp(pesel, valid)) << qPrintable(valid);
        EXPECT_FALSE(U::RegEXPAutp(pesel, BreakLastDigit(valid)));
        // The ten digits without their check digit are too short.
        EXPECT_FALSE(U::RegEXPAutp(pesel, valid.left(10)));
    }
    EXPECT_TRUE(U::RegEXPAutp(pesel, QString()));
}

TEST(IdentifierCheck, IbanAndIsbn)
{
    const QString iban = QStringLiteral("#IBAN#"), isbn = QStringLiteral("#ISBN#");
    for (const char* account : {"109010140000071219812874", "000000000000000000000001", "249000050000460017880063"}) {
        const QString digits = Iban(QString::fromLatin1(account));
        EXPECT_TRUE(U::RegEXPAutp(iban, digits)) << qPrintable(digits);
        // A lower-case prefix, blanks and dashes are accepted for a Polish account.
        EXPECT_TRUE(U::RegEXPAutp(iban, QStringLiteral("pl") + digits.left(2) + QLatin1Char(' ') + digits.mid(2, 4) +
                                            QLatin1Char('-') + digits.mid(6)));
        EXPECT_FALSE(U::RegEXPAutp(iban, BreakLastDigit(digits)));
        // Unlike the tax number above, a foreign prefix is refused here, even before digits that
        // pass with "pl".
        EXPECT_FALSE(U::RegEXPAutp(iban, QStringLiteral("DE") + digits));
    }
    EXPECT_FALSE(U::RegEXPAutp(iban, QStringLiteral("PL61 1090 1014 0000 0712 1981 287!")));
    EXPECT_FALSE(U::RegEXPAutp(iban, QString(1000, QLatin1Char('9'))));

    // Nine digits whose check value is 0, and nine whose check value is 10 ("X").
    QString zero, ten;
    // Starting at 100000000 keeps the text at nine digits. Each step of the last digit adds 2 to
    // the sum, so both cases turn up soon: 100000001 has the sum 12 and gives "X", 100000006 has
    // the sum 22 and gives 0, which ends the loop.
    for (int n = 100000000; zero.isEmpty() || ten.isEmpty(); ++n) {
        const QString candidate = Isbn(QString::number(n));
        if (candidate.endsWith(QLatin1Char('0')) && zero.isEmpty())
            zero = candidate;
        if (candidate.endsWith(QLatin1Char('X')) && ten.isEmpty())
            ten = candidate;
    }
    for (const QString& valid : {zero, ten, Isbn(QStringLiteral("030640615"))}) {
        EXPECT_TRUE(U::RegEXPAutp(isbn, valid)) << qPrintable(valid);
        EXPECT_TRUE(U::RegEXPAutp(isbn, valid.left(1) + QStringLiteral("-") + valid.mid(1, 4) + QStringLiteral(" ") + valid.mid(5)));
    }
    EXPECT_TRUE(U::RegEXPAutp(isbn, QStringLiteral("0306406152")));
    EXPECT_FALSE(U::RegEXPAutp(isbn, QStringLiteral("0306406153")));
    // "X" stands for 10 and must not be taken for a check value of 0.
    EXPECT_FALSE(U::RegEXPAutp(isbn, zero.chopped(1) + QLatin1Char('X')));
    EXPECT_FALSE(U::RegEXPAutp(isbn, QStringLiteral("03064061")));
}

TEST(IdentifierCheck, EmailAndFreeExpressions)
{
    const QString email = QStringLiteral("#EMAIL#");
    // The address is searched for inside the text, so words around it do no harm; it needs a name
    // before "@" and a dot in the domain.
    EXPECT_TRUE(U::RegEXPAutp(email, QStringLiteral("pisz do: jan.kowalski@poczta.example.pl")));
    EXPECT_FALSE(U::RegEXPAutp(email, QStringLiteral("jan@localhost")));
    EXPECT_FALSE(U::RegEXPAutp(email, QStringLiteral("@example.com")));
    EXPECT_TRUE(U::RegEXPAutp(email, QString()));

    // Other patterns are regular expressions, matched anywhere in the text.
    EXPECT_TRUE(U::RegEXPAutp(QStringLiteral("[0-9]+-[0-9]+"), QStringLiteral("tel. 12-34")));
    EXPECT_FALSE(U::RegEXPAutp(QStringLiteral("[0-9]+-[0-9]+"), QStringLiteral("12 34")));
    EXPECT_FALSE(U::RegEXPAutp(QStringLiteral("ABC"), QStringLiteral("abc")));  // case counts
    EXPECT_TRUE(U::RegEXPAutp(QStringLiteral("a.b"), QStringLiteral("a\nb")));   // "." takes breaks
    // A broken expression raises instead of counting as no match.
    EXPECT_THROW(U::RegEXPAutp(QStringLiteral("(ab"), QStringLiteral("ab")), ERegExprError);
    // A pattern that runs away gives no match instead of stalling.
    EXPECT_FALSE(U::RegEXPAutp(QStringLiteral("(a*)*(a*)*b"), QString(40, QLatin1Char('a'))));
}

}  // namespace
