#pragma once
// How many visual lines each text line takes and how tall it is, summed in chunks so that
// "which text line is visual line N" and "how many visual lines lie above line L" are
// answered without walking the text from its first line. Each line holds its sub-line
// count (0 when hidden by a fold or a hidden style), its stored height and whether it has
// no layout yet (then it stands for one row of whatever the default height is when asked,
// so a change of font or zoom needs no rebuild).
//
// Lines live in chunks of about ChunkSize lines; a change to one line touches its chunk's
// sums, and inserting or removing lines touches one chunk (split or dropped as it grows or
// empties). The chunk prefix sums are rebuilt lazily, once per batch of changes. A chunk
// whose lines all still stand for one row without layout keeps no per-line values, only
// its count: a large text, of which only the shown lines are ever laid out, costs a few
// bytes a chunk rather than nine a line.

#include <QtGlobal>
#include <cstdint>
#include <tuple>
#include <utility>
#include <vector>

class TVisualLineIndex {
public:
    static constexpr int ChunkSize = 1024;

    // What one line contributes.
    struct TLineValue {
        int SubLines = 1;     // 0 when the line is not shown
        int Height = 0;       // stored pixels (0 without layout or when not shown)
        bool NoLayout = true; // shown without layout: counts as one default-height row
        friend bool operator==(const TLineValue&, const TLineValue&) = default;
    };

    TVisualLineIndex();

    // All lines shown, without layout.
    void Reset(int LineCount);
    int LineCount() const { return FLineCount; }

    // Count lines without layout inserted before line At (At == LineCount appends).
    void Insert(int At, int Count);
    // Count lines removed from At on (clamped to the end).
    void Erase(int At, int Count);
    void Set(int Line, TLineValue Value);
    TLineValue Get(int Line) const;

    // Visual lines of all lines, and of the lines before Line (Line clamped to 0..count).
    qint64 TotalSubLines() const;
    qint64 SubLinesBefore(int Line) const;
    // The line holding visual line LogLine (>= 0) and LogLine's sub-line in it; past the
    // last visual line (LineCount, 0).
    std::pair<int, int> Find(qint64 LogLine) const;
    // Pixel height of the lines From..To-1, a line without layout as DefaultHeight.
    qint64 HeightBetween(int From, int To, int DefaultHeight) const;

    // The first line at or after Line that is shown (LineCount when none), and the last at
    // or before it (-1 when none).
    int NextShown(int Line) const;
    int PrevShown(int Line) const;

private:
    struct Chunk {
        // Empty while every line of the chunk is one row without layout (Plain()).
        std::vector<int32_t> subLines;
        std::vector<int32_t> heights;
        std::vector<uint8_t> noLayout;
        int count = 0;
        qint64 sumSubLines = 0;
        qint64 sumHeights = 0;
        qint64 sumNoLayout = 0;
        // Sub-lines before each line of the chunk, made when first asked after a change.
        mutable std::vector<qint64> subLinesBefore;
        mutable bool subLinesBeforeValid = false;
        int size() const { return count; }
        bool Plain() const { return subLines.empty(); }
        // Count lines of one row without layout, no per-line values kept.
        void MakePlain(int Count);
        // The per-line values written out, before one of them changes.
        void Spell();
        void Resum();
        const std::vector<qint64>& SubLinesBefore() const;
        // Sub-lines before line I of the chunk.
        qint64 SubLinesBeforeLine(int I) const { return Plain() ? I : SubLinesBefore()[size_t(I)]; }
        int SubLinesAt(int I) const { return Plain() ? 1 : subLines[size_t(I)]; }
    };
    // Prefix sums before each chunk.
    struct Prefix {
        int lines = 0;
        qint64 subLines = 0;
        qint64 heights = 0;
        qint64 noLayout = 0;
    };

    // The chunk holding Line (Line < LineCount), and Line's index in it.
    std::pair<int, int> Locate(int Line) const;
    // Line counts changed from this chunk on (insert, erase), or only the sums (set).
    void Dirty(int ChunkIndex);
    void DirtySums(int ChunkIndex);
    void Refresh(bool Sums) const;
    // Sums over lines 0..Line-1.
    Prefix PrefixAt(int Line) const;

    std::vector<Chunk> FChunks;
    int FLineCount = 0;
    mutable std::vector<Prefix> FPrefix;  // one per chunk, plus the total at the end
    // FPrefix[0..n] is valid for the line counts up to n = FCleanLines, for the sums up to
    // n = FCleanSums.
    mutable int FCleanLines = 0;
    mutable int FCleanSums = 0;
};
