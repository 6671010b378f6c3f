// The console's texts without a window: calculator values, the prompt's short folder,
// where "cd" leads, and the repair of letters read in the wrong code page.

#include "app/ConsoleFolders.h"
#include "app/ConsoleRepair.h"
#include "app/ConsoleValues.h"
#include "calc/SysMathValue.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

CalcValue Matrix(std::initializer_list<std::initializer_list<CalcValue>> rows)
{
    CalcMatrix m(int(rows.size()), int(rows.begin()->size()));
    int r = 0;
    for (const auto& row : rows) {
        int c = 0;
        for (const CalcValue& v : row)
            m.At(r, c++) = v;
        ++r;
    }
    return m;
}

TEST(ConsoleText, ValuesAsText)
{
    const struct {
        CalcValue value;
        const char* text;
    } cases[] = {
        {CalcValue::FromReal(2.5), "2.5"},
        {CalcValue::FromReal(1.0 / 3), "0.3333"},
        {CalcValue::FromReal(2.99996), "3"},
        {CalcValue::FromReal(-0.00001), "0"},
        {CalcComplex(5), "5"},
        {CalcComplex(1.23456, 0), "1.2346"},
        {CalcComplex(3, 4), "3 + 4i"},
        {CalcComplex(3, 1), "3 + i"},
        {CalcComplex(3, -1), "3 - i"},
        {CalcComplex(3, -2.5), "3 - 2.5i"},
        // The imaginary part is written whole, only the real part is rounded.
        {CalcComplex(0.333333, 0.123456), "0.3333 + 0.123456i"},
        {CalcComplex(0, 1), "i"},
        {CalcComplex(0, -1), "-i"},
        {CalcComplex(0, 2), "2i"},
        {CalcValue::FromText(QStringLiteral("1.23456")), "1.2346"},
        {CalcValue::FromText(QStringLiteral("\"Zażółć\"")), "\"Zażółć\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VtoS(c.value), QString::fromUtf8(c.text)) << c.text;

    EXPECT_EQ(ArrayToSTR(Matrix({{CalcComplex(1), CalcComplex(2)}, {CalcComplex(3), CalcComplex(4)}})),
              QStringLiteral("[  1   2 ]\r\n[  3   4 ]\r\n"));
    // Each column as wide as its longest text.
    EXPECT_EQ(ArrayToSTR(Matrix({{CalcComplex(10), CalcComplex(0, 1)}, {CalcComplex(3), CalcComplex(2, -1)}})),
              QStringLiteral("[  10       i ]\r\n[   3   2 - i ]\r\n"));
    EXPECT_EQ(FTF(0.12345), 0.1235);
}

TEST(ConsoleText, PromptShortensLongFolders)
{
    const struct {
        const char* folder;
        const char* shown;
    } cases[] = {
        {"/home/anna", "/home/anna"},
        {"/home/user/projects/very/long/folder/name", "/home/user/projects/very/.../name"},
        {"/home/user/projects/very/long/folder/name/", "/home/user/projects/very/.../name"},
        {"/srv/www/aplikacje/klient/moduly/bin", "/srv/www/aplikacje/klient/.../bin"},
        // Nothing to leave out: the last folder alone is too long.
        {"/a/bardzo-dluga-nazwa-katalogu-projektu", "/a/bardzo-dluga-nazwa-katalogu-projektu"},
        {"/jedna-bardzo-dluga-nazwa-katalogu-projektu", "/jedna-bardzo-dluga-nazwa-katalogu-projektu"},
    };
    for (const auto& c : cases) {
        const QString shown = ShortFolder(QString::fromUtf8(c.folder));
        EXPECT_EQ(shown, QString::fromUtf8(c.shown)) << c.folder;
        if (shown.contains(QLatin1String("/..."))) {
            EXPECT_LT(shown.size(), 34) << c.folder;
        }
    }

    EXPECT_EQ(RunFolderOfPrompt(QStringLiteral("/home/anna/>")), QStringLiteral("/home/anna"));
    EXPECT_EQ(RunFolderOfPrompt(QStringLiteral("/>")), QStringLiteral("/"));
}

TEST(ConsoleText, CdLeadsFromTheRunFolder)
{
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a"));
    const QString b = a + QStringLiteral("/b");
    const QString spaced = a + QStringLiteral("/z spacją");
    QDir().mkpath(b);
    QDir().mkpath(spaced);
    QFile file(a + QStringLiteral("/plik.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    const struct {
        QString from;
        QString parameters;
        QString to;
    } cases[] = {
        {b, QStringLiteral(".."), a},
        {a, QStringLiteral("b"), b},
        {b, QStringLiteral("../b/./.."), a},
        {a, QStringLiteral("\"z spacją\""), spaced},
        {a, QStringLiteral("'z spacją'"), spaced},
        {a, b, b},
        {QStringLiteral("/"), QStringLiteral(".."), QStringLiteral("/")},
        // A missing folder, a file and nothing at all leave the folder as it was.
        {a, QStringLiteral("brak"), a},
        {a, QStringLiteral("plik.txt"), a},
        {a, QString(), a},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FolderAfterCd(c.from, c.parameters), c.to) << c.parameters.toStdString();
}

TEST(ConsoleText, RepairsLettersOfAnotherCodePage)
{
    const struct {
        const char* line;
        const char* repaired;
    } cases[] = {
        // UTF-8 read as Windows-1250, also with a byte that code page leaves undefined (Ń).
        {"Ĺ›wiat ĹĽĂłĹ‚w", "świat żółw"},
        {"Ĺ\xC2\x83" "ajpierw", "Ńajpierw"},
        // Code page 852 read as Windows-1250.
        {"b©d\xC4\xBE", "będż"},
        {"zwykły tekst", "zwykły tekst"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RepairPolishLetters(QString::fromUtf8(c.line)), QString::fromUtf8(c.repaired)) << c.line;
}

}  // namespace
