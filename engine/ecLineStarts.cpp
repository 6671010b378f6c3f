#include "engine/ecLineStarts.h"

#include <algorithm>

void TLineStarts::Assign(QList<int> Starts)
{
    FStarts = std::move(Starts);
    FStepFrom = FStarts.size();
    FStepShift = 0;
}

QList<int> TLineStarts::List() const
{
    if (FStepShift == 0 || FStepFrom >= FStarts.size())
        return FStarts;
    QList<int> list = FStarts;
    int* d = list.data();
    for (qsizetype i = FStepFrom, n = list.size(); i < n; ++i)
        d[i] += FStepShift;
    return list;
}

void TLineStarts::MoveStep(qsizetype Index)
{
    if (FStepShift == 0) {
        FStepFrom = Index;
        return;
    }
    int* d = FStarts.data();
    const qsizetype n = FStarts.size();
    // Moving the step left is the cheaper way only while it stays near; far away, making
    // the whole tail final costs less than the walk back and leaves no shift behind.
    if (Index < FStepFrom && FStepFrom - Index > n - FStepFrom) {
        for (qsizetype i = FStepFrom; i < n; ++i)
            d[i] += FStepShift;
        FStepShift = 0;
        FStepFrom = Index;
        return;
    }
    if (Index > FStepFrom) {
        for (qsizetype i = FStepFrom; i < Index && i < n; ++i)
            d[i] += FStepShift;
    } else {
        for (qsizetype i = Index; i < FStepFrom; ++i)
            d[i] -= FStepShift;
    }
    FStepFrom = Index;
}

void TLineStarts::Splice(qsizetype From, qsizetype To, const QList<int>& Fresh, int Shift)
{
    MoveStep(To);
    const qsizetype f = Fresh.size();
    const qsizetype grow = f - (To - From);
    if (grow > 0)
        FStarts.insert(To, grow, 0);
    else if (grow < 0)
        FStarts.remove(From + f, -grow);
    std::copy(Fresh.cbegin(), Fresh.cend(), FStarts.begin() + From);
    // The starts after the fresh ones lack the old shift and now this edit's as well.
    FStepFrom = From + f;
    FStepShift += Shift;
    if (FStepFrom >= FStarts.size())
        FStepShift = 0;
}

qsizetype TLineStarts::UpperBound(qsizetype From, int Offset) const
{
    qsizetype lo = From, hi = FStarts.size();
    while (lo < hi) {
        const qsizetype mid = lo + (hi - lo) / 2;
        if ((*this)[mid] <= Offset)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}
