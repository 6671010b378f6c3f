#include "editor/ecLineInfo.h"

#include <algorithm>
#include <limits>

namespace {

// Sums beyond 32 bits (hostile sizes) are cut at the edge rather than wrapped.
int Clamp(qint64 v)
{
    return int(std::clamp<qint64>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

TLineInfo::TRunStops& TLineInfo::MakeRunStops(int Key)
{
    if (!FRunStops)
        FRunStops = std::make_unique<TRunStops>();
    if (FRunStops->key != Key) {
        *FRunStops = TRunStops();
        FRunStops->key = Key;
    }
    return *FRunStops;
}

void TLineInfo::Clear()
{
    FRunStops.reset();
    FHeight0 = 0;
    FWidth0 = 0;
    if (FWrap) {
        FWrap->breaks.clear();
        FWrap->heights.clear();
        FWrap->widths.clear();
    }
}

TLineInfo::Wrap& TLineInfo::Wrapped()
{
    if (!FWrap)
        FWrap = std::make_unique<Wrap>();
    return *FWrap;
}

int TLineInfo::Height() const
{
    // Summed in 64 bits: two heights of 2,000,000,000 would wrap an int, but here they return
    // 2,147,483,647.
    qint64 sum = FHeight0;
    if (FWrap)
        for (int h : FWrap->heights)
            sum += h;
    return Clamp(sum);
}

int TLineInfo::Width() const
{
    int widest = FWidth0;
    if (FWrap)
        for (int w : FWrap->widths)
            widest = std::max(widest, w);
    return widest;
}

void TLineInfo::AddWordBreak(LinePos Pos)
{
    Wrapped().breaks.push_back(Pos);
}

LinePos TLineInfo::GetWordBreak(int Index) const
{
    if (!FWrap || FWrap->breaks.empty())
        return LinePos(-1);
    // With breaks 10 and 20, index 1 reads 20, while 2 and -1 both read Max.
    if (Index < 0 || Index >= int(FWrap->breaks.size()))
        return LinePos::Max();
    return FWrap->breaks[size_t(Index)];
}

void TLineInfo::SetWordBreak(int Index, LinePos Value)
{
    const int count = WordBreakCount();
    if (Index < 0 || Index > count)
        throw EListError(QStringLiteral("Invalid wordbreak setting"));
    // Only an append can meet a null FWrap: an index below count means breaks exist.
    if (Index == count)
        Wrapped().breaks.push_back(Value);
    else
        FWrap->breaks[size_t(Index)] = Value;
}

void TLineInfo::SetSize(int& first, std::vector<int>* rest, int Index, int Value)
{
    if (Index < 0)
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
    if (Index == 0) {
        first = Value;
        return;
    }
    // Skipped sub-lines are filled with 0: writing index 3 to an empty list gives 0, 0, Value.
    if (int(rest->size()) < Index)
        rest->resize(size_t(Index), 0);
    (*rest)[size_t(Index - 1)] = Value;
}

int TLineInfo::GetHeights(int Index) const
{
    if (Index == 0)
        return FHeight0;
    if (Index < 0 || !FWrap || Index > int(FWrap->heights.size()))
        return 0;
    return FWrap->heights[size_t(Index - 1)];
}

void TLineInfo::SetHeights(int Index, int Value)
{
    // Null is passed for index 0 or below so that no Wrap is allocated; SetSize returns or throws
    // before using it.
    SetSize(FHeight0, Index > 0 ? &Wrapped().heights : nullptr, Index, Value);
}

int TLineInfo::GetWidths(int Index) const
{
    if (Index == 0)
        return FWidth0;
    if (Index < 0 || !FWrap || Index > int(FWrap->widths.size()))
        return 0;
    return FWrap->widths[size_t(Index - 1)];
}

void TLineInfo::SetWidths(int Index, int Value)
{
    SetSize(FWidth0, Index > 0 ? &Wrapped().widths : nullptr, Index, Value);
}

int TLineInfo::SubLineForPos(LinePos Pos) const
{
    if (!FWrap)
        return 0;
    const auto& b = FWrap->breaks;
    // Counts the breaks at or before Pos, which needs them ascending: with 10 and 20, position 9
    // gives 0, 10 gives 1 and 25 gives 2.
    return int(std::upper_bound(b.begin(), b.end(), Pos) - b.begin());
}

void TLineInfo::TruncateWordBreaks(int Count)
{
    if (!FWrap)
        return;
    const size_t keep = size_t(std::max(0, Count));
    if (FWrap->breaks.size() > keep)
        FWrap->breaks.resize(keep);
    if (FWrap->heights.size() > keep)
        FWrap->heights.resize(keep);
    if (FWrap->widths.size() > keep)
        FWrap->widths.resize(keep);
}
