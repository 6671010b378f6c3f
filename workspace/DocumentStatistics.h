#pragma once
// What the statistics window and taldrix-stats count in a document's text: its characters,
// one counter per character code 0-255, its words and how often each occurs, its lines and
// the longest of them. No widgets: the counts are a function of the text and its lines.
//
// Words are runs of the Latin letters and the Polish ones; everything else separates them.
// A word is counted after lower-casing A-Z only, so "Ż" and "ż" stay two words. The table
// keeps the first 10000 distinct words; later new words count towards the total only.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>
#include <array>
#include <vector>

class TSyntMemoStrings;

struct WordCount {
    QString Word;
    qint64 Count = 0;
};

struct DocumentStatistics {
    static constexpr int MaxWords = 10000;

    qint64 Characters = 0;  // UTF-16 units, line breaks included
    qint64 Words = 0;
    int Lines = 0;
    int LongestLine = 0;
    std::array<qint64, 256> CharacterCounts{};
    // By count, descending, in the order SortWordTable leaves.
    std::vector<WordCount> WordTable;
};

bool IsWordCharacter(QChar C);

// Counts a text handed over in pieces, so a file can be counted while it is decoded, without
// ever holding all of it. A word or a CR LF may run across two pieces. With CountLines the
// line figures are counted too, with the text store's break rule (CR LF, a lone CR, a lone
// LF; a line's length leaves out its trailing run of line-break characters).
class StatisticsCounter {
public:
    explicit StatisticsCounter(bool CountLines);
    void Feed(QStringView Piece);
    // The figures of everything fed, the word table sorted. Call once.
    DocumentStatistics Finish();

private:
    void EndWord(QStringView Tail);
    void EndLine();

    DocumentStatistics FStats;
    QHash<QString, int> FIndex;
    QString FWord;   // the word being ended, reused so a word already seen costs no allocation
    QString FCarry;  // the lowered start of a word that began in an earlier piece
    bool FCountLines;
    bool FInWord = false;
    bool FPendingCR = false;
    int FLineLength = 0;
    int FTrailingBreaks = 0;
};

// Counts Text; the line figures come from Lines (none when it is null).
DocumentStatistics GatherStatistics(QStringView Text, const TSyntMemoStrings* Lines);

// The order users of the window have always seen: for each position, every later entry with
// a larger count is exchanged into it. Equal counts therefore do not keep their first-seen
// order; the quadratic cost is bounded by the table's cap.
void SortWordTable(std::vector<WordCount>& Table);

// The rows of the character and word grids: the item, its count and its share of all
// characters (or words) as "12.34 %". Characters in ascending code order, those never seen
// left out; words in table order.
struct StatisticsRow {
    QString Item;
    QString Count;
    QString Share;
};
QList<StatisticsRow> CharacterRows(const DocumentStatistics& Stats);
QList<StatisticsRow> WordRows(const DocumentStatistics& Stats);
