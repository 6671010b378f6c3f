#include "workspace/DocumentStatistics.h"

#include "engine/ecMemoStrings.h"
#include "platform/FixedFormats.h"

#include <QHash>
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

DocumentStatistics GatherStatistics(QStringView Text, const TSyntMemoStrings* Lines)
{
    DocumentStatistics stats;
    stats.Characters = Text.size();

    // The table is searched through an index of its words: a linear search per word takes
    // hours on a text of tens of megabytes.
    QHash<QString, int> index;
    index.reserve(DocumentStatistics::MaxWords);
    QString word;  // reused, so a word already seen costs no allocation
    const char16_t* chars = Text.utf16();
    const qsizetype n = Text.size();
    qsizetype start = -1;
    auto endWord = [&](qsizetype end) {
        const qsizetype length = end - start;
        word.resize(length);
        char16_t* out = reinterpret_cast<char16_t*>(word.data());
        for (qsizetype i = 0; i < length; ++i) {
            const char16_t c = chars[start + i];
            out[i] = c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c;
        }
        ++stats.Words;
        const auto found = index.constFind(word);
        if (found != index.cend())
            ++stats.WordTable[size_t(*found)].Count;
        else if (stats.WordTable.size() < size_t(DocumentStatistics::MaxWords)) {
            index.insert(word, int(stats.WordTable.size()));
            stats.WordTable.push_back({word, 1});
        }
        start = -1;
    };
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = chars[i];
        if (c < 256)
            ++stats.CharacterCounts[c];
        if (c < kTableEnd && kWordTable[c]) {
            if (start < 0)
                start = i;
        } else if (start >= 0) {
            endWord(i);
        }
    }
    if (start >= 0)
        endWord(n);
    SortWordTable(stats.WordTable);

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
    for (size_t i = 0; i + 1 < n; ++i)
        for (size_t j = i + 1; j < n; ++j)
            if (Table[i].Count < Table[j].Count)
                std::swap(Table[i], Table[j]);
}

QList<StatisticsRow> CharacterRows(const DocumentStatistics& Stats)
{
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
