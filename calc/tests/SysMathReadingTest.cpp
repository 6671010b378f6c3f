#include "calc/SysMath.h"
#include "calc/tests/CalcTestSupport.h"

#include <cmath>
#include <gtest/gtest.h>

TEST(CalcReading, OperatorsBindByTheCalculatorsPriorities)
{
    TObliczenia e;
    RunCommands(e, {
        {"1+2*3", C(7)},
        {"2*3+1", C(7)},
        {"2^3^2", C(64)},          // equal priorities group from the left
        {"2^3*2", C(16)},
        {"-2^2", C(4)},            // the sign belongs to the 2
        {"2^(-1)", C(0.5)},
        {"2*-3", C(-6)},
        {"6/-3*2", C(-4)},
        {"1+2)", C(3)},            // a stray ")" is ignored
        {"0.1 + 0.2 = 0.3", C(0.1)},  // comparisons bind before +
        {"(0.1 + 0.2) = 0.3", C(1)},
        {"2 > 1 && 3 > 2", C(1)},
        {"1 <=> 1", C(1)},         // read as =
        {"1 <=> 2", C(0)},
        {"0 => 5", C(1)},
        {"1 || 0", C(1)},
        {"not 0", C(1)},
        {"SIN(0)", C(0)},          // functions in any case
        {"sin 0", C(0)},           // a number may follow a prefix function directly
        {"-2", C(-2)},
        {"- 2", C(-2)},
        {"3-1-1", C(1)},
        {"", kEmpty},
    });
}

TEST(CalcReading, ArgumentsWithOrWithoutParenthesesGiveOnePostfixList)
{
    TObliczenia e;
    for (const char* s : {"log(8,2)", "log 8 2", "8 2 log", "LOG(8, 2)"}) {
        const Outcome o = Exec(e, s);
        EXPECT_EQ(o.code, 0) << s;
        EXPECT_TRUE(CloseValue(o.value, C(3))) << s;
        EXPECT_EQ(e.ONP().toLower(), QStringLiteral("8\r\n2\r\nlog\r\n")) << s;
    }
    Exec(e, "2*3+1");
    EXPECT_EQ(e.ONP(), QStringLiteral("2\r\n3\r\n*\r\n1\r\n+\r\n"));
    Exec(e, "-(4)");
    EXPECT_EQ(e.ONP(), QStringLiteral("4\r\nzmienznak\r\n"));
}

TEST(CalcReading, SignsAndMissingOperandsFail)
{
    TObliczenia e;
    Exec(e, "x::=2");
    RunCommands(e, {
        {"(1+2", kEmpty, kbSkladnia},     // the "(" is left over
        {"1,2", kEmpty, kbSkladnia},
        {"-x", kEmpty, kbLiczbaArgumentow},  // a prefix minus before a name goes out first
        {"-sin(2)", kEmpty, kbLiczbaArgumentow},
        {"sin x", kEmpty, kbLiczbaArgumentow},
        {"-(x)", C(-2)},
        {"sin(x)", CalcValue(CalcComplex(std::sin(2.0)))},
        {"0-x", C(-2)},
        {"x >= -1", C(1)},
        {"x <= -1", C(0)},
        {"2^-1", kEmpty, kbLiczbaArgumentow},  // the minus after ^ subtracts
        {"2+-3", kEmpty, kbLiczbaArgumentow},
        {"--3", kEmpty, kbLiczbaArgumentow},
        {"1e-5", kEmpty, kbSkladnia},     // read as 1e, -, 5
        {"3 4", kEmpty, kbSkladnia},
        {"1 + ą", kEmpty, kbSkladnia},
        {"x := 5", kEmpty, kbSkladnia},   // a blank before := makes no definition
        {"x ::= 5", kEmpty, kbSkladnia},
    });
}

TEST(CalcReading, StringLiteralsKeepQuotesAndTranslateEscapes)
{
    TObliczenia e;
    RunCommands(e, {
        {R"("a\nb")", T("\"a\r\nb\"")},
        {R"("say \"hi\"")", T("\"say \"hi\"\"")},
        {R"("back\\slash \'q\' \t")", T("\"back\\slash 'q' \\t\"")},
        {R"("open)", T("\"open")},          // runs to the end
        {R"("a" + "b")", T("\"ab\"")},
        {"' a b'", T("' a b'")},           // a lone apostrophe runs to the next one
        {"'ab'", T("'ab'")},               // an apostrophe word is a text
        {R"("a,b")", T("\"a,b\"")},
    });
    e.SetStringSupport(false);
    RunCommands(e, {
        {R"("ab")", kEmpty, kbSkladnia},
        {"'ab'", T("'ab'")},
    });
}

TEST(CalcReading, OnlySuccessfulResultsEnterTheHistory)
{
    TObliczenia e;
    EXPECT_EQ(e.Historia().Ilosc(), 0);
    Exec(e, "1+1");
    EXPECT_EQ(e.Historia().Ilosc(), 1);
    Exec(e, "1/0");
    Exec(e, "(1");
    Exec(e, "x::=3");
    Exec(e, "f(x):=x");
    Exec(e, "// 2");
    Exec(e, "1+1", false);
    EXPECT_EQ(e.Historia().Ilosc(), 1);
    Exec(e, "#1*3");
    ASSERT_EQ(e.Historia().Ilosc(), 2);
    EXPECT_TRUE(SameValue(e.Historia().at(1)->Wartosc(), C(6)));
}

TEST(CalcReading, RezultatEvaluatesTheLastListAgain)
{
    TObliczenia e;
    Exec(e, "y::=2");
    Exec(e, "y*3");
    e.ZmienneDodaj(QStringLiteral("y"), 0, C(7), 1, QString());
    EXPECT_TRUE(SameValue(e.Rezultat(), C(21)));
    EXPECT_EQ(e.Historia().Ilosc(), 1);
    Exec(e, "y::=5");  // its own expression is now the last list
    EXPECT_TRUE(SameValue(e.Rezultat(), C(5)));

    Exec(e, ".");  // a number that cannot be converted: the failure reaches Rezultat's caller
    EXPECT_EQ(e.Blad(), kbNieznany);
    EXPECT_THROW(e.Rezultat(), ECalcError);
}
