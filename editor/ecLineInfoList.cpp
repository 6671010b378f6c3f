/*
 * Keeps a sorted vector of line number and layout pairs beside a separate line count. Lookups and
 * edits find their place by binary search, so entries must stay ascending, unique and below the
 * count. Each layout is held by unique_ptr, so shifting entries leaves the pointers handed out
 * valid until their own entry is erased.
 */
#include "editor/ecLineInfoList.h"

#include "editor/ecLineInfo.h"

#include <algorithm>

namespace {

template <typename It>
It FirstAtOrAfter(It begin, It end, int Line)
{
    return std::lower_bound(begin, end, Line, [](const auto& e, int line) { return e.first < line; });
}

}  // namespace

TLineInfoList::TLineInfoList() = default;
TLineInfoList::~TLineInfoList() = default;

std::vector<TLineInfoList::TEntry>::const_iterator TLineInfoList::Find(int Line) const
{
    const auto it = FirstAtOrAfter(FEntries.begin(), FEntries.end(), Line);
    return it != FEntries.end() && it->first == Line ? it : FEntries.end();
}

void TLineInfoList::Resize(int Count)
{
    FCount = std::max(0, Count);
    FEntries.erase(FirstAtOrAfter(FEntries.begin(), FEntries.end(), FCount), FEntries.end());
}

TLineInfo* TLineInfoList::Get(int Line) const
{
    const auto it = Find(Line);
    return it == FEntries.end() ? nullptr : it->second.get();
}

TLineInfo* TLineInfoList::Make(int Line)
{
    if (Line < 0 || Line >= FCount)
        return nullptr;
    auto it = FirstAtOrAfter(FEntries.begin(), FEntries.end(), Line);
    // The search result is also the insertion point that keeps the order.
    if (it == FEntries.end() || it->first != Line)
        it = FEntries.emplace(it, Line, std::make_unique<TLineInfo>());
    return it->second.get();
}

void TLineInfoList::Drop(int Line)
{
    const auto it = FirstAtOrAfter(FEntries.begin(), FEntries.end(), Line);
    if (it != FEntries.end() && it->first == Line)
        FEntries.erase(it);
}

void TLineInfoList::DropAll() { FEntries.clear(); }

void TLineInfoList::Insert(int At, int Count)
{
    if (Count <= 0)
        return;
    // A layout on line At itself moves too: inserting 2 lines at 5 turns entry 5 into 7.
    At = std::clamp(At, 0, FCount);
    FCount += Count;
    for (auto it = FirstAtOrAfter(FEntries.begin(), FEntries.end(), At); it != FEntries.end(); ++it)
        it->first += Count;
}

void TLineInfoList::Erase(int At, int Count)
{
    if (At < 0 || At >= FCount || Count <= 0)
        return;
    // Cutting Count to the lines left also keeps At + Count from overflowing.
    Count = std::min(Count, FCount - At);
    FCount -= Count;
    const auto from = FirstAtOrAfter(FEntries.begin(), FEntries.end(), At);
    const auto to = FirstAtOrAfter(from, FEntries.end(), At + Count);
    // Renumbering comes before the erase, which would invalidate these iterators. Erasing 2 lines
    // at 3 from entries 2, 4, 6 drops 4 and turns 6 into 4.
    for (auto it = to; it != FEntries.end(); ++it)
        it->first -= Count;
    FEntries.erase(from, to);
}

std::vector<std::pair<int, TLineInfo*>> TLineInfoList::Laid(int From, int To) const
{
    std::vector<std::pair<int, TLineInfo*>> laid;
    // The bounds need no clamping: only existing entries are visited, and From above To gives an
    // empty list.
    for (auto it = FirstAtOrAfter(FEntries.begin(), FEntries.end(), From); it != FEntries.end() && it->first <= To; ++it)
        laid.emplace_back(it->first, it->second.get());
    return laid;
}
