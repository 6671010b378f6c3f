#pragma once
// The offsets of a text's line starts, kept in step with edits.
//
// Every edit moves the starts of all lines after it. Typing moves them by one character a
// key, so rewriting a million starts per key would cost more than the key itself. The
// table keeps one pending shift instead: starts from index `StepFrom` on still lack
// `StepShift`. An edit near the last one only moves the step between the two places, and
// a run of keys on one line touches no other start at all.

#include <QList>

class TLineStarts {
public:
    qsizetype size() const { return FStarts.size(); }
    bool isEmpty() const { return FStarts.isEmpty(); }
    int operator[](qsizetype i) const { return FStarts[i] + (i >= FStepFrom ? FStepShift : 0); }

    // Takes a complete table; no shift pending.
    void Assign(QList<int> Starts);
    void clear() { Assign({}); }
    // The table as a list: shared when no shift is pending, else a corrected copy.
    QList<int> List() const;

    // Replaces the starts [From, To) by `Fresh` (final offsets) and moves every later start
    // by `Shift`.
    void Splice(qsizetype From, qsizetype To, const QList<int>& Fresh, int Shift);

    // The first index in [From, size()) whose start is greater than `Offset`.
    qsizetype UpperBound(qsizetype From, int Offset) const;

private:
    // Makes the starts before `Index` final and leaves the shift on those from it.
    void MoveStep(qsizetype Index);

    QList<int> FStarts;
    qsizetype FStepFrom = 0;
    int FStepShift = 0;
};
