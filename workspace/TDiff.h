#pragma once
// The line comparison engine behind the file comparison window: two arrays of line keys in,
// a shortest edit script out as aligned rows (unchanged, added, deleted, modified).
//
// The search is Myers' O(ND) difference algorithm in its linear-space form: the middle snake
// of a box splits it in two, and the halves are solved the same way. Lines whose key never
// appears on the other side cannot be part of any common subsequence, so they are set aside
// first; that keeps the typical comparison (a few edited lines among many, or two unrelated
// texts) close to linear time without giving up the shortest script. Memory stays linear in
// the line counts: one array of edit marks per side, two diagonal arrays and a stack of
// boxes still to solve.
//
// The work is resumable: Start() takes the keys, Step() advances by a bounded amount and
// keeps its place, so the window runs a long comparison in time slices from its event loop
// and stays responsive. Starting again, Cancel() and Clear() all end the running work and
// advance Generation(), so a slice scheduled for an older comparison can tell it is stale.

#include <QtGlobal>

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class TDiff {
public:
    enum TChangeKind : quint8 { Unchanged = 0, Added = 1, Deleted = 2, Modified = 3 };

    // One aligned row. Line1 and Line2 are 0-based line indexes into the left and right text;
    // an added row has no left line and a deleted row no right line (-1).
    struct TCompareRec {
        TChangeKind Kind = Unchanged;
        int Line1 = -1;
        int Line2 = -1;
        bool operator==(const TCompareRec&) const = default;
    };

    struct TDiffStats {
        int Added = 0;
        int Deleted = 0;
        int Modified = 0;
        int Unchanged = 0;
        bool operator==(const TDiffStats&) const = default;
    };

    TDiff();
    ~TDiff();
    TDiff(const TDiff&) = delete;
    TDiff& operator=(const TDiff&) = delete;

    // Compares at once. False when the work could not be done (memory ran out, or a side
    // has more lines than a row can number); the result is then empty.
    bool Execute(std::span<const int> keys1, std::span<const int> keys2);

    // Begins a comparison that Step() carries out; ends any running one and drops the
    // previous result.
    void Start(std::vector<int> keys1, std::vector<int> keys2);
    // Advances the running comparison by about `budget` units of work (one unit is one
    // diagonal probed or one line compared, marked or written as a row; at least one unit is
    // always done). A few simple passes run whole once begun (the range of the keys, the
    // common ends of a box, a box settled as all changed), so a slice can run over by one of
    // them. True once nothing is left to do: finished, cancelled, failed or never started.
    bool Step(qint64 budget);
    bool Running() const { return FPhase != Phase::Idle; }

    // Stops a running comparison: its partial result is dropped and Cancelled() turns true.
    // Without a running comparison nothing changes.
    void Cancel();
    // Drops the result and any running comparison, and resets the cancelled flag.
    void Clear();
    bool Cancelled() const { return FCancelled; }
    // True when the last comparison ended without a result (see Execute).
    bool Failed() const { return FFailed; }
    // Changes with every Start, Cancel and Clear.
    quint64 Generation() const { return FGeneration; }

    // The rows of the finished comparison, in order (none while it runs).
    int Count() const { return int(FRows.size()); }
    const TCompareRec& Compares(int index) const { return FRows[size_t(index)]; }
    const std::vector<TCompareRec>& Rows() const { return FRows; }
    const TDiffStats& DiffStats() const { return FStats; }

private:
    enum class Phase { Idle, Prepare, Solve, Rows };
    // A part of the problem still to solve: half-open ranges of the lines that can match.
    struct Box {
        int X0, X1, Y0, Y1;
    };

    void Abandon();
    void Fail();
    void StepPrepare(qint64& budget);
    void StepSolve(qint64& budget);
    void StepRows(qint64& budget);
    bool OpenBox(qint64& budget);
    bool SearchBox(qint64& budget);
    void SplitBox(int x, int y);
    void EmitRow(TChangeKind kind, int line1, int line2);

    Phase FPhase = Phase::Idle;

    // The keys as given; released once the lines that can match are set aside.
    std::vector<int> FKeys1, FKeys2;
    // Per line of each side: 1 when the line is deleted (left) or added (right).
    std::vector<quint8> FChanged1, FChanged2;

    // Preparing: the step, a position inside it, the lengths of the common ends, and which
    // keys occur on which side (bit 1 left, bit 2 right), as a table over the key range
    // when the keys are dense, else as a hash.
    int FPrepareStep = 0;
    qsizetype FCursor = 0;
    int FPrefix = 0, FSuffix = 0;
    int FKeyMin = 0;
    bool FDenseKeys = true;
    std::vector<quint8> FPresence;
    class PresenceHash;
    std::unique_ptr<PresenceHash> FPresenceHash;

    // The lines that can match: their keys and their indexes in the whole texts.
    std::vector<int> FA, FB, FLineA, FLineB;
    std::vector<Box> FBoxes;

    // The box whose middle snake is searched, and where the search stands. Diagonals are
    // numbered x - y over the lines that can match; each array holds the furthest x reached
    // per diagonal (forward: largest, backward: smallest), indexed from FOffset.
    std::vector<int> FForward, FBackward;
    qsizetype FOffset = 0;
    Box FBox{};
    bool FInBox = false;
    bool FBackwardHalf = false;
    bool FHalfOpen = false;  // the diagonals of the current half-step are set up
    bool FOdd = false;
    int FDiagMin = 0, FDiagMax = 0;
    int FFMin = 0, FFMax = 0, FBMin = 0, FBMax = 0;
    int FDiag = 0;  // the next diagonal to probe in the current half-step

    // Writing rows: the next line of each side and the ends of the hunk being written.
    int FRow1 = 0, FRow2 = 0, FHunkEnd1 = -1, FHunkEnd2 = -1;

    // The rows as they are written, handed over as the result once complete.
    std::vector<TCompareRec> FNewRows;
    TDiffStats FNewStats;

    std::vector<TCompareRec> FRows;
    TDiffStats FStats;
    bool FCancelled = false;
    bool FFailed = false;
    quint64 FGeneration = 0;
};
