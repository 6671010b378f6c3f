// The console keeps only the last lines of what programs print, in its view and in the
// output collected for scripts, and says once that older lines were dropped: a program
// that never stops printing leaves the window working and its memory where it was.

#include "app/tests/MainWindowRig.h"
#include "app/tests/QuietStart.h"
#include "document/run/LumConsole.h"
#include "editor/ecEmbObj.h"
#include "engine/ecMemoStrings.h"
#include "storage/database/LumConfig.h"

#include <QApplication>
#include <QLineEdit>
#include <QtTest/QTest>

namespace {

const QString kNotice = QStringLiteral("[Usunięto starsze wiersze: konsola przechowuje ich najwyżej 100.]");

struct ConsoleBound : MainWindowRig {
    void SetUp() override
    {
        MainWindowRig::SetUp();
        QuietStart(*window);
        SetStoredLimit(QStringLiteral("100"));
        window->resize(1000, 700);
        window->show();
        window->KonsolaFolder = dir.path();
        window->KonsolaUstawFolder();
    }
    // As the settings store holds it, applied as after the settings window.
    void SetStoredLimit(const QString& value)
    {
        window->Config()->SetValue(QStringLiteral("Program"), QStringLiteral("ConsoleMaxLines"), value);
        window->LoadConfig(false);
    }
    QStringList View() const { return window->KonsolaTextSource->Lines()->ToStringList(); }
    // The last line of the view that holds something.
    QString LastLine() const
    {
        const QStringList view = View();
        for (qsizetype i = view.size() - 1; i >= 0; --i)
            if (!view[i].isEmpty())
                return view[i];
        return {};
    }
};

TEST_F(ConsoleBound, ViewKeepsTheLastLinesAndSaysOnceThatOlderWentAway)
{
    ConsoleEnter(QStringLiteral("seq 1 5000"));
    ConsoleSettle();
    QStringList view = View();
    EXPECT_LE(view.size(), 101);
    ASSERT_FALSE(view.isEmpty());
    EXPECT_EQ(view[0], kNotice);
    EXPECT_EQ(view.count(kNotice), 1);
    EXPECT_EQ(LastLine(), QStringLiteral("5000"));
    EXPECT_TRUE(view.contains(QStringLiteral("4950")));

    // More output and a calculation: the notice stays the one first line, and the newest
    // lines are the ones kept.
    ConsoleEnter(QStringLiteral("seq 1 300"));
    ConsoleSettle();
    ConsoleEnter(QStringLiteral("2+3"));
    ConsoleSettle();
    view = View();
    EXPECT_LE(view.size(), 101);
    EXPECT_EQ(view[0], kNotice);
    EXPECT_EQ(view.count(kNotice), 1);
    EXPECT_TRUE(view.contains(QStringLiteral("300")));
    EXPECT_TRUE(view.contains(QStringLiteral("%: 2+3")));
    EXPECT_FALSE(view.contains(QStringLiteral("5000")));

    // Output that fits says nothing.
    window->KonsolaTextSource->Lines()->Clear();
    ConsoleEnter(QStringLiteral("seq 1 50"));
    ConsoleSettle();
    view = View();
    EXPECT_FALSE(view.contains(kNotice)) << view.join(u'|').toStdString();
    EXPECT_EQ(LastLine(), QStringLiteral("50"));
}

TEST_F(ConsoleBound, CollectedOutputKeepsTheLastLines)
{
    window->KonsolaWykonajKomende(QStringLiteral("seq 1 5000"), false, dir.path(), false, true);
    ConsoleSettle();
    // The output ends with a break, so its last line is the empty one after "5000".
    const QStringList lines = window->globalResults.Text().split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 102) << "the notice, 100 lines and the rest after the last break";
    EXPECT_EQ(lines[0], kNotice);
    EXPECT_EQ(lines[1], QStringLiteral("4902"));
    EXPECT_EQ(lines[99], QStringLiteral("5000"));
    EXPECT_EQ(lines[100], QString());

    window->KonsolaWykonajKomende(QStringLiteral("printf '1\\n2\\n3'"), false, dir.path(), false, true);
    ConsoleSettle();
    EXPECT_EQ(window->globalResults.Text(), QStringLiteral("1\r\n2\r\n3\r\n"));
}

// A program that never ends its output: while it runs the window handles its events, the
// kept lines stay at the limit however many came, and Esc in the prompt stops it.
TEST_F(ConsoleBound, EndlessOutputStaysAtTheLimitAndStopsWithEsc)
{
    // Numbered lines tell how many have come; "yes" is the plain case.
    window->KonsolaWykonajKomende(QStringLiteral("seq 1 1000000000"), true, dir.path(), true, true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return LastLine().toLongLong() > 300000; }, 60000)) << LastLine().toStdString();
    EXPECT_LE(View().size(), 101);
    EXPECT_EQ(View().count(kNotice), 1);
    EXPECT_EQ(window->globalResults.Count(), 100);
    EXPECT_GT(window->globalResults.Dropped(), 300000 - 100);
    window->eKonsolaKomenda->setFocus();
    QTest::keyClick(window->eKonsolaKomenda, Qt::Key_Escape);
    ConsoleSettle();
    EXPECT_FALSE(window->Konsola->Active());

    window->KonsolaTextSource->Lines()->Clear();
    ConsoleEnter(QStringLiteral("yes"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return View().count(QStringLiteral("y")) >= 100; }, 60000));
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents();
    EXPECT_LE(View().size(), 101);
    EXPECT_EQ(View()[0], kNotice);
    QTest::keyClick(window->eKonsolaKomenda, Qt::Key_Escape);
    ConsoleSettle();
    EXPECT_FALSE(window->Konsola->Active());
    EXPECT_EQ(LastLine(), QStringLiteral("Polecenie przerwane."));
}

TEST_F(ConsoleBound, StoredLimitOutsideItsRangeGivesTheDefault)
{
    const struct {
        const char* stored;
        int limit;
    } cases[] = {{"100", 100}, {"1", 1}, {"0", 10000}, {"-5", 10000}, {"abc", 10000}, {"99999999", 10000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        SetStoredLimit(QString::fromLatin1(c.stored));
        EXPECT_EQ(window->KonsolaMaxLinie, c.limit);
        EXPECT_EQ(window->globalResults.Limit(), c.limit);
    }
}

}  // namespace
