#include "workspace/DiffLineKeys.h"
#include "workspace/TDiff.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <dtl/dtl.hpp>
#include <gtest/gtest.h>

#include <random>

namespace {

using Rec = TDiff::TCompareRec;

// Rows as "=0:0 ~1:1 +.:2 -3:.": kind, left and right line index ("." where absent).
QString RowsText(const TDiff& diff)
{
    static const char Marks[] = {'=', '+', '-', '~'};
    QStringList parts;
    for (const Rec& row : diff.Rows())
        parts << QStringLiteral("%1%2:%3")
                     .arg(QChar::fromLatin1(Marks[row.Kind]))
                     .arg(row.Line1 < 0 ? QStringLiteral(".") : QString::number(row.Line1))
                     .arg(row.Line2 < 0 ? QStringLiteral(".") : QString::number(row.Line2));
    return parts.join(u' ');
}

// "a", NUL, and the given character.
QString WithNul(char16_t last)
{
    return QStringLiteral("a") + QChar(0) + QChar(last);
}

QStringList Lines(const char* words)
{
    return QString::fromUtf8(words).split(u' ', Qt::SkipEmptyParts);
}

// The rows walk both sides in order, once each; unchanged rows join equal keys; the
// totals agree with the rows. Returns the edit distance the rows stand for.
int CheckAlignment(const TDiff& diff, const std::vector<int>& keys1, const std::vector<int>& keys2)
{
    int i = 0, j = 0;
    TDiff::TDiffStats counted;
    for (const Rec& row : diff.Rows()) {
        switch (row.Kind) {
        case TDiff::Unchanged:
        case TDiff::Modified:
            EXPECT_EQ(row.Line1, i);
            EXPECT_EQ(row.Line2, j);
            if (row.Kind == TDiff::Unchanged) {
                EXPECT_EQ(keys1[size_t(i)], keys2[size_t(j)]) << "row " << i << ":" << j;
                ++counted.Unchanged;
            } else {
                ++counted.Modified;
            }
            ++i;
            ++j;
            break;
        case TDiff::Deleted:
            EXPECT_EQ(row.Line1, i);
            EXPECT_EQ(row.Line2, -1);
            ++counted.Deleted;
            ++i;
            break;
        case TDiff::Added:
            EXPECT_EQ(row.Line1, -1);
            EXPECT_EQ(row.Line2, j);
            ++counted.Added;
            ++j;
            break;
        }
    }
    EXPECT_EQ(i, int(keys1.size()));
    EXPECT_EQ(j, int(keys2.size()));
    EXPECT_EQ(counted, diff.DiffStats());
    return counted.Added + counted.Deleted + 2 * counted.Modified;
}

struct RowsCase {
    const char* Name;
    QStringList Left, Right;
    TDiffKeyOptions Options;
    const char* Rows;
    TDiff::TDiffStats Stats;  // added, deleted, modified, unchanged
};

}  // namespace

TEST(DiffEngine, RowsAndTotalsOfSmallComparisons)
{
    const TDiffKeyOptions none;
    const TDiffKeyOptions both{true, true};
    const QString megabyte(1 << 20, u'x');
    const RowsCase cases[] = {
        {"one changed line", Lines("a b c"), Lines("a x c"), none, "=0:0 ~1:1 =2:2", {0, 0, 1, 2}},
        {"a line added at the end", Lines("a b"), Lines("a b c"), none, "=0:0 =1:1 +.:2", {1, 0, 0, 2}},
        {"blanks and case ignored", {u"Ala ma\tKota"_qs, u"x"_qs}, {u"alamakota"_qs, u"x"_qs}, both,
         "=0:0 =1:1", {0, 0, 0, 2}},
        {"case counts without its switch", {u"Ala ma Kota"_qs}, {u"alamakota"_qs}, {true, false}, "~0:0",
         {0, 0, 1, 0}},
        {"blanks count without their switch", {u"Ala ma Kota"_qs}, {u"alamakota"_qs}, {false, true}, "~0:0",
         {0, 0, 1, 0}},
        {"both sides empty", {}, {}, none, "", {0, 0, 0, 0}},
        {"left empty", {}, Lines("a b"), none, "+.:0 +.:1", {2, 0, 0, 0}},
        {"right empty", Lines("a b"), {}, none, "-0:. -1:.", {0, 2, 0, 0}},
        {"identical", Lines("a b a"), Lines("a b a"), none, "=0:0 =1:1 =2:2", {0, 0, 0, 3}},
        // Deleted and added runs side by side pair from their start; the rest stays.
        {"more deleted than added", Lines("a b c z"), Lines("a x z"), none, "=0:0 ~1:1 -2:. =3:2",
         {0, 1, 1, 2}},
        {"more added than deleted", Lines("a b z"), Lines("a x y w z"), none, "=0:0 ~1:1 +.:2 +.:3 =2:4",
         {2, 0, 1, 2}},
        {"two hunks", Lines("a b c d e"), Lines("x b c y z e"), none, "~0:0 =1:1 =2:2 ~3:3 +.:4 =4:5",
         {1, 0, 2, 3}},
        {"nothing in common", Lines("a b"), Lines("c d e"), none, "~0:0 ~1:1 +.:2", {1, 0, 2, 0}},
        // A line moved up: one side of it stays, the other is deleted and added.
        {"a moved line", Lines("a b c d"), Lines("d a b c"), none, "+.:0 =0:1 =1:2 =2:3 -3:.", {1, 1, 0, 3}},
        {"Polish letters", {u"zażółć"_qs}, {u"zazolc"_qs}, both, "~0:0", {0, 0, 1, 0}},
        {"ł is not B", {u"ł"_qs}, {u"B"_qs}, none, "~0:0", {0, 0, 1, 0}},
        {"ą is not U+0005", {u"ą"_qs}, {QString(QChar(5))}, none, "~0:0", {0, 0, 1, 0}},
        {"equal checksums", {u"plumless"_qs}, {u"buckeroo"_qs}, none, "~0:0", {0, 0, 1, 0}},
        {"Polish capitals with case ignored", {u"ŻÓŁW"_qs, u"a"_qs}, {u"żółw"_qs, u"b"_qs}, both, "=0:0 ~1:1",
         {0, 0, 1, 1}},
        {"NUL characters", {WithNul(u'b'), WithNul(u'b')}, {WithNul(u'c'), WithNul(u'b')},
         none, "~0:0 =1:1", {0, 0, 1, 1}},
        {"a megabyte line", {megabyte, megabyte + u'y'}, {megabyte, megabyte + u'z'}, none, "=0:0 ~1:1",
         {0, 0, 1, 1}},
    };
    for (const RowsCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const TDiffKeyArrays keys = MakeDiffKeys(c.Left, c.Right, c.Options);
        TDiff diff;
        ASSERT_TRUE(diff.Execute(keys.Keys1, keys.Keys2));
        EXPECT_EQ(RowsText(diff).toStdString(), c.Rows);
        EXPECT_EQ(diff.DiffStats(), c.Stats);
        EXPECT_EQ(diff.Count(), int(diff.Rows().size()));
        CheckAlignment(diff, keys.Keys1, keys.Keys2);
    }
}

TEST(DiffEngine, KeysAreEqualExactlyForEqualNormalisedTexts)
{
    struct Case {
        QString A, B;
        TDiffKeyOptions Options;
        bool Equal;
    };
    const Case cases[] = {
        {u"ł"_qs, u"B"_qs, {}, false},
        {u"ą"_qs, QString(QChar(5)), {}, false},
        {u"plumless"_qs, u"buckeroo"_qs, {}, false},
        {u"a\tb c"_qs, u"abc"_qs, {true, false}, true},
        {u" "_qs, QString(), {true, false}, true},
        {u" "_qs, QString(), {}, false},
        // Only spaces and tabs are blanks.
        {u"a\u00A0b"_qs, u"ab"_qs, {true, false}, false},
        {u"ŻÓŁW"_qs, u"żółw"_qs, {false, true}, true},
        {u"żółw"_qs, u"ŻÓŁW"_qs, {false, true}, true},
        {u"ŻÓŁW"_qs, u"żółw"_qs, {}, false},
        {u"Ab C"_qs, u"abc"_qs, {true, true}, true},
        {u"ABC"_qs, u"ABC"_qs, {false, true}, true},
        {WithNul(u'b'), WithNul(u'c'), {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.A.toStdString() + " / " + c.B.toStdString());
        TDiffLineKeys keys(c.Options);
        const int a = keys.Key(c.A);
        const int b = keys.Key(c.B);
        EXPECT_EQ(a == b, c.Equal);
        // A key is stable: the same text asked again gets the same number.
        EXPECT_EQ(keys.Key(c.A), a);
        EXPECT_EQ(keys.DistinctCount(), c.Equal ? 1 : 2);
    }
}

namespace {

// Random ASCII lines (letters, digits, punctuation, spaces and tabs; no CR, form feed or
// vertical tab, which the editor or diff -w would treat differently) from a small stock,
// so lines repeat and the search meets many equal keys; variants differ only in case or
// blanks, which the switches must see through.
class TextGenerator {
public:
    explicit TextGenerator(unsigned seed) : FRandom(seed) {}

    QString Line()
    {
        static const char* const Stock[] = {"int x = 1;", "return x;", "{", "}", "", "foo(a, b);",
                                            "// note", "x", "else", "i++;"};
        QString line = QString::fromLatin1(Stock[Pick(std::size(Stock))]);
        switch (Pick(6)) {
        case 0:  // a letter in the other case
            if (!line.isEmpty()) {
                const qsizetype at = qsizetype(Pick(size_t(line.size())));
                line[at] = line[at].isUpper() ? line[at].toLower() : line[at].toUpper();
            }
            break;
        case 1:  // a blank more
            line.insert(qsizetype(Pick(size_t(line.size()) + 1)), Pick(2) ? u' ' : u'\t');
            break;
        case 2:  // a line of its own
            line = QStringLiteral("unique %1").arg(FRandom());
            break;
        default:
            break;
        }
        return line;
    }

    QStringList Text(int count)
    {
        QStringList lines;
        for (int i = 0; i < count; ++i)
            lines << Line();
        return lines;
    }

    // The text with lines deleted, inserted and replaced at random places.
    QStringList Edited(QStringList lines, int edits)
    {
        for (int e = 0; e < edits; ++e) {
            const qsizetype at = qsizetype(Pick(size_t(lines.size()) + 1));
            const int what = int(Pick(3));
            if (what == 0 && at < lines.size())
                lines.removeAt(at);
            else if (what == 1 || at == lines.size())
                lines.insert(at, Line());
            else
                lines[at] = Line();
        }
        return lines;
    }

    size_t Pick(size_t n) { return n == 0 ? 0 : size_t(FRandom() % n); }

private:
    std::mt19937 FRandom;
};

struct DiffCounts {
    int Removed = 0;  // "<" lines
    int Inserted = 0;  // ">" lines
};

// diff --minimal over every pair, in one shell run (a process per pair would make the
// start-up cost most of the test's time).
std::vector<DiffCounts> RunDiff(const std::vector<std::pair<QStringList, QStringList>>& pairs,
                                TDiffKeyOptions options, const QTemporaryDir& folder)
{
    auto write = [&](const QString& name, const QStringList& lines) {
        QFile file(folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        for (const QString& line : lines)
            file.write(line.toUtf8() + '\n');
    };
    for (size_t i = 0; i < pairs.size(); ++i) {
        write(QStringLiteral("%1-left.txt").arg(i), pairs[i].first);
        write(QStringLiteral("%1-right.txt").arg(i), pairs[i].second);
    }
    QString flags;
    if (options.IgnoreCase)
        flags += QStringLiteral(" -i");
    if (options.IgnoreBlanks)
        flags += QStringLiteral(" -w");
    const QString script = QStringLiteral(
                               "i=0; while [ $i -lt %1 ]; do diff --minimal%2 $i-left.txt $i-right.txt; "
                               "[ $? -le 1 ] || echo 'diff failed'; echo '#end'; i=$((i+1)); done")
                               .arg(pairs.size())
                               .arg(flags);
    QProcess shell;
    shell.setWorkingDirectory(folder.path());
    shell.start(QStringLiteral("sh"), {QStringLiteral("-c"), script});
    EXPECT_TRUE(shell.waitForFinished(60000));
    std::vector<DiffCounts> counts(1);
    for (const QByteArray& line : shell.readAllStandardOutput().split('\n')) {
        if (line.startsWith('<'))
            ++counts.back().Removed;
        else if (line.startsWith('>'))
            ++counts.back().Inserted;
        else if (line == "#end")
            counts.emplace_back();
        else
            EXPECT_NE(line, "diff failed");
    }
    counts.pop_back();
    EXPECT_EQ(counts.size(), pairs.size());
    return counts;
}

// Only the distance: dtl's full script mode gives up exactness once its path grows past a
// fixed number of points.
int DtlEditDistance(const std::vector<int>& keys1, const std::vector<int>& keys2)
{
    dtl::Diff<int, std::vector<int>> dtl(keys1, keys2);
    dtl.onOnlyEditDistance();
    dtl.compose();
    return int(dtl.getEditDistance());
}

}  // namespace

// The shortest script is not unique, but its numbers of deleted and added lines are: they
// must equal what diff --minimal prints, and its length what dtl (another exact algorithm)
// finds.
TEST(DiffEngine, AgreesWithDiffMinimalAndDtlOnRandomTexts)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    TextGenerator random(1107);
    std::vector<std::pair<QStringList, QStringList>> pairs;
    for (int round = 0; round < 60; ++round) {
        // Mostly small texts, some edited copies, and a few long ones whose middle-snake
        // search has many boxes to split.
        const bool longText = round % 15 == 14;
        QStringList left = random.Text(longText ? 600 : int(random.Pick(40)));
        QStringList right = round % 2 == 0 ? random.Text(longText ? 550 : int(random.Pick(40)))
                                           : random.Edited(left, longText ? 60 : int(random.Pick(8)));
        pairs.emplace_back(std::move(left), std::move(right));
    }
    for (const TDiffKeyOptions options : {TDiffKeyOptions{}, TDiffKeyOptions{true, true}}) {
        const std::vector<DiffCounts> counts = RunDiff(pairs, options, folder);
        ASSERT_EQ(counts.size(), pairs.size());
        for (size_t i = 0; i < pairs.size(); ++i) {
            SCOPED_TRACE(QStringLiteral("pair %1, switches %2").arg(i).arg(options.IgnoreCase).toStdString());
            const TDiffKeyArrays keys = MakeDiffKeys(pairs[i].first, pairs[i].second, options);
            TDiff diff;
            ASSERT_TRUE(diff.Execute(keys.Keys1, keys.Keys2));
            const int distance = CheckAlignment(diff, keys.Keys1, keys.Keys2);
            const TDiff::TDiffStats& stats = diff.DiffStats();
            EXPECT_EQ(stats.Added + stats.Modified, counts[i].Inserted);
            EXPECT_EQ(stats.Deleted + stats.Modified, counts[i].Removed);
            EXPECT_EQ(distance, DtlEditDistance(keys.Keys1, keys.Keys2));
        }
    }
}

TEST(DiffEngine, ManySmallSlicesGiveTheResultOfOneRun)
{
    TextGenerator random(77);
    for (int round = 0; round < 8; ++round) {
        const QStringList left = random.Text(300);
        const QStringList right = round % 2 ? random.Text(280) : random.Edited(left, 40);
        const TDiffKeyArrays keys = MakeDiffKeys(left, right, {});
        TDiff whole;
        ASSERT_TRUE(whole.Execute(keys.Keys1, keys.Keys2));
        for (qint64 budget : {1, 3, 50}) {
            TDiff sliced;
            sliced.Start(keys.Keys1, keys.Keys2);
            int slices = 1;
            while (!sliced.Step(budget)) {
                // No rows show before the comparison is complete.
                EXPECT_EQ(sliced.Count(), 0);
                ++slices;
            }
            EXPECT_FALSE(sliced.Running());
            EXPECT_FALSE(sliced.Cancelled());
            EXPECT_EQ(sliced.Rows(), whole.Rows()) << "budget " << budget;
            EXPECT_EQ(sliced.DiffStats(), whole.DiffStats());
            // A small budget really splits the work: every line costs at least a unit.
            if (budget == 1) {
                EXPECT_GE(slices, left.size() + right.size());
            }
        }
    }
}

TEST(DiffEngine, CancelClearAndRestartEndTheRunningComparison)
{
    TextGenerator random(5);
    const TDiffKeyArrays keys = MakeDiffKeys(random.Text(200), random.Text(200), {});

    // Before anything ran, neither call has anything to undo.
    TDiff fresh;
    fresh.Cancel();
    EXPECT_FALSE(fresh.Cancelled());
    fresh.Clear();
    EXPECT_EQ(fresh.Count(), 0);
    EXPECT_TRUE(fresh.Step(10));

    // Cancelled between two slices: no result, now or after further steps.
    TDiff diff;
    diff.Start(keys.Keys1, keys.Keys2);
    EXPECT_FALSE(diff.Step(20));
    const quint64 running = diff.Generation();
    diff.Cancel();
    EXPECT_TRUE(diff.Cancelled());
    EXPECT_FALSE(diff.Running());
    EXPECT_NE(diff.Generation(), running);
    EXPECT_TRUE(diff.Step(1000000));
    EXPECT_EQ(diff.Count(), 0);
    EXPECT_EQ(diff.DiffStats(), TDiff::TDiffStats{});
    diff.Clear();
    EXPECT_FALSE(diff.Cancelled());

    // A comparison started over a running one replaces it: the result is the new one's.
    diff.Start(keys.Keys1, keys.Keys2);
    EXPECT_FALSE(diff.Step(20));
    const quint64 first = diff.Generation();
    diff.Start({1, 2, 3}, {1, 3});
    EXPECT_NE(diff.Generation(), first);
    while (!diff.Step(5)) {
    }
    EXPECT_EQ(RowsText(diff), u"=0:0 -1:. =2:1"_qs);

    // Clear drops a finished result too.
    diff.Clear();
    EXPECT_EQ(diff.Count(), 0);
    EXPECT_EQ(diff.DiffStats(), TDiff::TDiffStats{});
}

// Two unrelated texts are the worst case of the search; lines that the other side lacks
// are settled before it, so this stays quick, and every row pairs up.
TEST(DiffEngine, CompletelyDifferentTextsPairEveryLine)
{
    QStringList left, right;
    for (int i = 0; i < 20000; ++i) {
        left << QStringLiteral("left %1").arg(i);
        right << QStringLiteral("right %1").arg(i);
    }
    const TDiffKeyArrays keys = MakeDiffKeys(left, right, {});
    TDiff diff;
    ASSERT_TRUE(diff.Execute(keys.Keys1, keys.Keys2));
    EXPECT_EQ(diff.DiffStats(), (TDiff::TDiffStats{0, 0, 20000, 0}));
    EXPECT_EQ(diff.Compares(19999), (Rec{TDiff::Modified, 19999, 19999}));
}

// The same with the keys given as arbitrary 32-bit values (the engine does not rely on
// the small numbers of the key table).
TEST(DiffEngine, AcceptsKeysSpreadOverTheWholeRange)
{
    const std::vector<int> left{INT_MIN, 7, INT_MAX, -5, 7};
    const std::vector<int> right{7, INT_MAX, 12345678, 7};
    TDiff diff;
    ASSERT_TRUE(diff.Execute(left, right));
    EXPECT_EQ(CheckAlignment(diff, left, right), DtlEditDistance(left, right));
    EXPECT_EQ(RowsText(diff), u"-0:. =1:0 =2:1 ~3:2 =4:3"_qs);
}

namespace {

struct ToolRun {
    int Exit = -1;
    QString Out, Err;
};

ToolRun RunTool(const QStringList& arguments)
{
    QProcess tool;
    tool.start(QStringLiteral(TALDRIX_DIFF_TOOL), arguments);
    EXPECT_TRUE(tool.waitForFinished(30000));
    return {tool.exitCode(), QString::fromUtf8(tool.readAllStandardOutput()),
            QString::fromUtf8(tool.readAllStandardError())};
}

}  // namespace

TEST(DiffEngine, ToolPrintsRowsAndTotals)
{
    QTemporaryDir folder;
    auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile file(folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    };
    const QString lf = write(QStringLiteral("lf.txt"), "Za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87\nb\nc\n");
    const QString crlf = write(QStringLiteral("crlf.txt"), "\xEF\xBB\xBFZa\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87\r\nb\r\nc\r\n");
    const QString other = write(QStringLiteral("other.txt"), "za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87\nx\nc\nd\n");

    // Line breaks and a byte-order mark are not part of the lines.
    ToolRun same = RunTool({lf, crlf});
    EXPECT_EQ(same.Exit, 0);
    EXPECT_EQ(same.Out, u"Dodanych linii 0, Zmodyfikowanych 0, Usuniętych 0\n"_qs);

    ToolRun changed = RunTool({crlf, other, QStringLiteral("--all")});
    EXPECT_EQ(changed.Exit, 1);
    EXPECT_EQ(changed.Out, u"~ 1 1\tZażółć\tzażółć\n~ 2 2\tb\tx\n= 3 3\tc\n+ . 4\td\n"
                           "Dodanych linii 1, Zmodyfikowanych 2, Usuniętych 0\n"_qs);

    ToolRun ignoring = RunTool({crlf, other, QStringLiteral("-i")});
    EXPECT_EQ(ignoring.Out, u"~ 2 2\tb\tx\n+ . 4\td\nDodanych linii 1, Zmodyfikowanych 1, Usuniętych 0\n"_qs);

    ToolRun missing = RunTool({lf, folder.filePath(QStringLiteral("none.txt"))});
    EXPECT_EQ(missing.Exit, 2);
    EXPECT_TRUE(missing.Out.isEmpty());
    EXPECT_TRUE(missing.Err.contains(u"none.txt"_qs)) << missing.Err.toStdString();
}
