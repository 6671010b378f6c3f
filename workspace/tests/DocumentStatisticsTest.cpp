// The statistics of a document's text: word boundaries and case, the word table's cap and
// order, the character and word rows, and the MD5 of files against md5sum.

#include "engine/ecMemoStrings.h"
#include "workspace/DocumentStatistics.h"
#include "workspace/FileMd5.h"

#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using Table = std::vector<std::pair<QString, qint64>>;

// Flattens the word table to pairs, which gtest can compare with ==. The order is kept, so a
// comparison checks the sorting as well as the counts.
Table TableOf(const DocumentStatistics& stats)
{
    Table table;
    for (const WordCount& w : stats.WordTable)
        table.emplace_back(w.Word, w.Count);
    return table;
}

// The text goes through a line store first, and both the store's own text and the store are handed
// on. Characters and words are counted from the first, the line figures come from the second.
DocumentStatistics Gather(const QString& text)
{
    TSyntMemoStrings lines;
    lines.SetTextStr(text);
    return GatherStatistics(lines.Text(), &lines);
}

TEST(DocumentStatistics, CountsWordsAndOrdersThemByTheExchangeRule)
{
    // First seen order is ala, ma, kota, a, kot, alę. Only "ma" has a count above 1, so it trades
    // places with "ala" and the other words stay where they were.
    const DocumentStatistics stats = Gather(QStringLiteral("Ala ma kota, a kot ma Alę."));
    EXPECT_EQ(stats.Words, 7);
    EXPECT_EQ(stats.Characters, 26);
    // "ala" and "alę" are two words: ę is a letter of its own, not an accented e.
    EXPECT_EQ(TableOf(stats), (Table{{QStringLiteral("ma"), 2},
                                     {QStringLiteral("ala"), 1},
                                     {QStringLiteral("kota"), 1},
                                     {QStringLiteral("a"), 1},
                                     {QStringLiteral("kot"), 1},
                                     {QStringLiteral("alę"), 1}}));
}

TEST(DocumentStatistics, WordBoundariesAndCase)
{
    const struct {
        const char16_t* text;
        qint64 words;
        Table table;
    } cases[] = {
        {u"", 0, {}},
        // The last word ends with the text.
        {u"kot", 1, {{u"kot"_qs, 1}}},
        // Digits, underscores and letters outside the Polish alphabet separate words.
        {u"abc1def_GHI", 3, {{u"abc"_qs, 1}, {u"def"_qs, 1}, {u"ghi"_qs, 1}}},
        {u"año straße", 4, {{u"a"_qs, 1}, {u"o"_qs, 1}, {u"stra"_qs, 1}, {u"e"_qs, 1}}},
        // Only A-Z are lowered: "Ż" and "ż" stay apart.
        {u"Żaba żaba ŻABA", 3, {{u"Żaba"_qs, 2}, {u"żaba"_qs, 1}}},
        // Nothing but characters above U+00FF: no word at all.
        {u"Жук 漢字 😀", 0, {}},
    };
    for (const auto& c : cases) {
        // The cases are UTF-16 literals, read up to their terminating zero; the empty one
        // therefore gives an empty string.
        const QString text = QString::fromUtf16(c.text);
        const DocumentStatistics stats = Gather(text);
        EXPECT_EQ(stats.Words, c.words) << text.toStdString();
        EXPECT_EQ(TableOf(stats), c.table) << text.toStdString();
        // Characters are UTF-16 units, so an emoji counts as two: "Жук 漢字 😀" has 3 + 1 + 2 + 1 + 2
        // = 9.
        EXPECT_EQ(stats.Characters, text.size());
    }
}

TEST(DocumentStatistics, CharacterCountersAndLines)
{
    // The 16 characters are 5 up to the first line feed, 7 in the second line with its break, 2
    // for the empty line's break and 2 in "xy". Three breaks make four lines, and "abc ą" is the
    // longest with 5.
    const DocumentStatistics stats = Gather(QStringLiteral("é\tą\r\nabc ą\r\n\r\nxy"));
    EXPECT_EQ(stats.Characters, 16);
    EXPECT_EQ(stats.CharacterCounts[0xE9], 1);
    EXPECT_EQ(stats.CharacterCounts['\t'], 1);
    EXPECT_EQ(stats.CharacterCounts['\r'], 3);
    qint64 counted = 0;
    for (qint64 n : stats.CharacterCounts)
        counted += n;
    EXPECT_EQ(counted, 16 - 2) << "ą (U+0105) has no counter";
    EXPECT_EQ(stats.Lines, 4);
    EXPECT_EQ(stats.LongestLine, 5) << "line breaks are not part of a line";

    // Without a line store there is nothing to take lines from, so the figure stays 0 even for a
    // text that is not empty.
    EXPECT_EQ(GatherStatistics(u"abc", nullptr).Lines, 0);
}

TEST(DocumentStatistics, RowsAsTheGridsShowThem)
{
    // Eight characters, so one is 12.50 % and two are 25.00 %. "Ą" gets no row but still counts in
    // the total, which is why the five rows add up to 87.50 % only.
    const DocumentStatistics stats = Gather(QStringLiteral("ma\tma Ą!"));
    const QList<StatisticsRow> chars = CharacterRows(stats);
    // An assertion that stops the test, because the loop below indexes five rows.
    ASSERT_EQ(chars.size(), 5);
    const StatisticsRow expected[] = {
        {u" ASCII:9"_qs, u"  1"_qs, u"  12.50 %"_qs},
        {u" ASCII:32"_qs, u"  1"_qs, u"  12.50 %"_qs},
        {u"  !"_qs, u"  1"_qs, u"  12.50 %"_qs},
        {u"  a"_qs, u"  2"_qs, u"  25.00 %"_qs},
        {u"  m"_qs, u"  2"_qs, u"  25.00 %"_qs},
    };
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(chars[i].Item, expected[i].Item) << i;
        EXPECT_EQ(chars[i].Count, expected[i].Count) << i;
        EXPECT_EQ(chars[i].Share, expected[i].Share) << i;
    }

    // Seven words in all: "ma" is 2/7 = 28.57 %, a word seen once is 1/7 = 14.29 %.
    const QList<StatisticsRow> words = WordRows(Gather(QStringLiteral("Ala ma kota, a kot ma Alę.")));
    ASSERT_EQ(words.size(), 6);
    EXPECT_EQ(words[0].Item, u" ma"_qs);
    EXPECT_EQ(words[0].Count, u"  2"_qs);
    EXPECT_EQ(words[0].Share, u"  28.57 %"_qs);
    EXPECT_EQ(words[5].Share, u"  14.29 %"_qs);

    // An empty text has a total of zero to take shares of; both lists must come back empty.
    EXPECT_TRUE(CharacterRows(Gather({})).isEmpty());
    EXPECT_TRUE(WordRows(Gather({})).isEmpty());
}

TEST(DocumentStatistics, TableKeepsTheFirstTenThousandWordsAndCountsTheRest)
{
    // 12000 distinct words of letters only, the last new ones repeated: still outside.
    auto word = [](int n) {
        // Writes n in base 26 with the lowest digit first, so different numbers give different
        // words: 26 is "ab", 27 is "bb". The isEmpty() test lets 0 through the loop once, giving
        // "a" instead of an empty word.
        QString w;
        for (; n > 0 || w.isEmpty(); n /= 26)
            w += QChar(u'a' + n % 26);
        return w;
    };
    QString text;
    for (int i = 0; i < 12000; ++i)
        text += word(i) + u' ';
    // word(11999) was new only after the table had filled, so its second appearance must not bring
    // it in. word(0) was stored first and reaches 3, the highest count. With these three the total
    // is 12003, since words outside the table are still counted.
    text += word(11999) + u' ' + word(0) + u' ' + word(0);
    const DocumentStatistics stats = Gather(text);
    EXPECT_EQ(stats.Words, 12003);
    ASSERT_EQ(stats.WordTable.size(), size_t(DocumentStatistics::MaxWords));
    EXPECT_EQ(stats.WordTable[0].Word, word(0));
    EXPECT_EQ(stats.WordTable[0].Count, 3);
    for (const WordCount& w : stats.WordTable)
        ASSERT_NE(w.Word, word(11999));
}

TEST(DocumentStatistics, AWordOfAHundredThousandLetters)
{
    // The long word and "x" both occur once, so they keep their order in the text. The line is
    // 100000 + 2 characters long.
    const QString text = QString(100000, u'Ł') + QStringLiteral(" x");
    const DocumentStatistics stats = Gather(text);
    EXPECT_EQ(stats.Words, 2);
    ASSERT_EQ(stats.WordTable.size(), 2u);
    EXPECT_EQ(stats.WordTable[0].Word.size(), 100000);
    EXPECT_EQ(stats.LongestLine, 100002);
}

// The table found through the index equals the one the plain procedure builds: a search
// through the table for every word, then the exchange sort.
Table LinearTable(const QString& text)
{
    Table table;
    QString current;
    // Closes the word collected so far. With nothing collected it returns at once, so a run of
    // separators or a leading one adds no empty word.
    auto end = [&] {
        if (current.isEmpty())
            return;
        QString lowered;
        // Only A-Z move, by 32: "Q" (81) becomes "q" (113), while "Ż" is kept as it is.
        for (QChar c : current)
            lowered += c >= u'A' && c <= u'Z' ? QChar(c.unicode() + 32) : c;
        auto found = std::find_if(table.begin(), table.end(), [&](const auto& e) { return e.first == lowered; });
        // The limit is checked only for a word not found, so words already stored go on being
        // counted when the table is full.
        if (found != table.end())
            ++found->second;
        else if (table.size() < size_t(DocumentStatistics::MaxWords))
            table.emplace_back(lowered, 1);
        current.clear();
    };
    // IsWordCharacter is shared with the counted code, so this procedure checks the table alone;
    // which characters are letters is checked by WordBoundariesAndCase.
    for (QChar c : text) {
        if (IsWordCharacter(c))
            current += c;
        else
            end();
    }
    // A word that ends with the text has no separator after it to close it.
    end();
    // This sort is not stable, and the order of equal counts depends on its exact swaps: a1 b1 c2
    // becomes c2 b1 a1, where a stable sort would give c2 a1 b1. Writing the bound as i + 1 <
    // size() keeps an empty table from wrapping the unsigned size.
    for (size_t i = 0; i + 1 < table.size(); ++i)
        for (size_t j = i + 1; j < table.size(); ++j)
            if (table[i].second < table[j].second)
                std::swap(table[i], table[j]);
    return table;
}

TEST(DocumentStatistics, IndexedTableEqualsTheLinearProcedureOnRandomTexts)
{
    const char16_t alphabet[] = u"aAbBzZąĄżŻłŁóÓ  \r\n,.1é漢";
    const int size = int(std::size(alphabet)) - 1;  // the first 14 are letters
    // A fixed seed gives the same texts on every run, so a failing round can be repeated.
    QRandomGenerator random(158);
    for (int round = 0; round < 30; ++round) {
        // Short words from a small alphabet repeat often; long ones are mostly new.
        const int maxRun = 1 + round % 6;
        QString text;
        const int length = 500 + int(random.bounded(4000));
        while (text.size() < length) {
            // Runs are 1 to maxRun letters long. With maxRun 1 the 14 letters make at most 11
            // words, because A, B and Z are lowered onto a, b and z.
            const int run = 1 + int(random.bounded(maxRun));
            for (int i = 0; i < run; ++i)
                text += QChar(alphabet[random.bounded(14)]);
            // One separator from the last nine entries closes every run; without it neighbouring
            // runs would join into longer words.
            text += QChar(alphabet[14 + random.bounded(size - 14)]);
        }
        ASSERT_EQ(TableOf(Gather(text)), LinearTable(text)) << "round " << round;
    }
}

// Digests as md5sum gives them, for the empty file, a small one and one of many pieces.
// The tool counts a file piece by piece as it decodes it: cut anywhere (inside a word, between
// CR and LF, before a final break), the pieces must give the figures of the whole text and
// the lines of the text store.
TEST(DocumentStatistics, CountingInPiecesEqualsCountingTheWhole)
{
    const QString texts[] = {
        QString(),
        QStringLiteral("Ala ma kota,\r\na kot ma Alę."),
        QStringLiteral("\r"),
        QStringLiteral("a\r"),
        QStringLiteral("a\r\n"),
        QStringLiteral("\n\n"),
        QStringLiteral("\r\r\n\rżółw\n"),
        QStringLiteral("x\f\n yy\x85"),
        QStringLiteral("Źdźbło\u2028źdźbło\tŹDŹBŁO"),
        QStringLiteral("wyraz"),
    };
    for (const QString& text : texts) {
        // The line figures of the whole come from the line store, while the counter below sees
        // nothing but pieces of text. Comparing them holds the counter to the store's idea of a
        // line break, for a lone CR, a form feed or U+2028 too.
        const DocumentStatistics whole = Gather(text);
        // Both cuts run from 0 to the size inclusive, so any of the three pieces may be empty. The
        // five letters of "wyraz" are split in 21 ways, and an empty text still gets one round of
        // three empty pieces.
        for (qsizetype cut1 = 0; cut1 <= text.size(); ++cut1) {
            for (qsizetype cut2 = cut1; cut2 <= text.size(); ++cut2) {
                StatisticsCounter counter(true);
                counter.Feed(QStringView(text).first(cut1));
                counter.Feed(QStringView(text).sliced(cut1, cut2 - cut1));
                counter.Feed(QStringView(text).sliced(cut2));
                const DocumentStatistics pieces = counter.Finish();
                const QString where = text + QStringLiteral(" cut at %1, %2").arg(cut1).arg(cut2);
                EXPECT_EQ(pieces.Characters, whole.Characters) << where.toStdString();
                EXPECT_EQ(pieces.Words, whole.Words) << where.toStdString();
                EXPECT_EQ(pieces.Lines, whole.Lines) << where.toStdString();
                EXPECT_EQ(pieces.LongestLine, whole.LongestLine) << where.toStdString();
                EXPECT_EQ(pieces.CharacterCounts, whole.CharacterCounts) << where.toStdString();
                EXPECT_EQ(TableOf(pieces), TableOf(whole)) << where.toStdString();
            }
        }
    }
}

TEST(DocumentStatistics, Md5EqualsMd5sum)
{
    QTemporaryDir dir;
    // The 7 extra bytes keep the size from being a multiple of any usual buffer size, so the last
    // read is a short one.
    QByteArray big(3 * 1024 * 1024 + 7, '\0');
    // i * 131 alone repeats its low byte every 256 bytes. The shifted term changes every 512 bytes
    // and stretches the period to 131072, so that a small block lost or read twice shows in the
    // digest.
    for (qsizetype i = 0; i < big.size(); ++i)
        big[i] = char((i * 131) ^ (i >> 9));
    const std::pair<const char*, QByteArray> files[] = {
        {"pusty.txt", {}},
        {"zażółć.txt", QByteArray("Za\xbf\xf3\xb3\xe6 g\xea\x9cl\xb9 ja\x9f\xf1.\r\n")},
        {"duży.bin", big},
    };
    for (const auto& [name, bytes] : files) {
        const QString path = dir.filePath(QString::fromUtf8(name));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        // Closing flushes QFile's buffer; the other process would otherwise read an incomplete
        // file.
        f.close();
        QProcess md5sum;
        md5sum.start(QStringLiteral("md5sum"), {path});
        // Also false when md5sum could not be started, so this test needs the tool on the PATH.
        ASSERT_TRUE(md5sum.waitForFinished(30000));
        // The digest is the first 32 characters of the output; the file name follows it.
        const QString expected = QString::fromLatin1(md5sum.readAllStandardOutput().left(32));
        EXPECT_EQ(FileMd5(path), expected) << name;
    }
    // The well-known digest of empty input, checked without relying on the tool.
    EXPECT_EQ(FileMd5(dir.filePath(QStringLiteral("pusty.txt"))), u"d41d8cd98f00b204e9800998ecf8427e"_qs);
    EXPECT_FALSE(FileMd5(dir.filePath(QStringLiteral("brak.txt"))));
    EXPECT_FALSE(FileMd5(dir.path())) << "a folder has no bytes to digest";
}

#ifdef TALDRIX_STATS_TOOL
TEST(DocumentStatistics, ToolPrintsTheFiguresAndTheDigest)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tekst.txt"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The literal is split after \xBF because the "A" of "Ala" is a hexadecimal digit and would be
    // read as part of the escape.
    f.write("\xEF\xBB\xBF" "Ala ma kota,\r\na kot ma Al\xC4\x99.");
    f.close();
    // The checks inside are EXPECT ones, because gtest's ASSERT macros return without a value and
    // this lambda returns a string.
    auto run = [&](const QStringList& args) {
        QProcess tool;
        tool.start(QStringLiteral(TALDRIX_STATS_TOOL), args);
        EXPECT_TRUE(tool.waitForFinished(30000));
        EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
        return QString::fromUtf8(tool.readAllStandardOutput());
    };
    // Lines, words, characters, longest line, then the path. The 27 characters are 12 + 2 for the
    // first line and its break and 13 for the second; the byte order mark is not among them.
    EXPECT_EQ(run({path}), QStringLiteral("2 7 27 13 %1\n").arg(path));
    EXPECT_TRUE(run({QStringLiteral("--words"), path}).startsWith(u"2\tma\n1\tala\n1\tkota\n"_qs));
    EXPECT_EQ(run({QStringLiteral("--md5"), path}).left(32), *FileMd5(path));

    // Several of the pieces the tool decodes at a time, with two- and three-byte characters
    // and CR LF falling across every kind of piece end.
    QString big;
    // The changing number and the 0 to 12 trailing letters vary the length of the lines, so the
    // piece ends fall at different places in them.
    for (int i = 0; big.size() < 300000; ++i)
        big += QStringLiteral("Źdźbło żółw%1 ąę€ %2\r\n").arg(i % 97).arg(QString(i % 13, u'ł'));
    const QString bigPath = dir.filePath(QStringLiteral("duzy.txt"));
    QFile g(bigPath);
    ASSERT_TRUE(g.open(QIODevice::WriteOnly));
    g.write(big.toUtf8());
    g.close();
    // Counted from the string in memory, while the tool has to reach the same figures by decoding
    // the UTF-8 file.
    const DocumentStatistics expected = Gather(big);
    EXPECT_EQ(run({bigPath}), QStringLiteral("%1 %2 %3 %4 %5\n")
                                  .arg(expected.Lines)
                                  .arg(expected.Words)
                                  .arg(expected.Characters)
                                  .arg(expected.LongestLine)
                                  .arg(bigPath));
    // The whole word list is rebuilt in the tool's format, so its order and its last line are
    // compared too.
    QString words;
    for (const WordCount& w : expected.WordTable)
        words += QString::number(w.Count) + u'\t' + w.Word + u'\n';
    EXPECT_EQ(run({QStringLiteral("--words"), bigPath}), words);
}
#endif

}  // namespace
