// The character sets of the .kod files: reading, order, pruning, and the shipped sets on
// texts in their code pages.

#include "document/encoding/CharacterSets.h"
#include "document/encoding/tests/EncodingTestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using encoding_tests::Bytes;
using encoding_tests::InCodePage;
using encoding_tests::SampleText;
using encoding_tests::ShippedCharsets;

namespace {

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QStringList FileNames(const TCharsetList& list)
{
    QStringList names;
    for (const TCharsetList::Entry& e : list.Entries())
        names << e.FileName;
    return names;
}

}  // namespace

TEST(EncodingDetection, KodFileGivesEveryField)
{
    const TKodowanie k = TCharsetList::ReadKodFile(
        "[Global]\r\nName=Próba\r\nHTML=iso-8859-2\r\nSystem=1\r\nCodePage=28592\r\n"
        "[change]\r\n161=165\r\n; comment\r\n\r\n422=7\r\n33\r\n-1=0\r\nx1=2\r\n3=y\r\n"
        "[DETECT]\r\n177\r\n182=ś and more = signs\r\n 188 \r\n0x41\r\n12.5\r\n");
    EXPECT_EQ(k.Nazwa, QStringLiteral("Próba"));
    EXPECT_EQ(k.HTML, QStringLiteral("iso-8859-2"));
    EXPECT_TRUE(k.Czys);
    EXPECT_EQ(k.CodePage, 28592);
    // Low 8 bits; a line without "=" is its own pair; a line with a number that is not
    // decimal is skipped whole, so the two tables stay side by side.
    EXPECT_EQ(k.TabK, Bytes({161, 422 & 0xFF, 33, 0xFF}));
    EXPECT_EQ(k.TabW, Bytes({165, 7, 33, 0}));
    EXPECT_EQ(k.TabU, Bytes({177, 182, 188}));
}

TEST(EncodingDetection, KodFileWithoutKeysOrSectionsGetsDefaults)
{
    for (const QByteArray& text : {QByteArray(), QByteArray("[global]\n"), QByteArray("name=outside\n[other]\n1\n")}) {
        const TKodowanie k = TCharsetList::ReadKodFile(text);
        EXPECT_TRUE(k.Nazwa.isEmpty());
        EXPECT_FALSE(k.Czys);
        EXPECT_EQ(k.CodePage, 0);
        EXPECT_TRUE(k.TabK.isEmpty() && k.TabW.isEmpty() && k.TabU.isEmpty()) << text.constData();
    }
}

TEST(EncodingDetection, CharsetFolderIsReadSortedWithoutRegardToCase)
{
    QTemporaryDir dir;
    WriteFile(dir.filePath("b.kod"), "[global]\ncodepage=2\n");
    WriteFile(dir.filePath("A.kod"), "[global]\ncodepage=1\n");
    WriteFile(dir.filePath("c.KOD"), "[global]\ncodepage=3\n");
    WriteFile(dir.filePath("d.txt"), "[global]\ncodepage=4\n");
    QDir(dir.path()).mkdir(QStringLiteral("e.kod"));
    TCharsetList list;
    list.WczytajKodowaniaZnakow(dir.path());
    EXPECT_EQ(FileNames(list), (QStringList{"A.kod", "b.kod", "c.KOD"}));
    EXPECT_EQ(list.Entries()[1].Kodowanie.CodePage, 2);

    TCharsetList none;
    none.WczytajKodowaniaZnakow(dir.filePath("missing"));
    EXPECT_TRUE(none.IsEmpty());
}

TEST(EncodingDetection, FirstSetByFileNameDecides)
{
    TCharsetList list;
    list.Add(QStringLiteral("z.kod"), "[global]\ncodepage=2\n[detect]\n200\n");
    list.Add(QStringLiteral("Y.kod"), "[global]\ncodepage=1\n[detect]\n201\n");
    // The sets are tried in list order, each over the whole file, not byte by byte.
    const TKodowanie* match = list.FindMatch(Bytes({'a', 200, 'b', 201}));
    ASSERT_NE(match, nullptr);
    EXPECT_EQ(match->CodePage, 1);
    EXPECT_EQ(list.FindMatch(Bytes({'a', 202})), nullptr);
}

// A detect byte another set changes tells the sets apart no longer: it goes, and no zero is
// left in its place, so a file with a NUL byte matches no set by it.
TEST(EncodingDetection, PrunedDetectBytesAreRemoved)
{
    TCharsetList list;
    list.Add(QStringLiteral("a.kod"), "[global]\ncodepage=1\n[detect]\n177\n190\n");
    list.Add(QStringLiteral("b.kod"), "[global]\ncodepage=2\n[change]\n177=185\n[detect]\n136\n");
    EXPECT_EQ(list.Entries()[0].Kodowanie.TabU, Bytes({190}));
    EXPECT_EQ(list.Entries()[1].Kodowanie.TabU, Bytes({136}));  // a set's own changes stay
    EXPECT_EQ(list.FindMatch(Bytes({'a', 0, 'b'})), nullptr);
    EXPECT_EQ(list.FindMatch(Bytes({177})), nullptr);
    ASSERT_NE(list.FindMatch(Bytes({190})), nullptr);
}

TEST(EncodingDetection, LongKodFileIsRead)
{
    QByteArray text = "[global]\ncodepage=1250\n[detect]\n";
    for (int i = 0; i < 10000; ++i)
        text += QByteArray::number(i % 50 + 128) + "\n";
    const TKodowanie k = TCharsetList::ReadKodFile(text);
    EXPECT_EQ(k.TabU.size(), 10000);
    EXPECT_EQ(quint8(k.TabU.back()), 49 + 128);
}

// Each shipped set picks its own texts, and stays clear of texts in Windows-1250 and 1252,
// which the Polish letters and the guess read.
TEST(EncodingDetection, ShippedSetsPickTheirTexts)
{
    const TCharsetList& sets = ShippedCharsets();
    ASSERT_EQ(sets.Count(), 5);
    const struct {
        const char* text;
        int codePage;
        int expected;  // 0: no set may match
    } cases[] = {
        {"polish", 28592, 28592}, {"czech", 28592, 28592}, {"polish", 852, 852},   {"czech", 852, 852},
        {"german", 852, 852},     {"russian", 1251, 1251}, {"russian", 20866, 20866}, {"russian", 866, 866},
        {"polish", 1250, 0},      {"czech", 1250, 0},      {"german", 1250, 0},     {"german", 1252, 0},
        {"german", 28592, 0},
    };
    for (const auto& c : cases) {
        const QByteArray bytes = InCodePage(SampleText(c.text), c.codePage);
        ASSERT_FALSE(bytes.isEmpty()) << c.text << ' ' << c.codePage;
        const TKodowanie* match = sets.FindMatch(bytes);
        EXPECT_EQ(match ? match->CodePage : 0, c.expected) << c.text << ' ' << c.codePage;
    }
}
