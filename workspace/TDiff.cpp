#include "workspace/TDiff.h"

#include <QHash>

#include <climits>
#include <limits>
#include <new>

// Which side holds a key, for keys spread too widely for a table.
class TDiff::PresenceHash : public QHash<int, quint8> {};

namespace {

template <typename T>
void Release(std::vector<T>& v)
{
    std::vector<T>().swap(v);
}

constexpr quint8 OnLeft = 1;
constexpr quint8 OnRight = 2;

}  // namespace

TDiff::TDiff() = default;
TDiff::~TDiff() = default;

bool TDiff::Execute(std::span<const int> keys1, std::span<const int> keys2)
{
    try {
        Start(std::vector<int>(keys1.begin(), keys1.end()), std::vector<int>(keys2.begin(), keys2.end()));
    } catch (const std::bad_alloc&) {
        Fail();
        return false;
    }
    while (!Step(std::numeric_limits<qint64>::max())) {
    }
    return !FFailed && !FCancelled;
}

void TDiff::Start(std::vector<int> keys1, std::vector<int> keys2)
{
    Abandon();
    Release(FRows);
    FStats = {};
    FCancelled = false;
    FFailed = false;
    ++FGeneration;
    // Rows, line indexes and diagonals are ints; a side beyond that is refused here rather
    // than compared wrongly.
    if (keys1.size() > size_t(INT_MAX / 2) || keys2.size() > size_t(INT_MAX / 2)) {
        Fail();
        return;
    }
    try {
        FKeys1 = std::move(keys1);
        FKeys2 = std::move(keys2);
        FChanged1.assign(FKeys1.size(), 0);
        FChanged2.assign(FKeys2.size(), 0);
    } catch (const std::bad_alloc&) {
        Fail();
        return;
    }
    FPrepareStep = 0;
    FCursor = 0;
    FPrefix = FSuffix = 0;
    FPhase = Phase::Prepare;
}

bool TDiff::Step(qint64 budget)
{
    if (FPhase == Phase::Idle)
        return true;
    budget = std::max<qint64>(budget, 1);
    try {
        while (budget > 0 && FPhase != Phase::Idle) {
            switch (FPhase) {
            case Phase::Prepare:
                StepPrepare(budget);
                break;
            case Phase::Solve:
                StepSolve(budget);
                break;
            case Phase::Rows:
                StepRows(budget);
                break;
            case Phase::Idle:
                break;
            }
        }
    } catch (const std::bad_alloc&) {
        Fail();
    }
    return FPhase == Phase::Idle;
}

void TDiff::Cancel()
{
    if (!Running())
        return;
    Abandon();
    Release(FRows);
    FStats = {};
    FCancelled = true;
    ++FGeneration;
}

void TDiff::Clear()
{
    Abandon();
    Release(FRows);
    FStats = {};
    FCancelled = false;
    FFailed = false;
    ++FGeneration;
}

void TDiff::Abandon()
{
    FPhase = Phase::Idle;
    Release(FKeys1);
    Release(FKeys2);
    Release(FChanged1);
    Release(FChanged2);
    Release(FPresence);
    FPresenceHash.reset();
    Release(FA);
    Release(FB);
    Release(FLineA);
    Release(FLineB);
    Release(FBoxes);
    Release(FForward);
    Release(FBackward);
    Release(FNewRows);
    FInBox = false;
    FHunkEnd1 = FHunkEnd2 = -1;
}

void TDiff::Fail()
{
    Abandon();
    Release(FRows);
    FStats = {};
    FFailed = true;
}

// ---------------------------------------------------------------------------------------
// Preparing: the common ends are cut off, and the lines of the middle whose key the other
// side's middle lacks are marked changed at once; only the rest goes into the search.

void TDiff::StepPrepare(qint64& budget)
{
    const qsizetype n1 = qsizetype(FKeys1.size());
    const qsizetype n2 = qsizetype(FKeys2.size());
    auto presence = [this](int key) -> quint8& {
        if (FDenseKeys)
            return FPresence[size_t(qint64(key) - FKeyMin)];
        return (*FPresenceHash)[key];
    };

    while (budget > 0) {
        // The middle part, known once both common ends are measured.
        const qsizetype end1 = n1 - FSuffix;
        const qsizetype end2 = n2 - FSuffix;
        switch (FPrepareStep) {
        case 0: {  // common prefix
            const qsizetype limit = std::min(n1, n2);
            while (budget > 0 && FCursor < limit && FKeys1[size_t(FCursor)] == FKeys2[size_t(FCursor)]) {
                ++FCursor;
                --budget;
            }
            if (budget <= 0)
                return;
            FPrefix = int(FCursor);
            FCursor = 0;
            ++FPrepareStep;
            break;
        }
        case 1: {  // common suffix, never overlapping the prefix
            const qsizetype limit = std::min(n1, n2) - FPrefix;
            while (budget > 0 && FCursor < limit
                   && FKeys1[size_t(n1 - 1 - FCursor)] == FKeys2[size_t(n2 - 1 - FCursor)]) {
                ++FCursor;
                --budget;
            }
            if (budget <= 0)
                return;
            FSuffix = int(FCursor);
            FCursor = 0;
            ++FPrepareStep;
            break;
        }
        case 2: {  // the range of the keys decides between a table and a hash
            qint64 lo = std::numeric_limits<qint64>::max();
            qint64 hi = std::numeric_limits<qint64>::min();
            for (qsizetype i = FPrefix; i < end1; ++i) {
                lo = std::min<qint64>(lo, FKeys1[size_t(i)]);
                hi = std::max<qint64>(hi, FKeys1[size_t(i)]);
            }
            for (qsizetype i = FPrefix; i < end2; ++i) {
                lo = std::min<qint64>(lo, FKeys2[size_t(i)]);
                hi = std::max<qint64>(hi, FKeys2[size_t(i)]);
            }
            const qint64 lines = (end1 - FPrefix) + (end2 - FPrefix);
            budget -= lines + 1;
            FDenseKeys = lo > hi || hi - lo <= 4 * lines + 1024;
            if (FDenseKeys) {
                FKeyMin = lo > hi ? 0 : int(lo);
                FPresence.assign(lo > hi ? 0 : size_t(hi - lo + 1), 0);
            } else {
                FPresenceHash = std::make_unique<PresenceHash>();
                FPresenceHash->reserve(lines);
            }
            FCursor = FPrefix;
            ++FPrepareStep;
            break;
        }
        case 3:  // which keys the left side holds
        case 4: {  // and the right side
            const bool left = FPrepareStep == 3;
            const std::vector<int>& keys = left ? FKeys1 : FKeys2;
            const qsizetype end = left ? end1 : end2;
            while (budget > 0 && FCursor < end) {
                presence(keys[size_t(FCursor++)]) |= left ? OnLeft : OnRight;
                --budget;
            }
            if (budget <= 0 && FCursor < end)
                return;
            FCursor = FPrefix;
            if (!left) {
                FA.reserve(size_t(end1 - FPrefix));
                FLineA.reserve(size_t(end1 - FPrefix));
            }
            ++FPrepareStep;
            break;
        }
        case 5:  // the left lines that can match
        case 6: {  // the right ones
            const bool left = FPrepareStep == 5;
            const std::vector<int>& keys = left ? FKeys1 : FKeys2;
            const qsizetype end = left ? end1 : end2;
            std::vector<int>& kept = left ? FA : FB;
            std::vector<int>& lines = left ? FLineA : FLineB;
            std::vector<quint8>& changed = left ? FChanged1 : FChanged2;
            const quint8 other = left ? OnRight : OnLeft;
            while (budget > 0 && FCursor < end) {
                const int key = keys[size_t(FCursor)];
                if (presence(key) & other) {
                    kept.push_back(key);
                    lines.push_back(int(FCursor));
                } else {
                    changed[size_t(FCursor)] = 1;
                }
                ++FCursor;
                --budget;
            }
            if (budget <= 0 && FCursor < end)
                return;
            FCursor = FPrefix;
            if (left) {
                FB.reserve(size_t(end2 - FPrefix));
                FLineB.reserve(size_t(end2 - FPrefix));
            }
            ++FPrepareStep;
            break;
        }
        default: {  // the search over what is left
            Release(FKeys1);
            Release(FKeys2);
            Release(FPresence);
            FPresenceHash.reset();
            const qsizetype n = qsizetype(FA.size());
            const qsizetype m = qsizetype(FB.size());
            // Diagonals run from -m to n, and each half-step writes one guard beyond the
            // diagonals it probes.
            FOffset = m + 1;
            FForward.assign(size_t(n + m + 3), 0);
            FBackward.assign(size_t(n + m + 3), 0);
            FBoxes.push_back(Box{0, int(n), 0, int(m)});
            FInBox = false;
            FPhase = Phase::Solve;
            --budget;
            return;
        }
        }
    }
}

// ---------------------------------------------------------------------------------------
// Solving: boxes are taken from the stack; each is narrowed by its common ends, settled at
// once when one side is empty, else split at a point on a shortest path through it.

void TDiff::StepSolve(qint64& budget)
{
    while (budget > 0) {
        if (!FInBox) {
            if (FBoxes.empty()) {
                Release(FBoxes);
                Release(FForward);
                Release(FBackward);
                Release(FA);
                Release(FB);
                Release(FLineA);
                Release(FLineB);
                FRow1 = FRow2 = 0;
                FHunkEnd1 = FHunkEnd2 = -1;
                FNewRows.reserve(std::max(FChanged1.size(), FChanged2.size()));
                FNewStats = {};
                FPhase = Phase::Rows;
                return;
            }
            FBox = FBoxes.back();
            FBoxes.pop_back();
            if (!OpenBox(budget))
                continue;
        }
        if (SearchBox(budget))
            FInBox = false;
    }
}

bool TDiff::OpenBox(qint64& budget)
{
    Box& b = FBox;
    const int startX = b.X0;
    while (b.X0 < b.X1 && b.Y0 < b.Y1 && FA[size_t(b.X0)] == FB[size_t(b.Y0)]) {
        ++b.X0;
        ++b.Y0;
    }
    const int endX = b.X1;
    while (b.X0 < b.X1 && b.Y0 < b.Y1 && FA[size_t(b.X1 - 1)] == FB[size_t(b.Y1 - 1)]) {
        --b.X1;
        --b.Y1;
    }
    budget -= 1 + (b.X0 - startX) + (endX - b.X1);
    if (b.X0 == b.X1 || b.Y0 == b.Y1) {
        for (int x = b.X0; x < b.X1; ++x)
            FChanged1[size_t(FLineA[size_t(x)])] = 1;
        for (int y = b.Y0; y < b.Y1; ++y)
            FChanged2[size_t(FLineB[size_t(y)])] = 1;
        budget -= (b.X1 - b.X0) + (b.Y1 - b.Y0);
        return false;
    }
    // The forward search starts at the top-left corner on diagonal X0 - Y0, the backward one
    // at the bottom-right corner on X1 - Y1; they meet on the first diagonal where the
    // forward reach passes the backward one, and the parity of the two start diagonals'
    // distance says which half-step can see it first.
    FDiagMin = b.X0 - b.Y1;
    FDiagMax = b.X1 - b.Y0;
    const int forwardMid = b.X0 - b.Y0;
    const int backwardMid = b.X1 - b.Y1;
    FFMin = FFMax = forwardMid;
    FBMin = FBMax = backwardMid;
    FOdd = ((forwardMid - backwardMid) & 1) != 0;
    FForward[size_t(FOffset + forwardMid)] = b.X0;
    FBackward[size_t(FOffset + backwardMid)] = b.X1;
    FBackwardHalf = false;
    FHalfOpen = false;
    FInBox = true;
    return true;
}

// One edit step more from each end, diagonal by diagonal, until the two searches meet: the
// meeting point lies on a shortest path, so the two parts on either side of it are solved
// apart. The probed diagonals stay inside the box's range; a guard value beside the range
// keeps the step from reading a diagonal the search never reached. True when the box was
// split.
bool TDiff::SearchBox(qint64& budget)
{
    const Box& b = FBox;
    int* forward = FForward.data() + FOffset;
    int* backward = FBackward.data() + FOffset;
    const int* a = FA.data();
    const int* bk = FB.data();
    while (budget > 0) {
        if (!FHalfOpen) {
            if (!FBackwardHalf) {
                if (FFMin > FDiagMin)
                    forward[--FFMin - 1] = -1;
                else
                    ++FFMin;
                if (FFMax < FDiagMax)
                    forward[++FFMax + 1] = -1;
                else
                    --FFMax;
                FDiag = FFMax;
            } else {
                if (FBMin > FDiagMin)
                    backward[--FBMin - 1] = INT_MAX;
                else
                    ++FBMin;
                if (FBMax < FDiagMax)
                    backward[++FBMax + 1] = INT_MAX;
                else
                    --FBMax;
                FDiag = FBMax;
            }
            FHalfOpen = true;
        }
        if (!FBackwardHalf) {
            if (FDiag < FFMin) {
                FBackwardHalf = true;
                FHalfOpen = false;
                continue;
            }
            const int d = FDiag;
            FDiag -= 2;
            const int low = forward[d - 1];
            const int high = forward[d + 1];
            const int x0 = low < high ? high : low + 1;
            int x = x0;
            int y = x0 - d;
            while (x < b.X1 && y < b.Y1 && a[x] == bk[y]) {
                ++x;
                ++y;
            }
            budget -= 1 + (x - x0);
            forward[d] = x;
            if (FOdd && FBMin <= d && d <= FBMax && backward[d] <= x) {
                SplitBox(x, y);
                return true;
            }
        } else {
            if (FDiag < FBMin) {
                FBackwardHalf = false;
                FHalfOpen = false;
                continue;
            }
            const int d = FDiag;
            FDiag -= 2;
            const int low = backward[d - 1];
            const int high = backward[d + 1];
            const int x0 = low < high ? low : high - 1;
            int x = x0;
            int y = x0 - d;
            while (b.X0 < x && b.Y0 < y && a[x - 1] == bk[y - 1]) {
                --x;
                --y;
            }
            budget -= 1 + (x0 - x);
            backward[d] = x;
            if (!FOdd && FFMin <= d && d <= FFMax && x <= forward[d]) {
                SplitBox(x, y);
                return true;
            }
        }
    }
    return false;
}

void TDiff::SplitBox(int x, int y)
{
    const Box b = FBox;
    // A meeting point always lies strictly inside the box on a shortest path; should that
    // ever not hold, the box is settled as all changed, which is still a correct (if longer)
    // script, rather than split forever.
    const bool inside = b.X0 <= x && x <= b.X1 && b.Y0 <= y && y <= b.Y1
                        && !(x == b.X0 && y == b.Y0) && !(x == b.X1 && y == b.Y1);
    Q_ASSERT(inside);
    if (!inside) {
        for (int i = b.X0; i < b.X1; ++i)
            FChanged1[size_t(FLineA[size_t(i)])] = 1;
        for (int j = b.Y0; j < b.Y1; ++j)
            FChanged2[size_t(FLineB[size_t(j)])] = 1;
        return;
    }
    FBoxes.push_back(Box{x, b.X1, y, b.Y1});
    FBoxes.push_back(Box{b.X0, x, b.Y0, y});
}

// ---------------------------------------------------------------------------------------
// Rows: unchanged lines pair in order; between two of them the deleted and added lines
// form a hunk whose first lines pair as modified rows, and the rest of the longer side
// stays deleted or added.

void TDiff::StepRows(qint64& budget)
{
    const int n1 = int(FChanged1.size());
    const int n2 = int(FChanged2.size());
    while (budget > 0) {
        if (FHunkEnd1 < 0) {
            if (FRow1 == n1 && FRow2 == n2) {
                Release(FChanged1);
                Release(FChanged2);
                FRows = std::move(FNewRows);
                FNewRows = {};
                FStats = FNewStats;
                FPhase = Phase::Idle;
                return;
            }
            const bool kept1 = FRow1 < n1 && !FChanged1[size_t(FRow1)];
            const bool kept2 = FRow2 < n2 && !FChanged2[size_t(FRow2)];
            if (kept1 && kept2) {
                EmitRow(Unchanged, FRow1++, FRow2++);
                --budget;
                continue;
            }
            // A kept line facing the end of the other side cannot happen with a consistent
            // search; it is written as changed rather than looping on an empty hunk.
            if (kept1 && FRow2 == n2)
                FChanged1[size_t(FRow1)] = 1;
            if (kept2 && FRow1 == n1)
                FChanged2[size_t(FRow2)] = 1;
            int end1 = FRow1;
            while (end1 < n1 && FChanged1[size_t(end1)])
                ++end1;
            int end2 = FRow2;
            while (end2 < n2 && FChanged2[size_t(end2)])
                ++end2;
            FHunkEnd1 = end1;
            FHunkEnd2 = end2;
            --budget;
        }
        if (FRow1 < FHunkEnd1 && FRow2 < FHunkEnd2)
            EmitRow(Modified, FRow1++, FRow2++);
        else if (FRow1 < FHunkEnd1)
            EmitRow(Deleted, FRow1++, -1);
        else if (FRow2 < FHunkEnd2)
            EmitRow(Added, -1, FRow2++);
        else
            FHunkEnd1 = FHunkEnd2 = -1;
        --budget;
    }
}

void TDiff::EmitRow(TChangeKind kind, int line1, int line2)
{
    FNewRows.push_back(TCompareRec{kind, line1, line2});
    switch (kind) {
    case Unchanged:
        ++FNewStats.Unchanged;
        break;
    case Added:
        ++FNewStats.Added;
        break;
    case Deleted:
        ++FNewStats.Deleted;
        break;
    case Modified:
        ++FNewStats.Modified;
        break;
    }
}
