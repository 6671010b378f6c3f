/*
 * Keeps per-line row counts and heights in chunks and turns text lines into visual lines and back.
 * Changes go to one or a few chunks, whose own sums are corrected at once; the prefix sums over
 * chunks are only marked stale from the first changed chunk on. Queries call Refresh to bring the
 * prefixes up to date, pick a chunk by binary search, then work inside that chunk alone where they
 * can. At least one chunk is kept even for an empty text. Const queries write to mutable caches,
 * so even concurrent reads need outside locking.
 */
#include "editor/ecVisualLineIndex.h"

#include <algorithm>

// Running totals that leave out the line itself: counts 1, 3, 0, 2 give 0, 1, 4, 4. A plain chunk
// would give an empty vector, so callers test Plain() first.
const std::vector<qint64>& TVisualLineIndex::Chunk::SubLinesBefore() const
{
    if (!subLinesBeforeValid) {
        subLinesBefore.resize(subLines.size());
        qint64 sum = 0;
        for (size_t i = 0; i < subLines.size(); ++i) {
            subLinesBefore[i] = sum;
            sum += subLines[i];
        }
        subLinesBeforeValid = true;
    }
    return subLinesBefore;
}

void TVisualLineIndex::Chunk::MakePlain(int Count)
{
    // Freed, not cleared: a plain chunk is what a large text is made of.
    std::vector<int32_t>().swap(subLines);
    std::vector<int32_t>().swap(heights);
    std::vector<uint8_t>().swap(noLayout);
    std::vector<qint64>().swap(subLinesBefore);
    subLinesBeforeValid = false;
    count = Count;
    // The sums equal those of Count default TLineValue entries: one row each, no stored height, no
    // layout.
    sumSubLines = Count;
    sumHeights = 0;
    sumNoLayout = Count;
}

// The sums need no update, because the values written out add up to what MakePlain stored.
void TVisualLineIndex::Chunk::Spell()
{
    if (!Plain() || count == 0)
        return;
    subLines.assign(size_t(count), 1);
    heights.assign(size_t(count), 0);
    noLayout.assign(size_t(count), 1);
}

// A plain chunk has only its count to go by, so the caller must correct count first. A chunk with
// values takes its count from the vectors; once they have been emptied it counts as plain again.
void TVisualLineIndex::Chunk::Resum()
{
    subLinesBeforeValid = false;
    if (Plain()) {
        MakePlain(count);
        return;
    }
    count = int(subLines.size());
    sumSubLines = 0;
    sumHeights = 0;
    sumNoLayout = 0;
    for (size_t i = 0; i < subLines.size(); ++i) {
        sumSubLines += subLines[i];
        sumHeights += heights[i];
        sumNoLayout += noLayout[i];
    }
}

TVisualLineIndex::TVisualLineIndex() { Reset(0); }

void TVisualLineIndex::Reset(int LineCount)
{
    // Cut into chunks as inserting the lines would (ChunkSize each, the last one taking the
    // rest), all plain: a reset comes with every change of wrapping, font or margins, and
    // only the lines laid out after it get values of their own.
    FLineCount = std::max(0, LineCount);
    // 2047 lines stay in one chunk; 5000 lines give 5000 / 1024 = 4 chunks, three of 1024 and a
    // last one of 1928. The last chunk thus stays below 2 * ChunkSize.
    const int chunks = FLineCount < 2 * ChunkSize ? 1 : FLineCount / ChunkSize;
    FChunks.resize(size_t(chunks));
    for (int k = 0; k < chunks; ++k)
        FChunks[size_t(k)].MakePlain(k + 1 < chunks ? ChunkSize : FLineCount - k * ChunkSize);
    // Entry 0 is the zero that all sums start from, and Refresh never writes it. The size no
    // longer matches the chunks, so the next Refresh grows the table and fills in the rest.
    FPrefix.assign(1, Prefix{});
    FCleanLines = 0;
    FCleanSums = 0;
}

// The entry at ChunkIndex sums only the chunks before it and stays valid; those after it are
// rebuilt. Taking the minimum keeps the earliest change when several come before a query.
void TVisualLineIndex::Dirty(int ChunkIndex)
{
    FCleanLines = std::min(FCleanLines, ChunkIndex);
    FCleanSums = std::min(FCleanSums, ChunkIndex);
}

void TVisualLineIndex::DirtySums(int ChunkIndex) { FCleanSums = std::min(FCleanSums, ChunkIndex); }

void TVisualLineIndex::Refresh(bool Sums) const
{
    const int n = int(FChunks.size());
    // Chunks were added or dropped. The clean marks are cut to the new count so that they never
    // point past the table.
    if (int(FPrefix.size()) != n + 1) {
        FPrefix.resize(size_t(n) + 1);
        FCleanLines = std::min(FCleanLines, n);
        FCleanSums = std::min(FCleanSums, n);
    }
    // Setting a line's value leaves the line counts alone: finding a line stays cheap
    // while layouts are being stored one after another.
    for (int i = FCleanLines; i < n; ++i)
        FPrefix[size_t(i) + 1].lines = FPrefix[size_t(i)].lines + FChunks[size_t(i)].size();
    FCleanLines = n;
    if (!Sums)
        return;
    for (int i = FCleanSums; i < n; ++i) {
        const Chunk& c = FChunks[size_t(i)];
        const Prefix& p = FPrefix[size_t(i)];
        Prefix& q = FPrefix[size_t(i) + 1];
        q.subLines = p.subLines + c.sumSubLines;
        q.heights = p.heights + c.sumHeights;
        q.noLayout = p.noLayout + c.sumNoLayout;
    }
    FCleanSums = n;
}

std::pair<int, int> TVisualLineIndex::Locate(int Line) const
{
    Refresh(false);
    // The first chunk whose end lies past Line.
    const auto it = std::upper_bound(FPrefix.begin() + 1, FPrefix.end(), Line,
                                     [](int line, const Prefix& p) { return line < p.lines; });
    const int chunk = int(it - FPrefix.begin()) - 1;
    return {chunk, Line - FPrefix[size_t(chunk)].lines};
}

void TVisualLineIndex::Insert(int At, int Count)
{
    if (Count <= 0)
        return;
    // A position out of range is moved to the nearest end, not refused as in Erase.
    At = std::clamp(At, 0, FLineCount);
    int c;
    int i;
    // Appending goes to the end of the last chunk, since Locate takes only lines that exist. This
    // also serves an empty text, whose single chunk has no lines.
    if (At == FLineCount) {
        c = int(FChunks.size()) - 1;
        i = FChunks[size_t(c)].size();
    } else {
        std::tie(c, i) = Locate(At);
    }
    Chunk& chunk = FChunks[size_t(c)];
    if (!chunk.Plain()) {
        chunk.subLines.insert(chunk.subLines.begin() + i, size_t(Count), 1);
        chunk.heights.insert(chunk.heights.begin() + i, size_t(Count), 0);
        chunk.noLayout.insert(chunk.noLayout.begin() + i, size_t(Count), 1);
    }
    // The new lines have known values, so the sums are adjusted directly; sumHeights stays, as
    // lines without layout store no height.
    chunk.count += Count;
    chunk.sumSubLines += Count;
    chunk.sumNoLayout += Count;
    chunk.subLinesBeforeValid = false;
    FLineCount += Count;
    if (chunk.size() > 2 * ChunkSize) {
        // Split into chunks of ChunkSize lines, the last one taking the rest.
        Chunk whole = std::move(chunk);
        std::vector<Chunk> parts;
        for (int from = 0, to = 0; from < whole.size(); from = to) {
            // A chunk of 2049 lines becomes 1024 and 1025: the rest is taken whole once it is
            // under 2 * ChunkSize, so no tiny chunk is left at the end.
            to = whole.size() - from < 2 * ChunkSize ? whole.size() : from + ChunkSize;
            Chunk part;
            if (whole.Plain()) {
                part.MakePlain(to - from);
            } else {
                part.subLines.assign(whole.subLines.begin() + from, whole.subLines.begin() + to);
                part.heights.assign(whole.heights.begin() + from, whole.heights.begin() + to);
                part.noLayout.assign(whole.noLayout.begin() + from, whole.noLayout.begin() + to);
                part.Resum();
            }
            parts.push_back(std::move(part));
        }
        FChunks.erase(FChunks.begin() + c);
        FChunks.insert(FChunks.begin() + c, std::make_move_iterator(parts.begin()),
                       std::make_move_iterator(parts.end()));
    }
    // The parts begin at the old chunk's index, so everything before c is still valid.
    Dirty(c);
}

void TVisualLineIndex::Erase(int At, int Count)
{
    if (At < 0 || At >= FLineCount || Count <= 0)
        return;
    Count = std::min(Count, FLineCount - At);
    auto [c, i] = Locate(At);
    const int first = c;
    FLineCount -= Count;
    // With chunks of 1024, 1024 and 1928 lines, Erase(1000, 1100) takes 24 lines from the first,
    // drops the second whole and takes 52 from the third, leaving 1000 and 1876.
    while (Count > 0) {
        Chunk& chunk = FChunks[size_t(c)];
        const int k = std::min(Count, chunk.size() - i);
        // Lowered before Resum, which for a plain chunk rebuilds the sums from this count.
        chunk.count -= k;
        if (!chunk.Plain()) {
            chunk.subLines.erase(chunk.subLines.begin() + i, chunk.subLines.begin() + i + k);
            chunk.heights.erase(chunk.heights.begin() + i, chunk.heights.begin() + i + k);
            chunk.noLayout.erase(chunk.noLayout.begin() + i, chunk.noLayout.begin() + i + k);
        }
        chunk.Resum();
        Count -= k;
        // The last remaining chunk is kept though empty, because Insert appends to an existing
        // chunk. After a drop the next chunk slides into index c, so c moves on only when the
        // chunk stays.
        if (chunk.size() == 0 && FChunks.size() > 1) {
            FChunks.erase(FChunks.begin() + c);
        } else {
            ++c;
        }
        i = 0;
    }
    // A chunk left small joins its neighbour, so removals do not leave many tiny chunks.
    if (first + 1 < int(FChunks.size()) && FChunks[size_t(first)].size() + FChunks[size_t(first) + 1].size() <= ChunkSize) {
        Chunk& a = FChunks[size_t(first)];
        Chunk& b = FChunks[size_t(first) + 1];
        if (a.Plain() && b.Plain()) {
            a.MakePlain(a.count + b.count);
        } else {
            // Spell leaves a chunk that already has values alone, so after both calls a mixed pair
            // can be joined value by value.
            a.Spell();
            b.Spell();
            a.subLines.insert(a.subLines.end(), b.subLines.begin(), b.subLines.end());
            a.heights.insert(a.heights.end(), b.heights.begin(), b.heights.end());
            a.noLayout.insert(a.noLayout.end(), b.noLayout.begin(), b.noLayout.end());
            a.Resum();
        }
        FChunks.erase(FChunks.begin() + first + 1);
    }
    Dirty(first);
}

void TVisualLineIndex::Set(int Line, TLineValue Value)
{
    if (Line < 0 || Line >= FLineCount)
        return;
    const auto [c, i] = Locate(Line);
    Chunk& chunk = FChunks[size_t(c)];
    const size_t k = size_t(i);
    const int noLayout = Value.NoLayout ? 1 : 0;
    if (chunk.Plain()) {
        // Storing the default in a plain chunk changes nothing, so the chunk is spared its
        // per-line vectors.
        if (Value == TLineValue{})
            return;
        chunk.Spell();
    }
    // An unchanged value returns before anything is marked stale, so storing the same layout again
    // costs no rebuild.
    if (chunk.subLines[k] == Value.SubLines && chunk.heights[k] == Value.Height && chunk.noLayout[k] == noLayout)
        return;
    // The sums move by the difference to the old values, so this must come before those are
    // overwritten.
    chunk.sumSubLines += Value.SubLines - chunk.subLines[k];
    chunk.sumHeights += Value.Height - chunk.heights[k];
    chunk.sumNoLayout += noLayout - chunk.noLayout[k];
    chunk.subLines[k] = Value.SubLines;
    chunk.heights[k] = Value.Height;
    chunk.noLayout[k] = uint8_t(noLayout);
    chunk.subLinesBeforeValid = false;
    DirtySums(c);
}

TVisualLineIndex::TLineValue TVisualLineIndex::Get(int Line) const
{
    // A line outside the text contributes nothing: no rows, no height and no default-height row
    // either.
    if (Line < 0 || Line >= FLineCount)
        return TLineValue{0, 0, false};
    const auto [c, i] = Locate(Line);
    const Chunk& chunk = FChunks[size_t(c)];
    if (chunk.Plain())
        return TLineValue{};
    return TLineValue{chunk.subLines[size_t(i)], chunk.heights[size_t(i)], chunk.noLayout[size_t(i)] != 0};
}

TVisualLineIndex::Prefix TVisualLineIndex::PrefixAt(int Line) const
{
    Refresh(true);
    Line = std::clamp(Line, 0, FLineCount);
    // The last entry holds the totals over all chunks; Locate cannot take this line.
    if (Line == FLineCount)
        return FPrefix.back();
    const auto [c, i] = Locate(Line);
    Prefix p = FPrefix[size_t(c)];
    const Chunk& chunk = FChunks[size_t(c)];
    // Each of the i lines ahead in a plain chunk adds one row and one line without layout, and no
    // stored height.
    if (chunk.Plain()) {
        p.subLines += i;
        p.noLayout += i;
        p.lines = Line;
        return p;
    }
    for (int j = 0; j < i; ++j) {
        p.subLines += chunk.subLines[size_t(j)];
        p.heights += chunk.heights[size_t(j)];
        p.noLayout += chunk.noLayout[size_t(j)];
    }
    p.lines = Line;
    return p;
}

qint64 TVisualLineIndex::TotalSubLines() const
{
    Refresh(true);
    return FPrefix.back().subLines;
}

qint64 TVisualLineIndex::SubLinesBefore(int Line) const
{
    Refresh(true);
    if (Line <= 0)
        return 0;
    if (Line >= FLineCount)
        return FPrefix.back().subLines;
    const auto [c, i] = Locate(Line);
    return FPrefix[size_t(c)].subLines + FChunks[size_t(c)].SubLinesBeforeLine(i);
}

std::pair<int, int> TVisualLineIndex::Find(qint64 LogLine) const
{
    Refresh(true);
    LogLine = std::max<qint64>(0, LogLine);
    if (LogLine >= FPrefix.back().subLines)
        return {FLineCount, 0};
    const auto it = std::upper_bound(FPrefix.begin() + 1, FPrefix.end(), LogLine,
                                     [](qint64 log, const Prefix& p) { return log < p.subLines; });
    const int c = int(it - FPrefix.begin()) - 1;
    const qint64 rest = LogLine - FPrefix[size_t(c)].subLines;
    // In a plain chunk each line is one row, so the remainder is itself the line's index.
    if (FChunks[size_t(c)].Plain())
        return {FPrefix[size_t(c)].lines + int(rest), 0};
    const std::vector<qint64>& before = FChunks[size_t(c)].SubLinesBefore();
    // The last line starting at or before rest; lines of no sub-lines start where the next
    // does, and upper_bound passes over them to the shown line.
    const int j = int(std::upper_bound(before.begin(), before.end(), rest) - before.begin()) - 1;
    return {FPrefix[size_t(c)].lines + j, int(rest - before[size_t(j)])};
}

qint64 TVisualLineIndex::HeightBetween(int From, int To, int DefaultHeight) const
{
    if (To <= From)
        return 0;
    const Prefix a = PrefixAt(From);
    const Prefix b = PrefixAt(To);
    // Stored heights plus a default row for each line without layout: one line of 40 pixels and
    // two without layout at a default of 16 give 40 + 2 * 16 = 72.
    return (b.heights - a.heights) + (b.noLayout - a.noLayout) * DefaultHeight;
}

int TVisualLineIndex::NextShown(int Line) const
{
    if (Line < 0)
        Line = 0;
    if (Line >= FLineCount)
        return FLineCount;
    auto [c, i] = Locate(Line);
    Refresh(true);
    for (; c < int(FChunks.size()); ++c, i = 0) {
        const Chunk& chunk = FChunks[size_t(c)];
        // A chunk whose lines are all hidden is passed over by its sum, so a long fold is not
        // walked line by line.
        if (i == 0 && chunk.sumSubLines == 0)
            continue;
        for (int j = i; j < chunk.size(); ++j)
            if (chunk.SubLinesAt(j) > 0)
                return FPrefix[size_t(c)].lines + j;
    }
    return FLineCount;
}

int TVisualLineIndex::PrevShown(int Line) const
{
    if (Line >= FLineCount)
        Line = FLineCount - 1;
    if (Line < 0)
        return -1;
    auto [c, i] = Locate(Line);
    Refresh(true);
    for (; c >= 0; --c) {
        const Chunk& chunk = FChunks[size_t(c)];
        // An index of -1 means the walk has come from a later chunk and starts at this one's last
        // line.
        if (i < 0)
            i = chunk.size() - 1;
        // The whole chunk may be skipped only when the walk would start at its last line;
        // otherwise its lines are tested one by one.
        if (i == chunk.size() - 1 && chunk.sumSubLines == 0) {
            i = -1;
            continue;
        }
        for (int j = i; j >= 0; --j)
            if (chunk.SubLinesAt(j) > 0)
                return FPrefix[size_t(c)].lines + j;
        i = -1;
    }
    return -1;
}
