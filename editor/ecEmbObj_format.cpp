// The formatting ranges of TecEmbeddedObjects: applying, querying and removing styles.

#include "editor/ecEmbObj.h"

#include "platform/Exception.h"

#include <algorithm>

namespace {

std::unique_ptr<TSyntaxFormat> CopyStyle(const TSyntaxFormat* Style)
{
    auto copy = std::make_unique<TSyntaxFormat>();
    copy->Assign(Style);
    return copy;
}

}  // namespace

TFormatRange* TecEmbeddedObjects::Ranges(int Index) const
{
    return static_cast<TFormatRange*>(FFormatRanges.Items(Index));
}

// Cache starts at -1. The first gap adds one copy of Style to the table, and the later gaps of the
// same call reuse its index.
int TecEmbeddedObjects::CopyOf(const TSyntaxFormat* Style, int& Cache)
{
    if (Cache < 0)
        Cache = FStyles.AddStyle(CopyStyle(Style).release());
    return Cache;
}

int TecEmbeddedObjects::MergedStyle(int StyleIdx, const TSyntaxFormat* Style)
{
    // The merge works on a copy because ranges outside the span may use the same table entry and
    // must keep their look.
    std::unique_ptr<TSyntaxFormat> merged = CopyStyle(FStyles.Items(StyleIdx));
    merged->Merge(Style);
    return FStyles.AddStyle(merged.release());
}

void TecEmbeddedObjects::InsertRange(int Start, int End, int StyleIdx)
{
    FFormatRanges.Add(std::make_unique<TFormatRange>(Start, End, StyleIdx));
}

void TecEmbeddedObjects::FormatRange(int StartPos, int EndPos, const TSyntaxFormat* Style)
{
    if (!Style || StartPos >= EndPos)
        return;
    // The ranges that cross either end are cut there first, so every range is then wholly
    // inside or wholly outside the span.
    for (int at : {StartPos, EndPos}) {
        const int i = FFormatRanges.RangeAt(at);
        if (i >= 0)
            FFormatRanges.SplitRange(i, at);
    }
    int copy = -1;
    int cursor = StartPos;
    // Gaps are collected first and filled after the loop, since inserting here would shift the
    // indexes being walked. Formatting [0, 10) over an existing range [3, 5) merges the style into
    // that range and leaves the gaps (0, 3) and (5, 10).
    std::vector<std::pair<int, int>> gaps;
    for (int i = std::max(0, FFormatRanges.NextAt(StartPos)); i < FFormatRanges.Count(); ++i) {
        TFormatRange* r = Ranges(i);
        if (r->StartPos() >= EndPos)
            break;
        if (r->EndPos() <= StartPos)
            continue;
        if (r->StartPos() > cursor)
            gaps.emplace_back(cursor, r->StartPos());
        r->FStyleIdx = MergedStyle(r->FStyleIdx, Style);
        cursor = r->EndPos();
    }
    if (cursor < EndPos)
        gaps.emplace_back(cursor, EndPos);
    for (const auto& [from, to] : gaps)
        InsertRange(from, to, CopyOf(Style, copy));
    // Merging can leave table entries without users and neighbours with equal styles; both are
    // tidied here.
    Normalize();
}

void TecEmbeddedObjects::ClearFormatting()
{
    FFormatRanges.Clear();
    FStyles.Clear();
}

void TecEmbeddedObjects::ClearFormatting(int StartPos, int EndPos)
{
    if (StartPos >= EndPos)
        return;
    for (int at : {StartPos, EndPos}) {
        const int i = FFormatRanges.RangeAt(at);
        if (i >= 0)
            FFormatRanges.SplitRange(i, at);
    }
    // Walking backwards keeps the indexes still to be visited valid after a deletion.
    for (int i = FFormatRanges.Count() - 1; i >= 0; --i) {
        const TFormatRange* r = Ranges(i);
        if (r->StartPos() >= StartPos && r->EndPos() <= EndPos)
            FFormatRanges.Delete(i);
    }
    Normalize();
}

bool TecEmbeddedObjects::RangeStyle(int StartPos, int EndPos, std::unique_ptr<TSyntaxFormat>& Style) const
{
    int i = FFormatRanges.NextAt(StartPos);
    // The first range must already cover StartPos. A refusal here leaves Style as it was passed,
    // while a gap found later resets it.
    if (i < 0 || Ranges(i)->StartPos() > StartPos)
        return false;
    for (; i < FFormatRanges.Count(); ++i) {
        const TFormatRange* r = Ranges(i);
        const TSyntaxFormat* style = FStyles.Items(r->StyleIdx());
        if (!Style)
            Style = CopyStyle(style);
        else
            Style->Intersect(style);
        // With ranges [0, 4) and [4, 9), a query for [2, 8) passes the first range, finds the
        // second touching it at 4 and succeeds because 9 reaches past 8.
        if (r->EndPos() >= EndPos)
            return true;
        if (i + 1 >= FFormatRanges.Count() || Ranges(i + 1)->StartPos() != r->EndPos()) {
            Style.reset();
            return false;
        }
    }
    return false;
}

void TecEmbeddedObjects::Normalize()
{
    if (FStyles.Count() == 0)
        return;
    std::vector<int> uses(size_t(FStyles.Count()), 0);
    // Going backwards, a range that equals its left neighbour is folded into it, and the widened
    // neighbour is then compared with its own predecessor, so a whole chain collapses into one.
    // Only ranges that survive count as uses.
    for (int i = FFormatRanges.Count() - 1; i >= 0; --i) {
        TFormatRange* r = Ranges(i);
        if (r->StartPos() >= r->EndPos()) {
            FFormatRanges.Delete(i);
            continue;
        }
        if (i > 0) {
            TFormatRange* prev = Ranges(i - 1);
            if (prev->EndPos() == r->StartPos() && prev->StyleIdx() == r->StyleIdx()) {
                prev->SetEnd(r->EndPos());
                FFormatRanges.Delete(i);
                continue;
            }
        }
        ++uses[size_t(r->StyleIdx())];
    }
    std::vector<int> renumber(uses.size(), -1);
    bool removed = false;
    for (int s = FStyles.Count() - 1; s >= 0; --s)
        if (uses[size_t(s)] == 0) {
            FStyles.Delete(s);
            removed = true;
        }
    if (!removed)
        return;
    // Deleting entries moved the later styles down, so the ranges must follow. Uses of {2, 0, 1}
    // give the new numbers {0, -1, 1}: style 2 is now style 1.
    int next = 0;
    for (size_t s = 0; s < uses.size(); ++s)
        if (uses[s] > 0)
            renumber[s] = next++;
    for (int i = 0; i < FFormatRanges.Count(); ++i)
        Ranges(i)->FStyleIdx = renumber[size_t(Ranges(i)->StyleIdx())];
}

// The result is the offset where the answer next changes, or -1 when no range follows. With a
// range [5, 9), Pos 2 returns 5 and adds nothing, while Pos 6 adds the style and returns 9.
int TecEmbeddedObjects::GetStyleEntries(int Pos, TStyleEntries& Entries)
{
    if (!FFormatEnabled)
        return -1;
    const int i = FFormatRanges.NextAt(Pos);
    if (i < 0)
        return -1;
    const TFormatRange* r = Ranges(i);
    if (Pos < r->StartPos())
        return r->StartPos();
    Entries.Add(FStyles.Items(r->StyleIdx()), r->StartPos(), r->EndPos(), false);
    return r->EndPos();
}
