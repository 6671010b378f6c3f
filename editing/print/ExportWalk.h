#pragma once
// The walk every exporter makes over a stretch of the editor's text: run after run, each
// cut at the line ends it crosses. Runs answers NextRun(Pos) (the end of the run at Pos;
// it may move Pos past text that is not written), writes the pieces (WriteSpan: text
// offset, index within its line, length) and ends lines (NewLine). A template, so that a
// writer of its own is called without an indirect call per piece.

#include "engine/ecMemoStrings.h"

#include <algorithm>
#include <limits>

// Line is the line of Pos.
template <class Runs>
void WalkExportRuns(const TSyntMemoStrings& Lines, int Line, int Pos, int End, Runs& R)
{
    // Runs only move forward, so the line of a position is found by walking on from the
    // line of the one before, with the starts of that line and the next one at hand.
    // LineIndex is 1-based; a start is its offset.
    auto start = [&Lines](int y) { return Lines.LineIndex(y) - 1; };
    const int lineCount = Lines.Count();
    auto startAfter = [&](int y) { return y + 1 < lineCount ? start(y + 1) : std::numeric_limits<int>::max(); };
    int lineStart = start(Line);
    int nextStart = startAfter(Line);
    auto lineOf = [&](int p) {
        while (nextStart <= p) {
            ++Line;
            lineStart = nextStart;
            nextStart = startAfter(Line);
        }
        return Line;
    };
    while (Pos < End) {
        const int r = std::min(R.NextRun(Pos), End);
        if (r <= Pos)
            break;
        const int a = lineOf(Pos);
        const int ax = Pos - lineStart;
        // Most runs end on the line they start on.
        if (r < nextStart) {
            R.WriteSpan(Pos, ax, r - Pos);
            Pos = r;
            continue;
        }
        const int b = lineOf(r);
        if (a == b) {
            R.WriteSpan(Pos, ax, r - Pos);
        } else {
            R.WriteSpan(Pos, ax, Lines.LineLength(a) - ax);
            R.NewLine();
            for (int y = a + 1; y < b; ++y) {
                R.WriteSpan(start(y), 0, Lines.LineLength(y));
                R.NewLine();
            }
            R.WriteSpan(lineStart, 0, r - lineStart);
        }
        Pos = r;
    }
}

// The walk with an exporter's own writer, Runs<true> when the styles come from the analysis
// directly (the exporter's FDirectStyles), Runs<false> otherwise; Runs<D> is made from the
// exporter.
template <template <bool> class Runs, class Exporter>
void WalkExportRunsOwnWriter(Exporter& E, bool DirectStyles, const TSyntMemoStrings& Lines, int Line, int Pos, int End)
{
    if (DirectStyles) {
        Runs<true> runs{E};
        WalkExportRuns(Lines, Line, Pos, End, runs);
    } else {
        Runs<false> runs{E};
        WalkExportRuns(Lines, Line, Pos, End, runs);
    }
}
