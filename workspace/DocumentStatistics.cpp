/*
 * Counts the characters, words and lines of UTF-16 text and turns the totals into rows for
 * display. Feed carries an unfinished word, a pending CR and the running line length from one
 * piece to the next, so pieces must arrive in text order; Finish closes what is still open, sorts
 * the words and hands the figures over. GatherStatistics runs the same counter over a whole text
 * but takes its line figures from the line store.
 */
#include "workspace/DocumentStatistics.h"

#include "engine/ecMemoStrings.h"
#include "platform/FixedFormats.h"

#include <algorithm>
#include <utility>

namespace {

// The word characters below U+0180, the last of them ż; a table because the walk asks for
// every character of texts of many megabytes.
constexpr char16_t kTableEnd = 0x180;

constexpr std::array<bool, kTableEnd> MakeWordTable()
{
    std::array<bool, kTableEnd> table{};
    for (char16_t c = u'A'; c <= u'Z'; ++c)
        table[c] = table[c + 32] = true;
    // The range includes the literal's closing null, which must stay a separator.
    for (char16_t c : u"ąćęłńóśźżĄĆĘŁŃÓŚŹŻ")
        if (c != 0)
            table[c] = true;
    return table;
}

constexpr std::array<bool, kTableEnd> kWordTable = MakeWordTable();

QString Share(qint64 Part, qint64 Whole)
{
    return QStringLiteral("  ") + FormatFixed(double(Part) / double(Whole) * 100.0, 2) + QStringLiteral(" %");
}

}  // namespace

bool IsWordCharacter(QChar C) { return C.unicode() < kTableEnd && kWordTable[C.unicode()]; }

namespace {

// Wider than what ends a line: in Feed only CR and LF do that. The others, such as a form feed,
// are just left out of the length when they trail the line.
bool IsBreakUnit(char16_t C) { return (C >= 0x0A && C <= 0x0D) || C == 0x85 || C == 0x2028 || C == 0x2029; }

void AppendLowered(QString& To, QStringView From)
{
    const qsizetype at = To.size();
    To.resize(at + From.size());
    char16_t* out = reinterpret_cast<char16_t*>(To.data()) + at;
    const char16_t* in = From.utf16();
    for (qsizetype i = 0; i < From.size(); ++i) {
        const char16_t c = in[i];
        *out++ = c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c;
    }
}

}  // namespace

StatisticsCounter::StatisticsCounter(bool CountLines) : FCountLines(CountLines)
{
    // The table is searched through an index of its words: a linear search per word takes
    // hours on a text of tens of megabytes.
    FIndex.reserve(DocumentStatistics::MaxWords);
}

// Tail is the part of the word in the current piece; "ab" carried over and a tail of "c" count as
// one "abc".
void StatisticsCounter::EndWord(QStringView Tail)
{
    FWord.resize(0);
    if (!FCarry.isEmpty()) {
        FWord = FCarry;
        FCarry.resize(0);
    }
    AppendLowered(FWord, Tail);
    ++FStats.Words;
    const auto found = FIndex.constFind(FWord);
    if (found != FIndex.cend())
        ++FStats.WordTable[size_t(*found)].Count;
    else if (FStats.WordTable.size() < size_t(DocumentStatistics::MaxWords)) {
        // The index is taken before push_back, while size() is still the position the new entry
        // will get.
        FIndex.insert(FWord, int(FStats.WordTable.size()));
        FStats.WordTable.push_back({FWord, 1});
    }
    FInWord = false;
}

void StatisticsCounter::EndLine()
{
    ++FStats.Lines;
    FStats.LongestLine = std::max(FStats.LongestLine, FLineLength - FTrailingBreaks);
    FLineLength = FTrailingBreaks = 0;
}

void StatisticsCounter::Feed(QStringView Piece)
{
    const char16_t* chars = Piece.utf16();
    const qsizetype n = Piece.size();
    FStats.Characters += n;
    // A word left open by the previous piece goes on at 0; if this piece opens with a separator,
    // EndWord gets an empty tail and counts the carried text alone.
    qsizetype start = FInWord ? 0 : -1;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = chars[i];
        if (c < 256)
            ++FStats.CharacterCounts[c];
        if (c < kTableEnd && kWordTable[c]) {
            if (start < 0) {
                start = i;
                FInWord = true;
            }
        } else if (start >= 0) {
            EndWord(Piece.sliced(start, i - start));
            start = -1;
        }
        if (!FCountLines)
            continue;
        // A CR waits for the next unit, which may come in a later piece. In "a\r\nb" the CR and LF
        // close one line of length 3 - 2 = 1; after a lone CR the line ends first and c opens the
        // next.
        if (FPendingCR) {
            FPendingCR = false;
            if (c == u'\n') {
                ++FLineLength;
                ++FTrailingBreaks;
                EndLine();
                continue;
            }
            EndLine();
        }
        ++FLineLength;
        if (IsBreakUnit(c)) {
            ++FTrailingBreaks;
            if (c == u'\n')
                EndLine();
            else if (c == u'\r')
                FPendingCR = true;
        } else {
            FTrailingBreaks = 0;
        }
    }
    if (start >= 0)
        AppendLowered(FCarry, Piece.sliced(start));
}

DocumentStatistics StatisticsCounter::Finish()
{
    if (FInWord)
        EndWord({});
    if (FCountLines && FStats.Characters > 0) {
        // A pending CR ends its line; the text's last line, even an empty one after a final
        // break, is a line of the store as well.
        if (FPendingCR)
            EndLine();
        EndLine();
    }
    // Sorting moves entries away from the positions FIndex holds, and the figures are then moved
    // out, so nothing may be fed afterwards.
    SortWordTable(FStats.WordTable);
    return std::move(FStats);
}

DocumentStatistics GatherStatistics(QStringView Text, const TSyntMemoStrings* Lines)
{
    StatisticsCounter counter(false);
    counter.Feed(Text);
    DocumentStatistics stats = counter.Finish();
    if (Lines) {
        stats.Lines = Lines->Count();
        for (int i = 0; i < stats.Lines; ++i)
            stats.LongestLine = std::max(stats.LongestLine, Lines->LineLength(i));
    }
    return stats;
}

void SortWordTable(std::vector<WordCount>& Table)
{
    const size_t n = Table.size();
    // Counts a:1, b:1, c:2 become c, b, a: c is exchanged with a, which lands behind b.
    for (size_t i = 0; i + 1 < n; ++i)
        for (size_t j = i + 1; j < n; ++j)
            if (Table[i].Count < Table[j].Count)
                std::swap(Table[i], Table[j]);
}

QList<StatisticsRow> CharacterRows(const DocumentStatistics& Stats)
{
    // Units above 255 get no row but count in the total, so the shares can add up to less than 100
    // %.
    QList<StatisticsRow> rows;
    for (int code = 0; code < 256; ++code) {
        const qint64 count = Stats.CharacterCounts[size_t(code)];
        if (count <= 0)
            continue;
        // Blanks and control characters would show as nothing: their code stands in.
        const QString item = code <= 32 ? QStringLiteral(" ASCII:") + QString::number(code)
                                        : QStringLiteral("  ") + QChar(char16_t(code));
        rows.append({item, QStringLiteral("  ") + QString::number(count), Share(count, Stats.Characters)});
    }
    return rows;
}

QList<StatisticsRow> WordRows(const DocumentStatistics& Stats)
{
    QList<StatisticsRow> rows;
    rows.reserve(qsizetype(Stats.WordTable.size()));
    for (const WordCount& w : Stats.WordTable)
        rows.append({QStringLiteral(" ") + w.Word, QStringLiteral("  ") + QString::number(w.Count),
                     Share(w.Count, Stats.Words)});
    return rows;
}
